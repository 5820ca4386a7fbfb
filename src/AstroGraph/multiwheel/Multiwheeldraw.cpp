// The rings of a multi-wheel: the wheel-wide rings and, per belt, its rings, zodiac and
// house belts, cusp and axis lines and harmonic marks.
#include <cmath>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"

namespace {

// Caps the harmonic marks at 3600 steps; taken in strides of 30, that is at most 120 arrows.
constexpr int kMaxHarmonicMarks = 3600;

}  // namespace

// Derives the centre and radii from the current size. DrawFirstCircles and DrawWheelBelt call it
// before they draw, so a resized wheel is followed. Taking 1 off the radii leaves a margin at the
// edge.
void TMultiWheel::WheelGeometry() {
  CenterX = Width / 2;
  CenterY = Height / 2;
  RadiusX = Width * 0.5 - 1;
  RadiusY = Height * 0.5 - 1;
}

void TMultiWheel::DrawBaseCircles(TBaseChartDims*) {}

// Ring k of a belt: its ticks (only with a chart) and its circle.
void TMultiWheel::DrawRing(TWheelBeltDims* belt, int k, double radius, bool show) {
  // Index k picks the ring's entry in each of the belt's arrays. Both differences at 0 mean no
  // ticks.
  if (belt->ChartObjects && (belt->RadiusMaxDif[k] != 0 || belt->RadiusMinDif[k] != 0))
    MarksWheel(belt->ChartObjects, belt->PlaneType, belt->SignStartAngles,
               belt->ReferenceLongitude, radius, belt->RadiusMaxDif[k], belt->RadiusMinDif[k],
               belt->DegreeType[k], belt->RingTickColors[k], 1.0);
  // The circle goes over the ticks, and hiding it does not hide them.
  if (show) WheelsDrawCircle(radius, belt->RingColors[k], 1.0);
}

void TMultiWheel::DrawPlanetsBelt(TWheelBeltDims* belt) {
  DrawRing(belt, 0, belt->R10PlanetsOuterRadius, belt->R10PlanetsOuterShow);
  DrawRing(belt, 1, belt->R20PlanetsInnerRadius, belt->R20PlanetsInnerShow);
}

