// Shared set-up of the settings-file tests: a temporary program folder, captured message
// boxes, and everything process-wide the loaders write put back as it was.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AstroGraph/Colors.h"
#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/Tgraph.h"
#include "calc/Aspects.h"
#include "calc/CalcFixture.h"
#include "calc/Classephe.h"
#include "core/Chartinf.h"
#include "core/Chartsettings.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace settingstest {

// The process-wide tables outside the settings object that the loaders fill.
struct TablesSnapshot {
  // Only the first character of each glyph text, or 0 where the table holds a null pointer.
  char objectGlyphs[3][neighbour::kGlyphTableObjects] = {};
  std::string signGlyphs[13];
  std::string aspectGlyphs[22];
  double glyphScales[neighbour::kGlyphTableObjects] = {};
  bool activeAspects[kAspectKindCount] = {};
  double orbs[3][kAspectKindCount] = {};
  bool aspectGroups[9] = {};
  GlobColors white{true}, black{false};

  // Returns the address of the live switch, so callers can read and set it. g must be 0..8 and is
  // not checked.
  static bool* AspectGroup(int g) {
    bool* groups[9] = {&TChartAspects::glob_act_asp_ActiveMainGroup,
                       &TChartAspects::glob_act_asp_ActiveMainHard,
                       &TChartAspects::glob_act_asp_ActiveMainSoft,
                       &TChartAspects::glob_act_asp_ActiveMainDisturb,
                       &TChartAspects::glob_act_asp_ActiveMinorGroup,
                       &TChartAspects::glob_act_asp_ActiveMinorHard,
                       &TChartAspects::glob_act_asp_ActiveMinorQuintile,
                       &TChartAspects::glob_act_asp_ActiveMinorSeptile,
                       &TChartAspects::glob_act_asp_ActiveMinorNovile};
    return groups[g];
  }
  // Gives the live table, not a copy. Any number other than 0 and 1 selects transitorb.
  static double* Orbs(int set) {
    return set == 0 ? TChartAspects::singleorb : set == 1 ? TChartAspects::compareorb : TChartAspects::transitorb;
  }

  void Take() {
    // The table holds pointers, so the character behind each one is saved; copying the pointers
    // would not keep it from being overwritten.
    for (int r = 0; r < 3; ++r)
      for (int o = 0; o < neighbour::kGlyphTableObjects; ++o)
        objectGlyphs[r][o] = TTFObjectGlyph[r][o] ? TTFObjectGlyph[r][o][0] : 0;
    // Saves row 0 of TTFSignGlyph only, and Restore writes back the same 13 entries.
    std::copy(TTFSignGlyph[0], TTFSignGlyph[0] + 13, signGlyphs);
    std::copy(TTFAspectGlyph, TTFAspectGlyph + 22, aspectGlyphs);
    std::copy(TTFObjectGlyphScale, TTFObjectGlyphScale + neighbour::kGlyphTableObjects, glyphScales);
    std::copy(TChartAspects::global_active_aspect, TChartAspects::global_active_aspect + kAspectKindCount,
              activeAspects);
    for (int s = 0; s < 3; ++s) std::copy(Orbs(s), Orbs(s) + kAspectKindCount, orbs[s]);
    for (int g = 0; g < 9; ++g) aspectGroups[g] = *AspectGroup(g);
    white = *theWhiteBcg();
    black = *theBlackBcg();
  }

  // Changes nothing in the snapshot, so one Take can serve several calls. It must not run before
  // Take, or the initial values of the fields would overwrite the live tables.
  void Restore() const {
    // Writes the first character back in place and skips null entries, which have no text to write
    // to.
    for (int r = 0; r < 3; ++r)
      for (int o = 0; o < neighbour::kGlyphTableObjects; ++o)
        if (TTFObjectGlyph[r][o]) TTFObjectGlyph[r][o][0] = objectGlyphs[r][o];
    std::copy(signGlyphs, signGlyphs + 13, TTFSignGlyph[0]);
    std::copy(aspectGlyphs, aspectGlyphs + 22, TTFAspectGlyph);
    std::copy(glyphScales, glyphScales + neighbour::kGlyphTableObjects, TTFObjectGlyphScale);
    std::copy(activeAspects, activeAspects + kAspectKindCount, TChartAspects::global_active_aspect);
    for (int s = 0; s < 3; ++s) std::copy(orbs[s], orbs[s] + kAspectKindCount, Orbs(s));
    for (int g = 0; g < 9; ++g) *AspectGroup(g) = aspectGroups[g];
    *theWhiteBcg() = white;
    *theBlackBcg() = black;
  }
};

