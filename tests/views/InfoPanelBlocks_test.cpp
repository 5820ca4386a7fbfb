// The information panel's lower blocks (reference frame, cusps, positions, houses), its
// paint entry and its life cycle, on a recording canvas.
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "AstroGraph/Glyphtables.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "platform/FontEngine.h"
#include "InfoPanelFixture.h"
#include "support/LogScope.h"

using namespace infotest;

namespace {

class InfoPanelBlocks : public InfoPanelTest {
 protected:
  void SetUp() override {
    InfoPanelTest::SetUp();
    chart_ = Compute(AnnaInput());
  }
  TChartObjects& Chart() { return *chart_.objects; }
  // The text rows drawn by one call.
  std::vector<TextRow> Drawn(TAstrologyCustomInfo& p, const std::function<void()>& draw) {
    rec_.Clear();
    draw();
    return Rows(rec_, p.Font.Name);
  }
  static std::vector<std::string> Texts(const std::vector<TextRow>& rows) {
    std::vector<std::string> out;
    for (const TextRow& r : rows) out.push_back(r.text);
    return out;
  }
  // Rows whose text holds the degree sign: the cusp rows, then the object rows.
  static std::vector<TextRow> PositionRows(const std::vector<TextRow>& rows) {
    std::vector<TextRow> out;
    for (const TextRow& r : rows)
      if (r.text.find('\xB0') != std::string::npos) out.push_back(r);
    return out;
  }
  TestChart chart_;
};

struct FrameCase {
  const char* name;
  std::function<void(TChartObjects&, TAstrologyCustomInfo&)> set;
  std::vector<std::string> lines;
  bool blankLine;
};

// A panel setting that shows the chart in another plane.
std::function<void(TChartObjects&, TAstrologyCustomInfo&)> InPlane(int plane, bool hideStandardPlane = false) {
  return [=](TChartObjects&, TAstrologyCustomInfo& p) {
    p.SetPlaneType(static_cast<TPlaneType>(plane));
    p.SetHideStandardPlaneType(hideStandardPlane);
  };
}

// The same in the built-in Polish texts (the plane names are Windows-1250).
std::function<void(TChartObjects&, TAstrologyCustomInfo&)> InPolish(int plane, bool hideStandardPlane = false,
                                                                    unsigned char polish = 1) {
  return [=](TChartObjects& c, TAstrologyCustomInfo& p) {
    Qor_Use_Polish_Lang_Ver = polish;
    InPlane(plane, hideStandardPlane)(c, p);
  };
}

}  // namespace

