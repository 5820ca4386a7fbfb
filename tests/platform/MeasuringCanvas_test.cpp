// The measuring canvas against a raster: where each primitive would put its ink, and texts
// remembered per font measured as fresh ones.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/MeasuringCanvas.h"
#include "platform/RecordingCanvas.h"

namespace {

// A glyph family for the tests: the Sun at "A".
host::TGlyphMap TestGlyphs() {
  host::TGlyphMap map{};
  map[0x41] = 0x2609;
  return map;
}

class MeasuringCanvas : public ::testing::Test {
 protected:
  void SetUp() override { host::RegisterGlyphFamily("Test Glyphs", TestGlyphs()); }
  void TearDown() override { host::ClearGlyphFamilies(); }
};

// The box of the pixels a raster changed from white.
host::TRect InkBox(const host::TBitmap& b) {
  host::TRect box;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Color(x, y) != clWhite) box = box.United({x, y, x + 1, y + 1});
  return box;
}

}  // namespace

// A measuring canvas notes what a raster inks: a text's ink exactly, a shape within its box.
TEST_F(MeasuringCanvas, NotesWhereInkLands) {
  const std::string sun = "A";  // the Sun in the test glyphs
  struct Case {
    const char* what;
    std::function<void(host::TCanvas&, int dx, int dy)> draw;
    bool exact;
  };
  auto font = [](host::TCanvas& c, int height) {
    c.Font.Name = "DejaVu Sans";
    c.Font.Height = height;
    c.Brush.SetStyle(host::bsClear);
  };
  const Case cases[] = {
      {"text", [&](host::TCanvas& c, int dx, int dy) { font(c, -17); c.TextOut(40 + dx, 30 + dy, "Wjg 59\xB0"); }, true},
      {"centred text",
       [&](host::TCanvas& c, int dx, int dy) {
         font(c, -40);
         c.SetTextAlign(host::TA_CENTER);
         c.TextOut(90 + dx, 20 + dy, "Ag");
       },
       true},
      {"right-aligned text",
       [&](host::TCanvas& c, int dx, int dy) {
         font(c, -9);
         c.SetTextAlign(host::TA_RIGHT);
         c.TextOut(150 + dx, 80 + dy, "12'");
       },
       true},
      {"rotated text",
       [&](host::TCanvas& c, int dx, int dy) {
         font(c, -20);
         c.Font.Escapement = 450;
         c.TextOut(60 + dx, 120 + dy, "Leo");
       },
       true},
      {"italic, underlined",
       [&](host::TCanvas& c, int dx, int dy) {
         font(c, -25);
         c.Font.Italic = c.Font.Underline = true;
         c.TextOut(20 + dx, 60 + dy, "fj");
       },
       true},
      {"glyph font",
       [&](host::TCanvas& c, int dx, int dy) {
         c.Font.Name = "Test Glyphs";
         c.Font.Height = -30;
         c.Brush.SetStyle(host::bsClear);
         c.TextOut(70 + dx, 50 + dy, sun);
       },
       true},
      {"text over a solid brush: its cell",
       [&](host::TCanvas& c, int dx, int dy) {
         font(c, -14);
         c.Brush.SetColor(clYellow);
         c.TextOut(30 + dx, 40 + dy, "ij");
       },
       true},
      {"text left of and above the canvas",
       [&](host::TCanvas& c, int dx, int dy) {
         font(c, -30);
         c.TextOut(-12 + dx, -9 + dy, "Mars");
       },
       true},
      {"wide line",
       [](host::TCanvas& c, int dx, int dy) {
         c.Pen.Width = 3;
         c.MoveTo(10 + dx, 10 + dy);
         c.LineTo(150 + dx, 90 + dy);
       },
       false},
      {"rectangle",
       [](host::TCanvas& c, int dx, int dy) {
         c.Pen.Width = 2;
         c.Rectangle(30 + dx, 40 + dy, 90 + dx, 70 + dy);
       },
       false},
      {"ellipse", [](host::TCanvas& c, int dx, int dy) { c.Ellipse(20 + dx, 20 + dy, 120 + dx, 90 + dy); }, false},
      {"pixel", [](host::TCanvas& c, int dx, int dy) { c.SetPixel(-7 + dx, 9 + dy, clRed); }, true},
  };
  constexpr int kIn = 50;  // the raster's drawing stands this far in: ink left and above shows
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    host::TBitmap bmp(300, 260);
    k.draw(bmp.Canvas(), kIn, kIn);
    const host::TRect drawn = InkBox(bmp).Moved(-kIn, -kIn);
    ASSERT_FALSE(drawn.Empty());
    host::TRecordingCanvas like;
    host::TMeasuringCanvas ink(like);
    k.draw(ink, 0, 0);
    ASSERT_EQ(ink.Boxes().size(), 1u);
    ASSERT_EQ(ink.Cells().size(), 1u);
    if (k.exact)
      EXPECT_EQ(ink.Extent(), drawn);
    else
      EXPECT_TRUE(ink.Extent().Holds(drawn));
    ink.Clear();
    EXPECT_TRUE(ink.Boxes().empty());
    EXPECT_TRUE(ink.Cells().empty());
    EXPECT_TRUE(ink.Extent().Empty());
  }
}

