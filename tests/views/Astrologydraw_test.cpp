// The glyph control: names and fonts, object and aspect glyphs and their advances.
#include "AstroGraph/views/Astrologydraw.h"

#include <gtest/gtest.h>

#include <functional>

#include "AstroGraph/Glyphtables.h"
#include "RectViewsFixture.h"
#include "calc/Activeobjs.h"
#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/RecordingCanvas.h"
#include "support/RasterDump.h"

namespace {

class GlyphControl : public viewstest::ViewsStateTest {
 protected:
  void SetUp() override {
    ViewsStateTest::SetUp();
    control_ = std::make_unique<TAstrologyDraw>(nullptr);
    D().SetVisible(false);
    D().SetMetafileCanvas(&rec_);
  }
  void TearDown() override {
    control_.reset();
    ViewsStateTest::TearDown();
  }
  std::vector<host::TCanvasRecord> Texts() const { return rec_.RecordsOf(host::TCanvasOp::TextOut); }
  host::TRecordingCanvas rec_;
  std::unique_ptr<TAstrologyDraw> control_;
  TAstrologyDraw& D() { return *control_; }
};

// The lines drawn one set after the other moved by one horizontal shift.
bool SameLinesMovedAlong(const std::vector<std::vector<int>>& a, const std::vector<std::vector<int>>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  const int dx = a[0][0] - b[0][0];
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != std::vector<int>{b[i][0] + dx, b[i][1], b[i][2] + dx, b[i][3]}) return false;
  return true;
}

// Ink of one glyph drawn in black by a control on a white bitmap; the columns it spans and
// the first of them.
int Ink(const std::function<void(TAstrologyDraw&)>& draw, int* columns = nullptr, int* first = nullptr) {
  host::TBitmap bmp(80, 80);
  TAstrologyDraw d(nullptr);
  d.SetVisible(false);
  d.SetBitmapCanvas(&bmp.Canvas());
  d.SetDrawColor(clBlack);
  draw(d);
  int ink = 0, left = 80, right = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      if (bmp.Color(x, y) != clWhite) {
        ++ink;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  if (columns) *columns = right - left + 1;
  if (first) *first = left;
  return ink;
}

}  // namespace

TEST_F(GlyphControl, NameParentAndFonts) {
  EXPECT_EQ(D().Name, "AstrologyDraw");
  EXPECT_EQ(D().Parent, nullptr);
  EXPECT_EQ(D().Font.Name, "Arial");
  EXPECT_EQ(D().Font.CharSet, 238);
  EXPECT_EQ(D().Font.Height, host::FontHeightFromPoints(9));
  EXPECT_EQ(D().FixedWidthFont.Height, host::FontHeightFromPoints(9));
  EXPECT_EQ(D().FixedWidthFont.Name, "MS Sans Serif");
  for (const host::TFontDesc* f :
       {&D().FontOfObjectGlyph, &D().FontOfZodiacGlyph, &D().FontOfAspectGlyph, &D().FontOfHousesGlyph})
    EXPECT_EQ(f->Height, host::FontHeightFromPoints(12));

  // A control owner becomes the parent; any other owner does not.
  TAstrologyDraw host(nullptr);
  TAstrologyDraw child(&host);
  EXPECT_EQ(child.Parent, &host);
  host::TComponent plain;
  TAstrologyDraw orphan(&plain);
  EXPECT_EQ(orphan.Parent, nullptr);
}