// Paints in layers, so the order of the calls decides what covers what: axes and cusps, zodiac
// belt, house belt, harmonic arrows, planet rings, then planets and aspects. A later step lies
// over an earlier one where they meet.
void TMultiWheel::DrawWheelBelt(TWheelBeltDims* belt) {
  try {
    WheelGeometry();
    if (!HasTarget() || !belt) return;
    DrawRing(belt, 2, belt->R30ZodiacOutlnRadius, belt->R30ZodiacOutlnShow);
    DrawRing(belt, 5, belt->R60ZodiacInnOutlRadius, belt->R60ZodiacInnOutlShow);
    // The dwad mode comes from belt 0's chart whichever belt is being drawn, so without a chart
    // there DrawAxes is not called.
    TWheelBeltDims* first = GetWheelBeltDims(0);
    if (first && first->ChartObjects)
      DrawAxes(belt, MWDims->SeparateHouses, first->ChartObjects->getHousesDwada());
    ZodiacBelt(0, belt->CoordinateGroup, belt->R40ZodiacOuterRadius, belt->R50ZodiacInnerRadius,
               belt->ShowSeparationLines, belt->ShowSignGlyphs, 0, belt->ZodiacGlyphFontScale,
               belt->SignStartAngles, belt->CuspAngles, belt->RingColors[3], belt->FillZodiacBelt);
    DrawRing(belt, 3, belt->R40ZodiacOuterRadius, belt->R40ZodiacOuterShow);
    // The house belt needs a visible kind of line and at least one shown ring. With axes lines but
    // no sector lines, just the circles appear.
    if ((belt->AxesLinesVisible || belt->SectorLinesVisible) &&
        (belt->R90HousesOuterShow || belt->R100HousesInnerShow)) {
      if (belt->R90HousesOuterShow)
        WheelsDrawCircle(belt->R90HousesOuterRadius, belt->RingColors[6], 1.0);
      if (belt->R100HousesInnerShow)
        WheelsDrawCircle(belt->R100HousesInnerRadius, belt->RingColors[6], 1.0);
      if (belt->SectorLinesVisible)
        ZodiacBelt(1, static_cast<TCoordinateGroup>(belt->R90HouseSymbolType),
                   belt->R90HousesOuterRadius, belt->R100HousesInnerRadius,
                   belt->R90ShowSeparationLines, belt->ShowHouseGlyphs, belt->HouseGlyphAlign,
                   belt->HouseGlyphFontScale, belt->SignStartAngles, belt->CuspAngles,
                   belt->RingColors[6], belt->FillZodiacBelt);
    }
    TChartObjects* chart = belt->ChartObjects;
    // A harmonic number of 0 or less is refused, because it is divided by below.
    if (chart && chart->getHarmonicChart() && chart->getNHarmonic() > 0) {
      const double n = chart->getNHarmonic();
      // A tiny harmonic number would ask for millions of marks; the count is capped as the
      // harmonic tick rings are.
      const double c = std::trunc(360.0 / n);
      // The cap is compared in double before the cast, since a value too large for int has no
      // defined conversion. With n = 5, c is 72 and the loop runs for i = 0, 30 and 60.
      const int count = c > kMaxHarmonicMarks ? kMaxHarmonicMarks : static_cast<int>(c);
      for (int i = 0; i < count; i += 30) {
        // With n = 5, i = 30 and no shifts, i * n is 150 and 180 - 150 gives 30 degrees. A
        // clockwise wheel mirrors it to 330.
        double angle = Mod360(Mod360(180.0 - Mod360(i * n)) - GetChartDrawRelativeShift() -
                              chart->FPlanetaricRelativeShift);
        if (GetChartDrawClokwise()) angle = Mod360(-angle);
        PlanetPosArrowArc(belt->R30ZodiacOutlnRadius, belt->R30ZodiacOutlnRadius + 0.035, 60.0,
                          angle, belt->RingColors[2]);
      }
    }
    DrawRing(belt, 4, belt->R50ZodiacInnerRadius, belt->R50ZodiacInnerShow);
    DrawPlanetsBelt(belt);
    if (chart) {
      // Type 0 draws planets and aspects, type 1 planets alone, and another value neither.
      if (belt->WheelPresentationType == 0) {
        PutPlanets(belt);
        DrawAspectsInside(belt);
      } else if (belt->WheelPresentationType == 1) {
        PutPlanets(belt);
      }
    }
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::DrawWheelBelt(...) --> failed!", false);
  }
}

