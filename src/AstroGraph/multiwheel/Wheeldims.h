// TWheelBeltDims: one chart's belt in a multi-wheel: the chart it shows, the aspects drawn
// inside it, its colour set, the layout of its concentric rings, and the display angles
// computed from the chart before each paint.
#pragma once
#include <cstdint>

#include "AstroGraph/Colors.h"
#include "AstroGraph/Custwhel.h"
#include "houses/Planes.h"

class TMultiWheel;
class TChartData;
class TChartObjects;
class TQorActiveObjects;
class TChartAspects;

// The streaming base of the layout objects: Assign copies from another object of the same
// class and ignores any other.
class TLayoutPersistent {
 public:
  virtual ~TLayoutPersistent() = default;
  virtual void Assign(TLayoutPersistent* source) = 0;
};

// 0 a normal belt, 1 a glyph-only belt with midpoint arrows.
using TWheelPresentationType = std::uint8_t;


// The layout block of a belt: every setting a design or design file writes, and the three
// computed visibility switches. Copied as a whole between belts.
struct TWheelBeltLayout {
  static constexpr int kRings = 8;
  bool AlignByOtherWheel = true;
  int AlignWheel = 0;
  TPlaneType PlaneType = 0;
  bool AxesGlyphsVisible = false, AxesLinesVisible = false, SectorLinesVisible = false;
  TSortDisplayWheelObjsType PlaceGlyphsOnWheel = sdwotByIncLongPos;
  bool ObjectsOnOneRadius = false;
  bool ShowAxesGlyphs = false;
  bool ShowAspects = true;
  bool ShowAspectsToAxes = true;
  bool DwadaChart = false;
  TStartHousesAtPointZodiac StartHousesAtPointZodiac = shapzHouseChart;
  TStartHousesAtPoint StartHousesAtPoint = starthousesAsc;
  double R90HousesOuterRadius = 0.9;
  bool R90HousesOuterShow = false;
  int R90HouseSymbolType = 1;
  double R100HousesInnerRadius = 0.8;
  bool R100HousesInnerShow = false;
  bool R90ShowSeparationLines = true;
  bool ShowSectorLines = true;
  int SectorLineType = 7;
  double R110HousesOuterRadius = 1.0;
  double R120HousesInnerRadius = 0;
  bool R110HousesOuterShow = false, R120HousesInnerShow = false;
  bool ShowAxesLines = true;
  int LineWidthAscLine = 1, LineWidthMCLine = 1;
  double R70AxesOuterRadius = 1.0;
  double R80AxesInnerRadius = 0;
  bool R30ZodiacOutlnShow = false, R40ZodiacOuterShow = false, R50ZodiacInnerShow = false,
       R60ZodiacInnOutlShow = false;
  double R30ZodiacOutlnRadius = 0, R40ZodiacOuterRadius = 0, R50ZodiacInnerRadius = 0,
         R60ZodiacInnOutlRadius = 0;
  bool ObjectsFromCenter = false;
  double PosTriangleSize = 0.018;
  bool R10PlanetsOuterShow = false, R20PlanetsInnerShow = false;
  double R10PlanetsOuterRadius = 0, R20PlanetsInnerRadius = 0;
  double PlanetsOuterMarginBelt = 0, PlanetsInnerMarginBelt = 0;
  double RadiusPosTriangles2 = 0.35;
  bool ShowSeparationLines = true;
  bool FillZodiacBelt = false;
  bool ShowSignGlyphs = true;
  bool ShowHouseGlyphs = false;
  int HouseGlyphAlign = 0;
  bool ShowObjectGlyphs = true;
  double ObjectGlyphFontScale = 3.0;
  double MarginAroundGlyphScale = 1.0;
  bool ObjectGlyphHalo = false;
  bool ObjectGlyphBackground = true;
  bool TestGlyphBackgroundFill = false;
  double ZodiacGlyphFontScale = 2.0;
  double HouseGlyphFontScale = 1.5;
  double RadiusMaxDif[kRings] = {};
  double RadiusMinDif[kRings] = {};
  bool DegreeType[kRings] = {};
  TColor AscColor = 0, DscColor = 0, MCColor = 0, ICColor = 0;
  TColor CuspColors[13] = {};
  bool ColorHouseCusps = false;
  TColor RingColors[kRings] = {};
  TColor RingTickColors[kRings] = {};
  bool ShowObjPosTriangles = true;
  bool ShowObjPosTriangles2 = false;
  bool ShowObjPosLines = false;
  bool ShowPlanetPosDots = false;
  double RSimpleMarker1Radius = 0;
  bool RSimpleMarker1Show = true;
  bool RTriangleMarker1Show = false;
  bool ShowAspectsObjMarkers = false;
  double PlanetDotsRadius = 0;
  double PlanetDotsRadiusRadius = 0;
  TColor PlanetDotsColor = 0;
};

