#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "calc/CalcFixture.h"
#include "core/AstroUtil.h"
#include "core/Chartsettings.h"
#include "houses/Housesystems.h"
#include "houses/Planes.h"

using namespace calctest;

namespace {

double AngDiff(double a, double b) { return std::fabs(swe_difdeg2n(a, b)); }

// Angular distance of two polar points (degrees).
double Separation(double l1, double b1, double l2, double b2) {
  const double r = 3.14159265358979323846 / 180;
  const double c = std::sin(b1 * r) * std::sin(b2 * r) + std::cos(b1 * r) * std::cos(b2 * r) * std::cos((l1 - l2) * r);
  return std::acos(std::clamp(c, -1.0, 1.0)) / r;
}

class ChartPlanes : public OneChartTest {
 protected:
  void ExpectEqualCusps() {
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(chart_->GetCuspLongValue(k), 30.0 * (k - 1)) << k;
  }
};

TEST_F(ChartPlanes, EveryPlaneDispatches) {
  testing_support::LogScope log;
  TChartObjects& c = *chart_;
  for (int p = 0; p <= 40; ++p) {
    const auto group = c.ComputeCoordinates(static_cast<TPlaneType>(p));
    const int expected = p == 8 ? 31 : p;
    EXPECT_EQ(c.getPlaneType(), expected);
    EXPECT_EQ(info_->ComputPart.PlaneType, expected);
    EXPECT_EQ(group, TChartObjects::ReturnCoordinateGroup(static_cast<TPlaneType>(expected)));
    EXPECT_EQ(c.GetChangeCounter(), 0);
    if (const TPlaneRow* row = PlaneRow(static_cast<TPlaneType>(expected))) {
      EXPECT_EQ(c.GetIsPurePlane(), row->isPure) << p;
      EXPECT_EQ(c.GetPurePlaneType(), row->pure) << p;
      if (row->isPure) ExpectEqualCusps();
    }
  }
  EXPECT_TRUE(log.lines().empty());
}

// Both columns of every plane: which transform runs (seen in the Sun's plane longitude, against
// outside oracles) and how the four axes are marked. Column B of a pure plane is reached as the
// plane state allows it: the stored flag cleared without a change of plane.
TEST_F(ChartPlanes, EveryPlaneRunsItsTransformAndMarksItsAxes) {
  TChartObjects& c = *chart_;
  // Transform per plane 0..38: E ecliptic, S sidereal ecliptic, Z sidereal equator, F first
  // equatorial, V first vertical, M equal from MC, W Asc whole sign, Q equator, H horizon,
  // L Moon orbit, R reversed Moon orbit, 1 the Corvatine circle, a lower-case letter the house
  // position in the system of that letter, '.' no transform (no value).
  const std::string transformA = std::string("E1SZFFVr?E") + "1VrpkeMvHp" + "keMvHttSLL" + "QQZRRooWW";
  const std::string transformB = std::string("E1SZFFVr?E") + "1crpkeMvHp" + "keMvHtt.LL" + "QQZRRooWW";
  // Axes: y exist, n do not exist, - left as they were.
  const std::string axesA = std::string("yn-ynnnn?y") + "nnnnnnnnyn" + "nnnnynn-nn" + "yyynnnnyy";
  const std::string axesB = std::string("ynyynnnn?y") + "yyyyyyyyyn" + "nnnnynyynn" + "yyynnnyny";

  const double lon = c.getObjLongitude(1), lat = c.getObjLatitude(1);
  const double ra = c.getObjRightAsc(1), decl = c.getObjDeclin(1), ra22 = c.getObjRightAsc(22);
  const double jd = info_->GetChartJD();
  const auto rotated = [](double l, double b, double angle, double& outL, double& outB) {
    double in[3] = {l, b, 1}, out[3];
    swe_cotrans(in, out, angle);
    outL = out[0];
    outB = out[1];
  };
  const auto check = [&](int p, char kind, double value) {
    const double incl = c.GetMoonOrbitObliquity() * 180 / M_PI;
    double l = 0, b = 0;
    switch (kind) {
      case 'E': EXPECT_LT(AngDiff(value, lon), 1e-12) << p; break;
      case 'S': EXPECT_LT(AngDiff(value, lon + c.GetAyanamsa()), 1e-12) << p; break;
      case 'Z': EXPECT_LT(AngDiff(value, ra + c.GetEquatorialAyanamsa()), 1e-12) << p; break;
      case 'F': EXPECT_LT(AngDiff(value, ra - ra22 - 90), 1e-12) << p; break;
      case 'V':
        rotated(TChartObjects::Mod360(ra - ra22 - 90), decl, -40.7, l, b);
        EXPECT_LT(AngDiff(value, l), 1e-9) << p;
        break;
      case 'M': EXPECT_LT(AngDiff(value, lon - (c.FMC + 90)), 1e-12) << p; break;
      case 'W': EXPECT_LT(AngDiff(value, lon - 30 * std::floor(c.FAscendant / 30)), 1e-12) << p; break;
      case 'Q': EXPECT_EQ(value, ra) << p; break;
      case 'H': {
        double geo[3] = {-74.0, 40.7, 0}, xin[3] = {lon, lat, 1}, xaz[3];
        swe_azalt(jd, SE_ECL2HOR, geo, 1013.25, 10, xin, xaz);
        EXPECT_LT(AngDiff(value, 270 - xaz[0]), 0.01) << p;
        break;
      }
      case 'L':
      case 'R':
        rotated(TChartObjects::Mod360(lon - c.getObjLongitude(15)), lat, incl, l, b);
        EXPECT_LT(AngDiff(value, kind == 'L' ? l : 360 - l), 1e-9) << p;
        break;
      case '1': {
        double eq[3] = {ra, decl, 1}, ecl[3];
        swe_cotrans(eq, ecl, c.getObliquity());
        char serr[256];
        const double pos = swe_house_pos(c.GetRAMC(), 40.7, c.getObliquity(), 'U', ecl, serr);
        EXPECT_LT(AngDiff(value, (pos - 1) * 30), 3e-7) << p;
        break;
      }
      case '.': EXPECT_EQ(value, -1) << p << " ran a transform"; break;
      default: {
        double x[2] = {lon, lat};
        char serr[256];
        const char letter = static_cast<char>(kind - 32);
        const double pos = swe_house_pos(c.GetRAMC(), 40.7, c.getObliquity(), letter, x, serr);
        EXPECT_LT(AngDiff(value, (pos - 1) * 30), 1e-9) << p << " " << letter;
        break;
      }
    }
  };

  for (int p = 0; p <= 38; ++p) {
    if (p == 8) continue;
    for (bool withHouses : {false, true})
      for (bool before : {false, true}) {
        c.ComputeCoordinates(static_cast<TPlaneType>(p));
        ASSERT_EQ(c.getPlaneType(), p);
        const int pure = c.GetPurePlaneType();
        c.SetIsPurePlane(!withHouses);
        c.FHouseSystemTable[0][pure] = hsCorvatine;
        if (before)
          c.AxesObjectsHaveMeaning();
        else
          c.AxesObjectsHaveNoMeaning();
        c.setObjLongValue(1, -1234.5);
        c.SetChangeCounter(1);
        c.ComputeCoordinates(static_cast<TPlaneType>(p));
        ASSERT_EQ(c.getPlaneType(), p);
        const char axes = (withHouses ? axesB : axesA)[p];
        const bool expected = axes == '-' ? before : axes == 'y';
        for (int o = 19; o <= 22; ++o)
          EXPECT_EQ(c.GetObjMeaning(o), expected) << "plane " << p << (withHouses ? " B" : " A") << " object " << o;
        check(p, (withHouses ? transformB : transformA)[p], c.getObjLongValue(1));
        if (!withHouses) ExpectEqualCusps();
        c.SetIsPurePlane(false);
      }
  }
  // The first vertical is the prime vertical: the zenith (the MC object's declination) lies on it.
  c.ComputeCoordinates(6);
  EXPECT_NEAR(c.getObjLatValue(22), 0, 1e-9);
}

TEST_F(ChartPlanes, PlaneEightBecomesTheEquatorWithCorvatineSectors) {
  TChartObjects& c = *chart_;
  c.SetActiveObjects(23, true);
  c.SetActiveObjects(24, true);
  c.ComputeChart();
  ASSERT_TRUE(c.IsObjectActive(23));
  c.ComputeCoordinates(8);
  EXPECT_EQ(c.getPlaneType(), 31);
  EXPECT_FALSE(c.GetIsPurePlane());
  EXPECT_EQ(c.FHouseSystemTable[0][15], hsCorvatine);
  for (int o = 0; o < 99; ++o) {
    EXPECT_EQ(c.getObjLongValue(o), c.getObjRightAsc(o));
    EXPECT_EQ(c.getObjLatValue(o), c.getObjDeclin(o));
  }
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), c.GetCuspRightAsc(k));
  for (int k = 1; k <= 144; ++k) EXPECT_EQ(c.GetCuspSecDwLongVal(k), c.GetSecDwadasOnEqu(k));
  EXPECT_FALSE(c.IsObjectActive(23));
  EXPECT_FALSE(c.IsObjectActive(24));
  // The equator without houses restores the Vertex and shows equal sectors.
  c.ComputeCoordinates(30);
  EXPECT_TRUE(c.IsObjectActive(23));
  ExpectEqualCusps();
  EXPECT_EQ(c.getObjLongValue(1), c.getObjRightAsc(1));
}

