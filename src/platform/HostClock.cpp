/*
 * Reads local time and zone through the C library, and hands out the installed clock, or the
 * system one while none is set, chosen under a mutex.
 */
#include "platform/HostClock.h"

#include <ctime>
#include <mutex>

namespace host {
namespace {

std::mutex g_mutex;
std::shared_ptr<const Clock> g_clock;

}  // namespace

LocalNow SystemClock::Now() const { return At(std::time(nullptr)); }

LocalNow SystemClock::At(std::time_t t) {
  static std::mutex tz_mutex;  // tzset and the globals it fills are process-wide
  std::lock_guard<std::mutex> lock(tz_mutex);
  ::tzset();
  std::tm tm{};
  ::localtime_r(&t, &tm);
  LocalNow n;
  n.year = tm.tm_year + 1900;
  n.month = tm.tm_mon + 1;
  n.day = tm.tm_mday;
  n.hour = tm.tm_hour;
  n.minute = tm.tm_min;
  // A leap second, 60, is reported as 59.
  n.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  n.dayOfWeek = tm.tm_wday;
  n.summerTimeNow = tm.tm_isdst > 0;
  // The standard offset: tm_gmtoff includes summer time when it is in effect.
  long gmtoff = tm.tm_gmtoff - (n.summerTimeNow ? 3600 : 0);
  // The sign turns from east-positive to west-positive: in a CET summer tm_gmtoff is 7200, so
  // gmtoff is 3600, secondsWest -3600 and biasMinutesWest -60.
  n.secondsWest = -gmtoff;
  n.biasMinutesWest = static_cast<int>(-gmtoff / 60);
  n.zoneHasSummerRules = ::daylight != 0;
  n.zoneName = ::tzname[0] ? ::tzname[0] : "";
  return n;
}

const Clock& TheClock() {
  static const SystemClock system;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_clock) return *g_clock;
  return system;
}

void SetClock(std::shared_ptr<const Clock> clock) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_clock = std::move(clock);
}

}  // namespace host
