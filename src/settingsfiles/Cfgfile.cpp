/*
 * Moves values between the configuration file and the settings by walking tables of rows. A row's
 * target yields a pointer to a settings field or a process-wide datum, and the pointer type held
 * in that variant selects the ini call and the conversion. Reading works out the default, reads,
 * limits integers, stores, then runs the row's hook; writing goes straight from datum to key. The
 * remaining functions wrap such work for the loaders: they open the file, report an unreadable
 * one, and turn exceptions into a box and a false result.
 */
#include "settingsfiles/Cfgfile.h"


#include "AstroGraph/views/Comboboxhousesystem.h"
#include "core/Displog.h"
#include "core/Utilmath.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace cfg {

namespace {

// The missing-key value of an integer target.
int DefaultInt(const Key& row, TChartSettings& cs, int current) {
  // SameAs takes the other field as it stands at this moment, so the row that fills that field has
  // to come earlier in the table. If the other target is not an int, the field's own value is
  // kept, as it is for kinds that mean nothing to an integer.
  switch (row.dflt.kind) {
    case Default::Literal:
      return row.dflt.number;
    case Default::SameAs: {
      const FieldRef other = row.dflt.other(cs);
      const int* const* value = std::get_if<int*>(&other);
      return value ? **value : current;
    }
    default:
      return current;
  }
}

// The bounds are inclusive, and the default of a missing key passes through here too. With
// Clamp(0, 5) a 9 becomes 5 and a -2 becomes 0; with Fallback(0, 25, 0) a 30 becomes 0. Within
// hands back the key's default, which is not itself checked against the range.
int Limited(const Key& row, int value, int dflt) {
  const Limit& l = row.limit;
  if (l.mode == Limit::None || (value >= l.lo && value <= l.hi)) return value;
  switch (l.mode) {
    case Limit::Clamp:
      return value < l.lo ? l.lo : l.hi;
    case Limit::Fallback:
      return l.fallback;
    default:
      return dflt;
  }
}

// InExeFolder appends the name directly to ExeDir() and adds no separator of its own. A literal
// without text gives an empty string, because building a std::string from a null pointer is not
// allowed.
std::string DefaultText(const Key& row, const std::string& current) {
  switch (row.dflt.kind) {
    case Default::Literal:
      return row.dflt.text ? row.dflt.text : "";
    case Default::InExeFolder:
      return host::ExeDir() + row.dflt.text;
    default:
      return current;
  }
}

// The field's old value serves as the default wherever the row has none of its own, so the
// settings must hold sensible values before a table is read. Each value is stored only after its
// read has returned, so a read that throws leaves that field as it was.
void ReadKey(const host::TCustomIniFile& ini, TChartSettings& cs, const Key& row) {
  const FieldRef ref = row.target(cs);
  if (bool* const* b = std::get_if<bool*>(&ref)) {
    const bool dflt = row.dflt.kind == Default::Literal ? row.dflt.number != 0 : **b;
    **b = ini.ReadBool(row.section, row.key, dflt);
  } else if (int* const* i = std::get_if<int*>(&ref)) {
    const int dflt = DefaultInt(row, cs, **i);
    **i = Limited(row, ini.ReadInteger(row.section, row.key, dflt), dflt);
  } else if (unsigned char* const* u = std::get_if<unsigned char*>(&ref)) {
    const int dflt = DefaultInt(row, cs, **u);
    // The switch form is folded to 0 or 1 before narrowing. A stored 256 therefore counts as true,
    // whereas the plain cast keeps the low 8 bits and would give 0.
    const int v = Limited(row, ini.ReadInteger(row.section, row.key, dflt), dflt);
    **u = static_cast<unsigned char>(row.form == Form::IntegerAsSwitch ? (v != 0) : v);
  } else if (signed char* const* sc = std::get_if<signed char*>(&ref)) {
    // Kept in 8 bits: "255", as older files stored -1, reads as -1.
    const int dflt = DefaultInt(row, cs, **sc);
    **sc = static_cast<signed char>(Limited(row, ini.ReadInteger(row.section, row.key, dflt), dflt));
  } else if (double* const* d = std::get_if<double*>(&ref)) {
    **d = row.dflt.kind == Default::Literal
              ? ReadRealText(ini, row.section, row.key, row.dflt.text, **d, false)
              : ReadReal(ini, row.section, row.key, **d);
  } else if (std::string* const* t = std::get_if<std::string*>(&ref)) {
    **t = ini.ReadString(row.section, row.key, DefaultText(row, **t));
  } else if (char* const* c = std::get_if<char*>(&ref)) {
    const char current = row.dflt.kind == Default::Literal && row.dflt.text ? row.dflt.text[0] : **c;
    **c = ReadChar(ini, row.section, row.key, current);
  }
  // The hook also runs when the key was missing and the default was stored. It may rely on this
  // row's field and on those of earlier rows, but not on later ones.
  if (row.after) row.after(cs);
}

}  // namespace

