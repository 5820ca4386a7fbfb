// The sky map: its plot on a recording canvas, its geometry against the ephemeris library,
// the chart it shows left as it was, and a real chart on a raster.
#include "AstroGraph/views/Tmapanba.h"

#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "RectViewsFixture.h"
#include "calc/CalcFixture.h"
#include "core/AstroUtil.h"
#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/GifWriter.h"
#include "platform/RecordingCanvas.h"
#include "support/RasterDump.h"
#include "support/TestSupport.h"

namespace {

using host::TCanvasOp;
using testing_support::DifferentPixels;
using Segment = std::tuple<int, int, int, int>;

// The lines drawn in a colour, as from-to pairs.
std::set<Segment> LinesIn(const host::TRecordingCanvas& c, TColor colour) {
  std::set<Segment> out;
  for (const auto& r : c.RecordsOf(TCanvasOp::LineTo))
    if (r.Pen.Color == colour) out.insert({r.Coords[0], r.Coords[1], r.Coords[2], r.Coords[3]});
  return out;
}

// The points at which lines of a colour end.
std::set<std::pair<int, int>> EndsIn(const host::TRecordingCanvas& c, TColor colour) {
  std::set<std::pair<int, int>> out;
  for (const auto& [x0, y0, x, y] : LinesIn(c, colour)) out.insert({x, y});
  return out;
}

class SkyMapPlotTest : public viewstest::ViewsStateTest {};

TEST_F(SkyMapPlotTest, WithoutAChartOnlyTheFramesTicksAndEquatorAreDrawn) {
  TAstrologySkyMap map(nullptr);
  EXPECT_EQ(map.Width, 240);
  EXPECT_EQ(map.Height, 120);
  EXPECT_EQ(std::vector<int>({map.L, map.T, map.R, map.B, map.midY, map.plotW, map.plotH}),
            std::vector<int>({6, 6, 234, 114, 60, 228, 108}));
  EXPECT_DOUBLE_EQ(map.xScale, 228 / 360.0);
  EXPECT_DOUBLE_EQ(map.yScale, 0.6);

  // A bitmap target alone does not make the map draw.
  host::TRecordingCanvas bitmap;
  map.Visible = false;
  map.SetBitmapCanvas(&bitmap);
  map.Paint();
  EXPECT_TRUE(bitmap.Records().empty());
  map.SetBitmapCanvas(nullptr);

  host::TRecordingCanvas c;
  map.SetMetafileCanvas(&c);
  map.Paint();
  std::set<Segment> expected = {
      {0, 0, 239, 0},     {239, 1, 239, 119}, {239, 119, 1, 119}, {0, 119, 0, 0},       // outer frame
      {5, 5, 235, 5},     {235, 5, 235, 115}, {235, 115, 5, 115}, {5, 115, 5, 5},       // inner frame
      {6, 60, 234, 60},                                                                  // equator
  };
  // Ticks every 30 degrees; 108 / 120 is 0, so each is the single point on row 60.
  for (int i = 1; i <= 12; ++i) expected.insert({(19 * i) % 228 + 6, 60, (19 * i) % 228 + 6, 60});
  std::set<Segment> drawn;
  for (const auto& [x0, y0, x, y] : LinesIn(c, map.CurrentColors->Foreground))
    if (!(x == x0 + 1 && y == y0 + 1)) drawn.insert({x0, y0, x, y});  // not the end-point lines
  EXPECT_EQ(drawn, expected);
}

// A chart whose objects, angles and obliquity the test sets by hand (no chart input).
class HandSkyChart : public TChartObjects {
 public:
  HandSkyChart() : TChartObjects(nullptr) {
    for (int i = 0; i < kObjCount; ++i) {
      FActive[i] = FSavedActive[i] = 0;
      FPosValid[i] = true;
    }
    setObliquity(23.44);
    SetRAMC(30);
  }
  // Object k active at an ecliptic place, with its equatorial place derived.
  void Place(int k, double lon, double lat) {
    FActive[k] = FSavedActive[k] = 1;
    setObjLongitude(k, lon);
    setObjLatitude(k, lat);
    double ra = lon * M_PI / 180, decl = lat * M_PI / 180;
    TAstroUtil::CoordsTrans(&ra, &decl, -getObliquity() * M_PI / 180);
    setObjRightAsc(k, ra * 180 / M_PI);
    setObjDeclin(k, decl * 180 / M_PI);
  }
};

// A 640 x 320 map of the chart painted on a recording canvas.
void PaintMap(TChartObjects& chart, host::TRecordingCanvas& c, bool transplutoLine = false) {
  TAstrologySkyMap map(nullptr, &chart);
  map.Visible = false;
  map.SetDimensions(640, 320);
  map.SetMetafileCanvas(&c);
  map.SetShowTransplutoLine(transplutoLine);
  map.Paint();
}

TEST_F(SkyMapPlotTest, EachObjectGetsOneStepPerWholeDegreeOfLatitude) {
  auto steps = [](double lat) {
    HandSkyChart chart;
    chart.Place(1, 100, lat);
    host::TRecordingCanvas c;
    PaintMap(chart, c);
    int n = 0;
    for (const auto& r : c.RecordsOf(TCanvasOp::LineTo))
      if (r.Pen.Color == clYellow && !(r.Coords[2] == r.Coords[0] + 1 && r.Coords[3] == r.Coords[1] + 1)) ++n;
    return n;
  };
  const int base = steps(0);
  EXPECT_EQ(steps(0.5), base);
  EXPECT_EQ(steps(2.7), base + 2);
  EXPECT_EQ(steps(-2.7), base + 2);
  EXPECT_EQ(steps(-10), base + 10);
}

TEST_F(SkyMapPlotTest, TheAscendantOrRightAscensionZeroStandsOnTheLeftBorder) {
  HandSkyChart chart;
  chart.Place(19, 200, 0);
  TAstrologySkyMap map(nullptr, &chart);
  map.SetDimensions(640, 320);
  map.InitTAstrologySkyMap();
  EXPECT_DOUBLE_EQ(map.raShift, 360 - chart.getObjRightAsc(19));
  EXPECT_EQ(map.MapX(chart.getObjRightAsc(19)), map.L);

  const int before = map.InvalidationCount();
  map.SetStartFromAsc(false);
  EXPECT_GT(map.InvalidationCount(), before);
  map.InitTAstrologySkyMap();
  EXPECT_EQ(map.raShift, 0);
  EXPECT_EQ(map.MapX(0), map.L);
  EXPECT_EQ(map.MapX(90), map.L + map.plotW / 4);  // an exact pixel stays exact
  EXPECT_EQ(map.MapY(90), map.midY - map.plotH / 2);
  EXPECT_EQ(map.MapY(-90), map.midY + map.plotH / 2);

  // Placement multiplies by the stored, rounded scales: on a 104 x 58 plot, 45 degrees of
  // right ascension come to just under 13 pixels and 90 of declination to just over 29 rows
  // (45 x 104 / 360 and 90 x 58 / 180 would be exact).
  map.SetDimensions(108, 64);
  map.InitTAstrologySkyMap();
  EXPECT_EQ(map.MapX(45), map.L + 12);
  EXPECT_EQ(map.MapY(90), map.midY - 30);
}

TEST_F(SkyMapPlotTest, TheTransplutoMeridianNeedsAPosition) {
  auto lines = [](bool show, double lon) {
    HandSkyChart chart;
    chart.setObjLongitude(73, lon);
    host::TRecordingCanvas c;
    PaintMap(chart, c, show);
    return c.RecordsOf(TCanvasOp::LineTo).size();
  };
  const size_t plain = lines(false, 120);
  EXPECT_EQ(lines(true, -1), plain);         // no position: no meridian
  EXPECT_GE(lines(true, 120), plain + 156);  // latitude -90 to +66 in steps of one degree
}

TEST_F(SkyMapPlotTest, TheMapFollowsTheChartsLifetime) {
  auto chart = std::make_unique<HandSkyChart>();
  auto map = std::make_unique<TAstrologySkyMap>(nullptr, chart.get());
  EXPECT_EQ(map->ChartObjects, chart.get());
  EXPECT_EQ(chart->GraphCount(), 1);
  chart.reset();
  EXPECT_EQ(map->ChartObjects, nullptr);
  host::TRecordingCanvas c;
  map->Visible = false;
  map->SetDimensions(240, 120);
  map->SetMetafileCanvas(&c);
  map->Paint();  // frames only
  EXPECT_FALSE(c.Records().empty());

  HandSkyChart other;
  map->SetChartObjects(&other);
  EXPECT_EQ(other.GraphCount(), 1);
  map->SetMetafileCanvas(nullptr);
  map.reset();
  EXPECT_EQ(other.GraphCount(), 0);
}

// ---------------------------------------------------------------------------------------
// Real charts against the library.

class SkyMapTest : public calctest::CalcTest {
 protected:
  static constexpr double kLon = 21.0, kLat = 52.25;
  void SetUp() override {
    CalcTest::SetUp();
    c_ = MakeChart(1990, 6, 15, 12, 30, kLon, kLat);
    jdUt_ = swe_julday(1990, 6, 15, 12.5, SE_GREG_CAL);
  }
  // A 640 x 320 map of the chart on a recording canvas.
  std::unique_ptr<TAstrologySkyMap> PaintedMap(host::TRecordingCanvas& canvas) {
    auto map = std::make_unique<TAstrologySkyMap>(nullptr, c_.chart.get());
    map->Visible = false;
    map->SetDimensions(640, 320);
    map->SetMetafileCanvas(&canvas);
    map->Paint();
    map->SetMetafileCanvas(nullptr);
    return map;
  }
  // Altitude and azimuth (from the south, clockwise) of an equatorial point.
  void AzAlt(double ra, double decl, double& az, double& alt) const {
    double geo[3] = {kLon, kLat, 0}, in[3] = {ra, decl, 1}, out[3];
    swe_azalt(jdUt_, SE_EQU2HOR, geo, 0, 0, in, out);
    az = out[0];
    alt = out[1];
  }
  Chart c_;
  double jdUt_ = 0;
};

TEST_F(SkyMapTest, EveryPlanetStandsWhereTheLibrarysEquatorialPlacePutsIt) {
  host::TRecordingCanvas canvas;
  auto map = PaintedMap(canvas);
  std::set<std::vector<int>> circles;
  for (const auto& r : canvas.RecordsOf(TCanvasOp::Arc)) circles.insert({r.Coords[0], r.Coords[1], r.Coords[2], r.Coords[3]});
  const int r = 320 / 159;
  for (int object = 1; object <= 10; ++object) {
    ASSERT_TRUE(c_.chart->IsObjectActive(object)) << object;
    double xx[6];
    char err[256] = "";
    const int flags = swe_calc_ut(jdUt_, object - 1, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, err);
    ASSERT_TRUE(flags >= 0 && (flags & SEFLG_SWIEPH)) << object << " " << err;
    // The map's own scale: right ascension shifted so that the Ascendant is on the left.
    const int x = static_cast<int>(TAstroUtil::Mod360(xx[0] + map->raShift) * map->xScale + map->L);
    const int y = static_cast<int>(map->midY - xx[1] * map->yScale);
    EXPECT_TRUE(circles.count({x - r, y - r, x + r, y + r})) << "object " << object << " at " << x << "," << y;
  }
}

TEST_F(SkyMapTest, HorizonAndFirstVerticalPassThroughAltitudeZeroAndTheEastWestLine) {
  host::TRecordingCanvas canvas;
  auto map = PaintedMap(canvas);
  const auto horizonEnds = EndsIn(canvas, clLime), verticalEnds = EndsIn(canvas, clRed);
  double worstAlt = 0, worstAz = 0;
  for (int i = 0; i <= 360; ++i) {
    double ra, decl, az, alt;
    map->HorizonPoint(i, ra, decl);
    AzAlt(ra, decl, az, alt);
    worstAlt = std::max(worstAlt, std::fabs(alt));
    EXPECT_TRUE(horizonEnds.count({map->MapX(ra), map->MapY(decl)})) << "horizon point " << i;

    map->FirstVerticalPoint(i, ra, decl);
    AzAlt(ra, decl, az, alt);
    if (std::fabs(alt) < 89) worstAz = std::max(worstAz, std::min(std::fabs(az - 90), std::fabs(az - 270)));
    EXPECT_TRUE(verticalEnds.count({map->MapX(ra), map->MapY(decl)})) << "first vertical point " << i;
  }
  EXPECT_LT(worstAlt, 0.01);
  EXPECT_LT(worstAz, 0.01);
}

TEST_F(SkyMapTest, TheEclipticIsTheCircleOfLatitudeZero) {
  host::TRecordingCanvas canvas;
  auto map = PaintedMap(canvas);
  const auto ends = EndsIn(canvas, clYellow);
  const double eps = c_.chart->getObliquity();
  for (int lon = 0; lon <= 360; ++lon) {
    double ra, decl;
    map->EclipticToEquatorial(lon, 0, ra, decl);
    double equ[3] = {ra, decl, 1}, ecl[3];
    swe_cotrans(equ, ecl, eps);  // equator to ecliptic
    EXPECT_NEAR(ecl[1], 0, 1e-9) << lon;
    EXPECT_NEAR(TAstroUtil::MinDifference(ecl[0], lon), 0, 1e-9) << lon;
    EXPECT_TRUE(ends.count({map->MapX(ra), map->MapY(decl)})) << "ecliptic point " << lon;
  }
}

TEST_F(SkyMapTest, AnglesAndHouseCircleAgainstTheLibrary) {
  TAstrologySkyMap map(nullptr, c_.chart.get());
  for (double lat : {52.25, -33.87, 0.0, 66.0}) {
    c_.info->SetLatitude(lat);
    for (double armc : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0, 12.3456, 359.9}) {
      const double eps = 23.44;
      c_.chart->SetRAMC(armc);
      c_.chart->setObliquity(eps);
      double cusps[13], ascmc[10];
      swe_houses_armc(armc, lat, eps, 'O', cusps, ascmc);
      const TSkyMapAngles a = map.ComputeAngles();
      const std::string at = "armc " + std::to_string(armc) + " lat " + std::to_string(lat);
      EXPECT_NEAR(TAstroUtil::MinDifference(a.asc, ascmc[0]), 0, 1e-9) << at;
      EXPECT_NEAR(TAstroUtil::MinDifference(a.mc, ascmc[1]), 0, 1e-9) << at;
      EXPECT_NEAR(TAstroUtil::MinDifference(a.ic, ascmc[1] + 180), 0, 1e-9) << at;
      EXPECT_NEAR(TAstroUtil::MinDifference(a.desc, ascmc[0] + 180), 0, 1e-9) << at;

      // The circle runs from the Ascendant through the zenith to the Descendant.
      auto equatorial = [&](double lon) {
        double in[3] = {lon, 0, 1}, out[3];
        swe_cotrans(in, out, -eps);
        return std::pair(out[0], out[1]);
      };
      const auto [ascRa, ascDecl] = equatorial(ascmc[0]);
      const auto [descRa, descDecl] = equatorial(ascmc[0] + 180);
      const double expect[3][3] = {{0, ascRa, ascDecl}, {90, armc, lat}, {180, descRa, descDecl}};
      for (const auto& e : expect) {
        double ra, decl;
        map.HouseCirclePoint(e[0], ra, decl);
        EXPECT_NEAR(TAstroUtil::MinDifference(ra, e[1]), 0, 1e-9) << at << " point " << e[0];
        EXPECT_NEAR(decl, e[2], 1e-9) << at << " point " << e[0];
      }
    }
  }
}

