// Object activation in the configuration file and in the activation-profile file.
#include <filesystem>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "platform/IniFile.h"
#include "support/LogScope.h"

using namespace calctest;

namespace {

// Reaches the set's activation arrays.
class OpenSet : public TQorActiveObjects {
 public:
  int& Active(int n) { return FActive[n]; }
  int& Saved(int n) { return FSavedActive[n]; }
};

class ProfilesTest : public CalcTest {
 protected:
  std::string Profiles() const { return dir_.read("ActiveObjects.cfg"); }
  host::TIniFile ProfileFile() const { return host::TIniFile(dir_.file("ActiveObjects.cfg")); }
};

}  // namespace

TEST_F(ProfilesTest, SavedProfileLoadsBackIntoAnotherSet) {
  OpenSet s;
  s.DeactivateObject(oEar);
  s.DeactivateObject(oMoo);
  s.ActivateObject(oChiron);
  s.SetActiveGroupAxes(false);
  s.SetActiveGroupWitte(true);
  s.Active(oCupido) = 3;
  s.Active(98) = 1;  // the last empty virtual slot
  s.SaveActiveObjects("Natal");

  const host::TIniFile ini = ProfileFile();
  EXPECT_EQ(ini.ReadString("Natal", "Earth", ""), "1");  // Earth is always stored active
  EXPECT_EQ(ini.ReadString("Natal", "Moon", ""), "0");
  EXPECT_EQ(ini.ReadString("Natal", "Cupido", ""), "3");
  EXPECT_EQ(ini.ReadString("Natal", "ActiveGroupAxes", ""), "0");
  EXPECT_EQ(ini.ReadString("Natal", "ActiveGroupWitte", ""), "1");
  EXPECT_EQ(ini.ReadSection("Natal").size(), 18u + 75u);
  // The 24 undefined virtual slots share the key "__noname": the last one written wins.
  EXPECT_EQ(ini.ReadSectionValues("NatalUser"),
            (std::vector<std::pair<std::string, std::string>>{{"__noname", "1"}}));

  OpenSet t;
  t.Active(oSat) = 0;
  t.Saved(oSat) = 0;
  t.Active(80) = 1;
  t.LoadActiveObjects("natal");  // section names ignore case
  for (int n = 0; n < 75; ++n) {
    EXPECT_EQ(t.GetActive(n), n == oEar ? 1 : s.GetActive(n)) << n;
    EXPECT_EQ(t.GetSavedActive(n), t.GetActive(n)) << n;
  }
  EXPECT_FALSE(t.GetActiveGroup(agAxes));
  EXPECT_TRUE(t.GetActiveGroup(agWitte));
  // An undefined virtual body is named "__noname", which is never read: it loads as 0.
  EXPECT_EQ(t.GetActive(80), 0);
}

TEST_F(ProfilesTest, UsableVirtualKeysFallBackToTheCurrentActivation) {
  dir_.write("VirtObjs.odf", "[Virtual body No 1]\nName=Quaoar\nObjectType=4\nIndex=50000\nActive=1\n");
  OpenSet s;
  s.Active(75) = 1;
  s.SaveActiveObjects("P");
  EXPECT_EQ(ProfileFile().ReadString("PUser", "Quaoar", ""), "1");
  // The loader looks for virtual bodies in [P], where the writer puts none.
  OpenSet t;
  t.Active(75) = 7;
  t.LoadActiveObjects("P");
  EXPECT_EQ(t.GetActive(75), 7);
  EXPECT_EQ(t.GetSavedActive(75), 7);
  // A missing profile (or file) keeps every current value and saves it.
  OpenSet u;
  u.Active(oMar) = 0;
  u.LoadActiveObjects("Nothing");
  EXPECT_EQ(u.GetActive(oMar), 0);
  EXPECT_EQ(u.GetSavedActive(oMar), 0);
  EXPECT_EQ(u.GetActive(oSun), 1);
}

