// The wheel colour file: six wheel-wide colours beside the executable.
#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/Colors.h"
#include "AstroGraph/multiwheel/Multiwheeldims.h"
#include "core/Displog.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

// Loads the wheel-wide colours for a light or dark background from the colour file named in the
// chart's layout record. This overload builds the file name and the other reads the keys, so the
// design names must be loaded first.
int TMultiWheelDims::ReadAllWheelColorSections(bool whiteBackground) {
  if (!BaseDims) return 0;
  const std::string name = whiteBackground ? BaseDims->ColorWhiteDesign + ".cw"
                                           : BaseDims->ColorBlackDesign + ".cb";
  return ReadAllWheelColorSections(name, whiteBackground);
}

// Returns 0 on success and failure alike; errors are only logged, and colours assigned before one
// are kept.
int TMultiWheelDims::ReadAllWheelColorSections(const std::string& name, bool whiteBackground) {
  if (!BaseDims) return 0;
  try {
    const host::TMemIniFile ini(host::ExeFile(name));
    // A missing key falls back to black on a white background and to white otherwise, so the
    // circles stay visible.
    const std::string dflt = whiteBackground ? "000000" : "FFFFFF";
    const struct {
      const char* key;
      TColor TBaseChartDims::*field;
    } keys[] = {
        {"OutlineCircle", &TBaseChartDims::OutlineCircle},
        {"AspectsCircle", &TBaseChartDims::AspectsCircle},
        {"CenterMarkerCircle", &TBaseChartDims::CenterMarkerCircle},
        {"OutlineKreski", &TBaseChartDims::OutlineKreski},
        {"AspectsKreski", &TBaseChartDims::AspectsKreski},
        {"CenterMarkerKreski", &TBaseChartDims::CenterMarkerKreski},
    };
    for (const auto& k : keys)
      BaseDims->*k.field = Qor_HexStringToColor(ini.ReadString("Common", k.key, dflt));
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::ReadAllWheelColorSections(...) --> 80 failed!", true);
  }
  return 0;
}
