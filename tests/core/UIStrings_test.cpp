/*
 * Checks the numbered interface texts in English and Polish, and the translation service that
 * reads texts from a language file. The table tests compare whole id sets and need no fixture. The
 * others go through GetUIString, whose answer depends on the global Polish switch and on the
 * settings behind theCS(), so the fixture resets that state around each test. The six-argument
 * GetUIString is a separate path: it ignores the numbered table and passes the request to the
 * service that UTService points to.
 */
#include "core/UIStrings.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Chartsettings.h"
#include "platform/Text.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace {

// Turns a list such as "2000-2002, 2006" into 2000, 2001, 2002, 2006. The order of the list is
// kept and duplicates are not removed, and a part that holds no number is skipped without notice.
std::vector<int> ExpandRanges(const std::string& list) {
  std::vector<int> ids;
  std::stringstream ss(list);
  std::string part;
  while (std::getline(ss, part, ',')) {
    int a = 0, b = 0;
    // The range form has to be tried first: a single %d would also match "2000-2008" and keep only
    // 2000. The blank in the pattern skips the one after each comma.
    if (std::sscanf(part.c_str(), " %d-%d", &a, &b) == 2) {
      for (int i = a; i <= b; ++i) ids.push_back(i);
    } else if (std::sscanf(part.c_str(), " %d", &a) == 1) {
      ids.push_back(a);
    }
  }
  return ids;
}

// Polish texts compared as UTF-8, so the Windows-1250 bytes of the table are checked too.
std::string Utf8(int id) { return host::Win1250ToUtf8(GetUIString(id)); }

// Tests change the language switch and the settings freely, because both are reset before and
// after each one.
class UIStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetCoreState(); }
  void TearDown() override { testing_support::ResetCoreState(); }
  // Sets the global that GetUIString reads, so it acts from the next lookup on.
  static void Polish(bool on) { Qor_Use_Polish_Lang_Ver = on ? 1 : 0; }
};

TEST(UIStringTable, IdSetsAreThoseOfTheStringTableAndThePolishSet) {
  const std::vector<int> table = ExpandRanges(
      "2000-2008, 2010-2014, 2020-2021, 2030-2032, 2102-2103, 2105, 2110-2114, 2120-2127, "
      "2130-2134, 2150-2155, 2160-2193, 2200-2201, 2210-2212, 2220-2225, 2240-2248, 2250-2255, "
      "2265-2267, 2275, 2300-2374, 2400-2426, 2499-2549, 2770-2771, 2825-2829, 2831-2862, "
      "2870-2896, 2900-2910, 3010-3013, 3200-3218, 3300-3305, 3499-3524, 3549-3565, 3570-3577, "
      "3580-3586, 3590-3596, 3600-3606, 3610-3622, 3629-3652, 3654-3677, 3679-3692, 3699-3703, "
      "3705-3727, 3729-3749, 3751-3755, 3758-3768, 3778-3782, 3788, 3798-3803");
  const std::vector<int> polish = ExpandRanges(
      "2000-2002, 2006, 2010-2014, 2021, 2030-2032, 2105, 2114, 2121, 2150, 2160-2171, "
      "2174-2193, 2200, 2210-2212, 2220-2225, 2240-2248, 2265-2267, 2500-2512, 2526-2537, "
      "2870-2896, 2900-2909, 3010-3013, 3200-3214, 3216-3218, 3300, 3302-3305, 3521-3523, "
      "3549-3565, 3570, 3610-3622, 3629-3634, 3636-3641, 3643-3646, 3649-3677, 3679-3692, "
      "3699-3703, 3705-3727, 3729-3749, 3751-3752, 3758-3768, 3778-3782, 3788, 3798-3803");
  // Checks the typed lists first, so a slip in a range shows as a wrong count and not as a long
  // difference between vectors. ASSERT stops the test here.
  ASSERT_EQ(table.size(), 593u);
  ASSERT_EQ(polish.size(), 327u);
  // Vectors are compared element by element, so the ids must also come in ascending order.
  EXPECT_EQ(uistrings::TableIds(), table);
  EXPECT_EQ(uistrings::PolishIds(), polish);
  // Every Polish id but 3653 is a string-table id too.
  const std::set<int> ids(table.begin(), table.end());
  // Works in both directions: it fails when another Polish id is missing from the table, and also
  // when 3653 is added to it.
  for (int id : polish) EXPECT_EQ(ids.count(id) == 1, id != 3653) << id;
}

