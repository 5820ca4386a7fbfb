// Every test of this program leaves the process-wide object glyph table as it found it:
// loading the virtual-body records writes their symbols into rows 0 and 1.
#include <gtest/gtest.h>

#include "AstroGraph/Glyphtables.h"

namespace {

class GlyphTableGuard : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    for (int r = 0; r < 3; ++r)
      for (int o = 0; o < neighbour::kGlyphTableObjects; ++o)
        saved_[r][o] = TTFObjectGlyph[r][o] ? TTFObjectGlyph[r][o][0] : 0;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (int r = 0; r < 3; ++r)
      for (int o = 0; o < neighbour::kGlyphTableObjects; ++o)
        if (TTFObjectGlyph[r][o]) TTFObjectGlyph[r][o][0] = saved_[r][o];
  }

 private:
  char saved_[3][neighbour::kGlyphTableObjects] = {};
};

const bool gGuardInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new GlyphTableGuard);
  return true;
}();

}  // namespace
