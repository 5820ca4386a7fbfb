// Settings saves: eight processes saving keys of one file at once, each save timed (the
// longest is the longest wait for the lock, plus one save); a crowd of 96 processes of two
// threads each saving one file at once (failures at the default wait, saves per second, the
// longest save, CPU time), on each folder given; and the colour palette's save.
// usage: bench_settings_saves <empty folder on the disk to measure> [saves per saver] [more empty
// folders for the crowd, on other file systems]
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "AstroGraph/Colors.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One saver: `saves` single-key saves of its own section; its longest save, the mean and the
// saves that failed, as a line on `out`.
int Saver(const std::string& file, int saver, int saves, int out) {
  double longest = 0, total = 0;
  int failed = 0;
  for (int n = 0; n < saves; ++n) {
    const auto start = Clock::now();
    try {
      // Each save makes its own TIniFile and adds a new key to the saver's own section, so savers
      // never write the same key and the file grows during the run.
      host::TIniFile(file).WriteInteger("Saver " + std::to_string(saver), "k" + std::to_string(n), n);
    } catch (const std::exception& e) {
      ++failed;
      std::fprintf(stderr, "saver %d: %s\n", saver, e.what());
    }
    // A save that threw is timed too, so a long wait that ended in failure still counts in the
    // longest and the mean.
    const double ms = MsSince(start);
    longest = std::max(longest, ms);
    total += ms;
  }
  char line[160];
  const int n = std::snprintf(line, sizeof line, "saver %d: %d saves, longest %.1f ms, mean %.2f ms, failed %d\n",
                              saver, saves, longest, total / saves, failed);
  // A single write this short (under PIPE_BUF) goes into the pipe whole, so the lines of savers
  // that end together do not mix.
  return ::write(out, line, static_cast<size_t>(n)) == n ? 0 : 1;
}

// The kind of file system a folder is on.
std::string FileSystemOf(const std::string& folder) {
  struct statfs fs;
  if (::statfs(folder.c_str(), &fs) != 0) return "?";
  // These are the type numbers statfs reports on Linux; ext2 and ext3 share 0xEF53 and so show as
  // ext4 too.
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    default: return "other";
  }
}

