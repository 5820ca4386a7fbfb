// Shared set-up of the aspect table tests: a clean process state with the build's ephemeris,
// real charts, charts of hand-set positions, and tables drawing onto a recording canvas or a
// raster.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AstroGraph/views/Aspectstable.h"
#include "calc/Aspects.h"
#include "calc/CalcFixture.h"
#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/RecordingCanvas.h"

namespace aspectstest {

// A moment in UT and a place.
struct Moment {
  int y, mo, d, h, mi;
  double lon, lat;
};

inline const std::vector<Moment>& Moments() {
  static const std::vector<Moment> m = {{1990, 6, 15, 12, 30, 21.0, 52.25},
                                        {1969, 7, 20, 20, 17, -80.6, 28.6},
                                        {2024, 2, 29, 23, 59, 151.2, -33.9},
                                        {1912, 4, 15, 2, 20, -50.0, 41.7},
                                        {2000, 1, 1, 12, 0, 0.0, 0.0}};
  return m;
}

// Every activation flag of a chart, for comparing before and after.
struct Activation {
  std::vector<int> active, saved;
  std::vector<bool> shown;
  bool operator==(const Activation&) const = default;
};

inline Activation ActivationOf(const TChartObjects& c) {
  Activation a;
  for (int i = 0; i < kObjCount; ++i) {
    a.active.push_back(c.GetActive(i));
    a.saved.push_back(c.GetSavedActive(i));
    a.shown.push_back(c.IsObjectActive(i));
  }
  return a;
}

class AspectsTableTest : public calctest::CalcTest {
 protected:
  // A table that draws only onto the recording canvas.
  std::unique_ptr<TAspectsTable> Table(TChartObjects* chart, int width, int height) {
    auto t = std::make_unique<TAspectsTable>(nullptr, chart);
    t->SetVisible(false);
    t->SetMetafileCanvas(&rec_);
    t->SetDimensions(width, height);
    return t;
  }

  // A chart without input whose objects 1..n stand at the given plane longitudes and speeds;
  // every other object is inactive and has no position.
  static std::unique_ptr<TChartObjects> HandChart(const std::map<int, std::pair<double, double>>& objects) {
    auto c = std::make_unique<TChartObjects>(nullptr, true);
    for (int i = 0; i < kObjCount; ++i) {
      c->DeactivateObject(i);
      c->setObjLongValue(i, -1);
    }
    for (const auto& [o, ls] : objects) {
      c->setObjLongitude(o, ls.first);
      c->setObjLongValue(o, ls.first);
      c->setObjSpeed(o, ls.second);
      c->ActivateObject(o);
    }
    c->SaveActiveStateAll();
    return c;
  }

  // Every side column, both further bottom lines, the date lines and the frame.
  static void ShowEveryColumn(TAspectsTable& t) {
    t.SetObjsInSectorsInfo(true);
    t.SetShowDwadas(true);
    t.SetShowEquatorPos(true);
    t.SetShowComputedPos(true);
    t.SetShowBottomSign(true);
    t.SetShowBottomDecan(true);
    t.SetShowDateTimeLabel(true);
    t.SetShowEdge(true);
  }
  // The top of the grid after a paint: the bottom sign lines move OriginY down a row each.
  static int GridTop(const TAspectsTable& t) {
    return t.OriginY - t.CellHeight * (t.ShowBottomSign + t.ShowBottomDecan + t.ShowBottomDwada);
  }

  // The texts drawn in a font family, with their top-left points.
  struct Text {
    int x, y;
    std::string text;
    TColor color;
  };
  std::vector<Text> TextsIn(const std::string& family) const {
    std::vector<Text> out;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
      if (r.Font.Name == family) out.push_back({r.Coords[0], r.Coords[1], r.Text, r.Font.Color});
    return out;
  }
  // The centre of a drawn text.
  static host::TPoint Centre(const host::TCanvasRecord& r) {
    const host::TSize s = host::MeasureText(r.Font, r.Text);
    return {r.Coords[0] + s.cx / 2, r.Coords[1] + s.cy / 2};
  }

  host::TRecordingCanvas rec_;
};

}  // namespace aspectstest
