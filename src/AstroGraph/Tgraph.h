// TAstrologyGraph: the base of every chart drawing. It fans each drawing primitive out to up
// to five output targets (printer, its own surface, an external canvas, a metafile canvas,
// a bitmap canvas), owns the glyph fonts, the colour set and the stroke scale, and draws
// glyphs from the glyph fonts or as vector strokes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AstroGraph/Colors.h"
#include "calc/ChartView.h"
#include "platform/Canvas.h"
#include "platform/Components.h"

namespace host {
class TBitmap;
class TMeasuringCanvas;
}
class TVirtObjectRecords;
class TVirtActiveBodyRecord;

// Whole pixels of a computed coordinate or size: truncated toward zero and kept within
// +-1e9; non-finite values give 0. Quotients passed in long double keep the host's
// extended precision.
int TruncPixels(long double value);

// Layout of a glyphed zodiac position: 0 sign glyph first, 1 marker after the minutes and
// seconds, 2 marker between degrees and minutes.
using TObjPosGlyphedStrType = std::uint8_t;

// What a drawing changes as it draws: its glyph and fixed-width fonts, the stroke scale and
// pen, the design rectangle, the degree character, the font rotation, and the measuring run
// under way. A drawing holds it as its base, so that a scope can keep the whole of it.
struct TGraphDrawState {
  bool FontChanging = false;
  // While set, everything drawn goes to this canvas alone, unshifted, in place of the
  // targets, and the drawing still sizes and measures as for its first target: a drawing
  // can be measured before it is drawn. Nothing is drawn without a target.
  host::TCanvas* MeasuringCanvas = nullptr;
  host::TFontDesc FontOfObjectGlyph, FontOfZodiacGlyph, FontOfAspectGlyph, FontOfHousesGlyph;
  host::TFontDesc FixedWidthFont;
  int DegreeSignStyle = 0;
  int RealRectWidth = 480, RealRectHeight = 480;
  double TurtleScale = 2.0;
  int TurtleLineScale = 1;
  double TurtlePenX = 0, TurtlePenY = 0;
  double TurtleScaleArg = 1.0;
  double FontOrientation = 0;
  int TTFontSize = 8;
  int GlyphScale = 10;
  // While not empty, a text or a glyph's strokes that would put ink outside this box (in the
  // drawing's own pixels) is left out whole; lines, points and shapes are not held by it.
  host::TRect InkBounds;
  bool operator==(const TGraphDrawState&) const = default;
};

class TAstrologyGraph : public host::TGraphicControl, public IChartView, public TGraphDrawState {
 public:
  explicit TAstrologyGraph(host::TComponent* owner);
  ~TAstrologyGraph() override;

  // --- IChartView ---
  void Invalidate() override;
  TVirtObjectRecords*& VirtObjRecsRef() override { return VirtObjRecs; }

  // --- Fields (the drawing state is in TGraphDrawState) ---
  bool Printing = false;
  bool BlackAndWhite = false;
  bool WhiteBackground = true;
  bool Transparent = true;
  std::string ExternalColorDefsFile = "Basic";
  TObjPosGlyphedStrType ObjPosStrType = 1;
  double RelativeDwadaSize = 1.0;
  bool ShowObjSeconds = false;
  bool ShowCuspSeconds = false;
  host::TCanvas* ExternalCanvas = nullptr;
  host::TCanvas* MetafileCanvas = nullptr;
  host::TCanvas* BitmapCanvas = nullptr;
  int CharTableObjGlyphs = 0, CharTableZodGlyphs = 0, CharTableAspGlyphs = 0, CharTableHouGlyphs = 0;
  int GlyphSpreadPasses = 12;
  TInternalColors* Colors = nullptr;         // owned
  TInternalColors* CurrentColors = nullptr;  // not owned
  TVirtObjectRecords* VirtObjRecs = nullptr;  // not owned
  int DpiX = 1, DpiY = 1;

  static const char* const szSignAbbrev[13];

