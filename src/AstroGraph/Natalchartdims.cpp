/*
 * Fills and changes the layout record of the natal wheel. A complete design writes its circle
 * switches, then the radii through SetRadii, then the position-dot radius, which can be derived
 * from the radii just stored. A variant runs a complete design first and overwrites its name,
 * aspect switch and inner radii. Colour passes write separate fields, so they combine with a
 * design in either order, except that ShowAllWheel brings colours of its own. Public setters end
 * in Invalidate, which repaints only while AutoComponentUpdate is set.
 */
#include "AstroGraph/Natalchartdims.h"

#include <algorithm>

#include "AstroGraph/Custwhel.h"

TNatalChartDims::TNatalChartDims(TCustomWheel* owner) : TBaseChartDims(owner), TOneWheelRadiuses() {
  ShowSignGlyphs = true;
  ShowObjectGlyphs = true;
  SetShowRulership(false);
  ShowAxesLines = true;
  LineWidthAscLine = 2;
  LineWidthMCLine = 2;
  ShowSectorLines = true;
  ColorHouseCusps = false;
  StartChart1FromAsc = true;
  ShowObjPosTriangles = true;
  ShowObjPosLines = false;
  ShowPlanetPosDots = false;
  ObjectGlyphFontScale1 = 3.5;
  ZodiacGlyphFontScale1 = 2.0;
  // The design and the colour pass overwrite some of the values above, such as the glyph scales.
  // They do not touch the axis, sector-line and house-cusp settings, which keep the values given
  // here.
  SetStandardWheel();
  SetWheelColors();
}

void TNatalChartDims::Assign(TBaseChartDims* source) {
  auto* natal = dynamic_cast<TNatalChartDims*>(source);
  if (!natal) return;
  *this = *natal;
  Invalidate();
}

void TNatalChartDims::Invalidate() {
  if (AutoComponentUpdate && OwnerWheel) OwnerWheel->Invalidate();
}

// ---- Setters ----

void TNatalChartDims::SetStartChart1FromAsc(bool value) {
  StartChart1FromAsc = value;
  Invalidate();
}

void TNatalChartDims::SetR10PlanetsOuterRadius(double value) {
  R10PlanetsOuterRadius = value;
  Invalidate();
}

void TNatalChartDims::SetR20PlanetsInnerRadius(double value) {
  R20PlanetsInnerRadius = value;
  Invalidate();
}

void TNatalChartDims::SetShowAxesLines(bool value) {
  ShowAxesLines = value;
  Invalidate();
}

void TNatalChartDims::SetShowSectorLines(bool value) {
  ShowSectorLines = value;
  Invalidate();
}

// Moves the house ring alone. SetRadii gives the axis lines the same outer radius, but here
// R70AxesOuterRadius keeps its value.
void TNatalChartDims::SetRadius7HousesOuter(double value) {
  R110HousesOuterRadius = value;
  Invalidate();
}

void TNatalChartDims::SetRadius8HousesInner(double value) {
  R120HousesInnerRadius = value;
  Invalidate();
}

void TNatalChartDims::SetR70AxesOuterRadius(double value) {
  R70AxesOuterRadius = value;
  Invalidate();
}

void TNatalChartDims::SetR80AxesInnerRadius(double value) {
  R80AxesInnerRadius = value;
  Invalidate();
}

// ---- Designs ----

void TNatalChartDims::SetRingCircles(bool r10, bool r20, bool r30, bool r40, bool r50, bool r60,
                                     bool r110, bool r120) {
  R10PlanetsOuterShow = r10;
  R20PlanetsInnerShow = r20;
  R30ZodiacOutlnShow = r30;
  R40ZodiacOuterShow = r40;
  R50ZodiacInnerShow = r50;
  R60ZodiacInnOutlShow = r60;
  R110HousesOuterShow = r110;
  R120HousesInnerShow = r120;
}

// The arguments do not follow the ring numbers: the zodiac radii come first, then R10 and R20.
// PlanetDotsRadius is not written, so a design sets it afterwards.
void TNatalChartDims::SetRadii(double r30, double r40, double r50, double r60, double r10,
                               double r20, double r110, double r120, double aspects, double dots,
                               double lines) {
  RadiusOutline = 1.0;
  R30ZodiacOutlnRadius = r30;
  R40ZodiacOuterRadius = r40;
  R50ZodiacInnerRadius = r50;
  R60ZodiacInnOutlRadius = r60;
  R10PlanetsOuterRadius = r10;
  R20PlanetsInnerRadius = r20;
  R110HousesOuterRadius = R70AxesOuterRadius = r110;
  R120HousesInnerRadius = R80AxesInnerRadius = r120;
  RadiusAspectsCircle = aspects;
  RadiusAspectsCircleMarkDots = dots;
  RadiusAspectsLines = lines;
  RadiusCenterMarker = 0.04;
  PlanetDotsRadiusRadius = 0.013;
}

