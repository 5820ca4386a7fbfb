#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// The houses layer stands on core and platform alone: the computed chart (calc) and everything
// above it call the layer, never the other way round (the build links it so as well).
TEST(HousesLayer, IncludesNothingAboveIt) {
  const std::regex include("^\\s*#\\s*include\\s*\"([^/\"]+)/");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVANA_SOURCE_DIR) + "/src/houses")) {
    std::ifstream in(entry.path());
    std::string line;
    ++files;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string folder = m[1];
      EXPECT_TRUE(folder == "houses" || folder == "core" || folder == "platform")
          << entry.path().filename() << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
