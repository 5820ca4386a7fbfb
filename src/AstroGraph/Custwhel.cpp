// TCustomWheel: geometry, rings, belts, centre markers, background disc, placement and
// the property accessors.
#include "AstroGraph/Custwhel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AstroGraph/Glyphfonts.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Harmonic tick rings are limited to this many ticks (a tiny harmonic number would ask
// for millions).
constexpr int kMaxHarmonicTicks = 3600;

int Offset(double scale, double trig) {
  return host::PixelCoord(scale * trig);
}

// The kNoCoord marker is passed on untouched; adding the centre would turn it into an
// ordinary-looking coordinate.
int AddOffset(int centre, int offset) {
  if (offset == host::kNoCoord) return host::kNoCoord;
  return centre + offset;
}

// The five-degree ring serves these planes; the others show their sub-cusp grid.
bool FiveDegreePlane(TPlaneType plane) {
  // Plane 8 is left out on purpose of the ranges: MarksWheelExt sends it to the sub-cusp grid with
  // degree marks on as well.
  if (plane <= 7) return true;
  if (plane >= 9 && plane <= 20) return true;
  return plane == 27 || plane == 30 || plane == 31 || plane == 32 || plane == 35 || plane == 36;
}

}  // namespace

// Screen y grows downwards, so angles run clockwise from the right: centre (200, 200), both scales
// 100 and 90 degrees give (200, 300), below the centre.
TWheelPoint WheelPolarPoint(int cx, int cy, double scaleX, double scaleY, double tDegrees) {
  const double t = tDegrees * kDegToRad;
  return {AddOffset(cx, Offset(scaleX, std::cos(t))), AddOffset(cy, Offset(scaleY, std::sin(t)))};
}

TCustomWheel::TCustomWheel(host::TComponent* owner) : TAstrologyGraph(owner) {
  // BCDims stays null until other code supplies a record, so each method here that reads it tests
  // it first.
  BCDims = nullptr;
  ExternalWheelDesign = false;
  ShowDesignedAreas = false;
  OnlyTightAspects = false;
  TightAspectType = tatPercentOfOrb;
  ShowSolidPromil = 400;
  TightAspectsPromil = 250.0;
  SymbolFillWheel = false;
  for (host::TFontDesc* f : {&FontOfObjectGlyph, &FontOfZodiacGlyph, &FontOfAspectGlyph}) {
    f->Name = kFamilyOrvanumOriginal;
    f->CharSet = 1;
  }
  InitTCustomWheel();
}

// The layout record belongs to its layout model.
TCustomWheel::~TCustomWheel() { BCDims = nullptr; }

void TCustomWheel::InitTCustomWheel() {
  StartHousesAtPointZodiac = shapzHouseChart;
  StartHousesAtPoint = starthouses1Cusp;
  ShowHiddenGlyphIfActiveObj = false;
}

// Here r is a fraction of the wheel radii: r = 0.5 with RadiusX = 200 reaches 100 pixels sideways.
// The two radii are scaled separately.
TWheelPoint TCustomWheel::P(double r, double t) const {
  return WheelPolarPoint(CenterX, CenterY, r * RadiusX, r * RadiusY, t);
}

// ---- Circles ----

void TCustomWheel::WheelsDrawCircle(double r, TColor colour, double penWidth) {
  // The width is cut to a whole number, so 1.9 draws as 1. It is not put back afterwards, and
  // later lines inherit it unless they set their own.
  SetPenWidth(static_cast<int>(penWidth));
  SetDrawColor(colour);
  SetPenColor(colour);
  SetBrushColor(WhiteBackground ? clBlack : clWhite);
  DrawCircle(CenterX, CenterY, host::PixelCoord(r * RadiusX), host::PixelCoord(r * RadiusY));
}

void TCustomWheel::WheelsDrawFilledCircle(double r, TColor pen, TColor brush, double penWidth) {
  SetPenWidth(static_cast<int>(penWidth));
  SetPenColor(pen);
  SetBrushColor(brush);
  DrawFilledCircle(CenterX, CenterY, host::PixelCoord(r * RadiusX), host::PixelCoord(r * RadiusY));
}

