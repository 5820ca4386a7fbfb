// TAstrologySkyMap: a chart as a rectangular map of the sky in equatorial coordinates, right
// ascension from left to right, declination +90 at the top to -90 at the bottom. It draws the
// equator, the ecliptic, the horizon, the first vertical, the Corvatine house circle (the great
// circle through the Ascendant and the zenith, with its twelve division points) and the
// chart's objects with their ecliptic latitude lines. Painting brings the chart to the ecliptic
// plane; its cusps and axes are never written.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AstroGraph/views/Rctchrtb.h"

class TChartObjects;
class TCalendarUtil;
class TAstroUtil;

// The chart's four angles as the map computes them from its RAMC, degrees.
struct TSkyMapAngles {
  double asc = 0, mc = 0, ic = 0, desc = 0;
};

// One label of the house circle: its text and box in the map's pixels; shown false when it
// fits nowhere without touching another label or leaving the map.
struct TSkyMapLabel {
  std::string text;
  host::TRect box;
  bool shown = false;
};

class TAstrologySkyMap : public TRectChartBase {
 public:
  // A 240 x 120 map without a chart.
  explicit TAstrologySkyMap(host::TComponent* owner);
  // A map of the chart (may be null), sized as the drawing base sets it.
  TAstrologySkyMap(host::TComponent* owner, TChartObjects* chart);
  ~TAstrologySkyMap() override;

  // --- Fields ---
  TChartObjects* ChartObjects = nullptr;  // not owned; the map observes it
  std::unique_ptr<TCalendarUtil> CalendarUtil;
  std::unique_ptr<TAstroUtil> AstroUtil;
  int L = 0, T = 0, R = 0, B = 0;  // the plot rectangle
  int midY = 0;                    // the row of declination 0
  int plotW = 0, plotH = 0;
  double xScale = 0, yScale = 0;   // pixels per degree
  double raShift = 0;              // degrees added to every right ascension
  bool StartFromAsc = true;        // the Ascendant's right ascension on the left border
  bool ShowEclLats = false;        // the ecliptic meridians of the sign boundaries
  bool ShowTransplutoLine = false; // the ecliptic meridian of object 73

  // --- Set-up ---
  // The plot values from Width and Height; with a chart also raShift.
  void InitTAstrologySkyMap();
  virtual void SetChartObjects(TChartObjects* chart);
  // Each stores and invalidates.
  void SetStartFromAsc(bool on);
  void SetShowEclLats(bool on);
  void SetShowTransplutoLine(bool on);

  void Paint() override;
  void RysujRownik();
  void RysujEkliptyka();
  void EclipticLatsCircles();
  void RysujHoryzont();
  void DrawFirstVertical();
  void RysujDomyCorvatine();
  void RysujPlanety();

  // --- Geometry (degrees) ---
  // The pixel column of a right ascension and the row of a declination.
  int MapX(double rightAsc) const;
  int MapY(double declin) const;
  // The plot's right border and bottom row on the map's own pixels: below 40 x 20 pixels R
  // and B would be the first column and row past the map.
  int PlotRight() const;
  int PlotBottom() const;
  // An ecliptic point in equatorial coordinates, with the chart's obliquity.
  void EclipticToEquatorial(double lon, double lat, double& rightAsc, double& declin) const;
  // Point i (0..360) of the horizon and of the first vertical.
  void HorizonPoint(double i, double& rightAsc, double& declin) const;
  void FirstVerticalPoint(double i, double& rightAsc, double& declin) const;
  // The Ascendant, MC, IC and Descendant from the chart's RAMC, obliquity and latitude.
  TSkyMapAngles ComputeAngles() const;
  // Point i (0..360) of the house circle: 0 the Ascendant, 90 the zenith, 180 the Descendant.
  void HouseCirclePoint(double i, double& rightAsc, double& declin) const;
  // The chart's geographic latitude; 0 without chart information.
  double Latitude() const;
  // The labels of the house circle's division points 0, 30, ..., 360 degrees, laid out in
  // the plain text font: a label stays above its line where it fits, keeps inside the map,
  // moves to the next row when it would touch a label placed before it, and is left out
  // when that row is taken too.
  std::vector<TSkyMapLabel> HouseCircleLabels();

 private:
  // A circle of the radius round (x, y), kept inside the map.
  void DrawMarker(int x, int y, int radius);
  // A curve's colour: the foreground in black-and-white mode.
  void UseCurveColor(TColor color);
  // A great circle turned by 'angle' from the frame whose longitude 0 is the right ascension
  // of the MC minus 90 degrees: point i of it in equatorial coordinates.
  void TurnedCirclePoint(double i, double angleDeg, double& rightAsc, double& declin) const;
  // One wrapping step between two ecliptic points.
  void EclipticStep(double lon1, double lat1, double lon2, double lat2);
  // The line of constant ecliptic longitude from latitude fromLat to toLat, a degree a step.
  void EclipticMeridian(double lon, int fromLat, int toLat);
  // The whole circle of TurnedCirclePoint, starting at its own first point.
  void DrawTurnedCircle(double angleDeg);
  // The pole longitude of the house circle, radians.
  double HouseCirclePole() const;
  double ObliquityRad() const;
  double RamcRad() const;
  void CommonInit();
};
