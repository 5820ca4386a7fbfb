// Text helpers of the host layer. Strings hold 8-bit Windows-1250 bytes; text becomes
// Unicode only where it is drawn. Numbers are read and written without the C locale.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// --- Windows-1250 <-> Unicode -------------------------------------------------------------

// The Unicode code point of one Windows-1250 byte. The five bytes the code page leaves
// unassigned (0x81, 0x83, 0x88, 0x90, 0x98) map to U+FFFD.
char32_t Win1250ToUnicode(unsigned char byte);

// The Windows-1250 byte of a code point; false when the code page has none.
bool UnicodeToWin1250(char32_t cp, unsigned char& byte);

// Whole texts. Win1250ToUtf8 never fails. Utf8ToWin1250 puts `replacement` in place of every
// code point the code page lacks and of every malformed UTF-8 sequence.
std::string Win1250ToUtf8(const std::string& text);
std::u32string Win1250ToU32(const std::string& text);
std::string Utf8ToWin1250(const std::string& utf8, char replacement = '?');

// --- ASCII case and blanks (bytes above 0x7F are left alone) -----------------------------

std::string UpperCase(std::string text);
std::string LowerCase(std::string text);
// True when equal without regard to ASCII case.
bool SameText(const std::string& a, const std::string& b);
// <0, 0, >0 like strcmp, without regard to ASCII case.
int CompareText(const std::string& a, const std::string& b);
// Removes blanks and control characters (bytes up to 0x20) from the ends.
std::string Trim(const std::string& text);
// The same as a view into the text, without a copy.
std::string_view TrimView(std::string_view text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);

// --- Numbers ------------------------------------------------------------------------------

// Reads a real number: surrounding blanks allowed, an optional sign, digits with one
// decimal separator ("." "," or ";" are all taken), an optional exponent ("e" or "E", an
// optional sign, digits). At least one digit before or after the separator. No inf, nan,
// hex or digit grouping; a value beyond the range of double fails. On failure `out` is
// left unchanged and the result is false.
bool TryStrToFloat(const std::string& text, double& out);

// Reads a whole number: surrounding blanks allowed, an optional sign, decimal digits only,
// within the 32-bit range (or 64-bit for the long long form).
bool TryStrToInt(const std::string& text, int& out);
bool TryStrToInt64(const std::string& text, long long& out);

// The host's default number text: "." as separator, at most 15 significant digits, the
// shortest form that keeps them ("1.5", "0.1", "1E20", "-2.5E-7"); inf and nan give "INF",
// "-INF" and "NAN".
std::string FloatToStr(double value);

// Fixed notation with `decimals` digits after the "." (0..20; others are clamped).
std::string FloatToStrF(double value, int decimals);

std::string IntToStr(long long value);

// --- Hashing and system errors ------------------------------------------------------------

// The system's text for an error number (errno).
std::string ErrnoText(int error);

// FNV-1a over the bytes, continuing from `h`; ASCII letters folded to lower case when asked.
inline std::uint64_t Fnv1a(std::string_view bytes, bool foldCase, std::uint64_t h = 14695981039346656037ull) {
  for (char c : bytes) {
    if (foldCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

}  // namespace host