// ---- Tick rings ----

void TCustomWheel::MarksWheel(TChartObjects* chart, TPlaneType plane, double* angles, double start,
                              double r, double lengthOut, double lengthIn, bool degreeMarks,
                              TColor colour, double penWidth) {
  // Long, medium and short ticks get 100, 60 and 35 percent of the given lengths.
  MarksWheelExt(chart, plane, angles, start, r, lengthOut, lengthIn, degreeMarks, 100, 60, 35,
                colour, penWidth);
}

void TCustomWheel::MarksWheelExt(TChartObjects* chart, TPlaneType plane, double* /*angles*/,
                                 double start, double r, double lengthOut, double lengthIn,
                                 bool degreeMarks, double pL, double pM, double pS, TColor colour,
                                 double penWidth) {
  // Each tick crosses r, reaching outwards and inwards by its share of the two lengths. With r =
  // 1.0, lengthOut = 0.05 and pS = 35, a short tick ends at 1.0175.
  const double outerL = r + lengthOut * pL / 100, innerL = r - lengthIn * pL / 100;
  const double outerM = r + lengthOut * pM / 100, innerM = r - lengthIn * pM / 100;
  const double outerS = r + lengthOut * pS / 100, innerS = r - lengthIn * pS / 100;
  double s = start - GetChartDrawRelativeShift() - (chart ? chart->FPlanetaricRelativeShift : 0.0);
  if (GetChartDrawClokwise()) s = TAstroUtil::Mod360(-s);
  // Harmonic numbers of 0 or less (or not numbers) make no harmonic ring.
  const double n = chart ? chart->getNHarmonic() : 0.0;
  // This n > 0 test must stay ahead of the division by n further down.
  const bool harmonic = chart && chart->getHarmonicChart() && n > 0;

  // Two zero lengths, the defaults in TBaseChartDims, mean no ring at all; the pen width is then
  // left as the caller had it.
  if (lengthOut == 0 && lengthIn == 0) return;
  SetPenWidth(static_cast<int>(penWidth));

  // Turns a zodiac value into a screen angle. With s = 0, value 0 lies at 180 degrees, the left
  // edge, and value 30 at 150, the lower left, so values run anticlockwise on the screen.
  auto tick = [&](double v, double outer, double inner, int dash) {
    const double t = TAstroUtil::Mod360(s + 180 - v);
    const TWheelPoint a = P(outer, t), b = P(inner, t);
    DrawDash(a.x, a.y, b.x, b.y, dash);
  };
  // With colours off but not in black and white, minor ticks are set apart by a dash style
  // instead.
  const bool greyDash = !CurrentColors->UseColors && !BlackAndWhite;
  auto subCuspRing = [&]() {
    SetDrawColor(CurrentColors->Foreground);
    // Takes the odd entries 1 to 143 of the chart's sub-cusp values. Every sixth tick is long,
    // which makes twelve long ones; i = 6 reads entry 13, or stands at 30 degrees without a chart.
    for (int i = 0; i < 72; ++i) {
      // Without a chart the grid is the even one of 5 degrees.
      const double v = chart ? chart->GetCuspSecDwLongVal(2 * i + 1) : i * 5.0;
      const bool longTick = i % 6 == 0;
      const int dash = (i % 5 != 0 && greyDash) ? 2 : 0;
      tick(v, longTick ? outerL : outerS, longTick ? innerL : innerS, dash);
    }
  };

  // Picks the ring. Without degree marks or a harmonic the plane decides between the five-degree
  // ring and the sub-cusp grid. Otherwise plane 8 keeps the grid and the rest get single degrees
  // or harmonic steps, so a harmonic chart has its ring even when degreeMarks is false.
  if (!degreeMarks && !harmonic) {
    if (FiveDegreePlane(plane)) {
      SetDrawColor(colour);
      for (int i = 0; i < 72; ++i) {
        // Long ticks fall on 0, 10, 20 and so on, short ones on the fives between.
        const bool longTick = i % 2 == 0;
        tick(i * 5.0, longTick ? outerL : outerS, longTick ? innerL : innerS, 0);
      }
    } else {
      subCuspRing();
    }
  } else if (plane == 8) {
    subCuspRing();
  } else {
    int count = 360;
    double step = 1.0;
    if (harmonic) {
      // A harmonic of 7 gives trunc(51.43) = 51 ticks, the last at 350 degrees. A harmonic above
      // 360 gives none.
      const double c = std::trunc(360.0 / n);
      // The limit is tested on the double, before the cast, because a value too big for int has no
      // defined conversion. For n = 0.01 the count 36000 is cut to 3600, and the ticks then span
      // 36 degrees.
      count = c > kMaxHarmonicTicks ? kMaxHarmonicTicks : static_cast<int>(c);
      step = n;
    }
    SetDrawColor(colour);
    for (int i = 0; i < count; ++i) {
      // Multiplying afresh keeps rounding errors from adding up around the ring. The 10 and 5
      // tests below count ticks, not degrees, so in a harmonic ring every tenth tick is long
      // whatever its angle.
      const double v = i * step;
      if (i % 10 == 0)
        tick(v, outerL, innerL, 0);
      else if (i % 5 == 0)
        tick(v, outerM, innerM, 0);
      else
        tick(v, outerS, innerS, greyDash ? 2 : 0);
    }
  }
  // Later drawing can count on a pen of 1 after a ring, but not after the early return above.
  SetPenWidth(1);
}

