// The setting appliers on the information panel, the aspect tables and the natal wheel: each
// value lands in its own property through the property's setter, with the repaints those
// setters ask for, and the configured drawings paint as drawings given the same values.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AstroGraph/Natlwhel.h"
#include "AstroGraph/views/Aspectstable.h"
#include "AstroGraph/views/Tastinfo.h"
#include "AppliedValues.h"
#include "SettingsFixture.h"
#include "platform/Bitmap.h"
#include "platform/Components.h"
#include "platform/FontEngine.h"
#include "settingsfiles/Ctrlcustomize.h"
#include "support/RasterDump.h"

using namespace settingstest;

namespace {

class CustomizeViewsTest : public SettingsTest {
 protected:
  static int Points(const host::TFontDesc& f) { return host::FontPointsFromHeight(f.Height); }
};

}  // namespace

TEST_F(CustomizeViewsTest, InfoPanelSwitchesTakeTheSettings) {
  using P = TAstrologyCustomInfo;
  const std::vector<AppliedValue<P>> rows = {
      SAME(P, BlackAndWhite, Flip, kEveryTime),
      SAME(P, WhiteBackground, Flip, kEveryTime),
      SAME(P, DateFormat, SetTo<3>, kEveryTime),
      SAME(P, DateSeparator, SetTo<'.'>, kEveryTime),
      SAME(P, TimeSeparator, SetTo<'h'>, kEveryTime),
      SAME(P, ShowNatalDataWithProgressed, Flip, kEveryTime),
      SAME(P, ShowYearLongitude, Flip, kEveryTime),
      SAME(P, ShowJulianDay, Flip, kEveryTime),
      SAME(P, ShowSiderealTime, Flip, kEveryTime),
      SAME(P, ShowDayOfWeek, Flip, kEveryTime),
      SAME(P, DayOfWeekInNewLine, Flip, kEveryTime),
      SAME(P, ShowNamesInOneLine, Flip, kEveryTime),
      SAME(P, ShowGeoDataInOneLine, Flip, kEveryTime),
      SAME(P, HideStandardPlaneType, Flip, kEveryTime),
      SAME(P, HideStandardCoordsCenter, Flip, kEveryTime),
      SAME(P, HideStandardPositionType, Flip, kEveryTime),
      SAME(P, ShowObjPosAsZodiacPosInSectors, Flip, kEveryTime),
      SAME(P, ShowDeclinations, Flip, kEveryTime),
      SAME(P, ShowCuspSeconds, Flip, kOnChange),
      SAME(P, ShowHouseCuspDwada, Flip, kNever),  // written directly
      SAME(P, ObjPosStrType, SetTo<2>, kOnChange),
      SAME(P, ShowObjSeconds, Flip, kOnChange),
      SAME(P, ShowObjectDwada, Flip, kNever),  // written directly
      SAME(P, RelativeDwadaSize, SetTo<0.55>, kOnChange),
      // Not applied.
      {"ShowTypeOfEvent", [](TChartSettings& s) { Flip(s.ShowTypeOfEvent); }, nullptr, nullptr, kNever},
      {"BlackAndWhiteObjPos", [](TChartSettings&) {}, nullptr, [](const P& p) { return Text(p.BlackAndWhiteObjPos); },
       kNever},
  };
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  CheckRows<P>(
      rows, [&] { return std::make_unique<P>(nullptr, &chart); }, utl_CustomizeCustomInfo);

  // The panel's colours follow the scheme the settings name.
  testing_support::ResetCoreState();
  CS().WhiteBackground = false;
  P dark(nullptr, &chart);
  utl_CustomizeCustomInfo(&dark);
  EXPECT_EQ(dark.CurrentColors->Background, tables_.black.BackgroundColor);
  // The panel's setter keeps a dwad size within 1.
  CS().RelativeDwadaSize = 1.5;
  utl_CustomizeCustomInfo(&dark);
  EXPECT_EQ(dark.RelativeDwadaSize, 1.0);
  utl_CustomizeCustomInfo(nullptr);
}

