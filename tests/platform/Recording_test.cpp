/*
 * Checks a canvas that keeps drawing calls as records, and the shared printer that owns such a
 * canvas. State is set first, then a shape is drawn, and the record must hold the state of that
 * moment. The pen position is state as well: MoveTo and LineTo pass it on, and it decides whether
 * a line is recorded at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"

using host::TCanvasOp;

TEST(RecordingCanvas, RecordsPrimitivesWithTheirState) {
  host::TRecordingCanvas c;
  c.Pen.Color = clRed;
  c.Pen.Width = 3;
  c.Pen.Style = host::psDash;
  c.MoveTo(1, 2);
  c.LineTo(30, 40);
  c.Brush.SetStyle(host::bsClear);
  c.Ellipse(0, 0, 10, 20);
  c.Brush.SetColor(clYellow);  // a colour makes the clear brush solid
  c.Pie(0, 0, 10, 10, 5, 0, 0, 5);
  c.Arc(1, 1, 9, 9, 1, 5, 1, 5);
  c.Rectangle(2, 2, 8, 8);
  c.FillRect(3, 3, 4, 4);
  c.FrameRect(5, 5, 6, 6);
  c.FloodFill(7, 7, clBlack, host::fsSurface);
  c.SetPixel(4, 4, clGreen);
  c.Font.Height = -20;
  c.Font.Escapement = 450;
  c.Font.Color = clBlue;
  c.SetTextAlign(host::TA_CENTER);
  c.TextOut(50, 60, "Sun");

  const auto& r = c.Records();
  // State changes and SetTextAlign add no record, but MoveTo does. This stops the test on a wrong
  // count because the checks below index up to r[10].
  ASSERT_EQ(r.size(), 11u);
  const TCanvasOp ops[] = {TCanvasOp::MoveTo,   TCanvasOp::LineTo,    TCanvasOp::Ellipse, TCanvasOp::Pie,
                           TCanvasOp::Arc,      TCanvasOp::Rectangle, TCanvasOp::FillRect, TCanvasOp::FrameRect,
                           TCanvasOp::FloodFill, TCanvasOp::SetPixel, TCanvasOp::TextOut};
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].Op, ops[i]) << i;
  EXPECT_EQ(r[1].Coords, (std::vector<int>{1, 2, 30, 40}));  // a line starts at the pen position
  EXPECT_EQ(r[1].Pen.Color, clRed);
  EXPECT_EQ(r[1].Pen.Width, 3);
  EXPECT_EQ(r[1].Pen.Style, host::psDash);
  EXPECT_EQ(c.PenPos().x, 30);
  EXPECT_EQ(r[2].BrushStyle, host::bsClear);
  EXPECT_EQ(r[3].BrushStyle, host::bsSolid);
  EXPECT_EQ(r[3].BrushColor, clYellow);
  EXPECT_EQ(r[3].Coords, (std::vector<int>{0, 0, 10, 10, 5, 0, 0, 5}));
  EXPECT_EQ(r[8].Color, clBlack);
  EXPECT_EQ(r[8].FillStyle, host::fsSurface);
  EXPECT_EQ(r[10].Text, "Sun");
  EXPECT_EQ(r[10].Font.Escapement, 450);
  EXPECT_EQ(r[10].Font.Color, clBlue);
  EXPECT_EQ(r[10].TextAlign, host::TA_CENTER);
  EXPECT_EQ(c.RecordsOf(TCanvasOp::TextOut).size(), 1u);
  EXPECT_EQ(c.GetPixel(4, 4), clGreen);
  // GetPixel does not answer from shapes: (5, 4) lies inside the yellow rectangle, yet it has no
  // colour.
  EXPECT_EQ(c.GetPixel(5, 4), host::kInvalidColor);
  c.Clear();
  EXPECT_TRUE(c.Records().empty());
}

TEST(RecordingCanvas, NonFiniteCoordinatesAreNotRecorded) {
  host::TRecordingCanvas c;
  // The NaN becomes an int that the canvas recognises as no coordinate.
  const int nan = host::PixelCoord(std::nan(""));
  c.MoveTo(nan, 3);
  c.LineTo(4, 5);  // from no coordinate
  c.LineTo(6, nan);
  c.Ellipse(0, 0, nan, 10);
  c.TextOut(nan, 0, "x");
  c.SetPixel(1, nan, clRed);
  EXPECT_TRUE(c.Records().empty());
  c.LineTo(7, 8);  // the pen stands on no coordinate
  c.MoveTo(1, 1);
  c.LineTo(7, 8);
  // A count of 2 would mean that the skipped calls left the pen on a usable point.
  EXPECT_EQ(c.RecordsOf(TCanvasOp::LineTo).size(), 1u);
}

TEST(RecordingCanvas, MeasuresTextAsTheRasterCanvasDoes) {
  // The resolutions differ, 600 against 96, but font heights are in pixels, so the measurements
  // must match.
  host::TRecordingCanvas rec(600, 600);
  host::TBitmap bmp(10, 10);
  for (int h : {-8, -11, -24, 30}) {
    rec.Font.Height = h;
    bmp.Canvas().Font.Height = h;
    EXPECT_EQ(rec.TextExtent("Ascendant 12\xB0").cx, bmp.Canvas().TextExtent("Ascendant 12\xB0").cx);
    EXPECT_EQ(rec.TextHeight("B"), bmp.Canvas().TextHeight("B"));
  }
  EXPECT_EQ(rec.DpiX(), 600);
  EXPECT_EQ(bmp.Canvas().DpiY(), 96);
}

TEST(RecordingCanvas, PrinterIsResetBetweenUses) {
  // The printer outlives a test, so this clears what earlier ones left; the second reset is the
  // one checked.
  host::ResetPrinter();
  host::Printer().PageWidth = 1000;
  host::Printer().Canvas.TextOut(1, 1, "x");
  host::ResetPrinter();
  EXPECT_EQ(host::Printer().PageWidth, 4960);
  EXPECT_TRUE(host::Printer().Canvas.Records().empty());
  EXPECT_EQ(host::Printer().Canvas.DpiX(), 600);
}
