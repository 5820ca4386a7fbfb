#include "platform/SaveLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace host::ini {

// The descriptors of lock files this process holds open: the savers', and those of the helper
// threads that wait for them. A forked child keeps none of them: a lock, or a mark of a
// waiting saver, held through the child's copy would outlive the parent. So each is opened,
// duplicated and closed under this record's mutex, which a fork waits for, and a forked child
// puts /dev/null in place of its copies (the numbers stay valid for whatever of the parent's
// code runs on in it); exec closes them anyway. The mutex is never held while a call blocks.
// The record also keeps the waits given up, by lock file and kind: a helper blocks until its
// call returns, so a saver that gave up leaves its helper behind; a later save of that file
// waits for that wait to end rather than add a thread and a descriptor of its own, so that a
// host retrying while another process keeps the lock piles nothing up.
class LockDescriptors {
 public:
  enum class Wait { Lock, Marks };

  // This process's record; never destroyed, as helpers may still end while the process exits.
  static LockDescriptors& Get() {
    static const bool once = [] {
      record_ = new LockDescriptors;
      ::pthread_atfork([] { record_->mutex_.lock(); }, [] { record_->mutex_.unlock(); }, [] { record_->InChild(); });
      return true;
    }();
    (void)once;
    return *record_;
  }

  // openat, or a duplicate of `fd`; an empty descriptor with errno set when that fails.
  RecordedFd Open(int dir, const char* name, int flags, mode_t mode = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Add(::openat(dir, name, flags | O_CLOEXEC, mode));
  }
  RecordedFd Duplicate(const RecordedFd& fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Add(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  }
  void Close(UniqueFd& fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fd == fd.get(); });
    if (it != entries_.end()) {
      if (it->givenUp) ended_.notify_all();
      entries_.erase(it);
    }
    fd.reset();
  }
  // The helper's descriptor `fd` now serves a wait given up.
  void GiveUp(int fd, const LockFileKey& key, Wait wait) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_)
      if (e.fd == fd) e = {fd, key, wait, true};
  }
  bool AnyGivenUp(const LockFileKey& key, Wait wait) {
    std::lock_guard<std::mutex> lock(mutex_);
    return GivenUp(key, wait);
  }
  // False when the deadline came while one still blocked.
  bool AwaitNoneGivenUp(const LockFileKey& key, Wait wait, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_until(lock, deadline, [&] { return !GivenUp(key, wait); });
  }

 private:
  struct Entry {
    int fd;
    LockFileKey key;
    Wait wait;
    bool givenUp;
  };

  RecordedFd Add(int fd) {
    if (fd >= 0) entries_.push_back({fd, {}, Wait::Lock, false});
    return RecordedFd(fd);
  }
  bool GivenUp(const LockFileKey& key, Wait wait) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.givenUp && e.key == key && e.wait == wait; });
  }
  // Only calls a forked child of a threaded process may make. No thread of the parent's runs
  // here: its given-up waits are gone, and a condition that threads waited on is made anew
  // (destroying it would wait for them).
  void InChild() {
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    for (const Entry& e : entries_)
      if (null < 0 || ::dup3(null, e.fd, O_CLOEXEC) < 0) ::close(e.fd);
    if (null >= 0) ::close(null);
    entries_.clear();
    new (&ended_) std::condition_variable;
    mutex_.unlock();
  }

  static inline LockDescriptors* record_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<Entry> entries_;
};

void RecordedFd::reset() {
  if (fd_) LockDescriptors::Get().Close(fd_);
}

