/*
 * Holds the layout settings of a chart wheel and asks the wheel to repaint when one of them
 * changes. The setters store their value, some after correcting it or clearing a setting that
 * excludes it, and then go through one shared notification step. That step reaches the wheel only
 * while automatic updating is on and an owner is set, so a run of changes can be made quietly with
 * updating off. Assignment copies a whole design without notifying.
 */
#include "AstroGraph/Basechartdims.h"

#include "AstroGraph/Custwhel.h"

const char* const TBaseChartDims::kDefaultDesignName = "Insert wheel layout design name here...";
const char* const TBaseChartDims::kDefaultDesignerName = "Designed with the Orvana wheel editor";
const char* const TBaseChartDims::kDefaultRightsNotice =
    "Free to use, copy and change; keep this notice with the design.";

// The owner may be null: the places that use it test it first.
TBaseChartDims::TBaseChartDims(TCustomWheel* owner)
    : OwnerWheel(owner),
      DesignName(kDefaultDesignName),
      DesignerName(kDefaultDesignerName),
      RightsNotice(kDefaultRightsNotice) {}

// The wheel is not owned here, so the pointer is dropped and nothing is deleted.
TBaseChartDims::~TBaseChartDims() { OwnerWheel = nullptr; }

void TBaseChartDims::Changed() {
  if (AutoComponentUpdate && OwnerWheel) OwnerWheel->Invalidate();
}

// Copies field by field, so a new setting must be added here by hand or it is lost in a copy.
// OwnerWheel is left out on purpose of the list's effect: the target stays tied to its own wheel.
// Neither Changed nor the owner's ExternalWheelDesign is touched, even though AutoComponentUpdate
// is copied.
TBaseChartDims& TBaseChartDims::operator=(const TBaseChartDims& o) {
  if (&o == this) return *this;
  AutoComponentUpdate = o.AutoComponentUpdate;
  AutoChangeAxesVisibility = o.AutoChangeAxesVisibility;
  ShowAspects = o.ShowAspects;
  ShowRulership = o.ShowRulership;
  ShowAscArrow = o.ShowAscArrow;
  ShowMCArrow = o.ShowMCArrow;
  AscArrowAngle = o.AscArrowAngle;
  AscArrowSize = o.AscArrowSize;
  MCArrowAngle = o.MCArrowAngle;
  MCArrowSize = o.MCArrowSize;
  EditedRadius = o.EditedRadius;
  RadiusOutline = o.RadiusOutline;
  RadiusAspectsCircle = o.RadiusAspectsCircle;
  RadiusAspectsCircleMarkDots = o.RadiusAspectsCircleMarkDots;
  AspectsObjMarkerSize = o.AspectsObjMarkerSize;
  RadiusAspectsLines = o.RadiusAspectsLines;
  RadiusCenterMarker = o.RadiusCenterMarker;
  ShowCircleOutline = o.ShowCircleOutline;
  ShowCircleCenterMarker = o.ShowCircleCenterMarker;
  ShowCircleAspects = o.ShowCircleAspects;
  ShowAspLinesOrbByWidth = o.ShowAspLinesOrbByWidth;
  OutlineCircleWidth = o.OutlineCircleWidth;
  AspectsCircleWidth = o.AspectsCircleWidth;
  CenterMarkerCircleWidth = o.CenterMarkerCircleWidth;
  LineWidthAscLine = o.LineWidthAscLine;
  LineWidthMCLine = o.LineWidthMCLine;
  ChartDrawRelativeShift = o.ChartDrawRelativeShift;
  ChartDrawClokwise = o.ChartDrawClokwise;
  DesignName = o.DesignName;
  DesignerName = o.DesignerName;
  RightsNotice = o.RightsNotice;
  RadiusMaxDifOutline = o.RadiusMaxDifOutline;
  RadiusMinDifOutline = o.RadiusMinDifOutline;
  RadiusMaxDifAspects = o.RadiusMaxDifAspects;
  RadiusMinDifAspects = o.RadiusMinDifAspects;
  DegreeTypeOutline = o.DegreeTypeOutline;
  DegreeTypeAspects = o.DegreeTypeAspects;
  DegreeTypeCenterMarker = o.DegreeTypeCenterMarker;
  ColorWhiteDesign = o.ColorWhiteDesign;
  ColorBlackDesign = o.ColorBlackDesign;
  OutlineCircle = o.OutlineCircle;
  AspectsCircle = o.AspectsCircle;
  CenterMarkerCircle = o.CenterMarkerCircle;
  OutlineKreski = o.OutlineKreski;
  AspectsKreski = o.AspectsKreski;
  CenterMarkerKreski = o.CenterMarkerKreski;
  return *this;
}

// The flag is stored before Changed runs, so switching it on invalidates the wheel at once,
// showing changes made while it was off, and switching it off causes no repaint.
void TBaseChartDims::SetAutoComponentUpdate(bool value) {
  AutoComponentUpdate = value;
  if (OwnerWheel) OwnerWheel->ExternalWheelDesign = value;
  Changed();
}

// Aspects and rulership exclude each other: switching one on clears the other, while switching one
// off leaves the other as it was, so both may be off. The other field is written directly, which
// keeps it to one Changed call.
void TBaseChartDims::SetShowAspects(bool value) {
  ShowAspects = value;
  if (value) ShowRulership = false;
  Changed();
}

void TBaseChartDims::SetShowRulership(bool value) {
  ShowRulership = value;
  if (value) ShowAspects = false;
  Changed();
}

void TBaseChartDims::SetEditedRadius(int value) {
  EditedRadius = value;
  Changed();
}

void TBaseChartDims::SetShowCircleOutline(bool value) {
  ShowCircleOutline = value;
  Changed();
}

void TBaseChartDims::SetShowCircleCenterMarker(bool value) {
  ShowCircleCenterMarker = value;
  Changed();
}

void TBaseChartDims::SetShowCircleAspects(bool value) {
  ShowCircleAspects = value;
  Changed();
}

// A line is at least 1 wide: 0 and -3 both become 1, and 4 stays 4.
void TBaseChartDims::SetLineWidthAscLine(int value) {
  LineWidthAscLine = value <= 0 ? 1 : value;
  Changed();
}

void TBaseChartDims::SetLineWidthMCLine(int value) {
  LineWidthMCLine = value <= 0 ? 1 : value;
  Changed();
}

// Stored as given, with no wrapping to a range: 370 stays 370.
void TBaseChartDims::SetChartDrawRelativeShift(double value) {
  ChartDrawRelativeShift = value;
  Changed();
}

void TBaseChartDims::SetChartDrawClokwise(bool value) {
  ChartDrawClokwise = value;
  Changed();
}
