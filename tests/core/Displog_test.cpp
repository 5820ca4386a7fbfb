/*
 * Checks the line log, which can write to a file, to an in-memory display, or to both. A TDispLog
 * is configured first and switched on last: the append and keep-open choices must precede
 * SetLogLine(true), and InitDisplay() must precede SetDisplayLine(true). AddLine() then stamps and
 * stores each line, separately for file and display. The utl_ functions reach a log only through
 * the global uLog, so the fixture clears that pointer around every test.
 */
#include "core/Displog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "support/LogScope.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ClockScope;
using testing_support::MakeNow;
using testing_support::MessageCapture;
using testing_support::TempDir;

class DisplogTest : public ::testing::Test {
 protected:
  void SetUp() override { uLog = nullptr; }
  // A test may leave uLog pointing at a log that was local to its body and is already destroyed by
  // now.
  void TearDown() override { uLog = nullptr; }
  TempDir dir;
};

// Returns the text of the exception f raises. The fixed marker for the silent case makes a missing
// exception fail the comparison with a readable message.
std::string ThrownMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST_F(DisplogTest, DefaultsOfANewLog) {
  TDispLog log;
  EXPECT_EQ(log.LogFilename(), "Debug.Log");
  EXPECT_EQ(log.MaxDispLines, 200u);
  EXPECT_FALSE(log.LogLine());
  EXPECT_FALSE(log.DisplayLine());
  EXPECT_TRUE(log.AppendToLog());
  EXPECT_FALSE(log.KeepLogOpen());
  EXPECT_EQ(log.DisplayDTPos(), 0u);
  EXPECT_EQ(log.LogDTPos(), 0u);
  EXPECT_EQ(log.SepString, " ~ ");
  EXPECT_EQ(log.WrittenCount(), 0);
  EXPECT_FALSE(log.IsFileOpen());
  EXPECT_EQ(log.Display(), nullptr);
}

// Without a log the three functions do nothing at all: no line, no file, no message.
TEST_F(DisplogTest, NothingAtAllWhileNoLogIsAttached) {
  MessageCapture messages;
  // This log is fully ready to write but is never assigned to uLog, so the utl_ functions must not
  // find it. The missing file also shows that SetLogLine(true) alone creates nothing.
  TDispLog detached;
  detached.SetLogFilename(dir.file("detached.log"));
  detached.SetLogLine(true);
  utl_AddLogLine("x", true);
  utl_AddErrLogLine("x", true);
  utl_AddLogLineErrMsg("x");
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_EQ(detached.WrittenCount(), 0);
  EXPECT_NE(::access(dir.file("detached.log").c_str(), F_OK), 0);
}

TEST_F(DisplogTest, TruncateThenAppend) {
  dir.write("run.log", "old contents\n");
  TDispLog log;
  log.SetLogFilename(dir.file("run.log"));
  log.SetAppendToLog(false);
  log.SetLogLine(true);
  log.AddLine("first");
  EXPECT_EQ(dir.read("run.log"), "first\n");
  // The file is opened anew for this line, yet "first" must survive: truncation applies to the
  // first open only.
  log.AddLine("second");
  EXPECT_EQ(dir.read("run.log"), "first\nsecond\n");
  EXPECT_EQ(log.WrittenCount(), 2);
  EXPECT_FALSE(log.IsFileOpen());  // every line opens and closes the file

  // The default appends to what is there.
  TDispLog appending;
  appending.SetLogFilename(dir.file("run.log"));
  appending.SetLogLine(true);
  appending.AddLine("third");
  EXPECT_EQ(dir.read("run.log"), "first\nsecond\nthird\n");

  // A missing file is created.
  TDispLog fresh;
  fresh.SetLogFilename(dir.file("new.log"));
  fresh.SetLogLine(true);
  fresh.AddLine("hello");
  EXPECT_EQ(dir.read("new.log"), "hello\n");
}

