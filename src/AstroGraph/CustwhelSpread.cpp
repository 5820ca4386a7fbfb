// TCustomWheel: glyph collision avoidance, on a ring of radii and on one radius.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "AstroGraph/Custwhel.h"
#include "AstroGraph/Tgraphmeasure.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "platform/Bitmap.h"

namespace {

constexpr int kObjects = 99;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

// The same bits: the same value, zeros of either sign and NaNs included.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The sweep state: which object stands at each position, its work angle and radius.
struct Sweep {
  int obj[kObjects];
  double w[kObjects];
  double r[kObjects];

  void Swap(int i, int j) {
    std::swap(obj[i], obj[j]);
    std::swap(w[i], w[j]);
    std::swap(r[i], r[j]);
  }
  // Exchange sort by work angle, ascending. Its pass structure fixes the order of equal
  // angles, which the sweep depends on.
  void Sort() {
    // The first pass leaves the largest angle at 0, and each later pass i leaves one at i by
    // the time it reaches i, so its steps beyond i compare a largest angle and swap nothing.
    // A NaN angle breaks that chain: then every pass runs whole.
    const bool ordered = std::none_of(w, w + kObjects, [](double v) { return std::isnan(v); });
    for (int i = 0; i < kObjects; ++i)
      for (int j = 0, end = (i == 0 || !ordered) ? kObjects : i; j < end; ++j)
        if (w[i] < w[j]) Swap(i, j);
  }
  // The distance between the glyphs at positions i and j, dr (radians, w(i) - w(j)) apart.
  double Distance(int i, int j, double dr) const {
    const double x = std::sin(dr) * r[j], y = r[i] - std::cos(dr) * r[j];
    return std::sqrt(x * x + y * y);
  }
};

// The passes of the radial spreading over the visible objects at the sweep positions shown[0..
// count), with half cell `half` between the pixel limits innerLim and outerLim.
void RadialPasses(Sweep& s, const int* shown, int count, double half, double outerLim, double innerLim,
                  bool outward, TSortDisplayWheelObjsType start) {
  const double limit = 2 * half;
  const double step = 0.2 * std::atan(half / std::sqrt(half * half + outerLim * outerLim)) * kRadToDeg;
  // A pass is a function of the angles and radii alone: after a pass that left every one of
  // them as it was, the remaining passes would change nothing either.
  bool changed = true;
  for (int pass = 0; changed && pass < kObjects; ++pass) {
    changed = false;
    for (int a = 0; a < count; ++a) {
      const int i = shown[a];
      for (int b = a + 1; b < count; ++b) {
        const int j = shown[b];
        const double d = TAstroUtil::MinDifference(s.w[j], s.w[i]);  // w(i) - w(j)
        if (!(-60 < d && d < 60)) continue;
        const double dr = d * kDegToRad;
        const double dist = s.Distance(i, j, dr);
        if (!(dist >= 0 && dist < limit)) continue;

        int moved = j;
        if (start == sdwotByIncObjID) moved = s.obj[i] > s.obj[j] ? i : j;
        const int other = moved == i ? j : i;
        const double wasR[2] = {s.r[i], s.r[j]}, wasW[2] = {s.w[i], s.w[j]};
        if (s.r[i] == s.r[j]) {
          const double delta = std::sqrt(limit * limit - dist * dist);
          if (outward) {
            if (start == sdwotByIncLongPos) moved = i;
            s.r[moved] += delta;
          } else {
            s.r[moved] -= delta;
          }
        } else {
          const double z = std::sin(dr) * s.r[other];
          const double sq = std::sqrt(limit * limit - z * z);
          s.r[moved] = std::cos(dr) * s.r[other] + (outward ? sq : -sq);
        }
        // A glyph pushed past the far edge turns a little onward and starts again at the
        // first edge. The object that moved is tested, so no glyph is left outside the ring.
        const double turn = moved == j ? step : -step;
        if (!outward && s.r[moved] < innerLim) {
          s.w[moved] += turn;
          s.r[moved] = outerLim;
        } else if (outward && s.r[moved] > outerLim) {
          s.w[moved] += turn;
          s.r[moved] = innerLim;
        }
        if (!Same(s.r[i], wasR[0]) || !Same(s.r[j], wasR[1]) || !Same(s.w[i], wasW[0]) || !Same(s.w[j], wasW[1]))
          changed = true;
      }
    }
  }
}

// The passes on one radius over the visible objects, sep degrees apart at least, with every
// move of a pass applied at once.
void OneRadiusPasses(double* angles, const bool* visible, double sep, int maxPasses) {
  bool changed = true;
  for (int pass = 0; changed && pass < maxPasses; ++pass) {
    changed = false;
    for (int j = 1; j < kObjects; ++j) {
      if (!visible[j]) continue;
      double positive = 10000, negative = -10000;
      for (int k = 1; k < kObjects; ++k) {
        if (k == j || !visible[k]) continue;
        double diff = angles[k] - angles[j];
        if (std::fabs(diff) > 180) diff -= 360 * (diff > 0 ? 1 : -1);
        if (0 <= diff && diff < positive)
          positive = diff;
        else if (negative < diff && diff <= 0)
          negative = diff;
      }
      if (-sep < negative && positive > sep) {
        angles[j] = TAstroUtil::Mod360(angles[j] + 0.51 * sep + 0.49 * negative);
        changed = true;
      } else if (positive < sep && negative < -sep) {
        angles[j] = TAstroUtil::Mod360(angles[j] - 0.51 * sep + 0.49 * positive);
        changed = true;
      } else if (-sep < negative && positive < sep) {
        angles[j] = TAstroUtil::Mod360(angles[j] + (positive + negative) * 0.5);
        changed = true;
      }
    }
  }
}

// The rule both spreadings keep: no two glyph cells overlap, and no glyph stands more than
// kFarthestGlyph degrees from its object.
constexpr double kFarthestGlyph = 45;

// Two cells overlap when their centres stand less than two half cells (limit) apart; the
// passes leave touching cells a rounding error either side of that.
bool Overlap(double dist, double limit) { return dist < limit * (1 - 1e-9); }

// Across 0/360 the nearer way round counts.
bool TooFar(double glyphAngle, double objectAngle) {
  const double d = TAstroUtil::Mod360(glyphAngle - objectAngle);
  return std::min(d, 360 - d) > kFarthestGlyph;
}

// Where the passes break the rule, they run again from the objects' angles with the cell
// shrunk by kCellStep, step by step down to the smallest cell: an eighth of the ring's own,
// and no less than a pixel either side of the centre (a smaller glyph draws as nothing). At
// most 20 runs.
constexpr double kCellStep = 0.9;
constexpr double kSmallestCellScale = 0.125;
constexpr double kSmallestHalfCell = 1;

struct TCellFit {
  double scale = 1;  // of the ring's own cell
  bool kept = true;  // the last run keeps the rule
};

// spread(half cell) runs the passes and says whether its result keeps the rule.
template <class Spread>
TCellFit FitCells(double half, Spread spread) {
  TCellFit fit;
  fit.kept = spread(half);
  const double smallest = std::max(kSmallestCellScale, kSmallestHalfCell / half);
  while (!fit.kept && fit.scale * kCellStep >= smallest) {
    fit.scale *= kCellStep;
    fit.kept = spread(half * fit.scale);
  }
  return fit;
}

constexpr const char* kRadialSpreading = "TCustomWheel::PoprawPozycjeObiektowRadius(...)";
constexpr const char* kOneRadiusSpreading = "TCustomWheel::PoprawPozycjeObiektow(...)";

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
// only their boxes.
class TPaintingCanvas final : public TMeasuringCanvas {
 public:
  TPaintingCanvas(const host::TCanvas& like, host::TCanvas& raster) : TMeasuringCanvas(like), raster_(raster) {}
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
};

}  // namespace

