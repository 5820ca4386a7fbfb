// TAstrologyGraph: construction, output targets, switches, colour state and text queries.
#include "AstroGraph/Tgraph.h"

#include <cmath>
#include <limits>

#include "AstroGraph/Glyphfonts.h"
#include "calc/Virtobjs.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/MeasuringCanvas.h"
#include "platform/RecordingCanvas.h"

// Entry 0 is empty so that signs numbered 1 to 12 index the table directly: 1 gives "Ar", 12 gives
// "Pi".
const char* const TAstrologyGraph::szSignAbbrev[13] = {"",   "Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                                       "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};

// The finiteness test has to come first: NaN fails both comparisons and would reach the cast,
// which is undefined for a value that int cannot hold. The limit also leaves room to add two
// results, as 2e9 still fits in an int.
int TruncPixels(long double value) {
  if (!std::isfinite(value)) return 0;
  if (value > 1e9L) return 1000000000;
  if (value < -1e9L) return -1000000000;
  return static_cast<int>(value);
}

namespace {

host::TFontDesc GlyphFont(int height) {
  host::TFontDesc f;
  f.Name = "Orvanum Original";
  f.Height = height;
  f.Pitch = 0;
  f.CharSet = 2;
  return f;
}

}  // namespace

TAstrologyGraph::TAstrologyGraph(host::TComponent* owner) : host::TGraphicControl(owner) {
  // A failure in here is logged and not passed on, so the caller still gets an object. Colors
  // stays null if the failure came before it was assigned, a case the null tests in the colour
  // switches below allow for.
  try {
    // A headless control has no windowed parent to take from the owner.
    InitTAstrologyGraph();
    VirtObjRecs = theVirtObjRecs();
    Colors = new TInternalColors();
    Colors->InicjujKolory(WhiteBackground, BlackAndWhite, Printing);
    // The drawing starts on its own set. This pointer may later be moved to another set, but the
    // switches below reload only Colors.
    CurrentColors = Colors;
    Font.Height = host::FontHeightFromPoints(8);
    FixedWidthFont.Name = "MS Sans Serif";
    FixedWidthFont.Height = host::FontHeightFromPoints(8);
    FixedWidthFont.Pitch = 1;
    FixedWidthFont.CharSet = 238;
    FontOfObjectGlyph = GlyphFont(-24);
    FontOfZodiacGlyph = GlyphFont(-24);
    FontOfAspectGlyph = GlyphFont(-18);
    FontOfHousesGlyph = GlyphFont(-24);
    CharTableObjGlyphs = CharTableZodGlyphs = CharTableAspGlyphs = CharTableHouGlyphs = 0;
    Font.CharSet = 238;
    // Derived from the text font's height, so that height must be set before this.
    TTFontSize = host::FontPointsFromHeight(Font.Height);
    FontOrientation = 0;
    RegisterAstrologyGlyphFamilies();
  } catch (...) {
    utl_AddErrLogLine("TAstrologyGraph::TAstrologyGraph(TComponent* Owner) --> failed");
  }
}

TAstrologyGraph::~TAstrologyGraph() {
  // CurrentColors may point at a set owned by someone else.
  delete Colors;
  Colors = nullptr;
}

void TAstrologyGraph::Invalidate() { host::TGraphicControl::Invalidate(); }

// Runs draw() once with the measuring canvas standing in for the targets, then reads back what was
// noted. Only the canvas pointer is restored afterwards: fonts, scales or colours that draw()
// changes stay changed unless the caller holds a TGraphStateScope. Without a target draw() is not
// run and the result is empty.
TAstrologyGraph::TMeasured TAstrologyGraph::MeasureDrawing(const std::function<void()>& draw) {
  Target first;
  if (!FirstTarget(first)) return {};
  host::TMeasuringCanvas canvas(*first.canvas);
  {
    // The scope also ends when draw() throws, so the field cannot keep pointing at the local
    // canvas. In a nested measurement it puts back the outer canvas, not null.
    TFieldScope<host::TCanvas*> measuring(MeasuringCanvas, &canvas);
    draw();
  }
  TMeasured out;
  for (const host::TRect& b : canvas.Cells())
    if (!b.Empty()) out.cells.push_back(b);
  out.ink = canvas.Extent();
  return out;
}

