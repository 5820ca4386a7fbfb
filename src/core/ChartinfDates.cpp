// The chart input's dates: fields, Julian days, steps and the host clock.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/Utilmath.h"
#include "platform/HostClock.h"
#include "platform/Text.h"

namespace {

// Pins a 64-bit result at INT_MAX or INT_MIN when it does not fit an int. A carry out of an
// extreme year or day therefore stops at the limit, where plain int arithmetic would overflow.
int Saturate(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Steps keep the fields within a million years of the epoch, so every Julian day they
// lead to stays an ordinary number.
constexpr long long kStepYearLimit = 1000000;
// The same million years counted in days, at 365.25 days to the year.
constexpr double kStepDayLimit = 365250000.0;

// The sum is formed in 64 bits before clamping, so a field near INT_MAX cannot overflow. The limit
// itself must fit an int. A field already beyond the limit is pulled back to it, even by a step of
// zero.
int StepField(int field, long long n, long long limit) {
  long long v = static_cast<long long>(field) + n;
  if (v > limit) v = limit;
  if (v < -limit) v = -limit;
  return static_cast<int>(v);
}

// A month outside 1..12 folds into the year (month 15 of 2023 is March 2024).
void FoldMonth(int* year, int* month) {
  if (*month >= 1 && *month <= 12) return;
  long long m = static_cast<long long>(*month) - 1;
  // Division rounds towards minus infinity, since plain integer division would round negative
  // months towards zero. Month 0 gives m = -1 and carry -1, hence month 12 of the previous year;
  // month -12 gives m = -13 and carry -2, again month 12.
  long long carry = m >= 0 ? m / 12 : -((-m + 11) / 12);
  *year = Saturate(static_cast<long long>(*year) + carry);
  *month = static_cast<int>(m - carry * 12) + 1;
}

// Julian before 1582-10-15 under AUTO.
int CalendarFlagOf(int year, int month, int day, TCalendarType type) {
  // The result is 0 for Julian and 1 for Gregorian. A fixed type decides without looking at the
  // date.
  if (type == JULIAN) return 0;
  if (type == GREGORIAN) return 1;
  if (year < 1582) return 0;
  if (year == 1582 && month < 10) return 0;
  // 4 October 1582 gives 0 and 15 October gives 1; the dates between them count as Julian. The
  // month must be folded first: month 22 of 1581 is October 1582, but unfolded it would stop at
  // the year test.
  if (year == 1582 && month == 10 && day < 15) return 0;
  return 1;
}

bool IsProgFamily(TGeneralChartType f) { return f == gctDirections || f == gctProgressions; }

// A rate that cannot divide gives the plain chart day.
double UsableRate(double rate) { return (rate == 0.0 || !std::isfinite(rate)) ? 1.0 : rate; }

}  // namespace

// Brings hours into 0..24 and moves the date to match, in place. One day at most is carried each
// way, so hours must lie from -24 to below 48. For 1 March 2024 at -1 h the hour becomes 23, the
// day 0, the month 2, and adding February's 29 days gives 29 February.
void NormalizeTimeParticles(double* hours, int* year, int* month, int* day, int gregflag) {
  FoldMonth(year, month);
  if (*hours < 0) {
    *hours += 24.0;
    *day = Saturate(static_cast<long long>(*day) - 1);
    if (*day < 1) {
      // The month steps back before its length is read, because day 0 counts from the end of the
      // previous month.
      --*month;
      if (*month < 1) {
        *year = Saturate(static_cast<long long>(*year) - 1);
        *month = 12;
      }
      *day += TCalendarUtil::LastDayOfMonth(*year, *month, gregflag);
    }
  }
  // This is a separate test, not an else: a tiny negative hour plus 24.0 can round to exactly
  // 24.0, and this branch then returns it to 0 h of the original day.
  if (*hours >= 24.0) {
    *hours -= 24.0;
    *day = Saturate(static_cast<long long>(*day) + 1);
    int len = TCalendarUtil::LastDayOfMonth(*year, *month, gregflag);
    if (*day > len) {
      *day -= len;
      // 31 December 2023 at 25 h becomes 1 h on day 32, then day 1 of month 13, which the next
      // test turns into January 2024.
      ++*month;
      if (*month > 12) {
        *year = Saturate(static_cast<long long>(*year) + 1);
        *month = 1;
      }
    }
  }
}

// ---- One date part ----------------------------------------------------------------------

TCInfoPartNatal::TCInfoPartNatal() {
  // The clock is read once, so all the fields describe the same moment.
  host::LocalNow now = host::TheClock().Now();
  Year = now.year;
  Month = now.month;
  Day = now.day;
  Hour = now.hour;
  Minute = now.minute;
  Second = now.second;
  // The host counts west as positive while TimeZone counts east as positive, hence the minus sign:
  // -3600 seconds west is +1 hour.
  double runtimeZone = -static_cast<double>(now.secondsWest) / 3600.0;
  SummerTime = now.summerTimeNow ? 1.0 : 0.0;
  double hostZone = -static_cast<double>(now.biasMinutesWest) / 60.0;
  // The runtime zone serves only this log check; the zone stored below comes from hostZone or from
  // the default setting.
  if (runtimeZone - hostZone > 0.001)
    utl_AddErrLogLine("TCInfoPartNatal::TCInfoPartNatal() --> TimeZone by tzset()=" +
                      host::FloatToStr(runtimeZone) +
                      ", TimeZone by GetTimeZoneInformation(&timeZone)= " +
                      host::FloatToStr(hostZone));
  if (DefaultComputerTimeZone == 1) {
    TimeZone = hostZone;
    TimeZoneStandardName = now.zoneName;
  } else {
    TimeZone = utlNumberToDouble(DefaultTimeZone);
    // The host's zone name would not describe a zone taken from the settings.
    TimeZoneStandardName.clear();
  }
  // Must come last, as the Julian day depends on the clock fields, the zone and the summer time
  // set above.
  SetJulian();
}

// Decimal hours: 14:30:36 gives (0.6 + 30) / 60 + 14 = 14.51. Nothing is range-checked, so 90
// minutes simply count as 1.5 hours.
void TCInfoPartNatal::ComputeTime() { Time = (Second / 60.0 + Minute) / 60.0 + Hour; }

int TCInfoPartNatal::CalendarFlag() const {
  int y = Year, m = Month;
  FoldMonth(&y, &m);
  return CalendarFlagOf(y, m, Day, CalendarType);
}

// Turns the date fields and the given local hours into a universal-time Julian day. At 0:30 with
// zone 1 and summer time 1, h is -1.5, which becomes 22.5 h of the previous day. The work is done
// on copies, so the stored fields keep their values.
double TCInfoPartNatal::JulianOfFields(double localHours) const {
  double h = localHours - TimeZone - SummerTime;
  int y = Year, m = Month, d = Day;
  FoldMonth(&y, &m);
  int flag = CalendarFlagOf(y, m, d, CalendarType);
  NormalizeTimeParticles(&h, &y, &m, &d, flag);
  return TCalendarUtil::julday(m, d, y, h, flag);
}

double TCInfoPartNatal::SetJulian() {
  ComputeTime();
  JD = JulianOfFields(Time);
  if (std::isfinite(JD)) {
    // The fields are read back from the Julian day, so an entry such as month 15 returns as an
    // ordinary date. With a non-finite JD they stay as entered.
    DateFromJulian(JD, CalendarType, TimeZone, SummerTime, &Year, &Month, &Day, &Hour, &Minute,
                   &Second, &Time, rv_RoundAutomatic);
    // Time is rebuilt from the hour, minute and second so that it agrees with them after rounding.
    ComputeTime();
  }
  return JD;
}

// ---- Julian days of the record ---------------------------------------------------------------

void TChartInfo::PartDateFromJulian(TCInfoPartNatal& part) {
  // A non-finite Julian day has no date, so the old fields stay.
  if (!std::isfinite(part.JD)) return;
  DateFromJulian(part.JD, part.CalendarType, part.TimeZone, part.SummerTime, &part.Year,
                 &part.Month, &part.Day, &part.Hour, &part.Minute, &part.Second, &part.Time,
                 RoundTimeValue);
  part.ComputeTime();
}

void TChartInfo::NatalDateFromJulian() { PartDateFromJulian(NatalPart); }

void TChartInfo::ProgDateFromJulian() { PartDateFromJulian(ProgPart); }

// Rebuilds the Julian days from the fields and returns the natal day, or the progressed one when
// either the main or the secondary chart is progressed. The natal day comes first because both
// progressed formulas start from it.
double TChartInfo::SetJulian() {
  NatalPart.ComputeTime();
  double natal = NatalPart.JulianOfFields(NatalPart.Time);
  NatalPart.JD = natal;
  ChartJD = natal;
  NatalDateFromJulian();
  if (!IsProgFamily(GeneralChartType) && !IsProgFamily(ReturnGeneralChartType(SecondaryChartType)))
    return natal;
  ProgPart.ComputeTime();
  double prog = ProgPart.JulianOfFields(ProgPart.Time);
  ProgPart.JD = prog;
  ProgDateFromJulian();
  double rate = UsableRate(GetProgressRateFromChartType(ChartType));
  // The time elapsed since birth is divided by the rate. At a rate of 365.25, a progressed date
  // 3652.5 days after birth puts the chart 10 days after it; at rate 1 the chart day is the
  // progressed day itself.
  ChartJD = natal + (prog - natal) / rate;
  ProgPart.PrimaryJD = natal + (prog - natal) / kPrimaryProgressionRate;
  return prog;
}

void TChartInfo::SetChartJD(double jd) {
  ChartJD = jd;
  // The day is also written to the date that the chart type works with, so that the fields follow
  // it. Types outside both branches have no date changed here.
  if (GeneralChartType == gctSingle || GeneralChartType == gctComposite) {
    NatalPart.JD = jd;
    NatalDateFromJulian();
  } else if (IsProgFamily(GeneralChartType)) {
    ProgPart.JD = jd;
    ProgDateFromJulian();
  }
  // Reset only after the conversions above, which still use the previous rounding mode.
  RoundTimeValue = rv_RoundAutomatic;
  RecomputeAllChartObjects();
}

// Midnight is local, since JulianOfFields takes off zone and summer time. For progressed charts it
// is scaled like ChartJD in SetJulian, starting from the stored natal JD, which must therefore be
// current.
double TChartInfo::GetMidnightJD() const {
  double d0 = NatalPart.JulianOfFields(0.0);
  if (!IsProgFamily(GeneralChartType)) return d0;
  double dp = ProgPart.JulianOfFields(0.0);
  double n = NatalPart.JD;
  return n + (dp - n) / UsableRate(GetProgressRateFromChartType(ChartType));
}

void TChartInfo::AddJDs(double days) {
  ChartJD += days;
  NatalDateFromJulian();
}

void TChartInfo::setProgRate(double rate) {
  // The rate is a divisor, so zero and non-finite values are refused and the stored rate remains.
  if (!std::isfinite(rate) || rate == 0.0) {
    utl_AddErrLogLine("TChartInfo::setProgRate(double) --> rate " + host::FloatToStr(rate) +
                      " refused!");
    return;
  }
  double old = ProgPart.ProgRate;
  // Only the two user-rate chart types keep the given rate; for other types 1.0 is stored whatever
  // was passed.
  ProgPart.ProgRate = (ChartType == ctUserRateProgressions || ChartType == ctDirectionsUserRate)
                          ? rate
                          : 1.0;
  if (ProgPart.ProgRate != old) RecomputeAllChartObjects();
}

void TChartInfo::SetProDirectYear(double days) {
  // Zero and non-finite values select the default, while negative ones are kept.
  ProgPart.ProDirectYear = (days != 0.0 && std::isfinite(days)) ? days : kDefaultProDirectYear;
}

void TChartInfo::SetConverseForward(bool v) {
  bool old = ProgPart.ConverseForward;
  ProgPart.ConverseForward = v;
  if (v != old) RecomputeAllChartObjects();
}

bool TChartInfo::getPrimaryAxes() const {
  // Directions answer false too, even if the stored flag is set.
  return GeneralChartType == gctProgressions ? ProgPart.PrimaryAxes : false;
}

// ---- Natal date setters -------------------------------------------------------------------

void TChartInfo::SetYear(int v) {
  NatalPart.Year = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetMonth(int v) {
  NatalPart.Month = v;
  int len = TCalendarUtil::DniWMiesiacu(NatalPart.Year, v);
  // Keeps the day inside the new month: 31 January 2024 set to month 2 becomes day 29. The day is
  // only ever lowered here.
  if (len < NatalPart.Day) NatalPart.Day = len;
  RecomputeAllChartObjects();
}

void TChartInfo::SetDay(int v) {
  NatalPart.Day = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetHour(int v) {
  NatalPart.Hour = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetMinute(int v) {
  NatalPart.Minute = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetSecond(double v) {
  NatalPart.Second = v;
  RecomputeAllChartObjects();
}

double TChartInfo::GetTime() {
  // The hour, minute and second setters leave Time alone, so it is refreshed before being
  // returned.
  NatalPart.ComputeTime();
  return NatalPart.Time;
}

void TChartInfo::SetTime(double hours) {
  if (!std::isfinite(hours)) {
    utl_AddErrLogLine("TChartInfo::SetTime(double) --> time " + host::FloatToStr(hours) +
                      " refused!");
    return;
  }
  // Into 0..24 by whole days.
  double x = std::fmod(hours, 24.0);
  // fmod keeps the sign, so -1 gives -1 and then 23, while 25 gives 1. The date does not move.
  if (x < 0) x += 24.0;
  // A tiny negative value plus 24.0 can round to 24.0, which belongs at 0.
  if (x >= 24.0) x -= 24.0;
  NatalPart.Time = x;
  // ComputeTime rebuilds Time from hour, minute and second, so without this the new time would be
  // lost.
  HMSFromTime(x);
  RecomputeAllChartObjects();
}

void TChartInfo::HMSFromTime(double hours) {
  if (!std::isfinite(hours)) return;
  utl_HMSFromTime(hours, &NatalPart.Hour, &NatalPart.Minute, &NatalPart.Second);
}

void TChartInfo::SetCalendarType(TCalendarType v) {
  NatalPart.CalendarType = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetTimeZone(double v) {
  NatalPart.TimeZone = v;
  // The name belonged to the zone just replaced.
  NatalPart.TimeZoneStandardName.clear();
  RecomputeAllChartObjects();
}

void TChartInfo::SetSummerTime(double v) {
  NatalPart.SummerTime = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetNatalJD(double jd) {
  NatalPart.JD = jd;
  // The fields must follow the new day, because SetJulian derives JD from them again.
  NatalDateFromJulian();
  RecomputeAllChartObjects();
}

// ---- Progressed date setters ---------------------------------------------------------------

void TChartInfo::RecomputeIfProgressed() {
  // The progressed setters store their value for any chart type, but start a recomputation here
  // only when the main chart uses it.
  if (IsProgFamily(GeneralChartType)) RecomputeAllChartObjects();
}

void TChartInfo::setProgYear(int v) {
  ProgPart.Year = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgMonth(int v) {
  ProgPart.Month = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgDay(int v) {
  ProgPart.Day = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgHour(int v) {
  ProgPart.Hour = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgMinute(int v) {
  ProgPart.Minute = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgSecond(double v) {
  ProgPart.Second = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgCalendType(TCalendarType v) {
  ProgPart.CalendarType = v;
  RecomputeIfProgressed();
}

void TChartInfo::setProgTimeZone(double v) {
  ProgPart.TimeZone = v;
  RecomputeAllChartObjects();
}

void TChartInfo::setProgSummerTime(double v) {
  ProgPart.SummerTime = v;
  RecomputeAllChartObjects();
}

void TChartInfo::setProgJD(double jd) {
  ProgPart.JD = jd;
  ProgDateFromJulian();
  RecomputeIfProgressed();
}

// ---- Whole-date operations ----------------------------------------------------------------

void TChartInfo::SetCurrentDateAndTime(bool setZone, bool setSummerTime) {
  host::LocalNow now = host::TheClock().Now();
  NatalPart.Year = now.year;
  NatalPart.Month = now.month;
  NatalPart.Day = now.day;
  NatalPart.Hour = now.hour;
  NatalPart.Minute = now.minute;
  NatalPart.Second = now.second;
  if (setSummerTime) NatalPart.SummerTime = now.summerTimeNow ? 1.0 : 0.0;
  // Without setZone the host's wall-clock figures are read in the zone already stored.
  if (setZone) {
    NatalPart.TimeZone = -static_cast<double>(now.biasMinutesWest) / 60.0;
    NatalPart.TimeZoneStandardName = now.zoneName;
  }
  RecomputeAllChartObjects();
}

void TChartInfo::SetDateTimePlace(int year, int month, int day, int hour, int minute,
                                  double second, const std::string& town, double longitude,
                                  double latitude, bool withPlace) {
  NatalPart.Year = year;
  NatalPart.Month = month;
  NatalPart.Day = day;
  NatalPart.Hour = hour;
  NatalPart.Minute = minute;
  NatalPart.Second = second;
  // When withPlace is false the town and coordinates passed in are ignored. Zone and summer time
  // are left alone in both cases.
  if (withPlace) {
    PlacePart.TownName = town;
    PlacePart.Longitude = longitude;
    PlacePart.Latitude = latitude;
  }
  RecomputeAllChartObjects();
}

// field: 0 years, 1 months, 2 days, 3 hours, 4 minutes, 5 seconds.
// Years and months step the calendar fields; days and shorter steps move the instant, so a
// step across the calendar reform lands on the neighbouring day of the other calendar.
void TChartInfo::StepTarget(int field, double amount) {
  TCInfoPartNatal& p = IsProgFamily(GeneralChartType) ? static_cast<TCInfoPartNatal&>(ProgPart)
                                                      : NatalPart;
  if (field == 0) {
    p.Year = StepField(p.Year, static_cast<long long>(amount), kStepYearLimit);
  } else if (field == 1) {
    // The month may leave 1..12 here: 11 plus 3 is stored as 14, and SetJulian below folds it into
    // February of the next year.
    p.Month = StepField(p.Month, static_cast<long long>(amount), 12 * kStepYearLimit);
  } else {
    // Days per unit, indexed from field 2: six hours are 6 / 24 = 0.25 day.
    static constexpr double kUnit[4] = {1.0, 1.0 / 24.0, 1.0 / 1440.0, 1.0 / 86400.0};
    double days = std::clamp(amount * kUnit[field - 2], -kStepDayLimit, kStepDayLimit);
    p.ComputeTime();
    // The day is taken from the fields, as the stored JD may be older than the last setter call.
    double jd = p.JulianOfFields(p.Time);
    if (std::isfinite(jd) && std::isfinite(jd + days))
      DateFromJulian(jd + days, p.CalendarType, p.TimeZone, p.SummerTime, &p.Year, &p.Month,
                     &p.Day, &p.Hour, &p.Minute, &p.Second, &p.Time, RoundTimeValue);
  }
  p.Changed = true;
  // Folds a stepped month and renews the Julian days before the chart objects are recomputed.
  SetJulian();
  RecomputeAllChartObjects();
}

void TChartInfo::AddYears(int n) { StepTarget(0, n); }
void TChartInfo::AddMonths(int n) { StepTarget(1, n); }
void TChartInfo::AddDays(int n) { StepTarget(2, n); }
void TChartInfo::AddHours(int n) { StepTarget(3, n); }
void TChartInfo::AddMinutes(int n) { StepTarget(4, n); }
void TChartInfo::AddSeconds(double s) {
  // Checked before StepTarget, where an infinite step would be clamped to a million years and a
  // NaN would still mark the part as changed.
  if (!std::isfinite(s)) {
    utl_AddErrLogLine("TChartInfo::AddSeconds(double) --> step " + host::FloatToStr(s) +
                      " refused!");
    return;
  }
  StepTarget(5, s);
}
