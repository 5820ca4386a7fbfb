// Object glyphs, their position marks and the aspect lines of a multi-wheel.
#include <cmath>
#include <cstdio>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Chartsettings.h"
#include "platform/Canvas.h"

namespace {

// Draws a belt's object glyphs, the marks at their true positions, and the aspect lines within one
// chart or between two. PutPlanets keeps two sets of angles apart: ObjectAngles hold the true
// positions and must be filled by AssignLongitudes first, while GlyphAngles and GlyphRadiusFactors
// are reset and then adjusted by the placement methods. Glyphs and degree numbers use the adjusted
// places; marks and aspect lines use the true ones. Pen, brush and glyph scale are state shared by
// these steps, so they are set again as the drawing moves on.
constexpr double kDeg = M_PI / 180.0;

// Truncation toward zero of a drawing value (values that are no number draw nothing).
int Trunc(double v) { return host::PixelCoord(v); }

}  // namespace

void TMultiWheel::PutMidpoints(TWheelBeltDims*) {}

// Presentation type 0 draws glyphs and marks, type 1 draws midpoint arrows instead; both need a
// chart. With any other type, or without a chart, only the glyph arrays and the glyph scale are
// reset.
void TMultiWheel::PutPlanets(TWheelBeltDims* belt) {
  if (!belt || !belt->ShowObjectGlyphs) return;
  TChartObjects* chart = belt->ChartObjects;
  const int n = TWheelBeltDims::kObjects;

  // P(a, r): the wheel's pixel rule (offsets truncated before they are added).
  auto px = [&](double a, double r) { return P(r, a).x; };
  auto py = [&](double a, double r) { return P(r, a).y; };

  // Each call starts again from the true angles, so adjustments made for an earlier drawing do not
  // add up.
  for (int k = 0; k < n; ++k) {
    belt->GlyphAngles[k] = belt->ObjectAngles[k];
    belt->GlyphRadiusFactors[k] = 1.0;
  }
  SetObjectGlyphScale(belt->ObjectGlyphFontScale);
  const bool out = belt->ObjectsFromCenter;
  // The base circle is the inner one when objects are laid out from the centre, otherwise the
  // outer one. The offsets below change sign with it, so they point into the belt: with r0 = 0.5,
  // rg is 0.6 from the centre outward, or 0.4 from the outside inward.
  const double r0 = out ? belt->R20PlanetsInnerRadius : belt->R10PlanetsOuterRadius;
  const double r04 = out ? r0 + 0.04 : r0 - 0.04;
  const double r02 = out ? r0 + 0.02 : r0 - 0.02;
  const double rg = out ? r0 + 0.1 : r0 - 0.1;
  const double rd = out ? belt->R20PlanetsInnerRadius : belt->PlanetDotsRadius;
  const bool light = WhiteBackground;
  const TColor bg = light ? clWhite : clBlack;
  TInternalColors* cc = CurrentColors ? CurrentColors : Colors;

  auto markColour = [&](int k) {
    return BlackAndWhite ? cc->Foreground : cc->ColorTable[TInternalColors::kObject + k];
  };

  if (belt->WheelPresentationType == 0 && chart) {
    const bool radial = !belt->ObjectsOnOneRadius;
    // The glyph point G(k).
    auto glyphR = [&](int k) { return radial ? belt->GlyphRadiusFactors[k] : rg; };
    // These read the glyph arrays when called, not when defined, so they give final positions only
    // after the placement step below.
    auto gpx = [&](int k) { return px(belt->GlyphAngles[k], glyphR(k)); };
    auto gpy = [&](int k) { return py(belt->GlyphAngles[k], glyphR(k)); };
    auto drawn = [&](int k) { return GlyphTakesPart(chart, k); };

    UseObjectGlyphFont(0, false);
    SetObjectGlyphScale(belt->ObjectGlyphFontScale);
    if (radial)
      PoprawPozycjeObiektowRadius(belt->R10PlanetsOuterRadius - 2.4 * belt->PosTriangleSize,
                                  belt->R20PlanetsInnerRadius + 2.4 * belt->PosTriangleSize,
                                  belt->PlanetsOuterMarginBelt, belt->PlanetsInnerMarginBelt,
                                  belt->ObjectGlyphFontScale, belt->MarginAroundGlyphScale,
                                  belt->ObjectsFromCenter, belt->PlaceGlyphsOnWheel,
                                  belt->GlyphAngles, belt->GlyphRadiusFactors,
                                  belt->AxesGlyphsVisible, chart);
    else
      PoprawPozycjeObiektow(belt->GlyphAngles, belt->AxesGlyphsVisible, chart, rg);

    // The glyphs drawn, in object order, each fitted to its cell where it has to be.
    std::vector<TDrawnGlyph> glyphs;
    // The scale before fitting. The halo step compares against it to learn whether a glyph was
    // resized, so both must use this same product.
    auto cellScale = [&](int k) { return belt->ObjectGlyphFontScale * TTFObjectGlyphScale[k] * GlyphCellScale; };
    for (int k = 0; k < n; ++k)
      if (drawn(k)) glyphs.push_back({k, gpx(k), gpy(k), cellScale(k), {}});
    // Fitting comes after placement because the list already holds the final points; from here on
    // the scale and shape are taken from the list.
    FitDrawnGlyphs(glyphs, !radial);

    SetBrushStyle(host::bsSolid);
    SetBrushColor(bg);
    SetPenColor(bg);

    const double h = GlyphHalfSize;
    // Backgrounds and halos are finished for the whole list before the first glyph is drawn, so
    // none of them can cover a neighbour's glyph. Going backwards puts lower object numbers on top
    // where they overlap.
    for (auto g = glyphs.rbegin(); g != glyphs.rend(); ++g) {
      const int k = g->object;
      belt->CurrentGlyphAngle = belt->GlyphAngles[k];
      if (belt->ObjectGlyphBackground) {
        SetBrushStyle(host::bsSolid);
        if (belt->TestGlyphBackgroundFill) {
          SetBrushColor(light ? clBlack : clWhite);
          SetPenColor(clRed);
        } else {
          SetBrushColor(bg);
          SetPenColor(bg);
        }
        DrawFilledEllipse(Trunc(g->x - h), Trunc(g->y - h), Trunc(g->x + h), Trunc(g->y + h));
      }
      if (radial && belt->ObjectGlyphHalo) {
        // A fitted glyph's halo shrinks with it.
        const double fitted = g->scale == cellScale(k) ? 1 : g->scale / cellScale(k);
        SetObjectGlyphScale(1.05 * belt->ObjectGlyphFontScale * GlyphCellScale * fitted);
        SetObjectColor(k, bg);
        DrawGlyphShape(k, g->shape, g->x, g->y, true);
      }
    }

    UseObjectGlyphFont(0, false);
    const TColor grey = BlackAndWhite ? cc->GreySoft : cc->GreyStrong;
    for (auto g = glyphs.rbegin(); g != glyphs.rend(); ++g) {
      const int k = g->object;
      belt->CurrentGlyphAngle = belt->GlyphAngles[k];
      SetDrawColor(grey);
      if (radial) {
        // This disc is painted on the canvas directly rather than through the wheel's drawing
        // methods, so Visible is tested here.
        if (SymbolFillWheel && Visible) {
          const TColor fill = BlackAndWhite ? RGBColor(192, 192, 192) : cc->FillSymbol;
          host::TCanvas& c = Canvas();
          c.Brush.SetColor(fill);
          c.Pen.Color = fill;
          c.Ellipse(Trunc(g->x - h), Trunc(g->y - h), Trunc(g->x + h), Trunc(g->y + h));
        }
      } else {
        // On a single radius a glyph can only move sideways, so a short line leads from its
        // adjusted angle back to the object's true angle.
        DrawDash(px(belt->CurrentGlyphAngle, r04), py(belt->CurrentGlyphAngle, r04),
                 px(belt->ObjectAngles[k], r02), py(belt->ObjectAngles[k], r02), 2);
      }
      SetObjectGlyphScale(g->scale);
      SetObjectColor(k, -1);
      DrawGlyphShape(k, g->shape, g->x, g->y, false);
    }

    if (theCS()->ShowWheelDegrees > 0) {
      UseTextFont(false);
      SetBrushStyle(host::bsSolid);
      const double c75 = std::cos(75.0 * kDeg), s75 = std::sin(75.0 * kDeg);
      for (int k = n - 1; k >= 0; --k) {
        if (!drawn(k)) continue;
        SetDrawColor(grey);
        const double lon = chart->getObjLongValue(k);
        // Degrees within the sign, cut off rather than rounded: 95.7 gives 95 - 90 = 5, and 29.9
        // stays 29 instead of becoming 30.
        const int deg = Trunc(lon) - 30 * Trunc(lon / 30);
        char text[16];
        std::snprintf(text, sizeof text, "%d", deg);
        const int w = TextWidth(text), th = TextHeight(text);
        // The number is centred on a point 1.05 half-sizes from the glyph's centre at 75 degrees,
        // about 0.27 h along x and 1.01 h along y. Half the text size is subtracted because x and
        // y are the text's corner.
        const int x = Trunc(gpx(k) + c75 * 1.05 * h - 0.5 * w);
        const int y = Trunc(gpy(k) + s75 * 1.05 * h - 0.5 * th);
        DrawTextWin(x, y, text);
      }
    }

    for (int k = n - 1; k >= 0; --k) {
      if (!GlyphShown(chart, k)) continue;
      // Marks use the true angle, so they stay exact even where the glyph was moved aside.
      const double t = belt->ObjectAngles[k];
      const TColor colour = markColour(k);
      if (belt->ShowObjPosLines) {
        SetDrawColor(colour);
        DrawDash(px(t, r0 - 0.02), py(t, r0 - 0.02), px(t, r0 + 0.02), py(t, r0 + 0.02), 0);
      }
      if (belt->ShowObjPosTriangles)
        PlanetPosArrow(r0, out ? r0 + belt->PosTriangleSize : r0 - belt->PosTriangleSize, t, colour);
      if (belt->ShowPlanetPosDots) {
        SetBrushStyle(host::bsSolid);
        SetDrawColor(belt->PlanetDotsColor);
        SetBrushColor(light ? clBlack : clWhite);
        DrawFilledCircle(px(t, rd), py(t, rd), Trunc(belt->PlanetDotsRadiusRadius * RadiusX),
                         Trunc(belt->PlanetDotsRadiusRadius * RadiusY));
      }
    }

    const double markerSize = BCDims ? BCDims->AspectsObjMarkerSize : 0;
    if (belt->ShowObjPosTriangles2) {
      for (int k = n - 1; k >= 0; --k) {
        if (!ActiveAndPlaced(chart, k)) continue;
        // Objects 19 to 22 and 39 to 50 get a triangle only while the belt's axes or sector lines
        // are switched on, so no pointer stands without its line.
        if (k >= 19 && k <= 22 && !belt->ShowAxesLines) continue;
        if (k >= 39 && k <= 50 && !belt->ShowSectorLines) continue;
        PlanetPosArrow(belt->RadiusPosTriangles2, belt->RadiusPosTriangles2 + markerSize,
                       belt->ObjectAngles[k], markColour(k));
      }
    }

    // These marks belong to the aspect circle and disappear with the aspects. The radius comes
    // from the belt, but the dots and the marker size come from BCDims; without it the size is 0
    // and the dots are skipped.
    if (GetShowAspects()) {
      const double rs = belt->RSimpleMarker1Radius;
      for (int k = n - 1; k >= 0; --k) {
        if (!ActiveAndPlaced(chart, k)) continue;
        const double t = belt->ObjectAngles[k];
        const TColor colour = markColour(k);
        if (belt->RTriangleMarker1Show) PlanetPosArrow(rs, rs + markerSize, t, colour);
        if (belt->RSimpleMarker1Show) {
          SetDrawColor(colour);
          DrawDash(px(t, rs + 0.018), py(t, rs + 0.018), px(t, rs + 0.004), py(t, rs + 0.004), 0);
        }
        if (belt->ShowAspectsObjMarkers && BCDims) {
          SetDrawColor(colour);
          DrawPoint(px(t, BCDims->RadiusAspectsCircleMarkDots), py(t, BCDims->RadiusAspectsCircleMarkDots));
        }
      }
    }
    return;
  }

  if (belt->WheelPresentationType == 1 && chart) {
    for (int i = 0; i < n; ++i) {
      // Starting at i + 1 takes each pair once and never an object with itself: 10 active objects
      // give 45 arrows.
      for (int j = i + 1; j < n; ++j) {
        if (!ActiveAndPlaced(chart, i) || !ActiveAndPlaced(chart, j)) continue;
        const double m = TAstroUtil::Midpoint(chart->getObjLongValue(i), chart->getObjLongValue(j));
        // The same conversion as DisplayAngle, applied to the midpoint. With reference and shifts
        // at 0, a midpoint of 30 gives 150, or 210 when the chart runs clockwise.
        double angle = Mod360(Mod360(180.0 - m + belt->ReferenceLongitude) -
                              GetChartDrawRelativeShift() - chart->FPlanetaricRelativeShift);
        if (GetChartDrawClokwise()) angle = Mod360(-angle);
        SetDrawColor(cc->Foreground);
        PlanetPosArrow(r0, out ? r0 + belt->PosTriangleSize : r0 - belt->PosTriangleSize, angle,
                       cc->Foreground);
      }
    }
  }
}

