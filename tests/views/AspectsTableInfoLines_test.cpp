// The short date, zone and day lines of the aspect tables for every chart family, and how they
// are drawn: in one line (with a second chart) or three, right-aligned, at the settings' size.
#include "AspectsTableFixture.h"
#include "InfoPanelFixture.h"
#include "core/Chartsettings.h"

using namespace aspectstest;

namespace {

// A chart input and a chart attached to it that is never computed.
struct InputChart {
  std::unique_ptr<TChartInfo> info;
  std::unique_ptr<TChartObjects> chart;
};

InputChart Attach(std::unique_ptr<TChartInfo> info) {
  InputChart c;
  c.info = std::move(info);
  c.chart = std::make_unique<TChartObjects>(nullptr, c.info.get(), true);
  return c;
}

std::unique_ptr<TChartInfo> Composite(TChartType kind, bool markedMember) {
  auto info = infotest::InfoPanelTest::Person("Para", "Davison", 1980, 3, 4, 5, 6, 7, 1, 0, "Lodz", 19.46, 51.76);
  info->SetGeneralChartType(gctComposite);
  info->SetChartType(kind);
  auto member = infotest::JanInput();
  member->setMarkedForDynamicChange(markedMember);
  info->InsertChartInfoIntoChain(member.release());
  info->InsertChartInfoIntoChain(infotest::AnnaInput().release());
  return info;
}

class AspectsTableInfoLines : public AspectsTableTest {};

}  // namespace

TEST_F(AspectsTableInfoLines, LinesOfEveryFamily) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TChartInfo>()> input;
    std::string date, zone, day;
  };
  const Case kCases[] = {
      {"natal", [] { return infotest::AnnaInput(); }, "1990-06-15 h.14:30:00", "GMT +1:00, DST 1:00", "Friday"},
      {"summer-time status 0 stays",
       [] {
         auto i = infotest::AnnaInput();
         i->setSummerTimeStatus("0");
         return i;
       },
       "1990-06-15 h.14:30:00", "GMT +1:00, DST 1:00 (0)", "Friday"},
      {"summer-time status",
       [] {
         auto i = infotest::JanInput();
         i->SetTimeZone(-3.5);
         i->setSummerTimeStatus("S");
         return i;
       },
       "1970-01-02 h. 3:04:05", "GMT -3:30, DST 0:00 (S)", "Friday"},
      {"progression: the progressed moment",
       [] {
         auto i = infotest::JanInput();
         infotest::Progressed(*i, gctProgressions, ctSecondaryProgressions, 2020, 5, 6, 7, 8, 5.75, 0.5);
         return i;
       },
       "2020-05-06,  7:08:00", "GMT +5:45, DST 0:30", "Wednesday"},
      {"composite", [] { return Composite(ctContactComposite, false); }, "", "", ""},
      {"Davison chart", [] { return Composite(ctRelationalDavison, false); }, "1980-03-04 h. 5:06:07",
       "GMT +1:00, DST 0:00", "Tuesday"},
      {"Davison chart with a member moving", [] { return Composite(ctRelationalDavison, true); }, "", "", ""},
  };
  TAspectsTable t(nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    InputChart chart = Attach(c.input());
    std::string date = "x", zone = "x", day = "x";
    t.GetShortInfoStrings(chart.chart.get(), date, zone, day);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(zone, c.zone);
    EXPECT_EQ(day, c.day);
  }
  std::string date = "x", zone = "x", day = "x";
  t.GetShortInfoStrings(nullptr, date, zone, day);
  EXPECT_EQ(date + zone + day, "");
}