namespace {

using Wait = LockDescriptors::Wait;

// Opens the save lock file of the place's file, which is the file's owner's alone, mode 0600:
// one made here, or one found in place that is a plain file of one link belonging to the file's
// owner (to this process's user, for a file not there yet), then set to 0600. Anything else at
// its name is refused and left as it is. A new one is made unnamed, given to the owner (by
// root) and its mode, and only then linked in at its name, so that a saver killed at any moment
// leaves none or the owner's 0600 lock. Where no unnamed one can be made or linked in (a file
// system without them, no /proc), it is made at its name (O_EXCL) and set up there: a saver
// killed in between leaves root's lock, or one without the owner's rights. A found lock is
// opened for reading, all a flock and the marks of a saver need, so that the owner can open one
// that a saver left without the owner's write right. `key` becomes the lock file's identity.
RecordedFd OpenLockFile(const Place& place, const std::string& lockName, LockFileKey& key) {
  const auto refused = [&](const std::string& why) {
    return IniError("cannot save '" + place.Path() + "': its lock file '" + place.folder + lockName + "' " + why);
  };
  const uid_t self = ::geteuid();
  const uid_t owner = place.exists ? place.uid : self;
  // What a lock file found in place must be; throws where it is not.
  const auto check = [&](const struct stat& st) {
    if (S_ISREG(st.st_mode) && st.st_uid == owner && st.st_nlink == 1) return;
    const char* kind = S_ISLNK(st.st_mode)   ? "a symbolic link"
                       : S_ISREG(st.st_mode) ? "a plain file"
                       : S_ISDIR(st.st_mode) ? "a folder"
                                             : "a special file";
    throw refused("is " + std::string(kind) + " of user " + std::to_string(st.st_uid) + " with " +
                  std::to_string(st.st_nlink) + (st.st_nlink == 1 ? " link" : " links") +
                  "; only a plain file of one link that belongs to " +
                  (place.exists ? "the file's owner (user " : "this process's user (") + std::to_string(owner) +
                  ") is used, and this one is left as it is. A lock file goes with its file: an administrator who "
                  "gives the file to another user gives its lock file too; one that is not the owner's may be "
                  "removed while no save runs");
  };
  LockDescriptors& fds = LockDescriptors::Get();
  const int dir = place.dir.get();
  const char* const name = lockName.c_str();
  bool unnamed = true;  // until one cannot be made or linked in
  for (int attempt = 0; attempt < 8; ++attempt) {  // the name taken or left while looked at
    struct stat st;
    RecordedFd fd;
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      check(st);  // before the open: nothing but the owner's plain file is opened
      fd = fds.Open(dir, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
      if (!fd) {
        if (errno == ENOENT || errno == ELOOP) continue;  // another file took the name: looked at again
        throw refused("cannot be opened: " + ErrnoText(errno));
      }
      if (::fstat(fd.get(), &st) != 0) throw refused("cannot be looked at: " + ErrnoText(errno));
      if (st.st_nlink == 0) continue;  // removed since it was opened
      check(st);
      // Wider: left by an older save; narrower: made at its name under a strict umask.
      if ((st.st_mode & 07777) != 0600 && ::fchmod(fd.get(), 0600) != 0)
        throw refused("cannot be given the permissions 0600: " + ErrnoText(errno));
    } else {
      if (errno != ENOENT) throw refused("cannot be looked at: " + ErrnoText(errno));
      if (unnamed) unnamed = static_cast<bool>(fd = fds.Open(dir, ".", O_TMPFILE | O_RDWR, 0600));
      if (!unnamed) fd = fds.Open(dir, name, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
      if (!fd) {
        if (errno == EEXIST) continue;
        throw refused("cannot be created: " + ErrnoText(errno));
      }
      if (self == 0 && place.exists && ::fchown(fd.get(), place.uid, static_cast<gid_t>(-1)) != 0) {
        const int error = errno;
        fd.reset();
        if (!unnamed) ::unlinkat(dir, name, 0);  // root's alone: no saver can have used it
        throw refused("cannot be given to the file's owner (user " + std::to_string(owner) + "): " + ErrnoText(error));
      }
      // Also under a umask that takes the owner's rights.
      if (::fchmod(fd.get(), 0600) != 0) throw refused("cannot be given the permissions 0600: " + ErrnoText(errno));
      if (::fstat(fd.get(), &st) != 0) throw refused("cannot be looked at: " + ErrnoText(errno));
      if (unnamed) {
        // This thread's descriptor: another thread's table may differ.
        const std::string open = "/proc/thread-self/fd/" + std::to_string(fd.get());
        if (::linkat(AT_FDCWD, open.c_str(), dir, name, AT_SYMLINK_FOLLOW) != 0) {
          unnamed = errno == EEXIST;  // taken meanwhile: looked at again; else made at its name
          continue;
        }
      }
    }
    key = {st.st_dev, st.st_ino};
    return fd;
  }
  throw refused("was removed or replaced each time this save looked at it");
}

// Marks in the lock file, each a shared lock of one byte owned by an open file (not the
// process), so that it goes with the file's last descriptor: the saver that holds the lock
// marks the third byte, each saver that waits for it a byte of its own from the 17th on. The
// lock itself stays a plain flock of the whole file, which other programs saving these files
// take too.
constexpr off_t kHoldingByte = 2, kWaitingFrom = 16;

// A byte no other saver marks as waiting: by process and by saver in it.
off_t WaitingByte() {
  static std::atomic<std::uint32_t> count{0};
  const std::uint64_t mine = (static_cast<std::uint64_t>(::getpid()) << 32) | count++;
  return kWaitingFrom + static_cast<off_t>(mine & ((std::uint64_t{1} << 60) - 1));
}

// Sets or clears (F_UNLCK) a mark, or (`wait`) waits to have the byte alone; 0, or the errno.
int Mark(int fd, short type, off_t byte, bool wait = false) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  int result;
  do result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
  while (result != 0 && errno == EINTR && wait);
  return result == 0 ? 0 : errno;
}

// The first mark of another saver than the one of `fd` from `byte` on (`length` bytes, 0: to
// the end), or -1. The system keeps the marks of a file in the order their savers first
// marked it and shows the first: of those who wait, the longest waiting.
off_t MarkOfOthers(int fd, off_t byte, off_t length) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = length;
  return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK ? range.l_start : -1;
}

