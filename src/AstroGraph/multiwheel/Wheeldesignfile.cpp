// The wheel design file: the shared layout record and the layout of every belt as INI text
// in the "Forms/" folder, radii and sizes stored in thousandths.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Multiwheeldims.h"
#include "core/Displog.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

const char* const kDesignSection = "Wheel design";
const char* const kGlobalSection = "Global properties";
const char* const kCommonSection = "Common radiuses";
const char* const kColorSection = "ColorSet";
const char* const kBeltSection = "Radiuses of wheel No ";

// Largest number a design file may set (radii are fractions of the wheel's radius, glyph
// scales size factors); larger values are refused like negative ones.
constexpr double kLargestValue = 20.0;

// How a value is stored: switch "1"/"0", whole number, number text of the value times
// 1000, or the value times 1000 rounded to a whole number.
enum class Code { B, I, T, N };

// A belt key: its code, how the value is read from the belt and stored into it (as a
// double; switches are 0 or 1), and whether a load reads it back.
struct BeltKey {
  std::string key;
  Code code;
  std::function<double(TWheelBeltDims&)> get;
  std::function<void(TWheelBeltDims&, double)> set;
  bool readBack = true;
};

template <class V>
BeltKey Key(const char* key, Code code, V TWheelBeltLayout::*field,
            void (TWheelBeltDims::*setter)(V) = nullptr, V (TWheelBeltDims::*getter)() = nullptr) {
  BeltKey k{key, code, nullptr, nullptr};
  k.get = [field, getter](TWheelBeltDims& b) {
    return static_cast<double>(getter ? (b.*getter)() : b.*field);
  };
  k.set = [field, setter](TWheelBeltDims& b, double v) {
    V value;
    if constexpr (std::is_same_v<V, bool>)
      value = v != 0;
    else
      value = static_cast<V>(v);
    if (setter)
      (b.*setter)(value);
    else
      b.*field = value;
  };
  return k;
}

