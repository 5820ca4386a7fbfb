// What the plane step does after a transform (derived houses and plane, planetary shift,
// dwadasamsa and harmonic charts), the setters of these options, and the names of the planes.
#include <cmath>
#include <functional>
#include <string>

#include "calc/CalcFixture.h"
#include "core/AstroUtil.h"
#include "core/UIStrings.h"
#include "houses/Housesystems.h"
#include "platform/Text.h"

using namespace calctest;

namespace {

// Fixture for the tests that change an option on one ready chart and look at the plane afterwards.
// Many tests write the chart's fields directly, which raises no change counter, so they go through
// Recompute() rather than calling ComputeCoordinates() alone.
class PlaneOptions : public OneChartTest {
 protected:
  // Recomputes the current plane.
  void Recompute() {
    // With the counter at 0 and the plane unchanged, ComputeCoordinates() keeps the stored values.
    // Any count above 0 forces the plane step to run again, and the run sets it back to 0.
    chart_->SetChangeCounter(1);
    chart_->ComputeCoordinates(chart_->getPlaneType());
  }
};

// What each setter does to the counters: a change, and then the same value again.
struct SetterCase {
  const char* name;
  std::function<void(TChartObjects&)> set;  // sets a value other than the initial one
  int pending;                              // computations requested on a single chart
  int pendingComposite;                     // ... on a composite chart
  // Whether an acting call sends the attached view exactly one invalidation; otherwise it must
  // send none.
  bool invalidates;
  // Seen through FCusps[1]: the test plants 999 there, and only a recomputation of the houses
  // replaces it.
  bool housesRecomputed;
  bool sameValueActs;  // the same value again still does all of it
  // Reads the stored value back. It must hold after both rounds, also when the second call does
  // nothing.
  std::function<bool(TChartObjects&)> effect;
};

TEST_F(PlaneOptions, SettersCountAndRecomputeAsEachShould) {
  using C = TChartObjects;
  // The two count columns differ only for the harmonic setters, which request a computation on a
  // composite chart but none on a single one. For example, setNHarmonic(5) on a composite adds 1
  // pending computation and 1 invalidation in each round, while SetDwadaChart(true) adds 0 and 1
  // in the first round and nothing in the second.
  const SetterCase cases[] = {
      {"SetEclPosByHouseLatCircle", [](C& c) { c.SetEclPosByHouseLatCircle(true); }, 1, 1, true, false, false,
       [](C& c) { return c.FEclPosByHouseLatCircle; }},
      {"SetUseDerivedHouses", [](C& c) { c.SetUseDerivedHouses(true); }, 1, 1, true, false, false,
       [](C& c) { return c.FUseDerivedHouses; }},
      {"SetDerivedHousesStartPoint", [](C& c) { c.SetDerivedHousesStartPoint(5); }, 0, 0, true, false, false,
       [](C& c) { return c.FDerivedHousesStartPoint == 5 && c.FDerivedHousesStartPointName.empty(); }},
      {"SetDerivedHousesStart", [](C& c) { c.SetDerivedHousesStart(100); }, 0, 0, true, true, false,
       [](C& c) { return c.FDerivedHousesStart == 100; }},
      {"SetDerivedHousesAsEqualSectors", [](C& c) { c.SetDerivedHousesAsEqualSectors(false); }, 1, 1, true, false,
       false, [](C& c) { return !c.FDerivedHousesAsEqualSectors; }},
      {"SetUsePlanetaricRelativeShift", [](C& c) { c.SetUsePlanetaricRelativeShift(true); }, 1, 1, true, false,
       false, [](C& c) { return c.FUsePlanetaricRelativeShift; }},
      {"SetPlanetaricRelativeStartPoint", [](C& c) { c.SetPlanetaricRelativeStartPoint(5); }, 0, 0, true, false,
       false, [](C& c) { return c.FPlanetaricRelativeStartPoint == 5; }},
      {"SetPlanetaricRelativeShift", [](C& c) { c.SetPlanetaricRelativeShift(10); }, 0, 0, true, true, false,
       [](C& c) { return c.FPlanetaricRelativeShift == 10; }},
      {"SetUseDerivedPlane", [](C& c) { c.SetUseDerivedPlane(true); }, 1, 1, true, false, false,
       [](C& c) { return c.FUseDerivedPlane; }},
      {"SetDerivedPlaneStartPoint", [](C& c) { c.SetDerivedPlaneStartPoint(5); }, 0, 0, true, false, false,
       [](C& c) { return c.FDerivedPlaneStartPoint == 5; }},
      {"SetDerivedPlaneStart", [](C& c) { c.SetDerivedPlaneStart(120); }, 0, 0, true, false, false,
       [](C& c) { return c.FDerivedPlaneStart == 120 && c.FDerivedPlaneStartPoint == -1; }},
      {"setGeodeticHouses", [](C& c) { c.setGeodeticHouses(true); }, 0, 0, true, false, false,
       [](C& c) { return c.getGeodeticHouses(); }},
      {"SetDwadaChart", [](C& c) { c.SetDwadaChart(true); }, 0, 0, true, false, false,
       [](C& c) { return c.FDwadaChart; }},
      {"setHousesDwada", [](C& c) { c.setHousesDwada(2); }, 0, 0, false, false, true,
       [](C& c) { return c.getHousesDwada() == 2; }},
      {"setHarmonicChart", [](C& c) { c.setHarmonicChart(true); }, 0, 1, true, false, false,
       [](C& c) { return c.getHarmonicChart(); }},
      {"setNHarmonic", [](C& c) { c.setNHarmonic(5); }, 0, 1, true, false, true,
       [](C& c) { return c.getNHarmonic() == 5; }},
      {"SetCompositeThroughHarmonic", [](C& c) { c.SetCompositeThroughHarmonic(true); }, 0, 1, true, false, false,
       [](C& c) { return c.FCompositeThroughHarmonic && c.getChartInfo()->ComputPart.CompositeThroughHarmonic; }},
  };
  testing_support::LogScope log;  // the composite input reports that it cannot be computed
  for (bool composite : {false, true})
    for (const SetterCase& s : cases) {
      // Each case gets its own input and chart, so every option starts from its initial value and
      // no earlier setter has touched the counters. The input is declared before the chart that
      // holds a pointer to it and so is destroyed after it.
      auto info = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
      TChartObjects c(nullptr, info.get(), false);
      // The type changes only after the chart has been constructed, so the constructor still sees
      // the input as MakeInput() left it, and the setters see a composite.
      if (composite) info->SetChartType(ctContactComposite);
      CountingView view;
      TChartObjects* cell = nullptr;
      c.AddGraph(&view, &cell);
      for (int round = 0; round < 2; ++round) {
        // Round 0 brings a new value and round 1 the same value again. The second call must be
        // without effect unless the row says that the setter acts every time.
        const bool acts = round == 0 || s.sameValueActs;
        // Both counts are taken as differences, because constructing the chart, adding the view
        // and the round before may already have moved them.
        const int pending = c.GetPendingComputations();
        const int views = view.invalidations;
        c.FCusps[1] = 999;  // a recomputation of the houses puts the real cusp back
        s.set(c);
        EXPECT_TRUE(s.effect(c)) << s.name;
        EXPECT_EQ(c.GetPendingComputations() - pending, acts ? (composite ? s.pendingComposite : s.pending) : 0)
            << s.name << (composite ? " composite" : "") << " round " << round;
        EXPECT_EQ(view.invalidations - views, acts && s.invalidates ? 1 : 0) << s.name << " round " << round;
        EXPECT_EQ(c.FCusps[1] != 999, acts && s.housesRecomputed) << s.name << " round " << round;
      }
      // The view is declared after the chart and is destroyed before it, so it is detached here,
      // with the same view and cell that AddGraph() was given.
      c.RemoveGraph(&view, &cell);
    }
}

TEST_F(PlaneOptions, NegativeStartsSwitchTheirOptionOffAndNaNChangesNothing) {
  TChartObjects& c = *chart_;
  // The flags are written directly, so the checks below see only what the start setters do to
  // them.
  c.FUseDerivedHouses = c.FUsePlanetaricRelativeShift = c.FUseDerivedPlane = true;
  // Storing Mars first makes the -1 below a real change; a value equal to the stored one would be
  // ignored. The name is planted to show that the setter clears it as well.
  c.SetDerivedHousesStartPoint(oMar);
  c.FDerivedHousesStartPointName = "Mars";
  c.SetDerivedHousesStartPoint(-1);
  EXPECT_FALSE(c.FUseDerivedHouses);
  EXPECT_TRUE(c.FDerivedHousesStartPointName.empty());
  // The rule is "below 0", not "equal to -1": -2 here, and -5 and -0.5 further down, switch their
  // options off too.
  c.SetPlanetaricRelativeStartPoint(-2);
  EXPECT_FALSE(c.FUsePlanetaricRelativeShift);
  c.SetDerivedPlaneStartPoint(-1);  // equal to the stored -1: nothing happens
  EXPECT_TRUE(c.FUseDerivedPlane);
  // A stored 7 makes the next -1 differ from the stored value, so this time the option does go
  // off.
  c.SetDerivedPlaneStartPoint(7);
  c.SetDerivedPlaneStartPoint(-1);
  EXPECT_FALSE(c.FUseDerivedPlane);

  // A negative start still recomputes the houses.
  c.FUseDerivedHouses = c.FUsePlanetaricRelativeShift = c.FUseDerivedPlane = true;
  c.FCusps[1] = 999;
  c.SetDerivedHousesStart(-1);
  EXPECT_FALSE(c.FUseDerivedHouses);
  EXPECT_NE(c.FCusps[1], 999);
  c.SetPlanetaricRelativeShift(-5);
  EXPECT_FALSE(c.FUsePlanetaricRelativeShift);
  c.SetDerivedPlaneStart(-0.5);
  EXPECT_FALSE(c.FUseDerivedPlane);

  // NaN compares unequal to everything, itself included, so a plain "has it changed" test would
  // let it through. The last negative starts must still be stored, and the counter must not move.
  const int counter = c.GetChangeCounter();
  c.SetDerivedHousesStart(std::nan(""));
  c.SetPlanetaricRelativeShift(std::nan(""));
  c.SetDerivedPlaneStart(std::nan(""));
  EXPECT_EQ(c.FDerivedHousesStart, -1);
  EXPECT_EQ(c.FPlanetaricRelativeShift, -5);
  EXPECT_EQ(c.FDerivedPlaneStart, -0.5);
  EXPECT_EQ(c.GetChangeCounter(), counter);
  // No harmonic is a number that is not one.
  c.setNHarmonic(5);
  c.setNHarmonic(std::nan(""));
  EXPECT_EQ(c.getNHarmonic(), 5);
}

TEST_F(PlaneOptions, DerivedHousesFromAStartOrAStartPoint) {
  TChartObjects& c = *chart_;
  // Index 0 is unused, since houses count from 1. The houses are deliberately uneven (house 2 is
  // 35 wide, house 3 is 25), so equal sectors and shifted real cusps give different results.
  const double cusps[13] = {0, 10, 40, 75, 100, 130, 160, 190, 220, 255, 280, 310, 340};
  for (int k = 1; k <= 12; ++k) c.FCusps[k] = cusps[k];
  c.SetUseDerivedHouses(true);
  // Written directly, because SetDerivedHousesStart() recomputes the houses and would overwrite
  // the cusps planted above. SetUseDerivedHouses() leaves them alone.
  c.FDerivedHousesStart = 100;
  Recompute();  // plane 0 with houses: the ecliptic cusps
  for (int k = 1; k <= 12; ++k) EXPECT_DOUBLE_EQ(c.GetCuspLongValue(k), TChartObjects::Mod360(100 + 30 * (k - 1)));
  c.SetDerivedHousesAsEqualSectors(false);
  Recompute();
  // Without equal sectors the houses keep their widths and are turned so that cusp 1 falls on the
  // start. Cusp 3 becomes 100 + 75 - 10 = 165, where equal sectors gave 160; cusp 12 becomes 430,
  // which wraps to 70.
  for (int k = 1; k <= 12; ++k) EXPECT_DOUBLE_EQ(c.GetCuspLongValue(k), TChartObjects::Mod360(100 + cusps[k] - 10));
  // From an object: its plane longitude at every computation.
  c.SetDerivedHousesStartPoint(oMar);
  c.SetUseDerivedHouses(true);
  Recompute();
  // The computation writes the object's longitude into the start field, replacing the 100 stored
  // before.
  EXPECT_EQ(c.FDerivedHousesStart, c.getObjLongValue(oMar));
  EXPECT_DOUBLE_EQ(c.GetCuspLongValue(1), c.getObjLongValue(oMar));
  // An object number past the last one leaves the start; a start of 360 leaves the cusps.
  c.FDerivedHousesStartPoint = 99;
  // Again set through the field, so that the planted cusps survive. A usable start lies in [0,
  // 360), and objects are numbered 0 to 98, so neither value here may have an effect.
  c.FDerivedHousesStart = 360;
  Recompute();
  EXPECT_EQ(c.FDerivedHousesStart, 360);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), cusps[k]);
}

