// The save lock seen from other processes: savers that do not run, forked children, turns,
// the lock file's permissions, and the links and groups a save meets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Runs `body` in a child that is the user "nobody"; its result is sent back. The child's
// status: 0, or 1 where root cannot become that user here.
int AsNobody(const std::function<std::string()>& body, std::string& seen) {
  ChildProcess child([&](ChildProcess& self) {
    if (!testing_support::DropRootPrivileges()) return 1;
    self.Send(body());
    return 0;
  });
  const int status = child.Wait();
  seen = child.Received();
  return status;
}

// No one who may not write a file may open its lock file. A lock that root makes under a
// strict umask takes the file's owner and group, and read and write for each class that may
// write the file, nothing for the others: the file's owner can lock it, a user who may only
// read the file cannot open it (and so cannot hold saves up). A lock file found wider is
// narrowed by a saver that may; one that may not is refused, saying why, and changes nothing.
TEST(IniSaveLock, OnlyThoseWhoMayWriteTheFileMayOpenItsLock) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  struct Case {
    const char* what;
    uid_t uid;
    gid_t gid;
    mode_t mode;
    mode_t lockMode;  // after root's save
    bool nobodyOpens;  // whether "nobody" can open the lock then
  };
  const Case cases[] = {
      {"root's private file", 0, 0, 0600, 0600, false},
      {"root's file that all may read", 0, 0, 0644, 0600, false},
      {"root's file that its group (the user's) may write", 0, kNogroup, 0664, 0660, true},
      {"root's file that another group may write", 0, 0, 0664, 0660, false},
      {"root's file that all may write", 0, 0, 0666, 0666, true},
      {"a user's private file", kNobody, kNogroup, 0600, 0600, true},
      {"a user's file that its group may read", kNobody, 0, 0640, 0600, true},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string path = dir.file("a.ini"), lockPath = dir.file(".a.ini.lock");
    dir.write("a.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chown(path.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const mode_t umask = ::umask(077);
    EXPECT_EQ(Save(path, "root"), "saved");
    ::umask(umask);
    const Stat lock = StatOf(lockPath);
    EXPECT_EQ(lock.uid, c.uid);
    EXPECT_EQ(lock.gid, c.gid);
    EXPECT_EQ(lock.mode, c.lockMode);
    std::string seen;
    const int status = AsNobody(
        [&] {
          const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0) return std::string(std::strerror(errno));
          const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
          ::close(fd);
          return std::string(locked ? "locked" : "not locked");
        },
        seen);
    if (status == 1) {
      skipped = "root cannot become another user here";
      continue;
    }
    EXPECT_EQ(seen, c.nobodyOpens ? "locked" : std::strerror(EACCES));
  }

  // Lock files found wider than the file allows: one of its own the user narrows; one of root's
  // the user cannot, and is refused until root's next save brings it in line.
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::string path = dir.file("a.ini"), lockPath = dir.file(".a.ini.lock");
  dir.write("a.ini", "[A]\nk=0\n");
  dir.write(".a.ini.lock", "");
  for (const std::string& name : {path, lockPath}) ASSERT_EQ(::chown(name.c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(lockPath.c_str(), 0666), 0);
  std::string seen;
  if (AsNobody([&] { return Save(path, "user"); }, seen) == 1) GTEST_SKIP() << "root cannot become another user here";
  EXPECT_EQ(seen, "saved");
  EXPECT_EQ(StatOf(lockPath).mode, 0600u);

  ASSERT_EQ(::chown(lockPath.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);
  AsNobody([&] { return Save(path, "refused"); }, seen);
  EXPECT_EQ(seen, "cannot save '" + path + "': its lock file '" + lockPath +
                      "' may be opened by users who may not write the file (its permissions are 0644, at most 0600 "
                      "wanted), and this process cannot narrow them: " + std::strerror(EPERM));
  EXPECT_EQ(StatOf(lockPath).mode, 0644u);
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=user\n");
  EXPECT_EQ(Save(path, "root"), "saved");
  const Stat lock = StatOf(lockPath);
  EXPECT_EQ(lock.uid, kNobody);
  EXPECT_EQ(lock.mode, 0600u);
  AsNobody([&] { return Save(path, "user again"); }, seen);
  EXPECT_EQ(seen, "saved");
  if (!skipped.empty()) GTEST_SKIP() << skipped;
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
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string path = dir.file("a.ini");
    dir.write("a.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chown(path.c_str(), kNobody, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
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

}  // namespace