TEST_F(GlyphControl, FontGlyphIsMeasuredByItselfButAdvancesByA) {
  D().UseObjectGlyphFont(1, false);
  const int glyphWidth = D().TextWidth(std::string(1, GetTTFObjectGlyph(1, 0)));
  const int aWidth = D().TextWidth("A");
  D().UseTextFont(false);
  rec_.Clear();
  EXPECT_EQ(D().GetObjectGlyphWidth(1), glyphWidth);
  EXPECT_TRUE(Texts().empty()) << "measuring draws nothing";
  EXPECT_EQ(D().DrawObjectGlyph(1, 40, 10), aWidth);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, std::string(1, GetTTFObjectGlyph(1, 0)));
  EXPECT_EQ(texts[0].Font.Name, D().FontOfObjectGlyph.Name);
  EXPECT_EQ(texts[0].TextAlign, host::TA_CENTER);  // centred in a cell as wide as "B"
  EXPECT_EQ(D().GetTextAlign(), host::TA_LEFT);
  // The plain text font is selected again.
  EXPECT_EQ(rec_.Font.Name, "Arial");
}

TEST_F(GlyphControl, ObjectWithoutAFontGlyphTakesItsStrokes) {
  const unsigned char saved = DefinedObjectGlyph[oSat];
  DefinedObjectGlyph[oSat] = 0;
  D().UseObjectGlyphFont(oSat, false);
  const int aWidth = D().TextWidth("A");
  rec_.Clear();
  const int width = D().GetObjectGlyphWidth(oSat);
  EXPECT_TRUE(rec_.Records().empty() || rec_.RecordsOf(host::TCanvasOp::LineTo).empty()) << "measuring draws nothing";
  EXPECT_EQ(D().DrawObjectGlyph(oSat, 0, 0), aWidth);
  DefinedObjectGlyph[oSat] = saved;
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(rec_.RecordsOf(host::TCanvasOp::LineTo).empty());
  // The strokes' own width; a line leaves its last pixel out, so the ink may be one less.
  int columns = 0;
  DefinedObjectGlyph[oSat] = 0;
  Ink([&](TAstrologyDraw& d) { d.DrawObjectGlyph(oSat, 20, 20); }, &columns);
  DefinedObjectGlyph[oSat] = saved;
  EXPECT_TRUE(width == columns || width == columns + 1) << width << " for " << columns << " columns of ink";
  // Numbers outside the catalogue take no room and draw nothing.
  rec_.Clear();
  EXPECT_EQ(D().GetObjectGlyphWidth(99), 0);
  EXPECT_EQ(D().DrawObjectGlyph(-1, 0, 0), 0);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(GlyphControl, AspectGlyphsInBlackOrTheBlackAndWhiteForeground) {
  D().UseAspectGlyphFont(false);
  const int aWidth = D().TextWidth("A");
  D().SetDrawColor(0x0000FF);
  EXPECT_EQ(D().DrawAspectGlyph(3, 5, 5), aWidth);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, std::string(1, GetTTFAspectGlyph(3, 0)));
  EXPECT_EQ(texts[0].Font.Color, clBlack);
  EXPECT_EQ(rec_.Font.Name, "Arial");

  D().SetWhiteBackground(false);
  D().SetBlackAndWhite(true);
  rec_.Clear();
  D().DrawAspectGlyph(3, 5, 5);
  texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Font.Color, clWhite);
}

TEST_F(GlyphControl, EveryAspectKindLeavesInkAsTheAspectTablesDrawIt) {
  D().UseAspectGlyphFont(false);
  const int aWidth = D().TextWidth("A");
  const int cx = 20 + D().TextWidth("B") / 2, cy = 20 + D().TextHeight("B") / 2;
  for (int a = 1; a <= 21; ++a) {
    SCOPED_TRACE(a);
    int columns = 0, first = 0;
    EXPECT_GT(Ink([&](TAstrologyDraw& d) { d.DrawAspectGlyph(a, 20, 20); }, &columns, &first), 8);
    rec_.Clear();
    // The advance is that of a font glyph, and the ink lies between x and the advance.
    const int advance = D().DrawAspectGlyph(a, 20, 20);
    EXPECT_GE(advance, aWidth);
    EXPECT_GE(first, 20);
    EXPECT_LE(first + columns, 20 + advance);
    // The glyph font's kinds as before; the others (10 to 19, 21) are drawn by the drawing
    // base (strokes, and the contra-parallel's abbreviation in the vector font), the very
    // lines DrawAspect draws in the middle of the glyph cell.
    const bool fromFont = D().AspectGlyphFromFont(a);
    EXPECT_EQ(fromFont, a <= 9 || a == 20);
    std::string text;
    for (const auto& r : Texts()) text += r.Text;
    EXPECT_EQ(text, fromFont ? std::string(1, GetTTFAspectGlyph(a, 0)) : "");
    if (fromFont) continue;
    std::vector<std::vector<int>> control, base;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::LineTo)) control.push_back(r.Coords);
    rec_.Clear();
    D().DrawAspect(a, cx, cy, false);
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::LineTo)) base.push_back(r.Coords);
    EXPECT_TRUE(SameLinesMovedAlong(control, base));
  }
}

