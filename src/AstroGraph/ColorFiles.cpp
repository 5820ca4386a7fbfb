// Colour-definition files: an index file (".c") naming a light and a dark palette (".cw",
// ".cb"), all INI text in the "Forms/" folder beside the executable.
#include <cmath>
#include <string>

#include "AstroGraph/Colors.h"
#include "calc/Activeobjs.h"
#include "calc/Aspects.h"
#include "calc/Virtobjs.h"
#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace {

const char* const kIndexSection = "Definition files";
const char* const kBackgroundSection = "BackgroundColor";
const char* const kObjectSection = "ObjectColors";
const char* const kAxesSection = "Axes Colors";
const char* const kSignSection = "Sign glyph colors";
const char* const kHouseSection = "House glyph colors";
const char* const kAspectSection = "Aspect colors";
const char* const kAxesKeys[4] = {"Ascendant", "Descendant", "Imum Coeli", "Medium Coeli"};
constexpr int kFixedObjects = 75;  // objects 0..74 have fixed names; 75..98 are virtual bodies

std::string IndexKey(bool white) { return white ? "Light background file" : "Dark background file"; }

// Drops a folder part, with either slash.
std::string WithoutFolder(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string BaseName(const std::string& name) {
  std::string n = WithoutFolder(name);
  const size_t dot = n.find_last_of('.');
  if (dot != std::string::npos) n.erase(dot);
  return n;
}

std::string SignKey(int sign) {
  std::string key = GetUIString(2513 + sign);
  if (key.empty()) {
    static const char* const kNames[13] = {"",      "Aries",   "Taurus",      "Gemini",
                                           "Cancer", "Leo",     "Virgo",       "Libra",
                                           "Scorpio", "Saggitarius", "Capricorn", "Aquarius",
                                           "Pisces"};
    key = kNames[sign];
  }
  return key;
}

std::string HouseKey(int house) { return "House " + std::to_string(house); }

std::string AspectKey(int aspect) {
  const double angle = TChartAspects::aspectangle[aspect];
  return "Aspect_" + std::to_string(static_cast<long>(std::trunc(angle)));
}

// Reads a colour with the slot's current colour as the default. No value holds a line break,
// so that default marks a missing key, which leaves the slot as it is (the text of its
// colour would read back as the same colour).
void ReadSlot(const host::TCustomIniFile& ini, const std::string& section, const std::string& key,
              TColor& slot) {
  static const std::string kMissing = "\n";
  const std::string value = ini.ReadString(section, key, kMissing);
  if (value != kMissing) slot = Qor_HexStringToColor(value);
}

bool SettingsSkipFolders() {
  TChartSettings* cs = theCS();
  return cs && cs->SkipFolderCreation != 0;
}

}  // namespace

std::string GlobColors::FormsFolder() { return host::ExeDir() + "Forms/"; }

void GlobColors::ReadFromFile(bool whiteBackground, const std::string& name) {
  try {
    if (whiteBackground)
      InitWhiteBackground();
    else
      InitBlackBackground();
    if (!name.empty()) CustomizeFromExternalFile(whiteBackground, name);
  } catch (...) {
    utl_AddErrLogLine("GlobColors::ReadFromFile(...) --> failed");
  }
}