TEST_F(ChartPlanes, ChangeCounterAndCache) {
  TChartObjects& c = *chart_;
  c.ComputeCoordinates(0);
  EXPECT_EQ(c.GetChangeCounter(), 0);
  c.setObjLongValue(1, 12.5);
  c.ComputeCoordinates(0);
  EXPECT_EQ(c.getObjLongValue(1), 12.5);  // nothing recomputed
  c.setPlaneType(0);
  EXPECT_GT(c.GetChangeCounter(), 0);
  c.ComputeCoordinates(0);
  EXPECT_EQ(c.getObjLongValue(1), c.getObjLongitude(1));
  // Without a chart input only the plane number moves.
  TChartObjects bare(nullptr);
  bare.setObjLongValue(1, 7);
  bare.ComputePlane(nullptr, 8);
  EXPECT_EQ(bare.getPlaneType(), 31);
  EXPECT_EQ(bare.getObjLongValue(1), 7);
}

TEST_F(ChartPlanes, EclipticPlanes) {
  TChartObjects& c = *chart_;
  c.setObjLongitude(90, -1);  // an object without position
  c.setPlaneType(0);
  c.ComputeCoordinates(0);
  EXPECT_EQ(c.getObjLongValue(90), -1);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), c.GetCuspLongitude(k));
  c.ComputeCoordinates(9);
  EXPECT_EQ(c.getObjLongValue(90), 359);
  EXPECT_EQ(c.getObjLongValue(1), c.getObjLongitude(1));
  ExpectEqualCusps();

  c.ComputeCoordinates(2);
  const double a = c.GetAyanamsa();
  EXPECT_NE(a, 0);
  EXPECT_EQ(c.getObjLongValue(0), c.getObjLongitude(0));
  EXPECT_LT(AngDiff(c.getObjLongValue(1), c.getObjLongitude(1) + a), 1e-12);
  EXPECT_LT(AngDiff(c.GetCuspLongValue(1), c.GetCuspLongitude(1) + a), 1e-12);
  EXPECT_LT(AngDiff(c.GetCuspSecDwLongVal(2), 2.5 + a), 1e-12);
  EXPECT_LT(AngDiff(c.ObjectPositionOnPlane(oSun), c.getObjLongitude(1) + a), 1e-12);

  c.ComputeCoordinates(16);  // equal houses from MC + 90 (the table has no houses for it)
  const double s = TChartObjects::Mod360(c.FMC + 90);
  EXPECT_LT(AngDiff(c.getObjLongValue(3), c.getObjLongitude(3) - s), 1e-12);
  EXPECT_EQ(c.getObjLatValue(3), 0);
  ExpectEqualCusps();

  c.FAscendant = 45.7;
  c.setPlaneType(38);
  c.ComputeCoordinates(38);
  EXPECT_LT(AngDiff(c.getObjLongValue(1), c.getObjLongitude(1) - 30), 1e-12);
  EXPECT_EQ(c.getObjLatValue(1), c.getObjDeclin(1));
  c.FAscendant = 359.9;
  c.ComputeCoordinates(37);
  EXPECT_LT(AngDiff(c.getObjLongValue(1), c.getObjLongitude(1) - 330), 1e-12);
}