TEST_F(CustomizeViewsTest, InfoPanelSizesFollowTheSizeStep) {
  struct Case {
    int size;
    int text, fixed, objects, signs;  // points; 0: the fonts stay
  };
  const Case cases[] = {{0, 8, 8, 8, 10},    {1, 10, 10, 12, 12}, {2, 12, 12, 14, 14}, {3, 14, 14, 16, 16},
                        {4, 16, 16, 21, 21}, {5, 0, 0, 0, 0},     {7, 0, 0, 0, 0},     {255, 0, 0, 0, 0}};
  auto input = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, input.get(), false);
  const int active = chart.ActiveCount();
  ASSERT_GT(active, 10);
  for (const Case& c : cases) {
    for (bool withChart : {false, true}) {
      for (bool hidden : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << (withChart ? " chart" : "")
                                        << (hidden ? " hidden" : ""));
        TAstrologyCustomInfo p(nullptr, withChart ? &chart : nullptr);
        p.Visible = !hidden;
        const host::TFontDesc fixedBefore = p.FixedWidthFont, objectsBefore = p.FontOfObjectGlyph,
                              signsBefore = p.FontOfZodiacGlyph, textBefore = p.Font;
        const int heightBefore = p.Height;
        host::TPanel panel;
        panel.SetBounds(5, 6, 10, 10);
        host::TScrollBox box, barBox;
        box.SetBounds(0, 0, 100, 300);
        barBox.SetBounds(0, 0, 100, 300);
        barBox.VertScrollBarVisible = true;
        const int messages = p.FontChangedMessages();
        p.ClearInvalidation();
        panel.ClearInvalidation();

        utl_CustomizeCustomInfoFontSize(&panel, &box, &p, static_cast<TCustomInfoFontSize>(c.size));
        utl_CustomizeCustomInfoFontSize(&panel, &barBox, &p, static_cast<TCustomInfoFontSize>(c.size));

        const bool known = c.text > 0;
        if (known) {
          EXPECT_EQ(Points(p.Font), c.text);
          EXPECT_EQ(Points(p.FixedWidthFont), c.fixed);
          EXPECT_EQ(Points(p.FontOfObjectGlyph), c.objects);
          EXPECT_EQ(Points(p.FontOfZodiacGlyph), c.signs);
          EXPECT_EQ(p.FontOfObjectGlyph.Name, objectsBefore.Name);  // sizes only
          EXPECT_EQ(p.FontChangedMessages(), messages + 8);         // four fonts, twice
        } else {
          EXPECT_EQ(p.Font.Height, textBefore.Height);
          EXPECT_EQ(p.FixedWidthFont.Height, fixedBefore.Height);
          EXPECT_EQ(p.FontOfObjectGlyph.Height, objectsBefore.Height);
          EXPECT_EQ(p.FontOfZodiacGlyph.Height, signsBefore.Height);
          EXPECT_EQ(p.FontChangedMessages(), messages);
        }
        EXPECT_GT(p.InvalidationCount(), 0);
        // 42 letters "B" of the text font (drawn in the host's ordinary family) wide; as tall
        // as the listed objects plus 30 lines with a chart, else as the font handlers left it.
        host::TFontDesc text;
        text.Name = "DejaVu Sans";
        text.Height = p.Font.Height;
        EXPECT_EQ(p.Width, 42 * host::MeasureText(text, "B").cx);
        if (withChart)
          EXPECT_EQ(p.Height, host::MeasureText(text, "By").cy * (active + 30));
        else
          EXPECT_EQ(p.Height, known ? 77 * c.fixed : heightBefore);
        // The frame panel takes the size for a known step; the scroll box its width always.
        EXPECT_EQ(panel.Left, 5);
        EXPECT_EQ(panel.Width, known ? p.Width + 2 : 10);
        EXPECT_EQ(panel.Height, known ? p.Height + 2 : 10);
        EXPECT_EQ(panel.NeedsPaint(), known);
        EXPECT_EQ(box.Width, 187);
        EXPECT_EQ(barBox.Width, 202);
        EXPECT_EQ(box.Height, 300);
      }
    }
  }

  // Without the information panel nothing happens; without the frame panel the scroll box
  // stays too.
  host::TPanel panel;
  host::TScrollBox box;
  panel.SetBounds(0, 0, 10, 10);
  box.SetBounds(0, 0, 10, 10);
  utl_CustomizeCustomInfoFontSize(&panel, &box, nullptr, 2);
  EXPECT_EQ(panel.Width, 10);
  EXPECT_EQ(box.Width, 10);
  TAstrologyCustomInfo p(nullptr);
  utl_CustomizeCustomInfoFontSize(nullptr, &box, &p, 2);
  EXPECT_EQ(box.Width, 10);
  EXPECT_EQ(Points(p.Font), 12);
}