TEST_F(SkyMapTest, TheHouseCircleIsLabelledEveryThirtyDegrees) {
  host::TRecordingCanvas canvas;
  auto map = PaintedMap(canvas);
  std::vector<host::TCanvasRecord> texts;  // the labels, not the glyphs
  for (const auto& r : canvas.RecordsOf(TCanvasOp::TextOut))
    if (r.Font.Name == map->Font.Name) texts.push_back(r);
  // Twelve labels: the point of 360 degrees is that of 0 and is not labelled twice. Each
  // stands at its line, above the plot; one that would run into the label before it
  // (touching it or closer than a blank) moves to the row below.
  ASSERT_EQ(texts.size(), 12u);
  const int row = map->T - 15, next = row + static_cast<int>(host::MeasureText(texts[0].Font, "0").cy);
  int moved = 0;
  for (int k = 0; k < 12; ++k) {
    double ra, decl;
    map->HouseCirclePoint(30 * k, ra, decl);
    char label[32];
    std::snprintf(label, sizeof label, "%.1f", ra);
    EXPECT_EQ(texts[k].Text, label);
    EXPECT_EQ(texts[k].Coords[0], map->MapX(ra)) << label;
    EXPECT_TRUE(texts[k].Coords[1] == row || texts[k].Coords[1] == next) << label;
    moved += texts[k].Coords[1] == next;
  }
  // In this chart 355.6 ends where 14.2 begins and 214.5 ends 2 pixels before 194.2.
  EXPECT_EQ(moved, 2);

  // The lines through the zenith and the nadir are dotted closer than the others.
  auto dots = [&](int k) {
    double ra, decl;
    map->HouseCirclePoint(30 * k, ra, decl);
    const int x = map->MapX(ra);
    int n = 0;
    for (const auto& [x0, y0, x1, y1] : LinesIn(canvas, clAqua))
      if (x0 == x && x1 == x + 1 && y1 == y0 + 1 && y0 >= map->T && y0 <= map->B) ++n;
    return n;
  };
  const int rows = map->B - map->T + 1;
  EXPECT_EQ(dots(3), (rows + 1) / 2);  // every second pixel
  EXPECT_EQ(dots(9), (rows + 1) / 2);
  EXPECT_EQ(dots(1), (rows + 4) / 5);  // every fifth
}

