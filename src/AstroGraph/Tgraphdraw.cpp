// TAstrologyGraph: the drawing primitives, fanned out to every active target.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <utility>

#include "AstroGraph/Tgraph.h"
#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "platform/MeasuringCanvas.h"
#include "platform/RecordingCanvas.h"

namespace {

// Longest walk of a dotted line; longer ones cannot be meant and would only cost time.
constexpr long long kMaxDashWalk = 1LL << 24;

// A coordinate that is no coordinate (from a non-finite value): whatever uses it draws
// nothing.
bool NoCoord(std::initializer_list<int> values) {
  for (int v : values)
    if (v == host::kNoCoord) return true;
  return false;
}

// A sum of coordinates kept within int (never the no-coordinate value).
int SumCoord(long long v) {
  return static_cast<int>(std::clamp<long long>(v, host::kNoCoord + 1LL, std::numeric_limits<int>::max()));
}

}  // namespace

void TAstrologyGraph::MoveTo(int x, int y) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->MoveTo(ShiftCoord(x, t[i].dx), ShiftCoord(y, t[i].dy));
}

// Draws from where each pen stands, so a MoveTo or another line must come first. The end pixel is
// set separately, in the pen's colour, so that the line includes its end point.
void TAstrologyGraph::LineToEnd(int x, int y) {
  Target t[5];
  const int n = ActiveTargets(t);
  // The own surface comes last here.
  auto draw = [&](const Target& tg) {
    const int px = ShiftCoord(x, tg.dx), py = ShiftCoord(y, tg.dy);
    tg.canvas->LineTo(px, py);
    if (!NoCoord({px, py})) tg.canvas->SetPixel(px, py, tg.canvas->Pen.Color);
  };
  for (int i = 0; i < n; ++i)
    if (t[i].kind != 2) draw(t[i]);
  for (int i = 0; i < n; ++i)
    if (t[i].kind == 2) draw(t[i]);
}

void TAstrologyGraph::DrawLine(int x1, int y1, int x2, int y2) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    t[i].canvas->MoveTo(ShiftCoord(x1, t[i].dx), ShiftCoord(y1, t[i].dy));
    t[i].canvas->LineTo(ShiftCoord(x2, t[i].dx), ShiftCoord(y2, t[i].dy));
  }
}

// DrawLine leaves each pen at the second point, and this builds on it: kinds 2 and 3 get a single
// pixel there, the others extend the stroke to (x2 + 1, y2 + 1). The 1LL makes the sum of one and
// the offset a 64-bit one.
void TAstrologyGraph::DrawLineEndpoint(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2);
  if (NoCoord({x1, y1, x2, y2})) return;
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    if (t[i].kind == 2 || t[i].kind == 3)
      t[i].canvas->SetPixel(ShiftCoord(x2, t[i].dx), ShiftCoord(y2, t[i].dy), t[i].canvas->Pen.Color);
    else
      t[i].canvas->LineTo(ShiftCoord(x2, 1LL + t[i].dx), ShiftCoord(y2, 1LL + t[i].dy));
  }
}