class SettingsTest : public calctest::CalcTest {
 protected:
  // Take has to precede ResetAll, which restores from the snapshot. The message capture starts
  // last, so it covers the test body and not this preparation.
  void SetUp() override {
    CalcTest::SetUp();
    tables_.Take();
    ResetAll();
    messages_ = std::make_unique<testing_support::MessageCapture>();
  }
  // Undoes SetUp in reverse: the capture ends first, and the base class is torn down once the
  // tables are back.
  void TearDown() override {
    messages_.reset();
    ResetAll();
    CalcTest::TearDown();
  }

  // Everything the settings files change, back to the program's start-up state.
  void ResetAll() {
    // Runs before Restore, so the snapshot has the last word over whatever this call leaves in the
    // tables.
    calctest::ResetCalcState();
    tables_.Restore();
    ResetChartInfoDefaults();
    // Not part of the snapshot, so it is cleared by hand; the LogSwitchToVSOP87D row of EveryKey
    // expects a load to turn it on.
    Qor_Sweph_Log_SwitchedTOVSOP87D = false;
  }

  TChartSettings& CS() { return *theCS(); }
  std::string CfgPath() const { return dir_.file("Orvana.cfg"); }
  void WriteCfg(const std::string& text) const { dir_.write("Orvana.cfg", text); }
  std::string ReadCfg() const { return dir_.read("Orvana.cfg"); }
  // Builds a new object on each call; none is kept between calls.
  host::TIniFile Cfg() const { return host::TIniFile(CfgPath()); }
  // Usable only between SetUp and TearDown, as the pointer is null outside them.
  const testing_support::MessageCapture& Messages() const { return *messages_; }

  TablesSnapshot tables_;
  // Held by pointer so that the capture starts and ends at chosen points of SetUp and TearDown.
  std::unique_ptr<testing_support::MessageCapture> messages_;
};

// The four glyph fonts of a drawing named through its setters: the object glyph font
// `object`, the others "Orvanum Original", all in the default character set.
inline void NameGlyphFonts(TAstrologyGraph& g, const std::string& object) {
  // Takes the font by value, so size, style and the rest stay as the drawing had them.
  auto named = [](host::TFontDesc f, const std::string& name) {
    f.Name = name;
    f.CharSet = 1;
    return f;
  };
  g.SetFontOfObjectGlyph(named(g.FontOfObjectGlyph, object));
  g.SetFontOfZodiacGlyph(named(g.FontOfZodiacGlyph, "Orvanum Original"));
  g.SetFontOfAspectGlyph(named(g.FontOfAspectGlyph, "Orvanum Original"));
  g.SetFontOfHousesGlyph(named(g.FontOfHousesGlyph, "Orvanum Original"));
}

// One value as the tests compare it.
inline std::string Text(bool v) { return v ? "1" : "0"; }
inline std::string Text(int v) { return std::to_string(v); }
// Prints the number, so 5 gives "5", while the plain char overload gives the character itself.
inline std::string Text(unsigned char v) { return std::to_string(static_cast<int>(v)); }
inline std::string Text(char v) { return std::string(1, v); }
// Expected texts of doubles must have the form FloatToStr produces.
inline std::string Text(double v) { return host::FloatToStr(v); }
// Needs a real std::string: a char pointer would pick the bool overload and print "1" for any
// non-null text.
inline std::string Text(const std::string& v) { return v; }

}  // namespace settingstest