// What passes between a saver and the helper thread that makes one blocking call for it: the
// helper says how the call ended, unless the saver gave up first, which the helper then learns.
class Handover {
 public:
  // The helper: the call ended, `error` its errno (0: it had what it waited for). False when
  // the saver gave up: what the call had is then no one's.
  bool Finish(int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::GivenUp) return false;
    state_ = State::Finished;
    error_ = error;
    done_.notify_one();
    return true;
  }
  // The saver: true when the helper finished by the deadline, with the call's errno; else
  // false, the wait given up, `givingUp` run before the helper can learn it.
  bool Await(std::chrono::steady_clock::time_point deadline, int& error, const std::function<void()>& givingUp) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!done_.wait_until(lock, deadline, [&] { return state_ == State::Finished; })) {
      state_ = State::GivenUp;
      givingUp();
      return false;
    }
    error = error_;
    return true;
  }

 private:
  enum class State { Waiting, Finished, GivenUp };
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Waiting;
  int error_ = 0;
};

// A blocking call that a helper makes on its own descriptor, and how what it had is let go.
struct BlockingCall {
  int (*call)(int fd, off_t mark);    // 0, or the errno it failed with
  void (*letGo)(int fd, off_t mark);  // what the call had
  bool forTheSaver;       // what it had passes to the saver (whose descriptor shares the open file)
};

// Waits for the lock; had, it is marked as held and the waiting mark let go at once.
const BlockingCall kTakeLock{
    [](int fd, off_t mark) {
      int result;
      do result = ::flock(fd, LOCK_EX);
      while (result != 0 && errno == EINTR);
      const int error = result == 0 ? 0 : errno;
      if (error == 0) Mark(fd, F_RDLCK, kHoldingByte);
      Mark(fd, F_UNLCK, mark);
      return error;
    },
    // Let go before the close: a descriptor of the same open file may live on elsewhere.
    [](int fd, off_t) {
      Mark(fd, F_UNLCK, kHoldingByte);
      ::flock(fd, LOCK_UN);
    },
    true};

// Waits until the mark is let go.
const BlockingCall kAwaitMarkGone{[](int fd, off_t mark) { return Mark(fd, F_WRLCK, mark, true); },
                                  [](int fd, off_t mark) { Mark(fd, F_UNLCK, mark); }, false};

// Makes `c` on `fd` (which the helper thread then owns) in a helper thread, and waits for it
// on a condition until `deadline`: all of it waits in the kernel, and no signal is sent (the
// process's signal handlers and masks are none of this code's business). True when the call
// ended in time, `error` its errno; false when it did not: the wait is recorded as given up
// (`givingUp` run first), and the helper lets go what the call gets, then ends. Throws
// std::system_error where no thread can be had.
bool AwaitInHelper(RecordedFd fd, const BlockingCall& c, off_t mark, const LockFileKey& key, Wait wait,
                   std::chrono::steady_clock::time_point deadline, int& error,
                   const std::function<void()>& givingUp = [] {}) {
  auto handover = std::make_shared<Handover>();
  const int helperFd = fd.get();
  std::thread([handover, c, mark, fd = std::move(fd)]() mutable {
    const int result = c.call(fd.get(), mark);
    if (result == 0 && !c.forTheSaver) c.letGo(fd.get(), mark);
    if (!handover->Finish(result) && result == 0 && c.forTheSaver) c.letGo(fd.get(), mark);
    fd.reset();
  }).detach();
  return handover->Await(deadline, error, [&] {
    givingUp();
    LockDescriptors::Get().GiveUp(helperFd, key, wait);  // before the helper, which needs the handover, ends
  });
}

// How long a saver that finds others marked as waiting lets the first of them go first.
constexpr std::chrono::milliseconds kTurn{50};

}  // namespace