// The colour set is remembered along with its colour, so the colour goes back into the same set
// even if CurrentColors is moved meanwhile. color_ reads colors_, so colors_ must stay declared
// before it in the class.
TGraphStateScope::TGraphStateScope(TAstrologyGraph& graph)
    : graph_(graph),
      state_(graph),
      font_(graph.Font),
      colors_(graph.CurrentColors),
      color_(colors_ ? colors_->CurrentColor : 0) {}

TGraphStateScope::~TGraphStateScope() {
  // The cast limits the assignment to the TGraphDrawState part. Switches, position, the
  // CurrentColors pointer and the pens and fonts of the target canvases are not put back.
  static_cast<TGraphDrawState&>(graph_) = state_;
  graph_.Font = font_;
  if (colors_) colors_->CurrentColor = color_;
}

// Runs again on each change of the black and white or background switch, so a glyph scale, stroke
// scale or design rectangle set earlier is lost then and has to be set after the switch.
void TAstrologyGraph::InitTAstrologyGraph() {
  TurtleScale = 2.0;
  TurtleLineScale = 1;
  TurtlePenX = TurtlePenY = 0;
  GlyphSpreadPasses = 12;
  DegreeSignStyle = 0;
  GlyphScale = 10;
  TurtleScaleArg = 1.0;
  RealRectWidth = RealRectHeight = 480;
}

// ---------------------------------------------------------------------------------------
// Targets

void TAstrologyGraph::EnsureSurface() {
  const int w = Width > 0 ? Width : 0, h = Height > 0 ? Height : 0;
  try {
    if (!surface_) surface_ = std::make_unique<host::TBitmap>();
    // The bitmap is resized only when the control's size differs, because this is reached on each
    // access to the surface, also from ActiveTargets for each primitive on a visible control.
    if (surface_->Width() != w || surface_->Height() != h) surface_->SetSize(w, h);
  } catch (const std::exception& e) {
    utl_AddErrLogLine(std::string("TAstrologyGraph::EnsureSurface() --> failed! ") + e.what());
  }
}

host::TBitmap& TAstrologyGraph::SurfaceBitmap() {
  EnsureSurface();
  // Reached with no bitmap only when creating it has just failed and been logged. This second
  // attempt is outside the try, so another failure goes to the caller instead of a null being
  // dereferenced.
  if (!surface_) surface_ = std::make_unique<host::TBitmap>();
  return *surface_;
}

host::TCanvas& TAstrologyGraph::Canvas() { return SurfaceBitmap().Canvas(); }

// Fills out from the front without gaps, so the first entry is the one text and queries use: the
// printer when printing, else the own surface when visible, and so on down the order.
int TAstrologyGraph::ActiveTargets(Target out[5]) {
  int n = 0;
  if (Printing) out[n++] = {&host::Printer().Canvas, Left, Top, Left, Top, 1};
  if (Visible) out[n++] = {&Canvas(), 0, 0, 0, 0, 2};
  // Only text is shifted on this canvas. With Left at 100, a text at x 5 is written at 105 while a
  // line from x 5 still starts at 5.
  if (ExternalCanvas) out[n++] = {ExternalCanvas, 0, 0, Left, Top, 3};
  if (MetafileCanvas) out[n++] = {MetafileCanvas, Left, Top, Left, Top, 4};
  if (BitmapCanvas) out[n++] = {BitmapCanvas, Left, Top, Left, Top, 5};
  // The first target's kind is kept so that sizes depending on it come out the same; a pen
  // measured for the printer gets the printer's width. With no target n stays 0 and nothing is
  // measured.
  if (MeasuringCanvas && n > 0) {
    out[0] = {MeasuringCanvas, 0, 0, 0, 0, out[0].kind};
    n = 1;
  }
  return n;
}

// The sum is formed in long long so it cannot wrap: 2147483600 moved by 100 gives 2147483647, not
// a negative number. A sum at or below the marker becomes the marker plus one, so a real
// coordinate never turns into "no coordinate".
int TAstrologyGraph::ShiftCoord(int v, long long d) {
  if (v == host::kNoCoord) return host::kNoCoord;
  const long long s = v + d;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s <= host::kNoCoord) return host::kNoCoord + 1;
  return static_cast<int>(s);
}

