// The chart input's person texts and the texts built from the record.
#include <cstdio>

#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

// The program's string table directly, whatever the language switch says.
std::string LoadStr(int id) { return uistrings::TableText(id); }

// Directions and progressions share ProgPart as the place of their second date, so ShownDate,
// GetAllNamesPWithDT and GetDayOfWeekName branch on this one test. A composite is not in the
// family.
bool IsProgFamily(TGeneralChartType f) { return f == gctDirections || f == gctProgressions; }

// A first name counts when it holds something other than one blank.
bool HasFirstName(const std::string& first) { return !first.empty() && first != " "; }

// Hour, minute and whole second (cut toward zero); a second of 60 carries into the minute.
std::string TimeText(int hour, int minute, double second, char separator) {
  // The last argument asks for seconds to be shown; GetTimeStr hands its withSeconds flag over in
  // the same position.
  return utl_HMS_String(hour, minute, second, separator, true);
}

// Picks by family alone and returns a reference into the record, so the result may be used only as
// long as c exists.
const TCInfoPartNatal& ShownDate(const TChartInfo& c) {
  // The cast brings both branches to the same base type, which lets the conditional yield a
  // reference. Without a common type it could not bind directly to either part.
  return IsProgFamily(c.GetGeneralChartType()) ? static_cast<const TCInfoPartNatal&>(c.ProgPart)
                                               : c.NatalPart;
}

}  // namespace

// ---- Person texts ----------------------------------------------------------------------------

void TChartInfo::MirrorBasics(std::string TCInfoPartBasics::*field, const std::string& v) {
  // The pointer to member selects one text of TCInfoPartBasics, so the four public setters share
  // this routine. CurrentBasics takes the value whatever the family is.
  CurrentBasics.*field = v;
  // The second copy goes to the block matching the family: a single chart updates NatalBasics, a
  // progressed one ProgBasics. A record that passes neither test, as a composite may, changes
  // CurrentBasics alone.
  if (GeneralChartType == gctSingle)
    NatalBasics.*field = v;
  else if (IsProgChartType())
    ProgBasics.*field = v;
  // Runs once per setter call, after both copies are written, so the recompute works on matching
  // texts. Setting a first and a last name therefore triggers it twice.
  RecomputeAllChartObjects();
}

// These four write the person shown now plus its matching block. Use the setNatal and setProg
// setters to reach one block without touching CurrentBasics.
void TChartInfo::SetFirstName(const std::string& v) { MirrorBasics(&TCInfoPartBasics::FirstName, v); }
void TChartInfo::SetLastName(const std::string& v) { MirrorBasics(&TCInfoPartBasics::LastName, v); }
void TChartInfo::SetSex(const std::string& v) { MirrorBasics(&TCInfoPartBasics::Sex, v); }
void TChartInfo::SetComment(const std::string& v) { MirrorBasics(&TCInfoPartBasics::Comment, v); }

// Writes NatalBasics whatever the family is and leaves CurrentBasics alone, so GetAllNamesP, which
// reads CurrentBasics, does not pick up the new name from here.
void TChartInfo::setNatalFirstName(const std::string& v) {
  NatalBasics.FirstName = v;
  RecomputeAllChartObjects();
}
void TChartInfo::setNatalLastName(const std::string& v) {
  NatalBasics.LastName = v;
  RecomputeAllChartObjects();
}
void TChartInfo::setNatalSex(const std::string& v) {
  NatalBasics.Sex = v;
  RecomputeAllChartObjects();
}
void TChartInfo::setNatalComment(const std::string& v) {
  NatalBasics.Comment = v;
  RecomputeAllChartObjects();
}
// Counterpart for ProgBasics, with the same rule: no family test and no change to CurrentBasics.
void TChartInfo::setProgFirstName(const std::string& v) {
  ProgBasics.FirstName = v;
  RecomputeAllChartObjects();
}
void TChartInfo::setProgLastName(const std::string& v) {
  ProgBasics.LastName = v;
  RecomputeAllChartObjects();
}
void TChartInfo::setProgSex(const std::string& v) {
  ProgBasics.Sex = v;
  RecomputeAllChartObjects();
}
void TChartInfo::setProgComment(const std::string& v) {
  ProgBasics.Comment = v;
  RecomputeAllChartObjects();
}