class TWheelBeltDims : public TLayoutPersistent, public TWheelBeltLayout {
 public:
  static constexpr int kObjects = 99;

  explicit TWheelBeltDims(TMultiWheel* wheel);
  ~TWheelBeltDims() override;
  TWheelBeltDims(const TWheelBeltDims&) = delete;
  // Copies the layout block and recomputes the visibility switches.
  TWheelBeltDims& operator=(const TWheelBeltDims& source);
  void Assign(TLayoutPersistent* source) override;

  void InitStartOnly();

  // --- Chart and aspects ---
  virtual void SetChartData(TChartData* data);
  virtual void SetChartObjects(TChartObjects* chart);
  virtual void SetActiveAspObjects(TQorActiveObjects* objects);
  virtual bool GetHarmonicChart();
  virtual void SetWheelPresentationType(TWheelPresentationType type);
  virtual void SetPlaneType(TPlaneType plane);
  virtual TChartAspects* GetActiveAspects();
  virtual void SetExternalChartAspects(bool external);
  virtual void SetActiveAspects(TChartAspects* aspects);
  virtual void SetShowAspectsToAxes(bool on);
  virtual void SetDwadaChart(bool on);
  virtual void SetParallel(bool on);
  virtual void SetObjectsOnOneRadius(bool on);
  virtual void SetShowAxesGlyphs(bool on);
  virtual void SetStartHousesAtPointZodiac(TStartHousesAtPointZodiac value);
  virtual void SetStartHousesAtPoint(TStartHousesAtPoint value);
  virtual void SetShowAxesLines(bool on);
  virtual bool GetShowSectorLines();
  virtual void SetShowSectorLines(bool on);
  virtual int GetSectorLineType();
  virtual void SetSectorLineType(int type);
  virtual bool GetColorHouseCusps();
  virtual void SetColorHouseCusps(bool on);
  virtual void SetR10PlanetsOuterRadius(double r);
  virtual double GetR10PlanetsOuterRadius();
  virtual void SetR20PlanetsInnerRadius(double r);
  virtual double GetR20PlanetsInnerRadius();
  virtual void SetR110HousesOuterRadius(double r);
  virtual double GetR110HousesOuterRadius();
  virtual void SetR120HousesInnerRadius(double r);
  virtual double GetR120HousesInnerRadius();
  virtual void SetR70AxesOuterRadius(double r);
  virtual double GetR70AxesOuterRadius();
  virtual void SetR80AxesInnerRadius(double r);
  virtual double GetR80AxesInnerRadius();
  virtual bool GetShowObjPosTriangles();
  virtual void SetShowObjPosTriangles(bool on);
  virtual bool GetShowObjPosLines();
  virtual void SetShowObjPosLines(bool on);
  virtual bool GetShowPlanetPosDots();
  virtual void SetShowPlanetPosDots(bool on);
  // Repaints the wheel while its AutoDimsUpdate is set.
  virtual void Invalidate();
  // Recomputes the attached chart (nothing without one), then Invalidate.
  virtual void Recompute();

  void ValuesShowAspectsToAxes(bool on);
  void Revalidate();
  int KoloSetTableIgnoreTwo(int mode);

  // --- Colour passes ---
  void SetWhiteBgColor();
  void SetBlackBgColor();
  void SetBWWhiteBgColor();
  void SetBWBlackBgColor();
  void SetDesignOnlyColors();

  // --- Display angles and axis visibility (Wheelangles.cpp) ---
  void InitInternalPlaneType();
  void AssignLongitudes();
  void FillArrays();
  void SetAxesVisibleState();
  static double Mod(double x);
  // Screen angle of a value L of the belt's plane.
  double DisplayAngle(double value) const;

  // --- References, aspects and colours (not copied) ---
  TMultiWheel* Wheel = nullptr;
  TChartData* ChartData = nullptr;
  TChartObjects* ChartObjects = nullptr;
  TQorActiveObjects* ActiveAspObjects = nullptr;
  bool ExternalChartAspects = false;
  TChartAspects* ActiveAspects = nullptr;
  bool Parallel = false;
  TWheelPresentationType WheelPresentationType = 0;
  TInternalColors Colors;


  // --- Computed (not copied) ---
  TCoordinateGroup CoordinateGroup = 0;
  double SignStartAngles[13] = {};
  double CuspAngles[13] = {};
  double DwadCuspAngles[145] = {};
  double ObjectAngles[kObjects] = {};
  double GlyphAngles[kObjects] = {};
  double GlyphRadiusFactors[kObjects] = {};
  double ReferenceLongitude = 0;
  double CurrentGlyphAngle = 0;

 private:
  void Changed();  // repaint while the wheel's AutoDimsUpdate is set
  void SetBgColors(bool white);
};