TEST_F(PlaneOptions, PlanetaryShiftPutsTheStartObjectOnTheAscendant) {
  TChartObjects& c = *chart_;
  c.SetUsePlanetaricRelativeShift(true);
  c.SetPlanetaricRelativeStartPoint(oJup);
  Recompute();  // plane 0 with houses: measured from the Ascendant
  // The shift is what must be added to Jupiter to reach the Ascendant. With the Ascendant at 20
  // and Jupiter at 100 it would be 280, as 100 + 280 wraps to 20.
  EXPECT_DOUBLE_EQ(c.FPlanetaricRelativeShift,
                   TChartObjects::Mod360(c.getObjLongValue(oAsc) - c.getObjLongValue(oJup)));
  // Setting the plane raises the change counter itself, so no Recompute() is needed. With Jupiter
  // at 100 the shift from 0 would be 260.
  c.setPlaneType(9);  // pure: from 0
  c.ComputeCoordinates(9);
  EXPECT_DOUBLE_EQ(c.FPlanetaricRelativeShift, TChartObjects::Mod360(-c.getObjLongValue(oJup)));
  // A shift set by hand lasts until the next computation.
  c.SetPlanetaricRelativeShift(3);
  Recompute();
  EXPECT_DOUBLE_EQ(c.FPlanetaricRelativeShift, TChartObjects::Mod360(-c.getObjLongValue(oJup)));
}

