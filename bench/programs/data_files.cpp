// Writes every data file a chart image request reads into a program folder: the body
// definitions with their activation entries, the colour-definition index with its light and
// dark palettes (through the program's own writer), and the wheel colour file. The bodies
// are defined but not active, so a request computes and draws the same objects as without
// the files and only reads more.
// usage: bench_data_files <program folder>
#include <fstream>
#include <string>

#include "AstroGraph/Colors.h"
#include "calc/Virtobjs.h"
#include "core/Chartsettings.h"
#include "platform/Paths.h"

namespace {

constexpr int kBodies = 24;

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string folder = argv[1];
  if (folder.empty() || folder.back() != '/') folder += '/';
  host::SetExeDirOverride(folder);
  if (!host::MakeDirs(folder + "Forms/")) return 1;

  std::string defs, cfg = "[ActiveObjectsUser]\n";
  for (int k = 1; k <= kBodies; ++k) {
    const std::string name = "Body " + std::to_string(k);
    defs += "[Virtual body No " + std::to_string(k) + "]\nName=" + name +
            "\nObjectType=4\nIndex=" + std::to_string(1000 + k) + "\nActive=0\nWeight=500\nSymbol=" +
            std::to_string(200 + k) + "\nBColor=FF80FF\nWColor=802080\nGlyphScale=1\n\n";
    cfg += name + "=0\n";
  }
  if (!WriteText(folder + "VirtObjs.odf", defs) || !WriteText(folder + "Orvana.cfg", cfg)) return 1;
  if (!WriteText(folder + "wheelcolors.cw",
                 "[Common]\nOutlineCircle=404040\nAspectsCircle=808080\nCenterMarkerCircle=000080\n"
                 "OutlineKreski=404040\nAspectsKreski=808080\nCenterMarkerKreski=000080\n"))
    return 1;

  // The palettes hold every key the reader asks for, the defined bodies' among them.
  if (theVirtObjRecs()->Rec(0) == nullptr) return 1;
  theWhiteBcg()->SaveToFile(false, true, theCS()->ColorDefsFile);
  theBlackBcg()->SaveToFile(false, false, theCS()->ColorDefsFile);
  return host::FileExists(folder + "Forms/" + theCS()->ColorDefsFile + ".cw") ? 0 : 1;
}
