// Date, time, coordinate and number texts, their parsers, and a few small number helpers.
// Writers that fill a caller's text take it as `std::string& out`; where a form or width is
// not one they know, they leave `out` unchanged. Texts are Windows-1250 bytes.
#pragma once
#include <string>

// Month names, index 1..12 (index 0 is an empty text). Use MonthName* for a checked lookup.
extern const char* const szMonth[13];          // nominative, Polish
extern const char* const szMonthGenitive[13];  // genitive, Polish
extern const char* const szMonthEn[13];        // English

// Checked lookups: an index outside 0..12 gives "".
const char* MonthNamePl(int month);
const char* MonthNameGenitive(int month);
const char* MonthNameEn(int month);

// ---- Dates ----------------------------------------------------------------------------------

// "1 stycznia 2000"
std::string GetDateFullStr(int year, int month, int day);
// "January 1, 2000"
std::string GetDateFullStrEN(int year, int month, int day);

// Formats: 1 "dd.mm.yyyy", 2 "yyyy Month d", 3 "%2d Mmm%5d", -1 "yy/ m/ d",
// any other "yyyy-mm-dd" (the separator is the caller's).
void FormatDateString(std::string& out, int year, int month, int day, int format, char separator);
std::string FormatDateString(int year, int month, int day, int format, char separator);

// The date split into up to three texts (all three are emptied first).
void FormatDateStrings(std::string& yearOut, std::string& monthOut, std::string& dayOut, int year,
                       int month, int day, int format, bool twoDigitYear);

// "%4d" for -999..9999, "%d" otherwise; also left in buffer.
std::string FormatYear5(int year, std::string& buffer);
std::string FormatYear5(int year);

// ---- Times ----------------------------------------------------------------------------------

// " 9:05:07"; `reserved` has no effect.
void FormatTimeString(std::string& out, int hour, int minute, int second, int reserved,
                      char separator);
std::string lancuchGodzina(int hour, int minute, int second, int reserved, char separator);

// Hours as "hh:mm" or "hh:mm:ss", zero-padded, cut (never rounded).
void TimeToString(std::string& out, double hours, bool withSeconds);
void TimeToStrings(std::string& hourOut, std::string& minuteOut, std::string& secondOut,
                   double hours);

// Width 2..5: n right-aligned in that width; other widths leave out unchanged.
void Normalize(std::string& out, int n, int width);
std::string Normalize(int n, int width);
// Width 2 only: two digits with a leading zero; a negative n counts as 0.
void NormalZer(std::string& out, int n, int width);
std::string NormalZer(int n, int width);
// Four decimals, right-aligned to a common width for values below 1000.
void NormalSpac(std::string& out, double x);

// Hours, minutes and seconds as runs of digits separated by anything else. Blanks, tabs and
// carriage returns are removed from the text first (in place for the non-const form).
// Always 0.
int ParseTime(std::string& text, int* hour, int* minute, double* second);
int ParseTime(const std::string& text, int* hour, int* minute, double* second);

// Three numbers; order 0 month-day-year, 2 year-month-day, other day-month-year.
// Result 0, or 1 / 2 / 3 when the year / month / day is missing.
int ParseDate(std::string& text, int* year, int* month, int* day, int order);
int ParseDate(const std::string& text, int* year, int* month, int* day, int order);

// Splits decimal hours: minute and second by the sexagesimal split, the second rounded
// (ceil above .5, floor otherwise). A second that rounds to 60 stays 60.
void utl_HMSFromTime(double hours, int* hour, int* minute, double* second);

// "hh:mm" or "hh:mm:ss" (hour right-aligned, minute and second zero-padded). A second that
// reaches 60 once cut to whole is carried into the minute (and the minute into the hour).
std::string utl_HMS_String(int hour, int minute, double second, char separator, bool withSeconds);
// Decimal hours, with seconds.
std::string utl_HMS_String(double hours, char separator);

// ---- Coordinates and angles ------------------------------------------------------------------

// Coordinate kinds of IntoString.
constexpr int kCoordLatitude = 1;   // "N" / "S"
constexpr int kCoordLongitude = 2;  // "E" / "W"
constexpr int kCoordAngle = 3;      // degree sign (0xB0)

// "52N15", "21E00", " 5N06", with seconds "52N12'00\"". Other kinds leave out unchanged.
void IntoString(std::string& out, double value, int kind, int withSeconds);
std::string IntoString(double value, int kind, int withSeconds);

// The arc seconds (0..59) that IntoString would show for the value.
int IsGeoStringSec(double value, int kind);

// Signed degrees of a coordinate text ("52N15" 52.25, "21W30" -21.5, "52N15'36" 52.26,
// "52N15.5"). The non-const form removes the blanks from the caller's text.
double IntoLiczba(std::string& text);
double IntoLiczba(const std::string& text);

// "15Leo30'05\"" for 135.5014.
void CharZodiacString(std::string& out, double longitude);
std::string CharZodiacString(double longitude);

// ---- Numbers -----------------------------------------------------------------------------

// The number of a text ("." "," ";" and ":" all taken as the decimal separator); for text
// that is no number a message box and 0.
double utlNumberToDouble(const std::string& text);
// The smaller of the number and `maximum`.
double utlNumberToDouble(const std::string& text, double maximum);

// The number of a text ("." "," or ";" as separator). A result of exactly 0 gives
// defaultValue unless acceptZero; text that is no number gives a message box and
// defaultValue.
double math_StringToDouble(const std::string& text, double defaultValue, bool acceptZero);

// Doubles every single quote.
std::string StringToSQLFormat(const std::string& text);

// A real truncated toward zero into int, saturating at the ends; NaN gives 0.
int ToIntClamped(double v);

// n! in 32 bits (wrapping modulo 2^32 for n > 12); 1 for n <= 0.
int math_Silnia(int n);
// n! in 32 bits; 0 for n <= 0.
int math_Silnia1(int n);