TEST_F(InfoPanelBlocks, FrameLines) {
  const FrameCase cases[] = {
      {"defaults", nullptr, {"Ecliptic", "Apparent planet positions"}, true},
      {"centre shown", [](TChartObjects&, TAstrologyCustomInfo& p) { p.SetHideStandardCoordsCenter(false); },
       {"Ecliptic", "Geocentric coords", "Apparent planet positions"}, true},
      {"position kind hidden", [](TChartObjects&, TAstrologyCustomInfo& p) { p.SetHideStandardPositionType(true); },
       {"Ecliptic"}, true},
      {"everything standard hidden",
       [](TChartObjects&, TAstrologyCustomInfo& p) {
         p.SetHideStandardPositionType(true);
         p.SetHideStandardPlaneType(true);
       },
       {}, false},
      {"true positions show through the hiding",
       [](TChartObjects& c, TAstrologyCustomInfo& p) {
         p.SetHideStandardPositionType(true);
         c.SetTruePositions(true);
       },
       {"Ecliptic", "Real planet positions"}, true},
      {"topocentric", [](TChartObjects& c, TAstrologyCustomInfo&) { c.SetTopoPositions(true); },
       {"Ecliptic", "Apparent planet positions", "Topocentric planet positions"}, true},
      {"heliocentric", [](TChartObjects& c, TAstrologyCustomInfo&) { c.SetCoordsCenterBody(oSun); },
       {"Ecliptic", "Heliocentric coords", "Apparent planet positions"}, true},
      {"fifth harmonic",
       [](TChartObjects& c, TAstrologyCustomInfo&) {
         c.setNHarmonic(5);
         c.setHarmonicChart(true);
       },
       {"Ecliptic", "5th harmonic", "Apparent planet positions"}, true},
      {"fractional harmonic",
       [](TChartObjects& c, TAstrologyCustomInfo&) {
         c.setNHarmonic(2.5);
         c.setHarmonicChart(true);
       },
       {"Ecliptic", "2.5nd harmonic", "Apparent planet positions"}, true},
      {"dwadasamsa chart", [](TChartObjects& c, TAstrologyCustomInfo&) { c.FDwadaChart = true; },
       {"Ecliptic", "Planety w dwadasamsach", "Apparent planet positions"}, true},
      {"foreign houses", [](TChartObjects& c, TAstrologyCustomInfo&) { c.SetUseForeignSectorPlane(true); },
       {"Ecliptic", "Planety w domach", "    drugiego kosmogramu", "Apparent planet positions"}, true},
      {"explicit start point",
       [](TChartObjects& c, TAstrologyCustomInfo&) {
         c.FDerivedPlaneStartPoint = 99;
         c.FDerivedPlaneStart = 123.5;
       },
       {"Ecliptic", "Start point: 123.5", "Apparent planet positions"}, true},
      {"start point of an object", [](TChartObjects& c, TAstrologyCustomInfo&) { c.FDerivedPlaneStartPoint = 1; },
       {"Ecliptic", "Apparent planet positions"}, true},
      {"longitudes by house circles", [](TChartObjects& c, TAstrologyCustomInfo&) { c.FEclPosByHouseLatCircle = true; },
       {"Ecliptic", "Ecl. lon. by house circle", "Apparent planet positions"}, true},
      {"no house circles for a system of our own",
       [](TChartObjects& c, TAstrologyCustomInfo&) {
         c.FEclPosByHouseLatCircle = true;
         c.SetHouseSystem(hsAPCHouseSystem);
       },
       {"Ecliptic", "Apparent planet positions"}, true},
      // The plane line: plane 9 is named as the ecliptic and hidden with it; every other
      // plane is named whatever the switch says.
      {"ecliptic hidden", InPlane(0, true), {"Apparent planet positions"}, true},
      {"ecliptic only", InPlane(9), {"Ecliptic", "Apparent planet positions"}, true},
      {"ecliptic only hidden", InPlane(9, true), {"Apparent planet positions"}, true},
      {"ecliptic only, everything standard hidden",
       [](TChartObjects& c, TAstrologyCustomInfo& p) {
         InPlane(9, true)(c, p);
         p.SetHideStandardPositionType(true);
       },
       {}, true},  // not plane 0: the blank line stays
      {"Corvatine houses", InPlane(1, true), {"Equal houses (Corvatine)", "Apparent planet positions"}, true},
      {"first vertical", InPlane(6), {"Equal houses (Campanus)", "Apparent planet positions"}, true},
      {"equatorial sectors", InPlane(8), {"Sektory na r\xF3wniku", "Apparent planet positions"}, true},
      {"Placidus plane", InPlane(19, true), {"Equal houses (Placidus)", "Apparent planet positions"}, true},
      {"Moon orbit", InPlane(28), {"Moon orbit plane", "Apparent planet positions"}, true},
      {"polish ecliptic", InPolish(0), {"Ekliptyka", "Apparent planet positions"}, true},
      {"polish ecliptic only", InPolish(9), {"Ekliptyka", "Apparent planet positions"}, true},
      {"polish ecliptic only hidden", InPolish(9, true), {"Apparent planet positions"}, true},
      {"polish first vertical", InPolish(6, true),
       {"Pierwszy wertyka\xB3 (Campanus)", "Apparent planet positions"}, true},
      {"polish Placidus plane", InPolish(19), {"P\xB3. dom\xF3w Placidusa", "Apparent planet positions"}, true},
      {"polish switch other than 1", InPolish(6, false, 2), {"Equal houses (Campanus)", "Apparent planet positions"},
       true},
      {"dark background", [](TChartObjects&, TAstrologyCustomInfo& p) { p.SetWhiteBackground(false); },
       {"Ecliptic", "Apparent planet positions"}, true},
  };
  for (const FrameCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    Qor_Use_Polish_Lang_Ver = 0;
    TestChart chart = Compute(AnnaInput());
    auto p = Panel(chart.objects.get());
    if (fc.set) fc.set(*chart.objects, *p);
    const int h = LineHeight(*p);
    int end = 0;
    const auto rows = Drawn(*p, [&] { end = p->UkladOdniesienia(2, 100, false); });
    EXPECT_EQ(Texts(rows), fc.lines);
    const int drawn = static_cast<int>(fc.lines.size());
    EXPECT_EQ(end, 100 + h * (drawn + (fc.blankLine ? 1 : 0)));
    for (const TextRow& r : rows) EXPECT_EQ(r.y % h, 100 % h);
    // Every line of the block in green, dark on a light background, light on a dark one.
    const TColor green = p->WhiteBackground ? 0x008000 : 0x00FF00;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) EXPECT_EQ(r.Font.Color, green) << r.Text;
    // Count mode: the same number of lines, nothing drawn, the blank line still taken.
    const auto none = Drawn(*p, [&] { EXPECT_EQ(p->UkladOdniesienia(2, 100, true), drawn); });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(p->getLastMaxY(), 100 + (fc.blankLine ? h : 0));
  }
}