TEST_F(ChartPlanes, EquatorialPlanes) {
  TChartObjects& c = *chart_;
  const double r = c.getObjRightAsc(22), e = c.GetEquatorialAyanamsa();
  for (int p : {3, 32}) {
    c.ComputeCoordinates(static_cast<TPlaneType>(p));
    EXPECT_LT(AngDiff(c.getObjLongValue(19), r + 90 + e), 1e-12);
    EXPECT_LT(AngDiff(c.getObjLongValue(21), r + 270 + e), 1e-12);
    EXPECT_LT(AngDiff(c.getObjLongValue(5), c.getObjRightAsc(5) + e), 1e-12);
    ExpectEqualCusps();  // no houses in the table for it
    EXPECT_FALSE(c.IsObjectActive(23));
  }
  c.ComputeCoordinates(4);
  EXPECT_EQ(c.getObjLongValue(19), 0);
  EXPECT_EQ(c.getObjLongValue(21), 180);
  EXPECT_EQ(c.getObjLatValue(19), 0);
  EXPECT_LT(AngDiff(c.getObjLongValue(22), 270), 1e-9);  // the meridian
  // First equatorial with houses: the equal divisions turned by the latitude of the houses.
  c.ComputeCoordinates(5);
  c.FHouseSystemTable[0][2] = hsCorvatine;
  c.setPlaneType(5);
  c.ComputeCoordinates(5);
  for (int k = 1; k <= 12; ++k) {
    double lon = 30.0 * (k - 1) * M_PI / 180, lat = 0;
    TAstroUtil::SphCoorTran(&lon, &lat, -40.7 * M_PI / 180);
    EXPECT_NEAR(c.GetCuspLongValue(k), lon * 180 / M_PI, 1e-9) << k;
  }
  // First vertical: a rotation, so distances between objects stay.
  c.ComputeCoordinates(6);
  for (int o : {2, 4, 6}) {
    EXPECT_NEAR(Separation(c.getObjLongValue(1), c.getObjLatValue(1), c.getObjLongValue(o), c.getObjLatValue(o)),
                Separation(c.getObjRightAsc(1), c.getObjDeclin(1), c.getObjRightAsc(o), c.getObjDeclin(o)), 1e-9);
  }
}

