// TCustomWheel: the common base of the circular chart drawings. It adds to the drawing base
// the wheel geometry (centre and radius scales), a link to the wheel layout record, the
// settings that filter and style aspect lines, and the routines the concrete wheels build
// their rings from: circles, tick rings, position arrows, the twelve-sector belts, centre
// markers, glyph collision avoidance, axis, cusp and aspect lines. It paints nothing itself.
#pragma once
#include <cstdint>
#include <vector>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/Tgraph.h"
#include "houses/Planes.h"

class TChartObjects;
class TQorActiveObjects;
class TChartAspects;

enum TStartHousesAtPointZodiac : std::uint8_t { shapzHouseChart = 0, shapzZodiacChart = 1 };
enum TStartHousesAtPoint : std::uint8_t {
  starthousesAsc = 0,
  starthouses1Cusp = 1,
  starthouses1CuspAsAsc = 2
};
enum TTightAspectType : std::uint8_t { tatPercentOfOrb = 0, tatDwadaOnly = 1 };
// Where the radial glyph spreading starts its sweep: after the largest empty arc, or at
// the lowest-numbered visible object.
enum TSortDisplayWheelObjsType : std::uint8_t { sdwotByIncLongPos = 0, sdwotByIncObjID = 1 };

// One axis arrow head.
struct TAxisArrow {
  bool show = true;
  bool closed = false;   // a third line joins the wing ends
  double angle = 60.0;   // full opening angle, degrees
  double size = 0.07;    // wing length, fraction of the radius scale
  TColor colour = 0;
};

// A pixel point of the wheel.
struct TWheelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TWheelPoint&) const = default;
};

// The one pixel rule of the wheels: the point at screen angle t (degrees) whose offsets
// from the centre are scaleX cos t and scaleY sin t; each offset is truncated toward zero
// before it is added to the centre.
TWheelPoint WheelPolarPoint(int cx, int cy, double scaleX, double scaleY, double tDegrees);

class TCustomWheel : public TAstrologyGraph {
 public:
  explicit TCustomWheel(host::TComponent* owner);
  ~TCustomWheel() override;

  // --- Fields ---
  int CenterX = 0, CenterY = 0;
  double RadiusX = 0, RadiusY = 0;
  TBaseChartDims* BCDims = nullptr;  // not owned
  bool ExternalWheelDesign = false;
  bool ShowDesignedAreas = false;
  TStartHousesAtPointZodiac StartHousesAtPointZodiac = shapzHouseChart;
  TStartHousesAtPoint StartHousesAtPoint = starthouses1Cusp;
  bool ShowHiddenGlyphIfActiveObj = false;
  bool OnlyTightAspects = false;
  TTightAspectType TightAspectType = tatPercentOfOrb;
  int ShowSolidPromil = 400;
  double TightAspectsPromil = 250.0;
  double GlyphHalfSize = 0;
  // The fraction (at most 1) of the glyph size at which the last spreading fitted its glyphs;
  // the wheels draw their object glyphs at this fraction of the ring's glyph size.
  double GlyphCellScale = 1;
  bool SymbolFillWheel = false;
  // The last spreading, or the fitting of the glyphs it placed, said that glyphs overlap.
  bool GlyphOverlapSaid = false;

  // P(r, t): relative radius r at screen angle t (degrees) around the centre.
  TWheelPoint P(double r, double t) const;

  // --- Glyph collision avoidance (CustwhelSpread.cpp) ---
  // Both variants keep every glyph cell clear of the others and every glyph within 45
  // degrees of its object: where their passes leave it otherwise, the glyph cell shrinks in
  // steps (GlyphHalfSize and GlyphCellScale say to what) and the passes run again.
  // Spreads the visible objects' glyphs over the ring between innerR and outerR (fractions
  // of M / 2, M the larger side); angles are replaced, radii receive fractions of M / 2.
  virtual int PoprawPozycjeObiektowRadius(double outerR, double innerR, double outerMargin,
                                          double innerMargin, double glyphScale, double marginScale,
                                          bool outward, TSortDisplayWheelObjsType start,
                                          double* angles, double* radii, int showAxesGlyphs,
                                          TChartObjects* chart);
  // Moves the visible objects' angles along one radius until neighbours are a glyph apart.
  virtual void PoprawPozycjeObiektow(double* angles, int showAxesGlyphs, TChartObjects* chart,
                                     double radius);