// Solid for a dash of 0 or less, otherwise an integer line walk with a dot at every (gap + 1)th
// step, beginning with the first point. Two equal ends give a walk of one step and so one dot.
void TAstrologyGraph::DrawDash(int x1, int y1, int x2, int y2, int dash) {
  if (NoCoord({x1, y1, x2, y2})) return;
  if (dash < 0) dash = 0;
  if (dash == 0) {
    MoveTo(x1, y1);
    LineToEnd(x2, y2);
    return;
  }
  const long long gap = DotGap(dash);
  const long long ddx = static_cast<long long>(x2) - x1, ddy = static_cast<long long>(y2) - y1;
  const long long ax = std::llabs(ddx), ay = std::llabs(ddy);
  const bool xMajor = ax >= ay;
  const long long major = xMajor ? ax : ay, minor = xMajor ? ay : ax;
  if (major > kMaxDashWalk) {
    utl_AddErrLogLine("TAstrologyGraph::DrawDash(...) --> line too long, not drawn");
    return;
  }
  const int sx = ddx >= 0 ? 1 : -1, sy = ddy >= 0 ? 1 : -1;
  const int majorStep = xMajor ? sx : sy;
  long long err = major / 2;
  // Makes a line cover the same points from either end when a step falls exactly halfway. From
  // (0,0) to (4,1) err starts at 2 and the walk passes (1,0) and (2,1); backwards it starts at 1
  // and passes (2,1) and (1,0). Starting at 2 both ways, the backward walk would pass (2,0).
  if (major % 2 == 0 && majorStep < 0) err -= 1;
  // Points beyond this window lie off every surface; they are walked but not drawn.
  const long long window = 65536LL + std::max(std::llabs(Left), std::llabs(Top));
  // On a level or upright line the dots lie at equal distances along one axis, so a measuring
  // canvas can take their extent from two dots instead of the whole walk. The period is gap + 1
  // because the counter below runs from 0 to gap.
  if (minor == 0) {
    auto* measuring = dynamic_cast<host::TMeasuringCanvas*>(MeasuringCanvas);
    if (measuring && measuring->JoinsDots()) {
      DrawJoinedDots(*measuring, x1, y1, xMajor ? sx : 0, xMajor ? 0 : sy, major, gap + 1, window);
      return;
    }
  }
  long long x = x1, y = y1, counter = 0;
  // Steps outside the window still advance the counter and the error, so the dots inside it keep
  // their places on the line.
  for (long long step = 0; step <= major; ++step) {
    if (counter == 0 && std::llabs(x) <= window && std::llabs(y) <= window)
      DrawPoint(static_cast<int>(x), static_cast<int>(y));
    counter = counter < gap ? counter + 1 : 0;
    if (xMajor)
      x += sx;
    else
      y += sy;
    err += minor;
    if (err >= major) {
      err -= major;
      if (xMajor)
        y += sy;
      else
        x += sx;
    }
  }
}

// Undrawn steps between two dots, scaled with the width of the drawing: dash 2 gives 4 at a width
// of 960. The division truncates, so dash 1 at a width of 400 gives 0 and DrawDash sets a dot at
// every step.
long long TAstrologyGraph::DotGap(int dash) const {
  return dash <= 0 ? 0 : std::max(0LL, static_cast<long long>(RealRectWidth) * dash / 480);
}

void TAstrologyGraph::DrawJoinedDots(host::TMeasuringCanvas& measuring, long long x1, long long y1, int dx, int dy,
                                     long long length, long long period, long long window) {
  // The dots drawn lie at multiples of the period and inside the window, one run of them:
  // the steps at which each coordinate lies within the window.
  long long lo = 0, hi = length;
  // Each pass solves |start + d * step| <= window for step and narrows lo and hi by it. With d =
  // 1, start = -70000 and a window of 65536, lo becomes 4464. A coordinate that does not move lies
  // inside throughout or rules out the whole line.
  for (const auto& [start, d] : {std::pair{x1, dx}, std::pair{y1, dy}}) {
    if (d == 0) {
      if (std::llabs(start) > window) return;
      continue;
    }
    lo = std::max(lo, d > 0 ? -window - start : start - window);
    hi = std::min(hi, d > 0 ? window - start : start + window);
  }
  if (lo > hi) return;
  // The walk counts its dots from step 0, so lo is rounded up and hi down to a multiple of the
  // period: lo 5, hi 22 and period 4 give 8 and 20. With no multiple between them there is no dot.
  const long long first = (lo + period - 1) / period * period, last = hi / period * period;
  if (first > last) return;
  // Every dot leaves the same ink moved along the line: the first and the last dot, drawn
  // as the walk draws them, span them all.
  host::TMeasuringCanvas ends(static_cast<const host::TCanvas&>(measuring));
  ends.MoveTo(measuring.PenPos().x, measuring.PenPos().y);
  {
    // DrawPoint reaches its canvas through MeasuringCanvas, so that is pointed at the scratch
    // canvas for these dots. The scope must end before SetDrawColor below, which has to reach the
    // real measuring canvas.
    TFieldScope<host::TCanvas*> onEnds(MeasuringCanvas, &ends);
    for (long long step : {first, last}) DrawPoint(static_cast<int>(x1 + dx * step), static_cast<int>(y1 + dy * step));
  }
  // As the walk leaves the canvas: the pen where the last dot left it (where it was, for a
  // target whose dot moves no pen), in the dots' colour.
  measuring.MoveTo(ends.PenPos().x, ends.PenPos().y);
  SetDrawColor(CurrentColors->CurrentColor);
  const host::TRect ink = ends.Extent();
  if (!ink.Empty()) measuring.AddInk(ink);
}