TEST_F(SkyMapTest, PaintingLeavesTheChartsCuspsAndAxesAsTheyWere) {
  for (THouseSystem system : {hsWhole, hsEqualMC, hsCorvatine}) {
    c_.chart->SetHouseSystem(system);
    TChartObjects& ch = *c_.chart;
    ch.ComputeCoordinates(0);  // plane values are refreshed lazily, as every drawing asks for them
    auto snapshot = [&] {
      std::vector<double> v = {ch.GetRAMC()};
      for (int h = 1; h <= 12; ++h) {
        v.push_back(ch.GetCuspLongitude(h));
        v.push_back(ch.GetCuspRightAsc(h));
        v.push_back(ch.GetCuspLongValue(h));
      }
      for (int o = 19; o <= 22; ++o) {
        v.push_back(ch.getObjLongitude(o));
        v.push_back(ch.getObjLatitude(o));
        v.push_back(ch.getObjRightAsc(o));
        v.push_back(ch.getObjDeclin(o));
        v.push_back(ch.getObjLongValue(o));
      }
      return v;
    };
    const std::vector<double> before = snapshot();
    host::TRecordingCanvas canvas;
    auto map = PaintedMap(canvas);
    EXPECT_EQ(snapshot(), before) << "house system " << int(system);
    // The map's own Ascendant is the chart's Ascendant object.
    EXPECT_NEAR(TAstroUtil::MinDifference(map->ComputeAngles().asc, ch.getObjLongitude(19)), 0, 1e-6);
  }
  // In a whole-sign chart the first cusp is the start of the Ascendant's sign, not the Ascendant.
  c_.chart->SetHouseSystem(hsWhole);
  EXPECT_NE(c_.chart->GetCuspLongitude(1), c_.chart->getObjLongitude(19));
}