int TAstrologyGraph::CoordSum(int a, int b, int c) {
  // All three are tested because a marker in b or c would otherwise be added as an ordinary
  // number.
  if (a == host::kNoCoord || b == host::kNoCoord || c == host::kNoCoord) return host::kNoCoord;
  return ShiftCoord(a, static_cast<long long>(b) + c);
}

// The result points into the caller's storage, so it is valid only as long as that is; null means
// there is no active target.
TAstrologyGraph::Target* TAstrologyGraph::FirstTarget(Target& storage) {
  Target all[5];
  if (ActiveTargets(all) == 0) return nullptr;
  storage = all[0];
  return &storage;
}

void TAstrologyGraph::SetExternalCanvas(host::TCanvas* canvas) {
  // A null canvas removes the target but leaves the resolution at its last values. SetBitmapCanvas
  // does not touch the resolution at all.
  ExternalCanvas = canvas;
  if (canvas) {
    DpiX = canvas->DpiX();
    DpiY = canvas->DpiY();
  }
}

void TAstrologyGraph::SetMetafileCanvas(host::TCanvas* canvas) {
  MetafileCanvas = canvas;
  if (canvas) {
    DpiX = canvas->DpiX();
    DpiY = canvas->DpiY();
  }
}

void TAstrologyGraph::SetBitmapCanvas(host::TCanvas* canvas) { BitmapCanvas = canvas; }

void TAstrologyGraph::SetPosition(int left, int top) {
  Left = left;
  Top = top;
}

void TAstrologyGraph::SetDimensions(int width, int height) {
  Width = width <= 0 ? 1 : width;
  Height = height <= 0 ? 1 : height;
}

void TAstrologyGraph::RealRectCoords(int width, int height) {
  RealRectWidth = width;
  RealRectHeight = height;
}

// The printer part comes second, so it overrides the surface's values when both are active. With
// neither, the resolution is 1 and the rectangle stays as it was.
void TAstrologyGraph::SetRealRectCoords(double fraction) {
  DpiX = DpiY = 1;
  if (Visible) {
    RealRectWidth = RealRectHeight = 480;
    DpiX = Canvas().DpiX();
    DpiY = Canvas().DpiY();
  }
  if (Printing) {
    host::TPrinter& p = host::Printer();
    DpiX = p.Canvas.DpiX();
    DpiY = p.Canvas.DpiY();
    const int page = p.Landscape ? p.PageHeight : p.PageWidth;
    const double w = fraction * page;
    // Scales the height by the ratio of resolutions so the rectangle is square on paper. For half
    // of a 4800 pixel side at 600 by 300 dpi, w is 2400 and h is 1200, both 4 inches. A zero DpiX
    // falls back to equal pixel counts.
    const double h = DpiX != 0 ? fraction * page * DpiY / DpiX : w;
    RealRectCoords(TruncPixels(w), TruncPixels(h));
  }
}

double TAstrologyGraph::Mod360(double angle) { return TAstroUtil::Mod360(angle); }
double TAstrologyGraph::ModRad(double angle) { return TAstroUtil::ModRad(angle); }
int TAstrologyGraph::Mod12(int n) { return TAstroUtil::Mod12(n); }

// ---------------------------------------------------------------------------------------
// Switches

void TAstrologyGraph::SetVisible(bool visible) {
  if (visible == Visible) return;
  Visible = visible;
  Invalidate();
}

void TAstrologyGraph::SetPrinting(bool on) {
  if (on) {
    DpiX = host::Printer().Canvas.DpiX();
    DpiY = host::Printer().Canvas.DpiY();
  }
  // Must be stored before SetWhiteBackground is called, which reads it to force the light scheme
  // and passes it on when the colours are loaded. Turning printing off does not bring a dark
  // scheme back.
  Printing = on;
  // Printing is always on the light scheme.
  if (on && !WhiteBackground) SetWhiteBackground(true);
}

void TAstrologyGraph::SetBlackAndWhite(bool on) {
  BlackAndWhite = on;
  if (Printing) host::Printer().Canvas.Brush.SetColor(on ? clWhite : clBlack);
  if (MetafileCanvas) MetafileCanvas->Brush.SetColor(on ? clWhite : clBlack);
  InitTAstrologyGraph();
  if (Colors) Colors->InicjujKolory(WhiteBackground, BlackAndWhite, Printing);
  Invalidate();
}