TEST(UIStringTable, RangesThatNameTheSameThingsAgree) {
  for (int n = 0; n <= 26; ++n) {
    // Two missing texts would be equal as well, so the first one must not be empty.
    EXPECT_FALSE(uistrings::TableText(2400 + n).empty()) << n;
    EXPECT_EQ(uistrings::TableText(2400 + n), uistrings::TableText(2870 + n)) << n;
  }
  // Twelve sign names are held twice: s = 1 pairs 2327 with 2514, Aries, and s = 12 pairs 2338
  // with 2525, Pisces.
  for (int s = 1; s <= 12; ++s)
    EXPECT_EQ(uistrings::TableText(2326 + s), uistrings::TableText(2513 + s)) << s;
  // Both runs of weekday names start at Sunday, with 3571 and 3580.
  for (int d = 0; d < 7; ++d)
    EXPECT_EQ(uistrings::TableText(3571 + d), uistrings::TableText(3580 + d)) << d;
  // The last two entries of the house list also exist as separate texts, 2223 and 2225, which must
  // be changed together with them.
  EXPECT_EQ(uistrings::TableText(2400 + 25), uistrings::TableText(2223));
  EXPECT_EQ(uistrings::TableText(2400 + 26), uistrings::TableText(2225));
}

TEST_F(UIStringsTest, EnglishTexts) {
  struct Case {
    int id;
    const char* text;
  };
  // Spellings are compared exactly as the table holds them. An id without words gives an empty
  // text, not an error, so callers cannot tell it from an id that does not exist.
  const Case cases[] = {
      {2000, "Still under construction..."}, {2002, "Warning"}, {2006, "Attention"},
      {2010, "Unexpected error"}, {2013, "Cancel"}, {2014, "Apply"}, {2021, "Version"},
      {2030, "Save changes?"}, {2105, "Shifted Chart"}, {2114, "harmonic"},
      {2121, "No such option in progressions"}, {2150, "Directions"}, {2160, "Time mode:"},
      {2161, "Long. mode:"}, {2162, "Lat. mode:"}, {2163, "Add/substract"},
      {2164, "1 second"}, {2172, "1 day"}, {2179, "100 years"}, {2180, "1 arc second"},
      {2189, "30 arc degrees"}, {2190, "hour"}, {2192, "h."}, {2193, "zone"},
      {2200, "Save chart data?"}, {2210, "dst"}, {2211, "Julian calendar"},
      {2212, "Gregorian calendar"}, {2220, "Houses:ecliptic"}, {2223, "No houses"},
      {2224, "Start point:"}, {2225, "Ecliptic as houses"}, {2240, "0 of Aries"},
      {2243, "Real planet positions"}, {2248, "Direction changes shown"},
      {2265, "Solar return"}, {2267, "Lunar return"}, {2300, "Earth"}, {2301, "Sun"},
      {2335, "Saggitarius"}, {2339, "1st house cusp"}, {2342, "4th house cusp"},
      {2350, "12th house cusp"}, {2359, "(2060) Chiron"}, {2374, "Bacchus (R.Proserpina)"},
      {2401, "Placidus"}, {2418, "Natual Graduation (Evans)"}, {2425, "No houses"},
      {2426, "Ecliptic as houses"}, {2499, "No planet name"}, {2513, "Not a Zodiac Sign"},
      {2514, "Aries"}, {2525, "Pisces"}, {2770, "Show only natal records in main tab"},
      {2825, "Ecliptic"}, {2844, "Euqator"}, {2870, "Corvatine"}, {2885, "Pellarin"},
      {2895, "No houses"}, {2896, "Ecliptic as houses"}, {3010, "Sign"}, {3011, "Decanate"},
      {3013, "Dwad."}, {3200, "Ecliptic"}, {3214, "Moon Orbit"}, {3300, "Date and time"},
      {3303, "Unsorted"}, {3305, "User order"}, {3499, "No aspect"},
      {3500, "Conjunction (0)"}, {3519, "Parallel"}, {3520, "Contrparallel"},
      {3521, "Natal orbs"}, {3524, "Tight"}, {3549, "Buffer object not created!"},
      {3570, "Day of week"}, {3571, "Sunday"}, {3577, "Saturday"}, {3590, "Sun."},
      {3594, "Thurs."}, {3600, "Su"}, {3606, "Sa"},
      {3610, "Progress and directions types' list"}, {3611, "Natal/Base chart"},
      {3613, "Secondary progressions"}, {3619, "D. mean solar arc/day = 1 year"},
      {3620, "Solar arc directions"}, {3621, "Composite"}, {3622, "Transit"},
      {3629, "Solar return charts"}, {3635, "Grand Cross"}, {3679, "Transits to natal"},
      {3768, "Composite chart settings"}, {3803, "Transit through houses objects"},
      // Ids that are in the table but whose words no one gave, and ids outside it.
      {2001, ""}, {3803 + 1, ""}, {1999, ""}, {2830, ""}, {2009, ""}, {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetUIString(c.id), c.text) << c.id;
  // Texts the string table holds in Polish, as bytes of Windows-1250.
  EXPECT_EQ(Utf8(2826), "Sektory na równiku");
  EXPECT_EQ(Utf8(2120), "Typ kosmogramu nie został jeszcze zdefiniowany!!!");
  EXPECT_EQ(Utf8(2154), "śr.łuk/dobę Słońca = 1 rok");
  EXPECT_EQ(Utf8(2503), "Bliźnięta");
  EXPECT_EQ(Utf8(2537), "0 Ryb");
  EXPECT_EQ(Utf8(2547), "0 dKoziorożca");
}

TEST_F(UIStringsTest, AcceptAndOkFollowTheSetting) {
  // After the reset the setting is on. Both ids answer to it, and "OK" is the same in either
  // language, so only the other value shows which language is in use.
  EXPECT_EQ(GetUIString(2011), "OK");
  EXPECT_EQ(GetUIString(2012), "OK");
  theCS()->ShowAcceptAsOK = false;  // read at each call
  EXPECT_EQ(GetUIString(2011), "Accept");
  EXPECT_EQ(GetUIString(2012), "Accept");
  Polish(true);
  EXPECT_EQ(Utf8(2011), "Zatwierdź");
  EXPECT_EQ(Utf8(2012), "Zatwierdź");
  theCS()->ShowAcceptAsOK = true;
  EXPECT_EQ(GetUIString(2011), "OK");
  EXPECT_EQ(GetUIString(2012), "OK");
}

TEST_F(UIStringsTest, SignOrPhaseWordInPolishOnly) {
  // The setting picks between two Polish words only; in English it has no effect.
  theCS()->Sign2PhaseName = true;
  EXPECT_EQ(GetUIString(3010), "Sign");
  Polish(true);
  EXPECT_EQ(GetUIString(3010), "Faza");
  theCS()->Sign2PhaseName = false;
  EXPECT_EQ(GetUIString(3010), "Znak");
}

TEST_F(UIStringsTest, PolishSwitch) {
  Polish(true);
  struct Case {
    int id;
    const char* utf8;
  };
  // The lookup tries the Polish entry, then the string table, then gives an empty text. 2172 has
  // no Polish entry and 2150 has one without words, yet both end at the English text, while 1999
  // is in neither set.
  const Case cases[] = {
      {2000, "Opcja ciągle w budowie ..."}, {2002, "Ostrzeżenie"}, {2006, "Uwaga"},
      {2010, "Nieoczekiwany błąd"}, {2013, "Anuluj"}, {2014, "Zastosuj"},
      {2031, "Czy na pewno chcesz zamknąć Orvanę?"}, {2160, "Tryb czasu:"},
      {2163, "Dodaj/odejmij"}, {2164, "1 sekundę"}, {2171, "6 godzin"}, {2174, "1 miesiąc"},
      {2179, "100 lat"}, {2180, "1 sek. kątową"}, {2189, "30 st. kątowych"},
      {2211, "Kalendarz juliański"}, {2212, "Kalendarz gregoriański"}, {2501, "Baran"},
      {2503, "Bliźnięta"}, {2510, "Koziorożec"}, {2512, "Ryby"}, {3011, "Dekanat"},
      {3012, "Dwadasamsa"}, {3013, "Dwada"}, {3521, "Orby natalne"},
      {3570, "Dzien tygodnia"}, {3622, "Tranzyt"},
      // No Polish entry: the string-table text in both languages.
      {2172, "1 day"}, {2173, "1 week"}, {2514, "Aries"}, {2300, "Earth"},
      // A Polish entry whose words are not known falls back to the English text.
      {2150, "Directions"}, {2870, "Corvatine"}, {3611, "Natal/Base chart"},
      {1999, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(c.id), c.utf8) << c.id;
  // Any non-zero value counts as on.
  Qor_Use_Polish_Lang_Ver = 2;
  EXPECT_EQ(GetUIString(2501), "Baran");
  // Switching back takes effect at once, so no Polish text is kept from earlier lookups.
  Polish(false);
  EXPECT_EQ(GetUIString(2002), "Warning");
}

TEST_F(UIStringsTest, NumberSuffix) {
  // Only the exact values 1, 2 and 3 have their own ending; every other number here, zero and
  // negatives included, takes "th".
  const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                               {11, "th"}, {12, "th"}, {13, "th"}, {21, "th"},
                                               {22, "th"}, {0, "th"},  {-1, "th"}};
  for (const auto& [n, suffix] : cases) EXPECT_EQ(GetUINumberSuffix(n), suffix) << n;
  Polish(true);
  // Polish uses one ending whatever the number.
  for (int n : {1, 2, 22}) EXPECT_EQ(GetUINumberSuffix(n), "-a") << n;
}

TEST_F(UIStringsTest, CopyChartsMessage) {
  Polish(true);
  // The Polish noun has three forms: "rekord" for 1, "rekordów" from 5 on, and "rekordy" for the
  // rest, which takes in 0 and -3.
  const std::pair<int, const char*> pl[] = {
      {0, "Musisz skopiować 0 rekordy do schowka!"},
      {1, "Musisz skopiować 1 rekord do schowka!"},
      {4, "Musisz skopiować 4 rekordy do schowka!"},
      {5, "Musisz skopiować 5 rekordów do schowka!"},
      {-3, "Musisz skopiować -3 rekordy do schowka!"}};
  // The language of this message follows the Polish switch at each call, so one service object
  // serves both halves of the test.
  TOrvanaTranslationService service;
  for (const auto& [n, text] : pl)
    EXPECT_EQ(host::Win1250ToUtf8(service.Msg_CopyNChartsToBuffer(n)), text) << n;
  Polish(false);
  EXPECT_EQ(service.Msg_CopyNChartsToBuffer(1), "You have to copy 1 chart data to program buffer!");
  EXPECT_EQ(service.Msg_CopyNChartsToBuffer(7),
            "You have to copy 7 chart datas to program buffer!");
}

TEST_F(UIStringsTest, TranslationServiceReadsTheLanguageFile) {
  testing_support::TempDir dir;
  // Makes the temporary directory the program directory, under which the service looks for Lang.
  // Declared after dir, it is destroyed first, so the redirection ends while the directory object
  // still exists.
  testing_support::ExeDirScope exe(dir.path());
  EXPECT_EQ(Qor_UILanguage, "en");
  // Constructing the service has a side effect: it changes the global language from "en" to "pl".
  // Its file name and last text both start as "test".
  TOrvanaTranslationService service;
  EXPECT_EQ(Qor_UILanguage, "pl");
  EXPECT_EQ(service.LangFileName(), "test");
  EXPECT_EQ(service.LastText(), "test");

  // No language file: the default text.
  EXPECT_EQ(service.GetUIString("de", "Main", "btn", 12, "cap", "Default"), "Default");
  // The name is built from the language asked for and is kept even when no such file exists.
  EXPECT_EQ(service.LangFileName(), dir.path() + "Lang/lang_file.de");
  EXPECT_FALSE(service.LangFileOpen());

  // A key is made of name, number and property joined by underscores, as in btn_12_cap. The file
  // appears only after a failed lookup, so the service must look for it again on each call.
  dir.write("Lang/lang_file.de", "[Main]\nbtn_12_cap=Abbrechen\nbtn_13_cap=\n");
  // Section and key are matched without regard to case.
  EXPECT_EQ(service.GetUIString("de", "main", "BTN", 12, "Cap", "Default"), "Abbrechen");
  EXPECT_EQ(service.LastText(), "Abbrechen");
  // A key that is present but empty counts as found and gives an empty text; only a missing key or
  // file gives the default.
  EXPECT_EQ(service.GetUIString("de", "Main", "btn", 13, "cap", "Default"), "");
  EXPECT_EQ(service.GetUIString("de", "Main", "btn", 14, "cap", "Default"), "Default");
  EXPECT_EQ(service.GetUIString("fr", "Main", "btn", 12, "cap", "Default"), "Default");
  // The file must be closed again after each lookup, found or not.
  EXPECT_FALSE(service.LangFileOpen());
}

TEST_F(UIStringsTest, FreeLookupNeedsAService) {
  testing_support::TempDir dir;
  testing_support::ExeDirScope exe(dir.path());
  testing_support::MessageCapture messages;
  // Without a service the answer is "0", not the default passed in, and every call reports the
  // error anew.
  EXPECT_EQ(GetUIString("en", "S", "k", 1, "x", "Default"), "0");
  EXPECT_EQ(GetUIString("en", "S", "k", 1, "x", "Default"), "0");
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(messages.messages()[0].first, "Error:");
  EXPECT_EQ(messages.messages()[0].second,
            "GetUIString() -  UI Translator object not initialised!");

  dir.write("Lang/lang_file.en", "[S]\nk_1_x=Found\n");
  TOrvanaTranslationService service;
  // The global holds a plain pointer to a local object, so it must be cleared before the object
  // goes out of scope. EXPECT is used in between because a failing ASSERT would leave the test
  // with the pointer still set.
  UTService = &service;
  EXPECT_EQ(GetUIString("en", "S", "k", 1, "x", "Default"), "Found");
  UTService = nullptr;
  // Still the two messages from before, so a lookup with a service raises none.
  EXPECT_EQ(messages.count(), 2u);
}

}  // namespace
