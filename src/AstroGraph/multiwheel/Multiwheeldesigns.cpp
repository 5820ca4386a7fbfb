// The built-in designs for one to six charts. A design writes only its own fields.
#include <array>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Multiwheeldims.h"

namespace {

using Belt = TWheelBeltDims;

// Each call writes all eight switches, so nothing shown by an earlier design stays on by accident.
// The axis radii R70 and R80 have no switch in this list.
void RingSwitches(Belt* b, bool r10, bool r20, bool r30, bool r40, bool r50, bool r60, bool r110,
                  bool r120) {
  b->R10PlanetsOuterShow = r10;
  b->R20PlanetsInnerShow = r20;
  b->R30ZodiacOutlnShow = r30;
  b->R40ZodiacOuterShow = r40;
  b->R50ZodiacInnerShow = r50;
  b->R60ZodiacInnOutlShow = r60;
  b->R110HousesOuterShow = r110;
  b->R120HousesInnerShow = r120;
}

// Turns off the circles only. The radii keep their values and still place glyphs and lines.
void AllRingsOff(Belt* b) { RingSwitches(b, false, false, false, false, false, false, false, false); }

// Radii are given in the order R30, R40, R50, R60 and are neither checked nor sorted. Equal
// neighbours make two circles coincide: 1.0, 1.0, 0.82, 0.82 leaves one band from 1.0 down to
// 0.82.
void Zodiac(Belt* b, double r30, double r40, double r50, double r60) {
  b->R30ZodiacOutlnRadius = r30;
  b->R40ZodiacOuterRadius = r40;
  b->R50ZodiacInnerRadius = r50;
  b->R60ZodiacInnOutlRadius = r60;
}

// Glyph, house and axis rings between the same two radii, stored directly.
void Rings(Belt* b, double outer, double inner) {
  b->R10PlanetsOuterRadius = b->R110HousesOuterRadius = b->R70AxesOuterRadius = outer;
  b->R20PlanetsInnerRadius = b->R120HousesInnerRadius = b->R80AxesInnerRadius = inner;
}

// The same through the belt's setters.
void RingsBySetters(Belt* b, double outer, double inner) {
  b->SetR10PlanetsOuterRadius(outer);
  b->SetR20PlanetsInnerRadius(inner);
  b->SetR110HousesOuterRadius(outer);
  b->SetR120HousesInnerRadius(inner);
  b->SetR70AxesOuterRadius(outer);
  b->SetR80AxesInnerRadius(inner);
}

// Moves only the inner ends and leaves the outer ends as the design before it set them. The forms
// without aspects use this to stretch the rings toward the centre, for example from 0.4 to 0.05.
void InnerRadii(Belt* b, double inner) {
  b->R20PlanetsInnerRadius = b->R120HousesInnerRadius = b->R80AxesInnerRadius = inner;
}

// All sixteen tick lengths zero.
void NoTicks(Belt* b) {
  // The index follows the ring order, so 2 is R30, 3 is R40 and 5 is R60. Call this before setting
  // a design's few non-zero ticks, or it wipes them.
  for (int k = 0; k < Belt::kRings; ++k) b->RadiusMaxDif[k] = b->RadiusMinDif[k] = 0;
}

// The loop variable must be a reference; a copy would leave the belt's flags unchanged.
void NoDegreeTypes(Belt* b) {
  for (bool& d : b->DegreeType) d = false;
}

void Scales(Belt* b, double zodiac, double house, double object) {
  b->ZodiacGlyphFontScale = zodiac;
  b->HouseGlyphFontScale = house;
  b->ObjectGlyphFontScale = object;
}

void Circles(TBaseChartDims* r, bool outline, bool aspects, bool centre) {
  r->SetShowCircleOutline(outline);
  r->SetShowCircleAspects(aspects);
  r->SetShowCircleCenterMarker(centre);
}

// The three radii are independent. One-chart designs put the dots just outside the circle (0.4 and
// 0.42), two-chart designs just inside it (0.28 and 0.27). Forms without aspects set all three to
// 0.
void AspectRadii(TBaseChartDims* r, double circle, double dots, double lines) {
  r->RadiusAspectsCircle = circle;
  r->RadiusAspectsCircleMarkDots = dots;
  r->RadiusAspectsLines = lines;
}

// Covers the outline and the aspects circle; the centre marker has no tick lengths written here.
void RecordTicks(TBaseChartDims* r) {
  r->RadiusMaxDifOutline = r->RadiusMinDifOutline = 0;
  r->RadiusMaxDifAspects = r->RadiusMinDifAspects = 0;
}

void RecordDegreeTypes(TBaseChartDims* r) {
  r->DegreeTypeOutline = r->DegreeTypeAspects = r->DegreeTypeCenterMarker = false;
}

// The standard one-chart layout with aspects, with the values that differ between the
// full-size and the miniature form.
struct StandardOne {
  double zodiacInner, zodiacInnerOutline;  // R50, R60; the glyph ring starts at R60
  double zodiacScale, objectScale;
};

// Both pointers must be valid; the callers check them. The order matters, because later lines read
// back radii stored earlier: the marker needs the aspects circle, and the dots need R50 and R60.
void WriteStandardOne(TBaseChartDims* r, Belt* b, const StandardOne& v) {
  r->SetShowAspects(true);
  Circles(r, false, false, true);
  r->RadiusOutline = 1.0;
  AspectRadii(r, 0.4, 0.42, 0.38);
  r->RadiusCenterMarker = 0.05;
  RecordTicks(r);
  RecordDegreeTypes(r);
  b->ShowSignGlyphs = true;
  b->ShowObjectGlyphs = true;
  b->FillZodiacBelt = false;
  Scales(b, v.zodiacScale, 1.5, v.objectScale);
  RingSwitches(b, false, false, false, true, true, true, false, true);
  Zodiac(b, 1.0, 1.0, v.zodiacInner, v.zodiacInnerOutline);
  // The glyph, house and axis rings fill the space from the zodiac's inner outline down to the
  // aspects circle at 0.4.
  Rings(b, v.zodiacInnerOutline, 0.4);
  b->ObjectsFromCenter = false;
  NoTicks(b);
  // Set after NoTicks, which would clear it. The length equals the gap between R50 and R60 in both
  // forms: 0.87 - 0.84 and 0.86 - 0.83.
  b->RadiusMaxDif[5] = 0.03;
  NoDegreeTypes(b);
  b->RSimpleMarker1Radius = r->RadiusAspectsCircle;
  // Halfway between the two inner zodiac circles: 0.855 in the full-size form, 0.845 in the
  // miniature.
  b->PlanetDotsRadius = (b->R60ZodiacInnOutlRadius + b->R50ZodiacInnerRadius) / 2;
  b->PlanetDotsRadiusRadius = 0.01;
  b->ShowObjPosTriangles = true;
  b->ShowObjPosLines = false;
  b->SetShowPlanetPosDots(false);
}

// The changes that turn a one-chart layout into its form without aspects.
void WithoutAspects(TBaseChartDims* r, Belt* b, double inner) {
  r->SetShowAspects(false);
  r->SetShowCircleCenterMarker(true);
  InnerRadii(b, inner);
  AspectRadii(r, 0, 0, 0);
  r->RadiusCenterMarker = inner;
  // Reads the circle radius that was just cleared, so the marker radius becomes 0.
  b->RSimpleMarker1Radius = r->RadiusAspectsCircle;
}

}  // namespace