TEST_F(InfoPanelBlocks, SiderealPlanesNameTheAyanamsa) {
  auto p = Panel(&Chart());
  for (int plane : {2, 27, 3, 32}) {
    SCOPED_TRACE(plane);
    p->SetPlaneType(static_cast<TPlaneType>(plane));
    const auto rows = Drawn(*p, [&] { p->UkladOdniesienia(2, 0, false); });
    const bool ecliptic = plane == 2 || plane == 27;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].text, ecliptic ? "Syderial zodiac" : "Equatorial zodiac");  // the plane first
    const double expected =
        TAstrologyGraph::Mod360(ecliptic ? Chart().GetAyanamsa() : Chart().GetEquatorialAyanamsa());
    const std::string prefix = "0 of Aries = ";
    bool found = false;
    for (const TextRow& r : rows) {
      if (r.text.rfind(prefix, 0) != 0) continue;
      found = true;
      EXPECT_NEAR(std::stod(r.text.substr(prefix.size())), expected, 5e-7) << r.text;
      EXPECT_EQ(r.text.size() > 6 && r.text.compare(r.text.size() - 6, 6, " trop.") == 0, ecliptic) << r.text;
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(InfoPanelBlocks, CuspLines) {
  auto p = Panel(&Chart());
  p->UseTextFont(false);
  const int w1 = p->TextWidth("1");
  // The Corvatine frame lists houses 1 to 3 and 10 to 12; one-digit numbers are moved right
  // by a digit so that the dots line up.
  auto rows = Drawn(*p, [&] { p->SektoryInfoSingle(2, 0); });
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].text, "Corvatine");
  const char* const labels[] = {"1. ", "2. ", "3. ", "10. ", "11. ", "12. "};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[i + 1].text.rfind(labels[i], 0), 0u) << rows[i + 1].text;
  std::vector<int> numberX;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
    if (r.Text.size() > 2 && r.Text[r.Text.size() - 2] == '.') numberX.push_back(r.Coords[0]);
  ASSERT_EQ(numberX.size(), 6u);
  EXPECT_EQ(numberX[0], 1 + w1);
  EXPECT_EQ(numberX[3], 1);

  // The APC system lists all twelve; Placidus names itself.
  Chart().SetHouseSystem(hsAPCHouseSystem);
  rows = Drawn(*p, [&] { p->SektoryInfoSingle(2, 0); });
  EXPECT_EQ(rows.size(), 13u);
  Chart().SetHouseSystem(hsPlacidus);
  rows = Drawn(*p, [&] { p->SektoryInfoSingle(2, 0); });
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].text, "Placidus");

  // Seconds and the dwad glyph of each cusp.
  p->SetShowCuspSeconds(true);
  p->SetShowHouseCuspDwada(true);
  rows = Drawn(*p, [&] { p->SektoryInfoSingle(2, 0); });
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].text.back(), '"') << rows[i].text;
  int signGlyphs = 0;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
    if (r.Font.Name != p->Font.Name) ++signGlyphs;
  EXPECT_EQ(signGlyphs, 12);  // sign and dwad of six cusps
}

