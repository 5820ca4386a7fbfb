// Helpers shared by the unit tests: temporary folders, captured messages, a fixed clock.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HostClock.h"
#include "platform/Messages.h"

namespace testing_support {

// A fresh folder under /tmp, removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // ends in '/'
  std::string file(const std::string& name) const { return path_ + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // Whether a file can be made here unnamed and then linked in, as saves make lock files.
  bool TakesUnnamedFiles() const;

 private:
  std::string path_;
};

// Points the program folder at a temporary folder for the scope.
class ExeDirScope {
 public:
  explicit ExeDirScope(const std::string& dir);
  ~ExeDirScope();
};

// Captures every message shown through host::ShowMessage for the scope.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  const std::vector<std::pair<std::string, std::string>>& messages() const { return *messages_; }
  size_t count() const { return messages_->size(); }

 private:
  std::shared_ptr<std::vector<std::pair<std::string, std::string>>> messages_;
};

// Installs a fixed clock for the scope.
class ClockScope {
 public:
  explicit ClockScope(const host::LocalNow& now);
  ~ClockScope();
  host::FixedClock& clock() { return *clock_; }

 private:
  std::shared_ptr<host::FixedClock> clock_;
};

// A local moment for a fixed clock.
host::LocalNow MakeNow(int year, int month, int day, int hour, int minute, int second,
                       int zoneHoursEast = 1, bool summer = false, const std::string& zoneName = "CET");

// Runs a command and returns what it wrote to stdout.
std::string RunCommand(const std::string& command);

// The build folder (where the program and Ephe/ are laid out).
std::string BinaryDir();

// Whether a program of this name is found on PATH.
bool ProgramInstalled(const std::string& name);
// True where every program a test needs must be installed: ORVANA_REQUIRE_TOOLS is set (and
// not "0"), as CI sets it.
bool ToolsRequired();

}  // namespace testing_support

// For a test that needs the program `name` (a GoogleTest body): where it is not installed the
// test is skipped with a message, or fails where ToolsRequired(), so that CI never passes a
// test it did not run.
#define ORVANA_NEEDS_PROGRAM(name)                                                                    \
  do {                                                                                                \
    const std::string orvana_program_ = (name);                                                       \
    if (!::testing_support::ProgramInstalled(orvana_program_)) {                                      \
      if (::testing_support::ToolsRequired())                                                         \
        FAIL() << orvana_program_ << " is not installed, and ORVANA_REQUIRE_TOOLS asks for every tool"; \
      else                                                                                            \
        GTEST_SKIP() << orvana_program_ << " is not installed";                                      \
    }                                                                                                 \
  } while (0)
