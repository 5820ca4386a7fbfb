#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// The folder a line includes from: "core" for `#include "core/X.h"` (spaces allowed around
// '#' and "include"); empty for any other line, and for a quoted name without a folder.
std::string IncludedFolder(const std::string& line) {
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  };
  auto take = [&](std::string_view word) {
    if (line.compare(i, word.size(), word) != 0) return false;
    i += word.size();
    return true;
  };
  skipSpaces();
  if (!take("#")) return "";
  skipSpaces();
  if (!take("include")) return "";
  skipSpaces();
  if (!take("\"")) return "";
  const size_t start = i;
  while (i < line.size() && line[i] != '/' && line[i] != '"') ++i;
  if (i == start || i == line.size() || line[i] != '/') return "";
  return line.substr(start, i - start);
}

TEST(HousesLayer, IncludedFolderOfALine) {
  EXPECT_EQ(IncludedFolder("#include \"core/Chartinf.h\""), "core");
  EXPECT_EQ(IncludedFolder("  #  include\t\"calc/Cobjects.h\" // x"), "calc");
  EXPECT_EQ(IncludedFolder("#include \"Houseframe.h\""), "");
  EXPECT_EQ(IncludedFolder("#include <sys/stat.h>"), "");
  EXPECT_EQ(IncludedFolder("#include \"/abs.h\""), "");
  EXPECT_EQ(IncludedFolder("// #include \"calc/Cobjects.h\""), "");
}

// The houses layer stands on core and platform alone: the computed chart (calc) and everything
// above it call the layer, never the other way round (the build links it so as well).
TEST(HousesLayer, IncludesNothingAboveIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVANA_SOURCE_DIR) + "/src/houses")) {
    std::ifstream in(entry.path());
    std::string line;
    ++files;
    while (std::getline(in, line)) {
      const std::string folder = IncludedFolder(line);
      if (folder.empty()) continue;
      EXPECT_TRUE(folder == "houses" || folder == "core" || folder == "platform")
          << entry.path().filename() << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