TEST_F(InfoPanelBlocks, CuspsOfAHousePlaneAreDegrees) {
  auto p = Panel(&Chart());
  TPlaneType housePlane = 0;
  for (int plane = 1; plane < 39; ++plane)
    if (plane != 8 && TChartObjects::ReturnCoordinateGroup(static_cast<TPlaneType>(plane)) == kCoordsHouses) {
      housePlane = static_cast<TPlaneType>(plane);
      break;
    }
  ASSERT_NE(housePlane, 0);
  p->SetPlaneType(housePlane);
  auto rows = Drawn(*p, [&] { p->SektoryInfoSingle(2, 0); });
  ASSERT_GE(rows.size(), 7u);
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::string& t = rows[i].text;
    const size_t dot = t.find(". ");
    ASSERT_NE(dot, std::string::npos) << t;
    const int house = std::stoi(t.substr(0, dot));
    std::string value;
    NormalSpac(value, Chart().GetCuspLongValue(house));
    EXPECT_EQ(t.substr(dot + 2), value) << t;
  }
  // Shown as zodiac positions on request.
  p->SetShowObjPosAsZodiacPosInSectors(true);
  rows = Drawn(*p, [&] { p->SektoryInfoSingle(2, 0); });
  EXPECT_EQ(PositionRows(rows).size(), 6u);
}

TEST_F(InfoPanelBlocks, ListedObjectsAndTheirColumns) {
  TChartObjects& c = Chart();
  c.SetChangeSavedState(true);  // the plane step restores the saved activation
  for (int k = 0; k < kObjCount; ++k) c.DeactivateObject(k);
  for (int k : {1, 2, 19, 21, 22, 20, 39}) c.ActivateObject(k);
  auto p = Panel(&c);
  p->SetShowHousesInfo(false);
  p->SetShowPersonInfo(false);
  p->SetShowCoordsInfo(false);
  // Sun, Moon, Ascendant, Medium Coeli and the first cusp: the Descendant and the Imum Coeli
  // follow their active partners; a cusp has no latitude on the ecliptic.
  auto rows = PositionRows(Drawn(*p, [&] { p->Paint(); }));
  ASSERT_EQ(rows.size(), 5u);
  for (int i : {0, 1, 2, 3}) EXPECT_NE(rows[i].text.find(':'), std::string::npos) << rows[i].text;
  EXPECT_EQ(rows[4].text.find(':'), std::string::npos) << rows[4].text;
  EXPECT_EQ(rows[0].y, 2 + LineHeight(*p)) << "a blank line before the objects";

  c.DeactivateObject(22);  // the Imum Coeli takes the place of its partner
  EXPECT_EQ(PositionRows(Drawn(*p, [&] { p->Paint(); })).size(), 5u);

  p->SetShowDeclinations(false);
  p->SetPutBlankLineBeforeObjects(false);
  rows = PositionRows(Drawn(*p, [&] { p->Paint(); }));
  for (const TextRow& r : rows) EXPECT_EQ(r.text.find(':'), std::string::npos) << r.text;
  EXPECT_EQ(rows[0].y, 2);

  // The degree character of the latitudes.
  p->SetShowDeclinations(true);
  p->ColonAsDegreeSign = false;
  rows = PositionRows(Drawn(*p, [&] { p->Paint(); }));
  EXPECT_NE(rows[0].text.find('\x80'), std::string::npos) << rows[0].text;
}