void TAstrologyGraph::SetWhiteBackground(bool on) {
  // A request for the dark scheme while printing is dropped, not kept for later.
  WhiteBackground = Printing ? true : on;
  InitTAstrologyGraph();
  if (Colors) Colors->InicjujKolory(WhiteBackground, BlackAndWhite, Printing);
  Invalidate();
}

void TAstrologyGraph::SetTransparent(bool on) {
  Transparent = on;
  Invalidate();
}

void TAstrologyGraph::SetExternalColorDefsFile(const std::string& name) {
  ExternalColorDefsFile = name;
  if (Colors) Colors->InicjujKolory(WhiteBackground, BlackAndWhite, Printing);
  Invalidate();
}

void TAstrologyGraph::SetObjPosStrType(TObjPosGlyphedStrType type) {
  if (type == ObjPosStrType) return;
  ObjPosStrType = type;
  Invalidate();
}

void TAstrologyGraph::SetRelativeDwadaSize(double size) {
  if (size == RelativeDwadaSize) return;
  // Only the upper end is limited; zero and negative sizes are stored as given. The test above
  // compares the size before this limit, so passing 1.5 twice marks the drawing for repainting
  // both times.
  RelativeDwadaSize = size > 1 ? 1.0 : size;
  Invalidate();
}

void TAstrologyGraph::SetShowObjSeconds(bool on) {
  if (on == ShowObjSeconds) return;
  ShowObjSeconds = on;
  Invalidate();
}

void TAstrologyGraph::SetShowCuspSeconds(bool on) {
  if (on == ShowCuspSeconds) return;
  ShowCuspSeconds = on;
  Invalidate();
}

void TAstrologyGraph::ClearViewPort() { ClearAll(); }

void TAstrologyGraph::DrawClearScreen() {
  ClearViewPort();
  SetDrawColor(CurrentColors->PlainBackground);
  DrawBlock(0, 0, Width - 1, Height - 1);
}

// ---------------------------------------------------------------------------------------
// Colour and pen state

TColor TAstrologyGraph::BlackAndWhiteDraw(TColor color) const {
  if (!BlackAndWhite) return color;
  return WhiteBackground ? clBlack : clWhite;
}

// Sets pen and font together. The colour recorded in the set is the one after black and white
// folding, and it is recorded even when no target is active. TGraphStateScope saves and restores
// that record.
void TAstrologyGraph::SetDrawColor(TColor color) {
  const TColor c = BlackAndWhiteDraw(color);
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    t[i].canvas->Font.Color = c;
    t[i].canvas->Pen.Color = c;
  }
  CurrentColors->CurrentColor = c;
}

void TAstrologyGraph::SetPenColor(TColor color) {
  TColor c = color;
  // Unlike BlackAndWhiteDraw, this keeps the background colour, so lines can still be drawn in it.
  // On white, clWhite stays white and red becomes black; on black, clBlack stays black and red
  // becomes white.
  if (BlackAndWhite) {
    if (WhiteBackground)
      c = color == clWhite ? clWhite : clBlack;
    else
      c = color == clBlack ? clBlack : clWhite;
  }
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Pen.Color = c;
  CurrentColors->CurrentColor = c;
}

void TAstrologyGraph::SetFontColor(TColor color) {
  const TColor c = BlackAndWhiteDraw(color);
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Font.Color = c;
  CurrentColors->CurrentColor = c;
}

// The colour is used as given, without black and white folding. It overwrites the same
// CurrentColor that the pen and font setters record, so that field holds whichever was set last.
void TAstrologyGraph::SetBrushColor(TColor color) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Brush.SetColor(color);
  CurrentColors->CurrentColor = color;
}

void TAstrologyGraph::SetBrushStyle(host::TBrushStyle style) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Brush.SetStyle(style);
}

void TAstrologyGraph::SetPenStyle(host::TPenStyle style) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Pen.Style = style;
}

// Changes only the brushes; unlike SetBrushColor it leaves CurrentColor alone.
void TAstrologyGraph::TypWypelnienia(host::TBrushStyle style, TColor color) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    t[i].canvas->Brush.SetStyle(style);
    t[i].canvas->Brush.SetColor(color);
  }
}

