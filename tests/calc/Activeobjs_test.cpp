// The object catalogue: activation, groups, queries, profiles; and the object names.
#include "CalcFixture.h"
#include "core/UIStrings.h"

using namespace calctest;

namespace {

// Overrides the two virtual hooks so that a test can count how often a setter asks for a
// recomputation or a redraw, with no real chart behind the set. The counters belong to this
// subclass alone: assigning a Counting to a plain TQorActiveObjects copies only the base part.
class Counting : public TQorActiveObjects {
 public:
  // The pre-increment makes the result the new count, so the first call returns 1. The tests read
  // the field and not this result.
  int ComputeChart() override { return ++computations; }
  void InvalidateAllGraphs() override { ++invalidations; }
  int computations = 0, invalidations = 0;
};

using CatalogueTest = CalcTest;

}  // namespace

// The loop takes in every number from 0 to 98, virtual slots included, so a change in any built-in
// default shows up with its object number.
TEST_F(CatalogueTest, NewSetDefaults) {
  TQorActiveObjects s;
  for (int n = 0; n < 99; ++n) {
    // The two ranges give 13 + 4 = 17 set flags. ActiveCount() below still answers 16, because
    // Earth's flag is set but the centre body is not counted.
    bool on = (n <= 12) || (n >= 19 && n <= 22);
    EXPECT_EQ(s.GetActive(n), on ? 1 : 0) << n;
    EXPECT_EQ(s.GetSavedActive(n), on ? 1 : 0) << n;
  }
  EXPECT_FALSE(s.IsObjectActive(0));  // Earth is the centre
  EXPECT_EQ(s.ActiveCount(), 16);
  EXPECT_FALSE(s.ShowGlyph(19));
  EXPECT_TRUE(s.ShowGlyph(1));
  EXPECT_DOUBLE_EQ(s.GetObjectWeight(1), 1.1);
  EXPECT_DOUBLE_EQ(s.GetObjectWeight(58), 0.002);
  EXPECT_EQ(s.GetObjectWeight(75), 0);  // the undefined record's weight
  // 99 is one past the last object number. Weight and period answer with fixed values there, 0 and
  // 1e12, and a caller gets no sign that the number was wrong.
  EXPECT_EQ(s.GetObjectWeight(99), 0);
  EXPECT_EQ(s.GetOrbitalPeriod(99), 1e12);
  EXPECT_TRUE(s.GetActiveGroup(agPlanets));
  EXPECT_TRUE(s.GetActiveGroup(agAxes));
  EXPECT_FALSE(s.GetActiveGroup(agAxesMinor));
  // The two tables run in opposite directions for this pair: rules[2] gives 11 and ruler[11] leads
  // back to 2. Changing one of these entries means changing the other.
  EXPECT_EQ(TQorActiveObjects::rules[2], 11);
  EXPECT_EQ(TQorActiveObjects::ruler[11], 2);
  EXPECT_EQ(TQorActiveObjects::ruler[55], 6);
}

TEST_F(CatalogueTest, RangeErrorsAndNeutralAnswers) {
  // The capture has to exist before the first failing call, because the checks below expect that
  // call's message at index 0.
  testing_support::MessageCapture msgs;
  TQorActiveObjects s;
  s.ActivateObject(99);
  s.DeactivateObject(-1);
  s.SetSavedState(120);
  // ASSERT and not EXPECT: with an empty list the test must stop here, since the next lines index
  // messages()[0].
  ASSERT_EQ(msgs.count(), 3u);
  EXPECT_EQ(msgs.messages()[0].first, "Error!");
  EXPECT_EQ(msgs.messages()[0].second, "There's only <FObjCount> objets (from '0' to 'FObjCount-1')!");
  EXPECT_FALSE(s.IsObjectActive(99));
  EXPECT_FALSE(s.ObjectExistsInCoords(-1));
  EXPECT_FALSE(s.ShowGlyph(99));
  // The count is still 3 after three queries with bad numbers. Activation and saved-state setters
  // report a number outside 0..98, while these queries just answer false.
  EXPECT_EQ(msgs.count(), 3u);
  EXPECT_EQ(s.ActiveCount(), 16);
}

