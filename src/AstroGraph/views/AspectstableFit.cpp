// TAspectsTable: fitting the table into its control. A paint is first run onto a canvas that
// only notes where ink would land; where the table's parts leave the control or run into
// the element table, the cells shrink until they do not.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AstroGraph/views/Aspectstable.h"
#include "core/Displog.h"
#include "AstroGraph/views/AspectstableInk.h"

namespace {

// The drawing state a measuring run changes and the real paint must find as it was.
struct TGraphState {
  explicit TGraphState(TAstrologyGraph& g)
      : g_(g),
        font_(g.Font),
        object_(g.FontOfObjectGlyph),
        zodiac_(g.FontOfZodiacGlyph),
        aspect_(g.FontOfAspectGlyph),
        houses_(g.FontOfHousesGlyph),
        turtleScale_(g.TurtleScale),
        turtleLineScale_(g.TurtleLineScale),
        penX_(g.TurtlePenX),
        penY_(g.TurtlePenY),
        scaleArg_(g.TurtleScaleArg),
        glyphScale_(g.GlyphScale),
        fontChanging_(g.FontChanging),
        color_(g.CurrentColors ? g.CurrentColors->CurrentColor : 0) {}
  ~TGraphState() {
    g_.DryRunCanvas = nullptr;
    g_.Font = font_;
    g_.FontOfObjectGlyph = object_;
    g_.FontOfZodiacGlyph = zodiac_;
    g_.FontOfAspectGlyph = aspect_;
    g_.FontOfHousesGlyph = houses_;
    g_.TurtleScale = turtleScale_;
    g_.TurtleLineScale = turtleLineScale_;
    g_.TurtlePenX = penX_;
    g_.TurtlePenY = penY_;
    g_.TurtleScaleArg = scaleArg_;
    g_.GlyphScale = glyphScale_;
    g_.FontChanging = fontChanging_;
    if (g_.CurrentColors) g_.CurrentColors->CurrentColor = color_;
  }
  TGraphState(const TGraphState&) = delete;
  TGraphState& operator=(const TGraphState&) = delete;

 private:
  TAstrologyGraph& g_;
  host::TFontDesc font_, object_, zodiac_, aspect_, houses_;
  double turtleScale_;
  int turtleLineScale_;
  double penX_, penY_, scaleArg_;
  int glyphScale_;
  bool fontChanging_;
  TColor color_;
};

}  // namespace

bool TAspectsTable::FitToControl(bool mirror, bool mirrorPrepare) {
  footnotesFit_ = elementsFit_ = true;
  cellScale_ = 1.0;
  insetX_ = insetY_ = 0;
  // A printed table is laid out on the page.
  if (Printing) return true;
  Target first;
  if (!FirstTarget(first)) return true;
  const int designCellWidth = CellWidth;
  TInkExtents ink(*first.canvas);
  ink.MoveTo(first.canvas->PenPos().x - first.dx, first.canvas->PenPos().y - first.dy);

  int fitted = 0;
  {
    TGraphState keep(*this);
    struct TInkRun {
      TAspectsTable& t;
      ~TInkRun() { t.inkRun_ = nullptr; }
    } run{*this};
    DryRunCanvas = &ink;
    inkRun_ = &ink;
    struct Stage {
      bool footnotes, elements;
    };
    // Parts that fit at no cell size are left out, the footnotes first.
    for (const Stage stage : {Stage{true, true}, Stage{false, true}, Stage{false, false}}) {
      footnotesFit_ = stage.footnotes;
      elementsFit_ = stage.elements;
      for (int cw = designCellWidth; cw >= 1 && fitted == 0;) {
        CellWidth = cw;
        CellHeight = CellHeightFor(cw, RealRectWidth, RealRectHeight);
        if (CellHeight < 1) break;
        cellScale_ = static_cast<double>(cw) / designCellWidth;
        auto measure = [&](int left, int top) {
          ink.Clear();
          insetX_ = left;
          insetY_ = top;
          OriginX = left;
          OriginY = top;
          DrawParts(mirror, mirrorPrepare);
          return ink.Fits(Width, Height);
        };
        bool fits = measure(0, 0);
        // Glyphs that fill their cells may reach a pixel or two past the control's top or
        // left edge, and the label cell of the bottom sign lines past its left edge where the
        // side columns are narrower than it: the table moves in by that much before its
        // cells shrink.
        const long long left = ink.OverLeft(), top = ink.OverTop();
        if (!fits && (left || top) && left < Width / 4 && top < CellHeight)
          fits = measure(static_cast<int>(left), static_cast<int>(top));
        if (fits)
          fitted = cw;
        else
          cw = ink.ShrunkWidth(cw, Width, Height);
      }
      if (fitted) break;
    }
  }
  OriginX = insetX_;
  OriginY = insetY_;
  if (!fitted) {
    utl_AddErrLogLine("TAspectsTable: the table does not fit its control of " + std::to_string(Width) + " x " +
                      std::to_string(Height) + " pixels");
    return false;
  }
  CellWidth = fitted;
  CellHeight = CellHeightFor(fitted, RealRectWidth, RealRectHeight);
  cellScale_ = static_cast<double>(fitted) / designCellWidth;
  return true;
}

void TAspectsTable::MarkElementTableInk() {
  if (inkRun_) inkRun_->Group = 1;
}