void GlobColors::CustomizeFromExternalFile(bool whiteBackground, const std::string& fileName) {
  try {
    const std::string name = BaseName(fileName);
    const std::string folder = FormsFolder();
    if (!SettingsSkipFolders()) host::MakeDirs(folder);
    if (name.empty()) return;

    const host::TIniFile index(folder + name + ".c");
    std::string palette = WithoutFolder(index.ReadString(kIndexSection, IndexKey(whiteBackground), "Standard"));
    palette += whiteBackground ? ".cw" : ".cb";
    const host::TMemIniFile ini(folder + palette);  // read once for all its keys

    const std::string dflt = whiteBackground ? "FFFFFF" : "000000";
    BackgroundColor = Qor_HexStringToColor(ini.ReadString(kBackgroundSection, "BackgroundColor", dflt));
    FillSymbolColor = Qor_HexStringToColor(ini.ReadString(kBackgroundSection, "FillSymbolColor", dflt));

    try {
      for (int k = 0; k < kFixedObjects; ++k) {
        ReadSlot(ini, kObjectSection, TQorActiveObjects::GetObjEngName(k), ObjectColor[k]);
        // The flag is set whether or not the key is present.
        ObjectCustomized[k] = 1;
      }
      TVirtObjectRecords* recs = theVirtObjRecs();
      for (int k = kFixedObjects; k < kObjects && recs; ++k) {
        const TVirtActiveBodyRecord* rec = recs->Rec(k - kFixedObjects);
        if (!rec || rec->Name == "0" || rec->Name == "noname") continue;
        const std::string value = ini.ReadString(kObjectSection, rec->Name, "XXYY");
        if (value == "XXYY") {
          ObjectCustomized[k] = 0;
          ObjectColor[k] = whiteBackground ? rec->WColor : rec->BColor;
        } else {
          ObjectCustomized[k] = 1;
          ObjectColor[k] = Qor_HexStringToColor(value);
        }
      }
    } catch (...) {
      utl_AddErrLogLine(
          "GlobColors::CustomizeFromExternalFile(...) --> reading object (normal + virtual "
          "table) colors failed!");
    }

    for (int i = 0; i < 4; ++i) ReadSlot(ini, kAxesSection, kAxesKeys[i], AxesColor[i]);
    for (int s = 1; s <= 12; ++s) ReadSlot(ini, kSignSection, SignKey(s), SignGlyphColor[s]);
    for (int h = 1; h <= 12; ++h) ReadSlot(ini, kHouseSection, HouseKey(h), HouseGlyphColor[h]);
    for (int a = 1; a < kAspects; ++a) ReadSlot(ini, kAspectSection, AspectKey(a), AspectColor[a]);
  } catch (...) {
    host::ShowMessage("Error!", "GlobColors::CustomizeFromExternalFile(...) - unexpected error!");
  }
}

void GlobColors::SaveToFile(bool monochrome, bool whiteBackground, const std::string& fileName) {
  try {
    // The files always go into the colour folder: a folder part of the name is dropped.
    const std::string name = WithoutFolder(fileName);
    if (name.empty()) return;
    const std::string folder = FormsFolder();
    if (!SettingsSkipFolders()) host::MakeDirs(folder);
    host::TIniFile index(folder + name + ".c");
    index.WriteString(kIndexSection, IndexKey(whiteBackground), name);
    // Every colour goes into one copy of the palette, saved once at the end: one lock and one
    // replacement for all of them, and a failure or a kill leaves the older file whole.
    host::TMemIniFile ini(folder + name + (whiteBackground ? ".cw" : ".cb"));

    BackgroundColor = FillSymbolColor = whiteBackground ? clWhite : clBlack;
    ini.WriteString(kBackgroundSection, "BackgroundColor", Qor_ColorToHexString(BackgroundColor));
    ini.WriteString(kBackgroundSection, "FillSymbolColor", Qor_ColorToHexString(FillSymbolColor));

    const TColor mono = whiteBackground ? clBlack : clWhite;
    // Writes a slot's colour (or the monochrome one) and reads it straight back.
    auto put = [&](const char* section, const std::string& key, TColor& slot) {
      ini.WriteString(section, key, Qor_ColorToHexString(monochrome ? mono : slot));
      ReadSlot(ini, section, key, slot);
    };
    for (int k = 0; k < kFixedObjects; ++k)
      put(kObjectSection, TQorActiveObjects::GetObjEngName(k), ObjectColor[k]);
    if (TVirtObjectRecords* recs = theVirtObjRecs()) {
      for (int k = kFixedObjects; k < kObjects; ++k) {
        const TVirtActiveBodyRecord* rec = recs->Rec(k - kFixedObjects);
        if (!rec || rec->Index < 0 || rec->Name == "noname" || rec->Name.empty()) continue;
        put(kObjectSection, rec->Name, ObjectColor[k]);
        ObjectCustomized[k] = 1;
      }
    }
    for (int i = 0; i < 4; ++i) put(kAxesSection, kAxesKeys[i], AxesColor[i]);
    for (int s = 1; s <= 12; ++s) put(kSignSection, SignKey(s), SignGlyphColor[s]);
    for (int h = 1; h <= 12; ++h) put(kHouseSection, HouseKey(h), HouseGlyphColor[h]);
    for (int a = 1; a < kAspects; ++a) put(kAspectSection, AspectKey(a), AspectColor[a]);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    utl_AddErrLogLine(std::string("GlobColors::SaveToFile(...) --> failed (") + e.what() + ")");
  } catch (...) {
    utl_AddErrLogLine("GlobColors::SaveToFile(...) --> failed");
  }
}
