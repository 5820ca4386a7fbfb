// Object activation, object weights, aspect activation and the three orb tables of the
// configuration file. These work on the process-wide tables every new chart copies.
#include "calc/Activeobjs.h"
#include "calc/Aspects.h"
#include "core/Displog.h"
#include "platform/Text.h"
#include "settingsfiles/Cfgfile.h"

namespace {

using cfg::Is;
using A = TChartAspects;

// Size of the tables indexed by aspect kind. Slot 0 is a filler, which is why the loops over these
// tables start at 1 and kind k needs no offset.
constexpr int kAspectKeys = 20;  // kinds 1..19 have keys

// Activation of the aspect groups and of kinds 1..19, in reading and writing order.
const cfg::Key kActiveAspects[] = {
    {"ActiveAspects", "ActiveMainGroup", CS_GLOBAL(A::glob_act_asp_ActiveMainGroup), Is(true)},
    {"ActiveAspects", "ActiveMainHard", CS_GLOBAL(A::glob_act_asp_ActiveMainHard), Is(true)},
    {"ActiveAspects", "ActiveMainSoft", CS_GLOBAL(A::glob_act_asp_ActiveMainSoft), Is(true)},
    {"ActiveAspects", "ActiveMainDisturb", CS_GLOBAL(A::glob_act_asp_ActiveMainDisturb), Is(true)},
    {"ActiveAspects", "ActiveMinorGroup", CS_GLOBAL(A::glob_act_asp_ActiveMinorGroup), Is(false)},
    {"ActiveAspects", "ActiveMinorHard", CS_GLOBAL(A::glob_act_asp_ActiveMinorHard), Is(false)},
    {"ActiveAspects", "ActiveMinorQuintile", CS_GLOBAL(A::glob_act_asp_ActiveMinorQuintile), Is(false)},
    {"ActiveAspects", "ActiveMinorSeptile", CS_GLOBAL(A::glob_act_asp_ActiveMinorSeptile), Is(false)},
    {"ActiveAspects", "ActiveMinorNovile", CS_GLOBAL(A::glob_act_asp_ActiveMinorNovile), Is(false)},
    {"ActiveAspects", "0degrees", CS_GLOBAL(A::global_active_aspect[1]), Is(true)},
    {"ActiveAspects", "180degrees", CS_GLOBAL(A::global_active_aspect[2]), Is(true)},
    {"ActiveAspects", "90degrees", CS_GLOBAL(A::global_active_aspect[3]), Is(true)},
    {"ActiveAspects", "120degrees", CS_GLOBAL(A::global_active_aspect[4]), Is(true)},
    {"ActiveAspects", "60degrees", CS_GLOBAL(A::global_active_aspect[5]), Is(true)},
    {"ActiveAspects", "150degrees", CS_GLOBAL(A::global_active_aspect[6]), Is(true)},
    {"ActiveAspects", "30degrees", CS_GLOBAL(A::global_active_aspect[7]), Is(true)},
    {"ActiveAspects", "45degrees", CS_GLOBAL(A::global_active_aspect[8]), Is(false)},
    {"ActiveAspects", "135degrees", CS_GLOBAL(A::global_active_aspect[9]), Is(false)},
    {"ActiveAspects", "72degrees", CS_GLOBAL(A::global_active_aspect[10]), Is(false)},
    {"ActiveAspects", "144degrees", CS_GLOBAL(A::global_active_aspect[11]), Is(false)},
    {"ActiveAspects", "36degrees", CS_GLOBAL(A::global_active_aspect[12]), Is(false)},
    {"ActiveAspects", "108degrees", CS_GLOBAL(A::global_active_aspect[13]), Is(false)},
    {"ActiveAspects", "51_43degrees", CS_GLOBAL(A::global_active_aspect[14]), Is(false)},
    {"ActiveAspects", "102_85degrees", CS_GLOBAL(A::global_active_aspect[15]), Is(false)},
    {"ActiveAspects", "154_29degrees", CS_GLOBAL(A::global_active_aspect[16]), Is(false)},
    {"ActiveAspects", "40degrees", CS_GLOBAL(A::global_active_aspect[17]), Is(false)},
    {"ActiveAspects", "80degrees", CS_GLOBAL(A::global_active_aspect[18]), Is(false)},
    {"ActiveAspects", "160degrees", CS_GLOBAL(A::global_active_aspect[19]), Is(false)},
};

// Indexed by aspect kind in the same order as the degree keys of kActiveAspects: kind 6 is 150
// degrees in both, so one index finds an aspect's switch and its orb. Slot 0 is null and must not
// reach the ini calls. ReadOrbs and WriteOrbs both take their key names from here, so changing a
// text cuts the program off from the orbs already stored under the old one.
const char* const kOrbKeys[kAspectKeys] = {
    nullptr,       "Orb_0_deg",   "Orb_180_deg",    "Orb_90_deg",     "Orb_120_deg",
    "Orb_60_deg",  "Orb_150_deg", "Orb_30_deg",     "Orb_45_deg",     "Orb_135_deg",
    "Orb_72_deg",  "Orb_144_deg", "Orb_36_deg",     "Orb_108_deg",    "Orb_51_43_deg",
    "Orb_102_85_deg", "Orb_154_29_deg", "Orb_40_deg", "Orb_80_deg",   "Orb_160_deg"};

// The default texts of missing orb keys. Comparison and transit orbs of the minor kinds
// default to 0, which switches those aspects off.
const char* const kNatalOrbs[kAspectKeys] = {nullptr, "8.50", "7.80", "7.00", "6.60", "4.60",
                                             "4.90",  "3.50", "1.5",  "1.5",  "1.5",  "1.5",
                                             "1.0",   "1.0",  "1.0",  "1.0",  "1.0",  "1.0",
                                             "1.0",   "1.0"};
// Kinds 1 to 7 are 0.6 of the natal defaults: for kind 1, 8.50 * 0.6 = 5.10. Nothing computes
// this, so a changed natal default has to be carried over by hand.
const char* const kCompareOrbs[kAspectKeys] = {nullptr, "5.10", "4.68", "4.20", "3.96", "2.76",
                                               "2.94",  "2.10", "0.0",  "0.0",  "0.0",  "0.0",
                                               "0.0",   "0.0",  "0.0",  "0.0",  "0.0",  "0.0",
                                               "0.0",   "0.0"};
// Kinds 1 to 7 are 0.3 of the natal defaults: for kind 3, 7.00 * 0.3 = 2.10.
const char* const kTransitOrbs[kAspectKeys] = {nullptr, "2.55", "2.34", "2.10", "1.98", "1.38",
                                               "1.47",  "1.05", "0.0",  "0.0",  "0.0",  "0.0",
                                               "0.0",   "0.0",  "0.0",  "0.0",  "0.0",  "0.0",
                                               "0.0",   "0.0"};

// Ties one section of the file to the live array it fills and to its default texts, so that one
// reader and one writer serve all three orb sets. It owns nothing: the pointers lead to static
// data, and reading through a const OrbTable still changes the orbs.
struct OrbTable {
  const char* section;
  // Target when reading, source when writing. The array needs at least kAspectKeys elements,
  // because both loops touch indexes 1 to 19.
  double* orbs;
  const char* const* defaults;
  const char* operation;  // for the error box
};

const OrbTable kNatal{"NatalAspectOrbs", A::singleorb, kNatalOrbs, "GetNatalAspectsOrbs()"};
const OrbTable kCompare{"CompareAspectOrbs", A::compareorb, kCompareOrbs, "GetCompareAspectsOrbs()"};
const OrbTable kTransit{"TransitAspectOrbs", A::transitorb, kTransitOrbs, "GetTransitAspectsOrbs()"};

using cfg::UnexpectedError;

// A stored 0 is a valid orb.
void ReadOrbs(const OrbTable& t) {
  // Missing keys are filled in one by one: a file without "Orb_90_deg" in the natal section gives
  // kind 3 the text "7.00", while its neighbours keep their stored values.
  cfg::ReadCfgFile(t.operation, UnexpectedError(t.operation), [&](const host::TCustomIniFile& ini) {
    // The final true is what lets a stored 0 stand; the object weights pass false there and get
    // the built-in value instead. The present orb goes along as the numeric fallback, where the
    // weights pass their built-in number.
    for (int k = 1; k < kAspectKeys; ++k)
      t.orbs[k] = cfg::ReadRealText(ini, t.section, kOrbKeys[k], t.defaults[k], t.orbs[k], true);
  });
}

// The saver hands in its own name because t.operation names the loader, and an error box for a
// failed save would otherwise blame the wrong operation.
void WriteOrbs(const OrbTable& t, const char* operation) {
  cfg::EditCfgFile(UnexpectedError(operation), [&](host::TCustomIniFile& ini) {
    // Orbs equal to their defaults are written too, so after one save the file no longer depends
    // on the default texts, and a later change to those texts does not reach it.
    for (int k = 1; k < kAspectKeys; ++k) ini.WriteFloat(t.section, kOrbKeys[k], t.orbs[k]);
  });
}

// True if an object below kFirstVirtual has no usable key, meaning an empty name or "0". Objects
// from kFirstVirtual on are exempt, whatever their name is.
bool MissingFixedName(int n, const std::string& key) {
  return n < kFirstVirtual && (key.empty() || key == "0");
}

}  // namespace