TEST_F(CustomizeViewsTest, AspectTableOptionsTakeTheSettings) {
  using T = TAspectsTable;
  std::vector<AppliedValue<T>> rows = {
      SAME(T, ShowAspOrbMark, Flip, kEveryTime),
      SAME(T, ShowAppSepMark, Flip, kEveryTime),
      SAME(T, PercentAspectShow, Flip, kEveryTime),
      {"TightAspectsPromil", [](TChartSettings& s) { s.TightAspectsPromil = 310.9; },
       [](const TChartSettings& s) { return Text(static_cast<int>(s.TightAspectsPromil)); },
       [](const T& t) { return Text(t.TightAspectsPromil); }, kEveryTime},
      OTHER(T, ShowLeftDwadas, ShowDwadas, Flip, kOnChange),
      SAME(T, ShowBottomSign, Flip, kOnChange),
      SAME(T, ShowBottomDecan, Flip, kOnChange),
      SAME(T, ShowBottomDwada, Flip, kOnChange),
      {"ShowAspectType", [](TChartSettings& s) { s.ShowAspectType = satShowMidpointFullPos; },
       [](const TChartSettings& s) { return Text(s.ShowAspectType); },
       [](const T& t) { return Text(static_cast<int>(t.ShowAspectType)); }, kEveryTime},
      {"TightAspectType", [](TChartSettings& s) { s.TightAspectType = tatDwadaOnly; },
       [](const TChartSettings& s) { return Text(s.TightAspectType); },
       [](const T& t) { return Text(static_cast<int>(t.TightAspectType)); }, kOnChange},
      SAME(T, ShowDateTimeLabel, Flip, kOnChange),
      OTHER(T, ShowComplAxesPoints, ActiveOppObjs, Flip, kOnChange),
      SAME(T, ShowWWWAddressOnPrintouts, Flip, kNever),  // written directly
      SAME(T, DefActive_oSun, Flip, kOnChange),
      SAME(T, DefActive_oMoo, Flip, kOnChange),
      SAME(T, DefActive_oMer, Flip, kOnChange),
      SAME(T, DefActive_oVen, Flip, kOnChange),
      SAME(T, DefActive_oMar, Flip, kOnChange),
      SAME(T, DefActive_oJup, Flip, kOnChange),
      SAME(T, DefActive_oSat, Flip, kOnChange),
      SAME(T, DefActive_oUra, Flip, kOnChange),
      SAME(T, DefActive_oNep, Flip, kOnChange),
      SAME(T, DefActive_oPlu, Flip, kOnChange),
      SAME(T, DefActive_oPro, Flip, kOnChange),
      SAME(T, DefActive_oCer, Flip, kOnChange),
      SAME(T, DefActive_oMNo, Flip, kOnChange),
      SAME(T, DefActive_oNod, Flip, kOnChange),
      SAME(T, DefActive_ooLilith, Flip, kOnChange),
      SAME(T, DefActive_ooSelena, Flip, kOnChange),
      SAME(T, DefActive_oAsc, Flip, kOnChange),
      SAME(T, DefActive_oIC, Flip, kOnChange),
      SAME(T, DefActive_oDes, Flip, kOnChange),
      SAME(T, DefActive_oMC, Flip, kOnChange),
      SAME(T, DefActive_oVtx, Flip, kOnChange),
      // Not applied.
      {"ShowCopyrightInfo", [](TChartSettings& s) { Flip(s.ShowCopyrightInfo); }, nullptr,
       [](const T& t) { return Text(t.ShowCopyrightInfo); }, kNever},
      {"ShowEdge", [](TChartSettings&) {}, nullptr, [](const T& t) { return Text(t.ShowEdge); }, kNever},
  };
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  CheckRows<T>(
      rows, [&] { return std::make_unique<T>(nullptr, &chart); }, utl_CustomizeAspectsTable);

  // The table base alone takes the 21 default objects and nothing else.
  std::vector<AppliedValue<T>> objects;
  for (const auto& r : rows)
    if (std::string(r.name).rfind("DefActive_", 0) == 0) objects.push_back(r);
  objects.push_back(rows[0]);
  objects.back().setting = nullptr;  // ShowAspOrbMark stays as the table had it
  objects.back().repaint = kNever;
  ASSERT_EQ(objects.size(), 22u);
  CheckRows<T>(
      objects, [&] { return std::make_unique<T>(nullptr, &chart); }, [](T* t) { utl_CustomizeAspectsTableBase(t); });
  utl_CustomizeAspectsTable(nullptr);
  utl_CustomizeAspectsTableBase(nullptr);
}