void TCustomWheel::SayGlyphsOverlap(const char* spreading) {
  utl_AddLogLine(std::string(spreading) +
                 " --> the ring is too small for its glyphs: drawn at the smallest size, some overlap");
  GlyphOverlapSaid = true;
}

bool TCustomWheel::GlyphTakesPart(const TChartObjects* chart, int o) const {
  return (chart->ShowGlyph(o) || (ShowHiddenGlyphIfActiveObj && chart->IsObjectActive(o))) &&
         chart->HasPlanePosition(o);
}

bool TCustomWheel::GlyphShown(const TChartObjects* chart, int o) {
  return chart->ShowGlyph(o) && chart->HasPlanePosition(o);
}

bool TCustomWheel::ActiveAndPlaced(const TChartObjects* chart, int o) {
  return chart->IsObjectActive(o) && chart->HasPlanePosition(o);
}

int TCustomWheel::PoprawPozycjeObiektowRadius(double outerR, double innerR, double outerMargin,
                                              double innerMargin, double /*glyphScale*/,
                                              double marginScale, bool outward,
                                              TSortDisplayWheelObjsType start, double* angles,
                                              double* radii, int showAxesGlyphs,
                                              TChartObjects* chart) {
  const double M = std::max(Width, Height);
  const double halfM = std::max(Width, Height) / 2;  // integer halving
  const double half = M * TurtleScaleArg * 0.012 * marginScale;
  GlyphHalfSize = half;
  GlyphCellScale = 1;
  GlyphOverlapSaid = false;
  if (!angles || !radii || M <= 0) return 0;
  // The ring's pixel limits for a half cell h.
  auto outerLimFor = [&](double h) { return halfM * outerR - (outerMargin + 1) * h; };
  auto innerLimFor = [&](double h) { return halfM * innerR + (innerMargin + 1) * h; };

  if (chart) {
    if (showAxesGlyphs != 0) {
      chart->PokazGlyphyOsi();
      chart->PokazGlyphyDomow();
    } else {
      chart->SchowajGlyphyOsi();
      chart->SchowajGlyphyDomow();
    }
  }

  // Every object starts on the same edge; the radii are set by each run.
  Sweep s;
  bool visible[kObjects];  // by object number
  bool any = false;
  for (int o = 0; o < kObjects; ++o) {
    s.obj[o] = o;
    s.r[o] = 0;
    s.w[o] = TAstroUtil::Mod360(360 - angles[o]);
    visible[o] = chart && GlyphTakesPart(chart, o);
    any = any || visible[o];
  }
  s.Sort();
  if (!any) {
    // Nothing to spread: every object gets the start edge, as a fraction like any result.
    const double edge = outward ? innerLimFor(half) : outerLimFor(half);
    for (int o = 0; o < kObjects; ++o) radii[o] = 2 * edge / M;
    return 0;
  }
  auto vis = [&](int pos) { return visible[s.obj[pos]]; };

  // The empty arc before each visible object.
  double gap[kObjects] = {};
  for (int p = 0; p < kObjects - 1; ++p) {
    for (int q = p + 1; q < kObjects; ++q) {
      if (!vis(q)) continue;
      if (vis(p)) gap[q] = std::max(gap[q], TAstroUtil::Mod360(s.w[q] - s.w[p]));
      break;
    }
    for (int k = 1; k < kObjects; ++k) {
      const int q = (p - k + kObjects) % kObjects;
      if (!vis(q)) continue;
      if (vis(p)) gap[p] = std::max(gap[p], TAstroUtil::Mod360(s.w[p] - s.w[q]));
      break;
    }
  }
  int startPos = 0;
  if (start == sdwotByIncObjID) {
    for (int p = 0; p < kObjects; ++p)
      if (vis(p) && (!vis(startPos) || s.obj[p] < s.obj[startPos])) startPos = p;
  } else {
    for (int p = 0; p < kObjects; ++p)
      if (gap[p] != 0 && gap[p] > gap[startPos]) startPos = p;
  }

  const double shift = s.w[startPos];
  for (int p = 0; p < kObjects; ++p) s.w[p] = TAstroUtil::Mod360(s.w[p] - shift);
  s.Sort();
  for (int p = 0; p < kObjects; ++p)
    s.w[p] = TAstroUtil::Mod360(TAstroUtil::Mod360(360 - angles[s.obj[p]]) - shift);

  // The positions of the visible objects, in sweep order (the passes never reorder them).
  int shown[kObjects];
  int count = 0;
  for (int p = 0; p < kObjects; ++p)
    if (vis(p)) shown[count++] = p;
  double objectAngle[kObjects];
  std::copy(angles, angles + kObjects, objectAngle);

  Sweep run;
  double edge = 0;
  auto spread = [&](double h) {
    run = s;
    const double outerLim = outerLimFor(h), innerLim = innerLimFor(h);
    edge = outward ? innerLim : outerLim;
    std::fill(run.r, run.r + kObjects, edge);
    RadialPasses(run, shown, count, h, outerLim, innerLim, outward, start);
    for (int k = 0; k < kObjects; ++k) {
      const int o = run.obj[k];
      angles[o] = TAstroUtil::Mod360(360 - TAstroUtil::Mod360(run.w[k] + shift));
      radii[o] = 2 * run.r[k] / M;
    }
    for (int a = 0; a < count; ++a) {
      const int i = shown[a];
      if (TooFar(angles[run.obj[i]], objectAngle[run.obj[i]])) return false;
      for (int b = a + 1; b < count; ++b) {
        const int j = shown[b];
        if (Overlap(run.Distance(i, j, TAstroUtil::MinDifference(run.w[j], run.w[i]) * kDegToRad), 2 * h))
          return false;
      }
    }
    return true;
  };
  const TCellFit fit = FitCells(half, spread);
  GlyphCellScale = fit.scale;
  GlyphHalfSize = half * fit.scale;
  if (!fit.kept) {
    // The smallest cell's placement stands, but no glyph is shown far from its object.
    for (int a = 0; a < count; ++a) {
      const int o = run.obj[shown[a]];
      if (!TooFar(angles[o], objectAngle[o])) continue;
      angles[o] = objectAngle[o];
      radii[o] = 2 * edge / M;
    }
    SayGlyphsOverlap(kRadialSpreading);
  }
  return 0;
}

