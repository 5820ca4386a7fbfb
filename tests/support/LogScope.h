// Attaches a line log to uLog for the scope and collects its lines in memory.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TDispLog;

namespace testing_support {

// While it lives, utl_AddLogLine and its kin write to an in-memory log (no file, no
// columns); the previous uLog is restored at the end of the scope.
class LogScope {
 public:
  LogScope();
  ~LogScope();
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

  // The lines logged so far, oldest first.
  std::vector<std::string> lines() const;
  // True when some line contains the text.
  bool contains(const std::string& text) const;
  TDispLog& log() { return *log_; }

 private:
  std::unique_ptr<TDispLog> log_;
  TDispLog* previous_;
};

}  // namespace testing_support
