// Call-level functions of a computed chart: set the date and place of its input with plain
// numbers or texts, compute, and read back a longitude, a sign or a house. Each one reports its
// own failure (a log line and a message) and answers its error value.
#include <exception>
#include <stdexcept>
#include <string>

#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/Utilmath.h"
#include "platform/Messages.h"

namespace {

// Writes the log line before showing the message. A null e means that something other than a
// std::exception was thrown, and the message then reads "unknown failure".
void Report(const std::string& line, const std::string& caption, const std::exception* e) {
  utl_AddErrLogLine(line);
  host::ShowMessage("Unexpected error in VELKORAN: " + caption, e ? e->what() : "unknown failure");
}

// Runs f; a failure is reported and gives the error value.
template <typename R, typename F>
R Guarded(const std::string& line, const std::string& caption, R error, F&& f) {
  // R is deduced from the error argument, so -4.0 makes a call answer double and -4 makes it
  // answer int; the result of f is converted to that type.
  try {
    return f();
  } catch (const std::exception& e) {
    Report(line, caption, &e);
  } catch (...) {
    Report(line, caption, nullptr);
  }
  return error;
}

// Both ends count: 0 and 98 are in range, -1 and 99 are not. The readers below test this first, so
// that a bad number does not reach the chart's getters.
bool ObjectInRange(int i) { return i >= 0 && i <= 98; }

std::string ForObject(const char* function, int i) {
  return std::string("TChartObjects::") + function + "(int i) --> for object " + std::to_string(i) + " failed!";
}

}  // namespace

double TChartObjects::JulianDayFromLocalFullDate(int calendar, int year, int month, int day, int hour, int minute,
                                                 int second, double zone, double summerTime) {
  return Guarded("TChartObjects::JulianDayFromLocalFullDate(...) --> failed!",
                 "Error in DLL::JulianDayFromLocalFullDate()!", 0.0, [&] {
                   // Builds decimal hours: 14, 30, 36 gives 14 + 0.5 + 0.01 = 14.51. The parts are
                   // not range-checked, so minute 90 simply adds 1.5 hours.
                   const double time = hour + minute / 60.0 + second / 3600.0;
                   // This call has its own guard. A failure inside it is reported there and comes
                   // back as 0.0, so it is not reported a second time here.
                   return JulianDayFromLocalDate(calendar, year, month, day, time, zone, summerTime);
                 });
}

double TChartObjects::JulianDayFromLocalDate(int calendar, int year, int month, int day, double time, double zone,
                                             double summerTime) {
  return Guarded("TChartObjects::JulianDayFromLocalDate(...) --> failed!", "Error in JulianDayFromLocalDate()!", 0.0,
                 [&] {
                   TChartInfo* info = FChartInfo;
                   // A chart without an input answers 0.0 quietly. The caller cannot tell this
                   // from a reported failure by the value alone.
                   if (!info) return 0.0;
                   // Tested before the first setter, so a refused calendar leaves the input as it
                   // was.
                   if (calendar < AUTO || calendar > GREGORIAN)
                     throw std::invalid_argument("calendar type " + std::to_string(calendar) +
                                                 " is none of 0 (automatic), 1 (Julian), 2 (Gregorian)");
                   // While the input is marked for later refresh, ComputeChart() merely counts
                   // requests. This keeps the chart from being computed with a half-changed date,
                   // such as a new year with the old month.
                   info->SetRefreshLater(true);
                   info->SetChartType(ctNatal);
                   info->SetCalendarType(static_cast<TCalendarType>(calendar));
                   info->SetYear(year);
                   info->SetMonth(month);
                   info->SetDay(day);
                   info->SetTime(time);
                   info->SetTimeZone(zone);
                   info->SetSummerTime(summerTime);
                   info->SetRefreshLater(false);
                   // The day number is brought up to date from the fields just set before it is
                   // read back.
                   info->SetJulian();
                   return info->GetChartJD();
                 });
}

// The 0 is a placeholder, since Guarded needs a value type. Without an input the call does nothing
// and reports nothing.
void TChartObjects::SetGeographicCoords(double longitude, double latitude) {
  Guarded("TChartObjects::SetGeographicCoords(double Longitude, double Latitude) --> failed!",
          "Error in SetGeographicCoords(double, double)", 0, [&] {
            if (FChartInfo) {
              FChartInfo->SetLongitude(longitude);
              FChartInfo->SetLatitude(latitude);
            }
            return 0;
          });
}

void TChartObjects::SetStrGeographicCoords(const char* longitude, const char* latitude) {
  Guarded("TChartObjects::SetStrGeographicCoords(char* Longitude, char* Latitude) --> failed!",
          "Error in SetStrGeographicCoords(char*, char*)", 0, [&] {
            // Building a std::string from a null pointer is undefined, so this test must come
            // before the conversions. It also reports a null text when no input is attached.
            if (!longitude || !latitude) throw std::invalid_argument("no coordinate text");
            if (FChartInfo) {
              FChartInfo->SetLongitude(IntoLiczba(std::string(longitude)));
              FChartInfo->SetLatitude(IntoLiczba(std::string(latitude)));
            }
            return 0;
          });
}

void TChartObjects::ComputeObjects() {
  // ComputeChart() answers -1 when the work is postponed. That is no failure, and the value is
  // dropped here.
  Guarded("TChartObjects::ComputeObjects() --> failed!", "Error in ComputeObjects() !", 0, [&] { return ComputeChart(); });
}

double TChartObjects::ReturnEclLong(int i) {
  return Guarded(ForObject("ReturnEclLong", i), "Error in ReturnEclLong(int object) !", -4.0, [&] {
    // An inactive or out-of-range object gives -1, the same number the chart stores for an object
    // without a position; -4 is kept for an exception.
    return ObjectInRange(i) && IsObjectActive(i) ? getObjLongitude(i) : -1.0;
  });
}

// An object without a position lies in no sign and no house.
int TChartObjects::ReturnObjectInZodiacSign(int i) {
  return Guarded(ForObject("ReturnObjectInZodiacSign", i), "Error in ReturnObjectInZodiacSign(int object) !", -4,
                 [&] { return ObjectInRange(i) && getObjLongitude(i) >= 0 ? getObjectInZodiacSign(i) : -1; });
}

int TChartObjects::ReturnObjectInEclHouse(int i) {
  return Guarded(ForObject("ReturnObjectInEclHouse", i), "Error in ReturnObjectInEclHouse(int object) !", -4, [&] {
    return ObjectInRange(i) && getObjLongitude(i) >= 0 ? getObjectInEclHouse(i) : -1;
  });
}

int TChartObjects::ReturnObjectInSpaceHouse(int i) {
  return Guarded(ForObject("ReturnObjectInSpaceHouse", i), "Error in ReturnObjectInSpaceHouse(int object) !", -4,
                 [&] { return ObjectInRange(i) ? getObjInSector(i) : -1; });
}