void ReadKeys(const host::TCustomIniFile& ini, TChartSettings& cs, std::span<const Key> rows) {
  for (const Key& row : rows) ReadKey(ini, cs, row);
}

// The 8-bit integer types widen to int, so a signed char of -1 is written as -1 and not as 255. A
// char is written as a text of length one.
void WriteValue(host::TCustomIniFile& ini, const char* section, const char* key, const FieldRef& ref) {
  if (bool* const* b = std::get_if<bool*>(&ref))
    ini.WriteBool(section, key, **b);
  else if (int* const* i = std::get_if<int*>(&ref))
    ini.WriteInteger(section, key, **i);
  else if (unsigned char* const* u = std::get_if<unsigned char*>(&ref))
    ini.WriteInteger(section, key, **u);
  else if (signed char* const* sc = std::get_if<signed char*>(&ref))
    ini.WriteInteger(section, key, **sc);
  else if (double* const* d = std::get_if<double*>(&ref))
    ini.WriteFloat(section, key, **d);
  else if (std::string* const* t = std::get_if<std::string*>(&ref))
    ini.WriteString(section, key, **t);
  else if (char* const* c = std::get_if<char*>(&ref))
    ini.WriteString(section, key, std::string(1, **c));
}

void WriteKeys(host::TCustomIniFile& ini, TChartSettings& cs, std::span<const Out> rows) {
  for (const Out& row : rows) WriteValue(ini, row.section, row.key, row.target(cs));
}

double ReadReal(const host::TCustomIniFile& ini, const std::string& section,
                const std::string& key, double current) {
  // A missing key returns before the converter is reached; otherwise the empty default text below
  // would be treated as a bad number.
  if (!ini.ValueExists(section, key)) return current;
  return math_StringToDouble(ini.ReadString(section, key, ""), current, false);
}

double ReadRealText(const host::TCustomIniFile& ini, const std::string& section,
                    const std::string& key, const std::string& defaultText, double fallback,
                    bool acceptZero) {
  // The default text is converted first, with `fallback` behind it, and the result then stands
  // behind the stored text. A missing key sends the default text through the converter a second
  // time.
  const double dflt = math_StringToDouble(defaultText, fallback, acceptZero);
  return math_StringToDouble(ini.ReadString(section, key, defaultText), dflt, acceptZero);
}

char ReadChar(const host::TCustomIniFile& ini, const std::string& section, const std::string& key,
              char current) {
  const std::string v = ini.ReadString(section, key, std::string(1, current));
  return v.empty() ? '\0' : v[0];
}

// Nothing is rolled back: whatever the step stored before it threw stays stored.
bool Guarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

void ErrorBox(const std::string& text) { host::ShowMessage("Error:", text); }

std::string LoadFailureText(const std::string& operation, int code) {
  return "TChartSettings::" + operation + " - \nerror occured while loading configuration from file 'Orvana.cfg' (" +
         std::to_string(code) + ")! ";
}

std::string UnexpectedError(const std::string& operation) {
  return "TChartSettings::" + operation + " - unexpected error!";
}

std::string WithReason(const std::string& text, const std::exception& failure) {
  return text + "\n" + failure.what();
}

void ReportUnreadable(const std::string& who, const std::string& fileName, const std::string& why,
                      const std::string& box) {
  utl_AddUnreadableFileLogLine(who, fileName, why);
  // The empty box is tested first, so a loader without a box never asks FirstToTell and does not
  // use up the one showing that belongs to a later loader with a box.
  if (!box.empty() && host::TCustomIniFile::FirstToTell(fileName, why, "box"))
    ErrorBox(box + "\ncannot read '" + fileName + "': " + why);
}

