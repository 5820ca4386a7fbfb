// TBaseChartDims: the wheel-wide layout of a chart wheel: radii (fractions of the wheel's
// radius scales) of the outline, the aspects circle and the centre marker, their tick rings,
// circle switches, pen widths and colours, the axis arrows and line widths, the rotation and
// direction of the drawing, the aspect display switches and the design names.
#pragma once
#include <string>

#include "platform/Color.h"

class TCustomWheel;

class TBaseChartDims {
 public:
  explicit TBaseChartDims(TCustomWheel* owner);
  virtual ~TBaseChartDims();
  TBaseChartDims(const TBaseChartDims&) = delete;
  // Copies every layout field; the owner wheel stays; no repaint.
  TBaseChartDims& operator=(const TBaseChartDims& other);

  // Setters: store, then repaint the owner wheel while AutoComponentUpdate is set.
  virtual void SetAutoComponentUpdate(bool value);
  virtual void SetShowAspects(bool value);
  virtual void SetShowRulership(bool value);
  virtual void SetEditedRadius(int value);
  virtual void SetShowCircleOutline(bool value);
  virtual void SetShowCircleCenterMarker(bool value);
  virtual void SetShowCircleAspects(bool value);
  virtual void SetLineWidthAscLine(int value);  // values <= 0 are stored as 1
  virtual void SetLineWidthMCLine(int value);   // values <= 0 are stored as 1
  virtual void SetChartDrawRelativeShift(double value);
  virtual void SetChartDrawClokwise(bool value);

  TCustomWheel* OwnerWheel = nullptr;  // not owned
  bool AutoComponentUpdate = false;
  bool AutoChangeAxesVisibility = true;
  bool ShowAspects = true;
  bool ShowRulership = false;
  bool ShowAscArrow = true;
  bool ShowMCArrow = false;
  double AscArrowAngle = 60.0;
  double AscArrowSize = 0.07;
  double MCArrowAngle = 60.0;
  double MCArrowSize = 0.07;
  int EditedRadius = 0;
  double RadiusOutline = 1.0;
  double RadiusAspectsCircle = 0.35;
  double RadiusAspectsCircleMarkDots = 0.34;
  double AspectsObjMarkerSize = 0.012;
  double RadiusAspectsLines = 0.32;
  double RadiusCenterMarker = 0.04;
  bool ShowCircleOutline = false;
  bool ShowCircleCenterMarker = true;
  bool ShowCircleAspects = false;
  bool ShowAspLinesOrbByWidth = false;
  double OutlineCircleWidth = 1.0;
  double AspectsCircleWidth = 1.0;
  double CenterMarkerCircleWidth = 1.0;
  int LineWidthAscLine = 2;
  int LineWidthMCLine = 2;
  double ChartDrawRelativeShift = 0.0;
  bool ChartDrawClokwise = false;
  std::string DesignName;
  std::string DesignerName;
  std::string RightsNotice;
  double RadiusMaxDifOutline = 0;
  double RadiusMinDifOutline = 0;
  double RadiusMaxDifAspects = 0;
  double RadiusMinDifAspects = 0;
  bool DegreeTypeOutline = false;
  bool DegreeTypeAspects = false;
  bool DegreeTypeCenterMarker = false;
  std::string ColorWhiteDesign = "wheelcolors";
  std::string ColorBlackDesign = "wheelcolors";
  TColor OutlineCircle = 0;
  TColor AspectsCircle = 0;
  TColor CenterMarkerCircle = 0;
  TColor OutlineKreski = 0;
  TColor AspectsKreski = 0;
  TColor CenterMarkerKreski = 0;

  static const char* const kDefaultDesignName;
  static const char* const kDefaultDesignerName;
  static const char* const kDefaultRightsNotice;

 private:
  void Changed();
};
