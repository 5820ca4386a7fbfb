// The web program runs on the built-in settings: a configuration file beside it, one that
// would change the wheel, changes neither the image nor the file.
#include <filesystem>

#include "AstroGraph/Glyphtables.h"
#include "core/Chartsettings.h"
#include "WebTestSupport.h"

using webtest::FdCapture;
using webtest::MakeRequest;

namespace {

const char* const kQuery =
    "year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=1&lon1=21E00&lat1=52N15"
    "&width=400&height=400";

const char* const kConfig =
    "[Wheels]\nChart1ObjGlyphSizeNoAsp=5\nChart2ObjGlyphSize=3\nShowWheelDegrees=1\nWhiteBackground=0\n"
    "[General]\nHouseSystem=2\n[ProgramSettings]\nDrawPointAsLine=1\n[Color definitions]\nColorDefsFile=Dark\n"
    "[ActiveObjects]\nMoon=0\nChiron=1\n";

class NoConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    webtest::ResetWebState();
    std::filesystem::create_directory_symlink(ORVANA_EPHE_DIR, dir_.file("Ephe"));
    exeDir_ = std::make_unique<testing_support::ExeDirScope>(dir_.path());
    clock_ = std::make_unique<testing_support::ClockScope>(testing_support::MakeNow(2024, 3, 10, 9, 15, 30));
    for (int o = 0; o < neighbour::kGlyphTableObjects; ++o) {
      savedGlyphs_[o] = TTFObjectGlyph[0][o][0];
      savedScales_[o] = TTFObjectGlyphScale[o];
    }
  }
  void TearDown() override {
    RestoreGlyphs();
    clock_.reset();
    exeDir_.reset();
    webtest::ResetWebState();
  }

  void RestoreGlyphs() {
    for (int o = 0; o < neighbour::kGlyphTableObjects; ++o) {
      TTFObjectGlyph[0][o][0] = savedGlyphs_[o];
      TTFObjectGlyphScale[o] = savedScales_[o];
    }
  }

  // A fresh module, as a new process would make, and the image of the query.
  std::string Image(bool loadConfiguration = false) {
    webtest::ResetWebState();
    RestoreGlyphs();
    TWebModule1 module;
    if (loadConfiguration) theCS()->LoadFromIniFile();
    host::CgiRequest rq = MakeRequest("/getimage", kQuery);
    host::CgiResponse rs;
    FdCapture out(1), err(2);
    module.TestPrintWheel(&rq, &rs, false);
    EXPECT_EQ(out.Text(), "");
    return rs.Content;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::ExeDirScope> exeDir_;
  std::unique_ptr<testing_support::ClockScope> clock_;
  char savedGlyphs_[neighbour::kGlyphTableObjects] = {};
  double savedScales_[neighbour::kGlyphTableObjects] = {};
};

}  // namespace

TEST_F(NoConfigTest, AConfigurationFileBesideTheProgramChangesNothing) {
  const std::string without = Image();
  ASSERT_GT(without.size(), 100u);
  dir_.write("Orvana.cfg", kConfig);
  dir_.write("OrvanumOriginal.cff", "[AstroSymbolEncodingsFont0]\nSun=66\n[GlyphScales]\nSun=3\n");
  // Loaded, the file would change the wheel.
  EXPECT_TRUE(Image(true) != without);
  // The web program does not load it, and leaves it as it was.
  EXPECT_TRUE(Image() == without);
  EXPECT_EQ(dir_.read("Orvana.cfg"), kConfig);
  EXPECT_FALSE(theCS()->WhiteBackground == false);
  EXPECT_EQ(theCS()->HouseSystem, 0);
}
