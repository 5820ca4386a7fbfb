// TMeasuringCanvas: a canvas that draws nothing and notes where each primitive would put its
// ink, so that a drawing can be measured before it is made.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/FontEngine.h"

namespace host {

// The ink of each primitive as a box of whole pixels; for a text also its text cell, what text
// measurement gives.
class TMeasuringCanvas : public TCanvas {
 public:
  // Measures as `like` draws: its resolution, pen, brush, font and text alignment. A canvas
  // that remembers texts measures each font and text once (for a drawing measured many times).
  explicit TMeasuringCanvas(const TCanvas& like, bool rememberTexts = false);
  // A copy would take the boxes too: measure like another canvas with the constructor above.
  TMeasuringCanvas(const TMeasuringCanvas&) = delete;
  TMeasuringCanvas& operator=(const TMeasuringCanvas&) = delete;
  int DpiX() const override { return dpiX_; }
  int DpiY() const override { return dpiY_; }

  // The ink noted, a box per primitive in order, and the smallest box holding them (empty
  // when there are none).
  const std::vector<TRect>& Boxes() const { return ink_; }
  TRect Extent() const;
  // The same with the cell of each text in place of its ink.
  const std::vector<TRect>& Cells() const { return cells_; }
  // Something was drawn whose ink cannot be told (a flood fill).
  bool Unbounded() const { return unbounded_; }
  // Forgets every box.
  void Clear();
  // Gives up the drawing being measured at the first ink box for which `stop` holds: that box
  // is noted, then TStopped is thrown, for whoever set the rule to catch. An empty rule (the
  // default) never stops; an empty box never stops.
  struct TStopped {};
  void StopWhen(std::function<bool(const TRect& ink)> stop) { stop_ = std::move(stop); }
  // A drawing measured many times may note a dotted line along a row or a column as one box,
  // the smallest holding its dots, in place of a box a dot; the drawing asks JoinsDots and
  // notes the box with AddInk (the stop rule holds for it as for any box).
  void SetJoinDots(bool join) { joinDots_ = join; }
  bool JoinsDots() const { return joinDots_; }
  void AddInk(const TRect& ink) { Add(ink, ink); }

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void FrameRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void FloodFill(int x, int y, TColor color, TFillStyle style) override;
  TColor GetPixel(int x, int y) const override;
  void SetPixel(int x, int y, TColor color) override;
  void TextOut(int x, int y, const std::string& text) override;
  // As every canvas measures text.
  TSize TextExtent(const std::string& text) const override;

 private:
  // The pixels (x1, y1)..(x2, y2), both corners included.
  void Add(long long x1, long long y1, long long x2, long long y2);
  void Add(const TRect& ink, const TRect& cell);
  // The pixels (x1, y1)..(x2 - 1, y2 - 1) of a shape, widened by a pen.
  void AddShape(int x1, int y1, int x2, int y2, int pen);

  int dpiX_, dpiY_;
  std::vector<TRect> ink_, cells_;
  bool unbounded_ = false;
  std::function<bool(const TRect&)> stop_;
  bool rememberTexts_;
  bool joinDots_ = false;
  // The texts measured so far in a font (its colour aside): their extents, and their boxes
  // placed at (0, 0) by alignment.
  struct FontTexts {
    std::unordered_map<std::string, TSize> extents;
    std::map<int, std::unordered_map<std::string, TTextBoxes>> boxes;
  };
  struct FontHash {
    size_t operator()(const TFontDesc& f) const;
  };
  FontTexts& TextsOf(const TFontDesc& font) const;
  // By font, its colour 0.
  mutable std::unordered_map<TFontDesc, FontTexts, FontHash> fonts_;
  mutable TFontDesc lastFont_;
  mutable FontTexts* lastTexts_ = nullptr;
};

}  // namespace host
