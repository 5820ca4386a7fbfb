// The host's local clock and time zone, injectable for tests.
#pragma once
#include <ctime>
#include <memory>
#include <string>

namespace host {

struct LocalNow {
  int year = 0, month = 0, day = 0;        // civil local date
  int hour = 0, minute = 0, second = 0;    // local time, whole seconds
  int dayOfWeek = 0;                       // 0 Sunday .. 6 Saturday
  int biasMinutesWest = 0;                 // standard zone offset, minutes west of Greenwich
  std::string zoneName;                    // standard zone name ("CET")
  bool summerTimeNow = false;              // summer time in effect at this moment
  bool zoneHasSummerRules = false;         // the zone observes summer time at all
  long secondsWest = 0;                    // C runtime 'timezone': seconds west, standard time
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalNow Now() const = 0;
};

// The real clock: one time() read through tzset/localtime_r; the zone is the process's TZ.
class SystemClock : public Clock {
 public:
  LocalNow Now() const override;
  // The local moment of a given instant under the process's TZ.
  static LocalNow At(std::time_t instant);
};

// The system's rules at a chosen instant: tests of the real zone handling use it.
class InstantClock : public Clock {
 public:
  explicit InstantClock(std::time_t instant) : instant_(instant) {}
  LocalNow Now() const override { return SystemClock::At(instant_); }

 private:
  std::time_t instant_;
};

// The clock in use. Tests install their own; passing null restores the system clock.
const Clock& TheClock();
void SetClock(std::shared_ptr<const Clock> clock);

// Convenience for tests: a clock that always answers the same moment.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalNow now) : now_(std::move(now)) {}
  LocalNow Now() const override { return now_; }
  void Set(const LocalNow& now) { now_ = now; }

 private:
  LocalNow now_;
};

}  // namespace host