// RUSAGE_CHILDREN counts children that have ended and been waited for, so the difference of two
// calls covers a group of processes only if the second call comes after their waitpid.
double CpuSecondsOfChildren() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A crowd: `processes` processes of `threads` threads each, every thread `saves` single-key
// saves of one file at the default wait, all started at once.
void Crowd(const std::string& folder, int processes, int threads, int saves) {
  const std::string file = folder + "crowd.ini";
  host::TIniFile(file).WriteString("Start", "k", "0");
  int start[2], lines[2];
  if (::pipe(start) != 0 || ::pipe(lines) != 0) return;
  const double cpuBefore = CpuSecondsOfChildren();
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char go;
      // The start pipe is a gate that never carries a byte: read blocks until no process holds the
      // write end, then returns 0. That is why the child first closes its inherited copy; with it
      // open the gate would never lift.
      if (::read(start[0], &go, 1) != 0) _exit(1);
      std::atomic<int> failed{0};
      std::atomic<long> longestUs{0};
      std::vector<std::thread> savers;
      for (int t = 0; t < threads; ++t)
        savers.emplace_back([&, t] {
          for (int n = 0; n < saves; ++n) {
            const auto begun = Clock::now();
            try {
              host::TIniFile(file).WriteInteger("P" + std::to_string(p) + "T" + std::to_string(t), "k" + std::to_string(n), n);
            } catch (const std::exception&) {
              ++failed;
            }
            const long us = static_cast<long>(MsSince(begun) * 1000);
            // Raises the shared maximum without a lock. When another thread gets in first, the
            // failed exchange reloads seen: with 500 stored and 800 to store, a rival's 700 leads
            // to a second try, while a rival's 900 ends the loop.
            for (long seen = longestUs; us > seen && !longestUs.compare_exchange_weak(seen, us);) {
            }
          }
        });
      for (std::thread& t : savers) t.join();
      char line[64];
      const int n = std::snprintf(line, sizeof line, "%d %ld\n", failed.load(), longestUs.load());
      // _exit leaves the stdio buffers copied from the parent unflushed; with a normal exit each
      // child could print the parent's pending headings again.
      _exit(::write(lines[1], line, static_cast<size_t>(n)) == n ? 0 : 1);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(lines[1]);
  // The clock starts just before the parent drops its write end, which releases the children, so
  // the forking before it is not in the measured time.
  const auto began = Clock::now();
  ::close(start[1]);
  std::string report;
  char buf[4096];
  // Ends once no child holds the write end any more, which is why the parent closed its own copy
  // first. Reading before waitpid also keeps a child from blocking on a full pipe while the parent
  // waits for it.
  for (ssize_t n; (n = ::read(lines[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  const double wallMs = MsSince(began);
  ::close(lines[0]);
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  const double cpu = CpuSecondsOfChildren() - cpuBefore;
  int failed = 0, reported = 0;
  long longestUs = 0;
  for (size_t at = 0; at < report.size();) {
    int f = 0;
    long us = 0;
    // A process that ended without a line adds nothing here and shows as a gap between reported
    // and processes. For the lines "0 5200" and "1 7300" the newline at 6 moves at to 7, and the
    // sums are 1 failed, 7300 us and 2 reported.
    if (std::sscanf(report.c_str() + at, "%d %ld", &f, &us) == 2) {
      failed += f;
      longestUs = std::max(longestUs, us);
      ++reported;
    }
    const size_t nl = report.find('\n', at);
    at = nl == std::string::npos ? report.size() : nl + 1;
  }
  // With the values main passes this is 96 x 2 x 5 = 960 saves.
  const int total = processes * threads * saves;
  std::printf("%s: %d of %d saves failed, %.0f saves/s, longest save %.0f ms, CPU %.2f s (%d of %d processes reported)\n",
              FileSystemOf(folder).c_str(), failed, total, (total - failed) / (wallMs / 1000), longestUs / 1000.0, cpu,
              reported, processes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  const int saves = argc > 2 ? std::stoi(argv[2]) : 100;
  constexpr int kSavers = 8;

  std::printf("== %d savers of one file at once, %d single-key saves each\n", kSavers, saves);
  const std::string file = folder + "shared.ini";
  host::TIniFile(file).WriteString("Start", "k", "0");
  int start[2], lines[2];
  if (::pipe(start) != 0 || ::pipe(lines) != 0) return 1;
  std::vector<pid_t> children;
  for (int s = 0; s < kSavers; ++s) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char go;
      if (::read(start[0], &go, 1) != 0) _exit(1);  // all start when the pipe closes
      _exit(Saver(file, s + 1, saves, lines[1]));
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(lines[1]);
  const auto began = Clock::now();
  ::close(start[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = ::read(lines[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  int bad = 0;
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Counts savers that were killed or returned non-zero. Saves that threw do not count here,
    // since Saver catches them and returns 1 only when its line was not written whole; they appear
    // in that line.
    bad += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const double allMs = MsSince(began);
  std::printf("%s", report.c_str());
  double longestSave = 0;
  // The 8 skips "longest " itself, and atof stops at the blank after the number: "longest 12.5 ms"
  // gives 12.5.
  for (size_t at = report.find("longest "); at != std::string::npos; at = report.find("longest ", at + 1))
    longestSave = std::max(longestSave, std::atof(report.c_str() + at + 8));
  std::printf("all %d saves in %.0f ms, the longest %.1f ms; savers that failed: %d\n", kSavers * saves, allMs,
              longestSave, bad);

  constexpr int kProcesses = 96, kThreads = 2, kCrowdSaves = 5;
  std::printf("== a crowd: %d processes x %d threads, %d single-key saves each, of one file at once\n", kProcesses,
              kThreads, kCrowdSaves);
  std::vector<std::string> crowdFolders{folder};
  // Extra folders start at the third argument, so the number of saves has to be given before them.
  for (int a = 3; a < argc; ++a) crowdFolders.push_back(std::string(argv[a]) + "/");
  for (const std::string& f : crowdFolders) Crowd(f, kProcesses, kThreads, kCrowdSaves);

  std::printf("== the colour palette (%s)\n", "light background, every slot");
  host::SetExeDirOverride(folder);
  constexpr int kRounds = 20;
  double total = 0, longest = 0;
  for (int r = 0; r < kRounds; ++r) {
    const auto t = Clock::now();
    theWhiteBcg()->SaveToFile(false, true, "Bench");
    const double ms = MsSince(t);
    total += ms;
    longest = std::max(longest, ms);
  }
  const host::TIniFile palette(folder + "Forms/Bench.cw");
  size_t keys = 0;
  for (const std::string& section : palette.ReadSections()) keys += palette.ReadSection(section).size();
  std::printf("palette of %zu keys: mean %.1f ms per save, longest %.1f ms (%d saves)\n", keys, total / kRounds,
              longest, kRounds);
  double one = 0;
  for (int r = 0; r < kRounds; ++r) {
    const auto t = Clock::now();
    // The same key is rewritten each round, so the file stays at one key and the mean can be set
    // beside that of the whole palette.
    host::TIniFile(folder + "one.ini").WriteInteger("A", "k", r);
    one += MsSince(t);
  }
  std::printf("one key: mean %.1f ms per save\n", one / kRounds);
  return bad == 0 ? 0 : 1;
}