TEST_F(SkyMapTest, ARealChartOnARaster) {
  TAstrologySkyMap map(nullptr, c_.chart.get());
  map.SetDimensions(640, 320);
  map.Visible = true;
  for (bool light : {true, false}) {
    map.SetWhiteBackground(light);
    map.SurfaceBitmap().Fill(light ? clWhite : clBlack);
    map.Paint();
    const std::string path = testing_support::SaveTestImage(map.SurfaceBitmap(), light ? "skymap_light" : "skymap_dark");
    EXPECT_FALSE(path.empty());
  }

  // The horizon alone, read back through PIL: every horizon pixel is near altitude 0.
  map.SetWhiteBackground(true);
  host::TBitmap& surface = map.SurfaceBitmap();
  surface.Fill(clWhite);
  map.InitTAstrologySkyMap();
  map.RysujHoryzont();
  testing_support::TempDir dir;
  host::SaveGifFile(surface, dir.file("horizon.gif"));
  dir.write("lime.py",
            "import sys\nfrom PIL import Image\n"
            "im = Image.open(sys.argv[1]).convert('RGB')\n"
            "w, h = im.size\n"
            "print(w, h)\n"
            "for y in range(h):\n"
            "    for x in range(w):\n"
            "        if im.getpixel((x, y)) == (0, 255, 0): print(x, y)\n");
  std::istringstream in(testing_support::RunCommand("/usr/bin/python3 " + dir.file("lime.py") + " " +
                                                    dir.file("horizon.gif") + " 2>&1"));
  int w = 0, h = 0, x, y, pixels = 0;
  in >> w >> h;
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 320);
  double worst = 0;
  while (in >> x >> y) {
    ++pixels;
    const double ra = (x + 0.5 - map.L) * 360.0 / map.plotW - map.raShift;
    const double decl = (map.midY - y - 0.5) * 180.0 / map.plotH;
    double az, alt;
    AzAlt(ra, decl, az, alt);
    worst = std::max(worst, std::fabs(alt));
  }
  EXPECT_GT(pixels, 600);  // one pixel or more for each of the 608 columns
  EXPECT_LT(worst, 1.0);   // a pixel is 0.59 by 0.63 degrees
}