// A canvas that remembers texts notes the same boxes as one that measures each text anew:
// one canvas of each kind takes every font, alignment, position and text in turn, so a
// remembered box found under the wrong font or alignment, or moved off its place, shows.
TEST_F(MeasuringCanvas, RememberedTextsMeasureAsFreshOnes) {
  host::TRecordingCanvas like;
  host::TMeasuringCanvas fresh(like), remembering(like, true);
  auto font = [](const char* name, int height, int weight, bool italic, int escapement) {
    host::TFontDesc f;
    f.Name = name;
    f.Height = height;
    f.Weight = weight;
    f.Italic = italic;
    f.Escapement = escapement;
    return f;
  };
  std::vector<host::TFontDesc> fonts = {
      font("DejaVu Sans", -11, 400, false, 0),    font("DejaVu Sans", -11, 700, false, 0),
      font("DejaVu Sans", -11, 400, true, 0),     font("DejaVu Sans", 13, 400, false, 0),
      font("DejaVu Sans Mono", -11, 400, false, 0), font("Test Glyphs", -23, 400, false, 0),
      font("DejaVu Sans", -1, 400, false, 0),     font("DejaVu Sans", -5000, 400, false, 0),
      font("DejaVu Sans", -11, 400, false, 3600), font("DejaVu Sans", -11, 400, false, -7200),
      font("DejaVu Sans", -11, 400, false, 900),  font("DejaVu Sans", -11, 400, false, 3599)};
  fonts.push_back(fonts[0]);
  fonts.back().Underline = true;
  fonts.push_back(fonts[0]);
  fonts.back().StrikeOut = true;
  fonts.push_back(fonts[0]);
  fonts.back().CharSet = 238;
  fonts.push_back(fonts[0]);
  fonts.back().Pitch = 1;
  const int aligns[] = {host::TA_LEFT,  host::TA_RIGHT,    host::TA_BOTTOM, host::TA_BASELINE,
                        host::TA_RIGHT | host::TA_BASELINE, host::TA_RIGHT | host::TA_BOTTOM,
                        host::TA_CENTER, host::TA_CENTER | host::TA_BASELINE, 4};
  const int near = (1 << 26) - 1, intMax = std::numeric_limits<int>::max();
  const std::pair<int, int> places[] = {{0, 0},       {37, -5},          {-123457, 98765}, {near, -near},
                                        {-near, near}, {near + 1, 3},     {intMax - 3, 7},  {-intMax, -intMax},
                                        {host::kNoCoord, 0}};
  const std::string texts[] = {"", "Mars", "a", " ", "Wjg 59\xB0", std::string(600, 'm')};
  const host::TBrushStyle brushes[] = {host::bsClear, host::bsSolid};
  size_t k = 0;
  for (const host::TFontDesc& f : fonts)
    for (int align : aligns)
      for (const auto& [x, y] : places)
        for (const std::string& text : texts) {
          SCOPED_TRACE(f.Name + " " + std::to_string(f.Height) + " esc " + std::to_string(f.Escapement) + " align " +
                       std::to_string(align) + " at " + std::to_string(x) + "," + std::to_string(y) + " text of " +
                       std::to_string(text.size()));
          for (host::TMeasuringCanvas* c : {&fresh, &remembering}) {
            c->Font = f;
            c->Font.Color = static_cast<TColor>(k * 0x10101);  // colour is no part of a text's ink
            c->Brush.SetStyle(brushes[k % 2]);
            c->SetTextAlign(align);
            c->TextOut(x, y, text);
          }
          ++k;
          const host::TSize extent = fresh.TextExtent(text), remembered = remembering.TextExtent(text);
          ASSERT_EQ(extent.cx, remembered.cx);
          ASSERT_EQ(extent.cy, remembered.cy);
          ASSERT_EQ(fresh.Boxes().size(), remembering.Boxes().size());
          if (fresh.Boxes().empty()) continue;
          ASSERT_EQ(fresh.Boxes().back(), remembering.Boxes().back());
          ASSERT_EQ(fresh.Cells().back(), remembering.Cells().back());
        }
}

// A rule gives up the drawing at the first ink it holds for: that box is noted, the drawing
// stops there, and an empty box (a blank text) never stops it. Without a rule nothing stops.
TEST_F(MeasuringCanvas, StopsAtTheFirstInkTheRuleHoldsFor) {
  host::TRecordingCanvas like;
  host::TMeasuringCanvas ink(like);
  ink.Brush.SetStyle(host::bsClear);  // a blank text inks nothing
  auto draw = [&] {
    ink.MoveTo(0, 0);
    ink.LineTo(10, 0);   // inside
    ink.TextOut(5, 5, " ");  // no ink
    ink.LineTo(40, 20);  // past x = 30
    ink.LineTo(50, 20);  // not reached
  };
  int asked = 0;
  ink.StopWhen([&](const host::TRect& b) {
    ++asked;
    EXPECT_FALSE(b.Empty());
    return b.right > 30;
  });
  EXPECT_THROW(draw(), host::TMeasuringCanvas::TStopped);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(ink.Boxes().size(), 3u);
  EXPECT_EQ(ink.Boxes().back(), (host::TRect{10, 0, 41, 21}));

  ink.Clear();
  ink.StopWhen(nullptr);
  EXPECT_NO_THROW(draw());
  EXPECT_EQ(ink.Boxes().size(), 4u);
}