void ReportIfUnreadable(const std::string& who, const host::TMemIniFile& ini, const std::string& box) {
  if (!ini.ReadError().empty()) ReportUnreadable(who, ini.FileName(), ini.ReadError(), box);
}

bool ReadCfgFile(const std::string& operation, const std::string& failure,
                 const std::function<void(const host::TCustomIniFile&)>& read) {
  try {
    const host::TMemIniFile ini(TChartSettings::GetCfgFileName());
    ReportIfUnreadable("TChartSettings::" + operation, ini, failure);
    // An unreadable file does not count as a failure here: after the report `read` still runs, and
    // the result is true if it does not throw.
    read(ini);
    return true;
  } catch (...) {
    ErrorBox(failure);
    return false;
  }
}

bool EditCfgFile(const std::string& failure, const std::function<void(host::TCustomIniFile&)>& edit) {
  try {
    host::TMemIniFile ini(TChartSettings::GetCfgFileName());
    edit(ini);
    // Saving comes last, so an exception inside `edit` skips it and the edits are dropped with the
    // copy.
    ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    ErrorBox(WithReason(failure, e));
  } catch (...) {
    ErrorBox(failure);
  }
  return false;
}

bool FormCfgFileName(std::string& name, const std::string& caption, const std::string& text) {
  try {
    name = TChartSettings::GetCfgFileName();
    return true;
  } catch (...) {
    host::ShowMessage(caption, text);
    return false;
  }
}

void ForEachPlaneSwitch(TChartSettings& cs, const std::function<void(const std::string& key, bool& on)>& step) {
  const struct {
    const char* prefix;
    bool* switches;
  } kinds[] = {{"PurePlane", cs.PurePlane}, {"TradPlaneAsSigns", cs.TradPlaneAsSigns},
               {"PurePlaneAsSigns", cs.PurePlaneAsSigns}};
  // Planes form the outer loop, so the order is PurePlane0, TradPlaneAsSigns0, PurePlaneAsSigns0,
  // then PurePlane1. `step` gets a reference into the settings, which lets the same walk serve
  // reading and writing. Each array must have at least kPurePlanes elements.
  for (int i = 0; i < TChartSettings::kPurePlanes; ++i)
    for (const auto& kind : kinds) step(kind.prefix + std::to_string(i), kind.switches[i]);
}

std::span<const HouseSwitchKey> HouseSwitchKeys() {
  // The table is static because the returned span only points at it. EnableHSCorvatine has no row,
  // since ReadHouseSystemKeys sets it to 1 without asking the file.
  static const HouseSwitchKey kKeys[] = {
      {"EnableHSPlacidus", &EnableHSPlacidus},
      {"EnableHSKoch", &EnableHSKoch},
      {"EnableHSRegiomontanus", &EnableHSRegiomontanus},
      {"EnableHSCampanus", &EnableHSCampanus},
      {"EnableHSPorphyry", &EnableHSPorphyry},
      {"EnableHSTopocentric", &EnableHSTopocentric},
      {"EnableHSMeridian", &EnableHSMeridian},
      {"EnableHSMorinus", &EnableHSMorinus},
      {"EnableHSNeoPorphyry", &EnableHSNeoPorphyry},
      {"EnableHSAlcabitius", &EnableHSAlcabitius},
      {"EnableHSEqualAsc", &EnableHSEqualAsc},
      {"EnableHSEqualMC", &EnableHSEqualMC},
      {"EnableHSWhole", &EnableHSWhole},
      {"EnableHSWholeSun", &EnableHSWholeSun},
      {"EnableHSVehlow", &EnableHSVehlow},
      {"EnableHSPellarin", &EnableHSPellarin},
      {"EnableHSAPC", &EnableHSAPC},
      {"EnableHSHorizon", &EnableHSHorizon},
      {"EnableHSNaturalGraduation", &EnableHSNaturalGraduation},
      {"EnableHSVedic", &EnableHSVedic},
      {"EnableHSShripati", &EnableHSShripati},
      {"EnableHSVedicPlacidus", &EnableHSVedicPlacidus},
      {"EnableHSVedicCorvatine", &EnableHSVedicCorvatine},
      {"EnableHSGauquelin", &EnableHSGauquelin},
      {"EnableHSNull", &EnableHSNull},
  };
  return kKeys;
}

}  // namespace cfg
