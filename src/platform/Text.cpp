/*
 * Converts between Windows-1250 bytes, UTF-8 and code points, and between numbers and text, and
 * holds the case folding, comparing and trimming that go with them. Both directions of the code
 * page conversion read one constant table, so a change there moves encoding and decoding together.
 * Case folding touches ASCII letters only, whatever the locale. The number parsers trim their
 * input first, check the whole of it, and write their result only on success, so a caller's
 * default survives a false return. Nothing here keeps state between calls.
 */
#include "platform/Text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace host {
namespace {

// Code points of the bytes 0x80..0xFF; 0xFFFD where the code page assigns nothing.
constexpr char16_t kHigh[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Does not check the code point: a surrogate half would be encoded as it stands. U+20AC takes the
// three-byte branch: 0xE0|2, 0x80|2, 0x80|0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. False for a malformed sequence
// (i then moves past the bad lead byte only).
bool DecodeUtf8(const std::string& text, size_t& i, char32_t& cp) {
  // The caller must ensure that i is inside the text; this read is not checked.
  const auto b0 = static_cast<unsigned char>(text[i]);
  int len;
  // The smallest code point that needs this length; anything below it is an overlong form. C0 80
  // decodes to 0, under 0x80, and is refused.
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte with no lead, or F8 and above. Moving one byte on guarantees that the
    // caller's loop ends.
    ++i;
    return false;
  }
  if (i + len > text.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    // Each continuation byte adds six bits: C4 85 gives (0x04 << 6) | 0x05 = 0x105.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Surrogates are refused too: they are no characters of their own, and UTF-8 does not allow
  // them.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += len;
  return true;
}

// The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
// count as blanks, and trimming would eat accented letters. Tabs, line ends and NUL are blanks;
// the no-break space 0xA0 is not.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char32_t Win1250ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

bool UnicodeToWin1250(char32_t cp, unsigned char& byte) {
  if (cp < 0x80) {
    byte = static_cast<unsigned char>(cp);
    return true;
  }
  // The table holds 0xFFFD in its unassigned places, so without this test the search would match
  // the first of them and return 0x81.
  if (cp == 0xFFFD) return false;
  for (int k = 0; k < 128; ++k) {
    if (kHigh[k] == cp) {
      byte = static_cast<unsigned char>(0x80 + k);
      return true;
    }
  }
  return false;
}

std::string Win1250ToUtf8(const std::string& text) {
  std::string out;
  // Only a first guess: a byte from 0x80 up can become two or three bytes, and the string grows if
  // need be.
  out.reserve(text.size() + text.size() / 2);
  for (char c : text) AppendUtf8(out, Win1250ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::u32string Win1250ToU32(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (char c : text) out += Win1250ToUnicode(static_cast<unsigned char>(c));
  return out;
}

// A malformed sequence costs one replacement for each byte skipped, since decoding resumes at the
// next byte: C0 80 gives two. A well-formed character outside the code page gives one, whatever
// its length.
std::string Utf8ToWin1250(const std::string& utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    unsigned char byte = 0;
    if (DecodeUtf8(utf8, i, cp) && UnicodeToWin1250(cp, byte))
      out += static_cast<char>(byte);
    else
      out += replacement;
  }
  return out;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

bool SameText(const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }

// Orders by unsigned byte value after upper-casing, not by any alphabet, and a text that is a
// prefix of the other comes first. Folding upwards decides where the signs between the two cases
// sort: '_' (0x5F) comes after 'B' (0x42), so "ab" is less than "a_".
int CompareText(const std::string& a, const std::string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string TrimLeft(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

std::string TrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string Trim(const std::string& text) { return std::string(TrimView(text)); }

// The result points into the caller's characters and must not outlive them; Trim makes a copy.
std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool TryStrToFloat(const std::string& text, double& out) {
  const std::string t = Trim(text);
  // Validate the grammar and build a plain "C" form for from_chars.
  std::string norm;
  norm.reserve(t.size());
  size_t i = 0;
  // The sign is kept out of norm and applied at the end, because from_chars accepts no leading
  // plus.
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  size_t intDigits = 0, fracDigits = 0;
  // Decimal position of the first significant digit: the value is 0.d... x 10^(lead + exponent).
  long long lead = 0;
  bool significant = false;
  while (i < t.size() && IsDigit(t[i])) {
    if (significant) {
      // Counts integer digits from the first nonzero one: "123.4" ends with lead 3, as 0.1234 x
      // 10^3. Zeros right after the separator count down instead: "0.001" ends with -2.
      ++lead;
    } else if (t[i] != '0') {
      significant = true;
      lead = 1;
    }
    norm += t[i++];
    ++intDigits;
  }
  // Each of the three signs is a decimal separator, never a thousands one: "1,234" is 1.234. A
  // second one stops the scan and fails the end check below.
  if (i < t.size() && (t[i] == '.' || t[i] == ',' || t[i] == ';')) {
    norm += '.';
    ++i;
    while (i < t.size() && IsDigit(t[i])) {
      if (!significant) {
        if (t[i] != '0')
          significant = true;
        else
          --lead;
      }
      norm += t[i++];
      ++fracDigits;
    }
  }
  // Either side of the separator may be empty, as in "5." or ".5", but not both.
  if (intDigits + fracDigits == 0) return false;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    norm += 'e';
    ++i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      negativeExponent = t[i] == '-';
      norm += t[i++];
    }
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) {
      // Stops growing once past a thousand million, so a long run of digits cannot overflow; only
      // the sign of lead + exponent is needed later.
      if (exponent < 1000000000LL) exponent = exponent * 10 + (t[i] - '0');
      norm += t[i++];
      ++expDigits;
    }
    if (expDigits == 0) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != t.size()) return false;

  double value = 0.0;
  const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value,
                                   std::chars_format::general);
  if (res.ptr != norm.data() + norm.size()) return false;
  // from_chars reports both directions with the same code, so the decimal position tells them
  // apart: "1e400" gives 1 + 400 and fails, "1e-400" gives 1 - 400 and becomes 0.
  if (res.ec == std::errc::result_out_of_range) {
    // Too small to hold becomes 0; too large is an error.
    if (lead + exponent > 0) return false;
    value = 0.0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

bool TryStrToInt64(const std::string& text, long long& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i >= t.size()) return false;
  unsigned long long mag = 0;
  // The negative range reaches one further than the positive one.
  const unsigned long long limit =
      negative ? 9223372036854775808ULL : 9223372036854775807ULL;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return false;
    const unsigned d = static_cast<unsigned>(t[i] - '0');
    // Tests before multiplying, so mag never passes the limit. For a positive number at
    // 922337203685477580, a next digit 7 is accepted and 8 is refused.
    if (mag > (limit - d) / 10) return false;
    mag = mag * 10 + d;
  }
  // The lowest value has no positive counterpart in long long, so it cannot be reached by
  // negating.
  if (negative)
    out = mag == 9223372036854775808ULL ? std::numeric_limits<long long>::min()
                                        : -static_cast<long long>(mag);
  else
    out = static_cast<long long>(mag);
  return true;
}

bool TryStrToInt(const std::string& text, int& out) {
  long long v = 0;
  if (!TryStrToInt64(text, v)) return false;
  // A number such as 3000000000 parses as 64 bits and is refused here rather than cut down.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Also catches negative zero, which would otherwise come out as "-0".
  if (value == 0.0) return "0";
  // 15 significant digits in scientific form: d.dddddddddddddde[+-]x
  char buf[64];
  // Rounding to 15 digits hides binary noise (0.1 + 0.2 gives "0.3"), but the text may not read
  // back as exactly the same double.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string sci(buf, res.ptr);
  std::string out;
  if (sci[0] == '-') {
    out = "-";
    sci.erase(0, 1);
  }
  const size_t e = sci.find('e');
  int exponent = std::stoi(sci.substr(e + 1));
  std::string digits;
  for (size_t k = 0; k < e; ++k)
    if (IsDigit(sci[k])) digits += sci[k];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // The exponent is taken after rounding, so 999999999999999.9 has become 1 with exponent 15 and
  // prints as "1E15".
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0.";
    // For 0.00012 the exponent is -4 and the digits are "12": three zeros follow the point.
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    // 1234.5 has exponent 3, so four digits stand before the point; 1200 has only the digits "12"
    // and is filled up with two zeros.
    const size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out.append(digits, 0, intLen);
      out += '.';
      out.append(digits, intLen, std::string::npos);
    }
  }
  return out;
}

std::string FloatToStrF(double value, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  // Room for the longest result: a sign, 309 integer digits, the point and 20 decimals.
  char buf[400];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return FloatToStr(value);
  return std::string(buf, res.ptr);
}

std::string IntToStr(long long value) { return std::to_string(value); }

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace host