void TNatalChartDims::SetStandardSwitches(double zodiacScale, bool innerOutline) {
  SetShowAspects(true);
  SetShowCircleOutline(false);
  SetShowCircleAspects(false);
  SetShowCircleCenterMarker(true);
  ShowSignGlyphs = ShowObjectGlyphs = true;
  ObjectGlyphFontScale1 = 3.5;
  ZodiacGlyphFontScale1 = zodiacScale;
  SetRingCircles(false, false, false, true, true, innerOutline, false, true);
  ObjectsFromCenter = false;
}

void TNatalChartDims::SetTicksZero() {
  RadiusMaxDifOutline = RadiusMinDifOutline = RadiusMaxDifAspects = RadiusMinDifAspects = 0;
  std::fill(RadiusMaxDif, RadiusMaxDif + kRings, 0.0);
  std::fill(RadiusMinDif, RadiusMinDif + kRings, 0.0);
}

// Has to run after SetRadii, which writes the same fields. The outer radii stay, so an inner
// radius of 0.04 on the standard wheel makes the house and axis lines run from 0.84 down to the
// edge of the centre marker.
void TNatalChartDims::SetInnerRadii(double inner, double aspectsCircle, double markDots,
                                    double aspectsLines) {
  R120HousesInnerRadius = inner;
  R20PlanetsInnerRadius = inner;
  R80AxesInnerRadius = inner;
  RadiusAspectsCircle = aspectsCircle;
  RadiusAspectsCircleMarkDots = markDots;
  RadiusAspectsLines = aspectsLines;
  RadiusCenterMarker = 0.04;
}

void TNatalChartDims::ShowAllWheel() {
  DesignName = "DesignTemplate";
  SetShowCircleOutline(true);
  SetShowCircleAspects(true);
  SetShowCircleCenterMarker(true);
  SetShowSectorLines(true);
  ColorHouseCusps = false;
  ObjectGlyphFontScale1 = 3.5;
  ZodiacGlyphFontScale1 = 2.0;
  SetRingCircles(true, true, true, true, true, true, true, true);
  ObjectsFromCenter = true;
  SetRadii(0.82, 0.8, 0.69, 0.67, 1.0 - 0.03 /* the outline less 0.03 */, 0.45, 0.65, 0.4, 0.4,
           0.42, 0.38);
  SetTicksZero();
  // Both tick rows point into the zodiac belt: from 0.69 out to 0.71, and from 0.8 in to 0.78.
  RadiusMaxDif[kR50] = 0.02;
  RadiusMinDif[kR40] = 0.02;
  PlanetDotsRadius = R10PlanetsOuterRadius;
  OutlineCircle = AspectsCircle = CenterMarkerCircle = clRed;
  OutlineKreski = AspectsKreski = CenterMarkerKreski = clRed;
  // Listed in TRing order; a ring added to the enum needs its entry at the matching place.
  const TColor rings[kRings] = {clBlue, clBlue, clRed, clYellow, clYellow, clRed, clLime, clLime};
  std::copy(rings, rings + kRings, RingColors);
  std::copy(rings, rings + kRings, RingTickColors);
  PlanetDotsColor = clWhite;
}

void TNatalChartDims::SetStandardWheel() {
  DesignName = "Orvana standard wheel with aspects";
  SetStandardSwitches(2.0, true);
  SetRadii(1.0, 1.0, 0.87, 0.84, 0.84, 0.4, 0.84, 0.4, 0.4, 0.42, 0.38);
  SetTicksZero();
  // The ticks start at R60 (0.84) and end at 0.87, which is R50, so they fill the band between the
  // two circles.
  RadiusMaxDif[kR60] = 0.03;
  std::fill(DegreeType, DegreeType + kRings, false);
  DegreeTypeOutline = DegreeTypeAspects = DegreeTypeCenterMarker = false;
  ShowObjPosTriangles = true;
  ShowObjPosLines = false;
  ShowPlanetPosDots = false;
  // Needs the radii stored above: (0.87 + 0.84) / 2 = 0.855, the middle of the tick band.
  PlanetDotsRadius = (R50ZodiacInnerRadius + R60ZodiacInnOutlRadius) / 2;
}

void TNatalChartDims::SetStandardWheelWithNoAsp() {
  // The base design comes first because it writes the name, turns aspects on and sets the inner
  // radii, which the lines below replace.
  SetStandardWheel();
  DesignName = "Orvana standard wheel without aspects";
  SetShowAspects(false);
  SetShowCircleCenterMarker(true);
  SetInnerRadii(0.04, 0, 0, 0);
}

void TNatalChartDims::SetStandardWheelVer2() {
  SetStandardWheel();
  DesignName = "Orvana 2nd wheel with small aspects' circle";
  SetShowAspects(true);
  SetShowCircleCenterMarker(true);
  // The mark dots lie 0.02 outside the aspects circle and the line radius 0.02 inside it, the same
  // spacing as in the full-size design (0.4, 0.42, 0.38).
  SetInnerRadii(0.3, 0.3, 0.32, 0.28);
}

