// Ephemeris errors that cost a chart its objects are listed with the library's text; the
// absent file of a numbered asteroid, which Debian does not ship, is expected and not listed.
#include <filesystem>
#include <fstream>

#include "CalcFixture.h"

using namespace calctest;

namespace {

class EphemFailureTest : public CalcTest {
 protected:
  // An ephemeris folder of links to Debian's files, with 'damaged' written in place of one.
  void UseEphemeris(const std::string& damagedName = "", const std::string& damagedBytes = "") {
    namespace fs = std::filesystem;
    const std::string folder = dir_.path() + "Ephe" + std::to_string(folders_++) + "/";
    fs::create_directory(folder);
    for (const auto& e : fs::directory_iterator(EpheDir())) {
      const std::string name = e.path().filename().string();
      if (name == damagedName) continue;
      fs::create_symlink(e.path(), folder + name);
    }
    if (!damagedName.empty()) std::ofstream(folder + damagedName, std::ios::binary) << damagedBytes;
    TChartObjects::AstroSwissEphemPath = folder;
    TChartObjects::swephSetPath();
  }
  int folders_ = 0;
};

}  // namespace

TEST_F(EphemFailureTest, DebiansFilesLoseOnlyTheNumberedAsteroids) {
  UseEphemeris();
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21, 52.25);
  TChartObjects c(nullptr, info.get(), false);
  EXPECT_GE(c.getObjLongitude(1), 0);
  // Proserpina is a numbered asteroid: no position, and nothing to report.
  EXPECT_FALSE(c.GetPosValid(11));
  EXPECT_NE(c.GetEphemErrorText().find("not found"), std::string::npos);
  EXPECT_TRUE(c.GetEphemFailures().empty());
}

TEST_F(EphemFailureTest, DamagedPlanetFileIsListedWithItsName) {
  std::string sepl;
  {
    std::ifstream in(EpheDir() + "sepl_18.se1", std::ios::binary);
    sepl.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& bytes : {sepl.substr(0, 1000), std::string(), std::string(4000, '\x5a')}) {
    UseEphemeris("sepl_18.se1", bytes);
    auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21, 52.25);
    TChartObjects c(nullptr, info.get(), false);
    EXPECT_EQ(c.getObjLongitude(1), -1);
    const auto& failures = c.GetEphemFailures();
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].Object, 1);  // the Sun first, in object order
    EXPECT_NE(failures[0].Text.find("sepl_18.se1"), std::string::npos) << failures[0].Text;
    for (const auto& f : failures) EXPECT_FALSE(c.GetPosValid(f.Object)) << f.Object;
    // A new computation starts a new list.
    UseEphemeris();
    info->SetDay(16);
    EXPECT_GE(c.getObjLongitude(1), 0);
    EXPECT_TRUE(c.GetEphemFailures().empty());
  }
}