// ---- Codes of kinds -------------------------------------------------------------------------

std::string TChartInfo::_GetStrChartTypeLetter(TChartType t) {
  // Two exact kinds are settled before the family is looked up; the remaining kinds fall back to
  // their family. Progressions thus share "P" and directions share "D", where
  // _GetStrChartTypeLetters tells several of them apart.
  if (t == ctNatal) return "N";
  if (t == ctSecondaryProgressions) return "P";
  TGeneralChartType f = ReturnGeneralChartType(t);
  if (f == gctProgressions) return "P";
  if (t == ctSolarArcDirections) return "D";
  if (f == gctDirections) return "D";
  if (t == ctTransit) return "T";
  // Reached by a kind that is neither natal nor transit and belongs to neither the progression nor
  // the direction family.
  return "X";
}

std::string TChartInfo::_GetStrChartTypeLetters(TChartType t) {
  try {
    // Finer codes, keyed by the numeric value of the kind, so renumbering TChartType would
    // silently shift them. Kind 2 gives "P2" here; a number without a case, such as 4, 5 or 16,
    // gives "?".
    switch (t) {
      case 0: return "N";
      case 1: return "P";
      case 2: return "P2";
      case 3: return "PT";
      case 6: return "KR";
      case 7: return "KH";
      case 8: return "KD";
      case 11: return "T";
      case 17: return "DD";
      case 18: return "DS";
      case 19: return "KJ";
      case 20: return "DM";
      case 21: return "KT";
      default: return "?";
    }
  } catch (...) {
    utl_AddErrLogLine("TChartInfo::_GetStrChartTypeLetters(...) --> failed!");
  }
  return "";
}

std::string TChartInfo::_GetStrForeignHouse(TChartType t, bool show) {
  // With show off the result is empty, not blanks, so the caller's text gets shorter by the whole
  // tag.
  if (!show) return "";
  try {
    switch (t) {
      case -1: return "    ";
      case 0: return "(dn)";
      case 1: return "(dp)";
      case 2: return "(dp2)";
      case 3: return "(dpt)";
      case 6: return "(dKR)";
      case 7: return "(dKH)";
      case 8: return "(dKD)";
      case 11: return "(dt)";
      case 18: return "(dda)";
      case 19: return "(dKJ)";
      case 21: return "(dKT)";
      default: return "????";
    }
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::_GetStrForeignHouse(...) --> failed!");
  }
  return "";
}

std::string TChartInfo::_GetStrOccurenceTypeLetters(TOccurenceObjType t) {
  static const char* const kLetters[10] = {"A", "I", "ID", "ZHI", "HI", "UP", "MP", "DC", "?", "JD"};
  try {
    // The table has ten entries, so index 9 gives "JD" and 10 or more falls through to "?", the
    // same text that entry 8 holds. A new type needs both a table entry and a higher bound.
    if (t < 10) return kLetters[t];
  } catch (...) {
    utl_AddErrLogLine("TChartInfo::_GetStrOccurenceTypeLetters(...) --> failure!");
  }
  return "?";
}

// The range 1 to 4 matches the table entries "I", "ID", "ZHI" and "HI"; inserting a type among
// them would move the bounds.
bool TChartInfo::_IsOccurenceIngressType(TOccurenceObjType t) { return t >= 1 && t <= 4; }

// ---- Names of kinds ---------------------------------------------------------------------------

