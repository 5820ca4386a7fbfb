// Saves a bitmap drawn by a test as a GIF for looking at (`convert x.gif x.png` makes a PNG).
#pragma once
#include <string>

#include "platform/Bitmap.h"

namespace testing_support {

// Writes <folder>/<name>.gif, the folder being $ORVANA_TEST_IMAGES or <build folder>/test-images
// (created when missing). Returns the path, or an empty text when it could not be written.
std::string SaveTestImage(const host::TBitmap& bitmap, const std::string& name);

// What PIL reads in a saved GIF around a box [left, right) x [top, bottom): the pixels outside
// it that are not yellow (255, 255, 0), and the number of distinct colours inside it; -1 and 0
// when PIL gave no answer.
struct PilBoxReading {
  int outside = -1;
  int colours = 0;
};
PilBoxReading PilReadBox(const std::string& gif, int left, int top, int right, int bottom);

// The pixels whose colours differ between two bitmaps of one size.
int DifferentPixels(const host::TBitmap& a, const host::TBitmap& b);

}  // namespace testing_support
