// The house-system keys of the configuration file: default house system and sub-cusps of new
// charts, the house systems the pickers offer, the position switches of new charts.
#include "AstroGraph/views/Comboboxhousesystem.h"
#include "settingsfiles/Cfgfile.h"

namespace {

const cfg::Key kHouseSystem[] = {
    CS_KEY("General", HouseSystem, cfg::kCurrent, cfg::Fallback(0, 25, 0)),
    CS_KEY("General", HousesDwada),
    {"General", "HSHousesSortType", CS_GLOBAL(HSHousesSortType), cfg::kCurrent, cfg::Clamp(0, 1)},
};

const cfg::Key kNewChartOptions[] = {
    CS_KEY("General", TruePositions),
    CS_KEY("General", TopoPositions),
    CS_KEY("General", defaultPlaneType_ProgPrim, cfg::Is(4), cfg::Fallback(0, 38, 4)),
};

const char* const kFailure = "TChartSettings::InitComboBoxHouseSystemDefaults() - unexpected error! ";

}  // namespace

void cfg::ReadHouseSystemKeys(const host::TCustomIniFile& ini, TChartSettings& cs) {
  try {
    ReadKeys(ini, cs, kHouseSystem);
    // The system's own house system is always offered.
    EnableHSCorvatine = 1;
    for (const HouseSwitchKey& k : HouseSwitchKeys()) *k.target = ini.ReadInteger("General", k.key, *k.target);
    ReadKeys(ini, cs, kNewChartOptions);
  } catch (...) {
    ErrorBox(kFailure);
  }
}

void TChartSettings::InitComboBoxHouseSystemDefaults() {
  cfg::ReadCfgFile("InitComboBoxHouseSystemDefaults()", kFailure,
                   [&](const host::TCustomIniFile& ini) { cfg::ReadHouseSystemKeys(ini, *this); });
}