TEST_F(ChartPlanes, EquatorAndMidheavenVariants) {
  TChartObjects& c = *chart_;
  c.EquatorOnlyCoords(15);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), 15 + 30.0 * (k - 1));
  EXPECT_EQ(c.getObjLongValue(4), c.getObjRightAsc(4));
  // The equator plane's entry hsEcliptic keeps whatever cusps were there.
  c.FHouseSystemTable[0][15] = hsEcliptic;
  c.EquatorCoords(true);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), 15 + 30.0 * (k - 1));
  // Equal houses from MC + 90 with houses: the cusps turn with the objects.
  c.FHouseSystemTable[0][10] = hsEqualMC;
  c.setPlaneType(16);
  c.ComputeCoordinates(16);
  const double s = TChartObjects::Mod360(c.FMC + 90);
  for (int k = 1; k <= 12; ++k) EXPECT_LT(AngDiff(c.GetCuspLongValue(k), 30.0 * (k - 1) - s), 1e-12);
  EXPECT_LT(AngDiff(c.getObjLongValue(22), c.getObjLongitude(22) - s), 1e-12);
}

TEST_F(ChartPlanes, HorizonPlaneAgainstTheLibrary) {
  TChartObjects& c = *chart_;
  c.ComputeCoordinates(18);
  ExpectEqualCusps();
  const double jd = info_->GetChartJD();
  for (int o : {1, 2, 4, 5, 6}) {
    double geo[3] = {-74.0, 40.7, 0};
    double xin[3] = {c.getObjLongitude(o), c.getObjLatitude(o), 1}, xaz[3];
    swe_azalt(jd, SE_ECL2HOR, geo, 1013.25, 10, xin, xaz);
    // The frame's mean sidereal time against the library's apparent one.
    EXPECT_LT(AngDiff(c.getObjLongValue(o), 270 - xaz[0]), 0.01) << o;
    EXPECT_NEAR(c.getObjLatValue(o), xaz[1], 0.01) << o;
  }
  EXPECT_NEAR(c.getObjLatValue(19), 0, 1e-9);  // the Ascendant is on the horizon
  EXPECT_NEAR(c.getObjLatValue(21), 0, 1e-9);
  c.FHouseSystemTable[0][13] = hsCorvatine;
  c.ComputeCoordinates(24);  // with houses: the sign starts on the horizon
  double lon, lat;
  double ra = c.getObjLongitude(22) * M_PI / 180, de = 0;
  TAstroUtil::SphCoorTran(&ra, &de, c.getObliquityHouses() * M_PI / 180);
  HorizonPlanePoint(90, 0, c.getObliquityHouses(), ra * 180 / M_PI, 40.7, lon, lat);
  EXPECT_NEAR(c.GetCuspLongValue(4), lon, 1e-9);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(c.GetCuspLongValue(k) >= 0 && c.GetCuspLongValue(k) < 360);
}