// ---- Position arrows ----

void TCustomWheel::PlanetPosArrow(double r1, double r2, double angle, TColor colour) {
  PlanetPosArrowArc(r1, r2, 30.0, angle, colour);
}

void TCustomWheel::PlanetPosArrowArc(double r1, double r2, double w, double t, TColor colour) {
  SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : colour);
  const int dash = CurrentColors->UseColors ? 0 : 1;
  // The tip uses radii one pixel shorter, which holds it just inside the circle at r1.
  const TWheelPoint a = WheelPolarPoint(CenterX, CenterY, (RadiusX - 1) * r1, (RadiusY - 1) * r1, t);
  const TWheelPoint b = P(r2, t);
  // A centre of (0, 0) makes these plain pixel offsets, which are then subtracted from the point
  // at r2.
  const TWheelPoint up = WheelPolarPoint(0, 0, (r1 - r2) * RadiusX, (r1 - r2) * RadiusY, t + w);
  const TWheelPoint dn = WheelPolarPoint(0, 0, (r1 - r2) * RadiusX, (r1 - r2) * RadiusY, t - w);
  const TWheelPoint cp{b.x - up.x, b.y - up.y}, cm{b.x - dn.x, b.y - dn.y};
  DrawDash(a.x, a.y, cp.x, cp.y, dash);
  DrawDash(a.x, a.y, cm.x, cm.y, dash);
  DrawDash(cp.x, cp.y, cm.x, cm.y, dash);
}

// ---- Belts ----

