// Aspect lines between the charts of a belt pair: which pairs are drawn, their colour, and
// the dash that follows the orb.
#include <string>
#include <vector>

#include "AstroGraph/CustwhelFixture.h"
#include "MultiwheelFixture.h"
#include "calc/Aspects.h"
#include "platform/RecordingCanvas.h"

namespace {

using host::TCanvasOp;
using host::TCanvasRecord;
using host::TRecordingCanvas;
using mwtest::MultiWheelTest;

// Two belts: the Sun of the first chart in a trine with the Moon of the second, the orb
// being the given per mille of the pair's maximum orb.
struct PairScene {
  // The canvas and the charts are declared before the wheel that points at them; members are
  // destroyed in reverse order, so the wheel goes first.
  TRecordingCanvas rec;
  wheeltest::HandChart first, second;
  TMultiWheel w{nullptr};
  TComparePairDims* pair = nullptr;

  // The two objects start exactly 120 degrees apart, and the second is then moved by the wanted
  // share of the maximum orb. The extra half per mille keeps the value off a boundary: if the
  // maximum were 8 degrees, 399 would put it at 133.196, which reads back as 399.
  explicit PairScene(int promille) {
    w.MWDims->AddNewWheelBeltDims();
    first.Show(1, 10.0);
    second.Show(2, 130.0);
    w.GetWheelBeltDims(0)->SetChartObjects(&first);
    w.GetWheelBeltDims(1)->SetChartObjects(&second);
    pair = w.GetMWheelBeltDims(0, 1);
    const double max = pair->FCompareAspects->GetMaxAspectOrbExt(4, 1, 2);
    second.Show(2, 130.0 + (promille + 0.5) / 1000.0 * max);
    w.SetShowAspects(true);
    // The drawing angles are set by hand and do not follow from the longitudes; From and To repeat
    // 170 and 50, so a change here must be made there too.
    w.GetWheelBeltDims(0)->ObjectAngles[1] = 170;
    w.GetWheelBeltDims(1)->ObjectAngles[2] = 50;
    w.CenterX = w.CenterY = 240;
    w.RadiusX = w.RadiusY = 239;
    w.SetExternalCanvas(&rec);
  }
  TWheelPoint From() const { return w.P(w.BCDims->RadiusAspectsLines, 170); }
  TWheelPoint To() const { return w.P(w.BCDims->RadiusAspectsLines, 50); }
  // The relation table has to be filled before the orb is read from it. The sign is dropped, so
  // both sides of exactness count alike.
  int Orb() {
    pair->FCompareAspects->WypelnijTabliceAspektowRelacji(&first, &second);
    return std::abs(pair->FCompareAspects->GetAspOrb_Promil(1, 2));
  }
  // The records the line leaves when drawn with that dash.
  std::vector<std::vector<int>> Reference(int dash) {
    TRecordingCanvas ref;
    // The wheel draws on the local canvas for one line and gets the scene's canvas back before
    // that local goes away.
    w.SetExternalCanvas(&ref);
    w.DrawDash(From().x, From().y, To().x, To().y, dash);
    w.SetExternalCanvas(&rec);
    return Shapes(ref);
  }
  // Keeps the operation and coordinates of each record and leaves the pen out, so comparing two
  // canvases ignores colour and width.
  static std::vector<std::vector<int>> Shapes(const TRecordingCanvas& c) {
    std::vector<std::vector<int>> out;
    for (const TCanvasRecord& r : c.Records()) {
      std::vector<int> v{static_cast<int>(r.Op)};
      v.insert(v.end(), r.Coords.begin(), r.Coords.end());
      out.push_back(v);
    }
    return out;
  }
};

class CompareAspectsTest : public MultiWheelTest {};

TEST_F(CompareAspectsTest, DashAndTightRules) {
  // The dash is the whole quotient of orb and unit: 399/400 gives 0, 900/400 gives 2, 900/300
  // gives 3. With tight aspects an orb above the unit is dropped and the rest is stretched to 1000
  // first, so 200 of 400 becomes 500 and gives dash 1. A unit of 0 or less draws solid.
  struct Case {
    const char* name;
    int promille, unit;
    bool onlyTight, byWidth;
    bool drawn;
    int dash;
  } cases[] = {
      {"399 within the unit: solid", 399, 400, false, false, true, 0},
      {"800: dash 2", 800, 400, false, false, true, 2},
      {"900: dash 2", 900, 400, false, false, true, 2},
      {"900 with unit 300: dash 3", 900, 300, false, false, true, 3},
      {"tight 401: not drawn", 401, 400, true, false, false, 0},
      {"tight 200 becomes 500: dash 1", 200, 400, true, false, true, 1},
      {"tight 400 becomes 1000: dash 2", 400, 400, true, false, true, 2},
      {"orb by width: no lines between charts", 100, 400, false, true, false, 0},
      {"unit 0: solid", 900, 0, false, false, true, 0},
      {"unit -5: solid", 900, -5, false, false, true, 0},
      {"unit 0, tight: only exact aspects", 200, 0, true, false, false, 0},
  };
  for (const Case& c : cases) {
    PairScene s(c.promille);
    ASSERT_EQ(s.Orb(), c.promille) << c.name;
    ASSERT_EQ(s.pair->FCompareAspects->GetAspNumer(1, 2), 4) << c.name;
    s.w.ShowSolidPromil = c.unit;
    s.w.OnlyTightAspects = c.onlyTight;
    s.w.BCDims->ShowAspLinesOrbByWidth = c.byWidth;
    // A width other than 1, so that the width of 1 expected for units of 0 or less must come from
    // the painting itself.
    s.w.SetPenWidth(3);
    s.w.PaintCompareAspects(s.pair);
    if (!c.drawn) {
      EXPECT_TRUE(s.rec.Records().empty()) << c.name;
      continue;
    }
    const auto lines = s.rec.RecordsOf(TCanvasOp::LineTo);
    if (c.dash == 0) {
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_EQ(lines[0].Coords, (std::vector<int>{s.From().x, s.From().y, s.To().x, s.To().y}))
          << c.name;
      EXPECT_EQ(lines[0].Pen.Color, s.w.Colors->ColorTable[TInternalColors::kAspect + 4]) << c.name;
      if (c.unit <= 0) {
        EXPECT_EQ(lines[0].Pen.Width, 1) << c.name;
      }
    } else {
      // A dashed line leaves no LineTo record, so it is compared with what DrawDash records for
      // the same two ends.
      EXPECT_TRUE(lines.empty()) << c.name;
      EXPECT_EQ(PairScene::Shapes(s.rec), s.Reference(c.dash)) << c.name;
    }
  }
}

TEST_F(CompareAspectsTest, SwitchesAndActivity) {
  auto drawn = [](PairScene& s) {
    // The recorder is emptied first, so only records of this paint count.
    s.rec.Clear();
    s.w.PaintCompareAspects(s.pair);
    return !s.rec.Records().empty();
  };
  PairScene s(100);
  ASSERT_TRUE(drawn(s));
  s.pair->ShowAspects = false;
  EXPECT_FALSE(drawn(s));
  s.pair->ShowAspects = true;
  s.w.SetShowAspects(false);  // the wheel's switch holds over the pair's
  EXPECT_FALSE(drawn(s));
  s.w.SetShowAspects(true);
  // Activity is looked up on each paint: hiding the object removes the line and showing it again
  // brings the line back, without attaching the chart anew.
  s.second.Hide(2);
  EXPECT_FALSE(drawn(s));
  s.second.Show(2, 130.1);
  ASSERT_TRUE(drawn(s));
  // A pair one of whose belts has no chart draws nothing.
  s.w.GetWheelBeltDims(1)->SetChartObjects(nullptr);
  EXPECT_FALSE(drawn(s));
}

}  // namespace