// Derived plane, then dwadasamsa, then harmonic; objects without a position stay without one.
TEST_F(PlaneOptions, DerivedPlaneDwadasamsaAndHarmonicInTurn) {
  TChartObjects& c = *chart_;
  c.setPlaneType(9);
  // Plane 9 takes its values straight from the ecliptic longitudes, so the planted positions can
  // be followed by hand: 151 - 120 = 31, and cusp 1 goes from 0 to 240.
  c.setObjLongitude(oMar, 151);
  c.setObjLongitude(oJup, 100);
  c.SetUseDerivedPlane(true);
  c.SetDerivedPlaneStart(120);
  Recompute();
  EXPECT_NEAR(c.getObjLongValue(oMar), 31, 1e-12);
  EXPECT_NEAR(c.GetCuspLongValue(1), 240, 1e-12);
  c.SetDwadaChart(true);
  Recompute();
  EXPECT_NEAR(c.getObjLongValue(oMar), 42, 1e-9);  // 1.0 into the first dwad of Taurus
  // The dwadasamsa step sets the cusps to equal sectors from 0, so the 240 of the derived plane is
  // gone.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), 30.0 * (k - 1));
  c.setHarmonicChart(true);
  c.setNHarmonic(2);
  Recompute();
  // Mars goes 151 to 31 to 42 to 84. Taking off the 120 last would give 204 instead, so this fixes
  // the shift as the first step.
  EXPECT_NEAR(c.getObjLongValue(oMar), 84, 1e-9);
  c.SetUseDerivedPlane(false);
  c.SetDwadaChart(false);
  c.setNHarmonic(4);
  Recompute();
  EXPECT_NEAR(c.getObjLongValue(oJup), 40, 1e-9);  // 100 in the fourth harmonic
  // An object without a position: a 0 from its -1 would pretend one.
  c.FObjLongValue[90] = -1;
  // Called directly, because Recompute() would first fill the plane values anew and lose the
  // planted -1.
  c.ComputeHarmonicChart(4);
  EXPECT_EQ(c.getObjLongValue(90), -1);
  // A composite computed through the harmonic keeps its longitudes.
  c.FCompositeHarmonicApplied = true;
  const double jupiter = c.getObjLongValue(oJup);
  // With the flag set only the objects are spared: the new harmonic number is still stored and the
  // cusps are still set to equal sectors.
  c.ComputeHarmonicChart(3);
  EXPECT_EQ(c.getObjLongValue(oJup), jupiter);
  EXPECT_EQ(c.getNHarmonic(), 3);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), 30.0 * (k - 1));
}