TEST_F(GlyphControl, BodiesWithoutAFontGlyphAreDrawnAsTheWheelsDrawThem) {
  // The Ascendant and the Vertex are strokes on the wheels; Interamnia to Europa have
  // neither a symbol nor strokes (the font's digits at their codes are not theirs), nor
  // have Asbolus and Chariklo: the wheels show their two-letter names in the vector font.
  const int cases[] = {19, 23, 54, 55, 56, 57, 62, 63};
  D().UseObjectGlyphFont(oSun, false);
  const int cx = 20 + D().TextWidth("B") / 2, cy = 20 + D().TextHeight("B") / 2;
  for (int o : cases) {
    SCOPED_TRACE(o);
    int columns = 0, first = 0;
    EXPECT_GT(Ink([&](TAstrologyDraw& d) { d.DrawObjectGlyph(o, 20, 20); }, &columns, &first), 8);
    rec_.Clear();
    const int width = D().GetObjectGlyphWidth(o);
    const int advance = D().DrawObjectGlyph(o, 20, 20);
    EXPECT_TRUE(Texts().empty());
    std::vector<std::vector<int>> control, wheel;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::LineTo)) control.push_back(r.Coords);
    rec_.Clear();
    D().DrawObject(o, cx, cy, clBlack, false);
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::LineTo)) wheel.push_back(r.Coords);
    EXPECT_TRUE(SameLinesMovedAlong(control, wheel));
    // Measured as drawn (a line leaves its last pixel out); the ink lies between x and the
    // advance.
    EXPECT_TRUE(width == columns || width == columns + 1) << width << " for " << columns << " columns of ink";
    EXPECT_GE(first, 20);
    EXPECT_LE(first + columns, 20 + advance);
  }
  // Every body of the catalogue leaves ink.
  for (int o = 0; o < kObjCount; ++o) EXPECT_GT(Ink([&](TAstrologyDraw& d) { d.DrawObjectGlyph(o, 20, 20); }), 4) << o;

  // For looking at: the bodies 0 to 98 in rows of ten, then the aspects 1 to 21 in a row,
  // each set at the advance the control returns.
  host::TBitmap sheet(560, 300);
  TAstrologyDraw d(nullptr);
  d.SetVisible(false);
  d.SetBitmapCanvas(&sheet.Canvas());
  d.SetDrawColor(clBlack);
  for (int row = 0; row < 10; ++row)
    for (int o = row * 10, x = 4; o < std::min(kObjCount, row * 10 + 10); ++o) x += 8 + d.DrawObjectGlyph(o, x, 4 + 26 * row);
  for (int a = 1, x = 4; a <= 21; ++a) x += 6 + d.DrawAspectGlyph(a, x, 270);
  EXPECT_FALSE(testing_support::SaveTestImage(sheet, "glyph_control").empty());
}

TEST_F(GlyphControl, PaintLeavesTheSurfaceUntouched) {
  D().Paint();
  EXPECT_TRUE(rec_.Records().empty());
}
