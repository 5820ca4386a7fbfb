// Object activation, weights, aspect activation and the three orb tables in the
// configuration file.
#include <functional>
#include <stdexcept>

#include "SettingsFixture.h"
#include "calc/Activeobjs.h"
#include "calc/Virtobjs.h"

using namespace settingstest;

namespace {

using ObjectsTest = SettingsTest;
using A = TChartAspects;

}  // namespace

TEST_F(ObjectsTest, ActiveObjectsAreSavedWithEarthActive) {
  // Three undefined virtual bodies share the key "__noname"; the last one written wins.
  TQorActiveObjects::global_active[oEar] = 0;
  TQorActiveObjects::global_active[oChiron] = 1;
  TQorActiveObjects::global_active[96] = 1;
  TQorActiveObjects::global_active[98] = 0;
  TQorActiveObjects::global_ActiveGroupWitte = true;
  CS().SaveActivePlanetsToRegistry();
  const host::TIniFile ini = Cfg();
  EXPECT_EQ(ini.ReadString("ActiveObjects", "Earth", ""), "1");
  EXPECT_EQ(ini.ReadString("ActiveObjects", "(2060) Chiron", ""), "1");
  EXPECT_EQ(ini.ReadString("ActiveObjects", "ActiveGroupWitte", ""), "1");
  EXPECT_EQ(ini.ReadSection("ActiveObjects").size(), 18u + 75u);
  EXPECT_EQ(ini.ReadSectionValues("ActiveObjectsUser"),
            (std::vector<std::pair<std::string, std::string>>{{"__noname", "0"}}));
  // Loaded back, Earth is active and the undefined bodies are not.
  CS().GetStartActiveObjects();
  EXPECT_EQ(TQorActiveObjects::global_active[oEar], 1);
  EXPECT_EQ(TQorActiveObjects::global_active[96], 0);
  EXPECT_TRUE(TQorActiveObjects::global_ActiveGroupWitte);
}

TEST_F(ObjectsTest, WeightsOfZeroOrMissingAreTheBuiltInOnes) {
  TQorActiveObjects::globalplanetweight[oSun] = 7;
  TQorActiveObjects::globalplanetweight[oMar] = 7;
  WriteCfg("[ObjectWeights]\nSun=0\n(2) Pallas=0\nMoon=2,5\nMercury=0;25\nVenus=junk\nMars=\n");
  CS().ReadObjectWeightsFromRegistry();
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oSun], 1.1);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oPallas], 0.06);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oMoo], 2.5);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oMer], 0.25);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oVen], 1.0);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oMar], 1.0);  // missing: built-in, not the old 7
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oJuno], 0.002);
  EXPECT_EQ(Messages().count(), 2u);  // "junk" and the empty text

  for (int n = 0; n < 99; ++n) TQorActiveObjects::globalplanetweight[n] = 0.5 + n / 64.0;
  CS().SaveObjectWeightsToRegistry();
  for (int n = 0; n < 99; ++n) TQorActiveObjects::globalplanetweight[n] = -1;
  CS().ReadObjectWeightsFromRegistry();
  for (int n = 0; n < 75; ++n) EXPECT_EQ(TQorActiveObjects::globalplanetweight[n], 0.5 + n / 64.0) << n;
  // The undefined bodies share one key: every one reads the weight of the last.
  for (int n = 75; n < 99; ++n) EXPECT_EQ(TQorActiveObjects::globalplanetweight[n], 0.5 + 98 / 64.0) << n;
}

TEST_F(ObjectsTest, AspectActivation) {
  // Without keys: main groups on, minor groups off, kinds 1 to 7 on, 8 to 19 off; 20 and 21
  // have no keys and keep their values.
  for (int k = 0; k < kAspectKindCount; ++k) A::global_active_aspect[k] = k >= 8;
  A::glob_act_asp_ActiveMainGroup = false;
  A::glob_act_asp_ActiveMinorNovile = true;
  CS().GetStartActiveAspects();
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(A::global_active_aspect[k], k <= 7) << k;
  EXPECT_TRUE(A::global_active_aspect[20]);
  EXPECT_TRUE(A::global_active_aspect[21]);
  EXPECT_TRUE(A::glob_act_asp_ActiveMainGroup);
  EXPECT_FALSE(A::glob_act_asp_ActiveMinorNovile);

  A::global_active_aspect[7] = false;
  A::global_active_aspect[14] = true;
  CS().SaveGlobalAspects();
  const std::vector<std::pair<std::string, std::string>> keys = Cfg().ReadSectionValues("ActiveAspects");
  ASSERT_EQ(keys.size(), 29u);
  EXPECT_EQ(keys[15], (std::pair<std::string, std::string>{"30degrees", "0"}));
  EXPECT_EQ(keys[16], (std::pair<std::string, std::string>{"105degrees", "0"}));
  EXPECT_EQ(keys[23], (std::pair<std::string, std::string>{"51_43degrees", "1"}));
  A::global_active_aspect[14] = false;
  CS().GetStartActiveAspects();
  EXPECT_TRUE(A::global_active_aspect[14]);
  EXPECT_FALSE(A::global_active_aspect[7]);
}

