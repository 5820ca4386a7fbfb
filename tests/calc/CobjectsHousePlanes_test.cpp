// Planes measured against houses, on real charts, against the library's own house positions.
#include <swephexp.h>

#include <cctype>
#include <cmath>
#include <memory>

#include "calc/CalcFixture.h"
#include "houses/Housesystems.h"
#include "support/LibraryHousePos.h"

using namespace calctest;

namespace {

double AngDiff(double a, double b) { return std::fabs(swe_difdeg2n(a, b)); }

const double kLatitudes[] = {-45, 0, 30, 52.25, 60};

class HousePlanes : public CalcTest {
 protected:
  // A chart at lat with every object the build can compute.
  std::unique_ptr<TChartObjects> Chart(double lat, int year = 1987) {
    info_ = MakeInput(year, 7, 14, 3, 30, 0, -74.0, lat);
    auto c = std::make_unique<TChartObjects>(nullptr, true);
    c->SetActivateAllObjects(true);
    c->setChartInfo(info_.get());
    c->SetRefreshLater(false);
    return c;
  }
  // Stretched house position of an ecliptic point in the frame of the chart, by the library.
  static double LibraryPos(const TChartObjects& c, double lat, char letter, double lon, double blat) {
    return testing_support::LibraryStretchedHousePos(c.FRAMC * 57.29577951308232, lat, c.getObliquity(), letter, lon,
                                                     blat);
  }
  // Stretched position of the library's cusp of the letter at lon, or -1 when no cusp is there.
  static double LibraryCuspPos(const TChartObjects& c, double lat, char letter, double lon) {
    double cusps[13], ascmc[10];
    swe_houses_armc(c.FRAMC * 57.29577951308232, lat, c.getObliquity(), letter, cusps, ascmc);
    for (int i = 1; i <= 12; ++i)
      if (AngDiff(lon, cusps[i]) < 1e-9) return (i - 1) * 30.0;
    return -1;
  }
  // The object's own point, from its right ascension and declination by the library.
  static void EclipticOf(const TChartObjects& c, int o, double& lon, double& lat) {
    double eq[3] = {c.getObjRightAsc(o), c.getObjDeclin(o), 1}, ecl[3];
    swe_cotrans(eq, ecl, c.getObliquity());
    lon = ecl[0];
    lat = ecl[1];
  }
  std::unique_ptr<TChartInfo> info_;
};

TEST_F(HousePlanes, CorvatineCircleIsTheLibrarysU) {
  for (double lat : kLatitudes) {
    auto chart = Chart(lat);
    TChartObjects& c = *chart;
    for (int plane : {1, 10}) {
      c.setPlaneType(static_cast<TChartObjects::TPlaneType>(plane));
      c.ComputeCoordinates(static_cast<TChartObjects::TPlaneType>(plane));
      EXPECT_EQ(c.getObjLongValue(19), 0);
      // The Ascendant lies on the circle, north and south of the equator alike.
      EXPECT_NEAR(c.getObjLatValue(19), 0, 1e-9) << lat;
      int positions = 0;
      for (int o = 1; o < 99; ++o) {
        if (c.getObjLongitude(o) == -1) {
          EXPECT_EQ(c.getObjLongValue(o), -1) << o;
          continue;
        }
        ++positions;
        double lon, blat;
        EclipticOf(c, o, lon, blat);
        EXPECT_LT(AngDiff(c.getObjLongValue(o), LibraryPos(c, lat, 'U', lon, blat)), 3e-7)
            << "lat " << lat << " plane " << plane << " object " << o;
        EXPECT_GE(c.getObjLatValue(o), -90);
        EXPECT_LE(c.getObjLatValue(o), 90);
      }
      EXPECT_GT(positions, 40);
      for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), 30.0 * (k - 1));
    }
  }
}