  // --- Set-up (Tgraph.cpp) ---
  void InitTAstrologyGraph();
  void SetExternalCanvas(host::TCanvas* canvas);
  void SetMetafileCanvas(host::TCanvas* canvas);
  void SetBitmapCanvas(host::TCanvas* canvas);
  // Something is drawn on: the own surface while Visible, a printer, metafile or bitmap
  // (an external canvas alone is no target).
  bool HasTarget() const { return Visible || Printing || MetafileCanvas || BitmapCanvas; }
  // A printer, metafile or bitmap target is active.
  bool OffScreenTarget() const { return Printing || MetafileCanvas || BitmapCanvas; }
  void SetPosition(int left, int top);
  virtual void SetDimensions(int width, int height);
  virtual void RealRectCoords(int width, int height);
  virtual void SetRealRectCoords(double fraction);
  // The sum of coordinates kept within int; one that is no coordinate (host::kNoCoord)
  // makes the sum none too.
  static int CoordSum(int a, int b, int c = 0);
  static double Mod360(double angle);
  static double ModRad(double angle);
  static int Mod12(int n);
  int GetGlyphScale() const { return GlyphScale; }
  void SetGlyphScale(int n) { GlyphScale = n; }
  // The control's own surface (an off-screen bitmap of the control's size).
  host::TCanvas& Canvas();
  host::TBitmap& SurfaceBitmap();

  virtual void SetVisible(bool visible);
  virtual void SetPrinting(bool on);
  virtual void SetBlackAndWhite(bool on);
  virtual void SetWhiteBackground(bool on);
  virtual void SetTransparent(bool on);
  virtual void SetExternalColorDefsFile(const std::string& name);
  virtual void SetObjPosStrType(TObjPosGlyphedStrType type);
  virtual void SetRelativeDwadaSize(double size);
  virtual void SetShowObjSeconds(bool on);
  virtual void SetShowCuspSeconds(bool on);
  virtual void ClearAll() {}
  virtual void ClearViewPort();
  virtual void DrawClearScreen();
  virtual void Paint() = 0;
  void GetDimensions() {}

  // --- Colour and pen state (every active target) ---
  void SetDrawColor(TColor color);
  void SetPenColor(TColor color);
  void SetFontColor(TColor color);
  void SetBrushColor(TColor color);
  void SetBrushStyle(host::TBrushStyle style);
  void SetPenStyle(host::TPenStyle style);
  void TypWypelnienia(host::TBrushStyle style, TColor color);
  void SetPenWidth(int width, double printerFactor);
  void SetPenWidth(int width) { SetPenWidth(width, 1.5); }
  void SetFontSize(int size);
  void SetObjectColor(int object, TColor color);
  static host::TPenStyle GetPenStyle(int n);

  // --- Queries and text (first active target only) ---
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  int GetTextAlign();
  int SetTextAlign(int flags);
  int GetPenWidth();
  int DrawTextNoFont(int x, int y, const std::string& text);
  int DrawTextWin(int x, int y, const std::string& text) { return DrawTextNoFont(x, y, text); }
  // The box a text written at (x, y) would paint on the first target: its ink, and its cell
  // under a solid brush; empty without a target.
  host::TRect TextBox(int x, int y, const std::string& text);

  // --- Primitives (Tgraphdraw.cpp) ---
  void MoveTo(int x, int y);
  void LineToEnd(int x, int y);
  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawLineEndpoint(int x1, int y1, int x2, int y2);
  void DrawLineDash(int x1, int y1, int x2, int y2) { DrawDash(x1, y1, x2, y2, 0); }
  void DrawDash(int x1, int y1, int x2, int y2, int dash);
  // The points a dotted line leaves out after each of its dots (none for a solid line).
  long long DotGap(int dash) const;
  void DrawClip(int x1, int y1, int x2, int y2, int xmin, int ymin, int xmax, int ymax, int dash);
  int DrawPoint(int x, int y);
  void DrawSpot(int x, int y);
  void DrawBlock(int x1, int y1, int x2, int y2);
  void DrawBox(int x1, int y1, int x2, int y2, int fw, int fh);
  void DrawEdge(int x1, int y1, int x2, int y2) { DrawBox(x1, y1, x2, y2, 1, 1); }
  void DrawEdgeAll() { DrawEdge(0, 0, Width - 1, Height - 1); }
  void DrawRectangle(int x1, int y1, int x2, int y2);
  void DrawCircle(int cx, int cy, int rx, int ry);
  void DrawFilledCircle(int cx, int cy, int rx, int ry);
  void DrawEllipse(int x1, int y1, int x2, int y2);
  void DrawFilledEllipse(int x1, int y1, int x2, int y2);
  virtual void RotatedText(host::TCanvas* canvas, const std::string& text, int x, int y, double angle);

