// TCustomWheel: fitting the glyphs a spreading placed to their cells. A glyph drawn from
// strokes or as its short name may be wider than its cell; where its ink touches another
// glyph's, it is drawn smaller. The ink is found by painting each glyph, with the code that
// draws it, on a raster of its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AstroGraph/Custwhel.h"
#include "platform/Bitmap.h"

namespace {

// A box with m more pixels on every side.
host::TRect Grown(const host::TRect& b, int m) { return {b.left - m, b.top - m, b.right + m, b.bottom + m}; }

// The pixels a drawn glyph inks, relative to the pixel it is centred on.
struct TGlyphInk {
  host::TRect box;        // their bounds; empty without ink
  std::vector<char> set;  // over the box, row by row; empty: the whole box (too large to paint)
  bool At(long long x, long long y) const {
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    return set.empty() || set[static_cast<size_t>((y - box.top) * (box.right - box.left) + (x - box.left))];
  }
};

// A glyph larger than this many pixels around is taken as its whole box.
constexpr long long kMaxInkPixels = 1LL << 20;

// The pixels of a bitmap other than its background (the colour of its first pixel before
// drawing), relative to (cx, cy).
TGlyphInk InkOn(const host::TBitmap& bmp, std::uint8_t background, int cx, int cy) {
  host::TRect found;
  for (int y = 0; y < bmp.Height(); ++y) {
    const std::uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x)
      if (row[x] != background) found = found.United({x, y, x + 1, y + 1});
  }
  TGlyphInk ink;
  if (found.Empty()) return ink;
  const int w = found.Width();
  ink.box = found.Moved(-cx, -cy);
  ink.set.resize(static_cast<size_t>(w) * found.Height());
  for (int y = found.top; y < found.bottom; ++y)
    for (int x = found.left; x < found.right; ++x)
      ink.set[static_cast<size_t>(y - found.top) * w + (x - found.left)] = bmp.ScanLine(y)[x] != background;
  return ink;
}

// Whether box a around (ax, ay) and box b around (bx, by) overlap or border each other.
bool BoxesMeet(const host::TRect& a, int ax, int ay, const host::TRect& b, int bx, int by) {
  if (a.Empty() || b.Empty()) return false;
  return Grown(a, 1).Moved(ax, ay).Hits(b.Moved(bx, by));
}

// Whether a pixel of a, centred on (ax, ay), is or borders a pixel of b, centred on (bx, by).
bool InkTouches(const TGlyphInk& a, int ax, int ay, const TGlyphInk& b, int bx, int by) {
  if (!BoxesMeet(a.box, ax, ay, b.box, bx, by)) return false;
  if (a.set.empty() && b.set.empty()) return true;
  // Walk the pixels of one that was painted; b's pixel (x, y) is a's (x + dx, y + dy).
  const long long dx = static_cast<long long>(bx) - ax, dy = static_cast<long long>(by) - ay;
  const bool walkB = a.set.empty() || (!b.set.empty() && b.set.size() < a.set.size());
  const TGlyphInk& walk = walkB ? b : a;
  const TGlyphInk& other = walkB ? a : b;
  const long long ox = walkB ? dx : -dx, oy = walkB ? dy : -dy;
  for (int y = walk.box.top; y < walk.box.bottom; ++y)
    for (int x = walk.box.left; x < walk.box.right; ++x) {
      if (!walk.At(x, y)) continue;
      for (int ny = -1; ny <= 1; ++ny)
        for (int nx = -1; nx <= 1; ++nx)
          if (other.At(x + ox + nx, y + oy + ny)) return true;
    }
  return false;
}

// How far a glyph box reaches from the glyph's pixel.
double Reach(const host::TRect& b) {
  const double x = std::max(std::abs(static_cast<double>(b.left)), std::abs(static_cast<double>(b.right)));
  const double y = std::max(std::abs(static_cast<double>(b.top)), std::abs(static_cast<double>(b.bottom)));
  return std::hypot(x, y);
}

// How far a glyph may reach inside its cell, a disc of radius half around the glyph's
// pixel: room is left for the pen and for the truncation of the pixel.
double CellRoom(double half, int pen) { return half - 1 - pen / 2.0; }