TEST_F(DisplogTest, KeepLogOpenHoldsTheFileBetweenLines) {
  TDispLog log;
  log.SetLogFilename(dir.file("a.log"));
  log.SetAppendToLog(false);
  log.SetKeepLogOpen(true);
  log.SetLogLine(true);
  // With KeepLogOpen set, switching LogLine on opens the file at once, before any line is added.
  EXPECT_TRUE(log.IsFileOpen());
  log.AddLine("one");
  log.AddLine("two");
  EXPECT_TRUE(log.IsFileOpen());
  // Read while the log still holds the file open, so each line has to reach the file as it is
  // added.
  EXPECT_EQ(dir.read("a.log"), "one\ntwo\n");
  log.SetLogFilename(dir.file("b.log"));  // reopens under the new name (it did not exist)
  EXPECT_TRUE(log.IsFileOpen());
  log.AddLine("three");
  EXPECT_EQ(dir.read("b.log"), "three\n");
  log.SetLogLine(false);
  EXPECT_FALSE(log.IsFileOpen());
}

TEST_F(DisplogTest, DateAndTimeColumns) {
  ClockScope clock(MakeNow(2024, 3, 5, 7, 8, 9));
  // Position 0 puts the stamp in front of the text. Otherwise the text is padded to one less than
  // the position: for 10, "abc" gets six spaces to make nine characters, then the separator
  // follows. Text already longer, as with position 2, is neither padded nor cut, and without date
  // or time the line stays as it was.
  struct {
    bool date, time, msecs;
    unsigned pos;
    const char* expected;
  } cases[] = {
      {true, true, false, 0, "03/05/2024 ~ 07:08:09 ~ abc"},
      {true, false, false, 0, "03/05/2024 ~ abc"},
      {false, true, false, 0, "07:08:09 ~ abc"},
      {false, true, true, 0, "07:08:09.000 ~ abc"},
      {true, true, false, 10, "abc" "      " " ~ 03/05/2024 ~ 07:08:09"},
      {false, true, false, 10, "abc" "      " " ~ 07:08:09"},
      {true, false, false, 10, "abc" "      " " ~ 03/05/2024"},
      {true, true, false, 2, "abc ~ 03/05/2024 ~ 07:08:09"},
      {false, false, false, 10, "abc"},
  };
  TDispLog log;
  for (const auto& c : cases) {
    // AddDateTime() edits the string in place, so each case starts from a new copy.
    std::string line = "abc";
    log.AddDateTime(&line, c.date, c.time, c.msecs, c.pos);
    EXPECT_EQ(line, c.expected);
  }

  // In the file and on the display.
  TDispLog fileLog;
  fileLog.SetLogFilename(dir.file("dt.log"));
  fileLog.LogDate = true;
  fileLog.LogTime = true;
  fileLog.SetLogLine(true);
  fileLog.InitDisplay(nullptr, 0, 0, 100, 100);
  fileLog.DisplayTime = true;
  fileLog.SetDisplayDTPos(6);
  fileLog.SetDisplayLine(true);
  fileLog.AddLine("line");
  EXPECT_EQ(dir.read("dt.log"), "03/05/2024 ~ 07:08:09 ~ line\n");
  ASSERT_EQ(fileLog.Display()->Lines.size(), 1u);
  // One AddLine() call gives two forms. The display shows only the time, at position 6: "line" is
  // padded to five characters before " ~ ", hence the two spaces.
  EXPECT_EQ(fileLog.Display()->Lines[0], "line  ~ 07:08:09");

  std::string padded = "abcdef";
  TDispLog::PadString(&padded, 4);
  EXPECT_EQ(padded, "abcdef");
  // The width counts one past the result: 9 pads six characters to eight.
  TDispLog::PadString(&padded, 9);
  EXPECT_EQ(padded, "abcdef  ");
}

TEST_F(DisplogTest, SettersRefuseLateOrOutOfRangeChanges) {
  TDispLog log;
  // The limit is inclusive: 201 is refused and 200 is accepted below.
  EXPECT_EQ(ThrownMessage([&] { log.SetDisplayDTPos(201); }), "Maximum DisplayDTPos is 200!");
  EXPECT_EQ(ThrownMessage([&] { log.SetLogDTPos(201); }), "Maximum LogDTPos is 200!");
  log.SetDisplayDTPos(200);
  log.SetLogDTPos(200);
  EXPECT_EQ(log.DisplayDTPos(), 200u);
  EXPECT_EQ(ThrownMessage([&] { log.SetDisplayLine(true); }),
            "Must call InitDisplay() before setting DisplayLine = true!");
  EXPECT_FALSE(log.DisplayLine());

  log.SetLogFilename(dir.file("s.log"));
  log.SetLogLine(true);
  // No line has been written yet, but LogLine being true is already enough for a refusal.
  EXPECT_EQ(ThrownMessage([&] { log.SetAppendToLog(false); }),
            "AppendToLog must be set before writing to log file!");
  EXPECT_EQ(ThrownMessage([&] { log.SetKeepLogOpen(true); }),
            "LogLine must be false before setting KeepLogOpen!");
  log.AddLine("x");
  log.SetLogLine(false);
  // Once a line was written, the append choice is fixed.
  EXPECT_EQ(ThrownMessage([&] { log.SetAppendToLog(false); }),
            "AppendToLog must be set before writing to log file!");
  EXPECT_TRUE(log.AppendToLog());
}