void TMultiWheel::DrawAxes(TWheelBeltDims* belt, bool separateHouses, int dwadMode) {
  TChartObjects* chart = belt->ChartObjects;
  if (belt->RadiusMaxDif[6] != 0 || belt->RadiusMinDif[6] != 0)
    MarksWheel(chart, belt->PlaneType, belt->SignStartAngles, belt->ReferenceLongitude,
               belt->R110HousesOuterRadius, belt->RadiusMaxDif[6], belt->RadiusMinDif[6],
               belt->DegreeType[6], belt->RingTickColors[6], 1.0);
  if (belt->R110HousesOuterShow)
    WheelsDrawCircle(belt->R110HousesOuterRadius, belt->RingColors[6], 1.0);
  TBaseChartDims* d = BCDims;
  // Separate houses: a belt with a chart draws its own cusps and axes between its own radii. The
  // axes also need the shared record, which holds the arrow settings.
  if (separateHouses && chart) {
    HousesLines(belt->AxesLinesVisible, belt->SectorLinesVisible, belt->SectorLineType,
                HouseLinesMarginX, HouseLinesMarginY, belt->R110HousesOuterRadius,
                belt->R120HousesInnerRadius, belt->CuspAngles, belt->DwadCuspAngles, dwadMode,
                belt->ObjectAngles, belt->CuspColors);
    if (d)
      AxesLines(belt->AxesLinesVisible, belt->LineWidthAscLine, belt->LineWidthMCLine,
                StartHousesAtPoint, HouseLinesMarginX, HouseLinesMarginY,
                belt->R70AxesOuterRadius, belt->R80AxesInnerRadius, belt->CuspAngles,
                belt->ObjectAngles, d->ShowAscArrow, d->AscArrowAngle, d->AscArrowSize,
                d->ShowMCArrow, d->MCArrowAngle, d->MCArrowSize, belt->AscColor, belt->DscColor,
                belt->ICColor, belt->MCColor);
  } else if (!separateHouses && chart && GetNumberOfWheels() > 1 && d) {
    // Shared houses: belt 0's cusps, angles and colours make one set of lines, from belt 0's inner
    // house radius out to the last belt's outer one. This takes at least two belts.
    TWheelBeltDims* b0 = GetWheelBeltDims(0);
    TWheelBeltDims* last = GetWheelBeltDims(GetNumberOfWheels() - 1);
    AscLine(b0->ShowAxesLines, b0->LineWidthAscLine, b0->LineWidthMCLine, b0->ShowSectorLines,
            b0->SectorLineType, StartHousesAtPoint, 0, 0, last->R110HousesOuterRadius,
            b0->R120HousesInnerRadius, b0->CuspAngles, b0->DwadCuspAngles, dwadMode,
            b0->ObjectAngles, d->ShowAscArrow, d->AscArrowAngle, d->AscArrowSize, d->ShowMCArrow,
            d->MCArrowAngle, d->MCArrowSize, b0->AscColor, b0->DscColor, b0->ICColor, b0->MCColor,
            b0->CuspColors);
  }
  // Ring 7 comes after the lines, so its ticks and circle lie over them, whereas ring 6 lies under
  // them.
  if (belt->RadiusMaxDif[7] != 0 || belt->RadiusMinDif[7] != 0)
    MarksWheel(chart, belt->PlaneType, belt->SignStartAngles, belt->ReferenceLongitude,
               belt->R120HousesInnerRadius, belt->RadiusMaxDif[7], belt->RadiusMinDif[7],
               belt->DegreeType[7], belt->RingTickColors[7], 1.0);
  if (belt->R120HousesInnerShow)
    WheelsDrawCircle(belt->R120HousesInnerRadius, belt->RingColors[7], 1.0);
}

void TMultiWheel::DrawFirstCircles() {
  // Sets the centre and radii. DrawLastCircles and the marker methods do not do so themselves and
  // rely on an earlier call.
  WheelGeometry();
  if (!HasTarget() || !BCDims) return;
  DrawEarthMarkerStart();
  // Without belts the circle alone.
  TBaseChartDims* d = BCDims;
  if (TWheelBeltDims* b0 = GetWheelBeltDims(0))
    DrawOutlineRing(b0->ChartObjects, b0->PlaneType, b0->SignStartAngles, b0->ReferenceLongitude);
  else if (d->ShowCircleOutline)
    WheelsDrawCircle(d->RadiusOutline, d->OutlineCircle, d->OutlineCircleWidth);
}

void TMultiWheel::DrawLastCircles() {
  if (!HasTarget() || !BCDims) return;
  // Without belts the circle alone.
  TBaseChartDims* d = BCDims;
  if (TWheelBeltDims* b0 = GetWheelBeltDims(0))
    DrawAspectsRing(b0->ChartObjects, b0->PlaneType, b0->SignStartAngles, b0->ReferenceLongitude);
  else if (d->ShowCircleAspects)
    WheelsDrawCircle(d->RadiusAspectsCircle, d->AspectsCircle, d->AspectsCircleWidth);
}

void TMultiWheel::DrawEarthMarkerStart() {
  if (!HasTarget() || !BCDims) return;
  const TColor fill = CurrentColors ? CurrentColors->Background : clWhite;
  DrawCenterMarkerStart(BCDims->RadiusCenterMarker, BCDims->CenterMarkerCircle, fill,
                        BCDims->CenterMarkerCircleWidth, 1.0);
}

void TMultiWheel::DrawEarthMarkerStop() {
  // Uses the same radius and colours as DrawEarthMarkerStart, but does nothing while the marker is
  // switched off.
  if (!HasTarget() || !BCDims || !BCDims->ShowCircleCenterMarker) return;
  const TColor fill = CurrentColors ? CurrentColors->Background : clWhite;
  DrawCenterMarker(BCDims->RadiusCenterMarker, BCDims->CenterMarkerCircle, fill,
                   BCDims->CenterMarkerCircleWidth, 1.0);
}