TEST_F(ObjectsTest, OrbTables) {
  // An empty comparison section: the main kinds' built-in orbs, 0 for the minor kinds.
  WriteCfg("[CompareAspectOrbs]\n[NatalAspectOrbs]\nOrb_0_deg=0\nOrb_90_deg=2,5\nOrb_120_deg=2;5\n"
           "Orb_60_deg=junk\n[TransitAspectOrbs]\nOrb_45_deg=0.75\n");
  CS().GetCompareAspectsOrbs();
  const double compare[8] = {0, 5.1, 4.68, 4.2, 3.96, 2.76, 2.94, 2.1};
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(A::compareorb[k], k <= 7 ? compare[k] : 0.0) << k;
  CS().GetNatalAspectsOrbs();
  EXPECT_EQ(A::singleorb[1], 0.0);  // a stored 0 is an orb
  EXPECT_EQ(A::singleorb[3], 2.5);
  EXPECT_EQ(A::singleorb[4], 2.5);
  EXPECT_EQ(A::singleorb[5], 4.6);  // not a number: the default, after the converter's box
  EXPECT_EQ(A::singleorb[19], 1.0);
  CS().GetTransitAspectsOrbs();
  EXPECT_EQ(A::transitorb[8], 0.75);
  EXPECT_EQ(A::transitorb[9], 0.0);
  EXPECT_EQ(A::transitorb[2], 2.34);
  EXPECT_EQ(Messages().count(), 1u);

  // Each table round-trips through its writer; kinds 0, 20 and 21 are not stored.
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < kAspectKindCount; ++k) TablesSnapshot::Orbs(s)[k] = s + k / 8.0;
  CS().SaveGlobalNatalAspectsOrbsE();
  CS().SaveGlobalCompareAspectsOrbs();
  CS().SaveGlobalTransitAspectsOrbs();
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < kAspectKindCount; ++k) TablesSnapshot::Orbs(s)[k] = -9;
  CS().GetNatalAspectsOrbs();
  CS().GetCompareAspectsOrbs();
  CS().GetTransitAspectsOrbs();
  for (int s = 0; s < 3; ++s) {
    for (int k = 1; k <= 19; ++k) EXPECT_EQ(TablesSnapshot::Orbs(s)[k], s + k / 8.0) << s << " " << k;
    EXPECT_EQ(TablesSnapshot::Orbs(s)[20], -9);
  }
  EXPECT_EQ(Cfg().ReadSection("NatalAspectOrbs").size(), 19u);
  EXPECT_EQ(Cfg().ReadString("NatalAspectOrbs", "Orb_154_29_deg", ""), "2");
}

// A loader that fails part way shows its own box and leaves the rest of its keys unread.
TEST_F(ObjectsTest, AFailingLoaderSaysSoAndStops) {
  // The converter's box fails, which makes the read of that real fail.
  std::vector<std::pair<std::string, std::string>> boxes;
  host::SetMessageSink([&boxes](const std::string& caption, const std::string& text) {
    if (caption != "Error:") throw std::runtime_error("box");
    boxes.emplace_back(caption, text);
  });
  WriteCfg("[ObjectWeights]\nSun=2\nMoon=junk\nMercury=3\n[NatalAspectOrbs]\nOrb_180_deg=junk\n"
           "[CompareAspectOrbs]\nOrb_180_deg=junk\n[TransitAspectOrbs]\nOrb_180_deg=junk\n");
  TQorActiveObjects::globalplanetweight[oMer] = 7;
  for (int s = 0; s < 3; ++s) TablesSnapshot::Orbs(s)[3] = -9;
  struct Case {
    std::function<void()> load;
    const char* box;
  };
  const Case cases[] = {
      {[] { theCS()->ReadObjectWeightsFromRegistry(); }, "TChartSettings::ReadObjectWeightsFromRegistry() - unexpected error!"},
      {[] { theCS()->GetNatalAspectsOrbs(); }, "TChartSettings::GetNatalAspectsOrbs() - unexpected error!"},
      {[] { theCS()->GetCompareAspectsOrbs(); }, "TChartSettings::GetCompareAspectsOrbs() - unexpected error!"},
      {[] { theCS()->GetTransitAspectsOrbs(); }, "TChartSettings::GetTransitAspectsOrbs() - unexpected error!"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    c.load();
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{"Error:", c.box}}));
  }
  host::SetMessageSink(nullptr);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oSun], 2);
  EXPECT_EQ(TQorActiveObjects::globalplanetweight[oMer], 7);  // after the failure: not read
  EXPECT_EQ(A::singleorb[1], 8.5);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(TablesSnapshot::Orbs(s)[3], -9) << s;
}