void TCustomWheel::ZodiacBelt(TCoordinateGroup angleKind, TCoordinateGroup glyphKind, double r1,
                              double r2, bool sectorLines, bool glyphs, int align, double scale,
                              double* A, double* B, TColor colour, bool filled) {
  // X supplies the divider lines and the glyph positions; both arrays are read at 1 to 12. Filling
  // takes its sector middles from A whichever array X is, so a filled belt is refused without A.
  double* X = angleKind == 0 ? A : B;
  if (!X || (filled && !A)) return;
  const TInternalColors& cs = *CurrentColors;
  auto sectorColour = [&](int k) {
    if (BlackAndWhite) return cs.PlainBackground;
    return glyphKind == 0 ? cs.ColorTable[TInternalColors::kSign + k]
                          : cs.ColorTable[TInternalColors::kHouse + k];
  };
  auto fillSector = [&](int from, int to, int k) {
    // The fill is done on the control's own surface only.
    if (!Visible) return;
    // The fill starts at the middle of the sector, halfway between the circles, to keep clear of
    // the border lines.
    const TWheelPoint m = P((r1 + r2) / 2, TAstroUtil::Midpoint(A[from], A[to]));
    host::TCanvas& c = Canvas();
    c.Brush.SetColor(sectorColour(k));
    // The fill spreads until it meets the border colour, so the circles and dividers must already
    // be drawn in exactly this colour.
    c.FloodFill(m.x, m.y, colour, host::fsBorder);
  };

  if (filled) {
    // Both circles come before any fill, since they are its inner and outer limits.
    WheelsDrawCircle(r1, colour, 1.0);
    WheelsDrawCircle(r2, colour, 1.0);
  }
  for (int j = 1; j <= 12; ++j) {
    SetDrawColor(colour);
    if (sectorLines) {
      const TWheelPoint a = P(r1, X[j]), b = P(r2, X[j]);
      DrawLineDash(a.x, a.y, b.x, b.y);
    }
    if (filled && j > 1) fillSector(TAstroUtil::Mod12(j - 1), TAstroUtil::Mod12(j), j - 1);
    if (filled && j == 12) fillSector(12, 1, 12);
  }

  if (glyphs) {
    for (int i = 1; i <= 12; ++i) {
      // Mod12 wraps the index, so sector 12 runs from entry 12 to entry 1.
      const double l = X[TAstroUtil::Mod12(i)], m = X[TAstroUtil::Mod12(i + 1)];
      double o = TAstroUtil::Midpoint(l, m);
      // Scale and font are chosen before TextWidth is called below, because the measured width
      // depends on them.
      if (glyphKind == 0) {
        SetZodiacSignGlyphScale(scale);
        UseZodiacGlyphFont(false);
      } else {
        SetHousesGlyphScale(scale);
        UseHousesGlyphFont(false);
      }
      if (align > 0) {
        // Turns about half the width of an "A" into an angle at the belt's mean radius. A width of
        // 20 at 180 pixels gives w = 10.4 / 180 = 0.058 and u of about 3.3 degrees. A w outside -1
        // to 1, or not a number, gives 0, as asin has no answer there.
        const double w = TextWidth("A") * 0.52 / ((r1 + r2) * RadiusX * 0.5);
        const double u = (w >= -1 && w <= 1) ? std::asin(w) / kDegToRad : 0.0;
        // Measures both sector borders with the middle placed at 180, so the comparisons below do
        // not trip over the jump from 360 to 0. With l = 30, m = 0 and o = 15, s1 is 195 and s2 is
        // 165.
        const double s1 = TAstroUtil::Mod360(180 + l - o), s2 = TAstroUtil::Mod360(180 + m - o);
        if (align == 1) {
          // Alignment 1 moves the glyph to border l, inset by u: with s1 = 195 and u = 3.3, e is
          // 191.7 and o becomes 26.7. If e is no longer between the middle and the border, the
          // sector is too narrow and the glyph stays centred.
          const double e = TAstroUtil::Mod360(s1 - u);
          if (180 < e && e <= s1) o = TAstroUtil::Mod360(l - u);
        } else if (align == 2) {
          // Alignment 2 does the same at border m: s2 = 165 gives e = 168.3, and o becomes 3.3.
          const double e = TAstroUtil::Mod360(s2 + u);
          if (s2 <= e && e < 180) o = TAstroUtil::Mod360(m + u);
        }
      }
      // On a filled belt the sector may already have the glyph's own colour, which would hide it,
      // so the border colour is used.
      TColor c;
      if (BlackAndWhite)
        c = cs.Foreground;
      else if (filled)
        c = colour;
      else
        c = glyphKind == 0 ? cs.ColorTable[TInternalColors::kSign + i]
                           : cs.ColorTable[TInternalColors::kHouse + i];
      SetDrawColor(c);
      const TWheelPoint g = P((r1 + r2) / 2, o);
      if (glyphKind == 0) {
        SetZodiacSignGlyphScale(scale);
        DrawSign(i, g.x, g.y, false);
        FontOrientation = 0;
      } else {
        SetTurtleScale(scale);
        SetHousesGlyphScale(scale);
        DrawHouse(i, g.x, g.y, false);
      }
    }
  }
  FontOrientation = 0;
}

