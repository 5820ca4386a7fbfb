/*
 * Keeps one palette index per pixel, row after row, and converts colours to indices on writing and
 * back on reading. Resizing replaces the whole array, so pointers from ScanLine go stale.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/Canvas.h"
#include "platform/Palette.h"

namespace host {

TBitmap::TBitmap() : canvas_(std::make_unique<TRasterCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height, TColor fill) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<std::int64_t>(width) * height > kMaxPixels)
    throw EGraphicError("bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is out of range (each side 0.." + std::to_string(kMaxSide) + ", at most " +
                        std::to_string(kMaxPixels) + " pixels)");
  // Built aside first, so a failed allocation leaves the old size and pixels in place.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height, PaletteIndex(fill));
  pixels_.swap(pixels);
  width_ = width;
  height_ = height;
}

void TBitmap::FillSpan(int y, int x1, int x2, std::uint8_t index) {
  if (y < 0 || y >= height_) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  // Also catches spans wholly beside the bitmap: x1 = -5, x2 = -2 clips to 0 and -2.
  if (x1 > x2) return;
  std::uint8_t* p = pixels_.data() + static_cast<size_t>(y) * width_ + x1;
  const int n = x2 - x1 + 1;
  if (n > 4) {
    std::memset(p, index, static_cast<size_t>(n));
    return;
  }
  // The short spans of curve edges, set one by one (from both ends: 1 to 4 pixels).
  p[0] = p[n - 1] = index;
  // For n = 3 both writes hit p[1]; for n = 4 they fill p[1] and p[2].
  if (n > 2) p[1] = p[n - 2] = index;
}

TColor TBitmap::Color(int x, int y) const { return Contains(x, y) ? PaletteColor(Index(x, y)) : -1; }

void TBitmap::Fill(TColor color) { std::fill(pixels_.begin(), pixels_.end(), PaletteIndex(color)); }

}  // namespace host
