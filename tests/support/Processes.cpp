/*
 * Forks children that report to the parent through two pipes, and gives those children ways to
 * restrict themselves: dropped rights, system-call filters and a private mount. One pipe marks
 * moments with single bytes and the other carries text; the end of the text pipe also tells Wait
 * that the child is gone. status_ stays negative until the child is reaped, which keeps Kill, Wait
 * and the destructor from acting on a pid twice. The restricting functions change the calling
 * process itself, so they belong in the child's body.
 */
#include "Processes.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <future>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A pipe may take only part of the data, so the rest is offered again; an error ends the loop
// without a report.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::function<int(ChildProcess&)>& body) {
  if (::pipe2(signalPipe_, O_CLOEXEC) != 0 || ::pipe2(textPipe_, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    CloseFd(signalPipe_[0]);
    CloseFd(textPipe_[0]);
    int code = 99;
    try {
      code = body(*this);
    } catch (...) {
    }
    ::_exit(code);
  }
  // Were the parent to keep its write ends, the pipes would stay open after the child's end, and
  // neither AwaitSignal nor Wait would see the end of file.
  CloseFd(signalPipe_[1]);
  CloseFd(textPipe_[1]);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && status_ < 0) Kill();
  CloseFd(signalPipe_[0]);
  CloseFd(textPipe_[0]);
}

void ChildProcess::Signal() { WriteAll(signalPipe_[1], "!", 1); }

void ChildProcess::Send(const std::string& text) { WriteAll(textPipe_[1], text.data(), text.size()); }

bool ChildProcess::AwaitSignal(int timeoutMs) {
  pollfd p{signalPipe_[0], POLLIN, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char c = 0;
    // A child that has ended also wakes poll; read then returns 0, hence false. Each success
    // consumes one byte, so signals sent earlier queue up.
    return ::read(signalPipe_[0], &c, 1) == 1;
  }
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || status_ >= 0) return;
  ::kill(pid_, SIGKILL);
  Wait();
}

int ChildProcess::Wait(int timeoutMs) {
  if (status_ >= 0) return status_;
  // The text pipe ends when the child does.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool killed = false;
  char buf[4096];
  // Draining the pipe while waiting lets a child that sends more than the pipe holds finish its
  // write.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{textPipe_[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, killed ? -1 : static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      ::kill(pid_, SIGKILL);
      killed = true;
      continue;
    }
    const ssize_t n = ::read(textPipe_[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received_.append(buf, static_cast<size_t>(n));
  }
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  // Exit code 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return status_;
}

bool DropRootPrivileges(const std::vector<gid_t>& groups) {
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    // Groups go first and the user last: once setuid has given up root, the other two calls would
    // be refused.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      return false;
    ::prctl(PR_SET_DUMPABLE, 1);  // keeps /proc/self readable for the sanitizers
  }
  return ::geteuid() != 0 && ::getuid() != 0;
}

namespace {

// Installs, for this thread and the threads it starts from here on, a filter that takes
// `action` for the calls of `nr` (with `flags` non-zero, only those whose argument `arg` has one
// of those bits set) and lets every other call be made. The descriptor of its listener where
// the action notifies one, else 0; -1 where the process may not install it.
int InstallFilter(long nr, __u32 action, unsigned arg, unsigned long flags) {
#if defined(__x86_64__)
  constexpr __u32 kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr __u32 kArch = AUDIT_ARCH_AARCH64;
#else
  constexpr __u32 kArch = 0;  // not known here: refused below
#endif
  if (kArch == 0 || arg >= 6) return -1;
  // The low word of an argument: the flags of the calls asked for here fit in it.
  const __u32 argument = static_cast<__u32>(offsetof(seccomp_data, args) + arg * sizeof(__u64));
  // Each jump skips one instruction on a match and otherwise falls into the ALLOW below it. The
  // architecture is tested first because call numbers differ between architectures.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nr), 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  if (flags != 0) {
    // For arg 2 the word is read at offset 16 + 2 * 8 = 32; with flags 3, a value of 2 matches and
    // 4 is let through.
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, static_cast<__u32>(flags), 1, 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // Without this the kernel refuses a filter from a process lacking CAP_SYS_ADMIN.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  const unsigned listen = action == SECCOMP_RET_USER_NOTIF ? SECCOMP_FILTER_FLAG_NEW_LISTENER : 0;
  return static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, listen, &program));
}

}  // namespace

bool OnSystemCall(long nr, int error, unsigned arg, unsigned long flags) {
  const rlimit noCore{0, 0};
  if (::setrlimit(RLIMIT_CORE, &noCore) != 0) return false;
  return InstallFilter(nr,
                       error != 0 ? SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA)
                                  : SECCOMP_RET_KILL_PROCESS,
                       arg, flags) == 0;
}

bool BeforeSystemCall(long nr, const std::function<void(const SystemCallArguments&)>& act) {
  // The thread that acts is started before the filter, so that its own calls are let be.
  std::promise<int> listener;
  std::thread([act, listening = listener.get_future()]() mutable {
    // Blocks until the filter is in place or has failed; a -1 makes the first ioctl fail, and the
    // thread ends.
    const int fd = listening.get();
    for (;;) {
      // The kernel rejects a receive buffer that is not zeroed, so each round starts with a new
      // one.
      seccomp_notif call{};
      if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
        if (errno == EINTR) continue;
        return;
      }
      SystemCallArguments args;
      std::copy(std::begin(call.data.args), std::end(call.data.args), args.begin());
      act(args);
      // CONTINUE requires the error and value fields to be zero, which the braces give; the id
      // names the waiting call.
      seccomp_notif_resp go{};
      go.id = call.id;
      go.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &go);
    }
  }).detach();
  const int fd = InstallFilter(nr, SECCOMP_RET_USER_NOTIF, 0, 0);
  listener.set_value(fd);
  return fd > 0;
}

bool MountPrivateTmpfs(const std::string& folder, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Mounts made here stay in this namespace.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // The open mode lets a child that drops root afterwards still write here; 65536 bytes give
  // "size=65536,mode=0777".
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool RemountReadOnly(const std::string& folder) {
  // Fails while a file there is open for writing.
  return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace testing_support