void TAstrologyGraph::SetPenWidth(int width, double printerFactor) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    int w = width;
    if (t[i].kind == 1) {
      // On the printer the width grows with the page: at a page width of 4800 and a factor of 1.5,
      // width 1 gives 7.2, cut to 7 pixels.
      w = TruncPixels(host::Printer().PageWidth * printerFactor * 0.001 * width);
    }
    // Keeps a width of zero, or one cut to zero on a small page, visible as one pixel.
    t[i].canvas->Pen.Width = w < 1 ? 1 : w;
  }
}

void TAstrologyGraph::SetFontSize(int size) {
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Font.Height = host::FontHeightFromPoints(size);
}

void TAstrologyGraph::SetObjectColor(int object, TColor color) {
  if (object < 0 || object > 98) return;
  TColor c = color;
  // A colour of -1 asks for the object's own entry in the colour table. In black and white both
  // this and an explicit colour give way to the set's foreground.
  if (color == -1)
    c = BlackAndWhite ? CurrentColors->Foreground : CurrentColors->ColorTable[TInternalColors::kObject + object];
  else if (BlackAndWhite)
    c = CurrentColors->Foreground;
  SetDrawColor(c);
}

host::TPenStyle TAstrologyGraph::GetPenStyle(int n) {
  switch (n) {
    case 1: return host::psDash;
    case 2: return host::psDot;
    case 3: return host::psDashDot;
    case 4: return host::psDashDotDot;
    case 5: return host::psClear;
    case 6: return host::psInsideFrame;
    default: return host::psSolid;
  }
}

// ---------------------------------------------------------------------------------------
// Queries and text: the first active target only.

int TAstrologyGraph::TextWidth(const std::string& text) {
  Target s;
  const Target* t = FirstTarget(s);
  if (!t) return -1;
  const int w = t->canvas->TextWidth(text);
  // The sign is dropped, so a result of -1 can only mean that there is no target.
  return w < 0 ? -w : w;
}

int TAstrologyGraph::TextHeight(const std::string& text) {
  Target s;
  const Target* t = FirstTarget(s);
  if (!t) return -1;
  const int h = t->canvas->TextHeight(text);
  return h < 0 ? -h : h;
}

int TAstrologyGraph::GetTextAlign() {
  Target s;
  const Target* t = FirstTarget(s);
  return t ? t->canvas->GetTextAlign() : 0;
}

int TAstrologyGraph::SetTextAlign(int flags) {
  Target s;
  const Target* t = FirstTarget(s);
  return t ? t->canvas->SetTextAlign(flags) : 0;
}

int TAstrologyGraph::GetPenWidth() {
  Target s;
  const Target* t = FirstTarget(s);
  return t ? t->canvas->Pen.Width : -1;
}

// Writes to the first target only and returns the text height, by which a caller can move down a
// line; without a target it returns 0, not -1 as TextHeight does. The bounds test uses the
// drawing's own coordinates, and the target's shift is added only when writing.
int TAstrologyGraph::DrawTextNoFont(int x, int y, const std::string& text) {
  Target s;
  const Target* t = FirstTarget(s);
  if (!t) return 0;
  // A text that would leave the ink bounds is not written; its height still counts.
  if (InkBounds.Empty() || InkBounds.Holds(TextBox(x, y, text)))
    t->canvas->TextOut(ShiftCoord(x, t->tx), ShiftCoord(y, t->ty), text);
  return t->canvas->TextHeight(text);
}

// Measures with the font, alignment and brush now set on the first target, so these must be chosen
// before the call. The box is not shifted for the target, which lets it be compared with
// InkBounds.
host::TRect TAstrologyGraph::TextBox(int x, int y, const std::string& text) {
  Target s;
  const Target* t = FirstTarget(s);
  if (!t || x == host::kNoCoord || y == host::kNoCoord) return {};
  const host::TCanvas& c = *t->canvas;
  const host::TTextBoxes boxes = host::TextBoxes(c.Font, x, y, c.GetTextAlign(), text);
  // A solid brush also paints the background of the text cell, so the cell counts as covered even
  // where no stroke reaches.
  return c.Brush.Style() == host::bsSolid ? boxes.ink.United(boxes.cell) : boxes.ink;
}