void TCustomWheel::PoprawPozycjeObiektow(double* angles, int showAxesGlyphs, TChartObjects* chart,
                                         double radius) {
  const double halfPx = TurtleScaleArg * 0.012 * std::max(Width, Height);
  const double ringPx = (std::max(Width, Height) / 2) * radius;
  GlyphHalfSize = halfPx;
  GlyphCellScale = 1;
  GlyphOverlapSaid = false;
  if (!chart || !angles) return;
  if (showAxesGlyphs != 0)
    chart->PokazGlyphyOsi();
  else
    chart->SchowajGlyphyOsi();

  bool visible[kObjects] = {};
  for (int o = 1; o < kObjects; ++o) visible[o] = GlyphTakesPart(chart, o);
  double objectAngle[kObjects];
  std::copy(angles, angles + kObjects, objectAngle);
  const int maxPasses = GlyphSpreadPasses > INT_MAX / 2 ? INT_MAX : 2 * GlyphSpreadPasses;

  auto spread = [&](double h) {
    std::copy(objectAngle, objectAngle + kObjects, angles);
    // The angle whose chord on the radius is one glyph cell (no number when the cell is
    // wider than the circle: then nothing moves).
    const double sep = 2 * std::asin(h / ringPx) * kRadToDeg;
    OneRadiusPasses(angles, visible, sep, maxPasses);
    for (int j = 1; j < kObjects; ++j) {
      if (!visible[j]) continue;
      if (TooFar(angles[j], objectAngle[j])) return false;
      for (int k = j + 1; k < kObjects; ++k) {
        if (!visible[k]) continue;
        const double chord = 2 * std::fabs(ringPx) * std::sin(TAstroUtil::MinDistance(angles[j], angles[k]) * kDegToRad / 2);
        if (Overlap(chord, 2 * h)) return false;
      }
    }
    return true;
  };
  const TCellFit fit = FitCells(halfPx, spread);
  GlyphCellScale = fit.scale;
  GlyphHalfSize = halfPx * fit.scale;
  if (!fit.kept) {
    for (int o = 1; o < kObjects; ++o)
      if (visible[o] && TooFar(angles[o], objectAngle[o])) angles[o] = objectAngle[o];
    SayGlyphsOverlap(kOneRadiusSpreading);
  }
}