bool InsideCell(const host::TRect& b, double half, int pen) {
  const double room = CellRoom(half, pen);
  return room > 0 && Reach(b) <= room;
}

// Stands in for the drawing's measuring canvas and paints every primitive on a raster
// instead, with its own pen, brush, font, alignment and pen position: the glyph's pixels, not
// only their boxes. It sizes and measures as `like`, the drawing's first target.
class TPaintingCanvas final : public host::TCanvas {
 public:
  TPaintingCanvas(const host::TCanvas& like, host::TCanvas& raster)
      : raster_(raster), dpiX_(like.DpiX()), dpiY_(like.DpiY()) {
    Pen = like.Pen;
    Brush = like.Brush;
    Font = like.Font;
    SetTextAlign(like.GetTextAlign());
  }
  int DpiX() const override { return dpiX_; }
  int DpiY() const override { return dpiY_; }
  void LineTo(int x, int y) override {
    Synced().LineTo(x, y);
    MoveTo(x, y);
  }
  void Rectangle(int x1, int y1, int x2, int y2) override { Synced().Rectangle(x1, y1, x2, y2); }
  void FillRect(int x1, int y1, int x2, int y2) override { Synced().FillRect(x1, y1, x2, y2); }
  void FrameRect(int x1, int y1, int x2, int y2) override { Synced().FrameRect(x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Synced().Ellipse(x1, y1, x2, y2); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Synced().Arc(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Synced().Pie(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  void FloodFill(int x, int y, TColor color, host::TFillStyle style) override { Synced().FloodFill(x, y, color, style); }
  TColor GetPixel(int x, int y) const override { return raster_.GetPixel(x, y); }
  void SetPixel(int x, int y, TColor color) override { Synced().SetPixel(x, y, color); }
  void TextOut(int x, int y, const std::string& text) override { Synced().TextOut(x, y, text); }

 private:
  // The raster with this canvas's state.
  host::TCanvas& Synced() {
    raster_.Pen = Pen;
    raster_.Brush = Brush;
    raster_.Font = Font;
    raster_.SetTextAlign(GetTextAlign());
    raster_.MoveTo(PenPos().x, PenPos().y);
    return raster_;
  }
  host::TCanvas& raster_;
  int dpiX_, dpiY_;
};

// What the fitting knows of one glyph.
struct TGlyphFit {
  TCustomWheel::TDrawnGlyph* glyph;
  TGlyphInk ink;
  bool painted = false;  // ink holds the glyph as drawn at its scale
  bool wide = false;     // drawn from strokes or as its name, and wider than its cell
  bool Placed() const { return glyph->x != host::kNoCoord && glyph->y != host::kNoCoord; }
};

}  // namespace

void TCustomWheel::FitDrawnGlyphs(std::vector<TDrawnGlyph>& glyphs, bool oneRadius) {
  for (TDrawnGlyph& g : glyphs) g.shape = ObjectGlyph(g.object);
  Target first;
  if (glyphs.empty() || !FirstTarget(first)) return;
  // The glyph scale, the fonts and the colour as the wheel has them.
  TGraphStateScope keep(*this);
  const double entryScale = TurtleScaleArg;
  bool fontScaleChanged = false;
  const int pen = std::max(1, first.canvas->Pen.Width);
  const double half = GlyphHalfSize;
  std::vector<TGlyphFit> fits;
  fits.reserve(glyphs.size());
  for (TDrawnGlyph& g : glyphs) fits.push_back({&g, {}});

  // The box of a glyph drawn from strokes or as its name (empty for a font glyph).
  auto strokeBox = [&](const TGlyphFit& f) -> host::TRect {
    SetTurtleScale(f.glyph->scale);
    if (f.glyph->shape.source == TGlyphSource::Strokes) return StrokesBox(f.glyph->shape.strokes);
    if (f.glyph->shape.source == TGlyphSource::Name) return SzCentredBox(f.glyph->shape.name);
    return {};
  };

  // The ink of a glyph, drawn by the code that draws it, on a canvas of its own set up as
  // the first target.
  auto inkOf = [&](TGlyphFit& f) -> const TGlyphInk& {
    if (f.painted) return f.ink;
    f.painted = true;
    f.ink = {};
    const TDrawnGlyph& g = *f.glyph;
    SetObjectGlyphScale(g.scale);  // before the dry run: the fonts sized for the targets
    fontScaleChanged = true;
    host::TBitmap bmp(1, 1);
    TPaintingCanvas c(*first.canvas, bmp.Canvas());
    // The dry run leaves the drawing state as it found it.
    const TGraphStateScope dryRun(*this);
    MeasuringCanvas = &c;
    // What it may reach: its box (a font glyph's text cell, also where the text alignment
    // does not centre it), with room for the pen.
    const host::TRect box = ObjectGlyphBox(g.object, g.shape, false);
    const int w = box.Width(), h = box.Height();
    const int more = pen + 2 + (g.shape.source == TGlyphSource::Font ? std::max(w, h) : 0);
    const long long width = static_cast<long long>(w) + 2 * more, height = static_cast<long long>(h) + 2 * more;
    if (box.Empty()) {
      // Nothing drawn.
    } else if (width * height > kMaxInkPixels) {
      f.ink.box = Grown(box, more);
    } else {
      SetDrawColor(clBlack);
      bmp.SetSize(static_cast<int>(width), static_cast<int>(height),
                  CurrentColors->CurrentColor == clWhite ? clBlack : clWhite);
      const std::uint8_t background = bmp.Index(0, 0);
      const int cx = more - box.left, cy = more - box.top;
      DrawGlyphShape(g.object, g.shape, cx, cy, false);
      f.ink = InkOn(bmp, background, cx, cy);
    }
    return f.ink;
  };

  // Glyphs wider than their cells. A font glyph, sized with its cell, is taken as the cell.
  auto classify = [&](TGlyphFit& f) {
    if (!f.Placed()) return false;
    const host::TRect b = strokeBox(f);
    f.wide = !b.Empty() && !InsideCell(b, half, pen);
    return f.wide;
  };
  bool anyWide = false;
  for (TGlyphFit& f : fits) anyWide = classify(f) || anyWide;

  // Where a glyph not painted yet may reach: its box, or twice its cell for a font glyph.
  auto mayReach = [&](const TGlyphFit& f) -> host::TRect {
    const host::TRect b = strokeBox(f);
    const int m = pen + 1;
    if (!b.Empty()) return Grown(b, m);
    const int r = host::PixelCoord(std::ceil(2 * half)) + m;
    return {-r, -r, r + 1, r + 1};
  };
  // A pair of glyphs, one of them wider than its cell, whose ink touches.
  auto touching = [&] {
    for (size_t i = 0; i < fits.size(); ++i) {
      if (!fits[i].wide) continue;
      const TDrawnGlyph& a = *fits[i].glyph;
      const TGlyphInk& ia = inkOf(fits[i]);
      for (size_t j = 0; j < fits.size(); ++j) {
        TGlyphFit& other = fits[j];
        if (j == i || (other.wide && j < i) || !other.Placed()) continue;
        const TDrawnGlyph& b = *other.glyph;
        if (!other.painted && !BoxesMeet(ia.box, a.x, a.y, mayReach(other), b.x, b.y)) continue;
        if (InkTouches(ia, a.x, a.y, inkOf(other), b.x, b.y)) return true;
      }
    }
    return false;
  };

  if (anyWide && touching()) {
    // Each glyph wider than its cell takes the largest scale at which it fits, down to the
    // smallest the strokes draw (a stroke scale of 1).
    for (TGlyphFit& f : fits) {
      if (!f.wide) continue;
      for (int step = 0; step < 100; ++step) {
        const host::TRect b = strokeBox(f);
        if (InsideCell(b, half, pen) || !(TurtleScale > 1)) break;
        // In proportion to the overshoot, by 5% at least.
        const double room = CellRoom(half, pen);
        f.glyph->scale *= room > 0 ? std::min(0.95, room / Reach(b)) : 0.95 / TurtleScale;
      }
      f.painted = false;
      classify(f);
    }
    if (touching() && !GlyphOverlapSaid) SayGlyphsOverlap(oneRadius);
  }
  // The targets' fonts sized again for the glyph scale the wheel draws with.
  if (fontScaleChanged) SetObjectGlyphScale(entryScale);
}