// Cuts the segment at xmin, ymin, xmax and ymax in that order, each cut working on the ends the
// earlier ones left, and hands the result to DrawDash. The dots are therefore counted from the
// clipped start.
void TAstrologyGraph::DrawClip(int x1, int y1, int x2, int y2, int xmin, int ymin, int xmax,
                               int ymax, int dash) {
  if (NoCoord({x1, y1, x2, y2, xmin, ymin, xmax, ymax})) return;
  // Within +-2^30 the products below stay inside 64 bits.
  auto lim = [](int v) { return std::clamp<long long>(v, -(1LL << 30), 1LL << 30); };
  long long X1 = lim(x1), Y1 = lim(y1), X2 = lim(x2), Y2 = lim(y2);
  xmin = static_cast<int>(lim(xmin));
  ymin = static_cast<int>(lim(ymin));
  xmax = static_cast<int>(lim(xmax));
  ymax = static_cast<int>(lim(ymax));
  // A segment parallel to an edge it crosses has no divisor: it is not drawn.
  if (X1 < xmin) {
    if (X2 == X1) return;
    // The crossing with the edge by similar triangles. From (-10,0) to (10,20) with xmin 0: 0 - 20
    // * (-10) / 20 = 10, so the segment now starts at (0,10). X1 is changed only afterwards
    // because the formula needs its old value.
    Y1 = Y1 - (Y2 - Y1) * (X1 - xmin) / (X2 - X1);
    X1 = xmin;
  }
  if (X2 < xmin) {
    if (X2 == X1) return;
    Y2 = Y2 - (Y1 - Y2) * (X2 - xmin) / (X1 - X2);
    X2 = xmin;
  }
  if (Y1 < ymin) {
    if (Y2 == Y1) return;
    X1 = X1 - (X2 - X1) * (Y1 - ymin) / (Y2 - Y1);
    Y1 = ymin;
  }
  if (Y2 < ymin) {
    if (Y2 == Y1) return;
    X2 = X2 - (X1 - X2) * (Y2 - ymin) / (Y1 - Y2);
    Y2 = ymin;
  }
  if (xmax < X1) {
    if (X2 == X1) return;
    Y1 = Y1 + (xmax - X1) * (Y2 - Y1) / (X2 - X1);
    X1 = xmax;
  }
  if (xmax < X2) {
    if (X2 == X1) return;
    Y2 = Y2 + (xmax - X2) * (Y1 - Y2) / (X1 - X2);
    X2 = xmax;
  }
  if (ymax < Y1) {
    if (Y2 == Y1) return;
    X1 = X1 + (ymax - Y1) * (X2 - X1) / (Y2 - Y1);
    Y1 = ymax;
  }
  if (ymax < Y2) {
    if (Y2 == Y1) return;
    X2 = X2 + (ymax - Y2) * (X1 - X2) / (Y1 - Y2);
    Y2 = ymax;
  }
  DrawDash(SumCoord(X1), SumCoord(Y1), SumCoord(X2), SumCoord(Y2), dash);
}

