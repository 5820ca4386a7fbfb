// Shared set-up of the information panel tests: a clean process state with the build's
// ephemeris, chart inputs of every family, and the panel's lines read back from a recording
// canvas.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AstroGraph/views/Tastinfo.h"
#include "calc/CalcFixture.h"
#include "core/Chartsettings.h"
#include "platform/RecordingCanvas.h"

namespace infotest {

// The progressed (or directed) date of a chart input.
inline void Progressed(TChartInfo& info, TGeneralChartType family, TChartType kind, int y, int mo, int d, int h,
                       int mi, double zone, double dst) {
  info.SetGeneralChartType(family);
  info.SetChartType(kind);
  info.setProgTimeZone(zone);
  info.setProgSummerTime(dst);
  info.setProgYear(y);
  info.setProgMonth(mo);
  info.setProgDay(d);
  info.setProgHour(h);
  info.setProgMinute(mi);
  info.setProgSecond(0);
}

// One row of text: every text-font record at one y, in x order.
struct TextRow {
  int y = 0;
  std::string text;
};

// The rows drawn in the given font family, top-down.
inline std::vector<TextRow> Rows(const host::TRecordingCanvas& rec, const std::string& family) {
  std::map<int, std::vector<std::pair<int, std::string>>> byY;
  for (const auto& r : rec.RecordsOf(host::TCanvasOp::TextOut))
    if (r.Font.Name == family) byY[r.Coords[1]].push_back({r.Coords[0], r.Text});
  std::vector<TextRow> rows;
  for (auto& [y, pieces] : byY) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TextRow row{y, ""};
    for (const auto& p : pieces) row.text += p.second;
    rows.push_back(row);
  }
  return rows;
}

// The rows as lines, a blank line ("") standing for each skipped line height.
inline std::vector<std::string> Lines(const std::vector<TextRow>& rows, int lineHeight) {
  std::vector<std::string> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0)
      for (int gap = (rows[i].y - rows[i - 1].y) / lineHeight; gap > 1; --gap) out.push_back("");
    out.push_back(rows[i].text);
  }
  return out;
}

class InfoPanelTest : public calctest::CalcTest {
 public:
  // A chart input at a local moment and place, with names and a town; nothing is computed
  // until a chart is attached.
  static std::unique_ptr<TChartInfo> Person(const std::string& first, const std::string& last, int y, int mo, int d,
                                            int h, int mi, int s, double zone, double dst, const std::string& town,
                                            double lon, double lat) {
    auto info = MakeInput(y, mo, d, h, mi, s, lon, lat);
    info->SetRefreshLater(true);
    info->SetFirstName(first);
    info->SetLastName(last);
    info->SetTimeZone(zone);
    info->SetSummerTime(dst);
    info->SetTownName(town);
    return info;
  }

 protected:
  // A panel for the chart that draws only onto the recording canvas.
  std::unique_ptr<TAstrologyCustomInfo> Panel(TChartObjects* chart) {
    auto p = std::make_unique<TAstrologyCustomInfo>(nullptr, chart);
    p->SetVisible(false);
    p->SetMetafileCanvas(&rec_);
    return p;
  }
  int LineHeight(TAstrologyCustomInfo& p) {
    p.UseTextFont(false);
    return p.TextHeight("B");
  }
  // Every line the panel paints in its text font, with the blank lines it leaves below the
  // last one.
  std::vector<std::string> PaintedLines(TAstrologyCustomInfo& p) {
    rec_.Clear();
    p.Paint();
    const int h = LineHeight(p);
    const std::vector<TextRow> rows = Rows(rec_, p.Font.Name);
    std::vector<std::string> lines = Lines(rows, h);
    if (!rows.empty())
      for (int gap = (p.getLastMaxY() - rows.back().y) / h; gap > 1; --gap) lines.push_back("");
    return lines;
  }
  // The lines of the person block alone.
  std::vector<std::string> PersonLines(TAstrologyCustomInfo& p) {
    p.ShowCoordsInfo = p.ShowHousesInfo = p.ShowObjectPosInfo = p.ShowObjsInHouseInfo = false;
    return PaintedLines(p);
  }
  host::TRecordingCanvas rec_;
};

}  // namespace infotest

namespace infotest {

// A chart input with the chart computed from it (the chart goes first at the end).
struct TestChart {
  std::unique_ptr<TChartInfo> info;
  std::unique_ptr<TChartObjects> objects;
};

inline TestChart Compute(std::unique_ptr<TChartInfo> info) {
  TestChart c;
  c.info = std::move(info);
  c.objects = std::make_unique<TChartObjects>(nullptr, c.info.get(), false);
  c.info->SetRefreshLater(false);
  return c;
}

// Anna Kowalska, Warsaw, 1990-06-15 14:30 at zone +1 with an hour of summer time.
inline std::unique_ptr<TChartInfo> AnnaInput() {
  return InfoPanelTest::Person("Anna", "Kowalska", 1990, 6, 15, 14, 30, 0, 1, 1, "Warszawa", 21.0, 52.25);
}

// Jan Nowak, Cracow (a place with seconds), 1970-01-02 03:04:05 at zone +1.
inline std::unique_ptr<TChartInfo> JanInput() {
  return InfoPanelTest::Person("Jan", "Nowak", 1970, 1, 2, 3, 4, 5, 1, 0, "Krakow", 19.95, 50.06);
}

}  // namespace infotest
