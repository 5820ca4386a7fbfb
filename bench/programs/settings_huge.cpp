// Settings files at the size limit: files of short lines, blank lines, comments, many sections
// or long lines, each read, loaded, edited and saved, every operation in a process of its own
// (this program run again). For each: the process's peak memory above that of a process that
// does nothing (also as a multiple of the file's size), its wall time and its processor time
// (user and system, less swayed by other work on the machine). Reads take the file
// at the limit, saves the same 64 KiB shorter (room for the keys they add). A process still
// busy after the time limit is stopped and shown as such.
// usage: bench_settings_huge <empty folder> [seconds per operation] [shape ...]
//        bench_settings_huge --run <operation> <file>   (one operation, in the process measured)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/IniFile.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kLimit = host::TCustomIniFile::kMaxFileSize;
constexpr size_t kRoom = 64u << 10;

struct Shape {
  const char* name;
  const char* about;
  std::function<std::string(size_t n)> line;  // the n-th line after "[S]\n", with its ending
};

std::string Numbered(const char* format, size_t n) {
  char b[48];
  std::snprintf(b, sizeof b, format, n % 10000000);
  return b;
}

const Shape kShapes[] = {
    {"a=b", "one section of 4-byte lines \"a=b\"", [](size_t) { return std::string("a=b\n"); }},
    {"a=b crlf", "the same with CRLF endings", [](size_t) { return std::string("a=b\r\n"); }},
    {"k1234567=v", "one section of distinct keys \"k<7 digits>=v\"",
     [](size_t n) { return Numbered("k%07zu=v\n", n); }},
    {"sections", "sections \"[s<7 digits>]\" of one key each", [](size_t n) { return Numbered("[s%07zu]\nk=v\n", n); }},
    {"blank", "one section of blank lines", [](size_t) { return std::string("\n"); }},
    {"comments", "one section of comments \";\"", [](size_t) { return std::string(";\n"); }},
    {"long", "one section of 1000-byte lines",
     [](size_t n) { return "k" + std::to_string(n) + "=" + std::string(1000, 'x') + "\n"; }},
};

// "[S]\n" and the shape's whole lines, `size` bytes at most.
std::string ShapeText(const Shape& shape, size_t size) {
  std::string text = "[S]\n";
  text.reserve(size);
  for (size_t n = 0;; ++n) {
    const std::string line = shape.line(n);
    if (text.size() + line.size() > size) break;
    text += line;
  }
  return text;
}

struct Operation {
  const char* name;
  bool saves;
  std::function<void(const std::string& path)> run;
};

const Operation kOperations[] = {
    {"none", false, [](const std::string&) {}},
    {"TIniFile read", false, [](const std::string& p) { (void)host::TIniFile(p).ReadString("S", "zz", ""); }},
    {"TIniFile ReadSections", false, [](const std::string& p) { (void)host::TIniFile(p).ReadSections(); }},
    {"TIniFile ReadSectionValues", false, [](const std::string& p) { (void)host::TIniFile(p).ReadSectionValues("S"); }},
    {"TMemIniFile load", false, [](const std::string& p) { host::TMemIniFile copy(p); }},
    {"TIniFile write (new key)", true, [](const std::string& p) { host::TIniFile(p).WriteString("S", "zz", "1"); }},
    {"TIniFile write (new section)", true, [](const std::string& p) { host::TIniFile(p).WriteString("Z", "zz", "1"); }},
    {"TIniFile DeleteKey", true, [](const std::string& p) { host::TIniFile(p).DeleteKey("S", "a"); }},
    {"TIniFile EraseSection", true, [](const std::string& p) { host::TIniFile(p).EraseSection("S"); }},
    {"TMemIniFile 126 keys, save", true,
     [](const std::string& p) {
       host::TMemIniFile copy(p);
       for (int i = 0; i < 126; ++i) copy.WriteString(i % 2 ? "S" : "Palette", "c" + std::to_string(i), "0000FF");
       copy.UpdateFile();
     }},
    {"TMemIniFile 10000 edits, save", true,
     [](const std::string& p) {
       host::TMemIniFile copy(p);
       for (int i = 0; i < 10000; ++i) {
         copy.WriteString("S", "e" + std::to_string(i), "1");
         if (i % 3 == 0) copy.DeleteKey("S", "e" + std::to_string(i / 2));
       }
       copy.UpdateFile();
     }},
};

struct Run {
  bool stopped = false, failed = false;
  long peakKiB = 0;
  double seconds = 0, cpuSeconds = 0;
};

// Runs one operation in a new process of this program, stopped after `limitSeconds`.
Run RunAlone(const std::string& self, const Operation& op, const std::string& path, int limitSeconds) {
  Run run;
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(self.c_str(), self.c_str(), "--run", op.name, path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  for (;;) {
    if (::wait4(pid, &status, WNOHANG, &usage) == pid) break;
    if (Clock::now() - start > std::chrono::seconds(limitSeconds)) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      run.stopped = true;
      break;
    }
    ::usleep(2000);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  const auto secondsOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  run.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  return run;
}

void Copy(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--run") == 0) {
    for (const Operation& op : kOperations) {
      if (op.name != std::string(argv[2])) continue;
      try {
        op.run(argv[3]);
        return 0;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", op.name, e.what());
        return 1;
      }
    }
    return 2;
  }
  if (argc < 2) return 2;
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  const int limitSeconds = argc > 2 ? std::stoi(argv[2]) : 60;
  const std::vector<std::string> only(argv + std::min(argc, 3), argv + argc);
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';
  const std::string read = folder + "read.ini", save = folder + "save.ini", work = folder + "work.ini";
  const long base = RunAlone(self, kOperations[0], read, limitSeconds).peakKiB;
  std::printf("== settings files of %zu bytes (saves: %zu): peak memory above a process that does nothing (%ld KiB), "
              "wall time (processor time)\n", kLimit, kLimit - kRoom, base);
  for (const Shape& shape : kShapes) {
    if (!only.empty() && std::find(only.begin(), only.end(), shape.name) == only.end()) continue;
    std::ofstream(read, std::ios::binary | std::ios::trunc) << ShapeText(shape, kLimit);
    std::ofstream(save, std::ios::binary | std::ios::trunc) << ShapeText(shape, kLimit - kRoom);
    std::printf("%s: %s\n", shape.name, shape.about);
    std::fflush(stdout);
    for (const Operation& op : kOperations) {
      if (op.name == kOperations[0].name) continue;
      Copy(op.saves ? save : read, work);
      const Run run = RunAlone(self, op, work, limitSeconds);
      if (run.stopped) {
        std::printf("  %-30s stopped after %d s\n", op.name, limitSeconds);
      } else {
        const double mib = static_cast<double>(run.peakKiB - base) / 1024.0;
        const double size = static_cast<double>(op.saves ? kLimit - kRoom : kLimit);
        std::printf("  %-30s %8.1f MiB (%5.1fx the file) %7.2f s (%.2f s)%s\n", op.name, mib, mib * 1048576.0 / size,
                    run.seconds, run.cpuSeconds, run.failed ? "  FAILED" : "");
      }
      std::fflush(stdout);
    }
  }
  for (const std::string& f : {read, save, work}) std::remove(f.c_str());
  return 0;
}