// ---------------------------------------------------------------------------------------
// The map inside a larger bitmap: objects without a position, the house-circle labels and
// every pixel kept inside the map's rectangle.

constexpr int kMapLeft = 24, kMapTop = 18;

// A colour the map never draws with (none of the colour set's entries either).
constexpr TColor kAround = 0x660033;

struct LabelBox {
  int left, top, right, bottom;  // [left, right) x [top, bottom)
  std::string text;
};

// The map of the chart painted at (kMapLeft, kMapTop) on a bitmap of kAround, and the boxes
// of its house-circle labels (the texts in the plain text font) read from a recording.
struct PaintedOnRaster {
  std::unique_ptr<host::TBitmap> bmp;
  std::vector<LabelBox> labels;
  int outside = 0;  // pixels changed outside the map's rectangle
};

PaintedOnRaster PaintOnRaster(TChartObjects& chart, int width, int height) {
  PaintedOnRaster out;
  out.bmp = std::make_unique<host::TBitmap>(width + 2 * kMapLeft, height + 2 * kMapTop);
  out.bmp->Fill(kAround);
  TAstrologySkyMap map(nullptr, &chart);
  map.Visible = false;
  map.SetPosition(kMapLeft, kMapTop);
  map.SetDimensions(width, height);
  for (TColor c : map.CurrentColors->ColorTable) EXPECT_NE(c, kAround);
  host::TRecordingCanvas rec;
  map.SetMetafileCanvas(&rec);
  map.Paint();
  for (const auto& r : rec.RecordsOf(TCanvasOp::TextOut))
    if (r.Font.Name == map.Font.Name) {
      const host::TSize size = host::MeasureText(r.Font, r.Text);
      const int x = r.Coords[0] - kMapLeft, y = r.Coords[1] - kMapTop;
      out.labels.push_back({x, y, x + static_cast<int>(size.cx), y + static_cast<int>(size.cy), r.Text});
    }
  map.SetMetafileCanvas(&out.bmp->Canvas());
  map.Paint();
  for (int y = 0; y < out.bmp->Height(); ++y)
    for (int x = 0; x < out.bmp->Width(); ++x) {
      const bool in = x >= kMapLeft && x < kMapLeft + width && y >= kMapTop && y < kMapTop + height;
      if (!in && out.bmp->Color(x, y) != kAround) ++out.outside;
    }
  return out;
}