TEST_F(PlaneOptions, DwadasamsaOfTheEclipticAndOfTheCorvatineCircle) {
  TChartObjects& c = *chart_;
  c.setObjLongitude(90, -1);
  c.DwadasamsasCoords();
  for (int o : {1, 2, 5}) EXPECT_EQ(c.getObjLongValue(o), Dwadasamsa(c.getObjLongitude(o))) << o;
  EXPECT_EQ(c.getObjLongValue(90), -1);
  c.ComputeCoordinates(1);
  double circle[99];
  // The circle's values are copied because the return to plane 0 overwrites them.
  // HouseCorvatineDwadasamsasCoords() must then find the circle by itself, not reuse what the
  // current plane holds.
  for (int o = 0; o < 99; ++o) circle[o] = c.getObjLongValue(o);
  c.ComputeCoordinates(0);
  c.HouseCorvatineDwadasamsasCoords();
  for (int o : {1, 2, 5, 19}) EXPECT_EQ(c.getObjLongValue(o), Dwadasamsa(circle[o])) << o;
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), 30.0 * (k - 1));
}

// ---- Names ----

struct PlaneName {
  const char* english;
  const char* polish;  // UTF-8 here; the program's texts are Windows-1250
  const char* letters;
};

// The row index is the plane number, 0 to 39, so the order matters and equal rows belong to
// different planes. Texts are compared exactly, down to brackets and double spaces. The last row
// is the fallback for numbers without a name.
const PlaneName kNames[] = {
    {"Ecliptic", "Ekliptyka", "e"},
    {"Equal houses (Corvatine)", "Równe domy (Corvatine)", "s"},
    {"Syderial zodiac", "'Zodiak' syderyczny", "fe"},
    {"Equatorial zodiac", "Zodiak stały na równiku", "fr"},
    {"First equatorial", "Koło godzinne", "ha"},
    {"First equatorial with houses", "Koło godzinne z domami", "ha"},
    {"Equal houses (Campanus)", "Pierwszy wertykał (Campanus)", "c"},
    {"Equal houses (Regiomontanus)", "Równe domy (Regiomontanus)", "r"},
    {"Sektory na równiku", "Sektory na równiku", "su"},
    {"Ecliptic only", "Tylko ekliptyka", "e"},
    {"Equal houses (Corvatine)", "Równe domy (Corvatine)", "s"},
    {"Equal houses (Campanus)", "Pierwszy wertykał (Campanus)", "c"},
    {"Equal houses (Regiomontanus)", "Równe domy (Regiomontanus)", "r"},
    {"Equal houses (Placidus)", "Równe domy (Placidus)", "p"},
    {"Equal houses (Koch)", "Równe domy (Koch)", "k"},
    {"Equal houses (Equal from Asc)", "Równe domy (Równe od Asc)", "?"},
    {"Equal houses (Equal from MC)", "Równe domy (Równe od MC)", "?"},
    {"Equal houses (Vedic Equal from Asc)", "Równe domy (Vedic Równe od Asc)", "v"},
    {"Horizon (ENWS)", "Horyzont (ENWS)", "h"},
    {"Equal houses (Placidus)", "Pł. domów Placidusa", "p"},
    {"Equal houses (Koch)", "Równe domy (Koch)", "k"},
    {"Equal from Asc", "Równe od Asc", "?"},
    {"Equal from MC", "Równe od MC", "?"},
    {"Vedic Equal from Asc", "Vedic Równe od Asc", "v"},
    {"Horizon (ENWS)", "Horyzont ENWS", "h"},
    {"Equal houses (Topocentryczne)", "Równe domy  (Topocentryczne)", "t"},
    {"Equal houses (Topocentryczne)", "Równe domy (Topocentryczne)", "t"},
    {"Syderial zodiac", "'Zodiak' syderyczny", "fe"},
    {"Moon orbit plane", "Orbita Księżyca", "m"},
    {"Equal houses (Moon orbit plane)", "Równe domy (orbita Księżyca)", "m"},
    {"Equator", "Równik", "q"},
    {"Euqator", "Równik", "q"},
    {"Equatorial zodiac", "Zodiak stały na równiku", "fr"},
    {"Negative Moon orbit plane", "Negatywna orbita Księżyca", "mn"},
    {"Equal houses (Negative Moon orbit plane)", "Równe domy (neg. orbita Księżyca)", "mn"},
    {"Equal houses (Porphyry)", "Rozciągniecie Porfiriusza", "o"},
    {"Equal houses (Porphyry)", "Rozciągnięcie Porfiriusza", "o"},
    {"Asc Whole Sign", "Równe od 0 znaku Asc", "ws"},
    {"Equal houses (Asc Whole Sign)", "Równe od 0 znaku Asc)", "ws"},
    {"TODO", "TODO", "?"},
};