TEST_F(ChartPlanes, MoonOrbitPlanes) {
  TChartObjects& c = *chart_;
  ASSERT_GT(c.GetMoonOrbitObliquity(), 0.08);
  for (int p : {28, 29, 33, 34}) {
    c.ComputeCoordinates(static_cast<TPlaneType>(p));
    EXPECT_LT(std::fabs(c.getObjLatValue(2)), 0.2) << p;
    EXPECT_NEAR(c.getObjLongValue(15), p >= 33 ? 0 : 0, 1e-9);  // the node is the origin
  }
  c.ComputeCoordinates(28);
  const double moon = c.getObjLongValue(2);
  c.ComputeCoordinates(33);
  EXPECT_LT(AngDiff(c.getObjLongValue(2), 360 - moon), 1e-12);
  ExpectEqualCusps();
  // With houses (the table entry set): the cusps are the orbit's divisions, the axes on them.
  c.FHouseSystemTable[0][14] = hsCorvatine;
  c.setPlaneType(29);
  c.ComputeCoordinates(29);
  for (int k = 1; k <= 12; ++k) {
    double l, b;
    LunarPlanePoint(30.0 * (k - 1), 0, 0, c.GetMoonOrbitObliquity(), false, l, b);
    EXPECT_NEAR(c.GetCuspLongValue(k), l, 1e-12);
  }
  EXPECT_EQ(c.getObjLongValue(19), c.GetCuspLongValue(1));
  EXPECT_EQ(c.getObjLongValue(22), c.GetCuspLongValue(10));
}

