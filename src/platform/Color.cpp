/*
 * Reads a colour text by its first character, as three byte pairs after an R or as one plain
 * hexadecimal number, and throws rather than return a partial colour.
 */
#include "platform/Color.h"

#include <cstdint>
#include <stdexcept>

namespace host {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void Invalid(const std::string& text) {
  throw std::invalid_argument("'" + text + "' is not a valid colour");
}

}  // namespace

TColor ColorFromHexText(const std::string& text) {
  if (!text.empty() && (text[0] == 'R' || text[0] == 'r')) {
    auto group = [&](size_t pos) {
      if (pos + 2 > text.size()) Invalid(text);
      const int hi = HexDigit(text[pos]), lo = HexDigit(text[pos + 1]);
      if (hi < 0 || lo < 0) Invalid(text);
      return hi * 16 + lo;
    };
    // The first pair is the high byte, blue in a TColor: RFF8000 gives red 0, green 128, blue 255.
    return static_cast<TColor>(group(1) * 65536 + group(3) * 256 + group(5));
  }
  if (text.empty()) Invalid(text);
  std::uint64_t v = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) Invalid(text);
    v = v * 16 + static_cast<std::uint64_t>(d);
    // Testing after each digit keeps v within 36 bits, yet lets any run of leading zeros pass.
    if (v > 0xFFFFFFFFull) Invalid(text);
  }
  return static_cast<TColor>(static_cast<std::uint32_t>(v));
}

}  // namespace host
