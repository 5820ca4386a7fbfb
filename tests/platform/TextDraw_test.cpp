#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/FontEngine.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "support/RasterDump.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  bool empty() const { return maxX < minX; }
  double cx() const { return (minX + maxX) / 2.0; }
  double cy() const { return (minY + maxY) / 2.0; }
  int w() const { return maxX - minX + 1; }
  int h() const { return maxY - minY + 1; }
};

Box InkBox(const host::TBitmap& b, TColor background = clWhite) {
  Box box;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Color(x, y) != background) {
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
      }
  return box;
}

std::set<TColor> Colours(const host::TBitmap& b) {
  std::set<TColor> out;
  for (std::uint8_t i : b.Indices()) out.insert(host::PaletteColor(i));
  return out;
}

// A glyph family for the tests: a few codes mapped to astrological symbols.
host::TGlyphMap TestGlyphs() {
  host::TGlyphMap map{};
  const char32_t signs[12] = {0x2648, 0x2649, 0x264A, 0x264B, 0x264C, 0x264D,
                              0x264E, 0x264F, 0x2650, 0x2651, 0x2652, 0x2653};
  for (int i = 0; i < 12; ++i) map[0x61 + i] = signs[i];
  const char32_t planets[10] = {0x2609, 0x263D, 0x263F, 0x2640, 0x2642, 0x2643, 0x2644, 0x2645, 0x2646, 0x2647};
  for (int i = 0; i < 10; ++i) map[0x41 + i] = planets[i];
  map[0x5A] = 0x26B3;  // Ceres: only in Symbola
  map[0x5B] = 0xE000;  // a private code no face has
  return map;
}

class TextDraw : public ::testing::Test {
 protected:
  void SetUp() override { host::RegisterGlyphFamily("Test Glyphs", TestGlyphs()); }
  void TearDown() override { host::ClearGlyphFamilies(); }
};

}  // namespace

TEST_F(TextDraw, MetricsFollowTheLogicalHeight) {
  host::TFontDesc f;
  f.Height = -24;
  host::TTextMetrics m = host::FontMetrics(f);
  EXPECT_EQ(m.EmPixels, 24);
  EXPECT_EQ(m.Height, m.Ascent + m.Descent);
  EXPECT_NEAR(m.Height, 28, 1);  // DejaVu Sans: a cell of about 1.16 em
  f.Height = 28;  // a positive height is the cell height
  EXPECT_EQ(host::FontMetrics(f).Height, 28);
  EXPECT_NEAR(host::FontMetrics(f).EmPixels, 24, 1);
  f.Height = -1000000;  // absurd sizes are limited
  EXPECT_LE(host::FontMetrics(f).EmPixels, 2000);
  host::TBitmap b(10, 10);
  b.Canvas().Font.Height = -24;
  EXPECT_EQ(b.Canvas().TextHeight("Hg"), host::FontMetrics(b.Canvas().Font).Height);
  EXPECT_EQ(b.Canvas().TextWidth("MM"), 2 * b.Canvas().TextWidth("M"));
  EXPECT_EQ(b.Canvas().TextWidth(""), 0);
}

// Widths against FreeType's own unhinted advances as PIL reports them.
TEST_F(TextDraw, WidthsAgreeWithPil) {
  struct Case {
    std::string family;
    int px;
    std::string file, text;
  } cases[] = {{"DejaVu Sans", 24, "DejaVuSans.ttf", "Hello World"},
               {"Arial", 11, "DejaVuSans.ttf", "Ascendant 12"},
               {"Courier New", 13, "DejaVuSansMono.ttf", "0123456789"}};
  for (const Case& c : cases) {
    std::string out = RunCommand(
        "/usr/bin/python3 -c \"from PIL import ImageFont; print(ImageFont.truetype('/usr/share/fonts/truetype/dejavu/" +
        c.file + "', " + std::to_string(c.px) + ").getlength('" + c.text + "'))\"");
    double pil = std::stod(out);
    host::TFontDesc f;
    f.Name = c.family;
    f.Height = -c.px;
    int ours = host::MeasureText(f, c.text).cx;
    EXPECT_NEAR(ours, pil, 0.1 * c.text.size() + 2) << c.family << " " << c.text;
  }
}

