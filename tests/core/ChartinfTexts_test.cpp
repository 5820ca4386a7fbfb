// Texts of the chart input: person texts, kind codes and names, dates and summaries.
#include <functional>
#include <string>
#include <vector>

#include "ChartinfTestSupport.h"
#include "core/UIStrings.h"

namespace {

// Adds two builders to the common fixture: Person names a single chart, and AddMember lengthens
// the chain from which a composite takes its names. The table test wraps them in small factories
// that return the finished text, while the later tests set up their charts directly. The expected
// dates rest on the fixed clock, so a changed clock in the base fixture changes the texts here.
class ChartInfoTextsTest : public ChartInfoTest {
 protected:
  // Alpha Omega, natal, 2010-10-20 14:05:09 (the fixture's clock) at the default place.
  static void Person(TChartInfo& c, const std::string& first = "Alpha",
                     const std::string& last = "Omega") {
    c.SetFirstName(first);
    c.SetLastName(last);
  }
  // A member linked at the end of head's chain.
  static TChartInfo* AddMember(TChartInfo& head, TChartType kind, const std::string& first,
                               const std::string& last) {
    auto* m = new TChartInfo();
    // The kind goes in before the names, because the name setters copy into the natal or
    // progressed texts according to the kind.
    m->SetChartType(kind);
    m->SetFirstName(first);
    m->SetLastName(last);
    TChartInfo* end = &head;
    while (end->getNextChartInfo()) end = end->getNextChartInfo();
    // Linking at the end keeps the members in the order they were added, and the composite names
    // list them in that order.
    end->setNextChartInfo(m);
    return m;
  }
};

TEST_F(ChartInfoTextsTest, TextsTable) {
  using Make = std::function<std::string()>;
  struct Case {
    const char* name;
    // The text is made when the loop calls it, not while the table is built, so a failure is
    // reported under the name of its case.
    Make text;
    std::string expected;
  };
  // The inner lambda copies f, because it is called long after this parameter is gone. Each call
  // builds a fresh chart, so changes made in one case do not reach the next.
  auto natal = [](std::function<std::string(TChartInfo&)> f) {
    return [f]() {
      TChartInfo c;
      Person(c);
      return f(c);
    };
  };
  auto composite = [](std::vector<std::pair<TChartType, std::pair<std::string, std::string>>> ms,
                      bool many) {
    return [ms, many]() {
      TChartInfo head;
      head.SetChartType(ctContactComposite);
      // The marker "keep" shows whether the call rewrote the first name. The last name is left at
      // its default, Transit, for the same purpose.
      head.SetFirstName("keep");
      for (const auto& m : ms) AddMember(head, m.first, m.second.first, m.second.second);
      // The two-person form joins an initial, a last name and a tag for progressed or directed
      // kinds, as in A.Omega and B.Gamma(PRO), and spreads them over first and last name. The
      // other form writes just the last name: up to three letters from each member and an
      // underscore, for five members at most, so Xi gives Xi_ and a sixth member, Zeta, is left
      // out.
      if (many)
        head.StrcatCompositeName();
      else
        head.StrcatTwoPersonCompositeName();
      return head.GetFirstName() + "|" + head.GetLastName();
    };
  };
  const std::vector<Case> cases = {
      // Person names.
      {"names first-last", natal([](TChartInfo& c) { return c.GetAllNamesP(true); }),
       "Alpha Omega"},
      {"names last-first", natal([](TChartInfo& c) { return c.GetAllNamesP(false); }),
       "Omega, Alpha"},
      {"blank first name", natal([](TChartInfo& c) {
         // A single space counts as a missing name, so no gap is left in front of the last name.
         c.SetFirstName(" ");
         return c.GetAllNamesP(true);
       }),
       "Omega"},
      {"empty first name reversed", natal([](TChartInfo& c) {
         // In reversed order the comma is written even when no first name follows it.
         c.SetFirstName("");
         return c.GetAllNamesP(false);
       }),
       "Omega, "},
      {"blank last name", natal([](TChartInfo& c) {
         c.SetLastName(" ");
         return c.GetAllNamesP(true);
       }),
       "Alpha"},
      // Kind codes.
      {"letters", [] {
         std::string s;
         // Kinds without a letter of their own give X, and so does the invalid code -1.
         for (int t : {0, 1, 3, 18, 16, 11, 6, 12, 22, -1}) s += TChartInfo::_GetStrChartTypeLetter(t);
         return s;
       },
       "NPPDDTXXXX"},
      {"short codes", [] {
         // Unlike the single letters, an unlisted kind gives a question mark here. Kind 16 shows
         // the difference: it has the letter D above but no short code.
         std::string s;
         for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 16, 17, 18, 19, 20, 21, 22})
           s += TChartInfo::_GetStrChartTypeLetters(t) + ",";
         return s;
       },
       "N,P,P2,PT,?,?,KR,KH,KD,T,?,DD,DS,KJ,DM,KT,?,"},
      {"house tags", [] {
         // Code -1 gives four blanks, and kinds without a tag, such as 4 and 17, give four
         // question marks.
         std::string s;
         for (int t : {-1, 0, 1, 2, 3, 4, 6, 11, 17, 18, 19, 21})
           s += TChartInfo::_GetStrForeignHouse(t, true) + ",";
         // With false as the second argument the tag is empty; the closing bar makes that visible,
         // as the text then ends in ",|".
         return s + TChartInfo::_GetStrForeignHouse(0, false) + "|";
       },
       "    ,(dn),(dp),(dp2),(dpt),????,(dKR),(dt),????,(dda),(dKJ),(dKT),|"},
      {"occurrence letters", [] {
         // Types 8 and 10 have no letters and give a question mark. The digits after the last
         // comma are the ingress answers for types 0 to 5: types 1 to 4 count as ingresses, 0 and
         // 5 do not.
         std::string s;
         for (int t = 0; t <= 10; ++t) s += TChartInfo::_GetStrOccurenceTypeLetters(t) + ",";
         for (int t = 0; t <= 5; ++t) s += TChartInfo::_IsOccurenceIngressType(t) ? "1" : "0";
         return s;
       },
       "A,I,ID,ZHI,HI,UP,MP,DC,?,JD,?,011110"},
      {"calendar letters", [] {
         // The value 7 lies outside the named calendars and falls back to the letter of AUTO.
         return utl_GetStrFromCalendarType(AUTO) + utl_GetStrFromCalendarType(JULIAN) +
                utl_GetStrFromCalendarType(GREGORIAN) +
                utl_GetStrFromCalendarType(static_cast<TCalendarType>(7));
       },
       "AJGA"},
      // Kind names (string-table texts).
      {"natal kind", natal([](TChartInfo& c) { return c.GetSimpleChartTypeStr(0, false, false); }),
       "Kosmogram urodzeniowy"},
      {"natal kind omitted", natal([](TChartInfo& c) { return c.GetSimpleChartTypeStr(0, true, false); }),
       ""},
      {"secondary progressions", natal([](TChartInfo& c) { return c.GetSimpleChartTypeStr(1, false, false); }),
       "Progresje sekundarne"},
      {"transit short", natal([](TChartInfo& c) { return c.GetSimpleChartTypeStr(11, false, true); }),
       "Kosm. tranzytowy"},
      {"directions short", natal([](TChartInfo& c) { return c.GetSimpleChartTypeStr(17, false, true); }),
       "Dyr. 1 stopien = 1 rok"},
      {"composite kind", natal([](TChartInfo& c) { return c.GetSimpleChartTypeStr(8, false, false); }),
       "Relacyjny (Davison)"},
      {"chart kind of a composite with progressed members", [] {
         // A composite names its own kind first and then the kind of its members, separated by a
         // comma.
         TChartInfo c;
         c.SetChartType(ctContactComposite);
         c.setSecondaryChartType(ctTertiaryProgressions);
         return c.GetChartTypeStr(false);
       },
       "Kontaktowy, Prog. lunarne"},
      // Dates and times.
      {"short date", natal([](TChartInfo& c) { return c.GetShortBaseDate(); }), "2010-10-20"},
      {"short date julian", natal([](TChartInfo& c) {
         // Changing the calendar leaves day, month and year as they are and adds the mark "jul."
         // to the text. A first argument of 1 puts the day first, 0 puts the year first.
         c.SetCalendarType(JULIAN);
         return c.GetShortBaseDate(1, '.');
       }),
       "20.10.2010 jul."},
      {"long date", natal([](TChartInfo& c) { return c.GetLongBaseDate(); }), "2010-10-20 h.14:05:09"},
      {"long date julian, hour word", natal([](TChartInfo& c) {
         // The calendar is written directly into the field, so no computation runs and the text
         // still shows the fields as the clock gave them.
         c.NatalPart.CalendarType = JULIAN;
         return c.GetLongBaseDate(0, '/', '.', false);
       }),
       "2010/10/20  jul. hour 14.05.09"},
      {"long progressed date", natal([](TChartInfo& c) {
         // An hour below ten is padded with a blank, not a zero, so two spaces follow the comma.
         c.setProgHour(7);
         return c.GetLongProgDate(0, '-', ':', true);
       }),
       "2010-10-20,  7:05:09"},
      {"date text", natal([](TChartInfo& c) { return c.GetDateStr(1, '.'); }), "20.10.2010"},
      {"date in words", natal([](TChartInfo& c) { return c.GetDateFullStr(); }), "October 20, 2010"},
      {"time", natal([](TChartInfo& c) { return c.GetTimeStr(':') + "|" + c.GetTimeStr('-', false); }),
       "14:05:09|14-05"},
      {"seconds are cut", natal([](TChartInfo& c) {
         // The texts drop the fraction instead of rounding it: 59.7 reads 59, and no carry reaches
         // the minute.
         c.NatalPart.Second = 59.7;
         return c.GetTimeStr(':') + "|" + c.GetLongBaseDate();
       }),
       "14:05:59|2010-10-20 h.14:05:59"},
      {"a second of 60 carries into the minute", natal([](TChartInfo& c) {
         c.SetRefreshLater(true);  // the fields stay as set until the next computation
         c.SetTime(10.9999);       // 10:59 and second 60
         c.ProgPart.Hour = 10;
         c.ProgPart.Minute = 59;
         c.ProgPart.Second = 60;
         // With the computation held back the fields still say 10:59:60, so the carry to 11:00:00
         // has to happen in each of the three text functions.
         return c.GetTimeStr(':') + "|" + c.GetLongBaseDate() + "|" +
                c.GetLongProgDate(0, '-', ':', false);
       }),
       "11:00:00|2010-10-20 h.11:00:00|2010-10-20, 11:00:00"},
      {"day names", natal([](TChartInfo& c) {
         // The argument picks the short form of the day name.
         return c.GetDayOfWeekName(false) + "|" + c.GetDayOfWeekName(true);
       }),
       "Wednesday|Wed."},
      {"no day name for a simple composite", [] {
         TChartInfo c;
         c.SetChartType(ctContactComposite);
         return c.GetDayOfWeekName(false);
       },
       ""},
      // Summaries.
      {"single line", natal([](TChartInfo& c) {
         // A natal chart ends with its place; other kinds, as in the next two cases, add the name
         // of the kind.
         return TChartInfo::PersonInfoAsSingleLine("", &c, 0, '-', ':');
       }),
       "Alpha Omega, 2010-10-20 , 14:05:09, Warszawa 52N15 21E00"},
      {"single line transit with prefix", natal([](TChartInfo& c) {
         // The leading blanks of the prefix are trimmed from the finished line.
         c.SetChartType(ctTransit);
         return TChartInfo::PersonInfoAsSingleLine("  T: ", &c, 1, '.', ':');
       }),
       "T: Alpha Omega, 20.10.2010 , 14:05:09, Warszawa 52N15 21E00, Kosmogram tranzytowy"},
      {"single line composite", [] {
         // A composite has no moment of its own to show, so date and time are left out and the
         // line goes from the names straight to the place.
         TChartInfo c;
         c.SetChartType(ctContactComposite);
         c.SetFirstName("A.Omega");
         c.SetLastName("& B.Gamma");
         return TChartInfo::PersonInfoAsSingleLine("", &c, 0, '-', ':');
       },
       "A.Omega & B.Gamma, Warszawa 52N15 21E00, Kontaktowy"},
      {"single line of no chart", [] { return TChartInfo::PersonInfoAsSingleLine("x", nullptr, 0, '-', ':'); },
       ""},
      {"names with date", natal([](TChartInfo& c) {
         // The last argument picks the order of the names and the one before it adds the day of
         // the week. A natal date is joined to its time by the word "hour", a progressed one by a
         // comma.
         return c.GetAllNamesPWithDT(0, '-', ':', true, true);
       }),
       "Alpha Omega, 2010-10-20 hour 14:05:09, Wednesday"},
      {"names with progressed date", natal([](TChartInfo& c) {
         c.SetChartType(ctSecondaryProgressions);
         // The natal date remains October 20, so the 21 and the Thursday in the expected text can
         // come only from the progressed date.
         c.setProgDay(21);
         return c.GetAllNamesPWithDT(0, '-', ':', true, false);
       }),
       "Omega, Alpha, 2010-10-21, 14:05:09, Thursday"},
      {"full chart text", natal([](TChartInfo& c) { return c.GetFullChartDataString(0, '-', ':', false); }),
       "Kosmogram urodzeniowy: Alpha Omega, 2010-10-20 hour 14:05:09, Warszawa  52N15  21E00, "
       "zone GMT +1.00, dst 0.0"},
      // Composite names.
      {"two members", composite({{ctNatal, {"Alpha", "Omega"}}, {ctSecondaryProgressions, {"Beta", "Gamma"}}}, false),
       "A.Omega|& B.Gamma(PRO)"},
      {"first member without a first name", composite({{ctSecondaryProgressions, {" ", "Omega"}}, {ctSolarArcDirections, {"", "Gamma"}}}, false),
       "Omega(PRO)|& Gamma(DYR)"},
      {"first member without a last name", composite({{ctNatal, {"Alpha", ""}}, {ctNatal, {"Beta", "Gamma"}}}, false),
       "Alpha|& B.Gamma"},
      {"a single member sets only the first name", composite({{ctDirectionsOneDegree, {"Alpha", "Omega"}}}, false),
       "A.Omega(DYR)|Transit"},
      {"no members changes nothing", composite({}, false), "keep|Transit"},
      {"many members", composite({{ctNatal, {"a", "Omega"}}, {ctNatal, {"b", "Gamma"}}, {ctNatal, {"c", "Xi"}}}, true),
       "keep|Ome_Gam_Xi_"},
      {"many members, empty names, at most five",
       composite({{0, {"", ""}}, {0, {"", ""}}, {0, {"", ""}}, {0, {"", ""}}, {0, {"", ""}}, {0, {"", "Zeta"}}}, true),
       "keep|_____"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.text(), k.expected);
  }
}