TEST_F(ProfilesTest, ProfileNamesThatCannotBeSectionsAreRefused) {
  OpenSet s;
  dir_.write("ActiveObjects.cfg", "[Kept]\nSun=1\n");
  EXPECT_THROW(s.SaveActiveObjects(""), host::IniError);
  EXPECT_THROW(s.SaveActiveObjects("a]b"), host::IniError);
  EXPECT_EQ(Profiles(), "[Kept]\nSun=1\n");
}

// A profile file that exists but cannot be read: a load keeps every current value and logs
// the file and the reason once (not again while the file stands as it is); a save refuses to
// replace the file and says why.
TEST_F(ProfilesTest, AnUnreadableProfileFileIsSaidAndNeverReplaced) {
  std::string big = "[P]\nSun=0\n[Filler]\nx=" + std::string(host::TCustomIniFile::kMaxFileSize, 'x') + "\n";
  dir_.write("ActiveObjects.cfg", big);
  testing_support::LogScope log;
  OpenSet s;
  s.Active(oMar) = 0;
  s.LoadActiveObjects("P");
  s.LoadActiveObjects("P");
  EXPECT_EQ(s.GetActive(oSun), 1);
  EXPECT_EQ(s.GetActive(oMar), 0);
  const std::string cannot = "cannot read '" + dir_.file("ActiveObjects.cfg") + "': it is larger than 16 MiB";
  EXPECT_EQ(log.lines(), std::vector<std::string>{"ERR: TQorActiveObjects::LoadActiveObjects(P) --> " + cannot +
                                                  "; every key takes its default"});
  try {
    s.SaveActiveObjects("P");
    ADD_FAILURE() << "the unreadable file was replaced";
  } catch (const host::IniError& e) {
    EXPECT_EQ(e.what(), cannot + "; it is not replaced");
  }
  EXPECT_EQ(std::filesystem::file_size(dir_.file("ActiveObjects.cfg")), big.size());
}

TEST_F(ProfilesTest, GlobalDefaultsFromTheConfigurationFile) {
  // Without the section every object and group takes its built-in default.
  TQorActiveObjects::global_active[oCer] = 0;
  TQorActiveObjects::global_active[oChiron] = 1;
  TQorActiveObjects::global_ActiveGroupWitte = true;
  TQorActiveObjects::LoadGlobalActiveObjects();
  for (int n = 0; n < 99; ++n)
    EXPECT_EQ(TQorActiveObjects::global_active[n], (n <= 12 || (n >= 19 && n <= 22)) ? 1 : 0) << n;
  for (int g = 0; g < kActiveGroupCount; ++g)
    EXPECT_EQ(TQorActiveObjects::global_ActiveGroup[g], g <= agAxes) << g;

  // A defined virtual body active in its definitions, but without a key in [ActiveObjects],
  // gets 0 from this loader; keys are trimmed and matched without regard to case.
  dir_.write("VirtObjs.odf", "[Virtual body No 1]\nName=Quaoar\nObjectType=4\nIndex=50000\nActive=1\n");
  closeTheVirtObjRecs();
  dir_.write("Orvana.cfg",
             "[activeobjects]\nactivegroupwitte=1\nActiveGroupPlanets=0\nMOON=0\n"
             "(2060) Chiron=1\nMercury=junk\n__noname=1\n");
  TQorActiveObjects::LoadGlobalActiveObjects();
  EXPECT_EQ(TQorActiveObjects::global_active[oMoo], 0);
  EXPECT_EQ(TQorActiveObjects::global_active[oChiron], 1);
  EXPECT_EQ(TQorActiveObjects::global_active[oMer], 1);  // not a number: the default
  EXPECT_EQ(TQorActiveObjects::global_active[75], 0);
  EXPECT_EQ(TQorActiveObjects::global_active[76], 0);  // "__noname" is never read
  EXPECT_TRUE(TQorActiveObjects::global_ActiveGroupWitte);
  EXPECT_FALSE(TQorActiveObjects::global_ActiveGroupPlanets);
  // Sets made afterwards start from the loaded defaults.
  TQorActiveObjects fresh;
  EXPECT_EQ(fresh.GetActive(oMoo), 0);
  EXPECT_EQ(fresh.GetActive(oChiron), 1);
}