// The ink of a text centred on (x, y) by the layout rule (half width and half height back,
// or the centred alignment flag and half height back) is centred on (x, y) within 3 pixels;
// the drawing holds only the background and the text colour.
TEST_F(TextDraw, CentredTextInkIsCentredAndMonochrome) {
  struct Case {
    std::string family, text;
    int height;
  } cases[] = {{"DejaVu Sans", "B", -24}, {"DejaVu Sans", "Ag", -40}, {"Test Glyphs", "A", -24},
               {"Test Glyphs", "e", -24}, {"Test Glyphs", "b", -36}, {"Test Glyphs", "Z", -24},
               {"DejaVu Sans", "12", -11}, {"Test Glyphs", "J", -18}};
  for (const Case& c : cases)
    for (int flags : {host::TA_LEFT, host::TA_CENTER}) {
      host::TBitmap b(120, 120);
      auto& cv = b.Canvas();
      cv.Brush.SetStyle(host::bsClear);
      cv.Font.Name = c.family;
      cv.Font.Height = c.height;
      cv.Font.Color = clNavy;
      cv.SetTextAlign(flags);
      int w = flags == host::TA_CENTER ? 0 : cv.TextWidth(c.text), h = cv.TextHeight(c.text);
      cv.TextOut(60 - w / 2, 50 - h / 2, c.text);
      Box ink = InkBox(b);
      ASSERT_FALSE(ink.empty()) << c.family << " " << c.text;
      EXPECT_NEAR(ink.cx(), 60, 3) << c.family << " " << c.text << " flags " << flags;
      EXPECT_NEAR(ink.cy(), 50, 3) << c.family << " " << c.text << " flags " << flags;
      EXPECT_EQ(Colours(b), (std::set<TColor>{clWhite, clNavy}));
    }
}

TEST_F(TextDraw, AlignmentFlagsPlaceTheReferencePoint) {
  host::TBitmap b(200, 100);
  auto& cv = b.Canvas();
  cv.Brush.SetStyle(host::bsClear);
  cv.Font.Height = -20;
  EXPECT_EQ(cv.SetTextAlign(host::TA_RIGHT | host::TA_BASELINE), 0);
  EXPECT_EQ(cv.GetTextAlign(), host::TA_RIGHT | host::TA_BASELINE);
  cv.TextOut(150, 60, "HHH");
  Box ink = InkBox(b);
  EXPECT_NEAR(ink.maxX, 149, 2);  // ends at the reference point
  EXPECT_EQ(ink.maxY, 59);        // sits on the baseline
  b.Fill(clWhite);
  cv.SetTextAlign(host::TA_LEFT | host::TA_BOTTOM);
  cv.TextOut(20, 60, "HHH");
  ink = InkBox(b);
  EXPECT_NEAR(ink.minX, 21, 2);
  EXPECT_EQ(ink.maxY, 59 - host::FontMetrics(cv.Font).Descent);
}

TEST_F(TextDraw, RotatedTextTurnsCounterClockwise) {
  host::TFontDesc f;
  f.Height = -20;
  for (int esc : {0, 900, 1800, 2700, 450}) {
    host::TBitmap b(200, 200);
    auto& cv = b.Canvas();
    cv.Brush.SetStyle(host::bsClear);
    cv.Font = f;
    cv.Font.Escapement = esc;
    cv.SetTextAlign(host::TA_BASELINE);
    cv.TextOut(100, 100, "HHHHHH");
    Box ink = InkBox(b);
    int len = cv.TextWidth("HHHHHH");
    ASSERT_FALSE(ink.empty()) << esc;
    switch (esc) {
      case 0:  // rightwards
        EXPECT_GT(ink.w(), ink.h());
        EXPECT_GE(ink.minX, 99);
        EXPECT_LE(ink.maxY, 100);
        break;
      case 900:  // upwards, letters to the left of the baseline
        EXPECT_GT(ink.h(), ink.w());
        EXPECT_LE(ink.maxY, 101);
        EXPECT_NEAR(ink.minY, 100 - len, 3);
        EXPECT_LE(ink.maxX, 100);
        break;
      case 1800:  // leftwards, upside down
        EXPECT_GT(ink.w(), ink.h());
        EXPECT_LE(ink.maxX, 101);
        EXPECT_GE(ink.minY, 99);
        break;
      case 2700:  // downwards
        EXPECT_GT(ink.h(), ink.w());
        EXPECT_GE(ink.minY, 99);
        EXPECT_GE(ink.minX, 99);
        break;
      default:  // up and to the right
        EXPECT_LT(ink.minY, 100 - len / 2);
        EXPECT_GT(ink.maxX, 100 + len / 2);
    }
    EXPECT_EQ(Colours(b).size(), 2u) << esc;
  }
}