// Indexed by the pure plane number, 0 to 19. The letters column is not read for this table.
const PlaneName kPureNames[] = {
    {"Ecliptic", "Ekliptyka", ""},
    {"Corvatine", "Corvatine", ""},
    {"First equatorial", "Pierwszy równikowy", ""},
    {"Campanus", "Campanus", ""},
    {"Regiomontanus", "Regiomontanus", ""},
    {"Placidus", "Placidus", ""},
    {"'Topocentric'", "'Topocentryczne'", ""},
    {"Koch", "Koch", ""},
    {"Porphyry", "Porfiriusz", ""},
    {"'Equal (Asc)'", "'Równe od Asc'", ""},
    {"'Equal (MC)'", "'Równe od MC'", ""},
    {"'Equal Vedic'", "'Równe Vedic'", ""},
    {"'Asc Whole Sign'", "'Równe od 0 znaku Asc'", ""},
    {"Horizon (ENWS)", "Horyzont (ENWS)", ""},
    {"Moon Orbit", "Orbita Księżyca", ""},
    {"Equator", "Równik", ""},
    {"Syderial Ecliptic", "Syder. ekliptyka", ""},
    {"Syderial Equator", "Syder. równik", ""},
    {"Reversed Moon Orbit", "Negatywna orbita Księżyca", ""},
    {"", "NONE", ""},
};

