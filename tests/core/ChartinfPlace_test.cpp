// The chart input's place: coordinate texts, steps, and the place texts.
#include <cmath>
#include <limits>
#include <string>

#include "ChartinfTestSupport.h"

namespace {

using ChartInfoPlaceTest = ChartInfoTest;

// Takes a remainder from 0 up to 360 and moves the upper half down one turn, so 270 gives -90 and
// 180 stays. Negative input is returned unchanged, so it suits steps upwards from 0.
double Wrapped(double r) { return r > 180.0 ? r - 360.0 : r; }

TEST_F(ChartInfoPlaceTest, CoordinateTexts) {
  TChartInfo c;
  CountingChart chart(&c);
  // The hemisphere letter stands between degrees and minutes and carries the sign: 52N15 is 52 +
  // 15/60 = 52.25, 33S30 is -33.5.
  c.SetLatitudeStr("52N15");
  c.SetLongitudeStr("21E00");
  EXPECT_EQ(c.GetLatitude(), 52.25);
  EXPECT_EQ(c.GetLongitude(), 21.0);
  c.SetLatitudeStr("33S30");
  c.SetLongitudeStr("70W40");
  EXPECT_EQ(c.GetLatitude(), -33.5);
  EXPECT_NEAR(c.GetLongitude(), -(70 + 40 / 60.0), 1e-12);
  EXPECT_EQ(chart.computes, 4);
  EXPECT_EQ(c.GetLatitudeStr(), "33S30");
  EXPECT_EQ(c.GetLongitudeStr(), "70W40");
  EXPECT_FALSE(c.PlacePart.Changed);  // setters do not mark the place

  // Seconds in one coordinate show seconds in both.
  c.SetLatitude(52.26);
  c.SetLongitude(21.0);
  // 0.26 of a degree is 15.6 minutes, and 0.6 of a minute is 36 seconds. The longitude has none
  // but shows 00 to match; an argument of 0 suppresses the seconds in both.
  EXPECT_EQ(c.GetLatitudeStr(), "52N15'36\"");
  EXPECT_EQ(c.GetLongitudeStr(), "21E00'00\"");
  EXPECT_EQ(c.GetLongitudeStr(0), "21E00");
  EXPECT_EQ(c.GetLatitudeStr(0), "52N15");
  c.setGeodeticLongitude(-0.5);
  // With a degree part of 0 the letter W is the sole sign of a negative value.
  EXPECT_EQ(c.getGeodeticLongitudeStr(), "0W30");
  c.setAltitudeAboveSea(120);
  EXPECT_EQ(c.getAltitudeAboveSea(), 120.0);
  // The four setters since the last count each computed once; SetPlace below sets a name and two
  // coordinates for a single computation.
  EXPECT_EQ(chart.computes, 8);

  c.SetPlace("Gdynia", 18.5, 54.5);
  EXPECT_EQ(chart.computes, 9);
  EXPECT_EQ(c.GetTownName(), "Gdynia");
  EXPECT_EQ(c.GetTownNameWithCoords(), "Gdynia  54N30  18E30");
}

TEST_F(ChartInfoPlaceTest, LatitudeStepsStopShortOfThePoles) {
  struct Case {
    double start;
    int unit;  // 0 seconds, 1 minutes, 2 degrees
    double step, expected;
  };
  // Steps are scaled to degrees and then clamped: 10 + 30/60 = 10.5, 10 - 36/3600 = 9.99, and 88 +
  // 5 = 93 stops at 89.99999.
  const Case cases[] = {
      {88, 2, 5, 89.99999},     {0, 2, -200, -89.99999}, {10, 1, 30, 10.5},
      {10, 0, -36, 9.99},       {89.99999, 0, 1, 89.99999}, {-89.5, 1, -60, -89.99999},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.start);
    TChartInfo c;
    CountingChart chart(&c);
    // The start is written directly into the field, because SetLatitude would add a computation to
    // the count.
    c.PlacePart.Latitude = k.start;
    if (k.unit == 0) c.AddGeoLatSeconds(k.step);
    if (k.unit == 1) c.AddGeoLatMinutes(k.step);
    if (k.unit == 2) c.AddGeoLatDegrees(k.step);
    EXPECT_NEAR(c.GetLatitude(), k.expected, 1e-12);
    EXPECT_TRUE(c.PlacePart.Changed);
    EXPECT_EQ(chart.computes, 1);
  }
}

