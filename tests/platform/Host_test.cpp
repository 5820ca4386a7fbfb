#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestSupport.h"
#include "platform/Components.h"
#include "platform/HostClock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

using namespace testing_support;

TEST(Paths, OverrideAndSlashes) {
  TempDir dir;
  {
    ExeDirScope scope(dir.path());
    EXPECT_EQ(host::ExeDir(), dir.path());
    EXPECT_EQ(host::ExeFile("Ephe\\seas_18.se1"), dir.path() + "Ephe/seas_18.se1");
    EXPECT_TRUE(host::MakeDirs(host::ExeFile("Forms\\")));
    EXPECT_TRUE(host::FileExists(dir.path() + "Forms"));
  }
  EXPECT_NE(host::ExeDir(), dir.path());
  EXPECT_EQ(host::ExeDir().back(), '/');
}

TEST(Components, OwnerFreesOwnedInAnyOrder) {
  auto* owner = new host::TComponent();
  auto* a = new host::TGraphicControl(owner);
  auto* b = new host::TGraphicControl(owner);
  delete a;  // unlinks itself
  EXPECT_EQ(owner->Components().size(), 1u);
  EXPECT_EQ(owner->Components()[0], b);
  delete owner;  // frees b; ASan reports a double free or leak otherwise
}

TEST(Components, InvalidateOnlyMarks) {
  host::TGraphicControl c;
  EXPECT_FALSE(c.NeedsPaint());
  c.Invalidate();
  c.Invalidate();
  EXPECT_EQ(c.InvalidationCount(), 2);
}

TEST(Clock, SystemClockFollowsTZ) {
  struct Case {
    const char* tz;
    int biasWest;
    bool rules;
  } cases[] = {{"Europe/Warsaw", -60, true}, {"America/New_York", 300, true}, {"UTC", 0, false}};
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  for (const auto& c : cases) {
    ::setenv("TZ", c.tz, 1);
    host::LocalNow n = host::SystemClock().Now();
    EXPECT_EQ(n.biasMinutesWest, c.biasWest) << c.tz;
    EXPECT_EQ(n.zoneHasSummerRules, c.rules) << c.tz;
    EXPECT_GE(n.year, 2024);
  }
  if (old) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
}

TEST(Clock, FixedClockIsInjected) {
  ClockScope scope(MakeNow(2024, 7, 1, 12, 0, 0, 1, true));
  EXPECT_EQ(host::TheClock().Now().year, 2024);
  EXPECT_TRUE(host::TheClock().Now().summerTimeNow);
}

// Outside text in a log line: printable ASCII as it is, every other byte and the quote and the
// backslash as \xNN, so nothing can end the line, colour a terminal or fake a quote; cut short.
TEST(Messages, LogTextIsOneHarmlessBoundedLine) {
  struct Case {
    std::string text;
    size_t limit;
    std::string shown;
  } const cases[] = {
      {"21E00 ok", 64, "21E00 ok"},
      {"a\r\nb\t\x1b[2J\x7f", 64, "a\\x0d\\x0ab\\x09\\x1b[2J\\x7f"},
      {"\"\\", 64, "\\x22\\x5c"},
      {std::string("\0\xff\xe9", 3), 64, "\\x00\\xff\\xe9"},
      {"abcdef", 3, "abc... (6 bytes)"},
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::LogText(c.text, c.limit), c.shown) << c.text;
}

// A test whose program is not installed is skipped with its message, and fails instead where
// every tool is required (CI sets ORVANA_REQUIRE_TOOLS): this test program runs itself for it.
TEST(NeedsProgram, MissingProgramSkipsOrFailsBySwitch) {
  if (const char* program = std::getenv("ORVANA_NEEDS_PROGRAM_PROBE")) {  // the run being watched
    ORVANA_NEEDS_PROGRAM(program);
    return;
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  struct Case {
    const char* program;
    const char* required;  // the switch's value, or nullptr for none
    const char* shown;     // in the run's output
    const char* status;
  } const cases[] = {
      {"orvana-no-such-program", nullptr, "[  SKIPPED ]", "0"},
      {"orvana-no-such-program", "0", "[  SKIPPED ]", "0"},
      {"orvana-no-such-program", "1", "orvana-no-such-program is not installed, and ORVANA_REQUIRE_TOOLS", "1"},
      {"sh", "1", "[       OK ]", "0"},
  };
  for (const Case& c : cases) {
    const std::string env = c.required ? std::string("ORVANA_REQUIRE_TOOLS=") + c.required : "-u ORVANA_REQUIRE_TOOLS";
    const std::string out = RunCommand("env " + env + " ORVANA_NEEDS_PROGRAM_PROBE=" + c.program + " '" + self +
                                       "' --gtest_filter=NeedsProgram.MissingProgramSkipsOrFailsBySwitch 2>&1; echo status=$?");
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("status=") + c.status + "\n"), std::string::npos) << out;
  }
}