// Checks that the file can be read before loading, since the load itself is left to
// TQorActiveObjects and gets no file name or ini object from here. There is no return after the
// report, so the activation tables are still loaded then.
void TChartSettings::GetStartActiveObjects() {
  try {
    const std::string fileName = GetCfgFileName();
    // An empty text means that no read error was found; otherwise the text is the reason shown to
    // the user.
    if (const std::string why = host::TCustomIniFile::ReadErrorOf(fileName); !why.empty())
      cfg::ReportUnreadable("TChartSettings::GetStartActiveObjects()", fileName, why,
                            UnexpectedError("GetStartActiveObjects()"));
    TQorActiveObjects::LoadGlobalActiveObjects();
  } catch (...) {
    cfg::ErrorBox(UnexpectedError("GetStartActiveObjects()"));
  }
}

// Writes the process-wide group and object switches, not those of a single chart. The section name
// is asked for at each save, while the second name is fixed.
void TChartSettings::SaveActivePlanetsToRegistry() {
  cfg::EditCfgFile(UnexpectedError("SaveActivePlanetsToRegistry()"), [&](host::TCustomIniFile& ini) {
    TQorActiveObjects::WriteActivation(ini, ActiveObjectsSection(), "ActiveObjectsUser",
                                       TQorActiveObjects::global_ActiveGroup,
                                       TQorActiveObjects::global_active);
  });
}