void TCustomWheel::FilledZodiacBelt(TCoordinateGroup kind, double r1, double r2, bool glyphs,
                                    double scale, double* A, double* B, TColor colour,
                                    bool fillCentre) {
  // The kind decides which array is needed: A for kind 0, B for the others.
  if ((kind == 0 && !A) || (kind != 0 && !B)) return;
  host::TCanvas& c = Canvas();
  const TInternalColors& cs = *CurrentColors;
  auto box = [&](double f, int& x1, int& y1, int& x2, int& y2) {
    // Here f counts from the far edge of the control, not from the wheel's centre: a width of 400
    // and f = 0.9 span 40 to 360, and f = 0.5 shrinks to a point.
    x1 = host::PixelCoord(Width * (1 - f));
    y1 = host::PixelCoord(Height * (1 - f));
    x2 = host::PixelCoord(Width * f);
    y2 = host::PixelCoord(Height * f);
  };
  auto direction = [&](int k) {
    // A is mirrored because the sine is negated below: an entry of 90 becomes 270 and ends up
    // under the centre, just where P puts 90 degrees. B is used as it stands.
    const double a = (kind == 0 ? TAstroUtil::Mod360(360 - A[TAstroUtil::Mod12(k)])
                                : B[TAstroUtil::Mod12(k)]) *
                     kDegToRad;
    // The pie needs just a direction from the centre, so the 100 pixels are an arbitrary length
    // and not the radius.
    return TWheelPoint{AddOffset(Width / 2, Offset(100, std::cos(a))),
                       AddOffset(Height / 2, -Offset(100, std::sin(a)))};
  };
  int x1, y1, x2, y2;
  box(r1, x1, y1, x2, y2);
  c.Pen.Color = colour;
  for (int k = 1; k <= 12; ++k) {
    // At k = 12 the end direction asks for entry 13, which Mod12 turns into 1 and so closes the
    // circle.
    const TWheelPoint s = direction(k), e = direction(k + 1);
    c.Brush.SetColor(BlackAndWhite ? cs.PlainBackground : cs.ColorTable[TInternalColors::kSign + k]);
    c.Pie(x1, y1, x2, y2, s.x, s.y, e.x, e.y);
  }
  if (glyphs) {
    for (int k = 1; k <= 12; ++k) {
      if (kind == 0) {
        const double o = TAstroUtil::Midpoint(A[k], A[TAstroUtil::Mod12(k + 1)]);
        SetZodiacSignGlyphScale(scale);
        // Turns each sign glyph to its own place on the belt; the orientation is put back to 0
        // after the loop so that later text stands upright.
        SetFontOrientation(o);
        const TWheelPoint g = P((r1 + r2) / 2, o);
        DrawSign(k, g.x, g.y, false);
      } else if (B) {
        SetTurtleScale(scale);
        const TWheelPoint g = P((r1 + r2) / 2, TAstroUtil::Midpoint(B[k], B[TAstroUtil::Mod12(k + 1)]));
        DrawHouse(k, g.x, g.y, false);
      }
    }
    if (kind == 0) SetFontOrientation(0);
  }
  // The pies reach the centre, and this ellipse covers their points to leave a ring. Painted any
  // earlier, it would disappear under them.
  if (fillCentre) {
    box(r2, x1, y1, x2, y2);
    c.Brush.SetColor(cs.PlainBackground);
    c.Ellipse(x1, y1, x2, y2);
  }
}

// ---- Centre markers and background ----