// With houses the signs are the sectors: each sign's start where its house position puts it,
// and the axes on the cusps.
TEST_F(HousePlanes, CorvatineCircleWithSignsAsHouses) {
  for (double lat : kLatitudes) {
    auto chart = Chart(lat);
    TChartObjects& c = *chart;
    c.FHouseSystemTable[0][1] = hsCorvatine;
    c.setPlaneType(10);
    c.ComputeCoordinates(10);
    for (int k = 1; k <= 12; ++k)
      EXPECT_LT(AngDiff(c.GetCuspLongValue(k), LibraryPos(c, lat, 'U', 30.0 * (k - 1), 0)), 3e-7) << lat << " " << k;
    EXPECT_EQ(c.getObjLongValue(19), c.GetCuspLongValue(1));
    EXPECT_EQ(c.getObjLongValue(20), c.GetCuspLongValue(4));
    EXPECT_EQ(c.getObjLongValue(21), c.GetCuspLongValue(7));
    EXPECT_EQ(c.getObjLongValue(22), c.GetCuspLongValue(10));
    EXPECT_TRUE(c.GetObjMeaning(19));
  }
}

struct HousePositionPlane {
  int plane;
  char letter;
  bool houses;  // with houses in the plane table when the plane has a house system
};

const HousePositionPlane kHousePositionPlanes[] = {
    {7, 'R', false},  {11, 'C', true},  {12, 'R', true},  {13, 'P', true}, {14, 'K', true},
    {15, 'E', true},  {17, 'V', true},  {19, 'P', false}, {20, 'K', false}, {21, 'E', false},
    {23, 'V', false}, {25, 'T', false}, {26, 'T', true},  {35, 'O', false}, {36, 'O', false},
};

TEST_F(HousePlanes, HousePositionPlanesAreTheLibrarys) {
  for (double lat : kLatitudes) {
    auto chart = Chart(lat, 2003);
    TChartObjects& c = *chart;
    for (bool withTable : {false, true}) {
      // Without a house system in the table a plane shows its houses as equal sectors.
      for (int n = 1; n < 19; ++n) c.FHouseSystemTable[0][n] = withTable ? hsPlacidus : hsNull;
      for (const HousePositionPlane& h : kHousePositionPlanes) {
        if (h.plane == 11 && !withTable) continue;  // the first vertical then
        const auto plane = static_cast<TChartObjects::TPlaneType>(h.plane);
        c.setPlaneType(plane);
        c.ComputeCoordinates(plane);
        const bool houses = withTable && h.houses;
        for (int o = 0; o < 99; ++o) {
          if (houses && o >= 19 && o <= 22) continue;  // on the cusps, below
          double expected = c.getObjLongitude(o) == -1 ? -1 : LibraryPos(c, lat, h.letter, c.getObjLongitude(o), c.getObjLatitude(o));
          // Where the library places no point, one on a cusp still has the cusp's position.
          if (expected == -1 && c.getObjLongitude(o) != -1) expected = LibraryCuspPos(c, lat, h.letter, c.getObjLongitude(o));
          if (expected == -1)
            EXPECT_EQ(c.getObjLongValue(o), -1) << h.plane << " " << o;
          else
            EXPECT_LT(AngDiff(c.getObjLongValue(o), expected), 1e-9) << "lat " << lat << " plane " << h.plane << " object " << o;
          EXPECT_EQ(c.getObjLatValue(o), 0);
        }
        for (int k = 1; k <= 12; ++k) {
          const double cusp = houses ? LibraryPos(c, lat, h.letter, 30.0 * (k - 1), 0) : 30.0 * (k - 1);
          EXPECT_LT(AngDiff(c.GetCuspLongValue(k), cusp), 1e-9) << h.plane << " cusp " << k;
        }
        if (houses) {
          EXPECT_EQ(c.getObjLongValue(19), c.GetCuspLongValue(1));
          EXPECT_EQ(c.getObjLongValue(20), c.GetCuspLongValue(4));
          EXPECT_EQ(c.getObjLongValue(21), c.GetCuspLongValue(7));
          EXPECT_EQ(c.getObjLongValue(22), c.GetCuspLongValue(10));
        }
      }
    }
  }
}