TEST_F(ChartPlanes, DerivedShiftHarmonicAndDwadasamsa) {
  TChartObjects& c = *chart_;
  c.FUseDerivedPlane = true;
  c.FDerivedPlaneStart = 120;
  c.setObjLongitude(3, 150);
  c.setPlaneType(9);
  c.ComputeCoordinates(9);
  EXPECT_NEAR(c.getObjLongValue(3), 30, 1e-12);
  EXPECT_NEAR(c.GetCuspLongValue(1), 240, 1e-12);
  c.FUseDerivedPlane = false;

  c.FUseDerivedHouses = true;
  c.FDerivedHousesStart = 100;
  c.setPlaneType(9);
  c.ComputeCoordinates(9);
  for (int k = 1; k <= 12; ++k) EXPECT_NEAR(c.GetCuspLongValue(k), TChartObjects::Mod360(100 + 30 * (k - 1)), 1e-12);
  c.FDerivedHousesStart = 360;  // out of range: unchanged
  c.setPlaneType(9);
  c.ComputeCoordinates(9);
  ExpectEqualCusps();
  c.FUseDerivedHouses = false;

  c.FUsePlanetaricRelativeShift = true;
  c.FPlanetaricRelativeStartPoint = 3;
  c.setPlaneType(0);
  c.ComputeCoordinates(0);  // with houses: measured from the Ascendant
  EXPECT_NEAR(c.FPlanetaricRelativeShift, TChartObjects::Mod360(c.getObjLongValue(19) - 150), 1e-12);
  c.ComputeCoordinates(9);  // pure: from 0
  EXPECT_NEAR(c.FPlanetaricRelativeShift, 210, 1e-12);
  c.FUsePlanetaricRelativeShift = false;

  c.FDwadaChart = true;
  c.setObjLongitude(3, 31.0);
  c.setPlaneType(9);
  c.ComputeCoordinates(9);
  EXPECT_NEAR(c.getObjLongValue(3), 42.0, 1e-9);
  c.FDwadaChart = false;

  c.setHarmonicChart(true);
  c.setNHarmonic(4);
  c.setObjLongitude(3, 100);
  c.ComputeCoordinates(9);
  EXPECT_NEAR(c.getObjLongValue(3), 40, 1e-9);
  ExpectEqualCusps();
}

TEST_F(ChartPlanes, GroupsLettersAndPlaneState) {
  for (int p = 0; p <= 40; ++p) {
    const bool signs = p == 0 || p == 2 || p == 9 || p == 27;
    EXPECT_EQ(TChartObjects::ReturnCoordinateGroup(static_cast<TPlaneType>(p)), signs ? 0 : 1) << p;
  }
  const std::string letters = "UPKRCO?X??BE??VS?H";
  for (int s = 0; s <= hsEcliptic; ++s) {
    const bool has = s < 18 && letters[s] != '?';
    EXPECT_EQ(TChartObjects::IsSwephHouseSys(static_cast<THouseSystem>(s)), has) << s;
    EXPECT_EQ(TChartObjects::GetSwephHouseSys(static_cast<THouseSystem>(s)), has ? letters[s] : 'U') << s;
  }
  TChartObjects::TPurePlaneType pure = 77;
  bool isPure = true;
  TChartObjects::ParsePlaneTypeToPurePlaneType(8, pure, isPure);
  EXPECT_EQ(pure, 77);
  EXPECT_TRUE(isPure);
  TChartObjects::TPlaneType plane = 0;
  TChartObjects::ParsePurePlaneTypeToPlaneType(25, true, plane);
  EXPECT_EQ(plane, 9);
  EXPECT_EQ(chart_->GetPurePlaneType(8), 0);
  EXPECT_TRUE(TChartObjects::IsEqualPlaneType(31));
  EXPECT_FALSE(TChartObjects::IsEqualPlaneType(8));
  // The flag can disagree with the plane until the plane changes.
  chart_->ComputeCoordinates(0);
  chart_->SetIsPurePlane(true);
  EXPECT_EQ(chart_->getPlaneType(), 0);
  EXPECT_TRUE(chart_->GetIsPurePlane());
  chart_->ComputeCoordinates(0);
  ExpectEqualCusps();  // column A through the stored flag
  EXPECT_EQ(chart_->ObjectPositionOnPlane(oSun), chart_->getObjLongitude(1));
}