// Nothing is drawn unless both the wheel's and the belt's aspect switches are on. The centre and
// radii are passed in pixels, the line radius as a fraction.
void TMultiWheel::DrawAspectsInside(TWheelBeltDims* belt) {
  if (!belt || !belt->GetActiveAspects() || !GetShowAspects() || !belt->ShowAspects || !BCDims)
    return;
  DrawSingleAspectsInside(CenterX, CenterY, Trunc(RadiusX), Trunc(RadiusY),
                          BCDims->RadiusAspectsLines, belt->ObjectAngles, belt->ChartObjects,
                          belt->ActiveAspObjects, belt->GetActiveAspects());
}

void TMultiWheel::PaintCompareAspects(TComparePairDims* pair) {
  if (!pair || !pair->FirstBelt || !pair->SecondBelt || !pair->FCompareAspects || !BCDims) return;
  TChartObjects* first = pair->FirstBelt->ChartObjects;
  TChartObjects* second = pair->SecondBelt->ChartObjects;
  if (!first || !second || !GetShowAspects() || !pair->ShowAspects) return;
  TChartAspects* asp = pair->FCompareAspects;
  // Fills the table of aspects between the two charts, so it must run before the lookups below; a
  // result of 0 ends the drawing.
  if (asp->WypelnijTabliceAspektowRelacji(first, second) == 0) return;
  TInternalColors* cc = CurrentColors ? CurrentColors : Colors;
  const double r = BCDims->RadiusAspectsLines;
  // A unit of 0 or less means solid lines of width 1; nothing is rescaled by it.
  const int unit = ShowSolidPromil;
  for (int i = TWheelBeltDims::kObjects - 1; i >= 0; --i) {
    for (int j = TWheelBeltDims::kObjects - 1; j >= 0; --j) {
      // The first index belongs to the first chart and the second to the other. The pairs (j, i)
      // and (i, j) are different, so the whole grid is walked, not half of it.
      const int kind = asp->GetAspNumer(j, i);
      if (kind == 0 || !ActiveAndPlaced(first, j) || !ActiveAndPlaced(second, i) ||
          !asp->CzyWyswtlPomParaObj(j, i))
        continue;
      double orb = std::fabs(static_cast<double>(asp->GetAspOrb_Promil(j, i)));
      if (OnlyTightAspects) {
        // Orbs wider than the unit are dropped and the rest stretched to 0 to 1000: with a unit of
        // 50, an orb of 20 becomes 400. With a unit of 0 only exact aspects pass.
        if (unit < orb) continue;
        if (unit > 0) orb = orb * 1000 / unit;
      }
      if (BCDims->ShowAspLinesOrbByWidth) continue;
      SetDrawColor(BlackAndWhite ? cc->Foreground : cc->ColorTable[TInternalColors::kAspect + kind]);
      int dash = 0;
      // The dash step counts whole units of orb: 120 with a unit of 50 gives 2, and an orb below
      // one unit gives 0.
      if (unit > 0)
        dash = std::abs(Trunc(orb / unit));
      else
        SetPenWidth(1);
      const double t1 = pair->FirstBelt->ObjectAngles[j];
      const double t2 = pair->SecondBelt->ObjectAngles[i];
      // Both ends lie on the same circle, so the line is a chord between the true angles of the
      // two objects.
      const TWheelPoint a = P(r, t1), b = P(r, t2);
      DrawDash(a.x, a.y, b.x, b.y, dash);
    }
  }
}
