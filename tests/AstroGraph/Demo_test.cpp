// A demonstration image of the drawing base, written as demo.gif into the build folder,
// and checks of glyph placement on a real bitmap.
#include <gtest/gtest.h>


#include <climits>
#include <cmath>
#include <numbers>
#include <set>

#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/Tgraph.h"
#include "calc/Virtobjs.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/GifWriter.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace {

// Lends a caller's bitmap to the drawing base. It holds on to the bitmap's canvas, so the bitmap
// must outlive the graph; both tests declare the bitmap first, which destroys it last.
class BitmapGraph : public TAstrologyGraph {
 public:
  explicit BitmapGraph(host::TBitmap& bitmap) : TAstrologyGraph(nullptr) {
    Visible = false;
    SetDimensions(bitmap.Width(), bitmap.Height());
    RealRectCoords(bitmap.Width(), bitmap.Height());
    SetBitmapCanvas(&bitmap.Canvas());
  }
  // The tests call the drawing methods directly, so a repaint must add nothing to the bitmap.
  void Paint() override {}
};

// The bounds start inverted, so the first ink pixel replaces all four. While count is 0 they mean
// nothing, so check count before using them.
struct Box {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  int count = 0;
};

// Scans every pixel and widens the box around those that differ from the background. The bounds
// are inclusive: ink in columns 58 to 63 gives x0 = 58 and x1 = 63.
Box Ink(const host::TBitmap& b, TColor background) {
  Box box;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Color(x, y) != background) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
        ++box.count;
      }
  return box;
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetCoreState(); }
  void TearDown() override {
    closeTheVirtObjRecs();
    testing_support::ResetCoreState();
  }
};

TEST_F(DemoTest, GlyphsAreCentredOnTheirPoint) {
  // Font glyphs and stroke glyphs alike: the ink's box centre lies within 3 pixels.
  struct Case {
    const char* what;
    // kind selects the drawing method in the switch below (0 object, 1 sign, 2 house, otherwise
    // aspect), and index counts within that method's own numbering.
    int kind, index;
  } cases[] = {{"Sun", 0, 1},   {"Saturn", 0, 7},  {"Aries", 1, 1},       {"Scorpio", 1, 8},
               {"house 4", 2, 4}, {"trine", 3, 4}, {"Ascendant strokes", 0, 19}};
  for (const Case& c : cases) {
    // A fresh bitmap for each case keeps earlier glyphs out of the box. The check relies on a new
    // bitmap being white.
    host::TBitmap bitmap(120, 120);
    BitmapGraph g(bitmap);
    g.SetObjectGlyphScale(8);
    g.SetZodiacSignGlyphScale(8);
    g.SetHousesGlyphScale(8);
    g.SetAspectGlyphScale(8);
    g.SetDrawColor(clBlack);
    switch (c.kind) {
      case 0: g.DrawObject(c.index, 60, 60, clBlack, false); break;
      case 1: g.DrawSign(c.index, 60, 60, false); break;
      case 2: g.DrawHouse(c.index, 60, 60, false); break;
      default: g.DrawAspect(c.index, 60, 60, false); break;
    }
    const Box box = Ink(bitmap, clWhite);
    // This must come before the centre checks: without ink the bounds are still INT_MAX and
    // INT_MIN, whose average is a meaningless -0.5.
    ASSERT_GT(box.count, 0) << c.what;
    EXPECT_NEAR((box.x0 + box.x1) / 2.0, 60, 3) << c.what;
    EXPECT_NEAR((box.y0 + box.y1) / 2.0, 60, 3) << c.what;
    // Only the two colours appear.
    std::set<TColor> colours;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) colours.insert(bitmap.Color(x, y));
    // White and black only; smoothed glyph edges would add further shades and fail here.
    EXPECT_EQ(colours.size(), 2u) << c.what;
  }
}