TEST_F(InfoPanelBlocks, PositionLayouts) {
  TChartObjects& c = Chart();
  auto p = Panel(&c);
  p->SetShowPersonInfo(false);
  p->SetShowCoordsInfo(false);
  p->SetShowHousesInfo(false);
  const auto glyphs = [&] {
    int n = 0;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
      if (r.Font.Name == p->FontOfZodiacGlyph.Name && static_cast<unsigned char>(r.Text[0]) >= 0xE0) ++n;
    return n;
  };
  auto rows = PositionRows(Drawn(*p, [&] { p->Paint(); }));
  const size_t objects = rows.size();
  ASSERT_GT(objects, 10u);
  EXPECT_EQ(glyphs(), static_cast<int>(2 * objects)) << "sign and dwad";
  p->SetShowObjectDwada(false);
  rows = PositionRows(Drawn(*p, [&] { p->Paint(); }));
  EXPECT_EQ(glyphs(), static_cast<int>(objects));
  // Retrograde objects are marked after the position.
  int marked = 0;
  for (const TextRow& r : rows) marked += r.text.find("'R ") != std::string::npos;
  int retrograde = 0;
  for (int k = 0; k < kObjCount; ++k)
    if (c.IsObjectActive(k) && c.getObjSpeed(k) < 0 && k != 21 && k != 20) ++retrograde;
  EXPECT_EQ(marked, retrograde);
  EXPECT_GT(marked, 0);

  // A house plane shows four-decimal degrees, without signs or marks.
  for (int plane = 1; plane < 39; ++plane)
    if (plane != 8 && TChartObjects::ReturnCoordinateGroup(static_cast<TPlaneType>(plane)) == kCoordsHouses) {
      p->SetPlaneType(static_cast<TPlaneType>(plane));
      break;
    }
  const auto all = Drawn(*p, [&] { p->Paint(); });
  ASSERT_FALSE(all.empty());
  EXPECT_TRUE(PositionRows(all).empty());
  EXPECT_EQ(glyphs(), 0);
  for (const TextRow& r : all) {
    EXPECT_NE(r.text.find('.'), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find('R'), std::string::npos) << r.text;
  }
}

TEST_F(InfoPanelBlocks, HarmonicChartDividesAndHasNoCusps) {
  TChartObjects& c = Chart();
  c.setNHarmonic(4);
  c.setHarmonicChart(true);
  auto p = Panel(&c);
  p->SetShowPersonInfo(false);
  p->SetShowCoordsInfo(false);
  const auto rows = Drawn(*p, [&] { p->Paint(); });
  ASSERT_TRUE(c.getHarmonicChart());
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TextRow& r) { return r.text == "Corvatine"; }), 0);
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
    EXPECT_FALSE(r.Font.Name == p->FontOfZodiacGlyph.Name && static_cast<unsigned char>(r.Text[0]) >= 0xE0)
        << "no sign glyphs";
  // Sun: its plane value over the harmonic number, in degrees of the circle.
  const double v = c.getObjLongValue(1) / 4;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%3d\xB0%02d'", static_cast<int>(v),
                static_cast<int>((v - std::floor(v)) * 60));
  const auto positions = PositionRows(rows);
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions[0].text.rfind(expected, 0), 0u) << positions[0].text;
}

TEST_F(InfoPanelBlocks, ObjectWithoutAPositionShowsAMark) {
  TChartObjects& c = Chart();
  auto p = Panel(&c);
  c.setObjLongValue(oMer, -1);
  const auto rows = Drawn(*p, [&] { p->PlanetsPositionsInfo(2); });
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[2].text, "--");  // Sun, Moon, then Mercury
  EXPECT_EQ(rows[2].text.find("29"), std::string::npos);
}

