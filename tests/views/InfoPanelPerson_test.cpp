// The information panel's person and time lines, read back from a recording canvas: the
// exact texts and their order for every chart family and every switch of the block.
#include <functional>

#include "InfoPanelFixture.h"
#include "platform/FontEngine.h"

using namespace infotest;

namespace {

// Chart families that MakeKindChart builds for the tests below. A case of kPersonCases picks one,
// changes its input before the chart is computed and its panel before it is drawn, and lists the
// lines expected back. The tests after the table reuse the same charts for colours, anchors and
// the compact and header blocks. A new member needs its own case in MakeKindChart, since nothing
// else there fills the input.
enum class Kind { Natal, Progression, Direction, Davison, Composite, ProgressedComposite };

// A chart of the kind, its input adjusted by `adjust` before the chart is computed.
TestChart MakeKindChart(Kind kind, const std::function<void(TChartInfo&)>& adjust) {
  // Stays null until a case of the switch fills it; after the switch it is dereferenced for adjust
  // and moved into Compute, so a case must not leave it empty.
  std::unique_ptr<TChartInfo> info;
  switch (kind) {
    case Kind::Natal:
      info = AnnaInput();
      break;
    case Kind::Progression:
      info = JanInput();
      // The numbers are the progressed year, month, day, hour and minute, then the zone and the
      // summer time. They come back as "06-05-2020,  7:08:00" and "GMT +2:00, dst 0:00"; 7:08 less
      // two hours is 5:08 UT, which is the .713889 of the Julian day case.
      Progressed(*info, gctProgressions, ctSecondaryProgressions, 2020, 5, 6, 7, 8, 2, 0);
      break;
    case Kind::Direction:
      info = JanInput();
      // Same moment as the progression, so the expected blocks of the two families differ only by
      // the family: heading lines, and the place, which a direction repeats in its natal part and
      // a progression does not.
      Progressed(*info, gctDirections, ctSolarArcDirections, 2020, 5, 6, 7, 8, 2, 0);
      break;
    // Person takes longitude before latitude: 19.46 and 51.76 print as 51N45'36" 19E27'36", as
    // 0.76 of a degree is 45.6 minutes. Of the head only the names and these coordinates reach the
    // expected lines; its own date, 4 March 1980, must not appear.
    case Kind::Davison:
      // The relationship chart of two people, cast for the head's place (the members take it):
      // computed at the mean of the members' moments (1980-03-24 19:17:02.5 UT).
      info = InfoPanelTest::Person("Para", "Davison", 1980, 3, 4, 5, 6, 7, 1, 0, "Lodz", 19.46, 51.76);
      info->SetGeneralChartType(gctComposite);
      info->SetChartType(ctRelationalDavison);
      // The members' Julian days 2440588.586169 and 2448058.020833 have the mean 2444323.303501,
      // which is 19:17:02.5 on 24 March 1980; the panel rounds it up to 19:17:03. Each release()
      // gives up the local ownership, so afterwards the member is reachable only through the
      // chain.
      info->InsertChartInfoIntoChain(JanInput().release());
      info->InsertChartInfoIntoChain(AnnaInput().release());
      break;
    case Kind::Composite: {
      // Three members: 1 natal and marked, 2 progressed and marked, 3 unmarked.
      info = InfoPanelTest::Person("Trzy", "Osoby", 1985, 1, 1, 12, 0, 0, 1, 0, "Lodz", 19.46, 51.76);
      info->SetGeneralChartType(gctComposite);
      info->SetChartType(ctContactComposite);
      auto third = InfoPanelTest::Person("Ewa", "Zielinska", 1960, 2, 3, 4, 5, 6, 1, 0, "Gdansk", 18.65, 54.35);
      auto second = JanInput();
      Progressed(*second, gctProgressions, ctSecondaryProgressions, 2020, 5, 6, 7, 8, 2, 0);
      // The mark decides who is listed: the two marked members get lines of their own, while the
      // third adds only to the count in "Kontaktowy(3)".
      second->setMarkedForDynamicChange(true);
      auto first = AnnaInput();
      first->setMarkedForDynamicChange(true);
      // Inserted last to first, because each insertion goes in directly behind the head. Jan
      // therefore ends up second, which the "2. " before his progressed date relies on; reversing
      // these calls would renumber the members.
      info->InsertChartInfoIntoChain(third.release());
      info->InsertChartInfoIntoChain(second.release());
      info->InsertChartInfoIntoChain(first.release());
      break;
    }
    case Kind::ProgressedComposite:
      // A composite of two, progressed as a whole: its own progressed moment.
      info = InfoPanelTest::Person("Dwie", "Osoby", 1985, 1, 1, 12, 0, 0, 1, 0, "Lodz", 19.46, 51.76);
      info->SetGeneralChartType(gctComposite);
      info->SetChartType(ctContactComposite);
      // The main type stays a contact composite and the progression goes into the secondary type,
      // so the heading comes out as two lines, "Kontaktowy," and " progresje sekundarne".
      info->setSecondaryChartType(ctSecondaryProgressions);
      // This zone and the moment below belong to the head, not to the members. They give
      // "08-07-2021,  9:10:00 Thursday" and "GMT +1:00, dst 0:00"; the head's natal date of 1985
      // is not printed, only its place is repeated under the dashes.
      info->setProgTimeZone(1);
      info->setProgYear(2021);
      info->setProgMonth(7);
      info->setProgDay(8);
      info->setProgHour(9);
      info->setProgMinute(10);
      info->setProgSecond(0);
      info->InsertChartInfoIntoChain(JanInput().release());
      info->InsertChartInfoIntoChain(AnnaInput().release());
      break;
  }
  // Many cases pass no function, and calling an empty std::function throws. The change has to come
  // before Compute, which takes the input away; for a relationship chart it reaches the head only,
  // not the members behind it.
  if (adjust) adjust(*info);
  return Compute(std::move(info));
}

// One row of the table, filled by position, so the order of the fields matters. The two functions
// act at different times: input alters the birth data before the chart is computed, panel sets the
// view's switches just before drawing.
struct PersonCase {
  const char* name;
  Kind kind;
  std::function<void(TAstrologyCustomInfo&)> panel;
  std::vector<std::string> lines;  // a line ending in '*' matches by its beginning
  // Last and defaulted, so that rows which leave the chart's data alone can omit it.
  std::function<void(TChartInfo&)> input = nullptr;
};

using P = TAstrologyCustomInfo;

// The closing empty string is the blank line that ends the block and counts as a line. These data
// also give the Julian day case its number: 14:30 less one hour of zone and one of summer time is
// 12:30 UT, 0.520833 of a day after midnight at 2448057.5, hence 2448058.020833.
const std::vector<std::string> kAnna = {"Anna",     "Kowalska",     "15-06-1990 h.14:30:00 Friday",
                                        "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00",
                                        ""};
// Jan's progressed block: kind, names, progressed date, place, zone, closing line.
const std::vector<std::string> kJanProgressed = {"Progresje sekundarne",
                                                 "Jan",
                                                 "Nowak",
                                                 "06-05-2020,  7:08:00 Wednesday",
                                                 "Krakow",
                                                 "50N03'36\"  19E57'00\"",
                                                 "GMT +2:00, dst 0:00",
                                                 "-------------------"};

// Takes the first list by value, so appending to it leaves shared lists such as kJanProgressed
// unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Must stay below kAnna and kJanProgressed: the rows copy them during start-up, and objects of one
// source file are initialised in the order they are defined. Hours are padded with a blank to two
// places, as in "h. 3:04:05", so the double blank after a progressed date's comma is intended. In
// the texts with \x escapes the next character must not be a hexadecimal digit, or the escape
// would swallow it.
const PersonCase kPersonCases[] = {
    {"natal defaults", Kind::Natal, nullptr, kAnna},
    {"last name first", Kind::Natal, [](P& p) { p.SetStartWithFirstName(false); },
     {"Kowalska", "Anna", "15-06-1990 h.14:30:00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"names in one line", Kind::Natal, [](P& p) { p.SetShowNamesInOneLine(true); },
     {"Anna Kowalska", "15-06-1990 h.14:30:00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"names in one line, last first", Kind::Natal,
     [](P& p) {
       // On one line the order also decides the punctuation: "Anna Kowalska" has no comma, while
       // the last name first gives "Kowalska, Anna".
       p.SetShowNamesInOneLine(true);
       p.SetStartWithFirstName(false);
     },
     {"Kowalska, Anna", "15-06-1990 h.14:30:00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"no day of week", Kind::Natal, [](P& p) { p.SetShowDayOfWeek(false); },
     {"Anna", "Kowalska", "15-06-1990 h.14:30:00", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"day of week in a new line", Kind::Natal, [](P& p) { p.SetDayOfWeekInNewLine(true); },
     {"Anna", "Kowalska", "15-06-1990 h.14:30:00", "Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"new line without the day", Kind::Natal,
     [](P& p) {
       // Hiding the day wins over moving it to its own line: the place follows the date directly,
       // with no empty line left for the day.
       p.SetDayOfWeekInNewLine(true);
       p.SetShowDayOfWeek(false);
     },
     {"Anna", "Kowalska", "15-06-1990 h.14:30:00", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"place in one line", Kind::Natal, [](P& p) { p.SetShowGeoDataInOneLine(true); },
     {"Anna", "Kowalska", "15-06-1990 h.14:30:00 Friday", "Warszawa  52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"Julian day", Kind::Natal, [](P& p) { p.SetShowJulianDay(true); },
     Join({"Anna", "Kowalska", "15-06-1990 h.14:30:00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00"},
          {"JD = 2448058.020833", ""})},
    {"sidereal time", Kind::Natal, [](P& p) { p.SetShowSiderealTime(true); },
     Join({"Anna", "Kowalska", "15-06-1990 h.14:30:00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00"},
          {"RAMC = *", ""})},
    {"no person block", Kind::Natal, [](P& p) { p.SetShowPersonInfo(false); }, {}},
    {"date format and separators", Kind::Natal,
     [](P& p) {
       // Format 0 puts the year first. The time separator changes the clock time alone; the zone
       // line keeps its colons, as "GMT +1:00" shows.
       p.SetDateFormat(0);
       p.SetDateSeparator('/');
       p.SetTimeSeparator('.');
     },
     {"Anna", "Kowalska", "1990/06/15 h.14.30.00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""}},
    {"summer-time status", Kind::Natal, nullptr,
     {"Anna", "Kowalska", "15-06-1990 h.14:30:00 Friday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00 (auto)",
      ""},
     [](TChartInfo& i) { i.setSummerTimeStatus("auto"); }},
    {"status 0 adds nothing", Kind::Natal, nullptr, kAnna, [](TChartInfo& i) { i.setSummerTimeStatus("0"); }},
    {"before the reform", Kind::Natal, nullptr,
     {"Anna", "Kowalska", "01-03-1500 h.14:30:00 Sunday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00",
      "Julian calendar", ""},
     [](TChartInfo& i) { i.SetYear(1500); i.SetMonth(3); i.SetDay(1); }},
    // Five days after the reform the date is Gregorian, although its day is below 2299171.
    {"just after the reform", Kind::Natal, nullptr,
     {"Anna", "Kowalska", "20-10-1582 h.14:30:00 Wednesday", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00", ""},
     [](TChartInfo& i) { i.SetYear(1582); i.SetMonth(10); i.SetDay(20); }},
    {"Julian calendar chosen", Kind::Natal, [](P& p) { p.SetShowDayOfWeek(false); },
     {"Anna", "Kowalska", "15-06-1990  jul. h.14:30:00", "Warszawa", "52N15  21E00", "GMT +1:00, dst 1:00",
      "Julian calendar", ""},
     [](TChartInfo& i) { i.SetCalendarType(JULIAN); }},

    {"progression defaults", Kind::Progression, nullptr,
     Join(kJanProgressed, {"02-01-1970 h. 3:04:05 Friday", "GMT +1:00, dst 0:00", ""})},
    {"progression without natal data", Kind::Progression, [](P& p) { p.SetShowNatalDataWithProgressed(false); },
     Join(kJanProgressed, {""})},
    {"blank closing line", Kind::Progression, [](P& p) { p.SetBlankLineAfterProgInfo(true); },
     {"Progresje sekundarne", "Jan", "Nowak", "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"",
      "GMT +2:00, dst 0:00", " ", "02-01-1970 h. 3:04:05 Friday", "GMT +1:00, dst 0:00", ""}},
    {"progression Julian days", Kind::Progression, [](P& p) { p.SetShowJulianDay(true); },
     {"Progresje sekundarne", "Jan", "Nowak", "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"",
      "GMT +2:00, dst 0:00", "JD = 2458975.713889", "-------------------", "02-01-1970 h. 3:04:05 Friday",
      "GMT +1:00, dst 0:00", "JD = 2440588.586169", ""}},
    {"progression place in one line", Kind::Progression, [](P& p) { p.SetShowGeoDataInOneLine(true); },
     {"Progresje sekundarne", "Jan", "Nowak", "06-05-2020,  7:08:00 Wednesday", "Krakow  50N03'36\"  19E57'00\"",
      "GMT +2:00, dst 0:00", "-------------------", "02-01-1970 h. 3:04:05 Friday", "GMT +1:00, dst 0:00", ""}},
    {"user-rate progression", Kind::Progression, nullptr,
     Join({"Progresje u\xBFytkownika", "dni/dni: 1/2.500000"},
          {"Jan", "Nowak", "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"", "GMT +2:00, dst 0:00",
           "-------------------", "02-01-1970 h. 3:04:05 Friday", "GMT +1:00, dst 0:00", ""}),
     [](TChartInfo& i) {
       // Replaces the type that MakeKindChart has set but keeps the progressed moment, so just the
       // heading changes; the rate is printed with six decimals, 2.5 as "1/2.500000".
       i.SetChartType(ctUserRateProgressions);
       i.setProgRate(2.5);
     }},
    {"primary axes", Kind::Progression, nullptr,
     Join({"Planety: prog. sekundarne", "Osie, domy: prog. prymarne"},
          {"Jan", "Nowak", "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"", "GMT +2:00, dst 0:00",
           "-------------------", "02-01-1970 h. 3:04:05 Friday", "GMT +1:00, dst 0:00", ""}),
     [](TChartInfo& i) { i.setPrimaryAxes(true); }},

    {"direction defaults", Kind::Direction, nullptr,
     {"Directions \xB3uku solarnego", "D\xB3. roku w dniach: 365.242199", "Jan", "Nowak",
      "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"", "GMT +2:00, dst 0:00",
      "-------------------", "02-01-1970 h. 3:04:05 Friday", "Krakow", "50N03'36\"  19E57'00\"",
      "GMT +1:00, dst 0:00", ""}},
    {"direction without the year", Kind::Direction, [](P& p) { p.SetShowYearLongitude(false); },
     {"Directions \xB3uku solarnego", "Jan", "Nowak", "06-05-2020,  7:08:00 Wednesday", "Krakow",
      "50N03'36\"  19E57'00\"", "GMT +2:00, dst 0:00", "-------------------", "02-01-1970 h. 3:04:05 Friday",
      "Krakow", "50N03'36\"  19E57'00\"", "GMT +1:00, dst 0:00", ""}},
    // A direction's Julian day is printed for progressions only; its natal day is.
    {"direction Julian day", Kind::Direction, [](P& p) { p.SetShowJulianDay(true); },
     {"Directions \xB3uku solarnego", "D\xB3. roku w dniach: 365.242199", "Jan", "Nowak",
      "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"", "GMT +2:00, dst 0:00",
      "-------------------", "02-01-1970 h. 3:04:05 Friday", "Krakow", "50N03'36\"  19E57'00\"",
      "GMT +1:00, dst 0:00", "JD = 2440588.586169", ""}},
    {"user-rate direction", Kind::Direction, nullptr,
     {"Directions u\xBFytkownika na dzie\xF1:", "stopnie/rok: 1.500000/365.242199", "Jan", "Nowak",
      "06-05-2020,  7:08:00 Wednesday", "Krakow", "50N03'36\"  19E57'00\"", "GMT +2:00, dst 0:00",
      "-------------------", "02-01-1970 h. 3:04:05 Friday", "Krakow", "50N03'36\"  19E57'00\"",
      "GMT +1:00, dst 0:00", ""},
     [](TChartInfo& i) {
       // The rate line takes the place of the line with the length of the year, and carries that
       // length after the slash: "1.500000/365.242199".
       i.SetChartType(ctDirectionsUserRate);
       i.setProgRate(1.5);
     }},

    {"Davison pair", Kind::Davison, nullptr,
     {"Relacyjny (Davison)", "Para", "Davison", "_Kontakt miejsc_", "51N45'36\"  19E27'36\"", "GMT +0:00, dst 0:00",
      "-------------------", "24-03-1980 h.19:17:03 Monday", "_Kontakt miejsc_", "51N45'36\"  19E27'36\"",
      "GMT +0:00, dst 0:00", ""}},
    {"composite with members", Kind::Composite, nullptr,
     {"Kontaktowy(3)", "Trzy", "Osoby", "2. P: 06-05-2020,  7:08:00", "Lodz", "51N45'36\"  19E27'36\"", "",
      "Anna", "Kowalska", "15-06-1990 h.14:30:00 Friday", "GMT +1:00, dst 1:00", ""}},
    {"composite members without the person block", Kind::Composite, [](P& p) { p.SetShowPersonInfo(false); }, {}},
    {"progressed composite", Kind::ProgressedComposite, nullptr,
     {"Kontaktowy,", " progresje sekundarne", "Dwie", "Osoby", "08-07-2021,  9:10:00 Thursday", "Lodz",
      "51N45'36\"  19E27'36\"", "GMT +1:00, dst 0:00", "-------------------", "Lodz", "51N45'36\"  19E27'36\"", ""}},
};

// Compares whole texts unless the expected one ends in '*'; then "RAMC = *" accepts whatever
// starts with the seven characters before the star, and an actual line shorter than that fails.
// The test for empty comes first because blank lines are expected entries and back() on an empty
// string is undefined.
bool Matches(const std::string& expected, const std::string& actual) {
  if (!expected.empty() && expected.back() == '*')
    return actual.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
  return expected == actual;
}

class InfoPanelPerson : public InfoPanelTest {};

}  // namespace

// Every case gets a new chart and a new panel, so a switch set by one row cannot reach the next. A
// wrong number of lines ends the whole test at that row, while a wrong text is reported and the
// loop goes on.
TEST_F(InfoPanelPerson, LinesOfEveryFamilyAndSwitch) {
  for (const PersonCase& c : kPersonCases) {
    SCOPED_TRACE(c.name);
    // Declared before the panel, which holds a bare pointer to the chart's objects, so that the
    // chart is destroyed after it.
    TestChart chart = MakeKindChart(c.kind, c.input);
    auto p = Panel(chart.objects.get());
    p->SetDimensions(400, 620);  // wide enough for every whole line
    // Runs after the size is set, so a row could also choose its own dimensions.
    if (c.panel) c.panel(*p);
    const std::vector<std::string> lines = PersonLines(*p);
    // Equal lengths make the indexing of c.lines below valid. Rows that expect an empty list pass
    // only if nothing at all is drawn, not even the closing blank line.
    ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(Matches(c.lines[i], lines[i])) << i << ": " << lines[i];
  }
}

TEST_F(InfoPanelPerson, EventTypeFollowsTheNamesWhenTheSettingsAskForIt) {
  TestChart chart = MakeKindChart(Kind::Natal, [](TChartInfo& i) { i.SetTypeOfEvent("Urodziny"); });
  auto p = Panel(chart.objects.get());
  EXPECT_EQ(PersonLines(*p)[2], "15-06-1990 h.14:30:00 Friday");
  // The panel built above is drawn again without being rebuilt, so the setting has to take effect
  // at drawing time. The event then moves into index 2, behind the two names, where the date was
  // before.
  theCS()->ShowTypeOfEvent = true;
  const std::vector<std::string> lines = PersonLines(*p);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Urodziny");
}

// Progressions and directions are written in their family colours; the rest in the foreground.
TEST_F(InfoPanelPerson, FamilyColours) {
  TestChart chart = MakeKindChart(Kind::Direction, nullptr);
  auto p = Panel(chart.objects.get());
  PersonLines(*p);
  std::map<std::string, TColor> colour;  // the first line of each text
  // insert keeps the entry already present, so a text drawn twice keeps its first colour. "Krakow"
  // occurs in both the directed and the natal part of a direction, and the directed one is drawn
  // first.
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) colour.insert({r.Text, r.Font.Color});
  // TColor holds red in its lowest byte, so 0x000080 is a dark red.
  EXPECT_EQ(colour["Jan"], static_cast<TColor>(0x000080));
  EXPECT_EQ(colour["Krakow"], static_cast<TColor>(0x000080));  // the directed place
  EXPECT_EQ(colour["Directions \xB3uku solarnego"], static_cast<TColor>(0x000080));
  EXPECT_EQ(colour["02-01-1970 h. 3:04:05 Friday"], clBlack);
  EXPECT_EQ(colour["GMT +1:00, dst 0:00"], clBlack);

  p->SetBlackAndWhite(true);
  p->SetWhiteBackground(false);
  PersonLines(*p);
  // Without a white background the black and white mode writes everything in white, family lines
  // included. The loop relies on PersonLines starting a fresh recording, as a coloured text left
  // from the first drawing would fail it.
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) EXPECT_EQ(r.Font.Color, clWhite) << r.Text;
}

// Right and centred lines keep to the panel whether it is visible or draws to a bitmap only.
TEST_F(InfoPanelPerson, AlignmentAnchorsInsideThePanel) {
  TestChart chart = MakeKindChart(Kind::Natal, nullptr);
  auto p = Panel(chart.objects.get());
  p->SetDimensions(300, 400);
  for (TQorInfoTextAlign align : {qortaLeft, qortaCenter, qortaRight}) {
    p->SetQorTextAlign(align);
    PersonLines(*p);
    const auto texts = rec_.RecordsOf(host::TCanvasOp::TextOut);
    ASSERT_FALSE(texts.empty());
    for (const auto& r : texts) {
      // The x is the anchor for the alignment, not the left edge of the text: 2 from the left, the
      // middle 300 / 2 = 150, or 300 - 8 = 292, where a right-aligned line ends.
      const int expectedX = align == qortaLeft ? 2 : align == qortaCenter ? 150 : 300 - 8;
      const int expectedFlags = align == qortaLeft ? host::TA_LEFT : align == qortaCenter ? host::TA_CENTER : host::TA_RIGHT;
      EXPECT_EQ(r.Coords[0], expectedX) << r.Text;
      EXPECT_EQ(r.TextAlign, expectedFlags) << r.Text;
    }
    // The alignment is a state of the canvas that outlasts the drawing, so whatever draws next
    // would inherit one that is not put back.
    EXPECT_EQ(rec_.GetTextAlign(), host::TA_LEFT) << "the alignment found is restored";
  }
}

// The compact block for hosts: names with the date and its day, the place with the zone, the
// kind when it has a name; left at x, centred on the panel or right-aligned 4 pixels in.
TEST_F(InfoPanelPerson, CompactPersonBlock) {
  TestChart natal = MakeKindChart(Kind::Natal, nullptr);
  TestChart progression = MakeKindChart(Kind::Progression, nullptr);
  // The chart is borrowed from the two locals above, which outlive the loop. Here kind is the
  // third argument of DrawCenteredPersonInfo, which picks the alignment: 0 left, 1 centred, 2
  // right.
  struct Case {
    TChartObjects* chart;
    unsigned kind;
    int x, flags;
    std::vector<std::string> lines;
  };
  // The compact block has its own wording: "hour" instead of "h.", and zone and summer time
  // written with a point, "+1.00" and "1.0".
  const std::vector<std::string> anna = {"Anna Kowalska, 15-06-1990 hour 14:30:00, Friday", "Warszawa  52N15  21E00, zone GMT +1.00, dst 1.0"};
  const Case cases[] = {
      {natal.objects.get(), 0, 50 + 5, host::TA_LEFT, anna},
      {natal.objects.get(), 1, 50 + 220, host::TA_CENTER, anna},
      {natal.objects.get(), 2, 50 + 436, host::TA_RIGHT, anna},
      {progression.objects.get(), 0, 50 + 5, host::TA_LEFT,
       {"Jan Nowak, 06-05-2020,  7:08:00, Wednesday", "Krakow  50N03'36\"  19E57'00\", zone GMT +2.00, dst 0.0",
        "Progresje sekundarne"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " " + std::to_string(c.kind));
    auto p = Panel(c.chart);
    // An offset of 50 makes the panel's position show up in the expected x. With the width of 440
    // the anchors are 50 + 5 for the x passed in, 50 + 220 for the middle and 50 + 436 for four
    // pixels inside the right edge.
    p->SetPosition(50, 0);
    p->SetDimensions(440, 400);  // wide enough for every whole line
    // The recording is shared by the cases, and the count of texts below must cover this drawing
    // alone.
    rec_.Clear();
    const int end = p->DrawCenteredPersonInfo(5, 20, c.kind);
    const auto texts = rec_.RecordsOf(host::TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), c.lines.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(Matches(c.lines[i], texts[i].Text)) << texts[i].Text;
      EXPECT_EQ(texts[i].Coords[0], c.x);
      EXPECT_EQ(texts[i].TextAlign, c.flags);
    }
    EXPECT_EQ(texts[0].Coords[1], 20);
    // The value returned is the y under the last line, where a caller can go on: 20 plus two line
    // heights for the natal chart, three for the progression, whose kind has a name.
    EXPECT_EQ(end, 20 + static_cast<int>(c.lines.size()) * LineHeight(*p));
    EXPECT_EQ(rec_.GetTextAlign(), host::TA_LEFT);
  }
}

// The product header: three lines and a blank one on the screen, the notice on its own line or
// after the version when printing.
TEST_F(InfoPanelPerson, ProductHeader) {
  TestChart chart = MakeKindChart(Kind::Natal, nullptr);
  auto p = Panel(chart.objects.get());
  p->SetDimensions(400, 620);  // wide enough for every whole line
  const int h = LineHeight(*p);
  rec_.Clear();
  // The blank line is counted in the returned y though nothing is drawn for it: four heights, yet
  // three texts.
  EXPECT_EQ(p->InfoHeader(6, 10, true), 10 + 4 * h);
  auto texts = rec_.RecordsOf(host::TCanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 3u);
  const std::string title = texts[0].Text;
  // rfind limited to position 0 can match only at the start, which makes this a test of the
  // prefix; the version behind it is left open.
  EXPECT_EQ(title.rfind("Orvana ver. ", 0), 0u) << title;
  EXPECT_EQ(texts[0].Coords[0], 6);
  EXPECT_EQ(texts[1].Coords[0], 6);
  // The third line keeps to x 1 and does not follow the 6 passed in.
  EXPECT_EQ(texts[2].Coords[0], 1);

  // The printer is one object for the whole program, so it is emptied before each of the two
  // printed headers to have its canvas hold the texts of that header only.
  host::ResetPrinter();
  // With the metafile canvas removed and printing switched on, the header goes to the printer's
  // canvas, which is where the texts are read from now on.
  p->SetMetafileCanvas(nullptr);
  p->SetPrinting(true);
  p->InfoHeader(6, 10, false);
  texts = host::Printer().Canvas.RecordsOf(host::TCanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, title);
  // The wording of the notice is taken from this drawing, where it stands alone, and then used to
  // build the joined line expected from the next one.
  const std::string notice = texts[1].Text;
  host::ResetPrinter();
  p->InfoHeader(6, 10, true);
  texts = host::Printer().Canvas.RecordsOf(host::TCanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, title + ". " + notice + ".");
  p->SetPrinting(false);
  host::ResetPrinter();
}

// A progressed member's compact line on a right-aligned panel: its pieces follow one another
// and the whole line ends at the anchor.
TEST_F(InfoPanelPerson, MemberLineRightAligned) {
  TestChart chart = MakeKindChart(Kind::Composite, nullptr);
  auto p = Panel(chart.objects.get());
  p->SetDimensions(300, 400);
  p->SetQorTextAlign(qortaRight);
  PersonLines(*p);
  std::vector<host::TCanvasRecord> pieces;
  // The member's line is drawn as four separate texts, found again here by their exact wording;
  // PersonLines returns them joined as one line.
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
    if (r.Text == "2. " || r.Text == "P" || r.Text == ": " || r.Text == "06-05-2020,  7:08:00") pieces.push_back(r);
  ASSERT_EQ(pieces.size(), 4u);
  int x = pieces[0].Coords[0];
  for (const auto& r : pieces) {
    // Left alignment is right here even on a right-aligned panel: each piece is placed at a
    // computed start, so the first must begin at 292 less the width of all four.
    EXPECT_EQ(r.TextAlign, host::TA_LEFT) << r.Text;
    EXPECT_EQ(r.Coords[0], x) << r.Text;
    EXPECT_EQ(r.Coords[1], pieces[0].Coords[1]);
    // Each piece is measured in the font it was recorded with, since a width taken in another font
    // would shift the expected start of the next piece.
    x += static_cast<int>(host::MeasureText(r.Font, r.Text).cx);
  }
  EXPECT_EQ(x, 300 - 8);
}