// --- One chart ---

void TMultiWheelDims::W1_SetStandardWheel() {
  Belt* b = GetWheelBeltDims(0);
  // Without belt 0 or the base record the design does nothing and reports nothing. The other
  // one-chart designs keep the same rule.
  if (!b || !BaseDims) return;
  BaseDims->DesignName = "Orvana standard wheel with aspects";
  WriteStandardOne(BaseDims, b, {0.87, 0.84, 2.0, 3.5});
}

void TMultiWheelDims::W1_SetStandardWheelWithNoAsp() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  W1_SetStandardWheel();
  // The name is set after the base design, which writes its own name.
  BaseDims->DesignName = "Orvana standard wheel without aspects";
  WithoutAspects(BaseDims, b, 0.05);
}

// Starts from the standard wheel and shrinks the aspects circle from 0.4 to 0.3. The inner ends of
// the rings move with it, so the glyph ring grows from 0.44 (0.84 - 0.4) to 0.54 deep.
void TMultiWheelDims::W1_SetStandardWheelVer2() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  W1_SetStandardWheel();
  BaseDims->DesignName = "Orvana 2nd wheel with small aspects' circle";
  BaseDims->SetShowAspects(true);
  InnerRadii(b, 0.3);
  AspectRadii(BaseDims, 0.3, 0.32, 0.28);
  b->RSimpleMarker1Radius = 0.3;
  BaseDims->SetShowCircleCenterMarker(true);
  BaseDims->RadiusCenterMarker = 0.05;
}

void TMultiWheelDims::W1_SetStandardWheelWithNoAspMiniature() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  BaseDims->DesignName = "Orvana standard wheel without aspects - miniature design";
  // Compared with the full-size form, the zodiac band is a little wider (1.0 to 0.86) and the sign
  // and object glyphs are larger.
  WriteStandardOne(BaseDims, b, {0.86, 0.83, 2.5, 4.2});
  WithoutAspects(BaseDims, b, 0.06);
}

// Here R50 and R60 coincide at 0.82, so the zodiac has a single inner edge, and the R60 switch is
// off. The rings run from that edge down to the aspects circle at 0.346.
void TMultiWheelDims::W1_SetStandardWheelBasic() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  BaseDims->DesignName = "Dazuzud wheel with aspects";
  BaseDims->SetShowAspects(true);
  Circles(BaseDims, false, false, true);
  BaseDims->RadiusOutline = 1.0;
  AspectRadii(BaseDims, 0.346, 0.366, 0.33);
  BaseDims->RadiusCenterMarker = 0.05;
  b->ShowSignGlyphs = true;
  b->ShowObjectGlyphs = true;
  b->FillZodiacBelt = false;
  Scales(b, 3.0, 1.5, 3.5);
  RingSwitches(b, false, false, false, true, true, false, false, true);
  Zodiac(b, 1.0, 1.0, 0.82, 0.82);
  Rings(b, 0.82, 0.346);
  b->ObjectsFromCenter = false;
  // Only the R30 and R60 ticks are written; the other tick lengths stay as they were before the
  // call.
  b->RadiusMaxDif[2] = b->RadiusMinDif[2] = 0;
  b->RadiusMaxDif[5] = 0.02;
  b->RadiusMinDif[5] = 0;
  b->RSimpleMarker1Radius = 0.346;
  b->PlanetDotsRadius = 0.82;
  b->PlanetDotsRadiusRadius = 0.01;
}

void TMultiWheelDims::W1_SetStandardWheelBasicVer2() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  // The base version has to run first: it turns aspects on and sets the radii that the following
  // lines replace.
  W1_SetStandardWheelBasic();
  BaseDims->DesignName = "Dazuzud wheel without aspects";
  BaseDims->SetShowAspects(false);
  InnerRadii(b, 0.05);
  AspectRadii(BaseDims, 0, 0, 0);
  b->RSimpleMarker1Radius = 0;
  BaseDims->RadiusCenterMarker = 0.05;
}

// Moves the aspects circle out to the zodiac's inner edge. The glyph rings reach down to 0.05, so
// glyphs and aspect lines share the same area.
void TMultiWheelDims::W1_SetStandardWheelBasicAspFigures() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  W1_SetStandardWheelBasic();
  BaseDims->DesignName = "Dazuzud wheel with aspects on ZodiacBelt radius";
  BaseDims->SetShowAspects(true);
  BaseDims->RadiusCenterMarker = 0.05;
  InnerRadii(b, 0.05);
  // Read after the base design has stored it: 0.82 puts the circle and dots at 0.82 and the line
  // ends at 0.812.
  const double r60 = b->R60ZodiacInnOutlRadius;
  AspectRadii(BaseDims, r60, r60, r60 - 0.008);
  b->RSimpleMarker1Radius = 0.82;
}