// Draws the ring chosen by EditedRadius again, over what is already there. 1 is the outline, 2 to
// 7 are belt rings 0 to 5, 8 and 9 are rings 6 and 7, 10 is the aspects circle and 11 the centre
// marker; other values draw nothing.
void TMultiWheel::DrawDesignedRadiusAsLast(TWheelBeltDims* belt) {
  if (!belt || !BCDims) return;
  TBaseChartDims* d = BCDims;
  const int e = d->EditedRadius;
  if (e < 1) return;
  if (e == 1) {
    DrawOutlineRing(belt->ChartObjects, belt->PlaneType, belt->SignStartAngles,
                    belt->ReferenceLongitude);
  } else if (e >= 2 && e <= 7) {
    // Both arrays must follow the ring numbers used with DrawRing. With e = 4 the index is 2, the
    // R30 ring.
    const double radii[6] = {belt->R10PlanetsOuterRadius, belt->R20PlanetsInnerRadius,
                             belt->R30ZodiacOutlnRadius,  belt->R40ZodiacOuterRadius,
                             belt->R50ZodiacInnerRadius,  belt->R60ZodiacInnOutlRadius};
    const bool shows[6] = {belt->R10PlanetsOuterShow, belt->R20PlanetsInnerShow,
                           belt->R30ZodiacOutlnShow,  belt->R40ZodiacOuterShow,
                           belt->R50ZodiacInnerShow,  belt->R60ZodiacInnOutlShow};
    DrawRing(belt, e - 2, radii[e - 2], shows[e - 2]);
  } else if (e == 8 || e == 9) {
    const int k = e == 8 ? 6 : 7;
    const double r = e == 8 ? belt->R110HousesOuterRadius : belt->R120HousesInnerRadius;
    const bool show = e == 8 ? belt->R110HousesOuterShow : belt->R120HousesInnerShow;
    if (belt->RadiusMaxDif[k] != 0 || belt->RadiusMinDif[k] != 0)
      MarksWheel(belt->ChartObjects, belt->PlaneType, belt->SignStartAngles,
                 belt->ReferenceLongitude, r, belt->RadiusMaxDif[k], belt->RadiusMinDif[k],
                 belt->DegreeType[k], belt->RingTickColors[k], 1.0);
    if (show) WheelsDrawCircle(r, belt->RingColors[k], 1.0);
  } else if (e == 10) {
    // This circle belongs to the wheel, so it is drawn with belt 0's data, not with the belt
    // passed in.
    DrawLastCircles();
  } else if (e == 11) {
    DrawEarthMarkerStop();
  }
}

void TMultiWheel::DrawDesignedAreas(TWheelBeltDims* belt) {
  if (!belt || !ShowDesignedAreas || !BCDims) return;
  const int e = BCDims->EditedRadius;
  // 2 and 3 stand for the outer and inner planet radii, the edges of the band marked here.
  if (e != 2 && e != 3) return;
  const TColor yellow = RGBColor(255, 255, 0);
  WheelsDrawCircle(belt->R10PlanetsOuterRadius, yellow, 1.0);
  WheelsDrawCircle(belt->R20PlanetsInnerRadius, yellow, 1.0);
  const double half = Width / 2.0;
  // A band of 2 pixels or less keeps just its two circles: at Width 400, radii 0.9 and 0.895 are
  // about 1 pixel apart. An inner radius above the outer one gives a negative width and also ends
  // here.
  if ((belt->R10PlanetsOuterRadius - belt->R20PlanetsInnerRadius) * half <= 2 || !Visible) return;
  host::TCanvas& c = Canvas();
  const int y = Height / 2;
  if (belt->R10PlanetsOuterRadius > belt->R20PlanetsInnerRadius) {
    c.Pen.Color = yellow;
    c.Brush.SetColor(yellow);
    // The start point is one pixel inside the left edge of the outer circle, at mid height: at
    // Width 400 and radius 0.9 it is 200 - 180 + 1 = 21.
    c.FloodFill(static_cast<int>(half - belt->R10PlanetsOuterRadius * half + 1), y, yellow,
                host::fsSurface);
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clBlack);
    c.SetPixel(static_cast<int>(belt->R10PlanetsOuterRadius * half + 1), y, clBlack);
  } else {
    c.FloodFill(static_cast<int>(belt->R20PlanetsInnerRadius * half + 1), y, yellow,
                host::fsSurface);
  }
}
