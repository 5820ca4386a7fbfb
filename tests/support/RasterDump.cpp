/*
 * Writes test bitmaps out as GIF files and offers two measurements: a pixel count between bitmaps
 * in memory, and a throwaway Python script that reopens a saved file with PIL, a decoder
 * independent of the GIF writer.
 */
#include "support/RasterDump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/GifWriter.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace testing_support {

std::string SaveTestImage(const host::TBitmap& bitmap, const std::string& name) {
  const char* env = std::getenv("ORVANA_TEST_IMAGES");
  // An empty variable counts as unset, so dir.back() below has a character to look at.
  std::string dir = env && *env ? std::string(env) : BinaryDir() + "/test-images";
  if (dir.back() != '/') dir += '/';
  if (!host::MakeDirs(dir)) return "";
  std::string path = dir + name + ".gif";
  try {
    host::SaveGifFile(bitmap, path);
  } catch (const std::exception&) {
    return "";
  }
  return path;
}

int DifferentPixels(const host::TBitmap& a, const host::TBitmap& b) {
  int n = 0;
  // The loops run over the size of a, so b must match it.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.Color(x, y) != b.Color(x, y);
  return n;
}

PilBoxReading PilReadBox(const std::string& gif, int left, int top, int right, int bottom) {
  const std::string script = gif + ".py";
  const std::string box =
      std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(right) + ", " + std::to_string(bottom);
  // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
  // closed before Python runs it.
  std::ofstream(script)
      << "from PIL import Image\n"
      << "im = Image.open('" + gif + "').convert('RGB')\n"
      << "w, h = im.size\n"
      << "box = (" + box + ")\n"
      << "px = im.load()\n"
      << "out = sum(1 for y in range(h) for x in range(w)\n"
      << "          if not (box[0] <= x < box[2] and box[1] <= y < box[3]) and px[x, y] != (255, 255, 0))\n"
      << "colours = len(set(px[x, y] for y in range(box[1], box[3]) for x in range(box[0], box[2])))\n"
      << "print(out, colours)\n";
  const std::string answer = RunCommand("/usr/bin/python3 " + script);
  std::remove(script.c_str());
  PilBoxReading r;
  // A half-read answer may have set outside already, so both fields return to their defaults.
  if (std::sscanf(answer.c_str(), "%d %d", &r.outside, &r.colours) != 2) r = PilBoxReading{};
  return r;
}

}  // namespace testing_support