TEST_F(InfoPanelBlocks, ObjectWithoutAPositionHasNoHouse) {
  // Interamnia switched on after the chart was computed: listed, without a position.
  TChartObjects& c = Chart();
  c.SetChangeSavedState(true);
  c.ActivateObject(54);
  ASSERT_TRUE(c.IsObjectActive(54));
  ASSERT_FALSE(c.HasPosition(54));
  auto p = Panel(&c);
  int listed = 0;
  for (int k = 0; k < kObjCount; ++k) listed += c.IsObjectActive(k) && (k < 19 || k > 26);
  const auto rows = Drawn(*p, [&] { p->PlanetsInHouseInfo(2); });
  ASSERT_EQ(static_cast<int>(rows.size()), listed);
  // The objects in number order.
  int before = 0;
  for (int k = 0; k < 54; ++k) before += c.IsObjectActive(k) && (k < 19 || k > 26);
  EXPECT_EQ(rows[before].text, "--");
  for (int i = 0; i < listed; ++i) {
    if (i == before) continue;
    EXPECT_NE(rows[i].text, "--") << i;
  }
  // The position list says the same: one row with the mark.
  const auto positions = Texts(Drawn(*p, [&] { p->PlanetsPositionsInfo(2); }));
  EXPECT_EQ(std::count(positions.begin(), positions.end(), "--"), 1);
}

TEST_F(InfoPanelBlocks, ObjectsInHouses) {
  TChartObjects& c = Chart();
  auto p = Panel(&c);
  p->UseTextFont(false);
  const int h = p->TextHeight("B"), w1 = p->TextWidth("1");
  p->LastMaxY = 100;
  const auto rows = Drawn(*p, [&] { p->PlanetsInHouseInfo(2); });
  std::vector<int> expected;
  for (int k = 0; k < kObjCount; ++k)
    if (c.IsObjectActive(k) && (k < 19 || k > 26)) expected.push_back(c.getObjectInEclHouse(k));
  ASSERT_EQ(rows.size(), expected.size());
  EXPECT_EQ(rows[0].y, 100 + static_cast<int>(0.4 * h));
  std::vector<int> xs;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
    if (r.Font.Name == p->Font.Name) xs.push_back(r.Coords[0]);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].text, std::to_string(expected[i]));
    EXPECT_EQ(xs[i] - xs[0], (expected[i] < 10) == (expected[0] < 10) ? 0 : (expected[i] < 10 ? w1 : -w1));
  }
}

TEST_F(InfoPanelBlocks, RightAlignedColumnsEndInsideThePanel) {
  auto p = Panel(&Chart());
  p->SetDimensions(260, 700);
  p->SetQorTextAlign(qortaRight);
  p->SetShowObjsInHouseInfo(true);
  Drawn(*p, [&] { p->Paint(); });
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
    const int w = static_cast<int>(host::MeasureText(r.Font, r.Text).cx);
    const int left = r.TextAlign == host::TA_RIGHT ? r.Coords[0] - w
                     : r.TextAlign == host::TA_CENTER ? r.Coords[0] - w / 2
                                                      : r.Coords[0];
    EXPECT_GE(left, 0) << r.Text;
    EXPECT_LE(left + w, 260) << r.Text;
  }
}

TEST_F(InfoPanelBlocks, DerivedHousesLineComesFirst) {
  TChartObjects& c = Chart();
  c.FUseDerivedHouses = true;
  c.FDerivedHousesStartPointName = "Sun";
  auto p = Panel(&c);
  const auto lines = PersonLines(*p);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Shifted Chart: Sun");
  EXPECT_EQ(lines[1], "Anna");
}

TEST_F(InfoPanelBlocks, PaintWithoutAChartOrTransparent) {
  TAstrologyCustomInfo bare(nullptr);
  bare.SetVisible(false);
  bare.SetMetafileCanvas(&rec_);
  bare.Paint();
  ASSERT_EQ(rec_.RecordsOf(host::TCanvasOp::TextOut).size(), 0u);
  const auto fills = rec_.RecordsOf(host::TCanvasOp::FillRect);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].Coords, (std::vector<int>{0, 0, 179, 619}));  // white block to Width - 2, Height - 2
  EXPECT_EQ(fills[0].BrushColor, clWhite);
  EXPECT_EQ(fills.back().BrushColor, static_cast<TColor>(0x808080));  // the grey frame

  rec_.Clear();
  auto p = Panel(&Chart());  // with a chart: transparent
  p->TurtleScale = 2.7;
  p->Paint();
  EXPECT_TRUE(rec_.RecordsOf(host::TCanvasOp::FillRect).empty());
  EXPECT_FALSE(rec_.RecordsOf(host::TCanvasOp::TextOut).empty());
  EXPECT_DOUBLE_EQ(p->TurtleScale, 2.0);
}