  // --- Fonts (Tgraphfonts.cpp) ---
  void UseGlyphFont(const host::TFontDesc& font, bool bold);
  void UseGlyphFont(const host::TFontDesc& font);
  void SetBoldFont(bool bold);
  void UseTextFont() { UseGlyphFont(Font, false); }
  void UseTextFontBold() { UseGlyphFont(Font, true); }
  void UseTextFont(bool bold) { UseGlyphFont(Font, bold); }
  void UseFixedWidthTextFont(bool bold) { UseGlyphFont(FixedWidthFont, bold); }
  void UseZodiacGlyphFont(bool bold) { UseGlyphFont(FontOfZodiacGlyph, bold); }
  void UseAspectGlyphFont(bool bold) { UseGlyphFont(FontOfAspectGlyph, bold); }
  void UseHousesGlyphFont(bool bold) { UseGlyphFont(FontOfHousesGlyph, bold); }
  void UseObjectGlyphFont(int object, bool bold);
  void SetFontOrientation(double degrees);
  void SetTTFontSize(int size);
  void SetFontCustomScale(bool apply, double scale, host::TFontDesc& font);
  void SetObjectGlyphScale(double scale) { SetFontCustomScale(true, scale, FontOfObjectGlyph); }
  void SetZodiacSignGlyphScale(double scale) { SetFontCustomScale(true, scale, FontOfZodiacGlyph); }
  void SetAspectGlyphScale(double scale) { SetFontCustomScale(true, scale, FontOfAspectGlyph); }
  void SetHousesGlyphScale(double scale) { SetFontCustomScale(true, scale, FontOfHousesGlyph); }
  void SetTextGlyphScale(double scale) { SetFontCustomScale(true, scale, Font); }
  virtual void SetFontOfObjectGlyph(const host::TFontDesc& font);
  virtual void SetFontOfZodiacGlyph(const host::TFontDesc& font);
  virtual void SetFontOfAspectGlyph(const host::TFontDesc& font);
  virtual void SetFontOfHousesGlyph(const host::TFontDesc& font);
  virtual void SetCharTableObjGlyphs(int row) { CharTableObjGlyphs = row; }
  virtual void SetCharTableZodGlyphs(int row) { CharTableZodGlyphs = row; }
  virtual void SetCharTableAspGlyphs(int row) { CharTableAspGlyphs = row; }
  virtual void SetCharTableHouGlyphs(int row) { CharTableHouGlyphs = row; }
  virtual void SetFixedWidthFont(const host::TFontDesc& font);
  // A font of the drawing changed: unless the drawing changes it itself, the control
  // reacts as to a change of its own font (it is marked for repainting).
  virtual void FontChanged(const host::TFontDesc* sender = nullptr);
  int FontChangedMessages() const { return fontChangedMessages_; }

