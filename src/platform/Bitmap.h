// An 8-bit indexed bitmap on the fixed palette, with the canvas that draws on it.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"

namespace host {


// A raster operation that cannot be done (a bitmap too large, an encoder failure).
class EGraphicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBitmap {
 public:
  static constexpr int kMaxSide = 32768;
  static constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

  // An empty bitmap (0 x 0).
  TBitmap();
  // A bitmap of the size, filled with white; throws EGraphicError as SetSize does.
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Resizes and fills with the colour (white unless given). Sizes below 0, a side above
  // kMaxSide or more than kMaxPixels pixels throw EGraphicError before anything is
  // allocated; the bitmap is then left as it was.
  void SetSize(int width, int height, TColor fill = clWhite);
  int Width() const { return width_; }
  int Height() const { return height_; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Palette index of a pixel; 0 outside the bitmap.
  std::uint8_t Index(int x, int y) const {
    return Contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
  }
  // Sets a pixel's palette index; nothing outside the bitmap.
  void SetIndex(int x, int y, std::uint8_t index) {
    if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = index;
  }
  // Pixels x1..x2 (inclusive) of row y, clipped to the bitmap.
  void FillSpan(int y, int x1, int x2, std::uint8_t index);
  // Colour of a pixel (its palette entry); -1 outside the bitmap.
  TColor Color(int x, int y) const;
  // Every pixel set to the colour's palette entry.
  void Fill(TColor color);

  // Rows top to bottom, Width() bytes each.
  const std::vector<std::uint8_t>& Indices() const { return pixels_; }
  const std::uint8_t* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // When true, the GIF names the palette entry of TransparentColor as transparent.
  bool Transparent = false;
  TColor TransparentColor = clWhite;

  // The canvas drawing on this bitmap (created with it, lives as long as it).
  TRasterCanvas& Canvas() { return *canvas_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unique_ptr<TRasterCanvas> canvas_;
};

}  // namespace host