TEST_F(CatalogueTest, Groups) {
  TQorActiveObjects s;
  // The group spans 0..11, so it takes in Earth and both lights. It writes the saved flags too, so
  // restoring the saved state would not bring these objects back.
  s.SetActiveGroupPlanets(false);
  for (int n = 0; n <= 11; ++n) {
    EXPECT_EQ(s.GetActive(n), 0) << n;
    EXPECT_EQ(s.GetSavedActive(n), 0) << n;
  }
  // Switching the whole group off also clears the flags of its subgroups. The loop relies on the
  // enumerators from agPlanets to agPlanetsTransperson being consecutive.
  for (int g = agPlanets; g <= agPlanetsTransperson; ++g) EXPECT_FALSE(s.GetActiveGroup(TActiveGroup(g)));
  // Only 1 and 2 come back on; the other numbers up to 11 stay off from the step before. A
  // subgroup therefore changes its own members and leaves the rest of its parent group alone.
  s.SetActiveGroupPlanetsLights(true);
  for (int n = 0; n <= 11; ++n) EXPECT_EQ(s.GetActive(n), (n == 1 || n == 2) ? 1 : 0) << n;
  s.SetActiveGroupAsteroids(true);
  // Object 12 is on by default, so this line only shows that it is kept. The objects 51..58 start
  // off and prove the switch, while 59 and 64 show that the group ends at 58.
  EXPECT_EQ(s.GetActive(12), 1);
  for (int n = 51; n <= 58; ++n) EXPECT_EQ(s.GetActive(n), 1) << n;
  EXPECT_EQ(s.GetActive(59), 0);
  EXPECT_EQ(s.GetActive(64), 0);
  EXPECT_FALSE(s.GetChangeSavedState());
}

TEST_F(CatalogueTest, QueriesTable) {
  TQorActiveObjects s;
  // The pair test must not depend on the order of its arguments. Ascendant and Medium Coeli are
  // both axes but not opposite ends of one, so they are no pair.
  EXPECT_TRUE(TQorActiveObjects::CheckIfPairOfObjects(oMNo, oMSo));
  EXPECT_TRUE(TQorActiveObjects::CheckIfPairOfObjects(oMSo, oMNo));
  EXPECT_FALSE(TQorActiveObjects::CheckIfPairOfObjects(oAsc, oMC));
  EXPECT_TRUE(TQorActiveObjects::CheckIfPairOfObjects(oAsc, oDes));
  s.ActivateObject(39);
  // A cusp is answered for by the opposite one, six numbers lower: 45 (7th house) depends on 39
  // (1st house). Switching 39 on and off flips the answer for 45.
  EXPECT_TRUE(s.IsFirstObjectInPairAxisActive(TAllObjects(45)));
  s.DeactivateObject(39);
  EXPECT_FALSE(s.IsFirstObjectInPairAxisActive(TAllObjects(45)));
  // Mercury lies on no axis and is active by default, so this line does not settle the answer for
  // an inactive object off the axes.
  EXPECT_TRUE(s.IsFirstObjectInPairAxisActive(oMer));
  EXPECT_TRUE(s.IsFirstObjectInPairAxisActive(oDes));  // answers for the Ascendant
  // 47 is the 9th house cusp and counts as the second end of its axis, while 48, the 10th, does
  // not. The answer is thus not simply that the higher number comes second.
  EXPECT_TRUE(s.IsObjectSecondPairOfAxis(TAllObjects(47)));
  EXPECT_FALSE(s.IsObjectSecondPairOfAxis(TAllObjects(48)));
  EXPECT_FALSE(s.IsMoonNodeObjectActive(14));
  // Only 14 is activated, yet the query is then made for 13: one active node of the pair is
  // enough.
  s.ActivateObject(14);
  EXPECT_TRUE(s.IsMoonNodeObjectActive(13));
  struct Mid {
    int i, j, n;
  };
  // Midpoint numbers follow 148 + 99 * i + j. The pair (0, 0) gives 148, (3, 5) gives 148 + 297 +
  // 5 = 450, and (98, 98) gives 148 + 9702 + 98 = 9948. An object outside 0..98 gives -1.
  for (const Mid& m : {Mid{0, 0, 148}, Mid{98, 98, 9948}, Mid{99, 0, -1}, Mid{3, 5, 148 + 297 + 5}}) {
    EXPECT_EQ(TQorActiveObjects::GetMidpointNumber(m.i, m.j), m.n);
    // The refused pair has no number to decode, so only real midpoint numbers make the round trip
    // back to i and j.
    if (m.n > 0) {
      int i, j;
      TQorActiveObjects::GetObjsFromMipointNr(m.n, i, j);
      EXPECT_EQ(i, m.i);
      EXPECT_EQ(j, m.j);
    }
  }
  int i, j;
  // 147 is one below the first midpoint number. Both outputs have to be written even then, since i
  // and j are not initialised here.
  TQorActiveObjects::GetObjsFromMipointNr(147, i, j);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(j, -1);
  // The function works as a "comes before" test for sorting, so swapping 0 and 1 must flip the
  // answer. The Moon (2) goes before the Sun (1), the faster body first.
  EXPECT_TRUE(TQorActiveObjects::CompareByMeanSpeed(0, 1));
  EXPECT_FALSE(TQorActiveObjects::CompareByMeanSpeed(1, 0));
  EXPECT_TRUE(TQorActiveObjects::CompareByMeanSpeed(2, 1));
  EXPECT_TRUE(TQorActiveObjects::CompareByMeanSpeed(19, 2));   // axes first
  EXPECT_TRUE(TQorActiveObjects::CompareByMeanSpeed(75, 27));  // signs last
  // No virtual body is defined in this test, so slot 75 holds no object and gives -1, whereas a
  // built-in object sits at its own number.
  EXPECT_EQ(s.GetObjectOnPos(75), -1);
  EXPECT_EQ(s.GetObjectOnPos(30), 30);
  EXPECT_EQ(s.GetObjectTypeOnPos(18), okHypothetical);
  EXPECT_EQ(s.GetObjectTypeOnPos(64), okPart);
  EXPECT_EQ(s.GetObjectTypeOnPos(99), -1);
  // The Part of Fortune is reckoned from the Ascendant and so changes with the place; the Sun is
  // not counted as place-dependent.
  EXPECT_TRUE(TQorActiveObjects::isObjPlaceDependant(64, s.VirtObjRecs()));
  EXPECT_FALSE(TQorActiveObjects::isObjPlaceDependant(1, s.VirtObjRecs()));
}

