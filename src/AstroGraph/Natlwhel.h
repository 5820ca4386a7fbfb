// TNatalWheel: one computed chart drawn as a single fixed wheel: outline, zodiac belt, house
// ring with cusp and axis lines, object glyph ring with position markers and the aspect
// lines inside; optionally a smaller wheel of the same chart in a second plane inside it.
// Every ring value comes from its layout record TNatalChartDims.
#pragma once
#include "AstroGraph/Custwhel.h"
#include "AstroGraph/Natalchartdims.h"
#include "houses/Planes.h"

class TChartObjects;
class TQorActiveObjects;
class TChartAspects;

class TNatalWheel : public TCustomWheel {
 public:
  static constexpr int kObjects = 99;

  explicit TNatalWheel(host::TComponent* owner);
  TNatalWheel(host::TComponent* owner, TChartObjects* objects, TPlaneType plane);
  ~TNatalWheel() override;

  void Paint() override;
  // Also lets go of the chart in the aspect set when the chart has gone (a chart that is
  // destroyed first clears the wheel's field, then invalidates the wheel).
  void Invalidate() override;
  void SetDimensions(int width, int height) override;
  void SetShowAspects(bool value) override;
  void SetShowRulership(bool value) override;

  virtual void Recompute();
  virtual void SingleChartWheel(int x, int y);
  virtual void DrawDesignedAreas();
  virtual void DrawDesignedRadiusAsLast();
  virtual void SetParallel(bool value);
  virtual void SetPlanetsOnOneRadius(bool value);
  virtual void SetPlaneType(TPlaneType plane);
  virtual void SetSecondPlaneType(TPlaneType plane);
  virtual void SetWheelInside(bool value);
  virtual void SetShowAspectsToAxes(bool value);
  virtual void SetShowAxesGlyphs(bool value);
  virtual void SetChartObjects(TChartObjects* value);
  virtual void SetActiveAspObjects(TQorActiveObjects* value);
  virtual bool GetShowPlanetPosDots();
  virtual void SetShowPlanetPosDots(bool value);
  virtual bool GetShowObjPosTriangles();
  virtual void SetShowObjPosTriangles(bool value);
  virtual bool GetShowObjPosLines();
  virtual void SetShowObjPosLines(bool value);
  virtual TNatalChartDims* GetChartDims();
  // Copies the given record into the own one (null changes nothing).
  virtual void SetChartDims(TNatalChartDims* value);
  // The aspect set takes a copy of the given one's settings (null changes nothing).
  virtual void SetActiveAspects(TChartAspects* aspects);

  void InitStartOnly();
  // Plane, colour pass, design and coordinates of the wheel about to be drawn.
  void InitTNatalWheel(TPlaneType plane);
  void ValuesShowAspectsToAxes(bool value);
  void Revalidate();
  void SetupSingleChartWheelSubstr(int x, int y);
  int KoloSetTableIgnoreTwo(int mode);

  // --- Drawing one wheel ---
  void AssignLongitudes();
  void FillArrays();
  void DrawAxes();
  void DrawPlanetsBelt();
  void PutPlanets();
  void DrawAspectsInside();
  // Screen angle of a value of the current plane.
  double DisplayAngle(double value) const;

  TChartObjects* ChartObjects = nullptr;          // not owned; the wheel observes it
  TQorActiveObjects* ActiveAspObjects = nullptr;  // not owned
  TNatalChartDims* ChartDims = nullptr;           // owned; also the base's BCDims
  TChartAspects* Aspects = nullptr;               // owned
  TPlaneType PlaneType = 0;
  TPlaneType SecondPlaneType = 8;
  bool PlanetsOnOneRadius = false;
  bool WheelInside = false;
  bool ShowAspectsToAxes = true;
  bool ShowAxesGlyphs = false;
  bool Parallel = false;
  double SignStartAngles[13] = {};
  double CuspAngles[13] = {};
  double DwadCuspAngles[145] = {};
  double ObjectAngles[kObjects] = {};
  double GlyphAngles[kObjects] = {};
  double GlyphRadiusFactors[kObjects] = {};
  int SubstrX = 0, SubstrY = 0;
  double ReferenceLongitude = 0;
  double CurrentGlyphAngle = 0;
  double InnerRingRadius = 0;
  bool InsidePass = false;
  TPlaneType CurrentPlane = 0;
  TCoordinateGroup CoordinateGroup = 0;

 private:
  // Ring k of the record: its ticks (when a length is not 0) and its circle when shown.
  void DrawRing(int k, double radius, bool show);
  // The harmonic design applies only to a harmonic number above 0.
  bool HarmonicChart() const;
};