TEST_F(InfoPanelBlocks, AnotherChartIsDrawnWithoutBeingObserved) {
  TestChart other = Compute(JanInput());
  auto p = Panel(&Chart());
  const int watchers = Chart().GraphCount(), otherWatchers = other.objects->GraphCount();
  p->SetShowCoordsInfo(false);
  p->SetShowHousesInfo(false);
  p->SetShowObjectPosInfo(false);
  rec_.Clear();
  p->RysujInfo(0, other.objects.get());
  const auto lines = Texts(Rows(rec_, p->Font.Name));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Jan");
  EXPECT_EQ(p->ChartObjects, &Chart());
  EXPECT_EQ(Chart().GraphCount(), watchers);
  EXPECT_EQ(other.objects->GraphCount(), otherWatchers);
}

// Re-initialising a panel detaches it from its chart: once the panel is gone, the chart's
// next recomputation touches nothing freed (AddressSanitizer reports it otherwise).
TEST_F(InfoPanelBlocks, ReinitialisedPanelLeavesItsChart) {
  TChartObjects& c = Chart();
  const int before = c.GraphCount();
  {
    auto p = Panel(&c);
    EXPECT_EQ(c.GraphCount(), before + 1);
    p->InitTCustomInfo();
    EXPECT_EQ(p->ChartObjects, nullptr);
    EXPECT_EQ(c.GraphCount(), before);
  }
  chart_.info->SetYear(1991);
  EXPECT_EQ(c.GraphCount(), before);
}

// The latitude stands one "B" of the text font after the retrograde cell: after "R2" in the
// sign layout, after "R22" (the mark set half an "R" in) in a harmonic chart.
TEST_F(InfoPanelBlocks, LatitudeColumnFollowsTheRetrogradeCell) {
  TChartObjects& c = Chart();
  auto p = Panel(&c);
  p->UseTextFont(false);
  const int wB = p->TextWidth("B"), wR = p->TextWidth("R"), wR2 = p->TextWidth("R2"), wR22 = p->TextWidth("R22");
  p->UseObjectGlyphFont(1, false);
  ASSERT_NE(p->TextWidth("B"), wB) << "the glyph cell is measured in another font";
  for (bool harmonic : {false, true}) {
    SCOPED_TRACE(harmonic);
    c.setNHarmonic(harmonic ? 3 : 1);
    c.setHarmonicChart(harmonic);
    p->LastMaxY = 0;
    rec_.Clear();
    p->PlanetsPositionsInfo(2);
    std::map<int, int> mark, latitude;  // by row: the x of the mark and of the latitude's sign
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      if (r.Font.Name != p->Font.Name) continue;
      if (r.Text == "R " || r.Text == "  ") mark[r.Coords[1]] = r.Coords[0];
      if ((r.Text == "+" || r.Text == "-") && !latitude.count(r.Coords[1])) latitude[r.Coords[1]] = r.Coords[0];
    }
    ASSERT_GT(latitude.size(), 10u);
    const int expected = harmonic ? wR22 - wR / 2 + wB : wR2 + wB;
    for (const auto& [y, x] : latitude) {
      ASSERT_TRUE(mark.count(y)) << y;
      EXPECT_EQ(x - mark[y], expected) << y;
    }
  }
}