// The belt keys in the order they are written.
const std::vector<BeltKey>& BeltKeys() {
  static const std::vector<BeltKey> keys = [] {
    using L = TWheelBeltLayout;
    using D = TWheelBeltDims;
    std::vector<BeltKey> k = {
        Key("ShowAspects", Code::B, &L::ShowAspects),
        Key("ShowSectorLines", Code::B, &L::ShowSectorLines, &D::SetShowSectorLines,
            &D::GetShowSectorLines),
        Key("ShowAxesLines", Code::B, &L::ShowAxesLines, &D::SetShowAxesLines),
        Key("FillZodiacBelt", Code::B, &L::FillZodiacBelt),
        Key("ShowSignGlyphs", Code::B, &L::ShowSignGlyphs),
        Key("ShowHouseGlyphs", Code::B, &L::ShowHouseGlyphs),
        Key("HouseGlyphAlign", Code::I, &L::HouseGlyphAlign),
        Key("ShowObjectGlyphs", Code::B, &L::ShowObjectGlyphs),
        Key("ZodiacGlyphFontScale", Code::T, &L::ZodiacGlyphFontScale),
        Key("HouseGlyphFontScale", Code::T, &L::HouseGlyphFontScale),
        Key("ObjectGlyphFontScale", Code::T, &L::ObjectGlyphFontScale),
        Key("R10PlanetsOuterShow", Code::B, &L::R10PlanetsOuterShow),
        Key("R20PlanetsInnerShow", Code::B, &L::R20PlanetsInnerShow),
        Key("R30ZodiacOutlnShow", Code::B, &L::R30ZodiacOutlnShow),
        Key("R40ZodiacOuterShow", Code::B, &L::R40ZodiacOuterShow),
        Key("R50ZodiacInnerShow", Code::B, &L::R50ZodiacInnerShow),
        Key("R60ZodiacInnOutlShow", Code::B, &L::R60ZodiacInnOutlShow),
        Key("R110HousesOuterShow", Code::B, &L::R110HousesOuterShow),
        Key("R120HousesInnerShow", Code::B, &L::R120HousesInnerShow),
        Key("ObjectsFromCenter", Code::B, &L::ObjectsFromCenter),
        Key("R10PlanetsOuterRadius", Code::N, &L::R10PlanetsOuterRadius,
            &D::SetR10PlanetsOuterRadius, &D::GetR10PlanetsOuterRadius),
        Key("R20PlanetsInnerRadius", Code::N, &L::R20PlanetsInnerRadius,
            &D::SetR20PlanetsInnerRadius, &D::GetR20PlanetsInnerRadius),
        Key("R30ZodiacOutlnRadius", Code::N, &L::R30ZodiacOutlnRadius),
        Key("R40ZodiacOuterRadius", Code::N, &L::R40ZodiacOuterRadius),
        Key("R50ZodiacInnerRadius", Code::N, &L::R50ZodiacInnerRadius),
        Key("R60ZodiacInnOutlRadius", Code::N, &L::R60ZodiacInnOutlRadius),
        Key("R110HousesOuterRadius", Code::N, &L::R110HousesOuterRadius,
            &D::SetR110HousesOuterRadius, &D::GetR110HousesOuterRadius),
        Key("R120HousesInnerRadius", Code::N, &L::R120HousesInnerRadius,
            &D::SetR120HousesInnerRadius, &D::GetR120HousesInnerRadius),
        Key("R90HousesOuterRadius", Code::N, &L::R90HousesOuterRadius),
        Key("R90HousesOuterShow", Code::B, &L::R90HousesOuterShow),
        Key("R90HouseSymbolType", Code::I, &L::R90HouseSymbolType),
        Key("R100HousesInnerRadius", Code::N, &L::R100HousesInnerRadius),
        Key("R100HousesInnerShow", Code::B, &L::R100HousesInnerShow),
        Key("R90ShowSeparationLines", Code::B, &L::R90ShowSeparationLines),
        Key("R70AxesOuterRadius", Code::N, &L::R70AxesOuterRadius, &D::SetR70AxesOuterRadius,
            &D::GetR70AxesOuterRadius),
        Key("R80AxesInnerRadius", Code::N, &L::R80AxesInnerRadius, &D::SetR80AxesInnerRadius,
            &D::GetR80AxesInnerRadius),
    };
    // Three tick keys per ring; the house ring's circles carry the prefixes R90 and R100.
    const char* const rings[TWheelBeltLayout::kRings] = {"R10", "R20", "R30", "R40",
                                                         "R50", "R60", "R90", "R100"};
    for (int r = 0; r < TWheelBeltLayout::kRings; ++r) {
      const std::string p = rings[r];
      k.push_back({p + "RadiusMaxDif", Code::N,
                   [r](TWheelBeltDims& b) { return b.RadiusMaxDif[r]; },
                   [r](TWheelBeltDims& b, double v) { b.RadiusMaxDif[r] = v; }});
      k.push_back({p + "RadiusMinDif", Code::N,
                   [r](TWheelBeltDims& b) { return b.RadiusMinDif[r]; },
                   [r](TWheelBeltDims& b, double v) { b.RadiusMinDif[r] = v; }});
      k.push_back({p + "DegreeType", Code::B,
                   [r](TWheelBeltDims& b) { return b.DegreeType[r] ? 1.0 : 0.0; },
                   [r](TWheelBeltDims& b, double v) { b.DegreeType[r] = v != 0; }});
    }
    k.push_back(Key("RSimpleMarker1Radius", Code::N, &L::RSimpleMarker1Radius));
    k.push_back(Key("RSimpleMarker1Show", Code::B, &L::RSimpleMarker1Show));
    k.push_back(Key("RTriangleMarker1Show", Code::B, &L::RTriangleMarker1Show));
    BeltKey dots = Key("ShowPlanetPosDots", Code::B, &L::ShowPlanetPosDots,
                       &D::SetShowPlanetPosDots, &D::GetShowPlanetPosDots);
    dots.readBack = false;
    k.push_back(dots);
    k.push_back(Key("PlanetDotsRadius", Code::N, &L::PlanetDotsRadius));
    k.push_back(Key("PlanetDotsRadiusRadius", Code::N, &L::PlanetDotsRadiusRadius));
    return k;
  }();
  return keys;
}

