// The settings files: loading and saving the settings object and the process-wide tables
// it owns. The loaders and writers are members of TChartSettings (core/Chartsettings.h);
// the setting appliers are in Ctrlcustomize.h.
#pragma once
#include <string>

// Sets Qor_UILanguage to the text up to its first ";" (or, without one, its first ":"),
// trimmed, and switches the built-in Polish texts on when that is "PL" in any case.
void set_Qor_UILanguage(const std::string& text);

// The start-up load sequence of a host that keeps its settings in the configuration file:
// the main loader, the colour schemes, the program settings, object activation, weights,
// aspect activation, the three orb tables, then the default place, virtual bodies and
// colour files. The web program does not run it.
void LoadStartupSettings();