// Switching through every plane in a random order gives, plane by plane, what a fresh chart set
// directly to that plane gives: no value is left over from the plane before, and every value is
// finite or -1.
TEST_F(CalcTest, EveryPlaneForgetsThePlaneBefore) {
  std::mt19937 random(1987);
  for (double lat : {-45.0, 0.0, 52.25, 60.0})
    for (bool houses : {false, true}) {
      auto info = MakeInput(2011, 3, 20, 23, 21, 0, 19.9, lat);
      // Houses for every plane, and the ecliptic by house positions; the equator's entry is
      // Corvatine beforehand, as plane 8 leaves it.
      const auto setUp = [&](TChartObjects& c) {
        for (int n = 0; n < 19; ++n) c.FHouseSystemTable[0][n] = houses ? (n == 0 ? hsPlacidus : hsKoch) : hsNull;
        c.FHouseSystemTable[0][0] = houses ? hsPlacidus : hsCorvatine;
        c.FHouseSystemTable[0][15] = hsCorvatine;
        c.FEclPosByHouseLatCircle = houses;
        c.SetActivateAllObjects(true);
      };
      TChartObjects c(nullptr, true);
      setUp(c);
      c.setChartInfo(info.get());
      c.SetRefreshLater(false);
      std::vector<int> order;
      for (int p = 0; p <= 39; ++p) order.push_back(p);
      std::shuffle(order.begin(), order.end(), random);
      for (int p : order) {
        const auto plane = static_cast<TChartObjects::TPlaneType>(p);
        c.setPlaneType(plane);
        c.ComputeCoordinates(plane);
        // Its own input: attaching takes the input's plane with the flag cleared.
        auto freshInfo = MakeInput(2011, 3, 20, 23, 21, 0, 19.9, lat);
        TChartObjects fresh(nullptr, true);
        setUp(fresh);
        fresh.setChartInfo(freshInfo.get());
        fresh.SetRefreshLater(false);
        fresh.setPlaneType(plane);
        fresh.ComputeCoordinates(plane);
        ASSERT_EQ(c.getPlaneType(), fresh.getPlaneType());
        for (int o = 0; o < 99; ++o) {
          const double lon = c.FObjLongValue[o];
          EXPECT_TRUE(lon == -1 || (std::isfinite(lon) && lon > -1)) << p << " " << o << " " << lon;
          EXPECT_TRUE(std::isfinite(c.FObjLatValue[o])) << p << " " << o;
        }
        for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(c.GetCuspLongValue(k))) << p;
        // A number past the last plane takes the branch of the flag the plane before left.
        if (p > 38) continue;
        for (int o = 0; o < 99; ++o) {
          ASSERT_EQ(c.FObjLongValue[o], fresh.FObjLongValue[o]) << "lat " << lat << " plane " << p << " object " << o;
          ASSERT_EQ(c.FObjLatValue[o], fresh.FObjLatValue[o]) << "lat " << lat << " plane " << p << " object " << o;
        }
        for (int k = 1; k <= 12; ++k)
          ASSERT_EQ(c.GetCuspLongValue(k), fresh.GetCuspLongValue(k)) << "plane " << p << " cusp " << k;
        for (int k = 1; k <= 144; ++k)
          ASSERT_EQ(c.GetCuspSecDwLongVal(k), fresh.GetCuspSecDwLongVal(k)) << "plane " << p << " sub-cusp " << k;
      }
    }
}