TEST_F(ChartInfoTextsTest, KindsWithoutANameShowAMessage) {
  TChartInfo c;
  EXPECT_EQ(c.GetSimpleChartTypeStr(9, false, false), "");
  // This has to stop the test on failure, since the next lines read the first message and an empty
  // list has none.
  ASSERT_EQ(messages_.count(), 1u);
  EXPECT_EQ(messages_.messages()[0].first, "Unexpected error");
  EXPECT_EQ(messages_.messages()[0].second, uistrings::TableText(2120));
  // Each failed lookup reports anew: the empty text is returned again and a second message is
  // added.
  EXPECT_EQ(c.GetSimpleChartTypeStr(12, false, false), "");
  EXPECT_EQ(messages_.count(), 2u);
}

TEST_F(ChartInfoTextsTest, PersonTextsMirrorByFamily) {
  struct Case {
    TChartType kind;
    bool natal, prog;
  };
  // The kind decides where the main texts are copied: a transit fills the natal set, progressions
  // and directions fill the progressed set, and a composite or the unnamed kind 12 fills neither.
  const Case cases[] = {{ctTransit, true, false},
                        {ctSecondaryProgressions, false, true},
                        {ctSolarArcDirections, false, true},
                        {ctContactComposite, false, false},
                        {12, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    TChartInfo c;
    // The kind is set before the counter is attached, so the count of four covers just the four
    // text setters.
    c.SetChartType(k.kind);
    CountingChart chart(&c);
    c.SetFirstName("F");
    c.SetLastName("L");
    c.SetSex("M");
    c.SetComment("C");
    EXPECT_EQ(chart.computes, 4);
    // A set that was not filled keeps its defaults: a blank first name, Transit as the last name
    // and N as the sex.
    EXPECT_EQ(c.getNatalFirstName(), k.natal ? "F" : " ");
    EXPECT_EQ(c.getNatalComment(), k.natal ? "C" : "");
    EXPECT_EQ(c.getProgFirstName(), k.prog ? "F" : " ");
    EXPECT_EQ(c.getProgLastName(), k.prog ? "L" : "Transit");
    EXPECT_EQ(c.getProgSex(), k.prog ? "M" : "N");
    // Event type and occupation are stored without a computation, so the count stays at 4.
    c.SetTypeOfEvent("E");
    c.SetOccupation("O");
    EXPECT_EQ(chart.computes, 4);
    // The setters for one set work in one direction: they ask for a computation, but the main last
    // name stays L.
    c.setNatalLastName("NL");
    c.setProgComment("PC");
    EXPECT_EQ(chart.computes, 6);
    EXPECT_EQ(c.GetLastName(), "L");
  }
}

}  // namespace