// Savers take turns. The kernel serves the requests that wait for a flock in turn, but a lock
// let go is free until the first waiter runs, and a saver that asks in that moment (typically
// the one that let it go, saving again) would have it first. So a saver marks itself while it
// waits, the one that has the lock marks that too, and a saver that finds others marked as
// waiting while no one is marked as holding lets the longest waiting have the lock first: it
// waits for that one's mark to go (let go once it has the lock), up to kTurn, before it asks
// for the lock like any waiter, keeping what it gets. A marked saver that does not run
// (stopped: its request leaves the kernel's queue) holds no one up longer than that; a
// holder of another program, which marks nothing, costs that much too.
SaveLock::SaveLock(const Place& place, int waitMs) : place_(place), file_(place.Path()), waitMs_(waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
  lockName_ = LockNameOf(place);
  lockPath_ = place.folder + lockName_;
  // A lock file removed or replaced while this save waited is no one's lock any more: the
  // next saver makes a new one. So the save takes the lock again under that name.
  for (;;) {
    fd_ = OpenLockFile(place, lockName_, key_);
    Take(deadline);
    struct stat st;
    if (::fstatat(place.dir.get(), lockName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == key_.dev &&
        st.st_ino == key_.ino)
      break;
    Mark(fd_.get(), F_UNLCK, kHoldingByte);
    ::flock(fd_.get(), LOCK_UN);
    if (std::chrono::steady_clock::now() >= deadline)
      Fail("its lock file '" + lockPath_ + "' was removed or replaced each time this save took it, for all of the " +
           std::to_string(waitMs_) + " ms this save waited");
  }
  Mark(fd_.get(), F_RDLCK, kHoldingByte);
}

SaveLock::~SaveLock() {
  Mark(fd_.get(), F_UNLCK, kHoldingByte);
  ::flock(fd_.get(), LOCK_UN);
}

void SaveLock::Take(std::chrono::steady_clock::time_point deadline) {
  // Others wait while the lock is free: it was let go, and the first of them has not run yet.
  if (MarkOfOthers(fd_.get(), kHoldingByte, 1) < 0) {
    const off_t first = MarkOfOthers(fd_.get(), kWaitingFrom, 0);
    if (first >= 0) AwaitTheirTurns(std::min(deadline, std::chrono::steady_clock::now() + kTurn), first);
  }
  LockDescriptors& fds = LockDescriptors::Get();
  for (;;) {
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(errno));
    const bool givenUpBlocks = fds.AnyGivenUp(key_, Wait::Lock);
    if (!givenUpBlocks && std::chrono::steady_clock::now() < deadline) {
      AwaitLock(deadline);
      return;
    }
    // A wait given up on still blocks: this save waits for it to end instead of adding
    // another, then tries again.
    if (!givenUpBlocks || !fds.AwaitNoneGivenUp(key_, Wait::Lock, deadline)) Fail(HeldAllTheTime());
  }
}

// Waits, up to `until`, for the waiting mark at `mark` to go (let go once its saver has the
// lock): a write lock of the marked byte, through an open file of its own, is had then.
void SaveLock::AwaitTheirTurns(std::chrono::steady_clock::time_point until, off_t mark) {
  LockDescriptors& fds = LockDescriptors::Get();
  if (fds.AnyGivenUp(key_, Wait::Marks)) {
    fds.AwaitNoneGivenUp(key_, Wait::Marks, until);
    return;
  }
  RecordedFd fd = fds.Open(place_.dir.get(), lockName_.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
  struct stat st;
  if (!fd || ::fstat(fd.get(), &st) != 0 || st.st_dev != key_.dev || st.st_ino != key_.ino) return;
  int error = 0;
  try {
    AwaitInHelper(std::move(fd), kAwaitMarkGone, mark, key_, Wait::Marks, until, error);
  } catch (const std::exception&) {  // no thread: the turns are not waited for
  }
}

// The lock is had for this saver's descriptor, which shares its open file with the helper's.
void SaveLock::AwaitLock(std::chrono::steady_clock::time_point deadline) {
  RecordedFd fd = LockDescriptors::Get().Duplicate(fd_);
  if (!fd) Fail("cannot wait for its lock '" + lockPath_ + "': " + ErrnoText(errno));
  const off_t mark = WaitingByte();
  Mark(fd_.get(), F_RDLCK, mark);  // where it cannot be set, this saver waits unmarked
  const auto unmark = [&] { Mark(fd_.get(), F_UNLCK, mark); };
  int error = 0;
  bool ended = false;
  try {
    ended = AwaitInHelper(std::move(fd), kTakeLock, mark, key_, Wait::Lock, deadline, error, unmark);
  } catch (const std::exception& e) {
    unmark();
    Fail("cannot wait for its lock '" + lockPath_ + "': " + e.what());
  }
  if (!ended) Fail(HeldAllTheTime());
  if (error != 0) Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(error));
}

void SaveLock::Fail(const std::string& why) { throw IniError("cannot save '" + file_ + "': " + why); }

std::string SaveLock::HeldAllTheTime() const {
  return "its lock '" + lockPath_ + "' was held by other saves for all of the " + std::to_string(waitMs_) +
         " ms this save waited";
}

}  // namespace host::ini