// The boxes of a text, found without drawing, are those of its drawing: the ink of the runs
// RenderText plots and the corners of its cell, in every alignment, rotation and style.
TEST_F(TextDraw, TextBoxesAreThoseOfTheDrawnText) {
  struct Case {
    const char* text;
    int height, escapement, align;
    bool italic, underline, strikeOut;
  };
  const Case cases[] = {{"Wjg 59\xB0", -17, 0, host::TA_LEFT, false, false, false},
                        {"12'", -9, 0, host::TA_RIGHT, false, false, false},
                        {"Ag", -40, 0, host::TA_CENTER, false, false, false},
                        {"Leo", -20, 450, host::TA_LEFT, false, false, false},
                        {"Leo", 25, 2700, host::TA_CENTER | host::TA_BOTTOM, false, false, false},
                        {"fj", -25, 0, host::TA_BASELINE, true, true, false},
                        {"x y", -31, 3150, host::TA_RIGHT, false, true, true},
                        {"   ", -12, 0, host::TA_LEFT, false, true, false},
                        {" ", -12, 0, host::TA_LEFT, false, false, false},
                        {"\x01", -12, 0, host::TA_LEFT, false, false, false}};
  for (const Case& c : cases)
    for (const host::TPoint at : {host::TPoint{40, 50}, host::TPoint{-7, 3}, host::TPoint{300, -25}}) {
      SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + ", turned " +
                   std::to_string(c.escapement));
      host::TFontDesc f;
      f.Height = c.height;
      f.Escapement = c.escapement;
      f.Italic = c.italic;
      f.Underline = c.underline;
      f.StrikeOut = c.strikeOut;
      // Drawn round a far origin, so that ink left of and above 0 is seen too.
      constexpr int kShift = 1000;
      host::TRect ink;
      std::array<host::TPoint, 4> corners;
      host::RenderText(
          f, at.x + kShift, at.y + kShift, c.align, c.text, 4 * kShift, 4 * kShift,
          [&](int y, int x1, int x2) { ink = ink.United({x1 - kShift, y - kShift, x2 + 1 - kShift, y + 1 - kShift}); },
          &corners);
      host::TRect cell{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
      for (const host::TPoint& p : corners)
        cell = {std::min(cell.left, p.x - kShift), std::min(cell.top, p.y - kShift), std::max(cell.right, p.x - kShift),
                std::max(cell.bottom, p.y - kShift)};
      const host::TTextBoxes boxes = host::TextBoxes(f, at.x, at.y, c.align, c.text);
      EXPECT_EQ(boxes.ink, ink);
      EXPECT_EQ(boxes.cell, cell);
    }
  // A text at the ends of int stays a box there.
  host::TFontDesc f;
  const host::TTextBoxes far = host::TextBoxes(f, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, "Far");
  EXPECT_EQ(far.ink, (host::TRect{1 << 30, -(1 << 30), (1 << 30) + 1, -(1 << 30) + 1}));
  EXPECT_EQ(far.cell, far.ink);
}