// Each black-and-white switch makes its own block plain and leaves the other in colour.
TEST_F(InfoPanelBlocks, BlackAndWhiteSwitchesOfCuspsAndPositions) {
  struct Case {
    bool cusps, objects;
  };
  auto p = Panel(&Chart());
  // The colours of the block's text-font records, the grey latitudes left out.
  const auto colours = [&](const std::function<void()>& draw) {
    rec_.Clear();
    draw();
    std::set<TColor> out;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
      if (r.Font.Name == p->Font.Name && r.Font.Color != static_cast<TColor>(0x808080)) out.insert(r.Font.Color);
    return out;
  };
  const std::set<TColor> plain = {clBlack};
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.cusps) + std::to_string(c.objects));
    p->SetBlackAndWhiteCuspPos(c.cusps);
    p->SetBlackAndWhiteObjPos(c.objects);
    const auto cusps = colours([&] { p->SektoryInfoSingle(2, 0); });
    const auto objects = colours([&] { p->PlanetsPositionsInfo(2); });
    if (c.cusps) EXPECT_EQ(cusps, plain);
    else EXPECT_GT(cusps.size(), 3u) << "house and sign colours";
    if (c.objects) EXPECT_EQ(objects, plain);
    else EXPECT_GT(objects.size(), 3u) << "sign colours";
  }
}

// The cusps as a ruled table: a header row and six rows of one height, the number column as
// wide as two and a half "B", the right edge after the widest text.
TEST_F(InfoPanelBlocks, CuspTable) {
  auto p = Panel(&Chart());
  p->UseTextFont(false);
  const int wB = p->TextWidth("B"), w1 = p->TextWidth("1");
  const int x = 10, top = 40;
  rec_.Clear();
  const int end = p->SektoryInfoSingleTable(x, top);

  const auto texts = rec_.RecordsOf(host::TCanvasOp::TextOut);
  std::vector<int> numberRows;  // the y of each house number, drawn without a dot
  int right = 0;
  for (const auto& r : texts) {
    if (r.Font.Name != p->Font.Name) continue;
    // One-digit numbers are moved right by a digit.
    const int numberX = x + wB / 2 + (r.Text.size() == 1 ? w1 : 0);
    if (r.Coords[0] == numberX && (r.Text == "1" || r.Text == "2" || r.Text == "3" || r.Text == "10" ||
                                   r.Text == "11" || r.Text == "12"))
      numberRows.push_back(r.Coords[1]);
    if (r.TextAlign == host::TA_LEFT)
      right = std::max(right, r.Coords[0] + static_cast<int>(host::MeasureText(r.Font, r.Text).cx));
  }
  ASSERT_EQ(numberRows.size(), 6u);
  const int rh = numberRows[1] - numberRows[0];
  ASSERT_GT(rh, 0);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(numberRows[j], numberRows[0] + rh * j);
  EXPECT_EQ(end, numberRows[0] + 6 * rh);
  // The header, centred over the table at its top.
  const auto header = std::find_if(texts.begin(), texts.end(), [](const auto& r) { return r.Text == "Corvatine"; });
  ASSERT_NE(header, texts.end());
  EXPECT_EQ(header->Coords[1], top);
  EXPECT_EQ(header->TextAlign, host::TA_CENTER);

  // Ruling: horizontal lines at every row boundary across the table, vertical lines at the
  // left edge, the number column and the right edge.
  std::set<int> horizontal, vertical;
  int edge = 0;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::LineTo)) {
    const auto& k = r.Coords;
    EXPECT_EQ(r.Pen.Color, clBlack);
    if (k[1] == k[3]) {
      horizontal.insert(k[1]);
      EXPECT_EQ(k[0], x);
      edge = k[2];
    } else {
      EXPECT_EQ(k[0], k[2]);
      vertical.insert(k[0]);
    }
  }
  std::set<int> rows;
  for (int j = 0; j <= 7; ++j) rows.insert(top + rh * j);
  EXPECT_EQ(horizontal, rows);
  EXPECT_EQ(vertical, (std::set<int>{x, x + static_cast<int>(2.5 * wB), edge}));
  EXPECT_GE(edge, right) << "the widest text ends inside the table";
  EXPECT_GT(header->Coords[0], x);
  EXPECT_EQ(header->Coords[0], (x + edge) / 2);
}