TEST_F(SkyMapTest, ActiveObjectsWithoutAPositionLeaveNoInk) {
  // Two objects switched on after the chart was computed: active, but without a position
  // until the chart is computed again.
  TChartObjects& chart = *c_.chart;
  const PaintedOnRaster without = PaintOnRaster(chart, 640, 320);
  chart.SetChangeSavedState(true);
  chart.ActivateObject(54);
  chart.ActivateObject(55);
  ASSERT_TRUE(chart.IsObjectActive(54) && chart.IsObjectActive(55));
  ASSERT_EQ(chart.getObjLongitude(54), -1);
  ASSERT_EQ(chart.getObjLongitude(55), -1);
  const PaintedOnRaster with = PaintOnRaster(chart, 640, 320);
  EXPECT_EQ(DifferentPixels(*without.bmp, *with.bmp), 0);

  // A positioned object in their place does leave ink: the comparison can see one.
  HandSkyChart hand;
  hand.Place(1, 100, 2);
  const PaintedOnRaster one = PaintOnRaster(hand, 640, 320);
  hand.Place(3, 200, -3);
  EXPECT_GT(DifferentPixels(*one.bmp, *PaintOnRaster(hand, 640, 320).bmp), 20);
}

TEST_F(SkyMapTest, LabelsApartAndEveryPixelInsideTheMap) {
  struct Case {
    int width, height;
    double lat;
    int hour;  // UT: each hour turns the house circle by about 15 degrees
  };
  const Case cases[] = {{640, 320, 52.25, 12}, {640, 320, 64.8, 12}, {640, 320, 64.8, 2},  {640, 320, 64.8, 21},
                        {640, 320, 52.25, 7},  {240, 120, 52.25, 12}, {320, 160, 64.8, 17}, {1200, 600, 64.8, 5},
                        {100, 50, 52.25, 12}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " at " + std::to_string(k.lat) +
                 ", hour " + std::to_string(k.hour));
    c_.info->SetHour(k.hour);
    c_.info->SetLatitude(k.lat);
    const PaintedOnRaster p = PaintOnRaster(*c_.chart, k.width, k.height);
    EXPECT_EQ(p.outside, 0);
    EXPECT_FALSE(p.labels.empty());
    for (size_t i = 0; i < p.labels.size(); ++i) {
      const LabelBox& a = p.labels[i];
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= k.width && a.bottom <= k.height)
          << a.text << " at " << a.left << "," << a.top;
      for (size_t j = i + 1; j < p.labels.size(); ++j) {
        const LabelBox& b = p.labels[j];
        const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        EXPECT_TRUE(apart) << a.text << " and " << b.text;
      }
    }
    testing_support::SaveTestImage(*p.bmp, "skymap_" + std::to_string(k.width) + "_" +
                                               std::to_string(static_cast<int>(k.lat * 100)) + "_" + std::to_string(k.hour));
  }
}