void TNatalChartDims::SetStandardWheelBasic() {
  DesignName = "Dazuzud wheel with aspects";
  SetStandardSwitches(3.0, false);
  // R50 and R60 coincide at 0.82, so the belt borders directly on the object ring, and the R60
  // ticks set below run into the belt, up to 0.84.
  SetRadii(1.0, 1.0, 0.82, 0.82, 0.82, 0.346, 0.82, 0.346, 0.346, 0.366, 0.33);
  RadiusMaxDif[kR30] = 0;
  RadiusMaxDif[kR60] = 0.02;
  RadiusMinDif[kR30] = 0;
  RadiusMinDif[kR60] = 0;
  PlanetDotsRadius = 0.82;
}

void TNatalChartDims::SetStandardWheelBasicVer2() {
  SetStandardWheelBasic();
  DesignName = "Dazuzud wheel without aspects";
  SetShowAspects(false);
  SetInnerRadii(0.04, 0, 0, 0);
}

// Leaves radii and tick lengths alone. TNatalWheel::DrawRing draws ticks by their length and not
// by these switches, so lengths left by the design before still show.
void TNatalChartDims::ShowNothingWheel() {
  DesignName = "Hide all circles... (for tests only)";
  SetShowAspects(false);
  SetShowCircleOutline(false);
  SetRingCircles(false, false, false, false, false, false, false, false);
  SetShowCircleAspects(false);
  SetShowCircleCenterMarker(true);
}

void TNatalChartDims::SetHarmonicWheel() {
  DesignName = "Orvana harmonic wheel with aspects";
  SetShowAspects(true);
  SetShowCircleOutline(false);
  SetShowCircleAspects(true);
  SetShowCircleCenterMarker(true);
  SetShowSectorLines(false);
  SetShowAxesLines(false);
  LineWidthAscLine = 2;
  LineWidthMCLine = 2;
  ColorHouseCusps = false;
  ShowSignGlyphs = false;
  ShowObjectGlyphs = true;
  SetRingCircles(false, false, false, true, true, true, false, false);
  ObjectsFromCenter = false;
  const double r60 = 0.97;  // the object and house rings start at the zodiac's inner outline
  // R30, R40 and R50 all lie at 1.0, so the zodiac belt has no width. The R60 ticks set below fill
  // the gap from 0.97 to 1.0, and the dots lie in its middle at 0.985.
  SetRadii(1.0, 1.0, 1.0, r60, r60, 0.55, r60, 0.45, 0.45, 0.47, 0.43);
  SetTicksZero();
  RadiusMaxDif[kR60] = 0.03;
  PlanetDotsRadius = (R60ZodiacInnOutlRadius + RadiusOutline) / 2;
}

void TNatalChartDims::SetHarmonicWheelNoAspects() {
  SetHarmonicWheel();
  DesignName = "Orvana harmonic wheel without aspects";
  SetShowAspects(false);
  SetInnerRadii(0.04, 0, 0, 0);
}

// ---- Colour passes ----

void TNatalChartDims::SetWheelColors() {
  AscLineColor = MCLineColor = clRed;
  std::fill(CuspColors, CuspColors + 13, clRed);
  PlanetDotsColor = clWhite;
  OutlineCircle = AspectsCircle = CenterMarkerCircle = clRed;
  const TColor rings[kRings] = {clRed, clRed, clYellow, clRed, clRed, clYellow, clRed, clRed};
  const TColor ticks[kRings] = {clYellow, clBlue, clLime, clRed, clYellow, clWhite, clLime, clRed};
  std::copy(rings, rings + kRings, RingColors);
  std::copy(ticks, ticks + kRings, RingTickColors);
  OutlineKreski = clRed;
  AspectsKreski = clYellow;
  CenterMarkerKreski = clBlue;
}

// Overwrites every ring, so single rings in another colour have to be set after this pass, as
// TNatalWheel::InitTNatalWheel does. The three Kreski colours are not written and keep their
// earlier values.
void TNatalChartDims::SetBgColors(TColor lines, TColor cusps) {
  AscLineColor = MCLineColor = lines;
  std::fill(CuspColors, CuspColors + 13, cusps);
  PlanetDotsColor = lines;
  OutlineCircle = AspectsCircle = CenterMarkerCircle = lines;
  std::fill(RingColors, RingColors + kRings, lines);
  std::fill(RingTickColors, RingTickColors + kRings, lines);
}

void TNatalChartDims::SetWhiteBgColor() { SetBgColors(clBlack, clGray); }
void TNatalChartDims::SetBlackBgColor() { SetBgColors(clWhite, clSilver); }
void TNatalChartDims::SetBWWhiteBgColor() { SetBgColors(clBlack, clBlack); }
void TNatalChartDims::SetBWBlackBgColor() { SetBgColors(clWhite, clWhite); }