using PlaneNames = CalcTest;

TEST_F(PlaneNames, EveryPlaneInBothLanguages) {
  // The value 2 separates the two rules: under it plane 0 is still "Ecliptic", while pure plane 0
  // is already "Ekliptyka".
  for (unsigned char polish : {0, 1, 2}) {
    Qor_Use_Polish_Lang_Ver = polish;
    for (int p = 0; p <= 39; ++p) {
      const auto plane = static_cast<TChartObjects::TPlaneType>(p);
      // Only exactly 1 chooses the Polish display names.
      const std::string want = polish == 1 ? kNames[p].polish : kNames[p].english;
      EXPECT_EQ(host::Win1250ToUtf8(TChartObjects::_GetStrPlane(plane)), want) << "plane " << p;
      EXPECT_EQ(TChartObjects::_GetStrPlaneLetters(plane), kNames[p].letters) << "plane " << p;
    }
    // 200 lies far past the last plane, so the lookup must fall back instead of reading beyond its
    // names.
    EXPECT_EQ(TChartObjects::_GetStrPlane(200), "TODO");
    EXPECT_EQ(TChartObjects::_GetStrPlaneLetters(200), "?");
    for (int n = 0; n <= 19; ++n) {
      // Any value but 0 chooses the Polish pure-plane names.
      const std::string want = polish != 0 ? kPureNames[n].polish : kPureNames[n].english;
      EXPECT_EQ(host::Win1250ToUtf8(TChartObjects::_getPurePlaneName(static_cast<TChartObjects::TPurePlaneType>(n))),
                want)
          << "pure plane " << n;
    }
    // The label's word is the string table's in every language.
    EXPECT_EQ(TChartObjects::_GetStrHarmonic(4.0), "4 harmonic");
    EXPECT_EQ(TChartObjects::_GetStrHarmonic(2.5), "2.5 harmonic");
    EXPECT_EQ(TChartObjects::_GetStrHarmonic(-3), "-3 harmonic");
    // 1e20 is too large for a 64-bit integer, so the label must match the general number
    // formatting rather than a whole-number conversion.
    EXPECT_EQ(TChartObjects::_GetStrHarmonic(1e20), host::FloatToStr(1e20) + " harmonic");
    EXPECT_EQ(TChartObjects::_GetStrHarmonic(std::nan("")), "NAN harmonic");
  }
  // The Polish texts are Windows-1250 bytes.
  Qor_Use_Polish_Lang_Ver = 1;
  // Checked byte by byte, independent of the converter used above. A hex escape runs on through
  // every hex digit, so a letter from a to f straight after one would be swallowed; y, w and the
  // full stop end it.
  EXPECT_EQ(TChartObjects::_GetStrPlane(28), "Orbita Ksi\xEA\xBFyca");
  EXPECT_EQ(TChartObjects::_GetStrPlane(19), "P\xB3. dom\xF3w Placidusa");
}

}  // namespace