TEST_F(DisplogTest, FailedOpenRaisesAndTheLogFunctionsSwallowIt) {
  TDispLog log;
  log.SetLogFilename(dir.file("missing-folder/x.log"));
  // Nothing is raised here, because without KeepLogOpen the file is first opened by AddLine().
  log.SetLogLine(true);
  const std::string what = ThrownMessage([&] { log.AddLine("x"); });
  // rfind with start 0 can match only at the beginning, so this tests the prefix. What follows it
  // is checked only for being there.
  EXPECT_EQ(what.rfind("File I/O error:", 0), 0u) << what;
  EXPECT_GT(what.size(), std::string("File I/O error:").size());
  EXPECT_EQ(log.WrittenCount(), 0);

  MessageCapture messages;
  uLog = &log;
  utl_AddErrLogLine("boom", false);
  utl_AddLogLineErrMsg("detail");
  // Reaching this point is the result: an exception escaping either call above would have failed
  // the test.
  SUCCEED();
}

TEST_F(DisplogTest, DisplayKeepsTheLastLines) {
  TDispLog log;
  log.InitDisplay(nullptr, 1, 2, 3, 4);
  log.MaxDispLines = 2;
  log.SetDisplayLine(true);
  for (const char* line : {"1", "2", "3", "4", "5"}) log.AddLine(line);
  const auto& lines = log.Display()->Lines;
  // The display keeps one line more than MaxDispLines: with a limit of 2, the five lines added
  // leave "3", "4" and "5".
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "3");
  EXPECT_EQ(lines[2], "5");
  EXPECT_EQ(log.Display()->FontName, "Courier New");

  log.SetDispHorSBar(true);
  EXPECT_TRUE(log.Display()->HorScrollBar);
  EXPECT_FALSE(log.Display()->VerScrollBar);
  log.ClearDisplay();
  EXPECT_TRUE(log.Display()->Lines.empty());
  log.RemoveDisplay();
  EXPECT_EQ(log.Display(), nullptr);
  // DisplayLine was not switched off before the display was removed, so AddLine() has to cope with
  // a null display.
  log.AddLine("no display: nothing happens");
}

TEST_F(DisplogTest, LogFunctionsFormTheirLines) {
  MessageCapture messages;
  testing_support::LogScope scope;
  utl_AddErrLogLine("TCInfoPartPlace::TCInfoPartPlace() --> failed!", false);
  utl_AddLogLine("plain", false);
  utl_AddLogLineErrMsg("why");
  EXPECT_EQ(messages.count(), 0u);
  utl_AddLogLine("shown", true);
  utl_AddErrLogLine("bad", true);
  // The second argument asks for a message box, and a line that caused one is marked " [msg
  // showed]".
  const std::vector<std::string> expected = {
      "ERR: TCInfoPartPlace::TCInfoPartPlace() --> failed!", "plain", "ERR detail: why",
      "shown [msg showed]", "ERR: bad [msg showed]"};
  EXPECT_EQ(scope.lines(), expected);
  // Stops the test here if the count is wrong, since the lines below index the list. The message
  // carries the bare text, without the "ERR: " prefix or the mark.
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(messages.messages()[0], std::make_pair(std::string("Unexpected error!"), std::string("shown")));
  EXPECT_EQ(messages.messages()[1], std::make_pair(std::string("Unexpected ERROR!"), std::string("bad")));
  EXPECT_TRUE(scope.contains("--> failed!"));
}

}  // namespace