// Shows no signs and turns axis and sector lines off. The first three zodiac radii coincide at
// 0.9, which leaves a narrow band of 0.06 down to R60 at 0.84.
void TMultiWheelDims::W1_SetHarmonicWheel() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  BaseDims->DesignName = "Orvana harmonic wheel with aspects";
  BaseDims->SetShowAspects(true);
  Circles(BaseDims, true, true, true);
  BaseDims->RadiusOutline = 1.0;
  AspectRadii(BaseDims, 0.35, 0.37, 0.33);
  BaseDims->RadiusCenterMarker = 0.05;
  RecordTicks(BaseDims);
  b->ShowSignGlyphs = false;
  b->ShowObjectGlyphs = true;
  b->FillZodiacBelt = false;
  RingSwitches(b, false, false, true, false, true, true, false, false);
  Zodiac(b, 0.9, 0.9, 0.9, 0.9 - 0.06);
  Rings(b, b->R60ZodiacInnOutlRadius, 0.35);
  b->ObjectsFromCenter = false;
  NoTicks(b);
  // Derived from the stored radii, 0.9 - 0.84 = 0.06, so the ticks keep spanning the band if its
  // radii are changed. NoTicks must come first.
  b->RadiusMaxDif[5] = b->R50ZodiacInnerRadius - b->R60ZodiacInnOutlRadius;
  b->RSimpleMarker1Radius = 0.35;
  b->PlanetDotsRadius = b->R60ZodiacInnOutlRadius;
  b->PlanetDotsRadiusRadius = 0.01;
  b->SetShowAxesLines(false);
  b->SetShowSectorLines(false);
  b->SetShowAxesGlyphs(true);
}

// Only the differences from the harmonic wheel follow its call. The rings now end at 0.05, the
// radius of the centre marker.
void TMultiWheelDims::W1_SetHarmonicWheelNoAspects() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  W1_SetHarmonicWheel();
  BaseDims->DesignName = "Orvana harmonic wheel without aspects";
  BaseDims->SetShowAspects(false);
  InnerRadii(b, 0.05);
  AspectRadii(BaseDims, 0, 0, 0);
  BaseDims->RadiusCenterMarker = 0.05;
  b->RSimpleMarker1Radius = 0;
}

// Switches on all the circles and gives them radii that keep them apart, so each ring can be seen
// on one wheel. Unlike the standard wheel, the glyph ring starts outside the zodiac and overlaps
// it.
void TMultiWheelDims::W1_ShowAllWheels() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  BaseDims->DesignName = "DesignTemplate";
  Circles(BaseDims, true, true, true);
  BaseDims->RadiusOutline = 1.0;
  AspectRadii(BaseDims, 0.4, 0.42, 0.38);
  BaseDims->RadiusCenterMarker = 0.05;
  RecordTicks(BaseDims);
  Scales(b, 2.0, 1.5, 3.5);
  RingSwitches(b, true, true, true, true, true, true, true, true);
  Zodiac(b, 0.82, 0.8, 0.69, 0.67);
  // Needs RadiusOutline stored first: 1.0 - 0.03 = 0.97. The planet dots use the same radius
  // further down.
  b->R10PlanetsOuterRadius = BaseDims->RadiusOutline - 0.03;
  b->R20PlanetsInnerRadius = 0.45;
  b->R110HousesOuterRadius = b->R70AxesOuterRadius = 0.65;
  b->R120HousesInnerRadius = b->R80AxesInnerRadius = 0.4;
  b->ObjectsFromCenter = false;
  NoTicks(b);
  // Index 3 is the zodiac's outer circle R40 and index 4 its inner circle R50.
  b->RadiusMinDif[3] = 0.02;
  b->RadiusMaxDif[4] = 0.02;
  b->RSimpleMarker1Radius = BaseDims->RadiusAspectsCircle;
  b->PlanetDotsRadius = b->R10PlanetsOuterRadius;
  b->PlanetDotsRadiusRadius = 0.01;
  b->ShowSectorLines = true;
  BaseDims->OutlineCircle = BaseDims->OutlineKreski = BaseDims->AspectsCircle = clRed;
  BaseDims->CenterMarkerCircle = BaseDims->AspectsKreski = BaseDims->CenterMarkerKreski = clRed;
  // The colours follow the ring order: blue for R10 and R20, red for R30 and R60, yellow for R40
  // and R50, lime for R110 and R120.
  const TColor rings[8] = {clBlue, clBlue, clRed, clYellow, clYellow, clRed, clLime, clLime};
  for (int k = 0; k < 8; ++k) b->RingColors[k] = b->RingTickColors[k] = rings[k];
  b->PlanetDotsColor = clWhite;
}

// Changes the name and switches only. Radii and the glyph switches keep their values, so a design
// applied afterwards has to turn its own circles on again.
void TMultiWheelDims::W1_ShowNothingWheel() {
  Belt* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  BaseDims->DesignName = "Hide all circles... (for tests only)";
  BaseDims->SetShowAspects(false);
  BaseDims->SetShowCircleOutline(false);
  AllRingsOff(b);
  BaseDims->SetShowCircleAspects(false);
  BaseDims->SetShowCircleCenterMarker(false);
}

// Puts a second chart inside the standard wheel. Its glyph ring, 0.38 to 0.06, takes the area
// within the 0.4 circle that aspect lines would otherwise fill.
void TMultiWheelDims::W1_2_SetStandardWheel() {
  Belt* b1 = GetWheelBeltDims(1);
  if (!b1 || !BaseDims) return;
  W1_SetStandardWheel();
  // Follows the standard design because that one turns aspects on.
  BaseDims->SetShowAspects(false);
  b1->FillZodiacBelt = false;
  b1->ShowSignGlyphs = false;
  b1->ShowObjectGlyphs = true;
  Scales(b1, 2.0, 1.5, 3.5);
  AllRingsOff(b1);
  b1->R10PlanetsOuterRadius = 0.38;
  b1->R20PlanetsInnerRadius = 0.06;
  b1->ShowObjPosTriangles = true;
}