TEST_F(DemoTest, DemonstrationImage) {
  host::TBitmap bitmap(480, 480);
  BitmapGraph g(bitmap);
  // The centre sits 10 pixels above the middle, so the outer circle spans rows 20 to 440 and
  // leaves room for the two lines at 452 and 464.
  const int cx = 240, cy = 230;
  g.SetDrawColor(clBlack);
  g.DrawCircle(cx, cy, 210, 210);
  g.DrawCircle(cx, cy, 170, 170);
  g.SetDrawColor(clGray);
  g.DrawCircle(cx, cy, 60, 60);
  // The twelve signs between the outer circles, in their element colours.
  g.SetZodiacSignGlyphScale(2.0);
  for (int s = 1; s <= 12; ++s) {
    // Middle of sign s. Sign 1 gets 165 degrees and lands at (57, 279); since y grows downwards,
    // the signs run anticlockwise on screen from the left.
    const double t = (180 - (s - 1) * 30 - 15) * std::numbers::pi / 180;
    g.SetDrawColor(g.Colors->ColorTable[TInternalColors::kSign + s]);
    g.DrawSign(s, cx + int(190 * std::cos(t)), cy + int(190 * std::sin(t)), false);
    const double c = (180 - (s - 1) * 30) * std::numbers::pi / 180;
    g.SetDrawColor(clBlack);
    g.DrawLine(cx + int(170 * std::cos(c)), cy + int(170 * std::sin(c)), cx + int(210 * std::cos(c)),
               cy + int(210 * std::sin(c)));
  }
  // Planets and points on a ring, from the fonts or as strokes.
  g.SetObjectGlyphScale(1.7);
  // Eighteen entries at 20 degrees each fill the ring exactly; a nineteenth would be drawn over
  // the first.
  const int objects[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 19, 22, 59, 64};
  for (size_t i = 0; i < std::size(objects); ++i) {
    const double t = i * 20 * std::numbers::pi / 180;
    g.DrawObject(objects[i], cx + int(135 * std::cos(t)), cy + int(135 * std::sin(t)), -1, false);
  }
  // House numbers and aspects inside.
  g.SetHousesGlyphScale(1.2);
  for (int h = 1; h <= 12; ++h) {
    // Houses run the other way round from the signs: house 1 gets 195 degrees and lands at (154,
    // 207), above the left end of the horizontal.
    const double t = (180 + (h - 1) * 30 + 15) * std::numbers::pi / 180;
    g.SetDrawColor(g.Colors->ColorTable[TInternalColors::kHouse + h]);
    g.DrawHouse(h, cx + int(90 * std::cos(t)), cy + int(90 * std::sin(t)), false);
  }
  g.SetAspectGlyphScale(1.2);
  for (int a = 1; a <= 9; ++a) {
    g.SetDrawColor(g.Colors->ColorTable[TInternalColors::kAspect + a]);
    // Nine glyphs 12 pixels apart, from x = 192 to 288, are centred on the wheel.
    g.DrawAspect(a, cx - 48 + (a - 1) * 12, cy, false);
  }
  // A dotted line and a line of width 2 below the wheel.
  g.SetDrawColor(clBlue);
  g.DrawDash(20, 452, 460, 452, 3);
  g.SetDrawColor(clRed);
  g.SetPenWidth(2);
  g.DrawLine(20, 464, 460, 464);
  g.SetPenWidth(1);
  // A rotated text.
  g.UseTextFont();
  g.SetDrawColor(clPurple);
  g.SetTTFontSize(14);
  g.RotatedText(&bitmap.Canvas(), "Orvana 45\xB0", 12, 120, 45);

  // Glyphed positions: sign glyph first, and marker with dwad glyph after the seconds.
  g.SetTTFontSize(9);
  g.SetZodiacSignGlyphScale(1.0);
  g.UseTextFont();
  // 125.5 degrees plus 7 seconds is 5°30'07" of the fifth sign; 301.25 below is 1°15' of the
  // eleventh.
  g.DrawInfoSign(330, 4, 30, 125.5 + 7.0 / 3600, true, true, 1, false, false, false, 0);
  g.DrawInfoSign(330, 22, 30, 301.25, true, true, 1, true, false, false, 1);

  const std::string path = testing_support::BinaryDir() + "demo.gif";
  host::SaveGifFile(bitmap, path);
  // Pillow reads the file back as a decoder independent of the writer. Error output is merged into
  // the text, so a missing module shows up in the failure message.
  const std::string out = testing_support::RunCommand(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
      "'); print(im.size, len(set(im.getdata())))\" 2>&1");
  EXPECT_NE(out.find("(480, 480)"), std::string::npos) << out;
  // Several colours were drawn.
  std::set<TColor> colours;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) colours.insert(bitmap.Color(x, y));
  EXPECT_GE(colours.size(), 6u);
  // The width-2 line covers two rows.
  EXPECT_EQ(bitmap.Color(240, 464) == clRed || bitmap.Color(240, 463) == clRed, true);
  int redRows = 0;
  // The window of nine rows finds the line whichever side of row 464 its second row falls on, and
  // stays clear of the dotted line at 452.
  for (int y = 460; y <= 468; ++y) redRows += bitmap.Color(240, y) == clRed;
  EXPECT_EQ(redRows, 2);
}

}  // namespace