TEST_F(CatalogueTest, SwitchesRecomputeOnlyOnChange) {
  Counting s;
  // The switch is off in a new set, so switching it off again is no change and must not cost a
  // recomputation.
  s.SetTruePositions(false);
  EXPECT_EQ(s.computations, 0);
  s.SetTruePositions(true);
  EXPECT_EQ(s.computations, 1);
  EXPECT_EQ(s.invalidations, 1);
  // Moving the centre to the Sun swaps the meanings: Earth becomes an object that can be shown and
  // the Sun stops being one. It adds exactly one recomputation.
  s.SetCoordsCenterBody(oSun);
  EXPECT_TRUE(s.GetObjMeaning(0));
  EXPECT_FALSE(s.GetObjMeaning(1));
  EXPECT_EQ(s.computations, 2);
  // Neither call may raise the count. The first repeats the current centre and the second is
  // refused, which the centre read at the end confirms.
  s.SetCoordsCenterBody(oSun);
  s.SetCoordsCenterBody(oEar);  // not taken
  EXPECT_EQ(s.computations, 2);
  EXPECT_EQ(s.GetCenterBody(), oSun);
}

TEST_F(CatalogueTest, ProfilesAndSavedActivation) {
  TQorActiveObjects s;
  s.ActivateObject(30);  // a sign: untouched by the profiles
  // The profile sets 6..11 and clears the rest of 0..26 and all of 51..98. Signs and house cusps,
  // 27..50, lie between those ranges, which is why 30 survives.
  s.DefaultActiveTransits();
  for (int n = 0; n <= 26; ++n) EXPECT_EQ(s.GetActive(n), (n >= 6 && n <= 11) ? 1 : 0) << n;
  for (int n = 51; n <= 98; ++n) EXPECT_EQ(s.GetActive(n), 0) << n;
  EXPECT_EQ(s.GetActive(30), 1);
  // Copies the saved flags back over the current ones. The Sun returns because the profile left
  // its saved flag alone, and 30 goes off because ActivateObject() had not saved it.
  s.SetSavedActiveStateAll();
  EXPECT_EQ(s.GetActive(1), 1);
  EXPECT_EQ(s.GetActive(30), 0);  // its saved state
  // A class-wide value other than 0 counts as on and is stored as 1, not as 5; a value of 0 keeps
  // the object off even though the profile includes it.
  TQorActiveObjects::global_active[6] = 5;
  s.DefaultActiveTransits();
  EXPECT_EQ(s.GetActive(6), 1);
  TQorActiveObjects::global_active[6] = 0;
  s.DefaultActiveTransits();
  EXPECT_EQ(s.GetActive(6), 0);
  // The array is class-wide, so Jupiter is switched on again before the next profiles run.
  TQorActiveObjects::global_active[6] = 1;
  // Of the four main axes only Ascendant (19) and Medium Coeli (22) stay on. The axes flag reads
  // false although two of its objects are active, so a group flag does not tell the state of
  // single objects.
  s.PossibleActivePrimaryProgressions();
  EXPECT_EQ(s.GetActive(19), 1);
  EXPECT_EQ(s.GetActive(22), 1);
  EXPECT_EQ(s.GetActive(20), 0);
  EXPECT_EQ(s.GetActive(21), 0);
  EXPECT_FALSE(s.GetActiveGroup(agAxes));
  EXPECT_FALSE(s.GetActiveGroup(agMoonNodes));
  // Profiles are applied one after another with no reset between them. Each must both set and
  // clear: Earth is off after the solar arc profile and on again after the passive one.
  s.DefaultActiveSecondaryProgressions_Active();
  EXPECT_EQ(s.GetActive(2), 0);
  EXPECT_EQ(s.GetActive(7), 1);
  s.DefaultActiveSolarArcDirections_Active();
  EXPECT_EQ(s.GetActive(0), 0);
  EXPECT_EQ(s.GetActive(11), 1);
  s.DefaultActiveSecondaryProgressions_Passive();
  EXPECT_EQ(s.GetActive(0), 1);
  EXPECT_EQ(s.GetActive(12), 0);
}

