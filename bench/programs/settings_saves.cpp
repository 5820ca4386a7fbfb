// Settings saves: eight processes saving keys of one file at once, each save timed (the
// longest is the longest wait for the lock, plus one save), and the colour palette's save.
// usage: bench_settings_saves <empty folder on the disk to measure> [saves per saver]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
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
      host::TIniFile(file).WriteInteger("Saver " + std::to_string(saver), "k" + std::to_string(n), n);
    } catch (const std::exception& e) {
      ++failed;
      std::fprintf(stderr, "saver %d: %s\n", saver, e.what());
    }
    const double ms = MsSince(start);
    longest = std::max(longest, ms);
    total += ms;
  }
  char line[160];
  const int n = std::snprintf(line, sizeof line, "saver %d: %d saves, longest %.1f ms, mean %.2f ms, failed %d\n",
                              saver, saves, longest, total / saves, failed);
  return ::write(out, line, static_cast<size_t>(n)) == n ? 0 : 1;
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
    bad += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::printf("%s", report.c_str());
  std::printf("all %d saves in %.0f ms; savers that failed: %d\n", kSavers * saves, MsSince(began), bad);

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
    host::TIniFile(folder + "one.ini").WriteInteger("A", "k", r);
    one += MsSince(t);
  }
  std::printf("one key: mean %.1f ms per save\n", one / kRounds);
  return bad == 0 ? 0 : 1;
}