TEST_F(SkyMapTest, TheLabelOfThreeHundredSixtyDegreesIsNeverASecondCopy) {
  // The house circle's point of 360 degrees is its point of 0. At these moments the row below
  // the first label is free, so a second copy of it would find room there.
  struct Case {
    int hour, width, height;
  };
  for (const Case k : {Case{0, 1200, 600}, Case{1, 240, 120}, Case{4, 1200, 600}, Case{5, 240, 120}}) {
    SCOPED_TRACE(std::to_string(k.hour) + "h " + std::to_string(k.width) + "x" + std::to_string(k.height));
    c_.info->SetHour(k.hour);
    TAstrologySkyMap map(nullptr, c_.chart.get());
    map.Visible = false;
    map.SetDimensions(k.width, k.height);
    host::TRecordingCanvas canvas;
    map.SetMetafileCanvas(&canvas);
    map.Paint();
    const std::vector<TSkyMapLabel> labels = map.HouseCircleLabels();
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_TRUE(labels[0].shown);
    EXPECT_FALSE(labels[12].shown);
    int copies = 0, texts = 0;
    for (const auto& r : canvas.RecordsOf(TCanvasOp::TextOut))
      if (r.Font.Name == map.Font.Name) {
        ++texts;
        copies += r.Text == labels[0].text;
      }
    EXPECT_EQ(copies, 1);
    EXPECT_GE(texts, 6);
  }
}