TEST_F(CustomizeViewsTest, AspectTableEdgeAndTightLimit) {
  // The frame goes off, with a repaint only when it was on.
  TAspectsTable framed(nullptr), unframed(nullptr);
  framed.SetShowEdge(true);
  framed.ClearInvalidation();
  unframed.ClearInvalidation();
  utl_CustomizeAspectsTable(&framed);
  utl_CustomizeAspectsTable(&unframed);
  EXPECT_FALSE(framed.ShowEdge);
  EXPECT_EQ(framed.InvalidationCount(), unframed.InvalidationCount() + 1);

  // The per-mille limit is truncated toward zero and saturates; NaN gives 0.
  struct Case {
    double setting;
    int table;
  };
  const Case cases[] = {{250.9, 250},
                        {-3.7, -3},
                        {0.0, 0},
                        {1e300, std::numeric_limits<int>::max()},
                        {-1e300, std::numeric_limits<int>::min()},
                        {std::nan(""), 0}};
  for (const Case& c : cases) {
    TAspectsTable t(nullptr);
    CS().TightAspectsPromil = c.setting;
    utl_CustomizeAspectsTable(&t);
    EXPECT_EQ(t.TightAspectsPromil, c.table) << c.setting;
  }
}

TEST_F(CustomizeViewsTest, FontsOfTablesPanelsAndNatalWheels) {
  CS().ObjectGlyph = "orvanum original";
  CS().SignGlyph = "Vezuvova";
  CS().HouseGlyph = "Orvanum Visual";
  CS().AspectGlyph = "Orvanum Original Fixed";

  // An aspect table's text font becomes "Arial" in the Central European character set, its
  // size kept; the host draws it in its ordinary text family. Its glyph fonts stay.
  TAspectsTable table(nullptr);
  host::TFontDesc font = table.Font;
  font.Name = "DejaVu Sans Mono";
  font.CharSet = 0;
  font.Height = -17;
  table.Font = font;
  const host::TFontDesc objects = table.FontOfObjectGlyph;
  const int messages = table.FontChangedMessages();
  table.ClearInvalidation();
  utl_CustomizeFonts(&table);
  EXPECT_EQ(table.Font.Name, "Arial");
  EXPECT_EQ(table.Font.CharSet, 238);
  EXPECT_EQ(table.Font.Height, -17);
  EXPECT_EQ(table.FontChangedMessages(), messages + 1);
  EXPECT_TRUE(table.NeedsPaint());
  EXPECT_EQ(table.FontOfObjectGlyph.Name, objects.Name);
  EXPECT_EQ(table.FontOfObjectGlyph.CharSet, objects.CharSet);
  host::TFontDesc sans = table.Font;
  sans.Name = "DejaVu Sans";
  EXPECT_EQ(host::MeasureText(table.Font, "Sign Dwad. 0123").cx, host::MeasureText(sans, "Sign Dwad. 0123").cx);
  EXPECT_NE(host::MeasureText(font, "Sign Dwad. 0123").cx, host::MeasureText(sans, "Sign Dwad. 0123").cx);

  // An information panel is neither: nothing of it changes.
  TAstrologyCustomInfo panel(nullptr);
  const host::TFontDesc panelObjects = panel.FontOfObjectGlyph, panelText = panel.Font;
  panel.ClearInvalidation();
  utl_CustomizeFonts(&panel);
  EXPECT_EQ(panel.FontOfObjectGlyph.Name, panelObjects.Name);
  EXPECT_EQ(panel.Font.Name, panelText.Name);
  EXPECT_FALSE(panel.NeedsPaint());

  // A natal wheel takes the four glyph fonts, each from its own setting, in the symbol
  // character set for the original family in any letter case; its text font stays.
  TNatalWheel wheel(nullptr);
  const host::TFontDesc wheelText = wheel.Font;
  const int objectHeight = wheel.FontOfObjectGlyph.Height;
  wheel.ClearInvalidation();
  utl_CustomizeNatalWheel(&wheel);
  EXPECT_EQ(wheel.FontOfObjectGlyph.Name, "orvanum original");
  EXPECT_EQ(wheel.FontOfZodiacGlyph.Name, "Vezuvova");
  EXPECT_EQ(wheel.FontOfHousesGlyph.Name, "Orvanum Visual");
  EXPECT_EQ(wheel.FontOfAspectGlyph.Name, "Orvanum Original Fixed");
  for (const host::TFontDesc* f :
       {&wheel.FontOfObjectGlyph, &wheel.FontOfZodiacGlyph, &wheel.FontOfAspectGlyph, &wheel.FontOfHousesGlyph})
    EXPECT_EQ(f->CharSet, 2);
  EXPECT_EQ(wheel.FontOfObjectGlyph.Height, objectHeight);
  EXPECT_EQ(wheel.CharTableObjGlyphs, 0);
  EXPECT_EQ(wheel.CharTableZodGlyphs, 2);
  EXPECT_EQ(wheel.CharTableHouGlyphs, 1);
  EXPECT_EQ(wheel.CharTableAspGlyphs, 0);
  EXPECT_EQ(wheel.Font.Name, wheelText.Name);
  EXPECT_TRUE(wheel.NeedsPaint());
  utl_CustomizeNatalWheel(nullptr);
  utl_CustomizeFonts(nullptr);
}

