// The save lock seen from other processes: savers that do not run, forked children, turns,
// the lock file's permissions, and the links and groups a save meets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/IniFile.h"
#include "support/Processes.h"
#include "support/TestSupport.h"

using host::IniError;
using host::TIniFile;
using testing_support::ChildProcess;
using testing_support::TempDir;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Sets how long a save waits for the lock, in this process, for the scope.
struct LockWait {
  explicit LockWait(int ms) { TIniFile::SetLockWaitMilliseconds(ms); }
  ~LockWait() { TIniFile::SetLockWaitMilliseconds(5000); }
};

// One save of "k" in section "A": "saved", or the error.
std::string Save(const std::string& path, const std::string& value) {
  try {
    TIniFile(path).WriteString("A", "k", value);
    return "saved";
  } catch (const IniError& e) {
    return e.what();
  }
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Stat {
  ino_t ino = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  bool operator==(const Stat&) const = default;
};

Stat StatOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The lines of the system's table of file locks about the file of inode `ino`; `blocked`:
// only the requests that wait.
std::vector<std::string> LocksOn(ino_t ino, bool blocked = false) {
  const std::string onFile = ":" + std::to_string(ino) + " ";
  std::ifstream locks("/proc/locks");
  std::vector<std::string> lines;
  for (std::string line; std::getline(locks, line);)
    if (line.find(onFile) != std::string::npos && (!blocked || line.find("->") != std::string::npos))
      lines.push_back(line);
  return lines;
}

// Waits until a request blocked on the file of inode `ino` shows; false when none ever did.
bool AwaitBlockedRequest(ino_t ino) {
  for (int look = 0; look < 30000; ++look) {
    if (!LocksOn(ino, true).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Waits until every thread of process `pid` is stopped (a stop signal is taken by each thread
// some time after kill returns); false when one never was.
bool AwaitStopped(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (int look = 0; look < 30000; ++look) {
    bool all = true, any = false;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::ifstream in(task.path() / "stat");
      std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const size_t name = stat.rfind(')');
      const char state = name != std::string::npos && name + 2 < stat.size() ? stat[name + 2] : '?';
      any = true;
      all = all && (state == 'T' || state == 't');
    }
    if (any && all && !error) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A child that holds the lock of `lockPath` as another program would, until killed.
int HoldLock(const std::string& lockPath, ChildProcess& self) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
  self.Signal();
  for (;;) ::pause();
}

// A process that idles until killed (or for two minutes at most). It lets go of the pipes it
// inherited, so that no one waiting for them to close waits for it; every other descriptor it
// keeps.
int Idle(ChildProcess&) {
  for (int fd = 3; fd < 1024; ++fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) ::close(fd);
  }
  ::alarm(120);
  for (;;) ::pause();
}

// In a child: starts an idle grandchild and sends its process id.
void ForkIdle(ChildProcess& self) {
  auto* idle = new ChildProcess(Idle);  // lives on when this process is killed
  self.Send(std::to_string(idle->pid()));
}

// Savers that do not run and children that live on hold no save up once the lock is free:
// a waiter stopped while it waits; a child forked by a process one of whose threads waits for
// the lock, the process then killed; a child forked during a save, the saver then killed.
// Each time the next two saves here go through (within a bound far below the default wait),
// and once the stopped waiter is gone no process holds or wants a lock of the lock file, though
// the children still live.
TEST(IniSaveLock, AWaiterOrChildThatDoesNotRunHoldsNoSaveUp) {
  struct Situation {
    std::vector<std::unique_ptr<ChildProcess>> processes;
    pid_t stopped = 0;                // a waiter stopped, killed before the table is looked at
    std::vector<pid_t> children;      // grandchildren that live on, killed at the end
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const std::string& lockPath, ino_t lockIno, Situation&)> make;
  };
  const auto holder = [](const std::string& lockPath, Situation& s) {
    s.processes.push_back(std::make_unique<ChildProcess>([&](ChildProcess& self) { return HoldLock(lockPath, self); }));
    return s.processes.back()->AwaitSignal();
  };
  const Case cases[] = {
      {"a waiter stopped while it waits",
       [&](const std::string& path, const std::string& lockPath, ino_t lockIno, Situation& s) {
         ASSERT_TRUE(holder(lockPath, s));
         auto waiter = std::make_unique<ChildProcess>([&](ChildProcess&) {
           TIniFile::SetLockWaitMilliseconds(60000);
           return Save(path, "waiter") == "saved" ? 0 : 1;
         });
         ASSERT_TRUE(AwaitBlockedRequest(lockIno));
         ASSERT_EQ(::kill(waiter->pid(), SIGSTOP), 0);
         s.stopped = waiter->pid();
         // Not before it stopped: a waiter still running when the holder lets go may take the
         // lock, and then stop holding it.
         ASSERT_TRUE(AwaitStopped(waiter->pid()));
         // Stopped, its request left the system's queue; its waiting mark stays.
         ASSERT_EQ(LocksOn(lockIno, true), std::vector<std::string>{});
         s.processes.front()->Kill();  // the holder lets go
         s.processes.push_back(std::move(waiter));
       }},
      {"a child forked while a thread waits, its parent then killed",
       [&](const std::string& path, const std::string& lockPath, ino_t lockIno, Situation& s) {
         ASSERT_TRUE(holder(lockPath, s));
         ChildProcess parent([&](ChildProcess& self) {
           TIniFile::SetLockWaitMilliseconds(60000);
           std::thread([&] { Save(path, "parent"); }).detach();
           if (!AwaitBlockedRequest(lockIno)) return 1;
           ForkIdle(self);
           self.Signal();
           for (;;) ::pause();
         });
         ASSERT_TRUE(parent.AwaitSignal());
         parent.Kill();
         s.children.push_back(std::stoi(parent.Received()));
         s.processes.front()->Kill();
       }},
      {"a saver killed during its save while a child it forked lives",
       [&](const std::string& path, const std::string&, ino_t, Situation& s) {
         ChildProcess saver([&](ChildProcess& self) {
           TIniFile::SetBeforeReplaceHook([&](const std::string&) {
             ForkIdle(self);
             self.Signal();
             for (;;) ::pause();
           });
           return Save(path, "killed") == "saved" ? 0 : 1;
         });
         ASSERT_TRUE(saver.AwaitSignal());
         saver.Kill();
         s.children.push_back(std::stoi(saver.Received()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("a.ini"), lockPath = dir.file(".a.ini.lock");
    dir.write("a.ini", "[A]\nk=0\n");
    ASSERT_EQ(Save(path, "1"), "saved");  // makes the lock file
    const ino_t lockIno = StatOf(lockPath).ino;
    Situation s;
    c.make(path, lockPath, lockIno, s);
    {
      LockWait wait(2500);
      EXPECT_EQ(Save(path, "2"), "saved");
      EXPECT_EQ(Save(path, "3"), "saved");
    }
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=3\n");
    if (s.stopped != 0) {
      ::kill(s.stopped, SIGKILL);
      ::kill(s.stopped, SIGCONT);
      for (auto& p : s.processes) p->Wait();
    }
    // A lock the dead or stopped left behind, or one the children took over, would show here.
    std::vector<std::string> left;
    for (int look = 0; look < 5000; ++look) {
      left = LocksOn(lockIno);
      if (left.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(left, std::vector<std::string>{});
    for (const pid_t child : s.children) {
      EXPECT_EQ(::kill(child, 0), 0) << "the child " << child << " ended too soon";
      ::kill(child, SIGKILL);
    }
  }
}

// The first CPU this process may run on.
int FirstCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) return cpu;
  return 0;
}

bool RunOnlyOn(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

// Savers take turns: a saver that lets the lock go and saves again at once waits for the saver
// that was already waiting. The waiter, seen blocked in the system's table of locks, runs on
// the same CPU as the saver, which runs at a real-time priority where it may (else the waiter
// at the lowest), so it cannot take the lock before the saver's next attempt does: without
// turns the saver would save twice before it. A waiter at the lowest priority may not run for
// long on a busy machine, longer than a saver lets the longest waiting go first: it does so
// only where it must.
TEST(IniSaveLock, ASaverThatSavesAgainAtOnceWaitsForTheOneThatWaited) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  dir.write("a.ini", "[A]\nk=0\n");
  ASSERT_EQ(Save(path, "first"), "saved");
  const ino_t lockIno = StatOf(dir.file(".a.ini.lock")).ino;
  const int cpu = FirstCpu();
  int go[2];
  ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
  ChildProcess saver([&](ChildProcess& self) {
    if (!RunOnlyOn(cpu)) return 3;
    // Where it may (root), the saver runs ahead of every ordinary process on that CPU too, so
    // that the waiter cannot run while the saver does.
    sched_param realTime{1};
    ::sched_setscheduler(0, SCHED_FIFO, &realTime);
    TIniFile::SetLockWaitMilliseconds(60000);
    int saves = 0;
    TIniFile::SetBeforeReplaceHook([&](const std::string&) {
      if (saves++ > 0) return;
      self.Signal();  // holds the lock until told to go on
      char c;
      while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
      }
    });
    const std::string first = Save(path, "saver's first"), second = Save(path, "saver's second");
    self.Send(first + "\n" + second + "\n");
    return 0;
  });
  ::close(go[0]);
  ASSERT_TRUE(saver.AwaitSignal());
  const bool saverRealTime = ::sched_getscheduler(saver.pid()) == SCHED_FIFO;
  ChildProcess waiter([&](ChildProcess& self) {
    sched_param idle{};
    if (!RunOnlyOn(cpu) || (!saverRealTime && ::sched_setscheduler(0, SCHED_IDLE, &idle) != 0)) return 3;
    TIniFile::SetLockWaitMilliseconds(60000);
    self.Send(Save(path, "waiter's") + "\n");
    return 0;
  });
  ASSERT_TRUE(AwaitBlockedRequest(lockIno));
  ASSERT_EQ(::write(go[1], "!", 1), 1);
  ::close(go[1]);
  EXPECT_EQ(saver.Wait(), 0);
  EXPECT_EQ(waiter.Wait(), 0);
  EXPECT_EQ(saver.Received(), "saved\nsaved\n");
  EXPECT_EQ(waiter.Received(), "saved\n");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=saver's second\n") << "the saver saved twice before the waiter";
}

// Runs `body` in a child that is the user "nobody" (also in the supplementary `groups`); its
// result is sent back. The child's status: 0, or 1 where root cannot become that user here.
int AsNobody(const std::function<std::string()>& body, std::string& seen, const std::vector<gid_t>& groups = {}) {
  ChildProcess child([&](ChildProcess& self) {
    if (!testing_support::DropRootPrivileges(groups)) return 1;
    self.Send(body());
    return 0;
  });
  const int status = child.Wait();
  seen = child.Received();
  return status;
}

// "a.ini" of that owner, group and mode, holding "k=0" in section A, in a folder all may
// write; its path.
std::string FileOf(const TempDir& dir, uid_t uid, gid_t gid, mode_t mode) {
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  dir.write("a.ini", "[A]\nk=0\n");
  const std::string path = dir.file("a.ini");
  EXPECT_EQ(::chown(path.c_str(), uid, gid), 0);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  return path;
}

// The lock file is the file's owner's alone. Root's save under a strict umask makes it the
// owner's with mode 0600: the owner can lock it, and no other user can open it, neither one in
// a group that may write the file (only the owner or root can finish a save, so such a user
// could only hold the owner up). That user's save is refused before it makes or takes a lock.
TEST(IniSaveLock, TheLockFileIsTheOwnersAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  struct Case {
    const char* what;
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };
  const Case cases[] = {
      {"root's private file", 0, 0, 0600},
      {"root's file that all may read", 0, 0, 0644},
      {"root's file that its group (the user's) may write", 0, kNogroup, 0664},
      {"root's file that all may write", 0, 0, 0666},
      {"a user's private file", kNobody, kNogroup, 0600},
      {"a user's file that all may write", kNobody, 0, 0666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = FileOf(dir, c.uid, c.gid, c.mode), lockPath = dir.file(".a.ini.lock");
    std::string seen;
    if (c.uid != kNobody) {
      if (AsNobody([&] { return Save(path, "user"); }, seen) == 1)
        GTEST_SKIP() << "root cannot become another user here";
      EXPECT_EQ(seen, "cannot save '" + path +
                          "': it belongs to user 0, and only its owner or root may save it (this process's user is "
                          "65534)");
      EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"a.ini"});
    }
    const mode_t umask = ::umask(077);
    EXPECT_EQ(Save(path, "root"), "saved");
    ::umask(umask);
    const Stat lock = StatOf(lockPath);
    EXPECT_EQ(lock.uid, c.uid);
    EXPECT_EQ(lock.mode, 0600u);
    AsNobody(
        [&] {
          const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0) return std::string(std::strerror(errno));
          const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
          ::close(fd);
          return std::string(locked ? "locked" : "not locked");
        },
        seen);
    EXPECT_EQ(seen, c.uid == kNobody ? "locked" : std::strerror(EACCES));
    if (c.uid == kNobody) {
      AsNobody([&] { return Save(path, "user"); }, seen);
      EXPECT_EQ(seen, "saved");
      EXPECT_EQ(dir.read("a.ini"), "[A]\nk=user\n");
    }
  }
  // A user whose umask takes its own rights still makes a lock it can open at its next save.
  TempDir dir;
  const std::string path = FileOf(dir, kNobody, kNogroup, 0644);
  std::string seen;
  const auto twoSaves = [&] {
    ::umask(0277);
    const std::string first = Save(path, "1");
    return first + "\n" + Save(path, "2") + "\n";
  };
  if (AsNobody(twoSaves, seen) == 1) GTEST_SKIP() << "root cannot become another user here";
  EXPECT_EQ(seen, "saved\nsaved\n");
  EXPECT_EQ(StatOf(dir.file(".a.ini.lock")).mode, 0600u);
  EXPECT_EQ(StatOf(path).mode, 0644u);
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=2\n");
}

// What a save finds at its lock file's name is used only where it is a plain file of one link
// that belongs to the file's owner (to the saver, for a file not there yet); anything else is
// refused with a message that names it, its owner and its link count, and nothing is touched:
// not the file, not what stands at the lock's name (a third user's file that a user who may
// write it hard-linked there, in the user's folder or a sticky shared one, among them). A lock
// of the owner's left wider by an older save is narrowed, and used.
TEST(IniSaveLock, OnlyTheOwnersOwnLockFileOfOneLinkIsUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  namespace fs = std::filesystem;
  constexpr uid_t kThird = 1234;
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t fileOwner;  // kNoFile: no file yet
    std::function<void(const TempDir&)> plant;  // what stands at f/.a.ini.lock
    bool userSaves;                             // "nobody" saves; else root
    uid_t lockOwner;                            // of a refused lock; kSaved: saved
    int links;
  };
  constexpr uid_t kNoFile = static_cast<uid_t>(-2), kSaved = static_cast<uid_t>(-2);
  const auto thirdLinked = [](const TempDir& d) {
    ASSERT_EQ(::link(d.file("third/t.txt").c_str(), d.file("f/.a.ini.lock").c_str()), 0);
  };
  const auto lockOf = [](uid_t owner, mode_t mode) {
    return [owner, mode](const TempDir& d) {
      d.write("f/.a.ini.lock", "");
      ASSERT_EQ(::chown(d.file("f/.a.ini.lock").c_str(), owner, owner), 0);
      ASSERT_EQ(::chmod(d.file("f/.a.ini.lock").c_str(), mode), 0);
    };
  };
  const auto linkedTwice = [&](const TempDir& d) {
    lockOf(kNobody, 0600)(d);
    ASSERT_EQ(::link(d.file("f/.a.ini.lock").c_str(), d.file("f/other").c_str()), 0);
  };
  const Case cases[] = {
      {"a third user's file linked in the user's folder, root saves", 0755, kNobody, kNobody, thirdLinked, false,
       kThird, 2},
      {"a third user's file linked in the user's folder, the user saves", 0755, kNobody, kNobody, thirdLinked, true,
       kThird, 2},
      {"a third user's file linked in a sticky shared folder, root saves its file", 01777, 0, 0, thirdLinked, false,
       kThird, 2},
      {"the owner's lock with a second link", 0755, kNobody, kNobody, linkedTwice, true, kNobody, 2},
      {"root's lock of a file since given to the user, the user saves", 0777, 0, kNobody, lockOf(0, 0600), true, 0, 1},
      {"root's lock of a file since given to the user, root saves", 0777, 0, kNobody, lockOf(0, 0600), false, 0, 1},
      {"root's lock of a file not there yet, in a sticky folder, the user saves", 01777, 0, kNoFile, lockOf(0, 0600),
       true, 0, 1},
      {"the owner's lock left wider by an older save, the owner saves", 0755, kNobody, kNobody,
       lockOf(kNobody, 0666), true, kSaved, 1},
      {"the owner's lock left wider by an older save, root saves", 0755, kNobody, kNobody, lockOf(kNobody, 0660),
       false, kSaved, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::create_directory(dir.file("f"));
    ASSERT_EQ(::chown(dir.file("f").c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(dir.file("f").c_str(), c.folderMode), 0);
    fs::create_directory(dir.file("third"));
    dir.write("third/t.txt", "the third user's\n");
    for (const char* name : {"third", "third/t.txt"}) ASSERT_EQ(::chown(dir.file(name).c_str(), kThird, kThird), 0);
    ASSERT_EQ(::chmod(dir.file("third/t.txt").c_str(), 0666), 0);
    const std::string path = dir.file("f/a.ini"), lockPath = dir.file("f/.a.ini.lock");
    if (c.fileOwner != kNoFile) {
      dir.write("f/a.ini", "[A]\nk=0\n");
      ASSERT_EQ(::chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
      ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    c.plant(dir);
    const Stat file = StatOf(path), lock = StatOf(lockPath), third = StatOf(dir.file("third/t.txt"));
    const std::vector<std::string> listing = Listing(dir.file("f"));
    const auto save = [&] {
      std::string seen;
      if (!c.userSaves) return Save(path, "1");
      if (AsNobody([&] { return Save(path, "1"); }, seen) == 1) return std::string("root cannot become another user");
      return seen;
    };
    const std::string seen = save();
    if (seen == "root cannot become another user") GTEST_SKIP() << "root cannot become another user here";
    if (c.lockOwner == kSaved) {
      EXPECT_EQ(seen, "saved");
      EXPECT_EQ(dir.read("f/a.ini"), "[A]\nk=1\n");
      const Stat after = StatOf(lockPath);
      EXPECT_EQ(after.ino, lock.ino);
      EXPECT_EQ(after.uid, lock.uid);
      EXPECT_EQ(after.mode, 0600u);
      continue;
    }
    const uid_t owner = c.fileOwner == kNoFile ? kNobody : c.fileOwner;
    EXPECT_EQ(seen, "cannot save '" + path + "': its lock file '" + lockPath + "' is a plain file of user " +
                        std::to_string(c.lockOwner) + " with " + std::to_string(c.links) +
                        (c.links == 1 ? " link" : " links") + "; only a plain file of one link that belongs to " +
                        (c.fileOwner == kNoFile ? "this process's user (" : "the file's owner (user ") +
                        std::to_string(owner) +
                        ") is used, and this one is left as it is. A lock file goes with its file: an administrator "
                        "who gives the file to another user gives its lock file too; one that is not the owner's may "
                        "be removed while no save runs");
    EXPECT_EQ(StatOf(path), file);
    EXPECT_EQ(StatOf(lockPath), lock);
    EXPECT_EQ(StatOf(dir.file("third/t.txt")), third);
    EXPECT_EQ(dir.read("third/t.txt"), "the third user's\n");
    EXPECT_EQ(Listing(dir.file("f")), listing);
    // Removed while no save runs, as the message says, the lock is made anew, the owner's.
    ASSERT_EQ(::unlink(lockPath.c_str()), 0);
    EXPECT_EQ(save(), "saved");
    EXPECT_EQ(dir.read("f/a.ini"), "[A]\nk=1\n");
    const Stat made = StatOf(lockPath);
    EXPECT_EQ(made.uid, owner);
    EXPECT_EQ(made.mode, 0600u);
    EXPECT_EQ(dir.read("third/t.txt"), "the third user's\n");
  }
}

// A user that owns its file but is not in the file's group saves it all the same: the file
// stays the user's, takes the user's group, and that group gets no more than others have.
TEST(IniSaveLock, AUsersOwnFileInAGroupNotItsOwnIsSavedAsItsOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  struct Case {
    mode_t mode, saved;
  };
  for (const Case& c : {Case{0664, 0644}, Case{0660, 0600}, Case{0640, 0600}, Case{0666, 0666}}) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    const std::string path = FileOf(dir, kNobody, 0, c.mode);
    std::string seen;
    if (AsNobody([&] { return Save(path, "user"); }, seen) == 1)
      GTEST_SKIP() << "root cannot become another user here";
    EXPECT_EQ(seen, "saved");
    const Stat file = StatOf(path);
    EXPECT_EQ(file.uid, kNobody);
    EXPECT_EQ(file.gid, kNogroup);
    EXPECT_EQ(file.mode, c.saved);
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=user\n");
  }
}

// Links to folders are checked as links to files are: one owned by neither the saver nor root
// is followed only to a folder of that link's owner. A user's link to root's private folder
// does not make root's save replace root's file in it: the save is refused naming the link,
// and nothing in that folder is touched. Links of the saver, of root, or of the folder's
// owner lead where they lead.
TEST(IniSaveLock, AFolderLinkOfAnotherUserIsFollowedOnlyToThatUsersOwnFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make links owned by other users here";
  namespace fs = std::filesystem;
  constexpr uid_t kOther = 1234;
  struct Link {
    const char* name;  // in home/
    const char* to;    // "/" at the start: the test folder's absolute path
    uid_t owner;
  };
  struct Case {
    const char* what;
    bool userSaves;  // "nobody" saves; else root
    std::vector<Link> links;
    const char* saved;        // the name saved, in home/
    const char* folder;       // where the file is
    const char* refusedLink;  // in home/; null: saved
  };
  const Case cases[] = {
      {"root, a user's link to root's private folder", false, {{"cfgdir", "/secret", kNobody}}, "cfgdir/a.ini",
       "secret", "cfgdir"},
      {"root, a user's link to the user's folder", false, {{"cfgdir", "/user", kNobody}}, "cfgdir/a.ini", "user",
       nullptr},
      {"root, its own link to a user's folder", false, {{"cfgdir", "../user", 0}}, "cfgdir/a.ini", "user", nullptr},
      {"root, its link to a user's link to root's folder", false,
       {{"cfgdir", "inner", 0}, {"inner", "/secret", kNobody}}, "cfgdir/a.ini", "secret", "inner"},
      {"root, a user's link through root's link to the user's folder", false,
       {{"cfgdir", "inner", kNobody}, {"inner", "/user", 0}}, "cfgdir/a.ini", "user", nullptr},
      {"the user, another user's link to the user's folder", true, {{"cfgdir", "/user", kOther}}, "cfgdir/a.ini",
       "user", "cfgdir"},
      {"the user, its own link to its folder", true, {{"cfgdir", "/user", kNobody}}, "cfgdir/a.ini", "user", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::create_directory(dir.file("home"));
    ASSERT_EQ(::chmod(dir.file("home").c_str(), 0777), 0);
    fs::create_directory(dir.file("secret"));
    ASSERT_EQ(::chmod(dir.file("secret").c_str(), 0700), 0);
    fs::create_directory(dir.file("user"));
    ASSERT_EQ(::chown(dir.file("user").c_str(), kNobody, kNogroup), 0);
    dir.write("secret/a.ini", "[A]\nk=0\n");
    dir.write("user/a.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chown(dir.file("user/a.ini").c_str(), kNobody, kNogroup), 0);
    for (const Link& l : c.links) {
      const std::string to = l.to[0] == '/' ? dir.file(l.to + 1) : l.to;
      fs::create_symlink(to, dir.file(std::string("home/") + l.name));
      ASSERT_EQ(::lchown(dir.file(std::string("home/") + l.name).c_str(), l.owner, l.owner), 0);
    }
    const std::string path = dir.file(std::string("home/") + c.saved);
    const std::string folder = dir.file(c.folder);
    const std::vector<std::string> before = Listing(folder);
    const Stat file = StatOf(folder + "/a.ini");
    std::string seen;
    if (c.userSaves) {
      if (AsNobody([&] { return Save(path, "1"); }, seen) == 1) GTEST_SKIP() << "root cannot become another user here";
    } else {
      seen = Save(path, "1");
    }
    if (c.refusedLink) {
      uid_t owner = 0;
      for (const Link& l : c.links)
        if (std::string(l.name) == c.refusedLink) owner = l.owner;
      EXPECT_EQ(seen, "cannot save '" + path + "': the symbolic link '" + dir.file(std::string("home/") + c.refusedLink) +
                          "' is owned by user " + std::to_string(owner) + ", neither this process's user (" +
                          std::to_string(c.userSaves ? kNobody : 0) + ") nor the owner (" +
                          std::to_string(StatOf(folder).uid) + ") of the folder '" + folder +
                          "/' it leads to; it is not followed");
      EXPECT_EQ(dir.read(std::string(c.folder) + "/a.ini"), "[A]\nk=0\n");
      EXPECT_EQ(StatOf(folder + "/a.ini").ino, file.ino);
      EXPECT_EQ(Listing(folder), before);
    } else {
      EXPECT_EQ(seen, "saved");
      EXPECT_EQ(dir.read(std::string(c.folder) + "/a.ini"), "[A]\nk=1\n");
    }
  }
}

// A lock file removed while a saver waits for it is no one's lock any more: a later saver makes
// a new one and takes it. The waiter, once the old holder lets go, finds the name on the new
// file and waits for its holder, so that what that holder saved is kept. Seen without timing:
// the waiter's request shows blocked on the new lock file, and only then does its holder save.
TEST(IniSaveLock, ASaverWhoseLockFileWasRemovedWhileItWaitedTakesTheNewOne) {
  TempDir dir;
  const std::string path = dir.file("a.ini"), lockPath = dir.file(".a.ini.lock");
  dir.write("a.ini", "[A]\nk=0\n");
  ASSERT_EQ(Save(path, "1"), "saved");  // makes the lock file
  const ino_t oldIno = StatOf(lockPath).ino;
  ChildProcess oldHolder([&](ChildProcess& self) { return HoldLock(lockPath, self); });
  ASSERT_TRUE(oldHolder.AwaitSignal());
  ChildProcess waiter([&](ChildProcess& self) {
    TIniFile::SetLockWaitMilliseconds(60000);
    try {
      TIniFile(path).WriteString("A", "waiter", "1");
      self.Send("saved");
    } catch (const IniError& e) {
      self.Send(e.what());
    }
    return 0;
  });
  ASSERT_TRUE(AwaitBlockedRequest(oldIno));
  // Removed by hand, and made anew by another saver, which holds it and reads the file.
  ASSERT_EQ(::unlink(lockPath.c_str()), 0);
  const int newLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(newLock, 0);
  ASSERT_EQ(::flock(newLock, LOCK_EX), 0);
  const ino_t newIno = StatOf(lockPath).ino;
  const std::string read = dir.read("a.ini");
  oldHolder.Kill();
  // The waiter has the old lock now; it either waits for the new one or saves at once.
  bool blocked = false;
  for (int look = 0; look < 30000 && !blocked; ++look) {
    blocked = !LocksOn(newIno, true).empty();
    if (!blocked && dir.read("a.ini") != read) break;  // it saved under the old lock
    if (!blocked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(blocked) << "the waiter did not wait for the new lock file";
  // The other saver's save: what it read and its key, then the lock let go.
  dir.write("a.ini.new", read + "other=1\n");
  ASSERT_EQ(::rename(dir.file("a.ini.new").c_str(), path.c_str()), 0);
  ::close(newLock);
  EXPECT_EQ(waiter.Wait(), 0);
  EXPECT_EQ(waiter.Received(), "saved");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=1\nother=1\nwaiter=1\n");
  EXPECT_EQ(StatOf(lockPath).ino, newIno);
}

// The output of getfacl for a file, numeric, its name as given.
std::string AccessListOf(const std::string& path) {
  return testing_support::RunCommand("getfacl -n -p '" + path + "' 2>&1");
}

// A save keeps the file's access list: after it, getfacl shows what it showed before, saved by
// the owner or by root, so no named user or group gains or loses access and the group's rights
// stay the group entry's, not the mask's. A file without a list gets none, though the folder's
// default gives new files one. A user's own file in a group the user is not in takes the user's
// group, whose entry then gets no more than others have; the named entries and mask stay.
TEST(IniSaveLock, ASaveKeepsTheFilesAccessList) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  ORVANA_NEEDS_PROGRAM("setfacl");
  ORVANA_NEEDS_PROGRAM("getfacl");
  struct Case {
    const char* what;
    gid_t gid;
    const char* fileAcl;    // setfacl --set on the file; empty: none
    const char* folderAcl;  // setfacl -d --set on the folder; empty: none
    bool userSaves;         // "nobody", the owner, saves; else root
    const char* savedAcl;   // the list after the save, where it changes; null: as before
  };
  const char* named = "u::rw-,u:1234:rw-,g::r--,m::rw-,o::---";
  const Case cases[] = {
      {"a named user, a group that may only read, a wider mask; the owner saves", kNogroup, named, "", true, nullptr},
      {"the same, root saves", kNogroup, named, "", false, nullptr},
      {"a named group and a mask narrower than its entries; root saves", kNogroup,
       "u::rw-,g::rw-,g:1234:rwx,m::r--,o::r--", "", false, nullptr},
      {"no list, in a folder whose default gives one; the owner saves", kNogroup, "", "u::rw-,u:1234:rw-,g::r--,o::---",
       true, nullptr},
      {"a list, in a folder whose default gives another; root saves", kNogroup, named,
       "u::rwx,g:1234:rwx,g::rwx,o::rwx", false, nullptr},
      {"the user's own file in root's group, the group's entry wider than others'; the user saves", 0,
       "u::rw-,u:1234:rw-,g::rw-,m::rw-,o::r--", "", true, "u::rw-,u:1234:rw-,g::r--,m::rw-,o::r--"},
  };
  const auto setfacl = [](const std::string& options, const std::string& list, const std::string& on) {
    return ::system(("setfacl " + options + " '" + list + "' '" + on + "' 2>/dev/null").c_str());
  };
  {
    TempDir probe;
    probe.write("p", "");
    if (setfacl("-m", "u:1234:r", probe.file("p")) != 0)
      GTEST_SKIP() << "the file system of the temporary folders keeps no access lists";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::filesystem::create_directory(dir.file("f"));
    ASSERT_EQ(::chown(dir.file("f").c_str(), kNobody, kNogroup), 0);
    const std::string path = dir.file("f/a.ini"), reference = dir.file("reference");
    dir.write("f/a.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chown(path.c_str(), kNobody, c.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (*c.fileAcl) {
      ASSERT_EQ(setfacl("--set", c.fileAcl, path), 0);
    }
    if (*c.folderAcl) {
      ASSERT_EQ(setfacl("-d --set", c.folderAcl, dir.file("f")), 0);
    }
    std::string expected = AccessListOf(path);
    ASSERT_NE(expected.find("# owner: 65534"), std::string::npos) << expected;
    if (c.savedAcl) {
      // The list the file should have: the same made by setfacl on a file of the user's group.
      dir.write("reference", "");
      ASSERT_EQ(::chown(reference.c_str(), kNobody, kNogroup), 0);
      ASSERT_EQ(setfacl("--set", c.savedAcl, reference), 0);
      expected = AccessListOf(reference);
      expected.replace(expected.find(reference), reference.size(), path);
    }
    std::string seen;
    if (!c.userSaves) {
      seen = Save(path, "1");
    } else if (AsNobody([&] { return Save(path, "1"); }, seen) == 1) {
      GTEST_SKIP() << "root cannot become another user here";
    }
    EXPECT_EQ(seen, "saved");
    EXPECT_EQ(dir.read("f/a.ini"), "[A]\nk=1\n");
    EXPECT_EQ(AccessListOf(path), expected);
  }
}

// A save killed at each system call that makes its lock file leaves the file as it was and no
// lock, or the owner's own of mode 0600, so that the owner's next save and root's go through:
// the lock is made unnamed, given its owner and mode, and only then linked in at its name. Root
// saves the user's file; the user saves it under a umask that takes the user's own rights.
// Where the file system makes no unnamed files (refused here as such a file system refuses
// them) or /proc cannot link one in, the lock is made at its name and set up there: saves go
// through that way too, but a kill in between leaves root's lock, which refuses both next
// saves, or one that the owner cannot open, which refuses the owner's until root's save sets
// its mode.
TEST(IniSaveLock, ASaveKilledWhileMakingItsLockLeavesNoneOrTheOwnersOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  enum Way { kUnnamed, kNoUnnamedFiles, kNoProc };
  constexpr unsigned long kTmpFile = O_TMPFILE & ~O_DIRECTORY, kCreate = O_CREAT;
  constexpr uid_t kNone = static_cast<uid_t>(-1);
  struct Case {
    const char* what;
    bool userSaves;
    Way way;
    long killedAt;        // a system call; 0: the save is killed nowhere
    unsigned long flags;  // of that call's third argument (openat's), where it matters
    uid_t lockOwner;      // of the lock left; kNone: none
    mode_t lockMode;
    const char* ownersNext;  // how the owner's next save ends: "saved", or what its message says of the lock
    const char* rootsNext;
  };
  const char* roots = "is a plain file of user 0 with 1 link; only a plain file of one link that belongs to the "
                      "file's owner (user 65534) is used";
  const Case cases[] = {
      {"root, at the unnamed file's making", false, kUnnamed, SYS_openat, kTmpFile, kNone, 0, "saved", "saved"},
      {"root, at its giving to the owner", false, kUnnamed, SYS_fchown, 0, kNone, 0, "saved", "saved"},
      {"root, at its mode", false, kUnnamed, SYS_fchmod, 0, kNone, 0, "saved", "saved"},
      {"root, at its link", false, kUnnamed, SYS_linkat, 0, kNone, 0, "saved", "saved"},
      {"root, once it is linked in", false, kUnnamed, SYS_flock, 0, kNobody, 0600, "saved", "saved"},
      {"the owner, at the unnamed file's making", true, kUnnamed, SYS_openat, kTmpFile, kNone, 0, "saved", "saved"},
      {"the owner, at its mode", true, kUnnamed, SYS_fchmod, 0, kNone, 0, "saved", "saved"},
      {"the owner, at its link", true, kUnnamed, SYS_linkat, 0, kNone, 0, "saved", "saved"},
      {"the owner, once it is linked in", true, kUnnamed, SYS_flock, 0, kNobody, 0600, "saved", "saved"},
      {"no unnamed files, root not killed", false, kNoUnnamedFiles, 0, 0, kNobody, 0600, "saved", "saved"},
      {"no unnamed files, the owner not killed", true, kNoUnnamedFiles, 0, 0, kNobody, 0600, "saved", "saved"},
      {"no unnamed files, root at the lock's making", false, kNoUnnamedFiles, SYS_openat, kCreate, kNone, 0, "saved",
       "saved"},
      {"no unnamed files, root at its giving to the owner", false, kNoUnnamedFiles, SYS_fchown, 0, 0, 0600, roots,
       roots},
      {"no unnamed files, the owner at its mode", true, kNoUnnamedFiles, SYS_fchmod, 0, kNobody, 0200,
       "cannot be opened: Permission denied", "saved"},
      {"no unnamed files, the owner once it is made", true, kNoUnnamedFiles, SYS_flock, 0, kNobody, 0600, "saved",
       "saved"},
      {"no /proc to link it in, root not killed", false, kNoProc, 0, 0, kNobody, 0600, "saved", "saved"},
      {"no /proc to link it in, the owner not killed", true, kNoProc, 0, 0, kNobody, 0600, "saved", "saved"},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.way == kUnnamed && !dir.TakesUnnamedFiles()) {
      skipped += std::string(c.what) + "; ";
      continue;
    }
    const std::string path = FileOf(dir, kNobody, kNogroup, 0644), lockPath = dir.file(".a.ini.lock");
    const Stat file = StatOf(path);
    ChildProcess saver([&](ChildProcess& self) {
      if (c.userSaves && !testing_support::DropRootPrivileges()) return 3;
      ::umask(c.userSaves ? 0477 : 077);
      const bool set = (c.way != kNoUnnamedFiles ||
                        testing_support::OnSystemCall(SYS_openat, EOPNOTSUPP, 2, kTmpFile)) &&
                       (c.way != kNoProc || testing_support::OnSystemCall(SYS_linkat, ENOENT)) &&
                       (c.killedAt == 0 || testing_support::OnSystemCall(c.killedAt, 0, 2, c.flags));
      if (!set) return 4;
      self.Send(Save(path, "first"));
      return 0;
    });
    const int status = saver.Wait();
    if (status == 3) GTEST_SKIP() << "root cannot become another user here";
    ASSERT_NE(status, 4) << "the system calls cannot be filtered here";
    if (c.killedAt != 0) {
      EXPECT_EQ(status, 128 + SIGSYS);
      EXPECT_EQ(StatOf(path), file);
      EXPECT_EQ(dir.read("a.ini"), "[A]\nk=0\n");
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(saver.Received(), "saved");
      EXPECT_EQ(dir.read("a.ini"), "[A]\nk=first\n");
    }
    if (c.lockOwner == kNone) {
      EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"a.ini"});
    } else {
      EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".a.ini.lock", "a.ini"}));
      EXPECT_EQ(StatOf(lockPath).uid, c.lockOwner);
      EXPECT_EQ(StatOf(lockPath).mode, c.lockMode);
    }
    const auto expect = [&](const std::string& seen, const std::string& next) {
      if (next == "saved") {
        EXPECT_EQ(seen, "saved");
      } else {
        EXPECT_EQ(seen.find("cannot save '" + path + "': its lock file '" + lockPath + "' " + next), 0u) << seen;
      }
    };
    std::string seen;
    AsNobody([&] { return Save(path, "owner"); }, seen);
    expect(seen, c.ownersNext);
    expect(Save(path, "root"), c.rootsNext);
    if (std::string(c.rootsNext) == "saved") {
      EXPECT_EQ(dir.read("a.ini"), "[A]\nk=root\n");
      EXPECT_EQ(StatOf(lockPath).uid, kNobody);
      EXPECT_EQ(StatOf(lockPath).mode, 0600u);
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "the temporary folder takes no unnamed files: not tried: " << skipped;
}

// Whether a call of newfstatat with these arguments looks at a file opened for reading (not by
// path alone) that the name `path` leads to: the look that follows such an open.
bool LooksAtOpen(const testing_support::SystemCallArguments& a, const std::string& path) {
  const int fd = static_cast<int>(a[0]);
  if (*reinterpret_cast<const char*>(a[1]) != '\0' || (::fcntl(fd, F_GETFL) & O_PATH) != 0) return false;
  char to[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), to, sizeof to);
  return n > 0 && std::string(to, static_cast<size_t>(n)) == path;
}

// A save reads the file through one open and takes what the new file keeps, and whose it
// is, from that same open file. A user ("nobody") who may rename in a shared folder where a
// third user keeps a private file exchanges the two names around root's save of the user's
// file: before it and back once root has opened the file to read it (root's look at the open
// file waits here until that is done), before it and left, between root's look at the name and
// its open, or as the new file takes the name. Root reads the third user's bytes or not at all;
// where it does, the new file keeps the third user's owner and mode 0600, so the user can read
// them in no file. The user's own save, a file of the third user's that it may read exchanged
// in between its look and its open, is refused as another user's, and writes nothing. With
// nothing exchanged the user's file is saved as ever, still the user's.
TEST(IniSaveLock, AFileSwappedInAtTheNameIsReadAndKeptAsItIsOrNotReadAtAll) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to other users and act as one here";
  constexpr uid_t kThird = 1234;
  constexpr gid_t kShared = 3000;
  constexpr const char* kSecret = "the third user's secret";
  enum When { kNever, kBeforeAndBackAfterTheOpen, kBeforeAndLeft, kBetweenTheLookAndTheOpen, kAtTheRename };
  struct Case {
    const char* what;
    When when;
    bool userSaves;  // the user saves (and may read the third user's file); else root
  };
  const Case cases[] = {
      {"nothing exchanged", kNever, false},
      {"exchanged before the save and back once root has opened the file", kBeforeAndBackAfterTheOpen, false},
      {"exchanged before the save and left", kBeforeAndLeft, false},
      {"exchanged between root's look at the name and its open", kBetweenTheLookAndTheOpen, false},
      {"exchanged as the new file takes the name", kAtTheRename, false},
      {"the user saves, exchanged between its look at the name and its open", kBetweenTheLookAndTheOpen, true},
  };
  const auto contents = [](const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::filesystem::create_directory(dir.file("home"));
    std::filesystem::create_directory(dir.file("shared"));
    ASSERT_EQ(::chown(dir.file("home").c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chown(dir.file("shared").c_str(), kThird, kShared), 0);
    ASSERT_EQ(::chmod(dir.file("shared").c_str(), 02770), 0);
    const std::string path = dir.file("home/a.ini"), secret = dir.file("shared/secret.ini");
    dir.write("home/a.ini", "[A]\nk=mine\n");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    dir.write("shared/secret.ini", std::string("[S]\nsecret=") + kSecret + "\n");
    ASSERT_EQ(::chown(secret.c_str(), kThird, c.userSaves ? kShared : kThird), 0);
    ASSERT_EQ(::chmod(secret.c_str(), c.userSaves ? 0640 : 0600), 0);
    const Stat mine = StatOf(path), theirs = StatOf(secret);
    const auto exchange = [&] { return ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, secret.c_str(), RENAME_EXCHANGE); };
    if (c.when == kBeforeAndBackAfterTheOpen || c.when == kBeforeAndLeft) {
      ASSERT_EQ(exchange(), 0);
    }
    ChildProcess saver([&](ChildProcess& self) {
      if (c.userSaves && !testing_support::DropRootPrivileges({kShared})) return 4;
      if (c.when == kAtTheRename) TIniFile::SetBeforeReplaceHook([&](const std::string&) { exchange(); });
      // Before the open of the name to read it (not the look at it by path alone), or at the
      // look at the file that open gave.
      bool done = false;
      const auto act = [&](const testing_support::SystemCallArguments& a) {
        if (done) return;
        if (c.when == kBetweenTheLookAndTheOpen &&
            (std::string(reinterpret_cast<const char*>(a[1])) != "a.ini" || (a[2] & O_PATH) != 0))
          return;
        if (c.when == kBeforeAndBackAfterTheOpen && !LooksAtOpen(a, path)) return;
        done = true;
        self.Send(exchange() == 0 ? "exchanged; " : "not exchanged; ");
      };
      const long held = c.when == kBetweenTheLookAndTheOpen   ? SYS_openat
                        : c.when == kBeforeAndBackAfterTheOpen ? SYS_newfstatat
                                                               : 0;
      if (held != 0 && !testing_support::BeforeSystemCall(held, act)) return 3;
      self.Send(Save(path, "1"));
      return 0;
    });
    const int status = saver.Wait();
    if (status == 3) GTEST_SKIP() << "system calls cannot be held here";
    if (status == 4) GTEST_SKIP() << "root cannot become another user here";
    EXPECT_EQ(status, 0);
    const bool held = c.when == kBetweenTheLookAndTheOpen || c.when == kBeforeAndBackAfterTheOpen;
    if (c.userSaves) {
      EXPECT_EQ(saver.Received(), "exchanged; cannot save '" + path +
                                      "': it belongs to user 1234, and only its owner or root may save it (this "
                                      "process's user is 65534)");
      EXPECT_EQ(StatOf(path), theirs);
      EXPECT_EQ(StatOf(secret), mine);
      EXPECT_EQ(dir.read("home/a.ini"), std::string("[S]\nsecret=") + kSecret + "\n");
      EXPECT_EQ(dir.read("shared/secret.ini"), "[A]\nk=mine\n");
      continue;
    }
    EXPECT_EQ(saver.Received(), std::string(held ? "exchanged; " : "") + "saved");
    // Where the third user's bytes are: in files of the third user's alone, none of which the
    // user can read.
    std::vector<std::string> files;
    for (const char* folder : {"home", "shared"})
      for (const auto& e : std::filesystem::directory_iterator(dir.file(folder)))
        if (e.is_regular_file()) files.push_back(e.path());
    for (const std::string& f : files)
      if (contents(f).find(kSecret) != std::string::npos) {
        EXPECT_EQ(StatOf(f).uid, kThird) << f;
        EXPECT_EQ(StatOf(f).mode, 0600u) << f;
      }
    std::string read;
    const auto readAll = [&] {
      std::string all;
      for (const std::string& f : files) all += contents(f);
      return all;
    };
    ASSERT_EQ(AsNobody(readAll, read, {kShared}), 0);
    EXPECT_EQ(read.find(kSecret), std::string::npos) << read;
    if (c.when == kNever) {
      EXPECT_EQ(dir.read("home/a.ini"), "[A]\nk=1\n");
      EXPECT_EQ(StatOf(path).uid, kNobody);
      EXPECT_EQ(StatOf(path).gid, kNogroup);
      EXPECT_EQ(StatOf(path).mode, 0644u);
      EXPECT_EQ(read, "[A]\nk=1\n");
    }
  }
}

// A save in a thread with a descriptor table of its own links in its own new lock, not the
// file that the process's first thread holds open under the same number.
TEST(IniSaveLock, AThreadWithDescriptorsOfItsOwnLinksInItsOwnLock) {
  TempDir dir;
  if (!dir.TakesUnnamedFiles()) GTEST_SKIP() << "the temporary folder takes no unnamed files";
  const std::string path = dir.file("a.ini"), other = dir.file("other.txt");
  dir.write("a.ini", "[A]\nk=0\n");
  dir.write("other.txt", "another file\n");
  ChildProcess saver([&](ChildProcess& self) {
    std::atomic<int> step{0};
    std::string seen = "no descriptor table of its own";
    std::thread thread([&] {
      const bool own = ::unshare(CLONE_FILES) == 0;
      step = 1;
      while (step != 2) std::this_thread::yield();
      if (own) seen = Save(path, "1");
    });
    while (step != 1) std::this_thread::yield();
    // The numbers the thread's copy of the table has free now stand here for the other file.
    for (int n = 0; n < 64; ++n) ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
    step = 2;
    thread.join();
    self.Send(seen);
    return 0;
  });
  EXPECT_EQ(saver.Wait(), 0);
  EXPECT_EQ(saver.Received(), "saved");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=1\n");
  EXPECT_EQ(std::filesystem::hard_link_count(other), 1u);
  EXPECT_EQ(std::filesystem::hard_link_count(dir.file(".a.ini.lock")), 1u);
  EXPECT_EQ(dir.read(".a.ini.lock"), "");
}

// A lock file found in place but removed between the save's open of it and its look at the
// open file (the look waits here until it is removed) is looked for again, as one removed
// before its open: the save makes a new lock and goes through. A name taken between the save's
// look that finds none and the link of its new lock is looked at as any lock found in place:
// the owner's own lock (another saver's) is used, anything else refused and left as it is.
TEST(IniSaveLock, ALockFileGoneOrPlantedBetweenTwoLooksIsLookedAtAgain) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user here";
  namespace fs = std::filesystem;
  enum When { kAtTheLookAtTheOpenLock, kAtTheLink };
  struct Case {
    const char* what;
    When when;
    std::function<void(const TempDir&)> act;
    const char* refused;  // what the message says stands there; null: saved
  };
  const Case cases[] = {
      {"the found lock removed", kAtTheLookAtTheOpenLock,
       [](const TempDir& d) { EXPECT_EQ(::unlink(d.file(".a.ini.lock").c_str()), 0); }, nullptr},
      {"the owner's lock made by another saver", kAtTheLink,
       [](const TempDir& d) {
         d.write(".a.ini.lock", "");
         EXPECT_EQ(::chown(d.file(".a.ini.lock").c_str(), kNobody, kNogroup), 0);
       },
       nullptr},
      {"a link to a private file planted", kAtTheLink,
       [](const TempDir& d) { fs::create_symlink(d.file("private.txt"), d.file(".a.ini.lock")); },
       "a symbolic link of user 0 with 1 link"},
      {"a third user's file linked in", kAtTheLink,
       [](const TempDir& d) { EXPECT_EQ(::link(d.file("private.txt").c_str(), d.file(".a.ini.lock").c_str()), 0); },
       "a plain file of user 1234 with 2 links"},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.when == kAtTheLink && !dir.TakesUnnamedFiles()) {
      skipped += std::string(c.what) + "; ";
      continue;
    }
    const std::string path = FileOf(dir, kNobody, kNogroup, 0644), lockPath = dir.file(".a.ini.lock");
    dir.write("private.txt", "private\n");
    ASSERT_EQ(::chown(dir.file("private.txt").c_str(), 1234, 1234), 0);
    ASSERT_EQ(::chmod(dir.file("private.txt").c_str(), 0600), 0);
    if (c.when == kAtTheLookAtTheOpenLock) {
      ASSERT_EQ(Save(path, "first"), "saved");  // makes the lock file
    }
    const Stat file = StatOf(path), planted = StatOf(dir.file("private.txt"));
    ChildProcess saver([&](ChildProcess& self) {
      bool done = false;
      const auto act = [&](const testing_support::SystemCallArguments& a) {
        if (done || (c.when == kAtTheLookAtTheOpenLock && !LooksAtOpen(a, lockPath))) return;
        done = true;
        c.act(dir);
        self.Send("acted; ");
      };
      if (!testing_support::BeforeSystemCall(c.when == kAtTheLink ? SYS_linkat : SYS_newfstatat, act)) return 3;
      self.Send(Save(path, "1"));
      return 0;
    });
    const int status = saver.Wait();
    if (status == 3) GTEST_SKIP() << "system calls cannot be held here";
    EXPECT_EQ(status, 0);
    const Stat lock = StatOf(lockPath);
    ASSERT_TRUE(saver.Received().starts_with("acted; ")) << saver.Received();
    const std::string seen = saver.Received().substr(7);
    if (c.refused) {
      EXPECT_EQ(seen.find("cannot save '" + path + "': its lock file '" + lockPath + "' is " + c.refused +
                          "; only a plain file of one link that belongs to the file's owner (user 65534)"),
                0u)
          << seen;
      EXPECT_EQ(StatOf(path), file);
      EXPECT_EQ(StatOf(dir.file("private.txt")).mode, planted.mode);
      EXPECT_EQ(dir.read("private.txt"), "private\n");
      continue;
    }
    EXPECT_EQ(seen, "saved");
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=1\n");
    EXPECT_EQ(lock.uid, kNobody);
    EXPECT_EQ(lock.mode, 0600u);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".a.ini.lock", "a.ini", "private.txt"}));
  }
  if (!skipped.empty()) GTEST_SKIP() << "the temporary folder takes no unnamed files: not tried: " << skipped;
}

}  // namespace