// The colour is selected even when the coordinates are none and nothing is drawn. The kind of
// target decides what makes a dot and whether the pen moves: kind 3 gets only a pixel.
int TAstrologyGraph::DrawPoint(int x, int y) {
  SetDrawColor(CurrentColors->CurrentColor);
  if (NoCoord({x, y})) return 1;
  const TColor c = CurrentColors->CurrentColor;
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    host::TCanvas* cv = t[i].canvas;
    const int px = ShiftCoord(x, t[i].dx), py = ShiftCoord(y, t[i].dy);
    const int px1 = ShiftCoord(px, 1), py1 = ShiftCoord(py, 1);
    switch (t[i].kind) {
      case 1: {
        // The dot is a short diagonal whose length and pen width grow with the page: a page 4960
        // wide gives 4, one under 1000 still gives 1. The old pen width is put back for the lines
        // that follow.
        int w = host::Printer().PageWidth / 1000;
        if (w < 1) w = 1;
        const int old = cv->Pen.Width;
        cv->Pen.Width = w;
        cv->MoveTo(px, py);
        cv->LineTo(ShiftCoord(px, w), ShiftCoord(py, w));
        cv->Pen.Width = old;
        break;
      }
      case 2: {
        cv->SetPixel(px, py, c);
        TChartSettings* cs = theCS();
        if (cs && cs->DrawPointAsLine) {
          cv->MoveTo(px, py);
          cv->LineTo(px1, py);
        }
        break;
      }
      case 3:
        cv->SetPixel(px, py, c);
        break;
      case 4:
        cv->MoveTo(px, py);
        cv->LineTo(px1, py1);
        break;
      default:
        cv->SetPixel(px, py, c);
        cv->MoveTo(px, py);
        cv->LineTo(px1, py1);
        break;
    }
  }
  return 1;
}

void TAstrologyGraph::DrawSpot(int x, int y) {
  if (NoCoord({x, y})) return;
  DrawPoint(x, y);
  DrawPoint(x, SumCoord(y - 1LL));
  DrawPoint(SumCoord(x - 1LL), y);
  DrawPoint(SumCoord(x + 1LL), y);
  DrawPoint(x, SumCoord(y + 1LL));
}

// Both corners belong to the block, hence the 1 added on the right and at the bottom: x from 10 to
// 12 goes to FillRect as 10 and 13. DrawBox counts on this for its strips.
void TAstrologyGraph::DrawBlock(int x1, int y1, int x2, int y2) {
  const TColor c = CurrentColors->CurrentColor;
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    t[i].canvas->Brush.SetColor(c);
    t[i].canvas->FillRect(ShiftCoord(x1, t[i].dx), ShiftCoord(y1, t[i].dy), ShiftCoord(x2, 1LL + t[i].dx),
                          ShiftCoord(y2, 1LL + t[i].dy));
  }
}

// Four strips that do not overlap: the sides begin below the top strip and end above the bottom
// one. For (0,0) to (99,49) with fw 2 and fh 3, the top takes rows 0 to 2, the sides rows 3 to 46
// in columns 0 to 1 and 98 to 99, the bottom rows 47 to 49.
void TAstrologyGraph::DrawBox(int x1, int y1, int x2, int y2, int fw, int fh) {
  if (NoCoord({x1, y1, x2, y2})) return;
  const long long X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
  DrawBlock(x1, y1, x2, SumCoord(Y1 + fh - 1));
  DrawBlock(x1, SumCoord(Y1 + fh), SumCoord(X1 + fw - 1), SumCoord(Y2 - fh));
  DrawBlock(SumCoord(X2 - fw + 1), SumCoord(Y1 + fh), x2, SumCoord(Y2 - fh));
  DrawBlock(x1, SumCoord(Y2 - fh + 1), x2, y2);
}

void TAstrologyGraph::DrawRectangle(int x1, int y1, int x2, int y2) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i)
    t[i].canvas->FrameRect(ShiftCoord(x1, t[i].dx), ShiftCoord(y1, t[i].dy), ShiftCoord(x2, t[i].dx),
                           ShiftCoord(y2, t[i].dy));
}

// Turns centre and radii into the box DrawEllipse takes: centre 100 and radius 30 give 70 to 130.
// The size of the drawing limits the radii, not the centre.
void TAstrologyGraph::DrawCircle(int cx, int cy, int rx, int ry) {
  if (NoCoord({cx, cy, rx, ry})) return;
  if (rx >= Width) rx = Width - 1;
  if (ry >= Height) ry = Height - 1;
  const long long X = cx, Y = cy;
  DrawEllipse(SumCoord(X - rx), SumCoord(Y - ry), SumCoord(X + rx), SumCoord(Y + ry));
}