// --- Two charts ---

void TMultiWheelDims::W2_InitNull() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  for (Belt* b : {b1, b0}) {
    b->SetShowAxesLines(true);
    b->SetShowSectorLines(true);
  }
  BaseDims->SetChartDrawRelativeShift(0.0);
  BaseDims->SetChartDrawClokwise(false);
  for (Belt* b : {b0, b1}) {
    b->FillZodiacBelt = false;
    b->ShowSignGlyphs = false;
    Scales(b, 1.7, 1.7, 1.7);
    AllRingsOff(b);
  }
}

// One zodiac band, 0.71 to 0.6, lies between the two glyph rings. Belt 0 has its glyphs inside it,
// from 0.6 to 0.28, and belt 1 outside it, from 1.0 to 0.71.
void TMultiWheelDims::W2_Standard0() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_InitNull();
  BaseDims->DesignName = "Orvana double wheel - one zodiac belt";
  Circles(BaseDims, false, true, true);
  BaseDims->RadiusOutline = 1.0;
  AspectRadii(BaseDims, 0.28, 0.27, 0.26);
  BaseDims->RadiusCenterMarker = 0.04;
  RecordTicks(BaseDims);
  RecordDegreeTypes(BaseDims);
  b0->ShowSignGlyphs = true;
  b0->FillZodiacBelt = false;
  Scales(b0, 1.7, 1.7, 1.7);
  Scales(b1, 1.7, 1.7, 1.7);
  RingSwitches(b0, false, false, false, true, true, false, false, false);
  RingSwitches(b1, false, false, false, true, false, false, false, false);
  Zodiac(b0, 0.71, 0.71, 0.6, 0.6);
  // Belt 1 has no zodiac band of its own: its four radii collapse onto the outer edge.
  Zodiac(b1, 1.0, 1.0, 1.0, 1.0);
  RingsBySetters(b0, 0.6, 0.28);
  RingsBySetters(b1, 1.0, 0.71);
  b1->ObjectsFromCenter = true;
  NoTicks(b0);
  // Ticks go on both edges of the shared band, R30 at 0.71 facing belt 1's ring and R60 at 0.6
  // facing belt 0's.
  b0->RadiusMinDif[2] = 0.015;
  b0->RadiusMaxDif[5] = 0.015;
  NoTicks(b1);
  NoDegreeTypes(b0);
  NoDegreeTypes(b1);
  b0->RSimpleMarker1Radius = b1->RSimpleMarker1Radius = 0.28;
  // The dots sit on the band edge next to each belt's glyph ring.
  b0->PlanetDotsRadius = 0.6;
  b1->PlanetDotsRadius = 0.71;
}

void TMultiWheelDims::W2_Standard0_NoAspects() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_Standard0();
  BaseDims->DesignName = "Orvana double wheel - one zodiac belt - without aspects";
  BaseDims->SetShowAspects(false);
  Circles(BaseDims, false, false, true);
  AspectRadii(BaseDims, 0, 0, 0);
  // Only belt 0 is extended inward, to the centre marker at 0.04. Belt 1 still ends at 0.71, where
  // the zodiac begins.
  InnerRadii(b0, 0.04);
  b0->RSimpleMarker1Radius = 0;
}

namespace {

// The two-zodiac-belt layouts: inner belt 0 and outer belt 1.
struct TwoZodiac {
  double in30, in50;    // belt 0: R30 = R40, R50 = R60; its rings run from R50 down to 0.3
  double out50;         // belt 1: R30 = R40 = 1.0, R50 = R60; its rings run from R50 to belt 0's R30
  double zodiacScale;   // zodiac and house glyph scale
};

// Places band and glyph ring in turn from the outside inward. With 0.65, 0.54, 0.89 the bands are
// 1.0 to 0.89 and 0.65 to 0.54, and the glyph rings 0.89 to 0.65 and 0.54 to 0.3. PlanetDotsRadius
// is not written here, so each design decides on it.
void WriteTwoZodiac(TBaseChartDims* r, Belt* b0, Belt* b1, const TwoZodiac& v) {
  Circles(r, false, true, true);
  r->RadiusOutline = 1.0;
  AspectRadii(r, 0.3, 0.29, 0.27);
  r->RadiusCenterMarker = 0.04;
  RecordTicks(r);
  RecordDegreeTypes(r);
  for (Belt* b : {b0, b1}) {
    b->ShowSignGlyphs = true;
    b->FillZodiacBelt = false;
    Scales(b, v.zodiacScale, v.zodiacScale, 1.7);
    RingSwitches(b, false, false, false, true, true, false, false, false);
    NoTicks(b);
    NoDegreeTypes(b);
    b->RSimpleMarker1Radius = 0.3;
  }
  Zodiac(b0, v.in30, v.in30, v.in50, v.in50);
  Zodiac(b1, 1.0, 1.0, v.out50, v.out50);
  Rings(b0, v.in50, 0.3);
  // Belt 1's ring ends exactly where belt 0's band starts, so the belts touch without overlapping.
  Rings(b1, v.out50, v.in30);
  // The tick lengths follow the loop because NoTicks in it clears both belts.
  b0->RadiusMaxDif[5] = 0.015;
  b1->RadiusMaxDif[5] = 0.02;
}

}  // namespace

void TMultiWheelDims::W2_Standard0TwoZodiacBeltsWheel() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_InitNull();
  WriteTwoZodiac(BaseDims, b0, b1, {0.65, 0.54, 0.89, 1.7});
  // Each belt's dots lie on the inner edge of its own zodiac band.
  b0->PlanetDotsRadius = 0.54;
  b1->PlanetDotsRadius = 0.89;
}

void TMultiWheelDims::W2_Standard1TwoZodiacBeltsWheel() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_InitNull();
  // Wider glyph space for the inner belt than in the other variant is not the aim of the numbers:
  // its ring is 0.57 to 0.3, the outer one 0.9 to 0.67, with smaller sign glyphs.
  WriteTwoZodiac(BaseDims, b0, b1, {0.67, 0.57, 0.9, 1.4});
}