TEST_F(CatalogueTest, WholesaleOperationsAndUnion) {
  TQorActiveObjects s;
  s.DeactivateAllObjects();
  EXPECT_EQ(s.ActiveCount(), 0);
  s.ActivateAllObjects();
  EXPECT_EQ(s.ActiveCount(), 74);  // 0..74 less Earth; no virtual body is defined
  // The cap takes the count from 74 to 20. The last object, 74, also reads 0 in the saved flags,
  // so a restore does not bring it back.
  s.ForceMaxActiveObjects(20);
  EXPECT_EQ(s.ActiveCount(), 20);
  EXPECT_EQ(s.GetSavedActive(74), 0);
  s.DeactivateAllAxesHousesObjs(false);
  EXPECT_EQ(s.GetActive(19), 0);
  TQorActiveObjects other;
  // Both sets are emptied first, so anything active in t afterwards can only have come from the
  // union.
  other.DeactivateAllObjects();
  other.ActivateObject(oMoo);
  TQorActiveObjects t;
  t.DeactivateAllObjects();
  // A null source is accepted and adds nothing.
  t.AddActiveObjects(nullptr, true);
  EXPECT_EQ(t.ActiveCount(), 0);
  t.AddActiveObjects(&other, true);
  EXPECT_EQ(t.GetActive(2), 1);
  EXPECT_EQ(t.GetSavedActive(2), 1);
  EXPECT_EQ(t.ActiveCount(), 1);
  // Assignment copies centre and meaning but not the group flags.
  Counting helio;
  helio.SetCoordsCenterBody(oSun);
  helio.SetActiveGroupAxesMinor(true);
  TQorActiveObjects u;
  u = helio;
  EXPECT_EQ(u.GetCenterBody(), oSun);
  EXPECT_FALSE(u.GetObjMeaning(1));
  // The flag and its objects part ways here. Object 23, switched on by the group setter, arrives
  // with the activation array, while the group flag keeps the default of u.
  EXPECT_FALSE(u.GetActiveGroup(agAxesMinor));
  EXPECT_EQ(u.GetActive(23), 1);
}

TEST_F(CatalogueTest, StoredBodiesList) {
  TQorActiveObjects s;
  // ASSERT because the pointer is dereferenced below.
  ASSERT_NE(s.VirtualBodiesList(), nullptr);
  TStoredSingleBody b;
  b.Index = 80;
  b.Name = "x";
  // The list does not filter duplicates: adding the same body twice gives two entries.
  s.AddVirtualBodyToList(&b);
  s.AddVirtualBodyToList(&b);
  ASSERT_EQ(s.VirtualBodiesList()->size(), 2u);
  EXPECT_EQ((*s.VirtualBodiesList())[0]->Name, "x");
  // Deletion goes by object number and removes every entry with that number, so a single call
  // clears both.
  s.DeleteVirtualBodyFromList(TAllObjects(80));
  EXPECT_TRUE(s.VirtualBodiesList()->empty());
}

