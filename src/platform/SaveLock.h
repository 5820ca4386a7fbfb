// The save lock of a file: an exclusive flock on a lock file beside it, waited for a bounded
// time, savers served roughly in turn. Knows nothing of INI text.
#pragma once
#include <chrono>
#include <string>

#include "platform/SafeReplace.h"
#include "platform/UniqueFd.h"

namespace host::ini {

class GivenUpWaits;
struct LockFileKey;

// The save lock of a file: an exclusive flock on its lock file, waited for (behind the gate)
// a bounded time and let go when the save ends (a killed saver's by the system).
// The lock file is never deleted: a saver that deleted it could leave another holding the
// lock of a file no later saver opens.
class SaveLock {
 public:
  // Takes the lock of the place's file, waiting up to `waitMs`; IniError when it cannot be
  // had in that time or the lock file cannot be opened, made or locked.
  SaveLock(const Place& place, int waitMs);
  // Let go before the close: a child forked meanwhile holds the same open file, which the
  // close alone would leave locked.
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  void Take(std::chrono::steady_clock::time_point deadline);
  void LeaveGate();
  [[noreturn]] void Fail(const std::string& why);
  std::string HeldAllTheTime() const;
  void Wait(bool takeGate, const LockFileKey& key, GivenUpWaits& givenUp,
            std::chrono::steady_clock::time_point deadline);

  std::string file_, lockPath_;
  UniqueFd fd_;
  int waitMs_ = 0;
  bool gateHeld_ = false;
};

}  // namespace host::ini