void TCustomWheel::DrawCenterMarkerStart(double r, TColor line, TColor fill, double circlePen,
                                         double crossPen) {
  SetPenWidth(static_cast<int>(crossPen));
  SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : line);
  const int ry = host::PixelCoord(r * RadiusY), rx = host::PixelCoord(r * RadiusX);
  // The lower arm is twice as long as the upper: r = 0.04 with RadiusY = 250 goes 10 pixels up and
  // 20 down.
  DrawLine(CenterX, CenterY - ry, CenterX, CenterY + host::PixelCoord(2 * r * RadiusY));
  DrawLine(CenterX - rx, CenterY, CenterX + rx, CenterY);
  WheelsDrawCircle(r, line, circlePen);
  WheelsDrawFilledCircle(2.4 * r, fill, fill, circlePen);
}

void TCustomWheel::DrawCenterMarker(double r, TColor line, TColor fill, double circlePen,
                                    double crossPen) {
  // The filled disc has to precede the cross, which it would cover. No colour is set for the cross
  // lines, so they depend on the one that WheelsDrawCircle leaves behind.
  WheelsDrawCircle(r, line, circlePen);
  WheelsDrawFilledCircle(r, line, fill, circlePen);
  SetPenWidth(static_cast<int>(crossPen));
  const int ry = host::PixelCoord(r * RadiusY), rx = host::PixelCoord(r * RadiusX);
  DrawLine(CenterX, CenterY - ry, CenterX, CenterY + ry);
  DrawLine(CenterX - rx, CenterY, CenterX + rx, CenterY);
}

void TCustomWheel::ClearAll() {
  SetPenColor(CurrentColors->Background);
  SetBrushColor(CurrentColors->Background);
  // A printout gets no background disc; pen and brush have still been set by then.
  if (Printing) return;
  if (Visible) Canvas().Ellipse(1, 1, Width - 1, Height - 1);
  // The control's canvas starts at its own corner, while the bitmap needs Left and Top added to
  // put the disc in the same place.
  if (BitmapCanvas) BitmapCanvas->Ellipse(1 + Left, 1 + Top, Width - 1 + Left, Height - 1 + Top);
}

void TCustomWheel::DrawOutlineRing(TChartObjects* chart, TPlaneType plane, double* signAngles,
                                   double start) {
  const TBaseChartDims* d = BCDims;
  if (!d) return;
  // Ticks and circle are independent: the ticks vanish when both lengths are 0, the circle follows
  // its switch and is drawn over them.
  MarksWheel(chart, plane, signAngles, start, d->RadiusOutline, d->RadiusMaxDifOutline,
             d->RadiusMinDifOutline, d->DegreeTypeOutline, d->OutlineKreski, 1.0);
  if (d->ShowCircleOutline) WheelsDrawCircle(d->RadiusOutline, d->OutlineCircle, d->OutlineCircleWidth);
}

void TCustomWheel::DrawAspectsRing(TChartObjects* chart, TPlaneType plane, double* signAngles,
                                   double start) {
  const TBaseChartDims* d = BCDims;
  if (!d) return;
  // Same scheme as the outline ring, with the radius, lengths and colours of the aspects circle.
  MarksWheel(chart, plane, signAngles, start, d->RadiusAspectsCircle, d->RadiusMaxDifAspects,
             d->RadiusMinDifAspects, d->DegreeTypeAspects, d->AspectsKreski, 1.0);
  if (d->ShowCircleAspects)
    WheelsDrawCircle(d->RadiusAspectsCircle, d->AspectsCircle, d->AspectsCircleWidth);
}

void TCustomWheel::ShowAspectsToAxesOf(TChartObjects* chart, bool on) {
  if (!chart) return;
  // The flag is on just while the objects change; at the end it is set to false, not to its
  // earlier value.
  chart->SetChangeSavedState(true);
  if (on) {
    for (int k : {19, 20, 21, 22}) chart->ActivateObject(k);
  } else {
    // Switching off also drops objects 23 and 24, which switching on does not bring back.
    for (int k : {23, 24, 19, 20, 21, 22}) chart->DeactivateObject(k);
  }
  chart->SetChangeSavedState(false);
}