  // --- Fitting the drawn glyphs to their cells (CustwhelGlyphFit.cpp) ---
  // A glyph as the wheel draws it (not bold): the object, the pixel it is centred on, its
  // glyph scale, and its shape (set by FitDrawnGlyphs).
  struct TDrawnGlyph {
    int object = 0;
    int x = 0, y = 0;
    double scale = 1;
    TObjectGlyph shape;
  };
  // Run after a spreading on the glyphs it placed. A glyph drawn from strokes or as its
  // short name can be wider than its cell (a font glyph is sized with its cell and taken as
  // it). Where such a glyph's ink touches another glyph's, each of them gets the largest
  // scale (down to the smallest the strokes draw) at which it fits its cell; where ink still
  // touches, the wheel logs that the ring is too small, as the spreading does. Leaves the
  // wheel's drawing state as it found it, also where it fails.
  void FitDrawnGlyphs(std::vector<TDrawnGlyph>& glyphs, bool oneRadius);

  // --- Rings (Custwhel.cpp) ---
  virtual void WheelsDrawCircle(double r, TColor colour, double penWidth);
  // Draws no ticks when both lengths are 0.
  virtual void WheelsDrawFilledCircle(double r, TColor pen, TColor brush, double penWidth);
  virtual void MarksWheel(TChartObjects* chart, TPlaneType plane, double* angles, double start,
                          double r, double lengthOut, double lengthIn, bool degreeMarks,
                          TColor colour, double penWidth);
  virtual void MarksWheelExt(TChartObjects* chart, TPlaneType plane, double* angles, double start,
                             double r, double lengthOut, double lengthIn, bool degreeMarks,
                             double percentLong, double percentMedium, double percentShort,
                             TColor colour, double penWidth);
  virtual void PlanetPosArrow(double r1, double r2, double angle, TColor colour);
  virtual void PlanetPosArrowArc(double r1, double r2, double halfAngle, double angle,
                                 TColor colour);
  // Angle arrays are indexed 1..12 and hold screen angles.
  virtual void ZodiacBelt(TCoordinateGroup angleKind, TCoordinateGroup glyphKind, double r1,
                          double r2, bool sectorLines, bool glyphs, int glyphAlign,
                          double glyphScale, double* signAngles, double* cuspAngles,
                          TColor colour, bool filled);
  virtual void FilledZodiacBelt(TCoordinateGroup kind, double r1, double r2, bool glyphs,
                                double glyphScale, double* angles, double* houseAngles,
                                TColor colour, bool fillCentre);
  virtual bool GetShowAspects();
  virtual void SetShowAspects(bool value);
  virtual bool GetShowRulership();
  virtual void SetShowRulership(bool value);
  virtual bool GetSymbolFillWheel();
  virtual void SetSymbolFillWheel(bool value);
  virtual void SetStartHousesAtPointZodiac(TStartHousesAtPointZodiac value);
  virtual void SetStartHousesAtPoint(TStartHousesAtPoint value);
  virtual void SetShowHiddenGlyphIfActiveObj(bool value);
  virtual void SetOnlyTightAspects(bool value);
  virtual void SetTightAspectType(TTightAspectType value);
  virtual void SetShowSolidPromil(int value);
  // The control's bounds setter, then Invalidate.
  virtual void SetWidth(int value);
  virtual void SetHeight(int value);
  virtual void SetLeft(int value);
  virtual void SetTop(int value);

  void SetTightAspectsPromil(double value);
  double GetChartDrawRelativeShift() const;
  bool GetChartDrawClokwise() const;
  void SetChartDrawRelativeShift(double value);
  void SetChartDrawClokwise(bool value);

