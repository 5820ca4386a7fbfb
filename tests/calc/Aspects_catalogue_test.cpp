// The aspect catalogue, orbs, switches and the object-pair matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "calc/Activeobjs.h"
#include "calc/Aspects.h"
#include "core/AstroUtil.h"
#include "core/UIStrings.h"

namespace {

// Saves the class-wide aspect tables and the language switch, and puts them back afterwards.
class AspectGlobalsScope {
 public:
  // The language value is saved in the initialiser list, before the body sets the switch to
  // English. In the other order the destructor would put back 0 whatever had been set before.
  AspectGlobalsScope() : polish_(Qor_Use_Polish_Lang_Ver) {
    Qor_Use_Polish_Lang_Ver = 0;
    for (int k = 0; k < kAspectKindCount; ++k) {
      active_[k] = TChartAspects::global_active_aspect[k];
      single_[k] = TChartAspects::singleorb[k];
      compare_[k] = TChartAspects::compareorb[k];
      transit_[k] = TChartAspects::transitorb[k];
      weight_[k] = TChartAspects::global_aspect_weight[k];
    }
    parOrb_ = TChartAspects::GlobalParllAspOrb;
    // Of the group flags only these two are saved. A test that writes another one has to add it
    // here and in the destructor, or the change carries over into later tests.
    mainGroup_ = TChartAspects::glob_act_asp_ActiveMainGroup;
    minorNovile_ = TChartAspects::glob_act_asp_ActiveMinorNovile;
  }
  // Runs however the test ends, also after a failed ASSERT, because the scope is a member of the
  // fixture.
  ~AspectGlobalsScope() {
    Qor_Use_Polish_Lang_Ver = polish_;
    for (int k = 0; k < kAspectKindCount; ++k) {
      TChartAspects::global_active_aspect[k] = active_[k];
      TChartAspects::singleorb[k] = single_[k];
      TChartAspects::compareorb[k] = compare_[k];
      TChartAspects::transitorb[k] = transit_[k];
      TChartAspects::global_aspect_weight[k] = weight_[k];
    }
    TChartAspects::GlobalParllAspOrb = parOrb_;
    TChartAspects::glob_act_asp_ActiveMainGroup = mainGroup_;
    TChartAspects::glob_act_asp_ActiveMinorNovile = minorNovile_;
  }

