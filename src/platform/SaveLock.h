// The save lock of a file: an exclusive flock on a lock file beside it, waited for a bounded
// time, savers taking turns. Knows nothing of INI text.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

#include "platform/SafeReplace.h"
#include "platform/UniqueFd.h"

namespace host::ini {

// A lock file, by its identity.
struct LockFileKey {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const LockFileKey&) const = default;
};

// A descriptor of a lock file, recorded in this process's record of them from its open to its
// close (see SaveLock.cpp): a forked child keeps none of them. Closed through the record.
class RecordedFd {
 public:
  RecordedFd() = default;
  RecordedFd(RecordedFd&& other) noexcept = default;
  RecordedFd& operator=(RecordedFd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::move(other.fd_);
    }
    return *this;
  }
  ~RecordedFd() { reset(); }

  int get() const { return fd_.get(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }
  // Closes it (removed from the record); a wait given up that it served has ended.
  void reset();

 private:
  friend class LockDescriptors;
  explicit RecordedFd(int fd) : fd_(fd) {}
  UniqueFd fd_;
};

// The save lock of a file: an exclusive flock on its lock file, waited for a bounded time and
// let go when the save ends (a killed saver's by the system). Savers take turns (see
// SaveLock.cpp). The lock file is the file's owner's alone, and never deleted once another
// saver could have opened it: that saver could then hold the lock of a file no later saver
// opens.
class SaveLock {
 public:
  // Takes the lock of the place's file, waiting up to `waitMs`; IniError when it cannot be
  // had in that time, or the lock file cannot be opened, made or locked or is not the owner's
  // plain file. The place must be one SaveTarget found, which refuses a saver that is neither
  // the file's owner nor root, and must outlive the lock.
  SaveLock(const Place& place, int waitMs);
  // Let go before the close: a descriptor of the same open file may live on elsewhere.
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  void Take(std::chrono::steady_clock::time_point deadline);
  void AwaitTheirTurns(std::chrono::steady_clock::time_point until, off_t mark);
  void AwaitLock(std::chrono::steady_clock::time_point deadline);
  [[noreturn]] void Fail(const std::string& why);
  std::string HeldAllTheTime() const;

  const Place& place_;
  std::string file_, lockName_, lockPath_;
  RecordedFd fd_;
  LockFileKey key_;
  int waitMs_ = 0;
};

}  // namespace host::ini