void TCustomWheel::PlaceWheel(int width, int height) {
  // Fits the largest centred square with 4 pixels to spare: 400 by 300 gives a side of 296 at left
  // 52, top 2. Tiny or negative sizes end at a side of 1.
  int side = std::min(width, height) - 4;
  if (side < 1) side = 1;
  const int left = width > side ? (width - side) / 2 : 0;
  const int top = height > side ? (height - side) / 2 : 0;
  SetBounds(left, top, side, side);
}

// ---- Accessors ----

bool TCustomWheel::GetShowAspects() { return BCDims ? BCDims->ShowAspects : false; }

// Aspects and rulership exclude each other: turning one on turns the other off. Turning one off
// leaves the other alone, so both may be off.
void TCustomWheel::SetShowAspects(bool value) {
  if (BCDims) {
    BCDims->SetShowAspects(value);
    if (value) BCDims->SetShowRulership(false);
  }
  Invalidate();
}

bool TCustomWheel::GetShowRulership() { return BCDims ? BCDims->ShowRulership : false; }

void TCustomWheel::SetShowRulership(bool value) {
  if (BCDims) {
    BCDims->SetShowRulership(value);
    if (value) BCDims->SetShowAspects(false);
  }
  Invalidate();
}

void TCustomWheel::SetWidth(int value) {
  // Each of these four setters changes one value and hands the current other three back to
  // SetBounds.
  SetBounds(Left, Top, value, Height);
  Invalidate();
}
void TCustomWheel::SetHeight(int value) {
  SetBounds(Left, Top, Width, value);
  Invalidate();
}
void TCustomWheel::SetLeft(int value) {
  SetBounds(value, Top, Width, Height);
  Invalidate();
}
void TCustomWheel::SetTop(int value) {
  SetBounds(Left, value, Width, Height);
  Invalidate();
}

double TCustomWheel::GetChartDrawRelativeShift() const {
  // The fallback of 0 lets tick rings be drawn before a layout record exists.
  return BCDims ? BCDims->ChartDrawRelativeShift : 0.0;
}

bool TCustomWheel::GetChartDrawClokwise() const { return BCDims ? BCDims->ChartDrawClokwise : false; }

// Without a layout record there is nothing to store.
void TCustomWheel::SetChartDrawRelativeShift(double value) {
  if (BCDims) BCDims->SetChartDrawRelativeShift(value);
  Invalidate();
}

void TCustomWheel::SetChartDrawClokwise(bool value) {
  // The record's own setter repaints only while AutoComponentUpdate is set, so the repaint is
  // requested here in either case.
  if (BCDims) BCDims->SetChartDrawClokwise(value);
  Invalidate();
}

bool TCustomWheel::GetSymbolFillWheel() { return SymbolFillWheel; }

void TCustomWheel::SetSymbolFillWheel(bool value) {
  SymbolFillWheel = value;
  Invalidate();
}

void TCustomWheel::SetStartHousesAtPointZodiac(TStartHousesAtPointZodiac value) {
  StartHousesAtPointZodiac = value;
  Invalidate();
}

void TCustomWheel::SetStartHousesAtPoint(TStartHousesAtPoint value) {
  StartHousesAtPoint = value;
  Invalidate();
}

void TCustomWheel::SetShowHiddenGlyphIfActiveObj(bool value) {
  ShowHiddenGlyphIfActiveObj = value;
  Invalidate();
}

void TCustomWheel::SetShowSolidPromil(int value) {
  // Stored without a range check, so the caller must pass a sensible value.
  ShowSolidPromil = value;
  Invalidate();
}

void TCustomWheel::SetOnlyTightAspects(bool value) {
  // Unlike the setters above, this one and the two below skip the repaint when nothing changes.
  if (OnlyTightAspects == value) return;
  OnlyTightAspects = value;
  Invalidate();
}

void TCustomWheel::SetTightAspectType(TTightAspectType value) {
  if (TightAspectType == value) return;
  TightAspectType = value;
  Invalidate();
}

void TCustomWheel::SetTightAspectsPromil(double value) {
  // The comparison is exact, so even a tiny difference is stored and repainted.
  if (TightAspectsPromil == value) return;
  TightAspectsPromil = value;
  Invalidate();
}