// The numbers of "Common radiuses", each a field of the layout record.
struct RecordNumber {
  const char* key;
  Code code;
  double TBaseChartDims::*field;
};
const RecordNumber kRecordNumbers[] = {
    {"RadiusOutline", Code::T, &TBaseChartDims::RadiusOutline},
    {"RadiusAspectsCircle", Code::T, &TBaseChartDims::RadiusAspectsCircle},
    {"RadiusAspectsLines", Code::T, &TBaseChartDims::RadiusAspectsLines},
    {"RadiusAspectsCircleMarkDots", Code::T, &TBaseChartDims::RadiusAspectsCircleMarkDots},
    {"AspectsObjMarkerSize", Code::T, &TBaseChartDims::AspectsObjMarkerSize},
    {"RadiusCenterMarker", Code::T, &TBaseChartDims::RadiusCenterMarker},
    {"RadiusMaxDifOutline", Code::N, &TBaseChartDims::RadiusMaxDifOutline},
    {"RadiusMinDifOutline", Code::N, &TBaseChartDims::RadiusMinDifOutline},
    {"RadiusMaxDifAspects", Code::N, &TBaseChartDims::RadiusMaxDifAspects},
    {"RadiusMinDifAspects", Code::N, &TBaseChartDims::RadiusMinDifAspects},
};

// The value times 1000 rounded to a whole number, so that a value written and read back
// stays the same ("350" for 0.35). A value without such a number is written as it is and
// refused when read.
std::string Thousandths(double value) {
  const double x = value * 1000;
  if (std::isfinite(x) && std::fabs(x) < 1e15) return host::IntToStr(std::llround(x));
  return host::FloatToStr(x);
}

void WriteValue(host::TCustomIniFile& ini, const std::string& section, const std::string& key, Code code,
                double value) {
  switch (code) {
    case Code::B:
      ini.WriteBool(section, key, value != 0);
      break;
    case Code::I:
      ini.WriteInteger(section, key, static_cast<int>(value));
      break;
    case Code::T:
      ini.WriteString(section, key, host::FloatToStr(value * 1000));
      break;
    case Code::N:
      ini.WriteString(section, key, Thousandths(value));
      break;
  }
}

// One section of a design file as read. Every value goes through the same checks: a
// missing or empty key leaves the field as it is, and so does a value that does not parse
// or that is negative or too large (with a log line).
class SectionReader {
 public:
  SectionReader(const host::TCustomIniFile& ini, std::string section, const char* who)
      : values_(ini.ReadSectionValues(section)), section_(std::move(section)), who_(who) {}

  bool Text(const std::string& key, std::string& out) const {
    for (const auto& [k, v] : values_)
      if (host::SameText(k, key)) {
        out = v;
        return true;
      }
    return false;
  }

  bool Integer(const std::string& key, int& out) const {
    std::string text;
    if (!Present(key, text)) return false;
    if (host::TryStrToInt(text, out)) return true;
    Refuse(key, "is not a whole number");
    return false;
  }

  // A number in thousandths; with `zeroKeeps` a zero leaves the field as it is.
  bool Number(const std::string& key, bool zeroKeeps, double& out) const {
    std::string text;
    if (!Present(key, text)) return false;
    double v = 0;
    if (!host::TryStrToFloat(text, v)) {
      Refuse(key, "is not a number");
      return false;
    }
    v /= 1000;  // the quotient rounded once: "350" gives 0.35 itself
    if (!std::isfinite(v) || v < 0 || v > kLargestValue) {
      Refuse(key, "is out of range");
      return false;
    }
    if (zeroKeeps && v == 0) return false;
    out = v;
    return true;
  }

  // Reads a value of the given code into `out` (switches as 0 or 1).
  bool Value(const std::string& key, Code code, bool zeroKeeps, double& out) const {
    if (code == Code::B || code == Code::I) {
      int n = 0;
      if (!Integer(key, n)) return false;
      out = code == Code::B ? (n != 0) : n;
      return true;
    }
    return Number(key, zeroKeeps, out);
  }

 private:
  bool Present(const std::string& key, std::string& text) const {
    return Text(key, text) && !host::Trim(text).empty();
  }
  void Refuse(const std::string& key, const char* why) const {
    utl_AddErrLogLine(
        std::string(who_) + " --> [" + section_ + "] " + key + " " + why + ": ignored", false);
  }

  std::vector<std::pair<std::string, std::string>> values_;
  std::string section_;
  const char* who_;
};