TEST_F(SkyMapTest, SmallMapsKeepTheirFramesAndEverythingInside) {
  // With the chart, down to 40 x 20, where the plot reaches the map's edge (below 80 x 40),
  // and below, where the plot's own right and bottom borders fall on the first pixels past
  // the map (below 40 x 20).
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{40, 20}, Size{41, 21}, Size{47, 23}, Size{60, 30}, Size{79, 39}, Size{80, 40},
                       Size{81, 41}, Size{120, 60}, Size{40, 60}, Size{200, 20}, Size{39, 19}, Size{39, 60},
                       Size{200, 19}, Size{24, 12}, Size{12, 6}, Size{5, 3}, Size{2, 2}, Size{1, 1}}) {
    for (int hour : {3, 12, 20}) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " " + std::to_string(hour) + "h");
      c_.info->SetHour(hour);
      const PaintedOnRaster p = PaintOnRaster(*c_.chart, s.width, s.height);
      EXPECT_EQ(p.outside, 0);
      // The frame stands on the map's corners (in a smaller map the curves cross it).
      if (s.width < 40 || s.height < 20) continue;
      EXPECT_EQ(p.bmp->Color(kMapLeft, kMapTop), clBlack);
      EXPECT_EQ(p.bmp->Color(kMapLeft + s.width - 1, kMapTop + s.height - 1), clBlack);
    }
  }
  // The frames, the ticks and the equator at every small size.
  for (int width : {1, 2, 3, 4, 5, 7, 12, 39, 40, 41, 79, 80, 81})
    for (int height : {1, 2, 3, 4, 6, 19, 20, 21, 39, 40, 41}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      host::TBitmap bmp(width + 2 * kMapLeft, height + 2 * kMapTop);
      bmp.Fill(kAround);
      TAstrologySkyMap map(nullptr);
      map.Visible = false;
      map.SetPosition(kMapLeft, kMapTop);
      map.SetDimensions(width, height);
      map.SetMetafileCanvas(&bmp.Canvas());
      map.Paint();
      int outside = 0;
      for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
          const bool in = x >= kMapLeft && x < kMapLeft + width && y >= kMapTop && y < kMapTop + height;
          outside += !in && bmp.Color(x, y) != kAround;
        }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(bmp.Color(kMapLeft + width - 1, kMapTop + height - 1), clBlack);
    }
}

}  // namespace
