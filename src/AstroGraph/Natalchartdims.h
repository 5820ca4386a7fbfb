// TNatalChartDims: the layout record of the single natal wheel: the radii, circle switches,
// tick rings and colours of its fixed ring set, the glyph switches and sizes, the axis-line
// settings, the object markers and the position dots; nine built-in designs and five colour
// passes fill it. All radii are fractions of the wheel's radius scales.
#pragma once
#include "AstroGraph/Basechartdims.h"
#include "platform/Color.h"

// The first block of the natal layout, copied as a whole.
struct TOneWheelRadiuses {
  bool StartChart1FromAsc = true;  // false keeps 0 Aries at the wheel's left
  double R10PlanetsOuterRadius = 0;
  double R20PlanetsInnerRadius = 0;
  bool ShowSectorLines = true;
  bool ColorHouseCusps = false;  // stored and copied; nothing draws by it
  double R110HousesOuterRadius = 1.0;
  double R120HousesInnerRadius = 0;
  bool ShowAxesLines = true;
  int LineWidthAscLine = 2;
  int LineWidthMCLine = 2;
  double R70AxesOuterRadius = 1.0;
  double R80AxesInnerRadius = 0;
  bool ShowSignGlyphs = true;
  bool ShowObjectGlyphs = true;
  double ObjectGlyphFontScale1 = 3.5;
  double ZodiacGlyphFontScale1 = 2.0;
};

class TNatalChartDims : public TBaseChartDims, public TOneWheelRadiuses {
 public:
  // The rings of the per-ring arrays, in their order.
  enum TRing { kR10 = 0, kR20, kR30, kR40, kR50, kR60, kR110, kR120, kRings };

  explicit TNatalChartDims(TCustomWheel* owner);
  ~TNatalChartDims() override = default;
  TNatalChartDims(const TNatalChartDims&) = delete;
  // Copies every layout value (the base's and this record's); no repaint.
  TNatalChartDims& operator=(const TNatalChartDims& other) = default;
  // From a natal layout record: a copy, then the repaint rule; any other source is ignored.
  void Assign(TBaseChartDims* source);

  // The record's own line widths (written directly, no lower bound); the base's pair
  // plays no part in the natal wheel.
  using TOneWheelRadiuses::LineWidthAscLine;
  using TOneWheelRadiuses::LineWidthMCLine;

  // Setters store, then repaint the owner wheel while AutoComponentUpdate is set.
  virtual void SetStartChart1FromAsc(bool value);
  virtual void SetR10PlanetsOuterRadius(double value);
  virtual double GetR10PlanetsOuterRadius() const { return R10PlanetsOuterRadius; }
  virtual void SetR20PlanetsInnerRadius(double value);
  virtual double GetR20PlanetsInnerRadius() const { return R20PlanetsInnerRadius; }
  virtual void SetShowAxesLines(bool value);
  virtual bool GetShowSectorLines() const { return ShowSectorLines; }
  virtual void SetShowSectorLines(bool value);
  virtual void SetRadius7HousesOuter(double value);  // R110HousesOuterRadius
  virtual double GetRadius7HousesOuter() const { return R110HousesOuterRadius; }
  virtual void SetRadius8HousesInner(double value);  // R120HousesInnerRadius
  virtual double GetRadius8HousesInner() const { return R120HousesInnerRadius; }
  virtual void SetR70AxesOuterRadius(double value);
  virtual double GetR70AxesOuterRadius() const { return R70AxesOuterRadius; }
  virtual void SetR80AxesInnerRadius(double value);
  virtual double GetR80AxesInnerRadius() const { return R80AxesInnerRadius; }
  // Repaints the owner wheel while AutoComponentUpdate is set.
  virtual void Invalidate();

  // --- Designs ---
  void ShowAllWheel();
  void SetStandardWheel();
  void SetStandardWheelWithNoAsp();
  void SetStandardWheelVer2();
  void SetStandardWheelBasic();
  void SetStandardWheelBasicVer2();
  void ShowNothingWheel();
  void SetHarmonicWheel();
  void SetHarmonicWheelNoAspects();

  // --- Colour passes ---
  void SetWheelColors();
  void SetWhiteBgColor();
  void SetBlackBgColor();
  void SetBWWhiteBgColor();
  void SetBWBlackBgColor();

  double R30ZodiacOutlnRadius = 0, R40ZodiacOuterRadius = 0, R50ZodiacInnerRadius = 0,
         R60ZodiacInnOutlRadius = 0;
  bool R10PlanetsOuterShow = false, R20PlanetsInnerShow = false, R30ZodiacOutlnShow = false,
       R40ZodiacOuterShow = false, R50ZodiacInnerShow = false, R60ZodiacInnOutlShow = false,
       R110HousesOuterShow = false, R120HousesInnerShow = false;
  bool ObjectsFromCenter = false;  // glyph ring and markers measured from R20 outward
  double RadiusMaxDif[kRings] = {};  // outward tick length per ring
  double RadiusMinDif[kRings] = {};  // inward tick length per ring
  bool DegreeType[kRings] = {};      // ticks every degree instead of every five
  TColor AscLineColor = 0;
  TColor MCLineColor = 0;
  TColor CuspColors[13] = {};  // by house 1..12
  TColor RingColors[kRings] = {};
  TColor RingTickColors[kRings] = {};
  bool ShowObjPosTriangles = true;
  bool ShowObjPosLines = false;
  bool ShowPlanetPosDots = false;
  double PlanetDotsRadius = 0;
  double PlanetDotsRadiusRadius = 0;
  TColor PlanetDotsColor = 0;

 private:
  // The circle switches of the eight rings, in ring order.
  void SetRingCircles(bool r10, bool r20, bool r30, bool r40, bool r50, bool r60, bool r110,
                      bool r120);
  // The radii every complete design writes, in ring order: zodiac belt, object ring, house
  // ring (and axis lines), aspects circle with its dots and lines; the outline lies at 1.0,
  // the centre marker at 0.04 and the position dots are 0.013 in size.
  void SetRadii(double r30, double r40, double r50, double r60, double r10, double r20,
                double r110, double r120, double aspects, double dots, double lines);
  // The switches of the two standard designs: aspects, glyphs, the circles of the zodiac
  // belt (its inner outline as asked) and of the house ring's inner edge.
  void SetStandardSwitches(double zodiacScale, bool innerOutline);
  // No ticks on the outline, the aspects circle or any ring.
  void SetTicksZero();
  // The house, axis and object-ring inner radii and the aspect radii of the designs
  // without aspects or with a small aspects circle.
  void SetInnerRadii(double inner, double aspectsCircle, double markDots, double aspectsLines);
  // A background pass: axis lines, cusps, dots, circles and rings in one colour each.
  void SetBgColors(TColor lines, TColor cusps);
};
