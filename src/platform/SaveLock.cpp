#include "platform/SaveLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace host::ini {

// A lock file, by its identity.
struct LockFileKey {
  dev_t dev;
  ino_t ino;
  bool operator==(const LockFileKey&) const = default;
};

namespace {

// Opens the save lock file of `file` without following a link: made here when missing (and
// then readable by all whatever the umask, so that every user who may save the file can lock
// it: a lock needs no more than a read-only descriptor); an existing one is opened as it is,
// read-only where it may not be written. A link, or anything but a regular file, is refused.
UniqueFd OpenLockFile(const Place& place, const std::string& lockName) {
  const auto refused = [&](const std::string& why) {
    return IniError("cannot save '" + place.Path() + "': its lock file '" + place.folder + lockName + "' " + why);
  };
  const char* const lockPath = lockName.c_str();
  const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int createError = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {  // the lock file removed while looked at
    UniqueFd fd(::openat(place.dir.get(), lockPath, O_RDWR | O_CREAT | O_EXCL | flags, 0666));
    if (fd) {
      // A lock file made but left unreadable to others refuses the save; it stays, as every
      // lock file does.
      struct stat st;
      if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 0444) != 0444 &&
          ::fchmod(fd.get(), (st.st_mode & 07777) | 0444) != 0)
        throw refused("cannot be given read permission for all: " + ErrnoText(errno));
      return fd;
    }
    if (errno != EEXIST) {
      createError = errno;  // may still exist: a folder that cannot be written, a read-only system
      if (createError != EACCES && createError != EROFS) break;
    }
    struct stat st;
    if (::fstatat(place.dir.get(), lockPath, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && createError == 0) continue;
      break;
    }
    if (S_ISLNK(st.st_mode)) throw refused("is a symbolic link");
    if (!S_ISREG(st.st_mode)) throw refused("is not a regular file");
    // Never blocks, even if a device or a pipe took the name since the look.
    fd.reset(::openat(place.dir.get(), lockPath, O_RDWR | O_NONBLOCK | flags));
    if (!fd && (errno == EACCES || errno == EROFS))
      fd.reset(::openat(place.dir.get(), lockPath, O_RDONLY | O_NONBLOCK | flags));
    if (!fd) {
      if (errno == ELOOP) throw refused("is a symbolic link");
      if (errno == ENOENT && createError == 0) continue;
      throw refused("cannot be opened: " + ErrnoText(errno));
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw refused("is not a regular file");
    return fd;
  }
  throw refused("cannot be created: " + ErrnoText(createError != 0 ? createError : errno));
}

// The gate in front of the save lock: a write lock of the lock file's first byte, owned by the
// open file (not the process), so that it is let go when the lock file is closed. A saver
// takes the gate, then the lock, then lets the gate go: only the one saver that holds the
// gate waits for the lock, and a saver that let the lock go and saves again waits at the gate
// among the others instead of taking the lock again before them. Savers are thus served
// roughly in turn. The lock itself stays a plain flock of the whole file, which other
// programs saving these files take too; where the gate cannot be had (a lock file this
// process may only read, a file system without such locks) the lock is waited for alone.
int Gate(int fd, short type, bool wait) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  int result;
  do result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
  while (result != 0 && errno == EINTR && wait);
  return result;
}

}  // namespace

// Waits for a lock that saves gave up on and that still block, by lock file. A saver that
// gives up leaves its helper blocked until the lock comes; so that a host retrying while
// another process keeps the lock does not pile up a thread and a descriptor per retry, a new
// save of that file starts no wait of its own while such a wait blocks: it waits for it to
// end (up to its own deadline), then tries the lock again. A forked child has none of its
// parent's threads: its record starts empty, with a mutex the fork found free and a condition
// made anew (threads that waited on it in the parent are gone).
class GivenUpWaits {
 public:
  using Key = LockFileKey;

  // This process's record; never destroyed, as helpers may still end while the process exits.
  static GivenUpWaits& Get() {
    static const bool once = [] {
      record_ = new GivenUpWaits;
      ::pthread_atfork([] { record_->mutex_.lock(); }, [] { record_->mutex_.unlock(); },
                       [] {
                         record_->blocked_.clear();
                         // Made anew, not destroyed: that would wait for waiters that are gone.
                         new (&record_->ended_) std::condition_variable;
                         record_->mutex_.unlock();
                       });
      return true;
    }();
    (void)once;
    return *record_;
  }

  void Add(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = Find(key);
    if (it != blocked_.end())
      ++it->second;
    else
      blocked_.emplace_back(key, 1);
  }
  void End(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = Find(key);
    if (it == blocked_.end()) return;
    if (--it->second == 0) blocked_.erase(it);
    ended_.notify_all();
  }
  bool Any(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(key) != blocked_.end();
  }
  // False when the deadline came while one still blocked.
  bool AwaitNone(const Key& key, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_until(lock, deadline, [&] { return Find(key) == blocked_.end(); });
  }

 private:
  std::vector<std::pair<Key, int>>::iterator Find(const Key& key) {
    return std::find_if(blocked_.begin(), blocked_.end(), [&](const auto& b) { return b.first == key; });
  }

  static inline GivenUpWaits* record_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::pair<Key, int>> blocked_;  // lock files with given-up waits blocked, and how many
};