  // The outline and the aspects circle of BCDims: ticks measured like MarksWheel's with the
  // given chart, plane and start, then the circle when shown.
  void DrawOutlineRing(TChartObjects* chart, TPlaneType plane, double* signAngles, double start);
  void DrawAspectsRing(TChartObjects* chart, TPlaneType plane, double* signAngles, double start);
  void DrawCenterMarkerStart(double r, TColor line, TColor fill, double circlePenWidth,
                             double crossPenWidth);
  void DrawCenterMarker(double r, TColor line, TColor fill, double circlePenWidth,
                        double crossPenWidth);
  void ClearAll() override;
  void PlaceWheel(int width, int height);
  void InitTCustomWheel();
  // Lets the four axes take part in the chart's aspects, or takes them (and Vertex and
  // Covertex) out; the chart's saved state stays as it was. Nothing without a chart.
  static void ShowAspectsToAxesOf(TChartObjects* chart, bool on);

  // --- Axes, cusp and aspect lines (CustwhelLines.cpp) ---
  // Cusp colours indexed 1..12; cusp angles 1..12, sub-cusp angles 1..144, object angles 0..98.
  void HousesLines(bool markAxisCusps, bool show, int penStyleIndex, int marginX, int marginY,
                   double outerR, double innerR, double* cuspAngles, double* subCuspAngles,
                   int subCuspMode, double* objectAngles, TColor* cuspColours);
  void AxesLines(bool show, int ascLineWidth, int mcLineWidth, TStartHousesAtPoint startPoint,
                 int marginX, int marginY, double outerR, double innerR, double* cuspAngles,
                 double* objectAngles, bool ascArrowShow, double ascArrowAngle,
                 double ascArrowSize, bool mcArrowShow, double mcArrowAngle, double mcArrowSize,
                 TColor ascColour, TColor descColour, TColor icColour, TColor mcColour);
  void AxesLinesExt(bool show, int ascLineWidth, int mcLineWidth, TStartHousesAtPoint startPoint,
                    int marginX, int marginY, double outerR, double innerR, double* cuspAngles,
                    double* objectAngles, TColor ascColour, TColor descColour, TColor icColour,
                    TColor mcColour, TAxisArrow ascArrow, TAxisArrow mcArrow);
  void AscLine(bool showAxes, int ascLineWidth, int mcLineWidth, bool showCusps,
               int penStyleIndex, TStartHousesAtPoint startPoint, int marginX, int marginY,
               double outerR, double innerR, double* cuspAngles, double* subCuspAngles,
               int subCuspMode, double* objectAngles, bool ascArrowShow, double ascArrowAngle,
               double ascArrowSize, bool mcArrowShow, double mcArrowAngle, double mcArrowSize,
               TColor ascColour, TColor descColour, TColor icColour, TColor mcColour,
               TColor* cuspColours);
  void DrawSingleAspectsInside(int cx, int cy, int rx, int ry, double r, double* objectAngles,
                               TChartObjects* chart, TQorActiveObjects* second,
                               TChartAspects* aspects);

 protected:
  // The objects a wheel places. Each needs a position in the chart's plane: an object without
  // one is neither spread, drawn, marked nor labelled.
  // One whose glyph the spreading counts: shown, or active while ShowHiddenGlyphIfActiveObj is set.
  bool GlyphTakesPart(const TChartObjects* chart, int object) const;
  // One whose glyph is shown.
  static bool GlyphShown(const TChartObjects* chart, int object);
  // One that is active: the marks of the aspect display, the midpoints, the aspect lines.
  static bool ActiveAndPlaced(const TChartObjects* chart, int object);

 private:
  void DrawArrowHead(const TAxisArrow& arrow, double t, int penWidth, double outerR);
  // Logs, in the name of the spreading on one radius or over the ring, that its ring is too
  // small for its glyphs.
  void SayGlyphsOverlap(bool oneRadius);
  // Runs a spreading's passes, place(half cell), with the ring's half cell, and again with the
  // cell shrunk in steps until their result keeps the rule: no two of the count glyphs' cells
  // overlap (distance(a, b): of their centres, in pixels) and none stands more than 45 degrees
  // from its object (glyphAngle(a), objectAngle(a)). Sets GlyphHalfSize and GlyphCellScale to
  // the cell it ends with; where no cell keeps the rule, the glyphs far from their objects are
  // put back (putBack(a)) and the overlap is said. Defined with the spreadings.
  template <class Place, class GlyphAngle, class ObjectAngle, class Distance, class PutBack>
  void SpreadWithinRule(double half, bool oneRadius, int count, Place place, GlyphAngle glyphAngle,
                        ObjectAngle objectAngle, Distance distance, PutBack putBack);
};