// The file name of a design: the name without folder and extension.
std::string DesignBaseName(const std::string& fileName) {
  std::string name = host::NormalizeSlashes(fileName);
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

// --- Writing ---

void TMultiWheel::WriteDesignFile() {
  if (!host::MakeDirs(FormsFolder))
    throw std::runtime_error("cannot create the folder '" + FormsFolder + "'");
  // The keys go into the text of the older file, so keys this writer does not write stay;
  // the file is replaced once at the end, and a failure leaves it as it was.
  host::TMemIniFile ini(DesignFilePath);
  struct Release {
    host::TCustomIniFile*& open;
    ~Release() { open = nullptr; }
  } release{DesignIniFile};
  DesignIniFile = &ini;
  SaveAllSections();
  ini.UpdateFile();
}

void TMultiWheel::SaveActualDesign(const std::string& AFileName) {
  try {
    const int belts = GetNumberOfWheels();
    if (belts < 1) return;
    const std::string name = DesignBaseName(AFileName);
    if (name.empty()) throw std::invalid_argument("no design file name");
    DesignFilePath = FormsFolder + name + ".w" + std::to_string(belts);
    WriteDesignFile();
  } catch (const std::exception& e) {
    utl_AddErrLogLine(std::string("TMultiWheel::SaveActualDesign(AnsiString AFileName) --> failed! (") + e.what() +
                          ")",
                      true);
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::SaveActualDesign(AnsiString AFileName) --> failed!", true);
  }
}

void TMultiWheel::W1_SaveBuiltInDesigns() {
  try {
    if (!MWDims) return;
    const struct {
      const char* file;
      void (TMultiWheelDims::*design)();
    } designs[] = {
        {"_DemoAllWheels.w1", &TMultiWheelDims::W1_ShowAllWheels},
        {"Standard.w1", &TMultiWheelDims::W1_SetStandardWheel},
        {"StandardSmallAspWheel.w1", &TMultiWheelDims::W1_SetStandardWheelVer2},
        {"StandardNoAsp.w1", &TMultiWheelDims::W1_SetStandardWheelWithNoAsp},
        {"Dazuzud.w1", &TMultiWheelDims::W1_SetStandardWheelBasic},
        {"MandalaNoAsp.w1", &TMultiWheelDims::W1_SetStandardWheelBasicVer2},
        {"Harmonic.w1", &TMultiWheelDims::W1_SetHarmonicWheel},
        {"HarmonicNoAsp.w1", &TMultiWheelDims::W1_SetHarmonicWheelNoAspects},
    };
    for (const auto& d : designs) {
      DesignFilePath = FormsFolder + d.file;
      (MWDims->*d.design)();
      WriteDesignFile();
    }
  } catch (const std::exception& e) {
    utl_AddErrLogLine(std::string("TMultiWheel::W1_SaveBuiltInDesigns() --> failed (") + e.what() + ")", true);
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::W1_SaveBuiltInDesigns() --> failed", true);
  }
}

int TMultiWheel::SaveAllSections() {
  host::TCustomIniFile* ini = DesignIniFile;
  TBaseChartDims* d = BCDims;
  if (!ini || !d) return 0;
  ini->WriteString(kDesignSection, "Design name", d->DesignName);
  ini->WriteString(kDesignSection, "Designer name", d->DesignerName);
  ini->WriteString(kDesignSection, "Rights notice", d->RightsNotice);
  ini->WriteInteger(kGlobalSection, "ShowAspects", GetShowAspects() ? 1 : 0);
  ini->WriteBool(kCommonSection, "ShowCircleOutline", d->ShowCircleOutline);
  ini->WriteBool(kCommonSection, "ShowCircleAspects", d->ShowCircleAspects);
  ini->WriteBool(kCommonSection, "ShowAspLinesOrbByWidth", d->ShowAspLinesOrbByWidth);
  ini->WriteBool(kCommonSection, "ShowCircleCenterMarker", d->ShowCircleCenterMarker);
  for (const RecordNumber& n : kRecordNumbers)
    WriteValue(*ini, kCommonSection, n.key, n.code, d->*n.field);
  for (int n = 1; n <= GetNumberOfWheels(); ++n)
    SaveWheelSectionToFile(kBeltSection + std::to_string(n), n - 1);
  ini->WriteString(kColorSection, "ColorWhiteDesign", d->ColorWhiteDesign);
  ini->WriteString(kColorSection, "ColorBlackDesign", d->ColorBlackDesign);
  return 0;
}

int TMultiWheel::SaveWheelSectionToFile(const std::string& section, int belt) {
  TWheelBeltDims* b = GetWheelBeltDims(belt);
  if (!DesignIniFile || !b) return 0;
  for (const BeltKey& k : BeltKeys()) WriteValue(*DesignIniFile, section, k.key, k.code, k.get(*b));
  return 0;
}

// --- Reading ---

void TMultiWheel::W1_LoadDesignByNameOnly(const std::string& AShortFileName) {
  try {
    ReadAllWheelSections(AShortFileName, false);
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::W1_LoadDesignByNameOnly(AnsiString AShortFileName) --> failed!",
                      false);
  }
}

