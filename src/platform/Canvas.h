// The canvas of the original host, reduced to what the drawings use: pen, brush, font,
// text alignment, lines, rectangles, ellipses, arcs, pies, flood fill, pixels and text.
// TCanvas is the interface; TRasterCanvas draws on an 8-bit bitmap with the host's
// conventions (aliased, end pixel of a line left out, right and bottom edges of
// rectangles and ellipses excluded); TRecordingCanvas (RecordingCanvas.h) records.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Components.h"

namespace host {

class TBitmap;

struct TPoint {
  int x = 0, y = 0;
};
struct TSize {
  int cx = 0, cy = 0;
};

// A box of whole pixels, [left, right) x [top, bottom); empty when right <= left or
// bottom <= top. Sums stay within int: a box is moved by at most what keeps it there.
struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  // The box of width w and height h at (x, y).
  static TRect At(int x, int y, int w, int h);
  // Width and height, kept within int.
  int Width() const;
  int Height() const;
  bool Empty() const { return right <= left || bottom <= top; }
  // The boxes share a pixel.
  bool Hits(const TRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  // Every pixel of o lies in this box (an empty o lies anywhere).
  bool Holds(const TRect& o) const {
    return o.Empty() || (left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom);
  }
  // The smallest box holding both; an empty box adds nothing.
  TRect United(const TRect& o) const;
  TRect Moved(int dx, int dy) const;
  bool operator==(const TRect&) const = default;
};

// Pen styles in the host's ordinal order.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear };
// Flood fill: fsSurface fills the area of the given colour, fsBorder fills up to it.
enum TFillStyle { fsSurface, fsBorder };

// Device text-alignment flags.
constexpr int TA_LEFT = 0;
constexpr int TA_RIGHT = 2;
constexpr int TA_CENTER = 6;
constexpr int TA_TOP = 0;
constexpr int TA_BOTTOM = 8;
constexpr int TA_BASELINE = 24;

// What GetPixel answers outside the surface or where it cannot read.
constexpr TColor kInvalidColor = -1;

// A coordinate that is no coordinate (from a non-finite value): primitives given it draw
// nothing.
constexpr int kNoCoord = std::numeric_limits<int>::min();
// Finite coordinates are kept within this magnitude.
constexpr int kCoordLimit = 1 << 28;

// Pixel coordinate of a drawing value: truncated toward zero, clamped to +-kCoordLimit;
// NaN and infinities give kNoCoord.
int PixelCoord(double value);

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // below 1 counts as 1
  TPenStyle Style = psSolid;
};

// Setting a colour makes a clear brush solid, as the host's brush does.
class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) {
    color_ = c;
    style_ = bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TPen Pen;
  TBrush Brush;
  TFontDesc Font;  // Font.Color is the text colour; Escapement rotates the text
  int GraphicsMode = 1;  // kept for callers that switch it; drawing does not depend on it

  // Pixels per inch of the device.
  virtual int DpiX() const = 0;
  virtual int DpiY() const = 0;

  int GetTextAlign() const { return textAlign_; }
  // Sets the alignment flags and returns the previous ones.
  int SetTextAlign(int flags) {
    int old = textAlign_;
    textAlign_ = flags;
    return old;
  }

  TPoint PenPos() const { return penPos_; }
  virtual void MoveTo(int x, int y);
  // Line from the pen position to (x, y) in the pen; (x, y) itself is left out. The pen
  // position moves to (x, y).
  virtual void LineTo(int x, int y) = 0;
  // Pen outline and brush inside over (x1, y1)..(x2 - 1, y2 - 1).
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Brush over (x1, y1)..(x2 - 1, y2 - 1), no outline.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
  // One-pixel frame in the brush colour over (x1, y1)..(x2 - 1, y2 - 1).
  virtual void FrameRect(int x1, int y1, int x2, int y2) = 0;
  // Ellipse inscribed in (x1, y1)..(x2 - 1, y2 - 1): pen outline, brush inside.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // Counter-clockwise arc of that ellipse from the ray through (x3, y3) to the ray through
  // (x4, y4); equal rays give the whole ellipse.
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  // The sector of the same arc closed by two radii: pen outline, brush inside.
  virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  // Fills with the brush colour from (x, y): up to the colour (fsBorder) or over the
  // 4-connected area of the colour (fsSurface).
  virtual void FloodFill(int x, int y, TColor color, TFillStyle style) = 0;
  virtual TColor GetPixel(int x, int y) const = 0;
  virtual void SetPixel(int x, int y, TColor color) = 0;
  // Text in Font at the reference point (x, y) placed by the alignment flags; a solid
  // brush paints the text cell first.
  virtual void TextOut(int x, int y, const std::string& text) = 0;

  // Text measure in the current font (unrotated): the advance width and ascent plus descent.
  virtual TSize TextExtent(const std::string& text) const;
  int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) const { return TextExtent(text).cy; }

 protected:
  TPoint penPos_;
  int textAlign_ = 0;
};

// The canvas of a TBitmap. Every primitive is clipped to the bitmap; coordinates far off
// it are harmless and kNoCoord draws nothing.
class TRasterCanvas : public TCanvas {
 public:
  explicit TRasterCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

  int DpiX() const override { return kScreenPixelsPerInch; }
  int DpiY() const override { return kScreenPixelsPerInch; }

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void FrameRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void FloodFill(int x, int y, TColor color, TFillStyle style) override;
  TColor GetPixel(int x, int y) const override;
  void SetPixel(int x, int y, TColor color) override;
  void TextOut(int x, int y, const std::string& text) override;

  TBitmap& Bitmap() { return bitmap_; }

 private:
  TBitmap& bitmap_;
};

}  // namespace host
