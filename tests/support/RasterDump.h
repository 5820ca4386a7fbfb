// Saves a bitmap drawn by a test as a GIF for looking at (`convert x.gif x.png` makes a PNG).
#pragma once
#include <string>

#include "platform/Bitmap.h"

namespace testing_support {

// Writes <folder>/<name>.gif, the folder being $ORVANA_TEST_IMAGES or <build folder>/test-images
// (created when missing). Returns the path, or an empty text when it could not be written.
std::string SaveTestImage(const host::TBitmap& bitmap, const std::string& name);

}  // namespace testing_support