void TMultiWheel::W1_LoadDesignByFullPath(const std::string& APathFileName) {
  try {
    ReadAllWheelSections(APathFileName, true);
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::W1_LoadDesignByFullPath(AnsiString APathFileName) --> failed!",
                      false);
  }
}

void TMultiWheel::ReadAllWheelSections(const std::string& name, bool fullPath) {
  if (MWDims) MWDims->ReadAllWheelSections(WhiteBackground, name, fullPath);
}

void TMultiWheelDims::LoadDesignByName(bool whiteBackground, const std::string& name,
                                       bool fullPath) {
  try {
    ReadAllWheelSections(whiteBackground, name, fullPath);
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::W1_LoadDesignByNameOnly(AnsiString AShortFileName) --> failed!",
                      false);
  }
}

void TMultiWheelDims::ReadAllWheelSections(bool whiteBackground, const std::string& name,
                                           bool fullPath) {
  const char* const who = "TMultiWheelDims::ReadAllWheelSections(...)";
  try {
    InitDefaultValues();
    // Read once: every key below comes from this copy. A file that cannot be read reads as
    // one without keys, and says why (once, until the file changes).
    host::TMemIniFile ini(fullPath ? host::NormalizeSlashes(name) : host::ExeFile("Forms/" + name));
    if (!ini.ReadError().empty()) utl_AddUnreadableFileLogLine(who, ini.FileName(), ini.ReadError(), true);
    if (BaseDims) {
      TBaseChartDims* d = BaseDims;
      const SectionReader design(ini, kDesignSection, who);
      design.Text("Design name", d->DesignName);
      design.Text("Designer name", d->DesignerName);
      design.Text("Rights notice", d->RightsNotice);

      // The aspect switch is part of a design ("with" or "without aspects").
      const SectionReader global(ini, kGlobalSection, who);
      int on = 0;
      if (global.Integer("ShowAspects", on)) d->SetShowAspects(on != 0);

      const SectionReader common(ini, kCommonSection, who);
      const struct {
        const char* key;
        void (TBaseChartDims::*set)(bool);
      } switches[] = {{"ShowCircleOutline", &TBaseChartDims::SetShowCircleOutline},
                      {"ShowCircleAspects", &TBaseChartDims::SetShowCircleAspects},
                      {"ShowAspLinesOrbByWidth", nullptr},
                      {"ShowCircleCenterMarker", &TBaseChartDims::SetShowCircleCenterMarker}};
      for (const auto& s : switches) {
        if (!common.Integer(s.key, on)) continue;
        if (s.set)
          (d->*s.set)(on != 0);
        else
          d->ShowAspLinesOrbByWidth = on != 0;
      }
      // A zero is a value here too: the designs without aspects have radius 0.
      double v = 0;
      for (const RecordNumber& n : kRecordNumbers)
        if (common.Number(n.key, false, v)) d->*n.field = v;
    }
    for (int n = 1; n <= GetNumberOfWheels(); ++n)
      ReadWheelSectionfromFile(&ini, kBeltSection + std::to_string(n), n - 1);
    if (BaseDims) {
      const SectionReader colors(ini, kColorSection, who);
      colors.Text("ColorWhiteDesign", BaseDims->ColorWhiteDesign);
      colors.Text("ColorBlackDesign", BaseDims->ColorBlackDesign);
    }
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::ReadAllWheelSections(...) --> 100 failed!", true);
    return;
  }
  try {
    ReadAllWheelColorSections(whiteBackground);
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::ReadAllWheelSections(...) --> 80 failed!", true);
  }
}

void TMultiWheelDims::ReadWheelSectionfromFile(host::TCustomIniFile* file, const std::string& section,
                                               int belt) {
  TWheelBeltDims* b = GetWheelBeltDims(belt);
  if (!file || !b) return;
  const SectionReader reader(*file, section, "TMultiWheelDims::ReadWheelSectionfromFile(...)");
  for (const BeltKey& k : BeltKeys()) {
    if (!k.readBack) continue;
    double v = 0;
    // A zero glyph scale leaves the scale as it is.
    if (reader.Value(k.key, k.code, k.code == Code::T, v)) k.set(*b, v);
  }
}