void TMultiWheelDims::W2_InitializeCompareChartDims0() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_InitNull();
  // These values survive the call below, since neither it nor its helpers write PlanetDotsRadius.
  // The second W2_InitNull inside that call repeats the same settings.
  b0->PlanetDotsRadius = 0.67;
  b1->PlanetDotsRadius = 0.87;
  W2_Standard1TwoZodiacBeltsWheel();
}

// Keeps the geometry of the two-zodiac layout and changes only where houses start. The setting
// goes to both belts and, when the model has a wheel, to the wheel as well.
void TMultiWheelDims::W2_ProfessionalChartDesign() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_Standard0TwoZodiacBeltsWheel();
  if (Wheel) Wheel->SetStartHousesAtPointZodiac(shapzZodiacChart);
  b0->SetStartHousesAtPointZodiac(shapzZodiacChart);
  b1->SetStartHousesAtPointZodiac(shapzZodiacChart);
}

namespace {

// The house-ring forms: one belt carries the zodiac, the other the house ring.
void WriteZodiacBeltOfForm(Belt* b) {
  b->ShowSignGlyphs = true;
  b->FillZodiacBelt = false;
  RingSwitches(b, false, false, false, true, true, true, false, false);
  Zodiac(b, 1.0, 1.0, 0.87, 0.845);
  b->R10PlanetsOuterRadius = b->R20PlanetsInnerRadius = 0;
  b->R110HousesOuterRadius = b->R70AxesOuterRadius = 0.61;
  b->R120HousesInnerRadius = b->R80AxesInnerRadius = 0.385;
  b->RSimpleMarker1Radius = 0.385;
}

// The house ring fills the space between the other belt's zodiac outline at 0.845 and its house
// ring at 0.61. Change these two numbers together with those in the zodiac belt's helper.
void WriteHouseBeltOfForm(Belt* b) {
  b->ShowSignGlyphs = false;
  b->FillZodiacBelt = false;
  AllRingsOff(b);
  Zodiac(b, 1.0, 1.0, 1.0, 1.0);
  b->R10PlanetsOuterRadius = b->R20PlanetsInnerRadius = 0;
  b->R110HousesOuterRadius = b->R70AxesOuterRadius = 0.845;
  b->R120HousesInnerRadius = b->R80AxesInnerRadius = 0.61;
  b->RSimpleMarker1Radius = 0.385;
}

void WriteFormRecord(TBaseChartDims* r) {
  Circles(r, false, true, true);
  r->RadiusOutline = 1.0;
  AspectRadii(r, 0.385, 0.375, 0.355);
  r->RadiusCenterMarker = 0.05;
}

}  // namespace

// Belt 0 carries the zodiac and the inner house ring, belt 1 the outer house ring. The companion
// form swaps the two roles and keeps the same radii.
void TMultiWheelDims::W2_Standard_ECL_SEC_Form() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  WriteFormRecord(BaseDims);
  WriteZodiacBeltOfForm(b0);
  WriteHouseBeltOfForm(b1);
  NoTicks(b1);
  b1->RadiusMaxDif[5] = 0.02;
  b0->PlanetDotsRadius = 0.61;
  b1->PlanetDotsRadius = 0.845;
}

void TMultiWheelDims::W2_Standard_SEC_ECL_Form() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  WriteFormRecord(BaseDims);
  // The roles are swapped here, so the ticks below belong to the zodiac belt, while in the
  // companion form they belong to the house belt.
  WriteZodiacBeltOfForm(b1);
  WriteHouseBeltOfForm(b0);
  NoTicks(b1);
  b1->RadiusMaxDif[5] = 0.02;
}

// Does not call W2_InitNull, so the drawing shift and direction stay untouched for the caller to
// set. Belt 0's glyphs lie inside the narrow band at 0.6, belt 1's outside it from 0.64 to 0.9.
void TMultiWheelDims::W2_HarmonicWheel() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  BaseDims->DesignName = "Orvana harmonic double wheel with aspects";
  BaseDims->SetShowAspects(true);
  Circles(BaseDims, true, true, true);
  BaseDims->RadiusOutline = 1.0;
  AspectRadii(BaseDims, 0.27, 0.26, 0.25);
  BaseDims->RadiusCenterMarker = 0.04;
  RecordTicks(BaseDims);
  for (Belt* b : {b0, b1}) {
    b->SetShowAxesLines(false);
    b->SetShowSectorLines(false);
    b->ShowSignGlyphs = false;
    b->ShowObjectGlyphs = true;
    b->FillZodiacBelt = false;
    b->RSimpleMarker1Radius = 0.27;
  }
  RingSwitches(b0, false, false, true, false, true, true, false, false);
  RingSwitches(b1, false, false, false, false, false, true, false, false);
  Zodiac(b0, 0.9, 0.6, 0.6, 0.6 - 0.045);
  // Of these four radii only R60 is shown for belt 1: the circle at 0.64 on which its glyph ring
  // begins.
  Zodiac(b1, 0.9, 0.6, 0.6, 0.64);
  Rings(b0, b0->R60ZodiacInnOutlRadius, 0.27);
  Rings(b1, 0.9, 0.64);
  b0->ObjectsFromCenter = false;
  b1->ObjectsFromCenter = true;
  // 0.6 - 0.555 = 0.045, the depth of belt 0's band. Both belts use it as a tick length, belt 0 as
  // the Max and belt 1 as the Min difference of R60.
  const double diff = b0->R50ZodiacInnerRadius - b0->R60ZodiacInnOutlRadius;
  NoTicks(b0);
  b0->RadiusMaxDif[5] = diff;
  NoTicks(b1);
  b1->RadiusMinDif[5] = diff;
  // Midway between belt 0's ring and the outline: (0.555 + 1.0) / 2 = 0.7775. Both radii have to
  // be stored before this line.
  b0->PlanetDotsRadius = (b0->R10PlanetsOuterRadius + BaseDims->RadiusOutline) / 2;
  b0->PlanetDotsRadiusRadius = 0.01;
  // The middle of belt 1's own glyph ring: (0.64 + 0.9) / 2 = 0.77.
  b1->PlanetDotsRadius = (b1->R60ZodiacInnOutlRadius + b1->R10PlanetsOuterRadius) / 2;
}

