#include "support/RasterDump.h"

#include <cstdlib>

#include "platform/GifWriter.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace testing_support {

std::string SaveTestImage(const host::TBitmap& bitmap, const std::string& name) {
  const char* env = std::getenv("ORVANA_TEST_IMAGES");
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

}  // namespace testing_support