namespace {

// A control painted alone on a white bitmap of its size.
template <typename Control>
void PaintAlone(Control& c, host::TBitmap& bmp) {
  bmp.Fill(clWhite);
  c.Visible = false;
  c.SetBitmapCanvas(&bmp.Canvas());
  c.Paint();
}

}  // namespace

// The configured drawings paint as drawings given the same values through their setters.
TEST_F(CustomizeViewsTest, ConfiguredDrawingsPaintAsWithTheSameValuesSetDirectly) {
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  TChartSettings& cs = CS();

  // Aspect table: midpoints, bottom signs and decans, Ceres and the Imum Coeli listed.
  cs.ShowAspectType = satShowMidpointShortPos;
  cs.ShowBottomSign = true;
  cs.ShowBottomDecan = true;
  cs.ShowLeftDwadas = true;
  cs.DefActive_oCer = true;
  cs.DefActive_oIC = true;
  cs.TightAspectsPromil = 500.5;
  auto table = [&](host::TBitmap& bmp, const std::function<void(TAspectsTable&)>& configure) {
    TAspectsTable t(nullptr, &chart);
    t.SetDimensions(bmp.Width(), bmp.Height());
    configure(t);
    PaintAlone(t, bmp);
  };
  host::TBitmap applied(720, 480), direct(720, 480), plain(720, 480);
  table(applied, [](TAspectsTable& t) {
    utl_CustomizeFonts(&t);
    utl_CustomizeAspectsTable(&t);
  });
  table(direct, [](TAspectsTable& t) {
    t.setShowAspectType(satShowMidpointShortPos);
    t.SetShowBottomSign(true);
    t.SetShowBottomDecan(true);
    t.SetShowDwadas(true);
    t.SetDefActive_oCer(true);
    t.SetDefActive_oIC(true);
    t.SetTightAspectsPromil(500);
    t.SetPercentAspectShow(false);
    t.SetShowDateTimeLabel(true);
  });
  table(plain, [](TAspectsTable&) {});
  testing_support::SaveTestImage(applied, "applied-aspect-table");
  EXPECT_EQ(applied.Indices(), direct.Indices());
  EXPECT_NE(applied.Indices(), plain.Indices());

  // Information panel, dark with seconds: size step 3 as its four fonts set to the step's
  // points and the panel sized from them.
  cs.WhiteBackground = false;
  cs.ShowObjSeconds = true;
  cs.ShowCuspSeconds = true;
  cs.ShowJulianDay = true;
  auto panel = [&](host::TBitmap& bmp, const std::function<void(TAstrologyCustomInfo&)>& configure) {
    TAstrologyCustomInfo p(nullptr, &chart);
    p.SetTransparent(false);
    utl_CustomizeCustomInfo(&p);
    configure(p);
    bmp.SetSize(p.Width, p.Height);
    PaintAlone(p, bmp);
  };
  host::TBitmap appliedPanel, directPanel, plainPanel;
  panel(appliedPanel, [](TAstrologyCustomInfo& p) { utl_CustomizeCustomInfoFontSize(nullptr, nullptr, &p, 3); });
  panel(directPanel, [&](TAstrologyCustomInfo& p) {
    auto sized = [](host::TFontDesc f, int points) {
      f.Height = host::FontHeightFromPoints(points);
      return f;
    };
    p.Font = sized(p.Font, 14);
    p.FontChanged(&p.Font);
    p.SetFixedWidthFont(sized(p.FixedWidthFont, 14));
    p.SetFontOfObjectGlyph(sized(p.FontOfObjectGlyph, 16));
    p.SetFontOfZodiacGlyph(sized(p.FontOfZodiacGlyph, 16));
    p.UseTextFont(false);
    p.SetBounds(0, 0, 42 * p.TextWidth("B"), p.TextHeight("By") * (chart.ActiveCount() + 30));
  });
  panel(plainPanel, [](TAstrologyCustomInfo&) {});
  testing_support::SaveTestImage(appliedPanel, "applied-info-panel");
  testing_support::SaveTestImage(plainPanel, "applied-info-panel-plain-size");
  EXPECT_EQ(appliedPanel.Width(), directPanel.Width());
  EXPECT_EQ(appliedPanel.Height(), directPanel.Height());
  EXPECT_EQ(appliedPanel.Indices(), directPanel.Indices());
  EXPECT_GT(appliedPanel.Width(), plainPanel.Width());

  // Natal wheel: its glyph fonts. Every glyph family draws the same symbols; a text family
  // named as the object glyph font draws the glyph codes as letters, so the setting shows.
  cs.ObjectGlyph = "DejaVu Sans";
  auto natal = [&](host::TBitmap& bmp, const std::function<void(TNatalWheel&)>& configure) {
    TNatalWheel w(nullptr, &chart, 0);
    w.SetDimensions(bmp.Width(), bmp.Height());
    configure(w);
    PaintAlone(w, bmp);
  };
  host::TBitmap appliedWheel(400, 400), directWheel(400, 400), plainWheel(400, 400);
  natal(appliedWheel, [](TNatalWheel& w) { utl_CustomizeNatalWheel(&w); });
  natal(directWheel, [](TNatalWheel& w) { NameGlyphFonts(w, "DejaVu Sans"); });
  natal(plainWheel, [](TNatalWheel&) {});
  testing_support::SaveTestImage(appliedWheel, "applied-natal-wheel");
  EXPECT_EQ(appliedWheel.Indices(), directWheel.Indices());
  EXPECT_NE(appliedWheel.Indices(), plainWheel.Indices());
}
