/*
 * Swaps a private TDispLog into the global uLog and reads the collected text back from that log's
 * display.
 */
#include "support/LogScope.h"

#include "core/Displog.h"

namespace testing_support {

LogScope::LogScope() : log_(std::make_unique<TDispLog>()), previous_(uLog) {
  log_->InitDisplay(nullptr, 0, 0, 0, 0);
  log_->MaxDispLines = 1000000;
  log_->SetDisplayLine(true);
  uLog = log_.get();
}

// Runs before log_ is destroyed, so uLog stops pointing at it in time; nested scopes must end
// innermost first.
LogScope::~LogScope() { uLog = previous_; }

std::vector<std::string> LogScope::lines() const {
  const TDispLogDisplay* d = log_->Display();
  return d ? std::vector<std::string>(d->Lines.begin(), d->Lines.end()) : std::vector<std::string>();
}

bool LogScope::contains(const std::string& text) const {
  for (const std::string& line : lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