 private:
  unsigned char polish_;
  bool active_[kAspectKindCount];
  double single_[kAspectKindCount], compare_[kAspectKindCount], transit_[kAspectKindCount],
      weight_[kAspectKindCount];
  double parOrb_;
  bool mainGroup_, minorNovile_;
};

// GoogleTest builds a new fixture object for each test, so the member saves the tables before the
// test body and restores them after it. Tests may therefore write the class-wide arrays freely.
class AspectCatalogue : public ::testing::Test {
 protected:
  AspectGlobalsScope globals;
};

// One row holds everything expected of one aspect kind. The natal, compare and transit fields are
// the orbs of the three built-in sets.
struct KindRow {
  int k;
  double angle;
  const char* abbrev;
  const char* english;
  const char* polish;
  double weight;
  bool active;
  double natal, compare, transit;
};

// Rows stand in order of their kind number. Kinds 0, 20 and 21 carry negative marks in place of an
// angle, as they are not distances in longitude. For kinds 1 to 7 the compare orb is 0.6 and the
// transit orb 0.3 of the natal one: 8.5 gives 5.1 and 2.55. Kinds 12 to 19 use a half and a
// quarter.
const KindRow kKinds[kAspectKindCount] = {
    {0, -1000, "", "No aspect", "Brak aspektu", 0, false, 0, 0, 0},
    {1, 0, "CON", "Conjunction (0)", "Koniunkcja (0)", 1.0, true, 8.5, 5.1, 2.55},
    {2, 180, "OPP", "Opposition (180)", "Opozycja (180)", 0.9, true, 7.8, 4.68, 2.34},
    {3, 90, "SQU", "Square (90)", "Kwadratura (90)", 0.8, true, 7.0, 4.2, 2.1},
    {4, 120, "TRI", "Trine (120)", "Trygon (120)", 0.7, true, 6.6, 3.96, 1.98},
    {5, 60, "SEX", "Sextile (60)", "Sekstyl (60)", 0.5, true, 4.6, 2.76, 1.38},
    {6, 150, "150", "Quincunx (150)", "Kwinkunks (150)", 0.4, true, 4.9, 2.94, 1.47},
    {7, 30, "30", "Inconjunct (30)", "Konfinis (30)", 0.2, true, 3.5, 2.1, 1.05},
    {8, 45, "45", "Semisquare (45)", "P\xF3\xB3kwadratura (45)", 0.1, false, 1.5, 0.75, 0.4},
    {9, 135, "135", "Sesquiquadrate (135)", "P\xF3\xB3torakwadratura (135)", 0.1, false, 1.5,
     0.75, 0.4},
    {10, 72, "72", "Quintile (72)", "Kwintyl (72)", 0.1, false, 1.5, 0.75, 0.4},
    {11, 144, "144", "Biquintile (144)", "Bikwintyl (144)", 0.1, false, 1.5, 0.75, 0.4},
    {12, 36, "36", "Decile (36)", "Decyl (36)", 0.05, false, 1.0, 0.5, 0.25},
    {13, 108, "108", "Tridecile (108)", "Tridecyl (108)", 0.05, false, 1.0, 0.5, 0.25},
    {14, 360.0 / 7, "51", "Septile (51.43)", "Septyl (51.43)", 0.1, false, 1.0, 0.5, 0.25},
    {15, 720.0 / 7, "103", "Biseptile (102.86)", "Biseptyl (102.86)", 0.1, false, 1.0, 0.5, 0.25},
    {16, 1080.0 / 7, "154", "Triseptile (154.29)", "Triseptyl (154.29)", 0.1, false, 1.0, 0.5,
     0.25},
    {17, 40, "40", "Novile (40)", "Nonagon (40)", 0.1, false, 1.0, 0.5, 0.25},
    {18, 80, "80", "Binovile (80)", "Binonagon (80)", 0.1, false, 1.0, 0.5, 0.25},
    {19, 160, "160", "Quatronovile (160)", "Quatrononagon (160)", 1.0, false, 1.0, 0.5, 0.25},
    {20, -1, "PAR", "Parallel", "Paralela", 0.2, false, 0, 0, 0},
    {21, -2, "CPR", "Contrparallel", "Kontrparalela", 0.2, false, 0, 0, 0},
};

TEST_F(AspectCatalogue, ClassWideTablesHoldTheBuiltInValues) {
  // SCOPED_TRACE adds the kind number to every failure in the loop body, so the checks need no
  // message of their own.
  for (const auto& r : kKinds) {
    SCOPED_TRACE(r.k);
    EXPECT_EQ(TChartAspects::aspectangle[r.k], r.angle);
    EXPECT_EQ(TChartAspects::aspectAbrev[r.k], std::string(r.abbrev));
    EXPECT_EQ(TChartAspects::global_aspect_weight[r.k], r.weight);
    EXPECT_EQ(TChartAspects::global_active_aspect[r.k], r.active);
    EXPECT_EQ(TChartAspects::singleorb[r.k], r.natal);
    EXPECT_EQ(TChartAspects::compareorb[r.k], r.compare);
    EXPECT_EQ(TChartAspects::transitorb[r.k], r.transit);
    EXPECT_EQ(TChartAspects::GetAspectNameEN(r.k), r.english);
    EXPECT_EQ(TChartAspects::GetAspectNamePL(r.k), r.polish);
    // The table holds an empty abbreviation for kind 0, but the getter turns it into "NON". Code
    // that reads the array directly sees the empty string.
    EXPECT_EQ(TChartAspects::GetAspectAbrev(r.k), r.k == 0 ? "NON" : r.abbrev);
  }
  EXPECT_EQ(TChartAspects::GlobalParllAspOrb, 1.5);
  EXPECT_TRUE(TChartAspects::glob_act_asp_ActiveMainGroup);
  EXPECT_TRUE(TChartAspects::glob_act_asp_ActiveMainHard);
  EXPECT_TRUE(TChartAspects::glob_act_asp_ActiveMainSoft);
  EXPECT_TRUE(TChartAspects::glob_act_asp_ActiveMainDisturb);
  EXPECT_FALSE(TChartAspects::glob_act_asp_ActiveMinorGroup);
  EXPECT_FALSE(TChartAspects::glob_act_asp_ActiveMinorHard);
  EXPECT_FALSE(TChartAspects::glob_act_asp_ActiveMinorQuintile);
  EXPECT_FALSE(TChartAspects::glob_act_asp_ActiveMinorSeptile);
  EXPECT_FALSE(TChartAspects::glob_act_asp_ActiveMinorNovile);
}

TEST_F(AspectCatalogue, AspectPowerReadsTheKindWeights) {
  // Here the power is the weight of the kind times the last argument: 0.8 * 2.0 = 1.6 for the
  // square.
  EXPECT_DOUBLE_EQ(ComputeActualAspectPower(3, 1, 2, 0.0, 5.0, 0, true, 2.0), 0.8 * 2.0);
  EXPECT_DOUBLE_EQ(ComputeActualAspectPower(12, 1, 2, 0.0, 5.0, 0, true, 1.0), 0.05);
  // The weight is read from the class-wide table at each call, so the new value counts at once.
  // The fixture puts 0.8 back afterwards.
  TChartAspects::global_aspect_weight[3] = 0.6;
  EXPECT_DOUBLE_EQ(ComputeActualAspectPower(3, 1, 2, 0.0, 5.0, 0, true, 1.0), 0.6);
  // With false as the seventh argument the weight of the kind is left out, so the result is 1.0
  // and not 0.6.
  EXPECT_DOUBLE_EQ(ComputeActualAspectPower(3, 1, 2, 0.0, 5.0, 0, false, 1.0), 1.0);
}

TEST_F(AspectCatalogue, SeptileAnglesAreExactSeventhsOfTheCircle) {
  for (int m = 1; m <= 3; ++m) {
    // The septile kinds are 14, 15 and 16, hence 13 + m for one, two and three sevenths of the
    // circle.
    const double a = TChartAspects::aspectangle[13 + m];
    // Exact comparison works because 360.0 * m is a whole number that a double holds exactly, so
    // both sides round the same division once. For m = 2 that is 720 / 7, about 102.857.
    EXPECT_EQ(a, 360.0 * m / 7.0);
    // Multiplying back adds further rounding, so this check needs a tolerance where the one above
    // does not.
    EXPECT_NEAR(a * 7.0 / m, 360.0, 1e-12);
  }
  // Not the rounded values of their names.
  EXPECT_NE(TChartAspects::aspectangle[14], 51.43);
}

TEST_F(AspectCatalogue, NamesOutsideTheCatalogue) {
  // -1 and 22 are the nearest numbers outside 0..21. The abbreviation falls back to "NON", the
  // same text as for kind 0, so only the name functions tell a wrong number from no aspect.
  for (int k : {-1, 22, 1000}) {
    EXPECT_EQ(TChartAspects::GetAspectAbrev(k), "NON");
    EXPECT_EQ(TChartAspects::GetAspectName(k), "NULL");
    EXPECT_EQ(TChartAspects::GetAspectNameEN(k), "NULL");
    EXPECT_EQ(TChartAspects::GetAspectNamePL(k), "NULL");
  }
}

TEST_F(AspectCatalogue, NamesFollowTheLanguageSwitch) {
  for (int k = 0; k < kAspectKindCount; ++k) {
    Qor_Use_Polish_Lang_Ver = 0;
    // The text number is 3499 + kind, so the conjunction has 3500 and the last kind, 21, has 3520.
    // Inserting a kind or a text in between would shift every name after it.
    EXPECT_EQ(TChartAspects::GetAspectName(k), GetUIString(3499 + k));
    EXPECT_EQ(TChartAspects::GetAspectName(k), TChartAspects::GetAspectNameEN(k)) << k;
    Qor_Use_Polish_Lang_Ver = 1;
    EXPECT_EQ(TChartAspects::GetAspectName(k), TChartAspects::GetAspectNamePL(k)) << k;
  }
  // 22 would lead to text 3521, but the range check comes first and gives "NULL". The loop leaves
  // the switch on Polish; the fixture resets it.
  EXPECT_EQ(TChartAspects::GetAspectName(22), "NULL");
}

TEST_F(AspectCatalogue, NewInstanceStartsFromTheDefaults) {
  // The two null arguments are the object sets of the pair, so no weights apply. The third is the
  // mode: 3 turns parallels on, 0 leaves them off, as the last line of the test shows.
  auto a = std::make_unique<TChartAspects>(nullptr, nullptr, 3);
  EXPECT_TRUE(a->GetParallel());
  // The orb set is known by number: 2 natal, 1 compare, 0 transit, and 3 once a single orb has
  // been set by hand.
  EXPECT_EQ(a->GetAspectOrbsSet(), 2);
  EXPECT_EQ(a->GetAspectOrbAlgorithm(), 0);
  EXPECT_EQ(a->GetName(), "Default");
  EXPECT_EQ(a->GetParAspectOrb(1, 2), 1.5);
  for (const auto& r : kKinds) {
    EXPECT_EQ(a->GetMaxAspectOrb(r.k), r.natal) << r.k;
    EXPECT_EQ(a->GetActiveAspect(r.k), r.active) << r.k;
    // bAspActive() asks for the flag and for an orb above zero, so it can be false while
    // GetActiveAspect() is true.
    EXPECT_EQ(a->bAspActive(r.k), r.active && r.natal > 0) << r.k;
  }
  EXPECT_TRUE(a->GetActiveMainGroup());
  EXPECT_FALSE(a->GetActiveMinorNovile());
  EXPECT_FALSE(std::make_unique<TChartAspects>(nullptr, nullptr, 0)->GetParallel());
}

TEST_F(AspectCatalogue, NewInstanceCopiesTheClassWideValuesOfItsCreation) {
  // These writes must come before the instance is made: the constructor copies the class-wide
  // values, and the instance works on its own copy from then on.
  TChartAspects::singleorb[3] = 9.25;
  TChartAspects::global_active_aspect[10] = true;
  TChartAspects::GlobalParllAspOrb = 2.0;
  TChartAspects::glob_act_asp_ActiveMinorNovile = true;
  auto a = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  EXPECT_EQ(a->GetMaxAspectOrb(3), 9.25);
  EXPECT_TRUE(a->GetActiveAspect(10));
  EXPECT_EQ(a->GetParAspectOrb(0, 0), 2.0);
  EXPECT_TRUE(a->GetActiveMinorNovile());
  // Instances never write the class-wide tables.
  a->SetAspectOrb(3, 1.0);
  a->SetActiveAspect(10, false);
  EXPECT_EQ(TChartAspects::singleorb[3], 9.25);
  EXPECT_TRUE(TChartAspects::global_active_aspect[10]);
}

TEST_F(AspectCatalogue, OrbSetsAndSingleOrbs) {
  auto a = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  // Setting any single orb marks the set as 3, even for kind 0, which is no real aspect. The 7.0
  // is a marker that shows which of the later calls overwrite this entry.
  a->SetAspectOrb(0, 7.0);
  EXPECT_EQ(a->GetAspectOrbsSet(), 3);
  a->SetCompareOrbs();
  EXPECT_EQ(a->GetAspectOrbsSet(), 1);
  EXPECT_EQ(a->GetMaxAspectOrb(0), 7.0);  // kind 0 kept
  a->SetTransitOrbs();
  EXPECT_EQ(a->GetAspectOrbsSet(), 0);
  EXPECT_EQ(a->GetMaxAspectOrb(0), 7.0);
  for (const auto& r : kKinds) {
    // Kind 0 is left out because it still holds the 7.0 and not the table value 0.
    if (r.k > 0) {
      EXPECT_EQ(a->GetMaxAspectOrb(r.k), r.transit) << r.k;
    }
  }
  // Compare orbs are loaded a second time, now over the transit ones, to show that each call
  // replaces the orbs of kinds 1 to 21 whatever was there before.
  a->SetCompareOrbs();
  for (const auto& r : kKinds) {
    if (r.k > 0) {
      EXPECT_EQ(a->GetMaxAspectOrb(r.k), r.compare) << r.k;
    }
  }
  // Unlike the other two sets, the natal one also writes kind 0, so the 7.0 is gone after this
  // call.
  a->SetNatalOrbs();
  EXPECT_EQ(a->GetAspectOrbsSet(), 2);
  EXPECT_EQ(a->GetMaxAspectOrb(0), 0.0);
  // Kinds outside the catalogue are ignored and read as no orb.
  a->SetAspectOrb(22, 5.0);
  a->SetAspectOrb(-1, 5.0);
  // The set number is still 2: a refused write must not mark the orbs as changed by hand.
  EXPECT_EQ(a->GetAspectOrbsSet(), 2);
  EXPECT_EQ(a->GetMaxAspectOrb(22), 0.0);
  EXPECT_EQ(a->GetMaxAspectOrbExt(22, 1, 2), 0.0);
  EXPECT_EQ(a->GetMaxAspectOrbExt(-1, 1, 2), 0.0);
  // The maximum orb is capped at 30 degrees.
  a->SetAspectOrb(1, 45.0);
  EXPECT_EQ(a->GetMaxAspectOrb(1), 30.0);
  // The pair getter gives the same 30.0 because this instance has no object sets, so no weight is
  // applied after the cap.
  EXPECT_EQ(a->GetMaxAspectOrbExt(1, 1, 2), 30.0);
}

TEST_F(AspectCatalogue, ActivityNeedsTheFlagAndAPositiveOrb) {
  auto a = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  // Sets the flags of all kinds, including 20 and 21, but leaves the orbs alone. Those two have an
  // orb of 0 and so stay inactive until one is set.
  a->ActivateAllAspects();
  EXPECT_FALSE(a->bAspActive(20));  // placeholders carry no orb
  EXPECT_FALSE(a->bAspActive(21));
  a->SetAspectOrb(20, 1.0);
  EXPECT_TRUE(a->bAspActive(20));
  // Setting the orb to zero disables the kind without touching its flag, so a positive orb later
  // brings it back.
  a->SetAspectOrb(3, 0.0);
  EXPECT_TRUE(a->GetActiveAspect(3));
  EXPECT_FALSE(a->bAspActive(3));
  // The reverse case: a wide orb does not make up for a missing flag.
  a->SetActiveAspect(4, false);
  a->SetAspectOrb(4, 25.0);
  EXPECT_FALSE(a->bAspActive(4));
  EXPECT_FALSE(a->bAspActive(-1));
  EXPECT_FALSE(a->bAspActive(22));
  EXPECT_FALSE(a->GetActiveAspect(22));
  a->SetActiveAspect(22, true);  // ignored
  a->SetActiveAspect(-3, true);
  // The pair matrix gates a kind between two objects.
  EXPECT_TRUE(a->bAspBeetwenTwoExt(3, 1, 5));
  // The objects are the first and third arguments of the query, with the kind between them. Only
  // the ordered pair (3, 5) is hidden, so the same kind from 5 to 3 still passes.
  a->SetHidePomParaObj(3, 5);
  EXPECT_FALSE(a->bAspBeetwenTwoExt(3, 1, 5));
  EXPECT_TRUE(a->bAspBeetwenTwoExt(5, 1, 3));
}

TEST_F(AspectCatalogue, GroupSettersSwitchTheirKindsOnly) {
  using Setter = void (TChartAspects::*)(bool);
  using Getter = bool (TChartAspects::*)() const;
  // Pairs each setter with its getter and the kinds it must switch, so that one loop can check all
  // the groups through member pointers.
  struct Group {
    Setter set;
    Getter get;
    std::set<int> kinds;
  };
  // The main subgroups cover kinds 2 to 7; the conjunction, kind 1, belongs only to the whole main
  // group. The four minor subgroups divide 8 to 19 without a gap. Kinds 0, 20 and 21 are in no
  // group, so no setter here may touch them.
  const Group groups[] = {
      {&TChartAspects::SetActiveMainGroup, &TChartAspects::GetActiveMainGroup, {1, 2, 3, 4, 5, 6, 7}},
      {&TChartAspects::SetActiveMainHard, &TChartAspects::GetActiveMainHard, {2, 3}},
      {&TChartAspects::SetActiveMainSoft, &TChartAspects::GetActiveMainSoft, {4, 5}},
      {&TChartAspects::SetActiveMainDisturb, &TChartAspects::GetActiveMainDisturb, {6, 7}},
      {&TChartAspects::SetActiveMinorGroup, &TChartAspects::GetActiveMinorGroup,
       {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {&TChartAspects::SetActiveMinorHard, &TChartAspects::GetActiveMinorHard, {8, 9}},
      {&TChartAspects::SetActiveMinorQuintile, &TChartAspects::GetActiveMinorQuintile,
       {10, 11, 12, 13}},
      {&TChartAspects::SetActiveMinorSeptile, &TChartAspects::GetActiveMinorSeptile, {14, 15, 16}},
      {&TChartAspects::SetActiveMinorNovile, &TChartAspects::GetActiveMinorNovile, {17, 18, 19}},
  };
  for (size_t g = 0; g < std::size(groups); ++g) {
    // Both directions are needed, since a setter that ignored its argument would pass one of them.
    // Each run gets a new instance, so nothing carries over.
    for (bool on : {true, false}) {
      SCOPED_TRACE(testing::Message() << "group " << g << " on " << on);
      auto a = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
      // Start from the opposite state everywhere so that a stray switch shows.
      for (int k = 0; k < kAspectKindCount; ++k) a->SetActiveAspect(k, !on);
      // The group flags are read after the single kinds have been set, so any later difference
      // comes from the group setter alone.
      bool before[std::size(groups)];
      for (size_t o = 0; o < std::size(groups); ++o) before[o] = ((*a).*groups[o].get)();
      ((*a).*groups[g].set)(on);
      // A kind in the group takes the new state and all others keep the opposite one.
      for (int k = 0; k < kAspectKindCount; ++k)
        EXPECT_EQ(a->GetActiveAspect(k), groups[g].kinds.count(k) ? on : !on) << k;
      // Only the flag of the group itself may change. Switching the whole main group leaves the
      // flags of its hard, soft and disturb parts as they were, although their kinds are switched.
      for (size_t o = 0; o < std::size(groups); ++o)
        EXPECT_EQ(((*a).*groups[o].get)(), o == g ? on : before[o]) << o;
    }
  }
}

TEST_F(AspectCatalogue, DefaultKindProfiles) {
  auto a = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  // Collects kinds by their flag and not by bAspActive(), so 20 and 21 are listed even though they
  // have no orb. The capture is by reference, so each call shows the current state.
  auto actives = [&] {
    std::set<int> s;
    for (int k = 0; k < kAspectKindCount; ++k)
      if (a->GetActiveAspect(k)) s.insert(k);
    return s;
  };
  a->SetActiveAspect(0, true);
  a->SetActiveAspect(20, true);
  a->ActivateAllAspects();
  // 20 stays on and 21 goes off, so the check after the transit profile can tell keeping both from
  // setting or clearing both.
  a->SetActiveAspect(21, false);
  a->DefaultTransitAspects();  // 20 and 21 as they were
  EXPECT_EQ(actives(), (std::set<int>{0, 1, 2, 3, 4, 5, 20}));
  // This profile clears kind 20, which the transit profile had kept. Kind 0 is kept by each
  // profile here.
  a->DefaultHardAspects();
  EXPECT_EQ(actives(), (std::set<int>{0, 1, 2, 3}));
  a->DefaultConiunctionOnly();
  EXPECT_EQ(actives(), (std::set<int>{0, 1}));
  a->ActivateAllAspects();
  EXPECT_EQ(actives().size(), 22u);
  // Clearing everything still leaves kind 0 on, so code that counts active flags has to allow for
  // it.
  a->DeactivateAllAspects();
  EXPECT_EQ(actives(), (std::set<int>{0}));
}

// Orbs by algorithm, for pairs of objects with their built-in weights (Sun and Moon 1.1,
// the mean nodes 0.5, Pallas 0.06, every planet from Mercury on 1.0).
TEST_F(AspectCatalogue, MaxOrbByAlgorithm) {
  auto r1 = std::make_unique<TQorActiveObjects>();
  auto r2 = std::make_unique<TQorActiveObjects>();
  // The expected values below are built on these weights. ASSERT stops the test at the cause if a
  // default changes, before the whole table fails.
  ASSERT_DOUBLE_EQ(r1->GetObjectWeight(1), 1.1);
  ASSERT_DOUBLE_EQ(r1->GetObjectWeight(13), 0.5);
  auto a = std::make_unique<TChartAspects>(r1.get(), r2.get(), 0);
  // Has the second object set but not the first. One missing set is enough to drop both weights: a
  // conjunction of 1 and 2 gives 8.5 here, against 1.1 * 8.5 * 1.1 = 10.285 with both.
  auto bare = std::make_unique<TChartAspects>(nullptr, r2.get(), 0);

  // Holds the algorithm, the aspect kind and the two objects, then the orb expected with both
  // object sets and the one expected without the first.
  struct Row {
    int alg, k, a, b;
    double weighted, unweighted;
  };
  // Where object order matters, pairs appear both ways: under algorithm 2 a conjunction from 1 to
  // 6 gives 2.0, but from 6 to 1 only 1.0. Algorithms 2 and 4 give equal values in both columns
  // because they ignore the weights.
  const Row rows[] = {
      // Algorithm 0: the instance's orb (capped at 30), times both weights.
      {0, 1, 1, 2, 1.1 * 8.5 * 1.1, 8.5},
      {0, 2, 3, 7, 7.8, 7.8},
      {0, 5, 13, 1, 0.5 * 4.6 * 1.1, 4.6},
      {0, 8, 4, 5, 1.5, 1.5},
      {0, 20, 1, 2, 0, 0},
      {0, 1, 99, 2, 0, 8.5},  // an object outside the catalogue weighs 0
      // Algorithm 2: by kind and the second object, never weighted.
      {2, 1, 1, 6, 2.0, 2.0},
      {2, 2, 1, 10, 2.0, 2.0},
      {2, 1, 6, 1, 1.0, 1.0},
      {2, 2, 6, 5, 1.0, 1.0},
      {2, 1, 3, 11, 1.0, 1.0},
      {2, 3, 1, 6, 1.5, 1.5},
      {2, 4, 1, 3, 0.75, 0.75},
      {2, 3, 1, 0, 1.0, 1.0},
      {2, 5, 2, 8, 1.0, 1.0},
      {2, 5, 2, 1, 0.5, 0.5},
      {2, 5, 2, 19, 1.0, 1.0},
      {2, 6, 2, 8, 1.0, 1.0},
      {2, 19, 2, 2, 1.0, 1.0},
      // Algorithm 3: a base by kind, times both weights.
      {3, 1, 1, 2, 1.1 * 1.0 * 1.1, 1.0},
      {3, 2, 3, 4, 1.0, 1.0},
      {3, 3, 3, 4, 0.7, 0.7},
      {3, 4, 13, 4, 0.5 * 0.7, 0.7},
      {3, 5, 3, 4, 0.5, 0.5},
      {3, 6, 3, 4, 0.25, 0.25},
      {3, 21, 3, 4, 0.25, 0.25},
      // Algorithm 4: by the class of the pair.
      {4, 1, 64, 1, 0, 0},
      {4, 1, 3, 64, 0, 0},
      {4, 1, 15, 1, 10.0, 10.0},
      {4, 1, 2, 15, 10.0, 10.0},
      {4, 1, 15, 3, 0, 0},
      {4, 3, 17, 15, 0, 0},
      {4, 2, 19, 40, 10.0, 10.0},
      {4, 3, 1, 12, 8.0, 8.0},
      {4, 5, 2, 51, 5.0, 5.0},
      {4, 6, 19, 3, 1.0, 1.0},
      {4, 1, 3, 12, 9.0, 9.0},
      {4, 2, 12, 22, 9.0, 9.0},
      {4, 4, 20, 21, 7.0, 7.0},
      {4, 5, 10, 17, 4.0, 4.0},
      {4, 7, 5, 5, 1.0, 1.0},
      {4, 1, 11, 12, 4.5, 4.5},
      {4, 3, 13, 23, 3.5, 3.5},
      {4, 5, 17, 18, 2.0, 2.0},
      {4, 9, 17, 18, 1.0, 1.0},
      // Algorithm 1 and values above 4 give no orb.
      {1, 1, 1, 2, 0, 0},
      {5, 1, 1, 2, 0, 0},
      {255, 3, 3, 4, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "alg " << r.alg << " kind " << r.k << " pair " << r.a
                                    << "," << r.b);
    // Both instances stay alive through the loop, so the algorithm has to be set on each of them
    // for every row.
    a->SetAspectOrbAlgorithm(static_cast<TAspectOrbAlgorithm>(r.alg));
    bare->SetAspectOrbAlgorithm(static_cast<TAspectOrbAlgorithm>(r.alg));
    EXPECT_DOUBLE_EQ(a->GetMaxAspectOrbExt(r.k, r.a, r.b), r.weighted);
    EXPECT_DOUBLE_EQ(bare->GetMaxAspectOrbExt(r.k, r.a, r.b), r.unweighted);
  }
  // The cap applies before the weights: at most 30 x w1 x w2.
  a->SetAspectOrbAlgorithm(0);
  a->SetAspectOrb(1, 45.0);
  // 45 is cut to 30 first and then weighted, which gives 36.3. The cap thus does not limit the
  // final result; applied last, it would give 30.
  EXPECT_DOUBLE_EQ(a->GetMaxAspectOrbExt(1, 1, 2), 1.1 * 30.0 * 1.1);
  // The weights come from R1 for the first object and from R2 for the second.
  r1->SetObjectWeight(3, 2.0);
  r2->SetObjectWeight(4, 0.25);
  // The weights were changed after the instance was made and still count, so they are read from
  // the sets at each call. 2.0 from the first set and 0.25 from the second give 2.0 * 7.0 * 0.25 =
  // 3.5.
  EXPECT_DOUBLE_EQ(a->GetMaxAspectOrbExt(3, 3, 4), 2.0 * 7.0 * 0.25);
  // With the objects swapped, neither changed weight is looked up: the first set still has 1.0 for
  // object 4 and the second has 1.0 for object 3.
  EXPECT_DOUBLE_EQ(a->GetMaxAspectOrbExt(3, 4, 3), 1.0 * 7.0 * 1.0);
  // The parallel orb is weighted in the same way: 1.5 * 2.0 * 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(a->GetParAspectOrb(3, 4), 1.5 * 2.0 * 0.25);
  a->SetParAspectOrb(3.0);
  EXPECT_DOUBLE_EQ(a->GetParAspectOrb(4, 3), 3.0);
  // The instance without a first set keeps the 1.5 it copied when it was made; the new value went
  // to the other instance only.
  EXPECT_DOUBLE_EQ(bare->GetParAspectOrb(3, 4), 1.5);
}

TEST_F(AspectCatalogue, AssignmentCopiesSettingsButNotModeFlagsOrSets) {
  auto r1 = std::make_unique<TQorActiveObjects>();
  // The source and the target differ in mode, object sets and each setting changed below, so every
  // check after the assignment can tell a copied value from a kept one.
  auto src = std::make_unique<TChartAspects>(r1.get(), r1.get(), 1);
  auto dst = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  src->SetAspectOrb(5, 12.0);
  src->SetActiveAspect(9, true);
  src->SetActiveAspect(1, false);
  src->SetParAspectOrb(0.7);
  src->SetAspectOrbAlgorithm(3);
  src->SetHidePomParaObj(1, 2);
  src->SetActiveMinorNovile(true);
  TChartAspects* cell = nullptr;
  // Registers a pointer cell with the target only. The source has none, so a copied registration
  // list would show as a count of 0 below.
  dst->AddGraph(nullptr, &cell);

  *dst = *src;
  EXPECT_EQ(dst->GetAspectOrbsSet(), 3);
  EXPECT_EQ(dst->GetAspectOrbAlgorithm(), 3);
  EXPECT_EQ(dst->GetMaxAspectOrb(5), 12.0);
  EXPECT_TRUE(dst->GetActiveAspect(9));
  EXPECT_FALSE(dst->GetActiveAspect(1));
  EXPECT_EQ(dst->GetParAspectOrb(1, 2), 0.7);  // no weight sets on the target
  EXPECT_EQ(dst->CzyWyswtlPomParaObj(1, 2), 0);
  EXPECT_EQ(dst->GetName(), "Default");
  // Kept: parallel mode, group flags, object sets and views.
  EXPECT_FALSE(dst->GetParallel());
  EXPECT_FALSE(dst->GetActiveMinorNovile());
  EXPECT_EQ(dst->GetR1(), nullptr);
  EXPECT_EQ(dst->GetR2(), nullptr);
  EXPECT_EQ(dst->BackPointerCount(), 1);
  EXPECT_EQ(cell, dst.get());
  *dst = *dst;  // self-assignment changes nothing
  EXPECT_EQ(dst->GetMaxAspectOrb(5), 12.0);
}

// ---------------------------------------------------------------------------------------------
// The pair matrix

std::set<std::pair<int, int>> HiddenPairs(const TActiveObjsInPairs& m) {
  // Reads the matrix only through the public query, where 0 means hidden. Ordered pairs are
  // collected, so (3, 5) and (5, 3) are separate entries, and whole matrices can be compared as
  // sets.
  std::set<std::pair<int, int>> hidden;
  for (int a = 0; a < kAspObjCount; ++a)
    for (int b = 0; b < kAspObjCount; ++b)
      if (m.CzyWyswtlPomParaObj(a, b) == 0) hidden.insert({a, b});
  return hidden;
}

// Four axes give eight entries, because each direction has its own cell in the matrix.
const std::set<std::pair<int, int>> kOppositeAxes = {{19, 21}, {21, 19}, {20, 22}, {22, 20},
                                                     {23, 24}, {24, 23}, {25, 26}, {26, 25}};

TEST(AspectPairs, DefaultsHideOnlyTheOppositeAxes) {
  TActiveObjsInPairs m(nullptr, nullptr);
  EXPECT_EQ(HiddenPairs(m), kOppositeAxes);
  // The static table covers only the objects 19 to 26, so its indexes are shifted by 19: the pair
  // (19, 21) is cell [0][2].
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(m.CzyWyswtlPomParaObj(19 + a, 19 + b), TActiveObjsInPairs::DefaultAxisPairs[a][b]);
}

TEST(AspectPairs, IgnoreTableAndItsReset) {
  TActiveObjsInPairs m(nullptr, nullptr);
  // A pair outside the axes is hidden first, to show that switching to mode 1 keeps changes made
  // to single cells.
  m.SetHidePomParaObj(3, 5);
  EXPECT_EQ(m.SetTableIgnoreTwo(1), 0);
  // Among the four main axes nothing; Vertex-Covertex and East-West Point hidden as before.
  std::set<std::pair<int, int>> expected = kOppositeAxes;
  // Adds all 16 ordered pairs of 19..22, each object with itself included. Four of them are
  // already in the set, so with (3, 5) the total is 8 + 12 + 1 = 21.
  for (int a = 19; a <= 22; ++a)
    for (int b = 19; b <= 22; ++b) expected.insert({a, b});
  expected.insert({3, 5});
  EXPECT_EQ(HiddenPairs(m), expected);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(m.CzyWyswtlPomParaObj(19 + a, 19 + b), TActiveObjsInPairs::IgnoreAxisPairs[a][b]);
  // Any other mode returns to the base matrix, pairs changed later included.
  EXPECT_EQ(m.SetTableIgnoreTwo(0), 0);
  // The pair (3, 5) is visible again: leaving mode 1 also drops changes to single cells, not just
  // the axis block.
  EXPECT_EQ(HiddenPairs(m), kOppositeAxes);
  m.SetHidePomParaObj(7, 8);
  m.SetTableIgnoreTwo(2);
  EXPECT_EQ(HiddenPairs(m), kOppositeAxes);
  // Hiding and then showing (19, 21) leaves it visible, which differs from the built-in state. The
  // reset therefore has something to undo and must hide the pair again.
  m.SetHidePomParaObj(19, 21);
  m.SetWyswtlPomParaObj(19, 21);
  m.DefaultActiveObjsInPairs();
  EXPECT_EQ(HiddenPairs(m), kOppositeAxes);
}

TEST(AspectPairs, SingleCellsAndOrderedPairs) {
  TActiveObjsInPairs m(nullptr, nullptr);
  // One direction only is hidden. The plain query respects the order, while the "Single" one looks
  // at the same cell whichever object comes first.
  m.SetHidePomParaObj(3, 5);
  EXPECT_EQ(m.CzyWyswtlPomParaObj(3, 5), 0);
  EXPECT_NE(m.CzyWyswtlPomParaObj(5, 3), 0);
  EXPECT_EQ(m.CzyWyswtlPomParaObjSingle(5, 3), 0);  // reads cell [3][5]
  EXPECT_EQ(m.CzyWyswtlPomParaObjSingle(3, 5), 0);
  // Showing one direction of an axis leaves the other hidden, so a caller who wants both must set
  // both.
  m.SetWyswtlPomParaObj(21, 19);
  EXPECT_NE(m.CzyWyswtlPomParaObj(21, 19), 0);
  EXPECT_EQ(m.CzyWyswtlPomParaObj(19, 21), 0);
  // Numbers outside 0..98 read as hidden and change nothing.
  const auto before = HiddenPairs(m);
  // One bad number in either place is enough to be refused. Each number needs its own check: with
  // 99 cells to a row, (3, 99) comes to 3 * 99 + 99 = 396, the place of the valid pair (4, 0).
  for (auto [a, b] : {std::pair{-1, 3}, {3, 99}, {99, 99}, {1000, -1000}}) {
    EXPECT_EQ(m.CzyWyswtlPomParaObj(a, b), 0);
    EXPECT_EQ(m.CzyWyswtlPomParaObjSingle(a, b), 0);
    m.SetWyswtlPomParaObj(a, b);
    m.SetHidePomParaObj(a, b);
  }
  EXPECT_EQ(HiddenPairs(m), before);
}

TEST(AspectPairs, AssignmentKeepsTheTargetsSets) {
  auto s1 = std::make_unique<TQorActiveObjects>();
  auto s2 = std::make_unique<TQorActiveObjects>();
  TActiveObjsInPairs src(s1.get(), s1.get());
  TActiveObjsInPairs dst(s2.get(), nullptr);
  src.SetHidePomParaObj(1, 2);
  // The source now differs from the defaults in two ways, by a single hidden pair and by mode 1,
  // and both have to reach the target.
  src.SetTableIgnoreTwo(1);
  dst = src;
  EXPECT_EQ(dst.GetR1(), s2.get());
  EXPECT_EQ(dst.GetR2(), nullptr);
  EXPECT_EQ(HiddenPairs(dst), HiddenPairs(src));
  dst.SetTableIgnoreTwo(0);  // the base matrix came along too
  // Only the axis defaults remain, so (1, 2) is gone as well: the copied base matrix never
  // contained the change to that cell.
  EXPECT_EQ(HiddenPairs(dst), kOppositeAxes);
  dst.SetR2(s1.get());
  EXPECT_EQ(dst.GetR2(), s1.get());
  // A source never changed gives the defaults, whatever the target held.
  dst.SetHidePomParaObj(5, 6);
  // The pair (5, 6) hidden just before must disappear, so assignment replaces the target's matrix
  // and does not merge the two.
  dst = TActiveObjsInPairs(nullptr, nullptr);
  EXPECT_EQ(HiddenPairs(dst), kOppositeAxes);
}

}  // namespace