// The four axes have places in the Koch planes on every chart. The library places no point off
// the ecliptic near the upper meridian, the MC's (its longitude with the zenith's latitude)
// among them; lying on cusp 10 it is at 270 all the same.
TEST_F(HousePlanes, AxesHavePlacesInTheKochPlanes) {
  int unplaced = 0;
  for (double lat : {-66.0, -45.0, -10.0, 0.0, 30.0, 40.7, 52.25, 60.0, 66.0})
    for (int year : {1903, 1950, 1987, 2003, 2024, 2091}) {
      auto chart = Chart(lat, year);
      TChartObjects& c = *chart;
      const double libraryMC = LibraryPos(c, lat, 'K', c.getObjLongitude(22), c.getObjLatitude(22));
      if (libraryMC == -1) ++unplaced;
      const std::string where = "lat " + std::to_string(lat) + " year " + std::to_string(year);
      for (int plane : {14, 20})
        for (THouseSystem table : {hsNull, hsKoch}) {
          c.FHouseSystemTable[0][7] = table;
          c.setPlaneType(static_cast<TChartObjects::TPlaneType>(plane));
          c.ComputeCoordinates(static_cast<TChartObjects::TPlaneType>(plane));
          for (int o = 19; o <= 22; ++o) {
            const double v = c.getObjLongValue(o);
            ASSERT_TRUE(v >= 0 && v < 360) << where << " plane " << plane << " object " << o << ": " << v;
          }
          if (plane == 14 && table == hsKoch) continue;  // the axes on the plane's cusps
          EXPECT_LT(AngDiff(c.getObjLongValue(19), 0), 1e-9) << where;
          EXPECT_LT(AngDiff(c.getObjLongValue(20), 90), 1e-9) << where;
          EXPECT_LT(AngDiff(c.getObjLongValue(21), 180), 1e-9) << where;
          EXPECT_LT(AngDiff(c.getObjLongValue(22), libraryMC == -1 ? 270 : libraryMC), 1e-9) << where;
        }
    }
  EXPECT_GT(unplaced, 30);  // the library's gap is met, not only its answers
}

// Each object moves to the point of the ecliptic with its own house position.
TEST_F(HousePlanes, EclipticPointsOfTheHousePositions) {
  for (double lat : kLatitudes) {
    auto chart = Chart(lat, 1950);
    TChartObjects& c = *chart;
    c.SetEclPosByHouseLatCircle(true);
    for (THouseSystem system : {hsCorvatine, hsPlacidus}) {
      const char letter = TChartObjects::GetSwephHouseSys(system);
      c.SetHouseSystem(system);
      c.setPlaneType(0);
      c.ComputeCoordinates(0);
      for (int o = 0; o < 99; ++o) {
        const double lon = c.getObjLongitude(o);
        if (lon == -1) {
          EXPECT_EQ(c.getObjLongValue(o), -1) << o;
          continue;
        }
        const double blat = (o == 20 || o == 22) ? 0 : c.getObjLatitude(o);
        const double r = c.getObjLongValue(o);
        ASSERT_NE(r, -1) << "lat " << lat << " " << letter << " object " << o;
        EXPECT_LT(AngDiff(LibraryPos(c, lat, letter, r, 0), LibraryPos(c, lat, letter, lon, blat)), 1e-7)
            << "lat " << lat << " " << letter << " object " << o;
        if (blat == 0) {
          EXPECT_LT(AngDiff(r, lon), 1e-7) << o;
        }
        EXPECT_EQ(c.getObjLatValue(o), 0);
      }
      for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), c.GetCuspLongitude(k));
    }
    // A system without a letter leaves the ecliptic as it is.
    c.SetHouseSystem(hsTopocentric);
    c.ComputeCoordinates(0);
    EXPECT_EQ(c.getObjLongValue(4), c.getObjLongitude(4));
    EXPECT_EQ(c.getObjLatValue(4), c.getObjLatitude(4));
  }
}

