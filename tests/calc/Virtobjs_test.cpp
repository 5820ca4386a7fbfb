// Virtual bodies from definition files, their activation entries, and the other lists.
#include <cmath>

#include "CalcFixture.h"
#include "core/NeighbourData.h"
#include "platform/IniFile.h"

using namespace calctest;

namespace {

class VirtTest : public CalcTest {
 protected:
  // Sections count from 1, Rec from 0 and chart objects from 75: section k is Rec(k - 1) and
  // object 74 + k.
  std::string Section(int k, const std::string& body) {
    return "[Virtual body No " + std::to_string(k) + "]\n" + body + "\n";
  }
};

// Goes the short way round, so that 359.9 and 0.1 differ by 0.2 and not by 359.8; fmod first drops
// whole turns.
double AngDiff(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

TEST_F(VirtTest, WithoutDefinitionFileEveryBodyIsUndefined) {
  TVirtObjectRecords* r = theVirtObjRecs();
  // The list has its 24 slots even with no file to read; a slot without a definition keeps the
  // placeholder values checked below.
  ASSERT_EQ(r->Count(), 24);
  for (int k = 0; k < 24; ++k) {
    const TVirtActiveBodyRecord* b = r->Rec(k);
    EXPECT_EQ(b->Name, "__noname");
    EXPECT_EQ(b->CfgName, "__noname");
    EXPECT_EQ(b->ObjectType, 4);
    EXPECT_EQ(b->Index, -1);
    EXPECT_FALSE(b->ActiveState);
    EXPECT_EQ(b->Weight, 0);
    EXPECT_EQ(b->Symbol, 192);
    EXPECT_EQ(b->BColor, RGBColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(b->WColor, RGBColor(0x80, 0x00, 0x80));
    EXPECT_EQ(TQorActiveObjects::global_active[75 + k], 0);
  }
  EXPECT_EQ(r->Rec(24), nullptr);
  EXPECT_EQ(theVirtObjRecs(), r);  // built once
}

TEST_F(VirtTest, DefinitionsAndTheirActivationEntries) {
  // Both files have to be in place before the first call of theVirtObjRecs here, because the list
  // is built once and then handed out again.
  dir_.write("VirtObjs.odf",
             Section(1, "Name=Chiron bis\nObjectType=3\nIndex=15\nActive=0\nWeight=500") +
                 Section(2, "Name=Aldebaran\nCfgName=Star1\nObjectType=7\nIndex=0\nActive=1\nBColor=R102030") +
                 Section(3, "Name=Nothing\nObjectType=3\nIndex=-1\nActive=1") +
                 Section(4, "Name=Pholus two\nObjectType=3\nIndex=16\nActive=1\nFontName=0") +
                 Section(5, "Name=Quaoar\nObjectType=4\nIndex=50000\nActive=1\nSymbol=77\nFontName=Other Font") +
                 Section(6, "Name=0\nObjectType=3\nIndex=15"));
  // Entries are matched by CfgName, not by Name: Star1 belongs to the section named Aldebaran.
  dir_.write("Orvana.cfg", "[ActiveObjectsUser]\nChiron bis=1\nStar1=0\n");
  TVirtObjectRecords* r = theVirtObjRecs();
  const TVirtActiveBodyRecord* chiron = r->Rec(0);
  EXPECT_EQ(chiron->CfgName, "Chiron bis");  // no CfgName: the Name
  EXPECT_TRUE(chiron->ActiveState);          // the configuration entry wins over Active=0
  // The file holds thousandths: 500 / 1000 = 0.5. A section without Weight gets 1.0, as the star
  // shows.
  EXPECT_DOUBLE_EQ(chiron->Weight, 0.5);
  // Without a Symbol entry a kind 3 body gets 192 plus its running number within the kind: 193,
  // 194, 195 for sections 1, 3 and 4. Stars count separately from 160, hence 161 for the first.
  EXPECT_EQ(chiron->Symbol, 193);
  const TVirtActiveBodyRecord* star = r->Rec(1);
  EXPECT_FALSE(star->ActiveState);  // entry 0
  EXPECT_EQ(star->Symbol, 161);
  // The hexadecimal digits are taken as one number, 0x102030, so the last pair ends up in the low
  // byte.
  EXPECT_EQ(star->BColor, static_cast<TColor>(0x30 | (0x20 << 8) | (0x10 << 16)));
  EXPECT_DOUBLE_EQ(star->Weight, 1.0);
  EXPECT_FALSE(r->Rec(2)->ActiveState);  // Index -1 is never active
  EXPECT_EQ(TQorActiveObjects::global_active[77], 0);
  const TVirtActiveBodyRecord* pholus = r->Rec(3);
  EXPECT_TRUE(pholus->ActiveState);  // no entry: Active
  EXPECT_EQ(r->Rec(2)->Symbol, 194);  // every defined body of kind 3 counts
  EXPECT_EQ(pholus->Symbol, 195);
  // FontName=0 counts as no font of its own, and the common glyph font is used, or the built-in
  // name when that is empty.
  EXPECT_FALSE(pholus->OwnFont);
  EXPECT_EQ(pholus->FontName,
            neighbour::GetObjectGlyphFontName().empty() ? "Orvanum Original" : neighbour::GetObjectGlyphFontName());
  EXPECT_EQ(r->Rec(4)->Symbol, 77);
  EXPECT_TRUE(r->Rec(4)->OwnFont);
  EXPECT_EQ(r->Rec(4)->FontName, "Other Font");
  // A Name of 0 leaves the slot undefined, although its kind and index are valid.
  EXPECT_EQ(r->Rec(5)->Name, "__noname");
  // The shared table holds the final state after the configuration entry was applied, not the
  // Active value of the file: 1 for object 75 despite Active=0.
  EXPECT_EQ(TQorActiveObjects::global_active[75], 1);
  EXPECT_EQ(TQorActiveObjects::global_active[76], 0);
  EXPECT_EQ(TQorActiveObjects::global_active[78], 1);
  // The glyph table gets the bodies' characters when the drawing base provides one.
  if (char* g = neighbour::ObjectGlyphEntry(0, 75)) {
    // Compared as unsigned, since 193 would be negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(g[0]), 193);
  }

  // A chart computes the bodies from its own copy of the records.
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects c(nullptr, info.get(), true);
  c.ActivateObject(76);  // the star, for this chart only
  c.SetRefreshLater(false);
  EXPECT_TRUE(c.IsObjectActive(75));
  EXPECT_TRUE(c.IsObjectActive(76));
  // Activating object 76 above changed the chart's copy only; the shared record keeps the state
  // from the configuration.
  EXPECT_FALSE(theVirtObjRecs()->Rec(1)->ActiveState);
  // Kind 3 passes its index on unchanged, a star answers -2 because it is found by name, and an
  // asteroid gets the library's offset: 50000 + 10000 = 60000.
  EXPECT_EQ(c.GetSwissEphemIndex(75), 15);
  EXPECT_EQ(c.GetSwissEphemIndex(76), -2);
  EXPECT_EQ(c.GetSwissEphemIndex(79), 60000);
  EXPECT_DOUBLE_EQ(c.GetObjectWeight(75), 0.5);
  // The asteroid without a file: no position, and then not active.
  EXPECT_EQ(c.getObjLongitude(79), -1);
  EXPECT_FALSE(c.IsObjectActive(79));
  // Names come from the process-wide records.
  EXPECT_EQ(TQorActiveObjects::GetObjEngName(76), "Star1");
  EXPECT_EQ(TQorActiveObjects::GetObjName(75), "Chiron bis");
  EXPECT_EQ(TQorActiveObjects::GetObjName_Odm2Dop(75), "Virt objs not supported!");
  // The positions of the body and the star, against swetest.
  ORVANA_NEEDS_PROGRAM("swetest");
  // The letters fix the order of the columns, so v[0] is the longitude and v[5] the declination; D
  // selects Chiron, the body with index 15.
  auto ch = RunSwetest(info->GetChartJD(), "D", "lbRsad");
  ASSERT_EQ(ch.size(), 1u);
  EXPECT_LT(AngDiff(c.getObjLongitude(75), ch[0].v[0]), 1e-6);
  EXPECT_NEAR(c.getObjDeclin(75), ch[0].v[5], 1e-6);
  // Other columns than above: here v[2] is the right ascension.
  auto st = RunSwetest(info->GetChartJD(), "f", "lbad", "-xfAldebaran");
  ASSERT_EQ(st.size(), 1u);
  EXPECT_LT(AngDiff(c.getObjLongitude(76), st[0].v[0]), 1e-6);
  EXPECT_NEAR(c.getObjLatitude(76), st[0].v[1], 1e-6);
  EXPECT_LT(AngDiff(c.getObjRightAsc(76), st[0].v[2]), 1e-6);
}

TEST_F(VirtTest, LongStarNameIsAnEphemerisError) {
  const std::string name(41, 'x');
  dir_.write("VirtObjs.odf", Section(1, "Name=" + name + "\nObjectType=7\nIndex=0\nActive=1"));
  // Opened before the chart is built, so that the message of the failing calculation is caught.
  testing_support::LogScope log;
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects c(nullptr, info.get(), false);
  // -1 marks a missing position; a real longitude is not negative, so the two cannot be confused.
  EXPECT_EQ(c.getObjLongitude(75), -1);
  EXPECT_FALSE(c.GetPosValid(75));
  EXPECT_TRUE(log.contains("obj= 75: "));
}

// Integers at the ends of the int range: a kind beyond one byte is no kind, an asteroid
// number past the library's range has no body, and nothing overflows on the way.
TEST_F(VirtTest, ExtremeIntegersOfTheDefinitionFile) {
  const std::string big = "2147483647", small = "-2147483648";
  dir_.write("VirtObjs.odf",
             Section(1, "Name=Far asteroid\nObjectType=4\nIndex=" + big + "\nActive=1\nWeight=" + small +
                            "\nSymbol=" + big + "\nGlyphWeight=" + big) +
                 Section(2, "Name=Last asteroid\nObjectType=4\nIndex=2147473647\nActive=1") +
                 Section(3, "Name=Wrapped kind\nObjectType=260\nIndex=15\nActive=1") +
                 Section(4, "Name=Low kind\nObjectType=" + small + "\nIndex=" + small + "\nActive=1\nWeight=" + big) +
                 Section(5, "Name=Far body\nObjectType=3\nIndex=" + big + "\nActive=1") +
                 Section(6, "Name=Chiron\nObjectType=3\nIndex=15\nActive=1"));
  TVirtObjectRecords* r = theVirtObjRecs();
  EXPECT_EQ(r->Rec(0)->Index, 2147483647);
  // The division by 1000 is done in floating point, so even the smallest int keeps its decimals.
  EXPECT_DOUBLE_EQ(r->Rec(0)->Weight, -2147483.648);
  EXPECT_EQ(r->Rec(2)->ObjectType, -1);  // not 260 - 256 = 4, an asteroid
  EXPECT_EQ(r->Rec(3)->ObjectType, -1);
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects c(nullptr, info.get(), false);
  EXPECT_EQ(c.GetSwissEphemIndex(75), -5);
  // 2147473647 + 10000 is exactly the largest int, so this is the last asteroid number that can be
  // offset. The larger one of section 1 gives -5 instead of overflowing, as does an invalid kind.
  EXPECT_EQ(c.GetSwissEphemIndex(76), 2147483647);
  EXPECT_EQ(c.GetSwissEphemIndex(77), -5);
  EXPECT_EQ(c.GetSwissEphemIndex(78), -5);
  // Kind 3 adds no offset, so the number goes through as it is and the failure shows up only in
  // the calculation.
  EXPECT_EQ(c.GetSwissEphemIndex(79), 2147483647);
  for (int n = 75; n <= 79; ++n) {
    EXPECT_EQ(c.getObjLongitude(n), -1) << n;
    // Without a position none of them takes part in the chart (nor is drawn at -1).
    EXPECT_FALSE(c.IsObjectActive(n)) << n;
  }
  EXPECT_GE(c.getObjLongitude(80), 0);  // the one real body among them
  EXPECT_TRUE(c.IsObjectActive(80));
}

TEST_F(VirtTest, StarListOfSixtyFourSectionsCorruptsNothing) {
  std::string stars;
  for (int k = 1; k <= 64; ++k)
    stars += Section(k, "Name=Star" + std::to_string(k) + "\nObjectType=7\nIndex=" + std::to_string(k) + "\nActive=1");
  dir_.write("Stars.odf", stars);
  // Objects 75 to 98 are the last 24 of these 99 entries. Storing the states of 64 stars there in
  // the same way would run to 75 + 63 = 138, so the star list must leave the table alone.
  int before[99];
  for (int n = 0; n < 99; ++n) before[n] = TQorActiveObjects::global_active[n];
  TVirtObjectRecords* list = theVirtStarList();
  ASSERT_EQ(list->Count(), 64);
  EXPECT_EQ(list->Rec(63)->Name, "Star64");
  // The running number is added to 160 up to the last star: 224, which still fits into one byte.
  EXPECT_EQ(list->Rec(63)->Symbol, 160 + 64);
  EXPECT_EQ(list->Rec(0)->Symbol, 161);
  for (int n = 0; n < 99; ++n) EXPECT_EQ(TQorActiveObjects::global_active[n], before[n]) << n;
  // The standard list copies the virtual bodies and the glyph flags and weights.
  TVirtObjectRecords* std_ = theVirtStdList();
  EXPECT_EQ(std_->Count(), 256);
  EXPECT_EQ(std_->Rec(1)->Name, "Sun");
  EXPECT_EQ(std_->Rec(3)->CfgName, "Mercury");
  EXPECT_EQ(std_->Rec(4)->CfgName, "");
  EXPECT_EQ(std_->Rec(12)->ObjectType, 4);
  EXPECT_FALSE(std_->Rec(19)->ActiveState);
  EXPECT_DOUBLE_EQ(std_->Rec(1)->Weight, 1.1);
  EXPECT_EQ(std_->Rec(75)->Name, "__noname");
  closeTheVirtStarList();
  closeTheVirtStdList();
}

TEST_F(VirtTest, RevisionsCopiesAndSavingTheActivation) {
  dir_.write("VirtObjs.odf", Section(1, "Name=A\nObjectType=3\nIndex=15\nActive=0") +
                                 Section(2, "Name=B\nObjectType=3\nIndex=-1\nActive=1") +
                                 Section(3, "Name=C\nObjectType=3\nIndex=16\nActive=1"));
  TVirtObjectRecords* r = theVirtObjRecs();
  TVirtObjectRecords copy(*r);
  // A copy gets a revision of its own although its content is equal, so equal revisions must not
  // be expected of equal lists.
  EXPECT_NE(copy.RevisionId(), r->RevisionId());
  EXPECT_EQ(copy.Rec(2)->Name, "C");
  TVirtObjectRecords other;
  EXPECT_EQ(other.Count(), 0);
  other = copy;
  EXPECT_EQ(other.Count(), 24);
  // Assignment draws a fresh, higher number too and does not take over the one of the source.
  EXPECT_GT(other.RevisionId(), copy.RevisionId());
  // Assigning a list to itself must not empty the records before they are copied.
  other = other;
  EXPECT_EQ(other.Rec(0)->Name, "A");
  // Three cases for the save: a state that differs from the file, an active state on a body with
  // index -1, and a record whose name no longer matches its section.
  r->Rec(0)->ActiveState = true;
  r->Rec(1)->ActiveState = true;
  r->Rec(2)->Name = "Changed";
  r->SaveDefsActiveState(dir_.file("VirtObjs.odf"));
  // Opened only after the save, so it reads what was written to disk.
  host::TIniFile ini(dir_.file("VirtObjs.odf"));
  EXPECT_EQ(ini.ReadString("Virtual body No 1", "Active", ""), "1");
  EXPECT_EQ(ini.ReadString("Virtual body No 2", "Active", ""), "0");  // Index -1
  // Saving corrects the record in memory as well, not just the file.
  EXPECT_FALSE(r->Rec(1)->ActiveState);
  EXPECT_EQ(ini.ReadString("Virtual body No 3", "Active", ""), "1");  // other name: untouched
  EXPECT_FALSE(r->Rec(3)->ActiveState);                                 // empty slot
}

TEST_F(VirtTest, ArabianParts) {
  EXPECT_EQ(theVirtArabianList()->Count(), 0);
  // The first call has built an empty list; it has to be closed for the file written next to be
  // read.
  closeTheVirtArabianList();
  // PartCount promises two parts but only one section follows; the second is still created, with
  // placeholder names and index -1.
  dir_.write("Arabian.odt",
             "[Defined parts]\nPartCount=2\n[Arabian Def No 1]\nName=Szczescie\nEnglishName=Fortune\n"
             "IsArabianPartNight=1\nType1=0\nIndex1=19\nType2=0\nIndex2=2\nType3=0\nIndex3=1\n");
  TArabianPartDefinitionList* l = theVirtArabianList();
  ASSERT_EQ(l->Count(), 2);
  EXPECT_EQ(l->Def(0)->EnglishName, "Fortune");
  EXPECT_TRUE(l->Def(0)->IsArabianPartNight);
  // The keys count from 1 and Elem from 0: Index1=19 is Elem[0], Index3=1 is Elem[2].
  EXPECT_EQ(l->Def(0)->Elem[0].Index, 19);
  EXPECT_EQ(l->Def(0)->Elem[2].Index, 1);
  EXPECT_EQ(l->Def(1)->Name, "_brak_nazwy_");
  EXPECT_EQ(l->Def(1)->EnglishName, "_no_name_");
  EXPECT_EQ(l->Def(1)->Elem[1].Index, -1);
  EXPECT_EQ(l->Def(2), nullptr);
}