void TMultiWheelDims::W2_HarmonicWheel_NoAspects() {
  Belt* b0 = GetWheelBeltDims(0);
  Belt* b1 = GetWheelBeltDims(1);
  if (!b0 || !b1 || !BaseDims) return;
  W2_HarmonicWheel();
  BaseDims->DesignName = "Orvana harmonic double wheel without aspects";
  BaseDims->SetShowAspects(false);
  Circles(BaseDims, true, false, true);
  AspectRadii(BaseDims, 0, 0, 0);
  // Belt 0 alone reaches into the freed centre; belt 1 keeps its ring from 0.9 to 0.64.
  InnerRadii(b0, 0.04);
  b0->RSimpleMarker1Radius = 0;
}

// --- Three to six charts ---

namespace {

// Ring order of the circle switches and tick arrays.
enum : unsigned { kR10 = 1u << 0, kR20 = 1u << 1, kR30 = 1u << 2, kR40 = 1u << 3,
                  kR50 = 1u << 4, kR60 = 1u << 5, kR110 = 1u << 6, kR120 = 1u << 7 };

// All eight circle switches: the rings in the mask on, the rest off.
void ShownRings(Belt* b, unsigned mask) {
  // A masked bit converts to true when it is non-zero, whatever its position: kR40 | kR50 is 24,
  // and its test against kR50 gives 16, hence true.
  RingSwitches(b, mask & kR10, mask & kR20, mask & kR30, mask & kR40, mask & kR50, mask & kR60,
               mask & kR110, mask & kR120);
}

// Belts 0 .. N-1, or false when the model has fewer belts or no record.
template <size_t N>
bool FirstBelts(const TMultiWheelDims* m, std::array<Belt*, N>& b) {
  // Stops at the first missing belt and leaves the later array entries unset. Callers must return
  // on false before they use the array.
  for (size_t i = 0; i < N; ++i)
    if (!(b[i] = m->GetWheelBeltDims(static_cast<int>(i)))) return false;
  return m->BaseDims != nullptr;
}

// The record of the designs for three and more charts (all but the harmonic one).
void WriteManyRecord(TBaseChartDims* r, bool aspectsCircle, double circle, double dots,
                     double lines, double centre, double arrows) {
  // The flag controls only whether the aspects circle is shown. Its radii are stored in either
  // case, because aspect lines and belt markers need them.
  Circles(r, false, aspectsCircle, true);
  r->RadiusOutline = 1.0;
  AspectRadii(r, circle, dots, lines);
  r->RadiusCenterMarker = centre;
  RecordTicks(r);
  RecordDegreeTypes(r);
  r->AscArrowSize = r->MCArrowSize = arrows;
  r->AspectsObjMarkerSize = 0.008;
}

// One belt row of the three-chart tables.
struct ThreeRow {
  // The rows are filled by position, so a new field or a changed order means editing each table
  // that uses the type.
  bool signs;
  double zodiacScale, houseScale, objectScale;
  unsigned rings;
  double r30, r40, r50, r60, r10, r20;
  int fromCenter;  // -1: not written
  bool degreeTypes;
  double marker, dots;
};

// Writes one belt from its table row. Ticks are cleared here, so a design adds its own after this
// call. A false degreeTypes leaves the belt's flags as they were.
void WriteThreeRow(Belt* b, const ThreeRow& v) {
  b->ShowSignGlyphs = v.signs;
  b->FillZodiacBelt = false;
  Scales(b, v.zodiacScale, v.houseScale, v.objectScale);
  ShownRings(b, v.rings);
  Zodiac(b, v.r30, v.r40, v.r50, v.r60);
  // One outer and one inner radius serve glyphs, houses and axes alike; a design that needs other
  // house lines changes them afterwards.
  RingsBySetters(b, v.r10, v.r20);
  if (v.fromCenter >= 0) b->ObjectsFromCenter = v.fromCenter != 0;
  NoTicks(b);
  if (v.degreeTypes) NoDegreeTypes(b);
  b->RSimpleMarker1Radius = v.marker;
  b->PlanetDotsRadius = v.dots;
  b->PosTriangleSize = 0.01;
}

// One belt row of the four- to six-chart tables: the zodiac band is R30 = R40 to R50 = R60.
struct StackRow {
  // r30 and r50 are each used twice, for R30 with R40 and for R50 with R60. r10 and r20 bound the
  // glyph, house and axis rings.
  double zodiacScale, houseScale, objectScale;
  unsigned rings;
  double r30, r50, r10, r20;
};

// Belt 0 is the innermost ring with its zodiac band below the glyph ring; every further belt
// has a band above it. Sign glyphs on belt 0 and, when `outerSigns`, on the outermost belt.
void WriteStack(TBaseChartDims* r, Belt* const* b, const StackRow* rows, int n, bool outerSigns) {
  // Both the belts and the rows must hold at least n entries. The record must be written first,
  // because the marker radius is read from it.
  for (int i = 0; i < n; ++i) {
    const StackRow& v = rows[i];
    b[i]->ShowSignGlyphs = i == 0 || (outerSigns && i == n - 1);
    b[i]->FillZodiacBelt = false;
    Scales(b[i], v.zodiacScale, v.houseScale, v.objectScale);
    ShownRings(b[i], v.rings);
    Zodiac(b[i], v.r30, v.r30, v.r50, v.r50);
    RingsBySetters(b[i], v.r10, v.r20);
    // Belt 0's ObjectsFromCenter is left at its earlier value.
    if (i > 0) b[i]->ObjectsFromCenter = false;
    NoTicks(b[i]);
    NoDegreeTypes(b[i]);
    // Belt 0 has its zodiac band on the inner side, so its ticks go on R10, the outer edge of its
    // ring. The other belts have the band on top and take them on R60.
    if (i == 0)
      b[i]->RadiusMaxDif[0] = 0.015;
    else
      b[i]->RadiusMaxDif[5] = 0.015;
    b[i]->RSimpleMarker1Radius = r->RadiusAspectsCircle;
    // Dots lie on the outer edge of each glyph ring, for belt 0 at 0.4 in the four-chart table.
    b[i]->PlanetDotsRadius = v.r10;
    b[i]->PosTriangleSize = 0.01;
  }
}

constexpr StackRow kFourRows[] = {
    {0.8, 1.0, 1.2, kR10 | kR40 | kR50, 0.235, 0.18, 0.4, 0.235},
    {1.2, 1.0, 1.2, kR40 | kR50 | kR120, 0.585, 0.575, 0.575, 0.41},
    {1.2, 1.0, 1.2, kR40 | kR50, 0.76, 0.75, 0.75, 0.585},
    {1.2, 1.0, 1.2, kR40 | kR50, 1.0, 0.92, 0.92, 0.76},
};

// Built like the four-chart table with one more ring. Every glyph ring is 0.135 deep, for example
// 0.35 - 0.215 and 0.93 - 0.795, and the first band starts at 0.16, the radius of the aspects
// circle.
constexpr StackRow kFiveRows[] = {
    {0.7, 0.7, 0.9, kR10 | kR40 | kR50, 0.215, 0.16, 0.35, 0.215},
    {0.9, 0.7, 0.9, kR40 | kR50 | kR120, 0.505, 0.495, 0.495, 0.36},
    {0.9, 0.7, 0.9, kR40 | kR50, 0.65, 0.64, 0.64, 0.505},
    {0.9, 0.7, 0.9, kR40 | kR50, 0.795, 0.785, 0.785, 0.65},
    {0.9, 0.7, 0.9, kR40 | kR50, 1.0, 0.93, 0.93, 0.795},
};

}  // namespace