TEST_F(TextDraw, GlyphFamiliesAnswerWhetherTheyCanDrawACode) {
  host::TFontDesc glyphs;
  glyphs.Name = "TEST GLYPHS";  // names match without regard to case
  EXPECT_TRUE(host::IsGlyphFamily("test glyphs"));
  EXPECT_TRUE(host::FontCanDrawChar(glyphs, 'A'));   // the Sun, DejaVu Sans
  EXPECT_TRUE(host::FontCanDrawChar(glyphs, 'Z'));   // Ceres, from Symbola
  EXPECT_FALSE(host::FontCanDrawChar(glyphs, '['));  // no face has it
  EXPECT_FALSE(host::FontCanDrawChar(glyphs, 'z'));  // unmapped
  EXPECT_EQ(host::DecodeText(glyphs, "Az"), (std::u32string{0x2609, 0}));
  host::TFontDesc text;
  EXPECT_TRUE(host::FontCanDrawChar(text, 'A'));
  EXPECT_TRUE(host::FontCanDrawChar(text, 0xB3));   // Polish l with stroke
  EXPECT_FALSE(host::FontCanDrawChar(text, 0x81));  // unassigned in Windows-1250
  // An unmapped code draws nothing and takes no room.
  host::TBitmap b(60, 60);
  b.Canvas().Font = glyphs;
  EXPECT_EQ(b.Canvas().TextWidth("z["), 0);
  b.Canvas().Brush.SetStyle(host::bsClear);
  b.Canvas().TextOut(10, 10, "z");
  EXPECT_TRUE(InkBox(b).empty());
  host::ClearGlyphFamilies();
  EXPECT_FALSE(host::IsGlyphFamily("Test Glyphs"));
  // Without its table the name is an ordinary text font again, for fonts used before too.
  EXPECT_TRUE(host::FontCanDrawChar(glyphs, 'z'));
  EXPECT_GT(b.Canvas().TextWidth("z"), 0);
  host::RegisterGlyphFamily("Test Glyphs", TestGlyphs());
  EXPECT_FALSE(host::FontCanDrawChar(glyphs, 'z'));
}

TEST_F(TextDraw, SolidBrushPaintsTheCellAndStylesChangeTheInk) {
  host::TBitmap b(120, 60);
  auto& cv = b.Canvas();
  cv.Font.Height = -20;
  cv.Brush.SetColor(clYellow);
  cv.TextOut(10, 10, "Wp");
  Box cell = InkBox(b);
  EXPECT_EQ(cell.minX, 10);
  EXPECT_EQ(cell.minY, 10);
  EXPECT_EQ(cell.w(), cv.TextWidth("Wp"));
  EXPECT_EQ(cell.h(), cv.TextHeight("Wp"));

  auto inkCount = [](const host::TFontDesc& f) {
    host::TBitmap t(200, 60);
    t.Canvas().Brush.SetStyle(host::bsClear);
    t.Canvas().Font = f;
    t.Canvas().TextOut(5, 5, "Orbit");
    size_t n = 0;
    for (std::uint8_t i : t.Indices()) n += host::PaletteColor(i) != clWhite;
    return n;
  };
  host::TFontDesc plain;
  plain.Height = -24;
  host::TFontDesc bold = plain, under = plain;
  bold.Weight = 700;
  under.Underline = true;
  EXPECT_GT(inkCount(bold), inkCount(plain) * 11 / 10);
  EXPECT_GT(inkCount(under), inkCount(plain));
  host::TFontDesc italic = plain;
  italic.Italic = true;
  auto inkOf = [](const host::TFontDesc& f) {
    host::TBitmap t(200, 60);
    t.Canvas().Brush.SetStyle(host::bsClear);
    t.Canvas().Font = f;
    t.Canvas().TextOut(5, 5, "I");
    return InkBox(t);
  };
  EXPECT_GT(inkOf(italic).w(), inkOf(plain).w() + 2);  // the upright stroke leans
}