std::string TChartInfo::GetSimpleChartTypeStr(TChartType t, bool omitNatal,
                                              bool shortPrefix) const {
  std::string s;
  // The name is built from an optional prefix and a word. Kinds 6, 7, 8, 19 and 21 match none of
  // these tests and so consist of the word alone.
  if ((t == ctNatal && !omitNatal) || t == ctTransit)
    s = LoadStr(shortPrefix ? 2123 : 2122);
  else if (t >= 1 && t <= 5)
    s = LoadStr(shortPrefix ? 2127 : 2126);
  else if (t == 16 || t == 17 || t == 18 || t == 20)
    s = LoadStr(shortPrefix ? 2151 : 2150);
  // The blank is added only behind a prefix, so a kind without one does not start with a blank.
  // Kind 2 with the short prefix becomes text 2127, a blank, then text 2131.
  if (!s.empty()) s += " ";
  int word = 0;
  switch (t) {
    // -1 means known but without a word. It differs from the default branch, which reports an
    // error: an omitted natal kind quietly returns an empty string.
    case 0: word = omitNatal ? -1 : 2124; break;
    case 1: word = 2130; break;
    case 2: word = 2131; break;
    case 3: word = 2132; break;
    case 4: word = 2133; break;
    case 5: word = 2134; break;
    case 6: word = 2250; break;
    case 7: word = 2251; break;
    case 8: word = 2254; break;
    case 11: word = 2125; break;
    case 16: word = 2152; break;
    case 17: word = 2153; break;
    case 18: word = 2155; break;
    case 19: word = 2255; break;
    case 20: word = 2154; break;
    case 21: word = 2252; break;
    default:
      // An unknown kind raises a message box even though this is a const text getter, so calling
      // it in a loop could show the box repeatedly.
      host::ShowMessage(LoadStr(2010), LoadStr(2120));
      return s;
  }
  if (word > 0) s += LoadStr(word);
  return s;
}

std::string TChartInfo::GetChartTypeStr(bool omitNatal) const {
  // A simple record is described by ChartType with the long prefix. Otherwise both kinds are
  // named, joined by a comma, and the short prefixes keep the pair compact.
  if (IsSimpleChartType()) return GetSimpleChartTypeStr(ChartType, omitNatal, false);
  return GetSimpleChartTypeStr(ChartType, omitNatal, true) + ", " +
         GetSimpleChartTypeStr(SecondaryChartType, omitNatal, true);
}

// ---- Names ------------------------------------------------------------------------------

std::string TChartInfo::GetAllNamesP(bool firstNameFirst) const {
  const std::string& first = CurrentBasics.FirstName;
  const std::string& last = CurrentBasics.LastName;
  // The last-name-first form does no check for blanks: last name "Berg" with an empty first name
  // gives "Berg, ". The other order drops an empty or single-blank part together with its
  // separator.
  if (!firstNameFirst) return last + ", " + first;
  if (!HasFirstName(first)) return last;
  if (last.empty() || last == " ") return first;
  return first + " " + last;
}

void TChartInfo::StrcatTwoPersonCompositeName() {
  // Needs a composite with at least one member linked behind it; otherwise the stored names stay
  // as they are.
  if (GeneralChartType != gctComposite || !NextChartInfo) return;
  // Marks a member as progressed or directed. Other families get no mark.
  auto tag = [](const TChartInfo* m) -> std::string {
    if (m->GeneralChartType == gctProgressions) return "(PRO)";
    if (m->GeneralChartType == gctDirections) return "(DYR)";
    return "";
  };
  // Shortens a name to initial, point and last name, so "Anna" and "Berg" give "A.Berg". Callers
  // test HasFirstName beforehand, which avoids a leading point without an initial.
  auto initial = [](const TChartInfo* m) {
    const std::string& f = m->CurrentBasics.FirstName;
    return (f.empty() ? std::string() : f.substr(0, 1)) + "." + m->CurrentBasics.LastName;
  };
  const TChartInfo* m1 = NextChartInfo;
  const TChartInfo* m2 = m1->NextChartInfo;
  std::string first;
  if (HasFirstName(m1->CurrentBasics.FirstName)) {
    // With no last name there is nothing to put behind the initial, so the full first name is
    // used. A progressed Anna Berg becomes "A.Berg(PRO)".
    first = m1->CurrentBasics.LastName.empty() ? m1->CurrentBasics.FirstName + tag(m1)
                                               : initial(m1) + tag(m1);
  } else {
    first = m1->CurrentBasics.LastName + tag(m1);
  }
  SetFirstName(first);
  // The second member goes into the last-name field, for example "& C.Dahl", so that GetAllNamesP
  // with the first name in front reads "A.Berg & C.Dahl". With one member the last name is left
  // unchanged.
  if (m2) {
    std::string last = "& ";
    last += HasFirstName(m2->CurrentBasics.FirstName) ? initial(m2) : m2->CurrentBasics.LastName;
    last += tag(m2);
    SetLastName(last);
  }
}