// A missing key or a stored 0 gives the object's built-in weight.
void TChartSettings::ReadObjectWeightsFromRegistry() {
  const char* const operation = "ReadObjectWeightsFromRegistry()";
  cfg::ReadCfgFile(operation, UnexpectedError(operation), [](const host::TCustomIniFile& ini) {
    // The former weight is not used as a fallback: the built-in one goes in twice, as the text for
    // a missing key and as the number for a rejected value.
    for (int n = 0; n < kObjCount; ++n) {
      const double builtIn = TQorActiveObjects::GetDefaultWeight(n);
      TQorActiveObjects::globalplanetweight[n] =
          cfg::ReadRealText(ini, "ObjectWeights", TQorActiveObjects::GetObjEngName(n),
                            host::FloatToStr(builtIn), builtIn, false);
    }
  });
}

void TChartSettings::SaveObjectWeightsToRegistry() {
  cfg::EditCfgFile(UnexpectedError("SaveObjectWeightsToRegistry()"), [](host::TCustomIniFile& ini) {
    for (int n = 0; n < kObjCount; ++n) {
      // The try sits inside the loop so that an object that fails costs only its own weight and
      // the remaining ones are still written.
      try {
        const std::string key = TQorActiveObjects::GetObjEngName(n);
        if (MissingFixedName(n, key))
          utl_AddErrLogLine("TChartSettings::SaveObjectWeightsToRegistry() --> wrong resource compiled in - "
                            "missing object name (obj " + std::to_string(n) + ")!");
        ini.WriteFloat("ObjectWeights", key, TQorActiveObjects::globalplanetweight[n]);
      } catch (...) {
        // The literal is split after \xB9 because a hex escape takes in every hex digit that
        // follows; joined up, the "d" would become part of the escape.
        utl_AddErrLogLine("TChartSettings::SaveObjectWeightsToRegistry() --> niezidentyfikowany b\xB3\xB9" "d !");
      }
    }
  });
}

void TChartSettings::GetStartActiveAspects() {
  cfg::ReadCfgFile("GetStartActiveAspects()", UnexpectedError("GetStartActiveAspects()"),
                   [&](const host::TCustomIniFile& ini) { cfg::ReadKeys(ini, *this, kActiveAspects); });
}

// "105degrees" follows "30degrees" with the same value; no loader reads it.
void TChartSettings::SaveGlobalAspects() {
  cfg::EditCfgFile(UnexpectedError("SaveGlobalAspects()"), [&](host::TCustomIniFile& ini) {
    // Walking the table the loader uses keeps the keys and their order the same in both
    // directions.
    for (const cfg::Key& row : kActiveAspects) {
      cfg::WriteValue(ini, row.section, row.key, row.target(*this));
      // Building a std::string makes this a comparison of text, where two plain char pointers
      // would be compared by address. The extra key lands between "30degrees" and "45degrees".
      if (std::string(row.key) == "30degrees")
        ini.WriteBool(row.section, "105degrees", TChartAspects::global_active_aspect[7]);
    }
  });
}

// The three loaders can run in any order, as each has its own section and its own array.
void TChartSettings::GetNatalAspectsOrbs() { ReadOrbs(kNatal); }
void TChartSettings::GetCompareAspectsOrbs() { ReadOrbs(kCompare); }
void TChartSettings::GetTransitAspectsOrbs() { ReadOrbs(kTransit); }

void TChartSettings::SaveGlobalNatalAspectsOrbsE() {
  WriteOrbs(kNatal, "SaveGlobalNatalAspectsOrbsE(...)");
}
void TChartSettings::SaveGlobalCompareAspectsOrbs() {
  WriteOrbs(kCompare, "SaveGlobalCompareAspectsOrbs()");
}
void TChartSettings::SaveGlobalTransitAspectsOrbs() {
  WriteOrbs(kTransit, "SaveGlobalTransitAspectsOrbs()");
}