namespace {

// The wait for a lock that another save holds: a second descriptor of the lock file waits at
// the gate and for the lock, each a blocking call, in a helper thread, while the saver waits
// for the helper on a condition a bounded time. All of it waits in the kernel, so a lock let
// go is had at once, and no signal is sent: the process's signal handlers and masks are none
// of this code's business. A saver that gives up leaves its helper waiting, counted among the
// given-up waits of its lock file; the helper lets gate and lock go the moment it has them.
struct LockWaiter {
  std::mutex mutex;
  std::condition_variable done;
  UniqueFd fd;  // the helper's descriptor, closed by the helper
  GivenUpWaits::Key key{};
  GivenUpWaits* givenUp = nullptr;
  bool takeGate = false, gateHeld = false;
  bool finished = false, abandoned = false;
  int error = 0;

  void Run() {
    // A gate that fails to come (no such locks after all) leaves the lock to be waited for alone.
    if (takeGate) gateHeld = Gate(fd.get(), F_WRLCK, true) == 0;
    int result;
    do result = ::flock(fd.get(), LOCK_EX);
    while (result != 0 && errno == EINTR);
    const int why = result == 0 ? 0 : errno;
    if (gateHeld) Gate(fd.get(), F_UNLCK, false);
    std::lock_guard<std::mutex> lock(mutex);
    // Had for the saver, the lock stays with the saver's descriptor; had for a saver that gave
    // up, it is let go at once (not by the close alone: a child forked meanwhile holds the same
    // open file).
    if (abandoned && result == 0) ::flock(fd.get(), LOCK_UN);
    fd.reset();
    if (abandoned) {
      givenUp->End(key);
      return;
    }
    finished = true;
    error = why;
    done.notify_one();
  }
};

}  // namespace

SaveLock::SaveLock(const Place& place, int waitMs) : file_(place.Path()), waitMs_(waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
  const std::string lockName = LockNameOf(place);
  lockPath_ = place.folder + lockName;
  fd_ = OpenLockFile(place, lockName);
  try {
    Take(deadline);
  } catch (...) {
    LeaveGate();  // the lock file is closed with fd_
    throw;
  }
}

SaveLock::~SaveLock() { ::flock(fd_.get(), LOCK_UN); }

void SaveLock::Take(std::chrono::steady_clock::time_point deadline) {
  struct stat st;
  if (::fstat(fd_.get(), &st) != 0) Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(errno));
  const LockFileKey key{st.st_dev, st.st_ino};
  GivenUpWaits& givenUp = GivenUpWaits::Get();
  for (;;) {
    bool gate = (::fcntl(fd_.get(), F_GETFL) & O_ACCMODE) == O_RDWR;
    if (gate) {
      gateHeld_ = Gate(fd_.get(), F_WRLCK, false) == 0;
      if (!gateHeld_ && errno != EAGAIN && errno != EACCES) gate = false;
    }
    if (!gate || gateHeld_) {
      if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
        LeaveGate();
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(errno));
    }
    const bool givenUpBlocks = givenUp.Any(key);
    if (!givenUpBlocks && std::chrono::steady_clock::now() < deadline) {
      Wait(gate && !gateHeld_, key, givenUp, deadline);
      return;
    }
    // A wait given up on still blocks (holding the gate, or waiting for it): this save waits
    // for it to end instead of adding another, then tries again.
    LeaveGate();
    if (!givenUpBlocks || !givenUp.AwaitNone(key, deadline)) Fail(HeldAllTheTime());
  }
}

// The gate is let go explicitly, as the lock is: a child forked meanwhile keeps the open file.
void SaveLock::LeaveGate() {
  if (gateHeld_) Gate(fd_.get(), F_UNLCK, false);
  gateHeld_ = false;
}

// The constructor lets the gate go and closes the lock file.
void SaveLock::Fail(const std::string& why) { throw IniError("cannot save '" + file_ + "': " + why); }

std::string SaveLock::HeldAllTheTime() const {
  return "its lock '" + lockPath_ + "' was held by other saves for all of the " + std::to_string(waitMs_) +
         " ms this save waited";
}

// The gate, where held, passes to the helper, which lets it go.
void SaveLock::Wait(bool takeGate, const LockFileKey& key, GivenUpWaits& givenUp,
                    std::chrono::steady_clock::time_point deadline) {
  auto waiter = std::make_shared<LockWaiter>();
  waiter->fd.reset(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (!waiter->fd) Fail("cannot wait for its lock '" + lockPath_ + "': " + ErrnoText(errno));
  waiter->key = key;
  waiter->givenUp = &givenUp;
  waiter->takeGate = takeGate;
  waiter->gateHeld = gateHeld_;
  try {
    std::thread([waiter] { waiter->Run(); }).detach();
  } catch (const std::exception& e) {
    waiter->fd.reset();
    Fail("cannot wait for its lock '" + lockPath_ + "': " + e.what());
  }
  gateHeld_ = false;
  std::unique_lock<std::mutex> lock(waiter->mutex);
  if (!waiter->done.wait_until(lock, deadline, [&] { return waiter->finished; })) {
    waiter->abandoned = true;
    givenUp.Add(key);  // before the helper, which needs this mutex, can end
    lock.unlock();
    Fail(HeldAllTheTime());
  }
  if (waiter->error != 0) {
    const int error = waiter->error;
    lock.unlock();
    Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(error));
  }
}

}  // namespace host::ini