void TChartInfo::StrcatCompositeName() {
  std::string s;
  int n = 0;
  // Takes up to five members and three characters of each last name, so "Berg" and "Dahl" give
  // "Ber_Dah_". A shorter name is used whole, since substr stops at the end of the string.
  for (const TChartInfo* m = NextChartInfo; m && n < 5; m = m->NextChartInfo, ++n)
    s += m->CurrentBasics.LastName.substr(0, 3) + "_";
  if (s.size() >= 32) s = s.substr(0, 28) + "...";
  SetLastName(s);
}

std::string TChartInfo::PersonInfoAsSingleLine(const std::string& prefix, const TChartInfo* chart,
                                               int dateFormat, char dateSeparator,
                                               char timeSeparator) {
  // A null chart gives an empty string without the prefix.
  if (!chart) return "";
  std::string s = prefix + chart->CurrentBasics.FirstName + " " + chart->CurrentBasics.LastName;
  const TCInfoPartNatal& d = ShownDate(*chart);
  // A composite has no single moment to show, so date and time are left out and the line goes on
  // with the place.
  if (chart->GeneralChartType != gctComposite) {
    s += ", " + FormatDateString(d.Year, d.Month, d.Day, dateFormat, dateSeparator) + " , " +
         TimeText(d.Hour, d.Minute, d.Second, timeSeparator);
  }
  s += ", " + chart->PlacePart.TownName + " " + chart->GetLatitudeStr() + " " +
       chart->GetLongitudeStr();
  // Passing true drops the natal word. A plain natal chart then has an empty kind, and the test
  // below avoids a dangling comma.
  std::string kind = chart->GetChartTypeStr(true);
  if (!kind.empty()) s += ", " + kind;
  return host::Trim(s);
}

std::string TChartInfo::GetAllNamesPWithDT(int dateFormat, char dateSeparator, char timeSeparator,
                                           bool withDayName, bool firstNameFirst) const {
  std::string s = GetAllNamesP(firstNameFirst) + ", ";
  // A record with two kinds counts as progressed here, even if its family is not. GetDayOfWeekName
  // uses the same test, so the date and the weekday come from the same part.
  if (IsProgFamily(GeneralChartType) || !IsSimpleChartType()) {
    s += GetLongProgDate(dateFormat, dateSeparator, timeSeparator, false);
    if (withDayName)
      s += ", " + TCalendarUtil::DayOfWeekName(ProgPart.Year, ProgPart.Month, ProgPart.Day);
  } else if (GeneralChartType == gctSingle) {
    // A simple record of another family reaches neither branch and gets no date; the text then
    // ends with the comma set after the name.
    s += NatalPart.GetLongBaseDate(dateFormat, dateSeparator, timeSeparator, false);
    if (withDayName)
      s += ", " + TCalendarUtil::DayOfWeekName(NatalPart.Year, NatalPart.Month, NatalPart.Day);
  }
  return s;
}

std::string TChartInfo::GetFullChartDataString(int dateFormat, char dateSeparator,
                                               char timeSeparator, bool withDayName) const {
  // Here the natal word is kept, unlike in PersonInfoAsSingleLine, because the kind opens the text
  // and is followed by a colon.
  return GetChartTypeStr(false) + ": " +
         GetAllNamesPWithDT(dateFormat, dateSeparator, timeSeparator, withDayName, true) + ", " +
         GetFullGeoCoords();
}

