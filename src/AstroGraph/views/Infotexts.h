// Texts of the person and time lines that the chart views print: zones and summer time in
// hours and minutes, the zone line, coordinates, dates with their weekday, the Julian day
// and the sidereal time. Free functions, shared by the information panel and the aspect
// tables. Texts are Windows-1250 bytes; numbers are written with "." whatever the locale.
#pragma once
#include <string>
#include <vector>

// The product's name and version, as the views' headers and footnotes print them.
inline constexpr const char* kProductName = "Orvana";
inline constexpr const char* kProductVersion = "1.0";

// printf's "%<width>.<decimals>f": the value with that many decimals, right-aligned in
// width characters (never cut). Non-finite values give "NAN", "INF" or "-INF".
std::string FormatFixed(double value, int width, int decimals);

// Signed hours or degrees as "+1:00", "-3:30", "+5:45", "+0:00"; seconds appear only when
// they are not 0 after rounding ("+1:02:03"). Seconds are rounded half up and carried into
// the minutes and hours.
std::string FormatSignedDegMinSec(double value);

// Unsigned hours or degrees as "1:00", "0:30": minutes rounded half up and carried into the
// hours. A negative value is written with a leading "-".
std::string FormatDegMin(double value);

// " (status)", or nothing for an empty status or "0".
std::string SummerTimeStatusSuffix(const std::string& status);

// "GMT +1:00, dst 1:00" with the summer-time status suffix; zone and summer time in hours.
std::string FormatZoneLine(double zone, double summerTime, const std::string& status);

// "52N15  21E00": latitude and longitude, both with seconds when either shows any.
std::string FormatCoordinatesLine(double latitude, double longitude);

// The lines of a date text with its weekday: one line "date Mon" (short day name), or, with
// dayInNewLine, the date and then the full day name on a line of its own; without the day
// name the date alone.
std::vector<std::string> DateWithDayLines(const std::string& date, int year, int month, int day,
                                          bool showDayOfWeek, bool dayInNewLine);

// "JD = 2451545.000000" (the day right-aligned in 11 characters, six decimals).
std::string FormatJulianDayLine(double jd);

// "RAMC = 123.456789" (degrees, six decimals).
std::string FormatRAMCLine(double ramcDegrees);