// Every value of every plane is an angle in [0, 360) (or -1, no value), over some hundreds of
// charts from pole to pole, with and without houses in the plane table. Rounding once gave 360
// for points a hair below 0 (the first vertical's Ascendant, plane 5's cusps at the poles).
TEST_F(CalcTest, EveryPlaneValueIsAnAngleBelow360) {
  const auto angle = [](double v) { return v >= 0 && v < 360; };
  for (double lat : {-90.0, -80.0, -66.5, -45.0, 0.0, 23.44, 52.25, 66.6, 80.0, 90.0})
    for (int m = 0; m < 20; ++m) {
      auto info = MakeInput(1900 + 7 * m, 1 + m % 12, 1 + (5 * m) % 28, m, (17 * m) % 60, 0, -180 + 17.9 * m, lat);
      for (bool houses : {false, true}) {
        TChartObjects c(nullptr, true);
        c.SetActivateAllObjects(true);
        c.SetShowMessages(false);
        for (int n = 0; n < 19; ++n) c.FHouseSystemTable[0][n] = houses ? hsRegiomontanus : hsNull;
        c.FHouseSystemTable[0][0] = houses ? hsPlacidus : hsCorvatine;
        c.FEclPosByHouseLatCircle = houses;
        c.setChartInfo(info.get());
        c.SetRefreshLater(false);
        for (int p = 0; p <= 38; ++p) {
          const auto plane = static_cast<TChartObjects::TPlaneType>(p);
          c.setPlaneType(plane);
          c.ComputeCoordinates(plane);
          const std::string where = "lat " + std::to_string(lat) + " chart " + std::to_string(m) + " plane " +
                                    std::to_string(p) + (houses ? " with houses" : "");
          for (int o = 0; o < 99; ++o)
            ASSERT_TRUE(c.getObjLongValue(o) == -1 || angle(c.getObjLongValue(o)))
                << where << " object " << o << ": " << c.getObjLongValue(o);
          for (int k = 1; k <= 12; ++k)
            ASSERT_TRUE(c.GetCuspLongValue(k) == -1 || angle(c.GetCuspLongValue(k))) << where << " cusp " << k << ": " << c.GetCuspLongValue(k);
          for (int k = 1; k <= 144; ++k)
            ASSERT_TRUE(angle(c.GetCuspSecDwLongVal(k))) << where << " sub-cusp " << k << ": " << c.GetCuspSecDwLongVal(k);
        }
      }
    }
}

}  // namespace

// A chart input that stores a pure plane computes that plane as a chart set to it does.
TEST_F(CalcTest, AStoredPurePlaneIsComputedAsPure) {
  for (int plane : {9, 27, 30, 37}) {
    SCOPED_TRACE(plane);
    auto stored = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
    stored->ComputPart.PlaneType = plane;
    TChartObjects a(nullptr, stored.get(), false);
    a.ComputeCoordinates(static_cast<TChartObjects::TPlaneType>(plane));
    Chart fresh = MakeChart(1987, 7, 14, 3, 30, -74.0, 40.7);
    TChartObjects& b = *fresh.chart;
    b.setPlaneType(static_cast<TChartObjects::TPlaneType>(plane));
    b.ComputeCoordinates(static_cast<TChartObjects::TPlaneType>(plane));
    EXPECT_EQ(a.GetHouseSystem(), b.GetHouseSystem());
    for (int o = 1; o <= 22; ++o) {
      EXPECT_EQ(a.getObjLongValue(o), b.getObjLongValue(o)) << "object " << o;
      EXPECT_EQ(a.getObjLatValue(o), b.getObjLatValue(o)) << "object " << o;
    }
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(a.GetCuspLongValue(k), b.GetCuspLongValue(k)) << "cusp " << k;
  }
}