// Circles, a dotted line, a width-2 line, a pie, filled shapes, glyphs and rotated text in
// one picture, saved for looking at.
TEST_F(TextDraw, DemonstrationImage) {
  host::TBitmap b(480, 480);
  auto& cv = b.Canvas();
  cv.Brush.SetStyle(host::bsClear);
  cv.Pen.Color = clBlack;
  cv.Ellipse(40, 40, 441, 441);
  cv.Ellipse(90, 90, 391, 391);
  cv.Pen.Color = clGray;
  cv.Ellipse(140, 140, 341, 341);
  cv.Brush.SetColor(clSkyBlue);  // the ring between the two black circles
  cv.FloodFill(240, 65, clBlack, host::fsBorder);
  cv.Brush.SetStyle(host::bsClear);
  cv.Pen.Color = clBlue;
  cv.Pen.Width = 2;
  cv.MoveTo(20, 460);
  cv.LineTo(460, 20);
  cv.Pen.Width = 1;
  cv.Pen.Style = host::psDot;
  cv.Pen.Color = clRed;
  cv.MoveTo(20, 20);
  cv.LineTo(460, 460);
  cv.Pen.Style = host::psSolid;
  cv.Pen.Color = clBlack;
  cv.Brush.SetColor(0x8000FF);
  cv.Pie(190, 190, 291, 291, 291, 240, 240, 190);
  cv.Brush.SetStyle(host::bsClear);
  cv.Font.Name = "Test Glyphs";
  cv.Font.Height = -24;
  cv.SetTextAlign(host::TA_CENTER);
  const double kPiHere = 3.14159265358979323846;
  for (int i = 0; i < 12; ++i) {
    double a = (i * 30 + 15) * kPiHere / 180;
    cv.Font.Color = i % 2 ? clNavy : clMaroon;
    int x = 240 + static_cast<int>(175 * std::cos(a)), y = 240 - static_cast<int>(175 * std::sin(a));
    cv.TextOut(x, y - cv.TextHeight("a") / 2, std::string(1, static_cast<char>('a' + i)));
  }
  for (int i = 0; i < 10; ++i) {
    double a = (i * 36) * kPiHere / 180;
    cv.Font.Color = clGreen;
    int x = 240 + static_cast<int>(120 * std::cos(a)), y = 240 - static_cast<int>(120 * std::sin(a));
    cv.TextOut(x, y - cv.TextHeight("A") / 2, std::string(1, static_cast<char>('A' + i)));
  }
  cv.Font.Name = "DejaVu Sans";
  cv.Font.Height = -16;
  cv.Font.Color = clBlack;
  cv.SetTextAlign(host::TA_LEFT);
  cv.TextOut(10, 2, "Orvana \xA3\xF3\xBF\xB3\xE6");  // Polish letters in Windows-1250
  cv.Font.Escapement = 900;
  cv.TextOut(455, 300, "rotated 90");
  cv.Font.Escapement = 300;
  cv.TextOut(60, 470, "rotated 30");
  std::string path = SaveTestImage(b, "raster_demo");
  EXPECT_FALSE(path.empty());
}

// A font file added by name draws its own family; removing it takes the family out of the
// table again and leaves the file where it was.
TEST_F(TextDraw, FontFilesAddedAndRemovedByName) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  ASSERT_TRUE(host::MakeDirs(host::FontsFolder()));
  const std::string symbola = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
  RunCommand("cp " + symbola + " " + host::FontsFolder() + "Omrav___.ttf");
  dir.write("Fonts/Omrao___.ttf", "no font");
  host::TFontDesc f;
  f.Name = "Symbola";
  f.Height = -40;
  const std::string text = "Ascendant";
  const int before = host::MeasureText(f, text).cx;  // an unknown family: DejaVu Sans

  EXPECT_FALSE(host::AddFontFile("Omrao___.ttf"));
  EXPECT_FALSE(host::AddFontFile("Missing.ttf"));
  ASSERT_TRUE(host::AddFontFile("Omrav___.ttf"));
  const double pil = std::stod(RunCommand("/usr/bin/python3 -c \"from PIL import ImageFont; print(ImageFont.truetype('" +
                                          symbola + "', 40).getlength('" + text + "'))\""));
  const int added = host::MeasureText(f, text).cx;
  EXPECT_NEAR(added, pil, 0.1 * text.size() + 2);
  EXPECT_NE(added, before);

  EXPECT_TRUE(host::RemoveFontFile("OMRAV___.TTF"));  // names match without regard to case
  EXPECT_FALSE(host::RemoveFontFile("Omrav___.ttf"));
  EXPECT_EQ(host::MeasureText(f, text).cx, before);
  EXPECT_TRUE(host::FileExists(host::FontsFolder() + "Omrav___.ttf"));
}