// ---- Dates and times -------------------------------------------------------------------------

std::string TCInfoPartNatal::GetShortBaseDate(int format, char separator) const {
  std::string s = FormatDateString(Year, Month, Day, format, separator);
  // The mark depends on the stored calendar type being JULIAN, not on how early the date is.
  if (CalendarType == JULIAN) s += " jul.";
  return s;
}

std::string TCInfoPartNatal::GetLongBaseDate(int format, char dateSeparator, char timeSeparator,
                                             bool shortHourWord) const {
  std::string s = FormatDateString(Year, Month, Day, format, dateSeparator);
  if (CalendarType == JULIAN) s += "  jul.";
  // The long word is set between blanks; the short one gets no blank after it, so the time follows
  // directly.
  s += shortHourWord ? " " + GetUIString(2192) : " " + GetUIString(2190) + " ";
  return s + TimeText(Hour, Minute, Second, timeSeparator);
}

// Defaults for callers without preferences: format 0 and hyphens. The overload without arguments
// of GetLongBaseDate adds a colon and the short hour word.
std::string TChartInfo::GetShortBaseDate() const { return NatalPart.GetShortBaseDate(0, '-'); }

std::string TChartInfo::GetShortBaseDate(int format, char separator) const {
  return NatalPart.GetShortBaseDate(format, separator);
}

std::string TChartInfo::GetLongBaseDate() const {
  return NatalPart.GetLongBaseDate(0, '-', ':', true);
}

std::string TChartInfo::GetLongBaseDate(int format, char dateSeparator, char timeSeparator,
                                        bool shortHourWord) const {
  return NatalPart.GetLongBaseDate(format, dateSeparator, timeSeparator, shortHourWord);
}

std::string TChartInfo::GetLongProgDate(int format, char dateSeparator, char timeSeparator,
                                        bool /*flag*/) const {
  // Separates date and time with a comma instead of an hour word and adds no calendar mark. The
  // unnamed flag has no effect.
  return FormatDateString(ProgPart.Year, ProgPart.Month, ProgPart.Day, format, dateSeparator) +
         ", " + TimeText(ProgPart.Hour, ProgPart.Minute, ProgPart.Second, timeSeparator);
}

std::string TChartInfo::GetDateStr(int format, char separator) const {
  return FormatDateString(NatalPart.Year, NatalPart.Month, NatalPart.Day, format, separator);
}

std::string TChartInfo::GetDateFullStr() const {
  // The language code is compared in lower case, so "EN" also selects the English form.
  if (host::LowerCase(Qor_UILanguage) == "en")
    return GetDateFullStrEN(NatalPart.Year, NatalPart.Month, NatalPart.Day);
  // The leading :: is required: inside the class the plain name finds this member, which takes no
  // arguments, instead of the global function.
  return ::GetDateFullStr(NatalPart.Year, NatalPart.Month, NatalPart.Day);
}

std::string TChartInfo::GetTimeStr(char separator) const { return GetTimeStr(separator, true); }

std::string TChartInfo::GetTimeStr(char separator, bool withSeconds) const {
  return utl_HMS_String(NatalPart.Hour, NatalPart.Minute, NatalPart.Second, separator,
                        withSeconds);
}

std::string TChartInfo::GetDayOfWeekName(bool abbreviated) const {
  const TCInfoPartNatal* d = nullptr;
  if (IsProgFamily(GeneralChartType) || !IsSimpleChartType())
    d = &ProgPart;
  else if (GeneralChartType == gctSingle)
    d = &NatalPart;
  // Records that are neither progressed, of two kinds nor single have no day to name and give an
  // empty string.
  if (!d) return "";
  return abbreviated ? TCalendarUtil::DayOfWeekAbbrev(d->Year, d->Month, d->Day)
                     : TCalendarUtil::DayOfWeekName(d->Year, d->Month, d->Day);
}
