// Child processes for tests that need several processes at once, a process killed at a
// chosen moment (or a system call of it made to fail), a process without root's rights, or a small file system of its own.
#pragma once
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A forked child of the test process. It runs `body`, whose result is its exit code (99 when
// the body throws); it ends with _exit, so nothing of the test framework runs in it after.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int(ChildProcess&)>& body);
  ~ChildProcess();  // a child still running is killed and reaped
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // In the child: tells the parent that a moment has come; sends the parent a text.
  void Signal();
  void Send(const std::string& text);

  // In the parent: waits for the child's signal; false when the child ended first or the
  // time ran out.
  bool AwaitSignal(int timeoutMs = 20000);
  // In the parent: ends the child at once (SIGKILL) and reaps it.
  void Kill();
  // In the parent: waits for the child to end, killing it (SIGKILL) when it has not within
  // `timeoutMs`; its exit code, or 128 + the signal that ended it.
  int Wait(int timeoutMs = 120000);
  // In the parent, after Wait: everything the child sent.
  const std::string& Received() const { return received_; }

 private:
  pid_t pid_ = -1;
  int signalPipe_[2] = {-1, -1};
  int textPipe_[2] = {-1, -1};
  int status_ = -1;
  std::string received_;
};

// In a child running as root: becomes the user "nobody", in its own group and the
// supplementary `groups`, so that file permissions hold for it. True when the process is not
// root afterwards (also when it never was).
bool DropRootPrivileges(const std::vector<gid_t>& groups = {});

// In a child: from here on the system call `nr` kills the process on entry, before the call is
// made, as SIGKILL would (nothing of the process runs after; it ends by SIGSYS, with no core
// file); or, with `error` non-zero, fails with that errno, not made. With `flags` non-zero only
// a call whose argument `arg` has one of those bits set. False when the process may not do that.
bool OnSystemCall(long nr, int error = 0, unsigned arg = 0, unsigned long flags = 0);

// The arguments of a system call, as the system passed them.
using SystemCallArguments = std::array<std::uint64_t, 6>;

// In a child: from here on each call of `nr` by this thread (and the threads it starts) waits,
// before it is made, until `act` has run with its arguments on a thread of its own; then it is
// made. A pointer among them points into this process. False when the process may not do that.
bool BeforeSystemCall(long nr, const std::function<void(const SystemCallArguments&)>& act);

// In a child: a mount namespace of its own with a tmpfs of `bytes` on `folder` (which must
// exist); false when the process may not do that.
bool MountPrivateTmpfs(const std::string& folder, std::size_t bytes);
// In a child, after MountPrivateTmpfs: makes that tmpfs read-only.
bool RemountReadOnly(const std::string& folder);

}  // namespace testing_support