TEST_F(HousePlanes, OneObjectOnTheCircleAndTheFrameBackFromIt) {
  for (double lat : {-45.0, 52.25}) {
    auto chart = Chart(lat);
    TChartObjects& c = *chart;
    {
      // Before any circle was found there is nothing to measure along or to give back.
      testing_support::LogScope log;
      c.SetRAMCForeignHouses(12);
      c.SetLatitudeForeignHouses(34);
      EXPECT_EQ(c.ObjectOnHouseCorvatinePlane(oMar), -1);
      EXPECT_EQ(c.getObjLongValue(oMar), -1);
      c.FindRAMCAndLATITUDEFromCorvatineHousePlane();
      EXPECT_EQ(c.GetRAMCForeignHouses(), 12);
      EXPECT_EQ(c.GetLatitudeForeignHouses(), 34);
      EXPECT_EQ(c.GetObliquityForeignHouses(), 23.43929111);
      EXPECT_TRUE(log.contains("TChartObjects::FindRAMCAndLATITUDEFromCorvatineHousePlane() --> failed!"));
    }
    c.ComputeCoordinates(1);
    const double mars = c.getObjLongValue(oMar), asc = c.FCorvatinePlaneAsc;
    // From another plane the one object still counts from the Ascendant.
    c.ComputeCoordinates(0);
    EXPECT_NEAR(c.ObjectOnHouseCorvatinePlane(oMar), mars, 1e-12);
    EXPECT_NEAR(c.getObjLongValue(oMar), mars, 1e-12);
    EXPECT_NEAR(c.FCorvatinePlaneAsc, asc, 1e-12);
    EXPECT_EQ(c.getObjLongValue(oJup), c.getObjLongitude(oJup));  // nothing else is written
    c.setObjLongitude(90, -1);
    EXPECT_EQ(c.ObjectOnHouseCorvatinePlane(static_cast<TAllObjects>(90)), -1);
    EXPECT_EQ(c.ObjectOnHouseCorvatinePlane(static_cast<TAllObjects>(120)), -1);

    // The circle gives back the frame it was found in: the zenith a quarter before the Ascendant.
    c.ComputeCoordinates(1);
    c.FindRAMCAndLATITUDEFromCorvatineHousePlane();
    EXPECT_LT(AngDiff(c.GetRAMCForeignHouses(), c.GetRAMC()), 1e-9);
    EXPECT_NEAR(c.GetLatitudeForeignHouses(), lat, 1e-9);
    EXPECT_EQ(c.GetAltitudeAboveSeaForeignHouses(), 0);
    EXPECT_EQ(c.GetObliquityForeignHouses(), 23.43929111);
  }
}

// Angles along the circle count from the Ascendant: without it nothing has a place, the signs
// as houses neither.
TEST_F(HousePlanes, CircleWithoutTheAscendant) {
  auto chart = Chart(30);
  TChartObjects& c = *chart;
  c.FHouseSystemTable[0][1] = hsCorvatine;
  c.setObjLongitude(oAsc, -1);
  c.setPlaneType(10);
  c.ComputeCoordinates(10);
  for (int o = 0; o < 99; ++o) EXPECT_EQ(c.getObjLongValue(o), -1) << o;
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.GetCuspLongValue(k), -1) << k;
  testing_support::LogScope log;
  c.FindRAMCAndLATITUDEFromCorvatineHousePlane();
  EXPECT_TRUE(log.contains("FindRAMCAndLATITUDEFromCorvatineHousePlane() --> failed!"));
}

// With foreign houses every house plane is measured in the foreign frame.
TEST_F(HousePlanes, ForeignHousesMeasureInTheForeignFrame) {
  auto chart = Chart(52.25);
  TChartObjects& c = *chart;
  c.SetRAMCForeignHouses(200.5);
  c.SetLatitudeForeignHouses(-33.9);
  c.SetObliquityForeignHouses(23.44);
  c.SetUseForeignSectorPlane(true);
  c.ComputeChart();
  c.setPlaneType(19);
  c.ComputeCoordinates(19);
  for (int o : {1, 2, 5, 9}) {
    double x[2] = {c.getObjLongitude(o), c.getObjLatitude(o)};
    char serr[256];
    const double p = swe_house_pos(200.5, -33.9, 23.44, 'P', x, serr);
    EXPECT_LT(AngDiff(c.getObjLongValue(o), (p - 1) * 30), 1e-9) << o;
  }
  c.ComputeCoordinates(1);
  EXPECT_EQ(c.getObjLongValue(19), 0);
  for (int o : {1, 2, 5, 9}) {
    double eq[3] = {c.getObjRightAsc(o), c.getObjDeclin(o), 1}, ecl[3];
    swe_cotrans(eq, ecl, 23.44);
    char serr[256];
    const double p = swe_house_pos(200.5, -33.9, 23.44, 'U', ecl, serr);
    EXPECT_LT(AngDiff(c.getObjLongValue(o), (p - 1) * 30), 3e-7) << o;
  }
  // Foreign values without a frame: no object has a place on the circle.
  testing_support::LogScope log;
  c.SetRAMCForeignHouses(std::nan(""));
  c.setPlaneType(10);
  c.ComputeCoordinates(10);
  for (int o = 0; o < 99; ++o) EXPECT_EQ(c.getObjLongValue(o), -1) << o;
  EXPECT_TRUE(log.contains("FindCorvatineHousePlane() --> the foreign house frame failed!"));
}

}  // namespace
