/*
 * Drawing calls become entries in one ordered list instead of pixels. Each primitive passes its
 * coordinates to Add, which stores them with the pen, brush, font and text alignment in force at
 * that moment, so later state changes leave earlier records alone. Queries such as GetPixel read
 * that list back. One process-wide printer holds such a canvas.
 */
#include "platform/RecordingCanvas.h"

#include <utility>

namespace host {

TCanvasRecord* TRecordingCanvas::Add(TCanvasOp op, std::vector<int> coords) {
  // A primitive at a coordinate that is no coordinate draws nothing, so nothing is kept.
  for (int v : coords)
    if (v == kNoCoord) return nullptr;
  TCanvasRecord r;
  r.Op = op;
  r.Coords = std::move(coords);
  r.Pen = Pen;
  r.BrushColor = Brush.Color();
  r.BrushStyle = Brush.Style();
  r.Font = Font;
  r.TextAlign = textAlign_;
  // The returned pointer is good only until the next Add or Clear, since growth may move the
  // records; callers fill in colour or text at once.
  records_.push_back(std::move(r));
  return &records_.back();
}

void TRecordingCanvas::MoveTo(int x, int y) {
  TCanvas::MoveTo(x, y);
  Add(TCanvasOp::MoveTo, {x, y});
}

void TRecordingCanvas::LineTo(int x, int y) {
  // The start is read before the base call moves the pen: from (0, 0), LineTo(10, 20) records 0,
  // 0, 10, 20.
  TPoint from = penPos_;
  TCanvas::MoveTo(x, y);
  Add(TCanvasOp::LineTo, {from.x, from.y, x, y});
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) { Add(TCanvasOp::Rectangle, {x1, y1, x2, y2}); }
void TRecordingCanvas::FillRect(int x1, int y1, int x2, int y2) { Add(TCanvasOp::FillRect, {x1, y1, x2, y2}); }
void TRecordingCanvas::FrameRect(int x1, int y1, int x2, int y2) { Add(TCanvasOp::FrameRect, {x1, y1, x2, y2}); }
void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) { Add(TCanvasOp::Ellipse, {x1, y1, x2, y2}); }

void TRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Add(TCanvasOp::Arc, {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TRecordingCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Add(TCanvasOp::Pie, {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TRecordingCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  if (TCanvasRecord* r = Add(TCanvasOp::FloodFill, {x, y})) {
    r->Color = color;
    r->FillStyle = style;
  }
}

TColor TRecordingCanvas::GetPixel(int x, int y) const {
  // Searched from the newest, so the last SetPixel at a point wins; fills and shapes covering it
  // do not count.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->Op == TCanvasOp::SetPixel && it->Coords[0] == x && it->Coords[1] == y) return it->Color;
  return kInvalidColor;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor color) {
  if (TCanvasRecord* r = Add(TCanvasOp::SetPixel, {x, y})) r->Color = color;
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
  if (TCanvasRecord* r = Add(TCanvasOp::TextOut, {x, y})) r->Text = text;
}

std::vector<TCanvasRecord> TRecordingCanvas::RecordsOf(TCanvasOp op) const {
  std::vector<TCanvasRecord> out;
  for (const TCanvasRecord& r : records_)
    if (r.Op == op) out.push_back(r);
  return out;
}

TPrinter& Printer() {
  static TPrinter printer;
  return printer;
}

void ResetPrinter() {
  // Repeats the defaults in TPrinter, so both must change together. Assigning a new canvas also
  // drops its records and any changed resolution.
  TPrinter& p = Printer();
  p.PageWidth = 4960;
  p.PageHeight = 7016;
  p.Landscape = false;
  p.Canvas = TRecordingCanvas(600, 600);
}

}  // namespace host