TEST_F(AspectsTableInfoLines, DrawnInOneLineOrThree) {
  InputChart first = Attach(infotest::AnnaInput());
  auto second = infotest::JanInput();
  infotest::Progressed(*second, gctProgressions, ctSecondaryProgressions, 2020, 5, 6, 7, 8, 2, 0);
  InputChart progressed = Attach(std::move(second));
  auto t = Table(first.chart.get(), 720, 480);
  TChartSettings* cs = theCS();
  auto texts = [&] {
    std::vector<host::TCanvasRecord> out = rec_.RecordsOf(host::TCanvasOp::TextOut);
    rec_.Clear();
    return out;
  };

  // One line with a second chart: both moments and the second chart's day, right-aligned.
  cs->CustomInfoFontSize = 0;
  t->TAspectsTableBase::DrawDateTimeDstLine(first.chart.get(), progressed.chart.get(), true, true, 40, 700);
  std::vector<host::TCanvasRecord> r = texts();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Text,
            "1990-06-15 h.14:30:00, GMT +1:00, DST 1:00 | 2020-05-06,  7:08:00, GMT +2:00, DST 0:00 | Wednesday");
  EXPECT_EQ(r[0].Font.Height, host::FontHeightFromPoints(8));
  EXPECT_EQ(r[0].Coords[0] + host::MeasureText(r[0].Font, r[0].Text).cx, 700);
  EXPECT_EQ(r[0].Coords[1], 40);

  // One line alone, without the day when the settings hide it; size 4 is 16 points.
  cs->ShowDayOfWeek = false;
  cs->CustomInfoFontSize = 4;
  t->TAspectsTableBase::DrawDateTimeDstLine(first.chart.get(), nullptr, true, false, 5, 10);
  r = texts();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Text, "1990-06-15 h.14:30:00, GMT +1:00, DST 1:00");
  EXPECT_EQ(r[0].Font.Height, host::FontHeightFromPoints(16));
  EXPECT_EQ(r[0].Coords[0], 10);

  // Three lines, each right-aligned on its own; size 5 leaves the size as it was.
  cs->ShowDayOfWeek = true;
  cs->CustomInfoFontSize = 5;
  t->DrawDateTimeDstLine(700, 100);
  r = texts();
  ASSERT_EQ(r.size(), 3u);
  const std::vector<std::string> lines = {"1990-06-15 h.14:30:00", "GMT +1:00, DST 1:00", "Friday"};
  int y = 100;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].Text, lines[i]);
    EXPECT_EQ(r[i].Font.Height, host::FontHeightFromPoints(16));
    EXPECT_EQ(r[i].Coords[0] + host::MeasureText(r[i].Font, r[i].Text).cx, 700);
    EXPECT_EQ(r[i].Coords[1], y);
    y += host::MeasureText(r[i].Font, r[i].Text).cy;
  }
  // A size below 0 leaves it as well (the settings value is signed).
  cs->CustomInfoFontSize = -1;
  t->DrawDateTimeDstLine(700, 100);
  r = texts();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Font.Height, host::FontHeightFromPoints(16));
}

TEST_F(AspectsTableInfoLines, FootnotesOnScreenTargetsAndOnThePrinter) {
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  auto t = Table(chart.chart.get(), 720, 480);
  int left = 0;  // the control's place during the paint
  auto lines = [&](const host::TRecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const auto& r : canvas.RecordsOf(host::TCanvasOp::TextOut))
      if (r.Coords[0] == left + 2 && r.Text.size() > 20) out.push_back(r.Text);
    return out;
  };
  rec_.Clear();
  t->Paint();
  EXPECT_EQ(lines(rec_), std::vector<std::string>({"* Orby w procentach maksymalnego zakresu.",
                                                   "Orvana v.1.0 (c) Orvana authors (orvana.example)."}));
  // Orbs in degrees need no note; the address can be left to the printed line.
  t->SetPercentAspectShow(false);
  t->ShowWWWAddressOnPrintouts = true;
  rec_.Clear();
  t->Paint();
  EXPECT_EQ(lines(rec_), std::vector<std::string>({"Orvana v.1.0 (c) Orvana authors."}));

  // On the printer the address gets a line of its own, centred on the page.
  host::ResetPrinter();
  t->SetMetafileCanvas(nullptr);
  t->SetPrinting(true);
  t->SetPosition(100, 50);
  left = 100;
  t->Paint();
  // Printing moves the control to a fiftieth of the page width.
  EXPECT_EQ(t->Left, host::Printer().PageWidth / 50);
  const host::TPrinter& printer = host::Printer();
  const auto printed = printer.Canvas.RecordsOf(host::TCanvasOp::TextOut);
  EXPECT_EQ(lines(printer.Canvas), std::vector<std::string>({"Orvana v.1.0 (c) Orvana authors."}));
  const auto address =
      std::find_if(printed.begin(), printed.end(), [](const auto& r) { return r.Text == "orvana.example"; });
  ASSERT_NE(address, printed.end());
  EXPECT_EQ(address->Coords[0], (printer.PageWidth - host::MeasureText(address->Font, address->Text).cx) / 2);
  // The element table stands in the last quarter of the page.
  const auto heading = std::find_if(printed.begin(), printed.end(), [](const auto& r) { return r.Text == "Cardinal"; });
  ASSERT_NE(heading, printed.end());
  EXPECT_GT(heading->Coords[0], printer.PageWidth * 3 / 4);
  t->SetPrinting(false);
  host::ResetPrinter();
}