  // --- Glyphs and positions (Tgraphglyphs.cpp) ---
  // How DrawObject shows an object: a character of a glyph font (of the virtual body's own
  // font when its record names one), its strokes, or, for a body that has neither (or only
  // blank strokes), its two-letter short name in the vector font; nothing outside 0..98.
  enum class TGlyphSource { None, Font, Strokes, Name };
  struct TObjectGlyph {
    TGlyphSource source = TGlyphSource::None;
    char ch = 0;
    const TVirtActiveBodyRecord* ownFont = nullptr;
    const char* strokes = nullptr;
    std::string name;
  };
  TObjectGlyph ObjectGlyph(int object);
  void DrawObject(int object, int x, int y, TColor color, bool bold);
  // Draws the glyph centred on (x, y) in the colour already set.
  void DrawGlyphShape(int object, const TObjectGlyph& glyph, int x, int y, bool bold);
  // The box DrawObject covers for the object drawn at (0, 0) with the text alignment at 0
  // (left, top); empty when it draws nothing. Leaves the plain text font selected.
  host::TRect ObjectGlyphBox(int object, bool bold);
  // The same for the object drawn as the glyph given (what ObjectGlyph gave for it).
  host::TRect ObjectGlyphBox(int object, const TObjectGlyph& glyph, bool bold);
  // The box the strokes cover drawn from (0, 0), or from (x, y), at the current stroke scale.
  host::TRect StrokesBox(const char* strokes) const;
  host::TRect StrokesBox(const char* strokes, int x, int y) const;
  void DrawSign(int sign, int x, int y, bool bold);
  // Whether DrawSign draws the sign from the zodiac glyph font (else as strokes), and the
  // width it covers; the width leaves the plain text font selected.
  bool SignGlyphFromFont(int sign) const;
  int SignGlyphWidth(int sign, bool bold);
  // Whether DrawAspect draws the aspect from the aspect glyph font (else as its strokes or,
  // for a kind without strokes, its abbreviation in the vector font).
  bool AspectGlyphFromFont(int aspect) const;
  void DrawAspect(int aspect, int x, int y, bool bold);
  // The box DrawAspect covers drawn at (0, 0) when the aspect is not from the glyph font.
  host::TRect AspectStrokesBox(int aspect) const;
  void DrawHouse(int house, int x, int y, bool bold);
  int DrawTextNoFontCXY(const std::string& text, int x, int y, double cx, double cy);
  TVirtObjectRecords* thisVirtObjRecs();
  int DrawVariable12TwoCiphers(int x, int y, int number, TColor color);
  int DrawVariable12TwoCiphersNoDot(int x, int y, int number, TColor color);
  int DrawInfoSign(int x, int y, int range, double longitude, bool withMinutes, bool withSeconds,
                   int marker, bool withDwad, bool retrogradeCell, bool monochrome, int layout);
  std::string stringZodiac(int range, double longitude, bool withSeconds);
  void stringZodiac(int range, double longitude, int& signIndex, std::string& degrees,
                    std::string& minutes, std::string& seconds);
  std::string SzZodiac(double value, int mode, bool withSeconds);
  std::string SzAltitude(double value, bool withSeconds);
  static std::string GetSignAbbrev(int sign);
  int DrawTextFixedWin(int x, int y, const std::string& text);
  int DrawTextFixedWin_XPos(int x, int y, const std::string& text);
  int DrawTextFixedXWin(int x, int y, const std::string& text);
  // Without a text (null): sets the cursor to (colourOrX, yOrFlag). With a text: draws it
  // in colour colourOrX at the cursor; yOrFlag non-zero stays on the line.
  int DrawTextObsolete(const char* text, int colourOrX, int yOrFlag);

  // --- Strokes (Tgraphstrokes.cpp) ---
  void DrawTurtle(const char* strokes, int x, int y);
  void SetTurtleScale(double scale);
  void DrawSz(const std::string& text, int x, int y, int flags);
  // The text in the vector font with its strokes centred on (x, y), and the box that covers
  // when drawn at (0, 0).
  void DrawSzCentred(const std::string& text, int x, int y);
  host::TRect SzCentredBox(const std::string& text) const;
  // The box DrawSz covers for the text drawn from its top left corner (0, 0).
  host::TRect SzBox(const std::string& text) const;

  // What draw() would draw, measured on the first target; nothing is drawn. The cells: a box
  // per text (its text cell) and per other primitive (its ink); the ink: the box of all ink.
  struct TMeasured {
    std::vector<host::TRect> cells;
    host::TRect ink;
  };
  TMeasured MeasureDrawing(const std::function<void()>& draw);