// ---- Names ----

TEST_F(CatalogueTest, EnglishKeysAndNameOperations) {
  // The position in the array is the object number. The activation files use the same spellings as
  // keys, for example "(2060) Chiron", so changing a name here and in the catalogue would leave
  // stored entries unmatched.
  const char* const keys[75] = {
      "Earth", "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto",
      "Proserpina", "Ceres", "Mean North Node", "Mean South Node", "True North Node", "True South Node",
      "Lilith", "Selena", "Ascendant", "Imum Coeli", "Descendant", "Medium Coeli", "Vertex", "Covertex",
      "East Point", "West Point", "Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio",
      "Saggitarius", "Capricorn", "Aquarius", "Pisces", "1 house cusp", "2 house cusp", "3 house cusp",
      "4 house cusp", "5 house cusp", "6 house cusp", "7 house cusp", "8 house cusp", "9 house cusp",
      "10 house cusp", "11 house cusp", "12 house cusp", "(2) Pallas", "(4) Vesta", "(10) Hygiea",
      "(704) Interamnia", "(511) Davida", "(65) Cybele", "(52) Europa", "(3) Juno", "(2060) Chiron",
      "(5145) Pholus", "(7066) Nessus", "(8405) Asbolus", "(10199) Chariklo", "Part of Fortune", "Cupido",
      "Hades", "Zeus", "Kronos", "Apollon", "Admetos", "Vulkanus", "Poseidon", "Nibiru",
      "Bacchus (R.Proserpina)"};
  for (int n = 0; n < 75; ++n) EXPECT_EQ(TQorActiveObjects::GetObjEngName(n), keys[n]) << n;
  // 80 is a virtual slot with no body defined and gets a placeholder name, while 99 is no object
  // at all. Names go on beyond the activation range, as 146 and 147 show.
  EXPECT_EQ(TQorActiveObjects::GetObjEngName(80), "__noname");
  EXPECT_EQ(TQorActiveObjects::GetObjEngName(146), "D->R");
  EXPECT_EQ(TQorActiveObjects::GetObjEngName(99), "NULL");
  EXPECT_EQ(TQorActiveObjects::GetObjName(99), "NULL");
  EXPECT_EQ(TQorActiveObjects::GetObjName(147), "R->D");
  EXPECT_EQ(TQorActiveObjects::GetObjName(50), "12th house cusp");
  EXPECT_EQ(TQorActiveObjects::GetObjName(35), "Saggitarius");
  EXPECT_EQ(TQorActiveObjects::GetShortObjName(20), "IC");
  // The three-letter form pads with a blank, so that "IC" also fills three columns.
  EXPECT_EQ(TQorActiveObjects::GetShortObjName3Let(20), "IC ");
  EXPECT_EQ(TQorActiveObjects::GetShortObjName3Let(45), "H07");
  EXPECT_EQ(TQorActiveObjects::GetShortObjName(35), "SG");
  EXPECT_EQ(TQorActiveObjects::GetSignName3Let(0), "NON");
  EXPECT_EQ(TQorActiveObjects::GetHouseName3Let(12), "H12");
  // The number 0 stands for no house here and has its own text; it is not an error.
  EXPECT_EQ(TQorActiveObjects::GetHouseName_Odm6Msc(0), "brak domu");
  EXPECT_EQ(TQorActiveObjects::GetHouseName_Odm6Msc(3), "3 domu");
  EXPECT_EQ(TQorActiveObjects::GetObjNamePL(41), "3 dom");
  EXPECT_EQ(TQorActiveObjects::GetObjName_Odm2Dop(41), "3 domu");
  EXPECT_EQ(TQorActiveObjects::GetSignNameEn(1), GetUIString(2514));
  EXPECT_EQ(TQorActiveObjects::GetSignName(0), GetUIString(2500));
  testing_support::MessageCapture msgs;
  EXPECT_EQ(TQorActiveObjects::GetShortObjName(-1), "NULL");
  EXPECT_EQ(TQorActiveObjects::GetShortObjName3Let(146), "NULL");
  EXPECT_EQ(TQorActiveObjects::GetSignName2Let(13), "NULL");
  EXPECT_EQ(TQorActiveObjects::GetDwadaIngressName(13), "NULL");
  // Four lookups above answer "NULL" but only three messages arrive, so one of them fails
  // silently.
  EXPECT_EQ(msgs.count(), 3u);
}