void TAstrologyGraph::DrawFilledCircle(int cx, int cy, int rx, int ry) {
  if (NoCoord({cx, cy, rx, ry})) return;
  if (rx >= Width) rx = Width - 1;
  if (ry >= Height) ry = Height - 1;
  const long long X = cx, Y = cy;
  DrawFilledEllipse(SumCoord(X - rx), SumCoord(Y - ry), SumCoord(X + rx), SumCoord(Y + ry));
}

// Works in two parts: first the off-screen targets, as one arc or as a polyline, then the targets
// of kind 2 and 3 with an arc of their own. Each arc has equal start and end points, which makes
// it a full ellipse.
void TAstrologyGraph::DrawEllipse(int x1, int y1, int x2, int y2) {
  if (NoCoord({x1, y1, x2, y2})) return;
  const int cx = SumCoord((static_cast<long long>(x1) + x2) / 2), cy = SumCoord((static_cast<long long>(y1) + y2) / 2);
  const int a = SumCoord((static_cast<long long>(x2) - x1) / 2), b = SumCoord((static_cast<long long>(y2) - y1) / 2);
  if (OffScreenTarget()) {
    if (Width < 1000 && (MetafileCanvas || BitmapCanvas)) {
      // One closed arc on each of the metafile and the bitmap canvas; a measuring run notes it
      // instead, in the drawing's own pixels.
      if (MeasuringCanvas)
        MeasuringCanvas->Arc(x1, y1, x2, y2, 0, cy, 0, cy);
      else
        for (host::TCanvas* cv : {MetafileCanvas, BitmapCanvas})
          if (cv)
            cv->Arc(ShiftCoord(x1, Left), ShiftCoord(y1, Top), ShiftCoord(x2, Left), ShiftCoord(y2, Top), Left,
                    ShiftCoord(cy, Top), Left, ShiftCoord(cy, Top));
    } else {
      // A polyline of 1441 points, twice round, through every target.
      int px = SumCoord(static_cast<long long>(cx) + a), py = cy;
      for (int i = 0; i <= 1440; ++i) {
        const double t = i * 0.5 * std::numbers::pi / 180.0;
        // The added 0.5 lets the truncated offset reach the full radius: with a = 10 the first
        // point lies at 10.5, cut to 10. The pair px, py starts there too, so the first piece has
        // no length.
        const int nx = SumCoord(cx + static_cast<long long>(TruncPixels(std::cos(t) * (a + 0.5))));
        const int ny = SumCoord(cy + static_cast<long long>(TruncPixels(std::sin(t) * (b + 0.5))));
        DrawLineDash(px, py, nx, ny);
        px = nx;
        py = ny;
      }
    }
  }
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    if (t[i].kind != 2 && t[i].kind != 3) continue;
    int X2 = x2, Y2 = y2;
    if (X2 > Width - 1) X2 = Width - 1;
    if (Y2 > Height - 1) Y2 = Height - 1;
    const int sy = TruncPixels((static_cast<long long>(y1) + Y2) * 0.5);
    t[i].canvas->Arc(x1, y1, X2, Y2, 0, sy, 0, sy);
  }
}

void TAstrologyGraph::DrawFilledEllipse(int x1, int y1, int x2, int y2) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i)
    t[i].canvas->Ellipse(ShiftCoord(x1, t[i].dx), ShiftCoord(y1, t[i].dy), ShiftCoord(x2, t[i].dx),
                         ShiftCoord(y2, t[i].dy));
}

// The escapement is in tenths of a degree, 45.5 becoming 455, and stays set in the canvas's font
// after the text is written.
void TAstrologyGraph::RotatedText(host::TCanvas* canvas, const std::string& text, int x, int y,
                                  double angle) {
  if (!canvas) return;
  canvas->Font.Escapement = TruncPixels(angle * 10);
  canvas->TextOut(x, y, text);
}