void TMultiWheelDims::W3_InitializeChartDims0() {
  std::array<Belt*, 3> b;
  if (!FirstBelts(this, b)) return;
  WriteManyRecord(BaseDims, true, 0.1, 0.1, 0.1, 0.03, 0.05);
  const ThreeRow rows[3] = {
      {true, 1.5, 1.2, 1.4, kR40 | kR50, 0.4, 0.4, 0.33, 0.33, 0.33, 0.1, -1, true, 0.1, 0.33},
      {true, 1.5, 1.2, 1.4, kR40 | kR50, 0.7, 0.7, 0.62, 0.62, 0.62, 0.4, 0, true, 0.1, 0.62},
      {true, 1.5, 1.2, 1.4, kR40 | kR50, 1.0, 1.0, 0.92, 0.92, 0.92, 0.7, 0, false, 0.1, 0.92},
  };
  for (int i = 0; i < 3; ++i) {
    WriteThreeRow(b[i], rows[i]);
    // Has to follow WriteThreeRow, which clears the ticks.
    b[i]->RadiusMaxDif[5] = 0.015;
  }
}

// Only belt 0 shows signs, in the band 0.56 to 0.47. Belt 1 has just a thin band, 0.79 to 0.77,
// and belt 2 a single circle at 1.0. The dots sit on the inner edge of each ring, and the outer
// two belts place objects from the centre.
void TMultiWheelDims::W3_InitializeChartDims1() {
  std::array<Belt*, 3> b;
  if (!FirstBelts(this, b)) return;
  WriteManyRecord(BaseDims, true, 0.22, 0.215, 0.21, 0.04, 0.05);
  const ThreeRow rows[3] = {
      {true, 1.3, 1.2, 1.4, kR40 | kR50, 0.56, 0.56, 0.47, 0.47, 0.47, 0.22, -1, true, 0.22, 0.22},
      {false, 1.3, 1.2, 1.4, kR40 | kR50, 0.79, 0.79, 0.77, 0.77, 0.77, 0.56, 1, true, 0.22, 0.56},
      {false, 1.3, 1.2, 1.4, kR40, 1.0, 1.0, 1.0, 1.0, 1.0, 0.79, 1, false, 0.22, 0.79},
  };
  for (int i = 0; i < 3; ++i) WriteThreeRow(b[i], rows[i]);
  b[0]->RadiusMinDif[2] = 0.015;
  b[0]->RadiusMaxDif[5] = 0.015;
  // Index 3 is R40 at 0.79; the length of 0.02 matches the thin band down to 0.77.
  b[1]->RadiusMinDif[3] = 0.02;
}

// Belt order is not the order from the centre here: belt 1 is innermost (0.282 to 0.05), belt 0
// lies in the middle (0.7 to 0.3) and belt 2 outside (1.0 to 0.79). It also selects a colour set
// for each belt.
void TMultiWheelDims::W3_InitDims_RadixProSekTran() {
  std::array<Belt*, 3> b;
  if (!FirstBelts(this, b)) return;
  b[2]->Colors.SetColorCustSet(ccsTransit);
  b[1]->Colors.SetColorCustSet(ccsProgression);
  b[0]->Colors.SetColorCustSet(ccsNormal);
  WriteManyRecord(BaseDims, false, 0.05, 0.045, 0.04, 0.04, 0.05);
  const ThreeRow rows[3] = {
      {true, 1.3, 1.2, 2.0, kR40 | kR50, 0.79, 0.79, 0.7, 0.7, 0.7, 0.3, -1, true, 0.05, 0.7},
      {false, 1.3, 1.2, 1.2, kR10 | kR50, 0.305, 0.305, 0.282, 0.282, 0.282, 0.05, 0, true, 0.05,
       0.282},
      {false, 1.3, 1.2, 1.4, kR40, 1.0, 1.0, 1.0, 1.0, 1.0, 0.79, 1, false, 0.05, 0.79},
  };
  for (int i = 0; i < 3; ++i) {
    WriteThreeRow(b[i], rows[i]);
    // All three belts share this radius, the outer edge of the inner belt.
    b[i]->RadiusPosTriangles2 = 0.282;
  }
  // Belt 0's house and axis lines end at the inner belt's outer radius.
  b[0]->SetR120HousesInnerRadius(0.282);
  // WriteThreeRow had set this to 0.3 together with the glyph ring, so the change must come after
  // it. The glyph ring itself still ends at 0.3.
  b[0]->SetR80AxesInnerRadius(0.282);
  // Axis and sector lines are switched off for these two belts and left as they are for belt 0.
  for (Belt* outer : {b[1], b[2]}) {
    outer->SetShowAxesLines(false);
    outer->SetShowSectorLines(false);
  }
  b[0]->RadiusMinDif[2] = 0.015;
  b[0]->RadiusMaxDif[5] = 0.015;
  // Index 4 is R50, which for belt 1 is the circle at 0.282.
  b[1]->RadiusMaxDif[4] = 0.007;
  b[0]->ShowObjPosTriangles2 = true;
  b[1]->ShowObjPosTriangles2 = false;
  b[2]->ShowObjPosTriangles2 = true;
  b[1]->ShowSeparationLines = true;
}

