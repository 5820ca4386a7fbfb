/*
 * Draws the natal wheel and holds its chart, aspect set and layout record. Setters store a value
 * and request a repaint; Paint then calls InitTNatalWheel, which chooses colours and design and
 * has the chart compute coordinates for the plane, and SingleChartWheel, which turns longitudes
 * into display angles and draws from them. With WheelInside set, the same two steps run again for
 * the second plane at a smaller size. Both passes share the layout, the angle arrays and the
 * radii, so InsidePass and CurrentPlane have to match the pass being drawn.
 */
#include "AstroGraph/Natlwhel.h"

#include <algorithm>

#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "houses/Housesystems.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

namespace {

bool OneOf(int p, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

TNatalWheel::TNatalWheel(host::TComponent* owner) : TCustomWheel(owner) {
  if (Name == "0") Name = "NatalWheel";
  SetHeight(240);
  SetWidth(240);
  FontOfZodiacGlyph.Height = -Width / 10;
  // The cast drops the fraction: at a width of 240 the product is about -35.99998, which gives
  // -35, while the other constructor sets -36.
  FontOfObjectGlyph.Height = static_cast<int>(-Width * 0.1499999250000375);
  PlaneType = 0;
  InitStartOnly();
}

TNatalWheel::TNatalWheel(host::TComponent* owner, TChartObjects* objects, TPlaneType plane)
    : TCustomWheel(owner) {
  if (Name == "0") Name = "NatalWheel";
  PlaneType = plane;
  FontOfZodiacGlyph.Height = -24;
  FontOfObjectGlyph.Height = -36;
  InitStartOnly();
  // Has to follow InitStartOnly, which detaches any chart and builds a new aspect set. A non-null
  // chart also replaces the plane given here by its own.
  SetChartObjects(objects);
}

// Brings the wheel to its starting state and can run on a wheel already in use, as it first
// releases the chart, the aspect set and the layout.
void TNatalWheel::InitStartOnly() {
  if (ChartObjects) SetChartObjects(nullptr);
  delete Aspects;
  Aspects = nullptr;
  // BCDims is the base class's pointer to the same object as ChartDims. It is cleared before the
  // delete, so that it never points at a destroyed layout, and set again once the new one exists.
  BCDims = nullptr;
  delete ChartDims;
  ChartDims = new TNatalChartDims(this);
  BCDims = ChartDims;
  PlanetsOnOneRadius = false;
  WheelInside = false;
  ShowAspectsToAxes = true;
  ShowAxesGlyphs = false;
  Parallel = false;
  SecondPlaneType = 8;
  Aspects = new TChartAspects(nullptr, nullptr, Parallel ? 1 : 0);
  SubstrX = SubstrY = 0;
  CurrentPlane = 0;
  CoordinateGroup = 0;
  // Needs the new ChartDims. With no chart attached at this point it loads the standard design and
  // takes the coordinate group from the plane alone.
  InitTNatalWheel(PlaneType);
  Visible = true;
}

TNatalWheel::~TNatalWheel() {
  try {
    // The chart is released while Aspects still exists, because SetChartObjects also clears the
    // chart pointers held there.
    SetChartObjects(nullptr);
    delete Aspects;
    Aspects = nullptr;
    BCDims = nullptr;
    delete ChartDims;
    ChartDims = nullptr;
  } catch (...) {
    // Logging and the message box may throw as well. An exception leaving a destructor would end
    // the program, so the inner handler swallows it.
    try {
      utl_AddErrLogLine("TNatalWheel::~TNatalWheel() --> failed!");
      host::ShowMessage("Unexpected error", "Something get caught in TNatalWheel::~TNatalWheel() !");
    } catch (...) {
    }
  }
}

// ---- Chart, aspects and switches ----

void TNatalWheel::SetChartObjects(TChartObjects* value) {
  TChartObjects::ObserveChart(this, &ChartObjects, value);
  // A null chart keeps the plane type in use. The design and coordinates for a changed plane
  // follow in Paint, through InitTNatalWheel.
  if (value) PlaneType = value->getPlaneType();
  if (Aspects) {
    // Both sides get the same chart, since a natal wheel shows the aspects within one chart.
    Aspects->SetR1(ChartObjects);
    Aspects->SetR2(ChartObjects);
  }
  Invalidate();
}

void TNatalWheel::Invalidate() {
  // Without a chart both sides are cleared before the repaint, so the aspect set keeps no pointer
  // to a chart the wheel no longer has.
  if (Aspects && !ChartObjects) {
    Aspects->SetR1(nullptr);
    Aspects->SetR2(nullptr);
  }
  TCustomWheel::Invalidate();
}

// Stores the pointer without taking ownership; the destructor does not delete it. The object has
// to live until another pointer or null is set, because PutPlanets reads through it at each paint.
void TNatalWheel::SetActiveAspObjects(TQorActiveObjects* value) {
  ActiveAspObjects = value;
  Invalidate();
}

void TNatalWheel::SetActiveAspects(TChartAspects* aspects) {
  // Assigns into the wheel's own set, so the caller keeps its object. Null leaves the set as it is
  // but still repaints.
  if (aspects && Aspects) *Aspects = *aspects;
  Invalidate();
}

void TNatalWheel::SetParallel(bool value) {
  if (Aspects) Aspects->SetParallel(value);
  Parallel = value;
  Invalidate();
}

int TNatalWheel::KoloSetTableIgnoreTwo(int mode) { return Aspects ? Aspects->SetTableIgnoreTwo(mode) : 0; }

void TNatalWheel::SetPlaneType(TPlaneType plane) {
  PlaneType = plane;
  Revalidate();
  InitTNatalWheel(PlaneType);
  Invalidate();
}

void TNatalWheel::SetSecondPlaneType(TPlaneType plane) {
  SecondPlaneType = plane;
  if (plane == 0) SetWheelInside(false);
  Invalidate();
}

void TNatalWheel::SetShowAspectsToAxes(bool value) {
  ValuesShowAspectsToAxes(value);
  Revalidate();
  Invalidate();
}

void TNatalWheel::ValuesShowAspectsToAxes(bool value) {
  ShowAspectsToAxes = value;
  ShowAspectsToAxesOf(ChartObjects, value);
}

// Without a chart the request is not stored; the call only repaints.
void TNatalWheel::SetShowAxesGlyphs(bool value) {
  if (ChartObjects) {
    ShowAxesGlyphs = value;
    if (value)
      ChartObjects->PokazGlyphyOsi();
    else
      ChartObjects->SchowajGlyphyOsi();
    Revalidate();
  }
  Invalidate();
}

// Turns the flag on and never off: in plane 9 with aspects to the axes shown, a false from
// SetShowAxesGlyphs is set back to true.
void TNatalWheel::Revalidate() {
  if (PlaneType == 9 && ShowAspectsToAxes) ShowAxesGlyphs = true;
}

void TNatalWheel::Recompute() {
  if (ChartObjects) ChartObjects->ComputeChart();
  Invalidate();
}

TNatalChartDims* TNatalWheel::GetChartDims() { return ChartDims; }

void TNatalWheel::SetChartDims(TNatalChartDims* value) {
  // Copies the values and keeps the object, so ChartDims and BCDims stay valid and the caller
  // still owns its record.
  if (value && ChartDims) *ChartDims = *value;
  Invalidate();
}

void TNatalWheel::SetDimensions(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void TNatalWheel::SetupSingleChartWheelSubstr(int x, int y) {
  SubstrX = x;
  SubstrY = y;
}

void TNatalWheel::SetPlanetsOnOneRadius(bool value) {
  PlanetsOnOneRadius = value;
  Invalidate();
}

void TNatalWheel::SetWheelInside(bool value) {
  WheelInside = value;
  Invalidate();
}

bool TNatalWheel::GetShowPlanetPosDots() { return ChartDims && ChartDims->ShowPlanetPosDots; }
void TNatalWheel::SetShowPlanetPosDots(bool value) {
  if (ChartDims) ChartDims->ShowPlanetPosDots = value;
  Invalidate();
}
bool TNatalWheel::GetShowObjPosTriangles() { return ChartDims && ChartDims->ShowObjPosTriangles; }
void TNatalWheel::SetShowObjPosTriangles(bool value) {
  if (ChartDims) ChartDims->ShowObjPosTriangles = value;
  Invalidate();
}
bool TNatalWheel::GetShowObjPosLines() { return ChartDims && ChartDims->ShowObjPosLines; }
void TNatalWheel::SetShowObjPosLines(bool value) {
  if (ChartDims) ChartDims->ShowObjPosLines = value;
  Invalidate();
}

void TNatalWheel::SetShowAspects(bool value) {
  TCustomWheel::SetShowAspects(value);
  Invalidate();
}

void TNatalWheel::SetShowRulership(bool value) {
  TCustomWheel::SetShowRulership(value);
  Invalidate();
}

// ---- Paint ----

bool TNatalWheel::HarmonicChart() const {
  return ChartObjects && ChartObjects->getHarmonicChart() && ChartObjects->getNHarmonic() > 0;
}

void TNatalWheel::Paint() {
  RealRectCoords(Width, Height);
  if (!Transparent && Visible) ClearAll();
  if (!HasTarget()) return;
  // The yellow area goes down first, so the wheel is drawn over it; the edited ring is repeated at
  // the very end, so it lies on top.
  if (ShowDesignedAreas) DrawDesignedAreas();
  InsidePass = false;
  InitTNatalWheel(PlaneType);
  SingleChartWheel(0, 0);
  if (WheelInside) {
    InsidePass = true;
    InitTNatalWheel(SecondPlaneType);
    // The offset is taken off the radius on each side: a width of 240 gives 54, and
    // SingleChartWheel gets a radius of 120 - 54 - 1 = 65 instead of 119.
    SingleChartWheel(host::PixelCoord(Width * 0.45 * 0.5), host::PixelCoord(Height * 0.45 * 0.5));
    // Puts back the plane, coordinate group and chart coordinates of the main wheel, which the
    // inner pass replaced.
    InitTNatalWheel(PlaneType);
    InsidePass = false;
  }
  if (ShowDesignedAreas) DrawDesignedRadiusAsLast();
}

// Prepares the layout and the chart for one plane. It has to run before each SingleChartWheel,
// which reads the design, CurrentPlane, CoordinateGroup and the chart's longitudes. With
// ExternalWheelDesign set the radii and switches stay as given, and with ShowDesignedAreas the
// colours do.
void TNatalWheel::InitTNatalWheel(TPlaneType plane) {
  CurrentPlane = plane;
  TNatalChartDims* d = ChartDims;
  if (!d) return;
  if (!ShowDesignedAreas) {
    if (WhiteBackground)
      BlackAndWhite ? d->SetBWWhiteBgColor() : d->SetWhiteBgColor();
    else
      BlackAndWhite ? d->SetBWBlackBgColor() : d->SetBlackBgColor();
    const TColor c = BlackAndWhite ? CurrentColors->Foreground : CurrentColors->GreyStrong;
    // Comes after the background pass, which fills all ring colours; the two outline rings then
    // get their own shade.
    for (int k : {TNatalChartDims::kR30, TNatalChartDims::kR60}) d->RingColors[k] = d->RingTickColors[k] = c;
  }
  if (!ExternalWheelDesign) {
    // Every design chosen below writes ShowAspects, so the user's setting is saved and put back.
    // With aspects off and rulership on, for example, SetStandardWheel turns aspects on and the
    // last line turns them off again.
    const bool showAspects = d->ShowAspects;
    if (!ChartObjects)
      d->SetStandardWheel();
    else if (HarmonicChart())
      d->SetHarmonicWheel();
    else if (d->ShowAspects || d->ShowRulership)
      d->SetStandardWheel();
    else if (Printing)
      d->SetStandardWheelVer2();
    else
      d->SetStandardWheelWithNoAsp();
    d->SetShowAspects(showAspects);
  }
  if (ChartObjects) {
    // A plane found in neither list keeps the table mode set by an earlier call.
    if (OneOf(plane, {0, 9, 2, 27, 8}))
      KoloSetTableIgnoreTwo(0);
    else if (OneOf(plane, {4, 6, 7, 1, 25, 5, 28, 33, 3}))
      KoloSetTableIgnoreTwo(1);
    CoordinateGroup = ChartObjects->ComputeCoordinates(plane);
  } else {
    CoordinateGroup = TChartObjects::ReturnCoordinateGroup(plane);
  }
}

// The reference longitude lands at 180, the left of the wheel, and longitudes grow from there by
// falling angles: with reference 0 and no shift, 30 gives 150. The clockwise case mirrors the
// result after the shift, so 150 becomes 210.
double TNatalWheel::DisplayAngle(double value) const {
  double a = Mod360(Mod360(180.0 - value + ReferenceLongitude) - GetChartDrawRelativeShift());
  if (GetChartDrawClokwise()) a = Mod360(-a);
  return a;
}

// Without a chart only the reference is reset (0 Aries at the left); the angle arrays keep
// their values.
void TNatalWheel::AssignLongitudes() {
  TChartObjects* c = ChartObjects;
  ReferenceLongitude = 0;
  if (!c) return;
  // The reference stays 0 unless the houses start from a chart point and the chart has a house
  // system. It has to be settled before the loops below, because DisplayAngle uses it.
  if (ChartDims && ChartDims->StartChart1FromAsc && StartHousesAtPointZodiac == shapzHouseChart &&
      !c->GetIsPurePlane() && c->GetHouseSystem() != hsNull) {
    if (StartHousesAtPoint == starthousesAsc)
      ReferenceLongitude = c->getObjLongValue(19);
    else if (StartHousesAtPoint == starthouses1Cusp || StartHousesAtPoint == starthouses1CuspAsAsc)
      ReferenceLongitude = c->GetCuspLongValue(1);
  }
  for (int i = 1; i <= 12; ++i) CuspAngles[i] = DisplayAngle(c->GetCuspLongValue(i));
  for (int i = 1; i <= 144; ++i) {
    const double v = c->GetCuspLongValueDwada(i);
    // A negative value means there is no such cusp. It is passed on as -1 instead of being wrapped
    // by DisplayAngle into an angle that looks valid.
    DwadCuspAngles[i] = v >= 0 ? DisplayAngle(v) : -1;
  }
  for (int i = 0; i < kObjects; ++i) ObjectAngles[i] = DisplayAngle(c->getObjLongValue(i));
}

// Runs after AssignLongitudes, whose reference longitude the sign angles depend on.
void TNatalWheel::FillArrays() {
  if (ChartObjects) {
    for (int i = 1; i <= 12; ++i) SignStartAngles[i] = DisplayAngle(30.0 * (i - 1));
    return;
  }
  for (int i = 1; i <= 12; ++i) {
    // The same angles DisplayAngle gives for reference 0: sign 1 at 210 - 30 = 180, sign 2 at 150.
    // House cusps fall on the sign borders, and the 144 finer cusps are marked absent.
    double v = Mod360(210.0 - 30.0 * i - GetChartDrawRelativeShift());
    if (GetChartDrawClokwise()) v = Mod360(-v);
    SignStartAngles[i] = CuspAngles[i] = v;
  }
  std::fill(DwadCuspAngles + 1, DwadCuspAngles + 145, -1.0);
}

// Ticks depend on their lengths alone and appear even when the circle is switched off. The circle
// is drawn second, over the ends of the ticks.
void TNatalWheel::DrawRing(int k, double radius, bool show) {
  TNatalChartDims* d = ChartDims;
  if (d->RadiusMaxDif[k] != 0 || d->RadiusMinDif[k] != 0)
    MarksWheel(ChartObjects, CurrentPlane, SignStartAngles, ReferenceLongitude, radius,
               d->RadiusMaxDif[k], d->RadiusMinDif[k], d->DegreeType[k], d->RingTickColors[k], 1.0);
  if (show) WheelsDrawCircle(radius, d->RingColors[k], 1.0);
}

void TNatalWheel::SingleChartWheel(int x, int y) {
  // The centre comes from the full size and not from the offsets, so the inner wheel is concentric
  // with the outer one.
  CenterX = Width / 2;
  CenterY = Height / 2;
  TNatalChartDims* d = ChartDims;
  if (!HasTarget() || !d) return;
  try {
    RadiusX = Width * 0.5 - x - 1;
    RadiusY = Height * 0.5 - y - 1;
    SubstrX = x;
    SubstrY = y;
    if (WheelInside) {
      // At a width of 240 the outer wheel's hole has a radius of 0.55 * 119, about 65 pixels,
      // which is the radius of the inner wheel. The aspect radii follow the hole: 0.53 with dots
      // at 0.55 outside, 0.23 and 0.25 inside.
      InnerRingRadius = InsidePass ? 0.25 : 0.55;
      if (!ExternalWheelDesign) {
        d->SetRadius8HousesInner(InnerRingRadius);
        d->RadiusAspectsCircle = InnerRingRadius - 0.02;
        d->RadiusAspectsCircleMarkDots = d->RadiusAspectsCircle + 0.02;
        d->RadiusAspectsLines = InnerRingRadius - 0.02;
      }
    }
    // These two calls fill the angle arrays read by all drawing below. After them the order
    // decides what lies on top: axes, belt, glyphs, aspects, then the centre marker.
    AssignLongitudes();
    FillArrays();
    DrawOutlineRing(ChartObjects, CurrentPlane, SignStartAngles, ReferenceLongitude);
    DrawRing(TNatalChartDims::kR30, d->R30ZodiacOutlnRadius, d->R30ZodiacOutlnShow);
    DrawRing(TNatalChartDims::kR60, d->R60ZodiacInnOutlRadius, d->R60ZodiacInnOutlShow);
    DrawAspectsRing(ChartObjects, CurrentPlane, SignStartAngles, ReferenceLongitude);
    DrawAxes();
    ZodiacBelt(0, CoordinateGroup, d->R40ZodiacOuterRadius, d->R50ZodiacInnerRadius, true,
               d->ShowSignGlyphs, 0, d->ZodiacGlyphFontScale1, SignStartAngles, CuspAngles,
               d->RingColors[TNatalChartDims::kR40], false);
    DrawRing(TNatalChartDims::kR40, d->R40ZodiacOuterRadius, d->R40ZodiacOuterShow);
    DrawRing(TNatalChartDims::kR50, d->R50ZodiacInnerRadius, d->R50ZodiacInnerShow);
    DrawPlanetsBelt();
    if (ChartObjects) {
      PutPlanets();
      DrawAspectsInside();
    }
    if (d->ShowCircleCenterMarker)
      DrawCenterMarker(d->RadiusCenterMarker, d->CenterMarkerCircle, CurrentColors->Background,
                       d->CenterMarkerCircleWidth, 1.0);
  } catch (...) {
    // A failure ends this pass only. Paint goes on and can still restore the main plane and
    // InsidePass.
    utl_AddErrLogLine("TNatalWheel::SingleChartWheel(...) --> failed");
  }
}

void TNatalWheel::DrawAxes() {
  TNatalChartDims* d = ChartDims;
  DrawRing(TNatalChartDims::kR110, d->GetRadius7HousesOuter(), d->R110HousesOuterShow);
  // Without a chart the cusp lines, axis lines and inner circle are left out.
  if (!ChartObjects) return;
  // An inner wheel in coordinate group 1 shows its axis lines but no house lines.
  if (!(InsidePass && CoordinateGroup == 1))
    HousesLines(d->ShowAxesLines, d->GetShowSectorLines(), 7, SubstrX, SubstrY,
                d->GetRadius7HousesOuter(), d->GetRadius8HousesInner(), CuspAngles, DwadCuspAngles,
                ChartObjects->getHousesDwada(), ObjectAngles, d->CuspColors);
  AxesLines(d->ShowAxesLines, d->LineWidthAscLine, d->LineWidthMCLine, StartHousesAtPoint, SubstrX,
            SubstrY, d->GetR70AxesOuterRadius(), d->GetR80AxesInnerRadius(), CuspAngles,
            ObjectAngles, d->ShowAscArrow, d->AscArrowAngle, d->AscArrowSize, d->ShowMCArrow,
            d->MCArrowAngle, d->MCArrowSize, d->AscLineColor, d->AscLineColor, d->MCLineColor,
            d->MCLineColor);
  // The inner circle of the house ring is drawn by the innermost wheel only.
  DrawRing(TNatalChartDims::kR120, d->GetRadius8HousesInner(),
           d->R120HousesInnerShow && WheelInside == InsidePass);
}

void TNatalWheel::DrawPlanetsBelt() {
  TNatalChartDims* d = ChartDims;
  DrawRing(TNatalChartDims::kR10, d->GetR10PlanetsOuterRadius(), d->R10PlanetsOuterShow);
  DrawRing(TNatalChartDims::kR20, d->GetR20PlanetsInnerRadius(), d->R20PlanetsInnerShow);
}

void TNatalWheel::PutPlanets() {
  TNatalChartDims* d = ChartDims;
  TChartObjects* chart = ChartObjects;
  if (!d || !chart || !d->ShowObjectGlyphs) return;
  // Glyphs start at their true positions. The placing calls below move GlyphAngles and the radius
  // factors, while ObjectAngles keeps the true angles for the position markers.
  for (int i = 0; i < kObjects; ++i) {
    GlyphAngles[i] = ObjectAngles[i];
    GlyphRadiusFactors[i] = 1.0;
  }
  const double scale = d->ObjectGlyphFontScale1;
  SetObjectGlyphScale(scale);
  // The glyph ring runs inward from R10, or outward from R20.
  const bool out = d->ObjectsFromCenter;
  const double sign = out ? 1.0 : -1.0;
  const double R = out ? d->GetR20PlanetsInnerRadius() : d->GetR10PlanetsOuterRadius();
  // On the standard wheel R is 0.84, measured inward: the link line runs from 0.80 to 0.82 and the
  // single glyph radius is 0.74. Measured outward from 0.45, that radius is 0.55.
  const double R4 = R + sign * 0.04, R2 = R + sign * 0.02, Rg = R + sign * 0.1;
  const double dotRadius = out ? R : d->PlanetDotsRadius;

  UseObjectGlyphFont(0, true);
  SetObjectGlyphScale(scale);
  // Placement may move glyphs in angle and radius, between 0.05 inside R10 and 0.05 outside R20.
  // With one common radius just the angles are passed for correction.
  if (!PlanetsOnOneRadius)
    PoprawPozycjeObiektowRadius(d->GetR10PlanetsOuterRadius() - 0.05,
                                d->GetR20PlanetsInnerRadius() + 0.05, 0, 0, scale, 1.1, out,
                                sdwotByIncLongPos, GlyphAngles, GlyphRadiusFactors, ShowAxesGlyphs,
                                chart);
  else
    PoprawPozycjeObiektow(GlyphAngles, ShowAxesGlyphs, chart, Rg);
  const double glyphScale = scale * GlyphCellScale;
  SetObjectGlyphScale(glyphScale);
  // The glyphs drawn, in object order, each fitted to its cell where it has to be.
  std::vector<TDrawnGlyph> glyphs;
  for (int i = 0; i < kObjects; ++i) {
    if (!GlyphShown(chart, i)) continue;
    const TWheelPoint g = P(PlanetsOnOneRadius ? Rg : GlyphRadiusFactors[i], GlyphAngles[i]);
    glyphs.push_back({i, g.x, g.y, glyphScale, {}});
  }
  FitDrawnGlyphs(glyphs, PlanetsOnOneRadius);

  const TColor background = WhiteBackground ? clWhite : clBlack;
  SetBrushStyle(host::bsSolid);
  SetBrushColor(background);
  SetPenColor(background);
  const double w = GlyphHalfSize;
  // All background ellipses are drawn before the first glyph; drawn together with its glyph, an
  // ellipse could wipe out part of a neighbour.
  for (auto g = glyphs.rbegin(); g != glyphs.rend(); ++g)
    DrawFilledEllipse(host::PixelCoord(g->x - w), host::PixelCoord(g->y - w), host::PixelCoord(g->x + w),
                      host::PixelCoord(g->y + w));

  const TInternalColors& cs = *CurrentColors;
  const TColor grey = BlackAndWhite ? cs.GreySoft : cs.GreyStrong;
  // The one object whose aspects are shown gets a ring around its glyph.
  const bool markOne = ActiveAspObjects && ActiveAspObjects->ActiveCount() == 1;
  // Runs backwards, so where glyphs overlap the lower-numbered object lies on top.
  for (auto g = glyphs.rbegin(); g != glyphs.rend(); ++g) {
    const int i = g->object;
    CurrentGlyphAngle = GlyphAngles[i];
    SetDrawColor(grey);
    if (PlanetsOnOneRadius) {
      // Links the glyph's corrected angle to the object's true angle, so a shifted glyph can still
      // be traced to its position.
      const TWheelPoint a = P(R4, CurrentGlyphAngle), b = P(R2, ObjectAngles[i]);
      DrawDash(a.x, a.y, b.x, b.y, 2);
    }
    // An exact comparison works here because each entry started as a copy of glyphScale. The
    // common scale is put back after a fitted glyph.
    const bool fitted = g->scale != glyphScale;
    if (fitted) SetObjectGlyphScale(g->scale);
    SetObjectColor(i, -1);
    DrawGlyphShape(i, g->shape, g->x, g->y, false);
    if (fitted) SetObjectGlyphScale(glyphScale);
    if (!PlanetsOnOneRadius && markOne && ActiveAspObjects->ShowGlyph(i)) {
      SetDrawColor(cs.Foreground);
      // Scales the ring with the pass: at a width of 240 the factor 2 * RadiusX / Width is about
      // 0.99 for the main wheel and 0.54 for the inner one.
      DrawCircle(g->x, g->y, host::PixelCoord(w * 2 * RadiusX / Width),
                 host::PixelCoord(w * 2 * RadiusY / Height));
    }
  }

  // A separate loop, so the markers lie over all glyphs. Lines, triangles and aspect dots use the
  // true angle, the position dots the glyph's corrected angle.
  for (int i = kObjects - 1; i >= 0; --i) {
    if (!GlyphShown(chart, i)) continue;
    const double t = ObjectAngles[i];
    const TColor colour = BlackAndWhite ? cs.Foreground : cs.ColorTable[TInternalColors::kObject + i];
    if (d->ShowObjPosLines) {
      SetDrawColor(colour);
      const TWheelPoint a = P(R + 0.02, t), b = P(R - 0.02, t);
      DrawDash(a.x, a.y, b.x, b.y, 0);
    }
    if (d->ShowObjPosTriangles) PlanetPosArrow(R, R - 0.018, t, colour);
    if (d->ShowPlanetPosDots) {
      SetDrawColor(d->PlanetDotsColor);
      const TWheelPoint c = P(dotRadius, GlyphAngles[i]);
      DrawCircle(c.x, c.y, host::PixelCoord(d->PlanetDotsRadiusRadius * RadiusX),
                 host::PixelCoord(d->PlanetDotsRadiusRadius * RadiusY));
    }
    if (d->ShowAspects) {
      SetDrawColor(colour);
      const TWheelPoint p = P(d->RadiusAspectsCircleMarkDots, t);
      DrawPoint(p.x, p.y);
    }
  }
}

void TNatalWheel::DrawAspectsInside() {
  TNatalChartDims* d = ChartDims;
  if (!d || !ChartObjects || !d->ShowAspects) return;
  DrawSingleAspectsInside(CenterX, CenterY, host::PixelCoord(RadiusX), host::PixelCoord(RadiusY),
                          d->RadiusAspectsLines, ObjectAngles, ChartObjects, ActiveAspObjects, Aspects);
}

// ---- Design-editor highlighting ----

void TNatalWheel::DrawDesignedRadiusAsLast() {
  TNatalChartDims* d = ChartDims;
  if (!d) return;
  const int e = d->EditedRadius;
  using R = TNatalChartDims;
  // The cases repeat the ring calls made during SingleChartWheel, so a change to one of those
  // calls belongs here too. Other values of EditedRadius draw nothing.
  switch (e) {
    case 1: DrawOutlineRing(ChartObjects, CurrentPlane, SignStartAngles, ReferenceLongitude); break;
    case 2: DrawRing(R::kR10, d->GetR10PlanetsOuterRadius(), d->R10PlanetsOuterShow); break;
    case 3: DrawRing(R::kR20, d->GetR20PlanetsInnerRadius(), d->R20PlanetsInnerShow); break;
    case 4: DrawRing(R::kR30, d->R30ZodiacOutlnRadius, d->R30ZodiacOutlnShow); break;
    case 5: DrawRing(R::kR40, d->R40ZodiacOuterRadius, d->R40ZodiacOuterShow); break;
    case 6: DrawRing(R::kR50, d->R50ZodiacInnerRadius, d->R50ZodiacInnerShow); break;
    case 7: DrawRing(R::kR60, d->R60ZodiacInnOutlRadius, d->R60ZodiacInnOutlShow); break;
    case 8: DrawRing(R::kR110, d->GetRadius7HousesOuter(), d->R110HousesOuterShow); break;
    case 9:
      DrawRing(R::kR120, d->GetRadius8HousesInner(), d->R120HousesInnerShow && WheelInside == InsidePass);
      break;
    case 10: DrawAspectsRing(ChartObjects, CurrentPlane, SignStartAngles, ReferenceLongitude); break;
    case 11:
      if (d->ShowCircleCenterMarker)
        DrawCenterMarker(d->RadiusCenterMarker, d->CenterMarkerCircle, CurrentColors->Background,
                         d->CenterMarkerCircleWidth, 1.0);
      break;
    default: break;
  }
}

void TNatalWheel::DrawDesignedAreas() {
  TNatalChartDims* d = ChartDims;
  if (!d || !ShowDesignedAreas) return;
  if (d->EditedRadius != 2 && d->EditedRadius != 3) return;
  const double r10 = d->GetR10PlanetsOuterRadius(), r20 = d->GetR20PlanetsInnerRadius();
  // Both circles have to be yellow and complete before the fill, which spreads until it meets that
  // colour.
  WheelsDrawCircle(r10, clYellow, 1.0);
  WheelsDrawCircle(r20, clYellow, 1.0);
  // The fill needs a ring wider than two pixels, or its starting point could fall on or past the
  // other circle. With 0.84 and 0.4 at a width of 240 the ring is 52.8 pixels wide; R10 below R20
  // gives a negative width and also stops here.
  if (!((r10 - r20) * Width / 2 > 2) || !Visible) return;
  // Filled from one pixel inside the larger circle, at the left end of the diameter.
  const double big = std::max(r10, r20);
  host::TCanvas& c = Canvas();
  c.Brush.SetColor(clYellow);
  c.FloodFill(host::PixelCoord(Width / 2 - big * Width / 2 + 1), Height / 2, clYellow, host::fsBorder);
  if (r10 > r20) c.SetPixel(host::PixelCoord(r10 * Width / 2 + 1), Height / 2, clBlack);
}