TEST_F(ChartInfoPlaceTest, LongitudeStepsWrapIntoTheHalfOpenCircle) {
  struct Case {
    double start;
    int unit;
    double step, expected;
  };
  // Whole turns are taken off until the value lies above -180 and up to 180: 175 + 10 = 185 gives
  // -175, 1000 - 1080 gives -80, and -540 gives 180 because -180 is outside the range. For 1e20
  // the expected value comes from fmod, which is exact.
  const Case cases[] = {
      {175, 2, 10, -175},  {-175, 2, -10, 175},   {-180, 2, 0, 180},  {180, 2, 0, 180},
      {0, 2, 1000, -80},   {0, 2, -1000, 80},     {0, 2, 360, 0},     {0, 2, -540, 180},
      {179.5, 1, 60, -179.5}, {-179.99, 0, -72, 179.99}, {0, 2, 1e20, Wrapped(std::fmod(1e20, 360.0))},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.start) + " + " + std::to_string(k.step));
    TChartInfo c;
    c.PlacePart.Longitude = k.start;
    if (k.unit == 0) c.AddGeoLonSeconds(k.step);
    if (k.unit == 1) c.AddGeoLonMinutes(k.step);
    if (k.unit == 2) c.AddGeoLonDegrees(k.step);
    EXPECT_NEAR(c.GetLongitude(), k.expected, 1e-9);
    EXPECT_GT(c.GetLongitude(), -180.0);
    EXPECT_LE(c.GetLongitude(), 180.0);
  }
}

TEST_F(ChartInfoPlaceTest, NonFiniteStepsAreRefused) {
  TChartInfo c;
  CountingChart chart(&c);
  // A refused step leaves no trace: the default place stays, nothing is computed and the place is
  // not marked as changed.
  c.AddGeoLonDegrees(std::numeric_limits<double>::infinity());
  c.AddGeoLatMinutes(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(c.GetLongitude(), 21.0);
  EXPECT_EQ(c.GetLatitude(), 52.25);
  EXPECT_EQ(chart.computes, 0);
  EXPECT_FALSE(c.PlacePart.Changed);
}

TEST_F(ChartInfoPlaceTest, WhichCoordinatesBelongToTheChart) {
  struct Case {
    TChartType kind;
    bool subTypeForPlace;
    bool used, derived;
    const char* full;
  };
  // The flag decides whether a contact composite has a place at all, and even then its text
  // carries no zone. A natal chart uses its place either way, and the flag changes just the
  // derived answer; a Davison chart counts as derived without it.
  const Case cases[] = {
      {ctNatal, true, true, true, "Warszawa  52N15  21E00, zone GMT +1.00, dst 0.0"},
      {ctNatal, false, true, false, "Warszawa  52N15  21E00, zone GMT +1.00, dst 0.0"},
      {ctContactComposite, false, false, false, ""},
      {ctContactComposite, true, true, true, "Warszawa  52N15  21E00"},
      {ctRelationalDavison, false, true, true, "Warszawa  52N15  21E00, zone GMT +1.00, dst 0.0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    TChartInfo c;
    c.SetChartType(k.kind);
    c.SetIsSubTypeForPlace(k.subTypeForPlace);
    EXPECT_EQ(c.GeoCoordsUsedForChart(), k.used);
    EXPECT_EQ(c.DerivedGeoCoordsUsedForChart(), k.derived);
    EXPECT_EQ(c.GetFullGeoCoords(), k.full);
    EXPECT_EQ(c.GetTownNameWithCoords(), k.used ? "Warszawa  52N15  21E00" : "");
  }
}

TEST_F(ChartInfoPlaceTest, ZoneTexts) {
  TChartInfo c;
  c.SetTimeZone(-5);
  c.SetSummerTime(1);
  EXPECT_EQ(c.GetFullGeoCoords(), "Warszawa  52N15  21E00, zone GMT -5.00, dst 1.0");
  // A status of "0" counts as no status and adds nothing, while other text such as EDT is appended
  // in brackets.
  c.setSummerTimeStatus("0");
  EXPECT_EQ(c.GetFullGeoCoords(), "Warszawa  52N15  21E00, zone GMT -5.00, dst 1.0");
  c.setSummerTimeStatus("EDT");
  EXPECT_EQ(c.GetFullGeoCoords(), "Warszawa  52N15  21E00, zone GMT -5.00, dst 1.0 (EDT)");
  // A progressions chart shows its progressed zone.
  c.SetChartType(ctSecondaryProgressions);
  // The zone prints with its sign and two decimals, so 5.5 reads +5.50. The status text stays the
  // one set before the kind changed.
  c.setProgTimeZone(5.5);
  c.setProgSummerTime(0);
  EXPECT_EQ(c.GetFullGeoCoords(), "Warszawa  52N15  21E00, zone GMT +5.50, dst 0.0 (EDT)");
}

}  // namespace