// The three tables are indexed by belt: shown rings, then R30 to R60, then outer and inner glyph
// radius. The glyph rings are 0.47 to 0.2, 0.7 to 0.53 and 0.9 to 0.73. For belts 1 and 2 the
// shown R110 circle marks the outer edge, since the ring setters give it the same radius.
void TMultiWheelDims::W3_HarmonicWheel() {
  std::array<Belt*, 3> b;
  if (!FirstBelts(this, b)) return;
  BaseDims->DesignName = "Orvana harmonic double wheel with aspects";
  BaseDims->SetShowAspects(true);
  Circles(BaseDims, true, true, true);
  BaseDims->RadiusOutline = 1.0;
  AspectRadii(BaseDims, 0.19, 0.18, 0.17);
  BaseDims->RadiusCenterMarker = 0.04;
  RecordTicks(BaseDims);
  const unsigned rings[3] = {kR60, kR40 | kR110, kR30 | kR40 | kR110};
  const double zodiac[3][4] = {{0.9, 0.6, 0.6, 0.47}, {0.9, 0.53, 0.5, 0.5}, {0.9, 0.73, 0.7, 0.7}};
  const double glyph[3][2] = {{0.47, 0.2}, {0.7, 0.53}, {0.9, 0.73}};
  for (int i = 0; i < 3; ++i) {
    b[i]->SetShowAxesLines(false);
    b[i]->SetShowSectorLines(false);
    b[i]->ShowSignGlyphs = false;
    b[i]->ShowObjectGlyphs = true;
    b[i]->FillZodiacBelt = false;
    b[i]->ObjectGlyphFontScale = 1.4;
    ShownRings(b[i], rings[i]);
    Zodiac(b[i], zodiac[i][0], zodiac[i][1], zodiac[i][2], zodiac[i][3]);
    RingsBySetters(b[i], glyph[i][0], glyph[i][1]);
    b[i]->ObjectsFromCenter = i > 0;
    NoTicks(b[i]);
    b[i]->RSimpleMarker1Radius = 0.19;
  }
  b[0]->RadiusMaxDif[5] = 0.015;
  b[1]->RadiusMinDif[3] = 0.015;
  b[2]->RadiusMinDif[5] = 0.015;
  // Belt 0 uses the outline instead of its own R60: (0.47 + 1.0) / 2 = 0.735.
  b[0]->PlanetDotsRadius = (b[0]->R10PlanetsOuterRadius + BaseDims->RadiusOutline) / 2;
  b[0]->PlanetDotsRadiusRadius = 0.01;
  // Gives 0.6 for belt 1, from 0.5 and 0.7, and 0.8 for belt 2, from 0.7 and 0.9.
  for (int i = 1; i < 3; ++i)
    b[i]->PlanetDotsRadius = (b[i]->R60ZodiacInnOutlRadius + b[i]->R10PlanetsOuterRadius) / 2;
}

void TMultiWheelDims::W3_HarmonicWheel_NoAspects() {}

void TMultiWheelDims::W4_InitializeChartDims1() {
  std::array<Belt*, 4> b;
  if (!FirstBelts(this, b)) return;
  // The record goes first because WriteStack copies its aspects circle, 0.18, into each belt's
  // marker radius.
  WriteManyRecord(BaseDims, true, 0.18, 0.175, 0.17, 0.04, 0.04);
  WriteStack(BaseDims, b.data(), kFourRows, 4, true);
}

void TMultiWheelDims::W5_InitializeChartDims1() {
  std::array<Belt*, 5> b;
  if (!FirstBelts(this, b)) return;
  WriteManyRecord(BaseDims, true, 0.16, 0.155, 0.15, 0.04, 0.04);
  // The last argument gives the outermost belt sign glyphs too, besides belt 0.
  WriteStack(BaseDims, b.data(), kFiveRows, 5, true);
}

void TMultiWheelDims::W6_InitDims_UrUrKonPro1Pro1Tran() {
  std::array<Belt*, 6> b;
  if (!FirstBelts(this, b)) return;
  WriteManyRecord(BaseDims, true, 0.16, 0.155, 0.15, 0.04, 0.04);
  // Uses the five-chart rows for belts 0 to 4, this time without sign glyphs on belt 4.
  WriteStack(BaseDims, b.data(), kFiveRows, 5, false);
  // The sixth belt lies on the ring of the fifth, without circles, ticks or markers.
  const StackRow& v = kFiveRows[4];
  b[5]->ShowSignGlyphs = false;
  b[5]->FillZodiacBelt = false;
  Scales(b[5], v.zodiacScale, v.houseScale, v.objectScale);
  Zodiac(b[5], v.r30, v.r30, v.r50, v.r50);
  // Same ring as belt 4, 0.93 to 0.795, so a change to the last five-chart row moves both belts.
  RingsBySetters(b[5], v.r10, v.r20);
  b[5]->ObjectsFromCenter = false;
  b[5]->PlanetDotsRadius = v.r10;
  b[5]->PosTriangleSize = 0.01;
}
