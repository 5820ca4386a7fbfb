// A canvas that records every primitive with its coordinates, pen, brush, font and text
// (a primitive given kNoCoord draws nothing and is not recorded).
// It is the metafile target, the printer's canvas and the tool of layout tests. Texts are
// measured as the raster canvas measures them.
#pragma once
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace host {

enum class TCanvasOp { MoveTo, LineTo, Rectangle, FillRect, FrameRect, Ellipse, Arc, Pie, FloodFill, SetPixel, TextOut };

struct TCanvasRecord {
  TCanvasOp Op = TCanvasOp::MoveTo;
  std::vector<int> Coords;  // as passed: LineTo from the pen position: x0, y0, x, y
  TPen Pen;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = bsSolid;
  TFontDesc Font;
  int TextAlign = 0;
  TColor Color = clBlack;  // SetPixel and FloodFill
  TFillStyle FillStyle = fsBorder;
  std::string Text;
};

class TRecordingCanvas : public TCanvas {
 public:
  explicit TRecordingCanvas(int dpiX = kScreenPixelsPerInch, int dpiY = kScreenPixelsPerInch)
      : dpiX_(dpiX), dpiY_(dpiY) {}

  int DpiX() const override { return dpiX_; }
  int DpiY() const override { return dpiY_; }
  void SetDpi(int dpiX, int dpiY) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
  }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void FrameRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void FloodFill(int x, int y, TColor color, TFillStyle style) override;
  // The colour last set at that point, else kInvalidColor.
  TColor GetPixel(int x, int y) const override;
  void SetPixel(int x, int y, TColor color) override;
  void TextOut(int x, int y, const std::string& text) override;

  const std::vector<TCanvasRecord>& Records() const { return records_; }
  // The records of one operation, in order.
  std::vector<TCanvasRecord> RecordsOf(TCanvasOp op) const;
  void Clear() { records_.clear(); }

 private:
  TCanvasRecord* Add(TCanvasOp op, std::vector<int> coords);
  int dpiX_, dpiY_;
  std::vector<TCanvasRecord> records_;
};

// The printer of the host: a page size in device pixels, an orientation and a recording
// canvas at the printer's resolution. Process-wide; tests reset it.
struct TPrinter {
  int PageWidth = 4960;  // A4 at 600 pixels per inch
  int PageHeight = 7016;
  bool Landscape = false;
  TRecordingCanvas Canvas{600, 600};
};

TPrinter& Printer();
void ResetPrinter();

}  // namespace host