  // Whether the glyph of a kind would come from a font (else it is drawn as strokes).
  bool GlyphFromFont(int kind, int index, const host::TFontDesc& font, unsigned char code) const;

 protected:
  struct Target {
    host::TCanvas* canvas;
    int dx, dy;  // shift of lines, points, blocks and ellipses
    int tx, ty;  // shift of text
    int kind;    // 1 printer, 2 own surface, 3 external, 4 metafile, 5 bitmap
  };
  // The active targets in their fixed order; returns how many.
  int ActiveTargets(Target out[5]);
  Target* FirstTarget(Target& storage);
  TColor BlackAndWhiteDraw(TColor color) const;
  // A coordinate moved by d for a target: host::kNoCoord (no coordinate) stays so, and the
  // sum is kept within int.
  static int ShiftCoord(int v, long long d);
  // Stores the value and marks the drawing for repainting, changed or not.
  template <typename T>
  void SetAndInvalidate(T& field, T v) {
    field = v;
    Invalidate();
  }
  // Stores the value and marks the drawing for repainting only when it changed.
  template <typename T>
  void SetAndInvalidateOnChange(T& field, T v) {
    if (field == v) return;
    field = v;
    Invalidate();
  }

 private:
  void EnsureSurface();
  void DrawTurtleChecked(const char* strokes, int x, int y);
  // A dotted line along a row or a column, (dx, dy) its unit step, noted as one box on a
  // measuring canvas that joins dots: the dots at multiples of the period up to the length,
  // those inside the window drawn.
  void DrawJoinedDots(host::TMeasuringCanvas& measuring, long long x1, long long y1, int dx, int dy,
                      long long length, long long period, long long window);
  std::unique_ptr<host::TBitmap> surface_;
  int fontChangedMessages_ = 0;
};

// Keeps the whole drawing state of a drawing for a scope: its TGraphDrawState, its text font
// and the current colour of its colour set are put back as they were when the scope ends.
class TGraphStateScope {
 public:
  explicit TGraphStateScope(TAstrologyGraph& graph);
  ~TGraphStateScope();
  TGraphStateScope(const TGraphStateScope&) = delete;
  TGraphStateScope& operator=(const TGraphStateScope&) = delete;

 private:
  TAstrologyGraph& graph_;
  TGraphDrawState state_;
  host::TFontDesc font_;
  TInternalColors* colors_;
  TColor color_;
};

// Sets a field for a scope and gives back the value it found.
template <typename T>
class TFieldScope {
 public:
  TFieldScope(T& field, T value) : field_(field), previous_(field) { field = value; }
  ~TFieldScope() { field_ = previous_; }
  TFieldScope(const TFieldScope&) = delete;
  TFieldScope& operator=(const TFieldScope&) = delete;

 private:
  T& field_;
  T previous_;
};

// Keeps a drawing's FontChanging set for a scope.
class TFontChangingScope : public TFieldScope<bool> {
 public:
  explicit TFontChangingScope(TAstrologyGraph& graph) : TFieldScope<bool>(graph.FontChanging, true) {}
};

// Holds a drawing's texts and glyph strokes inside a box for a scope (its InkBounds).
class TInkBoundsScope : public TFieldScope<host::TRect> {
 public:
  TInkBoundsScope(TAstrologyGraph& graph, const host::TRect& bounds) : TFieldScope<host::TRect>(graph.InkBounds, bounds) {}
};

// --- Module-level operations (Tgraphfonts.cpp) ---
void InitAstrologyGraphLib();
void DeInitAstrologyGraphLib();
void utlRegisterAstrologyFonts();
std::string utlGetSystemErrorMessage();

// The holder of the font used for virtual bodies that bring their own font.
class TQorCustomFontHolder {
 public:
  host::TFontDesc Font;
};
TQorCustomFontHolder* theQorCustomFontHolder();
void closeTheQorCustomFontHolder();
