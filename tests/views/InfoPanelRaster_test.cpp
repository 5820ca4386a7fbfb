// The information panel painted on a real raster at two widths: everything lands inside the
// panel's rectangle, read back from the bitmap and, as a GIF, by PIL.
#include "InfoPanelFixture.h"
#include "platform/Bitmap.h"
#include "support/RasterDump.h"
#include "support/TestSupport.h"

using namespace infotest;

namespace {

class InfoPanelRaster : public InfoPanelTest {};

constexpr TColor kOutside = 0x00FFFF;  // yellow around the panel
constexpr int kLeft = 30, kTop = 20, kHeight = 620;

}  // namespace

TEST_F(InfoPanelRaster, PaintedInsideItsRectangleAtTwoWidths) {
  TestChart chart = Compute(AnnaInput());
  for (int width : {240, 640}) {
    SCOPED_TRACE(width);
    host::TBitmap bmp(width + 2 * kLeft, kHeight + 2 * kTop);
    bmp.Fill(kOutside);
    TAstrologyCustomInfo p(nullptr, chart.objects.get());
    p.SetVisible(false);
    p.SetTransparent(false);
    p.SetBitmapCanvas(&bmp.Canvas());
    p.SetPosition(kLeft, kTop);
    p.SetDimensions(width, kHeight);
    p.SetShowObjsInHouseInfo(true);
    p.Paint();
    ASSERT_LT(p.getLastMaxY(), kHeight);

    int outside = 0, ink = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) {
        const bool in = x >= kLeft && x < kLeft + width && y >= kTop && y < kTop + kHeight;
        const TColor c = bmp.Color(x, y);
        if (!in) outside += c != kOutside;
        if (in && x > kLeft && x < kLeft + width - 1 && y > kTop && y < kTop + kHeight - 1) ink += c != clWhite;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(ink, 5000) << "the text blocks";
    // The grey frame on the panel's edge, white inside it.
    EXPECT_EQ(bmp.Color(kLeft, kTop + kHeight / 2), static_cast<TColor>(0x808080));
    EXPECT_EQ(bmp.Color(kLeft + width - 1, kTop + kHeight - 1), static_cast<TColor>(0x808080));
    EXPECT_EQ(bmp.Color(kLeft + width - 2, kTop + kHeight - 2), clWhite);

    const std::string gif = testing_support::SaveTestImage(bmp, "info_panel_" + std::to_string(width));
    ASSERT_FALSE(gif.empty());
    const testing_support::PilBoxReading pil =
        testing_support::PilReadBox(gif, kLeft, kTop, kLeft + width, kTop + kHeight);
    EXPECT_EQ(pil.outside, 0);
    EXPECT_GE(pil.colours, 6) << "text, frame and the sign and house colours";
  }
}