TEST_F(CatalogueTest, PolishFormsAreWindows1250Bytes) {
  struct Row {
    std::string got, bytes;
  };
  // The literals are split because a hex escape takes in every hex digit that follows. In "\xF1"
  // "ce" the c and e would otherwise become part of the escape.
  const Row rows[] = {
      {TQorActiveObjects::GetObjNamePL(1), "S\xB3o\xF1" "ce"},
      {TQorActiveObjects::GetObjNamePL(2), "Ksi\xEA\xBFyc"},
      {TQorActiveObjects::GetObjNamePL(13), "\x8Credni w\xEAze\xB3 p\xB3n."},
      {TQorActiveObjects::GetObjName_Odm2Dop(14), "\x8Cr. W\xEAz\xB3" "a P\xB3" "d."},
      {TQorActiveObjects::GetObjName_Odm2Dop(64), "Punktu szcz\xEA\x9C" "cia"},
      {TQorActiveObjects::GetObjNamePL(29), "Bli\x9Fni\xEAta"},
      {TQorActiveObjects::GetSignName_Odm2Dop(3), "Bli\x9Fni\xB9t"},
      {TQorActiveObjects::GetSignName_Odm6Msc(10), "Kozioro\xBF" "cu"},
      {TQorActiveObjects::GetSignName_Odm6Msc(7), "Wadze"},
      {TQorActiveObjects::GetObjName_Odm2Dop(74), "Telvorski Proserpina"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.bytes);
  // The switch is global, so it has to return to 0 before the test ends. EXPECT does not stop the
  // test on a failure, so the reset below is still reached.
  Qor_Use_Polish_Lang_Ver = 1;
  EXPECT_EQ(TQorActiveObjects::GetObjName(1), "S\xB3o\xF1" "ce");
  Qor_Use_Polish_Lang_Ver = 0;
}

TEST_F(CatalogueTest, ShortNameParser) {
  struct Row {
    const char* text;
    int n;
  };
  // H plus a house number gives 38 + house, so H01 is 39 and H12 is 50; S plus a sign number gives
  // 26 + sign, so S9 is 35. Case and a leading zero do not matter. A trailing letter is refused
  // after a house number (H1x) but tolerated after UO (UOx).
  const Row rows[] = {
      {"H01", 39}, {"h1", 39},  {"H1", 39},   {"H12", 50},  {"H10", 48},  {"H13", -1}, {"H0", -1},
      {"S9", 35},  {"S01", 27}, {"s12", 38},  {"mo", 2},    {"X", -1},    {"Q1", -1},  {"", -1},
      {"MNN", 13}, {"MSN", 14}, {"MSE", 18},  {"MN", -1},   {"PE", 11},   {"PR", -1},  {"SE", -1},
      {"TLVRSK", 74}, {"UO", 75}, {"UOx", 75}, {"DH3", 117}, {"DH03", 117}, {"DH12", -1}, {"DH", -1},
      {"EA", 0},   {"so", 1},   {"SU", 1},    {"NN", 15},   {"SN", 16},   {"AS", 19},  {"WP", 26},
      {"PF", 64},  {"PO", 72},  {"NB", 73},   {"CO", 63},   {"JN", 58},   {"ABC", 62}, {"H1x", -1},
  };
  for (const Row& r : rows) EXPECT_EQ(TQorActiveObjects::GetNumberOfShortObjName(r.text), r.n) << r.text;
  // The two-letter codes read back, except the two the parser takes otherwise.
  for (int n = 0; n <= 74; ++n) {
    // Signs and cusps are covered by the S and H codes in the table. The other skipped numbers are
    // reached there by codes of their own: PE, MSE, MNN, MSN and TLVRSK.
    if ((n >= 27 && n <= 50) || n == 11 || n == 18 || n == 13 || n == 14 || n == 74) continue;
    EXPECT_EQ(TQorActiveObjects::GetNumberOfShortObjName(TQorActiveObjects::GetShortObjName(n)), n) << n;
  }
}