void TCustomWheel::FitDrawnGlyphs(std::vector<TDrawnGlyph>& glyphs, bool oneRadius) {
  for (TDrawnGlyph& g : glyphs) g.shape = ObjectGlyph(g.object);
  Target first;
  if (glyphs.empty() || !FirstTarget(first)) return;
  const int pen = std::max(1, first.canvas->Pen.Width);
  const double half = GlyphHalfSize;
  const size_t n = glyphs.size();
  struct TTurtleState {
    double arg, scale;
    int line, glyph;
  } const entry{TurtleScaleArg, TurtleScale, TurtleLineScale, GlyphScale};
  bool fontScaleChanged = false;

  auto placed = [&](size_t i) { return glyphs[i].x != host::kNoCoord && glyphs[i].y != host::kNoCoord; };
  // The box of a glyph drawn from strokes or as its name (empty for a font glyph).
  auto strokeBox = [&](size_t i) -> host::TRect {
    SetTurtleScale(glyphs[i].scale);
    if (glyphs[i].shape.source == TGlyphSource::Strokes) return StrokesBox(glyphs[i].shape.strokes);
    if (glyphs[i].shape.source == TGlyphSource::Name) return SzCentredBox(glyphs[i].shape.name);
    return {};
  };

  // The ink of a glyph, drawn by the code that draws it, on a canvas of its own set up as
  // the first target.
  std::vector<TGlyphInk> ink(n);
  std::vector<char> painted(n);
  auto inkOf = [&](size_t i) -> const TGlyphInk& {
    if (painted[i]) return ink[i];
    painted[i] = 1;
    ink[i] = {};
    const TDrawnGlyph& g = glyphs[i];
    SetObjectGlyphScale(g.scale);  // before the dry run: the fonts sized for the targets
    fontScaleChanged = true;
    host::TBitmap bmp(1, 1);
    TPaintingCanvas c(*first.canvas, bmp.Canvas());
    const TColor colour = CurrentColors->CurrentColor;
    const TFieldScope<TMeasuringCanvas*> dryRun(MeasuringCanvas, &c);
    // What it may reach: its box (a font glyph's text cell, also where the text alignment
    // does not centre it), with room for the pen.
    const host::TRect box = ObjectGlyphBox(g.object, false);
    const int w = box.Width(), h = box.Height();
    const int more = pen + 2 + (g.shape.source == TGlyphSource::Font ? std::max(w, h) : 0);
    const long long width = static_cast<long long>(w) + 2 * more, height = static_cast<long long>(h) + 2 * more;
    if (box.Empty()) {
      // Nothing drawn.
    } else if (width * height > kMaxInkPixels) {
      ink[i].box = Grown(box, more);
    } else {
      SetDrawColor(clBlack);
      bmp.SetSize(static_cast<int>(width), static_cast<int>(height),
                  CurrentColors->CurrentColor == clWhite ? clBlack : clWhite);
      const std::uint8_t background = bmp.Index(0, 0);
      const int cx = more - box.left, cy = more - box.top;
      DrawGlyphShape(g.object, g.shape, cx, cy, false);
      ink[i] = InkOn(bmp, background, cx, cy);
    }
    CurrentColors->CurrentColor = colour;
    return ink[i];
  };

  // Glyphs wider than their cells. A font glyph, sized with its cell, is taken as the cell.
  std::vector<char> wide(n);
  auto classify = [&](size_t i) {
    if (!placed(i)) return false;
    const host::TRect b = strokeBox(i);
    wide[i] = !b.Empty() && !InsideCell(b, half, pen);
    return wide[i] != 0;
  };
  bool anyWide = false;
  for (size_t i = 0; i < n; ++i) anyWide = classify(i) || anyWide;

  // Where a glyph not painted yet may reach: its box, or twice its cell for a font glyph.
  auto mayReach = [&](size_t j) -> host::TRect {
    const host::TRect b = strokeBox(j);
    const int m = pen + 1;
    if (!b.Empty()) return Grown(b, m);
    const int r = host::PixelCoord(std::ceil(2 * half)) + m;
    return {-r, -r, r + 1, r + 1};
  };
  // A pair of glyphs, one of them wider than its cell, whose ink touches.
  auto touching = [&] {
    for (size_t i = 0; i < n; ++i) {
      if (!wide[i]) continue;
      const TDrawnGlyph& a = glyphs[i];
      const TGlyphInk& ia = inkOf(i);
      for (size_t j = 0; j < n; ++j) {
        if (j == i || (wide[j] && j < i) || !placed(j)) continue;
        const TDrawnGlyph& b = glyphs[j];
        if (!painted[j] && !BoxesMeet(ia.box, a.x, a.y, mayReach(j), b.x, b.y)) continue;
        if (InkTouches(ia, a.x, a.y, inkOf(j), b.x, b.y)) return true;
      }
    }
    return false;
  };

  if (anyWide && touching()) {
    // Each glyph wider than its cell takes the largest scale at which it fits, down to the
    // smallest the strokes draw (a stroke scale of 1).
    for (size_t i = 0; i < n; ++i) {
      if (!wide[i]) continue;
      for (int step = 0; step < 100; ++step) {
        const host::TRect b = strokeBox(i);
        if (InsideCell(b, half, pen) || !(TurtleScale > 1)) break;
        // In proportion to the overshoot, by 5% at least.
        const double room = CellRoom(half, pen);
        glyphs[i].scale *= room > 0 ? std::min(0.95, room / Reach(b)) : 0.95 / TurtleScale;
      }
      painted[i] = 0;
      classify(i);
    }
    if (touching() && !GlyphOverlapSaid) SayGlyphsOverlap(oneRadius ? kOneRadiusSpreading : kRadialSpreading);
  }
  if (fontScaleChanged) SetObjectGlyphScale(entry.arg);
  TurtleScaleArg = entry.arg;
  TurtleScale = entry.scale;
  TurtleLineScale = entry.line;
  GlyphScale = entry.glyph;
}
