// TRectChartBase: the base of the drawings that lay the sky out on a rectangle. A plot whose
// horizontal (or vertical) axis is circular wraps: a segment that leaves one side comes back
// on the other. It also spreads glyphs placed along a line so that they do not overlap.
#pragma once
#include "AstroGraph/Tgraph.h"

class TChartObjects;

class TRectChartBase : public TAstrologyGraph {
 public:
  explicit TRectChartBase(host::TComponent* owner);
  ~TRectChartBase() override = default;

  void InitTRectChartBase() {}

  // Draws the segment on a plot that wraps between the columns xmin and xmax. A negative x1
  // draws only the point (x2, y2); a negative xmin selects the one-way mode, in which a
  // segment always comes back at the border |xmin|.
  void DrawWrap(int x1, int y1, int x2, int y2, int xmin, int xmax);
  // The same on a plot that wraps between the rows ymin and ymax.
  void DrawWrapVert(int x1, int y1, int x2, int y2, int ymin, int ymax);

  // The y at which the segment meets a vertical border (a wrapping segment, or one that
  // crosses xmin or xmax, in either direction, within the rows ymin..ymax); false, out
  // untouched, when it meets none.
  static bool GetWrapCoordsHor(double x1, double y1, double x2, double y2, double xmin, double xmax,
                               double ymin, double ymax, double* out);
  // The x at which the segment meets a horizontal border.
  static bool GetWrapCoordsVer(double x1, double y1, double x2, double y2, double xmin, double xmax,
                               double ymin, double ymax, double* out);

  // Spreads the active objects' positions (99 values by object number, negative: not placed)
  // along the line 0..360 so that neighbours stand 9.1 x TurtleScale apart.
  void PoprawPozycjeObiektowLinia(double* values, TChartObjects* chart);
  // The same for entries 1..count-1 of a plain array on the line 0..range (360 for 0 or less).
  void PlaceObjectsLine(double* values, int count, int range, bool flag);

 private:
  // The wrap walk along one axis: a is the wrapping coordinate, b the other; 'vertical'
  // says which of the two is x when drawing.
  void WrapWalk(int a1, int b1, int a2, int b2, int amin, int amax, bool vertical);
  template <typename TakesPart, typename Neighbour>
  void SpreadOnLine(double* values, int first, int end, double upper, TakesPart takesPart,
                    Neighbour isNeighbour);
};
