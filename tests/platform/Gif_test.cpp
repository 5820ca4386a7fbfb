/*
 * Checks the GIF encoder against an independent decoder, Python's PIL. A bitmap is encoded,
 * DecodeWithPil stores the bytes and a small script in a temporary folder and runs the script, and
 * the test compares the returned size, pixel indices, palette and transparency with what it drew.
 * The decoding tests therefore need /usr/bin/python3 with PIL; the last test covers errors and
 * file writing without it.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/GifWriter.h"
#include "platform/Palette.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Decodes a GIF with PIL: prints format, mode, size and transparency, writes the pixel
// indices and the palette to files.
const char* kDecode =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1])\n"
    "print(im.format, im.mode, im.size[0], im.size[1], im.info.get('transparency', -1), im.info.get('version', b'').decode())\n"
    "open(sys.argv[2], 'wb').write(im.tobytes())\n"
    "open(sys.argv[3], 'wb').write(bytes(im.getpalette()))\n";

struct Decoded {
  std::string format, mode, version;
  // The script prints -1 for no transparency, so -2 remains only when its output ended too early,
  // and cannot pass for a real answer.
  int width = 0, height = 0, transparency = -2;
  std::string pixels, palette;
};

// Works in the caller's folder under fixed names, so a second call with the same folder overwrites
// the first one's files.
Decoded DecodeWithPil(const TempDir& dir, const std::string& gif) {
  dir.write("in.gif", gif);
  dir.write("decode.py", kDecode);
  // Error output is merged in, so a Python traceback ends up in the failure message below.
  std::string out = RunCommand("/usr/bin/python3 " + dir.file("decode.py") + " " + dir.file("in.gif") + " " +
                               dir.file("pixels.bin") + " " + dir.file("palette.bin") + " 2>&1");
  Decoded d;
  std::istringstream in(out);
  in >> d.format >> d.mode >> d.width >> d.height >> d.transparency >> d.version;
  if (d.format != "GIF") ADD_FAILURE() << "PIL says: " << out;
  d.pixels = dir.read("pixels.bin");
  d.palette = dir.read("palette.bin");
  return d;
}

}  // namespace

TEST(Gif, RandomImagesDecodeExactlyWithTheFixedPalette) {
  std::mt19937 rng(3);
  // Three bytes per entry in red, green, blue order, the layout in which the script writes the
  // palette.
  std::string palette;
  for (TColor c : host::SystemPalette()) {
    palette += static_cast<char>(GetRValue(c));
    palette += static_cast<char>(GetGValue(c));
    palette += static_cast<char>(GetBValue(c));
  }
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {101, 100}, {480, 640}, {3, 7}, {1000, 2}}) {
    host::TBitmap b(w, h);
    // Filled row by row from the top, the order in which PIL returns the pixels.
    std::string expect;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto v = static_cast<std::uint8_t>(rng() & 0xFF);
        b.SetIndex(x, y, v);
        expect += static_cast<char>(v);
      }
    std::string gif = host::EncodeGif(b);
    ASSERT_GE(gif.size(), 6u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    TempDir dir;
    Decoded d = DecodeWithPil(dir, gif);
    EXPECT_EQ(d.mode, "P");
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    EXPECT_EQ(d.transparency, -1) << "no transparent index unless asked";
    // Compared as a plain truth value, so a mismatch does not print up to 307200 raw bytes.
    EXPECT_TRUE(d.pixels == expect) << w << "x" << h;
    EXPECT_TRUE(d.palette == palette);
  }
}

TEST(Gif, TransparentIndexOnlyWhenAskedAndTheRightOne) {
  host::TBitmap b(40, 30);
  b.Fill(clLime);
  b.Canvas().Pen.Color = clRed;
  b.Canvas().MoveTo(0, 0);
  b.Canvas().LineTo(39, 29);
  b.Transparent = true;
  // The line from (0, 0) to (39, 29) passes x = 1 at y = 0.74, which rounds to 1, so this pixel is
  // red and not the lime background.
  b.TransparentColor = b.Canvas().GetPixel(1, 1);
  TempDir dir;
  Decoded d = DecodeWithPil(dir, host::EncodeGif(b));
  EXPECT_EQ(d.transparency, host::PaletteIndex(clRed));
  b.TransparentColor = clLime;
  d = DecodeWithPil(dir, host::EncodeGif(b));
  EXPECT_EQ(d.transparency, host::PaletteIndex(clLime));
  EXPECT_EQ(d.version, "GIF89a");
  // TransparentColor is still lime here; the flag alone decides whether an index is written.
  b.Transparent = false;
  d = DecodeWithPil(dir, host::EncodeGif(b));
  EXPECT_EQ(d.transparency, -1);
}

TEST(Gif, EmptyBitmapIsAnErrorAndFilesAreWritten) {
  // A bitmap built without a size has no pixels to encode.
  host::TBitmap empty;
  EXPECT_THROW(host::EncodeGif(empty), host::EGraphicError);
  TempDir dir;
  host::TBitmap b(5, 5);
  host::SaveGifFile(b, dir.file("x.gif"));
  EXPECT_EQ(dir.read("x.gif"), host::EncodeGif(b));
  // Missing folders are not created; the save fails with the same error type as the encoder.
  EXPECT_THROW(host::SaveGifFile(b, dir.file("no/such/folder/x.gif")), host::EGraphicError);
}
