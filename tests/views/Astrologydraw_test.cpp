// The glyph control: names and fonts, object and aspect glyphs and their advances.
#include "AstroGraph/views/Astrologydraw.h"

#include <gtest/gtest.h>

#include "AstroGraph/Glyphtables.h"
#include "RectViewsFixture.h"
#include "calc/Activeobjs.h"
#include "platform/FontEngine.h"
#include "platform/RecordingCanvas.h"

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

TEST_F(GlyphControl, ObjectWithoutAFontGlyphUsesItsShortName) {
  const unsigned char saved = DefinedObjectGlyph[oSat];
  DefinedObjectGlyph[oSat] = 0;
  D().UseTextFont(false);
  const int nameWidth = D().TextWidth("SA");
  rec_.Clear();
  EXPECT_EQ(D().GetObjectGlyphWidth(oSat), nameWidth);
  EXPECT_EQ(D().DrawObjectGlyph(oSat, 0, 0), nameWidth);
  DefinedObjectGlyph[oSat] = saved;
  std::string drawn;
  for (const auto& r : Texts()) {
    EXPECT_EQ(r.Font.Name, "Arial");
    drawn += r.Text;
  }
  EXPECT_EQ(drawn, "SA");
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

TEST_F(GlyphControl, PaintLeavesTheSurfaceUntouched) {
  D().Paint();
  EXPECT_TRUE(rec_.Records().empty());
}
