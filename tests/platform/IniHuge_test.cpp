// Settings files at the size limit: the memory a read or a save takes stays in proportion to
// the file (peak resident memory of a process of its own), the work it does grows in
// proportion to the file (instructions counted under callgrind, never the time), and the
// shared parses hold no more than one large file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "support/TestSupport.h"

using host::TIniFile;
using host::TMemIniFile;
using testing_support::TempDir;

namespace {

constexpr size_t kLimit = TIniFile::kMaxFileSize;

// A sanitized build's allocator, its checks and its lack of optimisation make its memory and
// its time its own: the release tree measures them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A kind of file: "[S]\n" (but where the lines are sections) and then its lines.
struct Shape {
  const char* name;
  std::function<std::string(size_t n)> line;  // the n-th, with its ending
  const char* key;                            // a key of section "S", where there is one
};

std::string Numbered(const char* format, size_t n) {
  char b[48];
  std::snprintf(b, sizeof b, format, n % 10000000);
  return b;
}

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"blank lines", [](size_t) { return std::string("\n"); }, ""},
      {"a=b", [](size_t) { return std::string("a=b\n"); }, "a"},
      {"distinct keys", [](size_t n) { return Numbered("k%07zu=v\n", n); }, "k0000000"},
      {"sections of one key", [](size_t n) { return Numbered("[s%07zu]\nk=v\n", n); }, ""},
      {"sections of one letter", [](size_t) { return std::string("[a]\n"); }, ""},
  };
  return shapes;
}

// The shape's text of `size` bytes at most, whole lines.
std::string Text(const Shape& shape, size_t size) {
  std::string text = "[S]\n";
  text.reserve(size);
  for (size_t n = 0;; ++n) {
    const std::string line = shape.line(n);
    if (text.size() + line.size() > size) break;
    text += line;
  }
  return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs this test program's test `test` alone in a process of its own (under `runner`, where
// given), the variable `variable` set to `value`; true when it passed within 15 minutes.
bool RunSelf(const std::string& test, const std::string& variable, const std::string& value,
             const std::string& runner = "") {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // A sanitized build's freed memory is not held back for reuse checks, and no leak check ends the run.
  const std::string status = testing_support::RunCommand(
      variable + "='" + value + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:quarantine_size_mb=0\" " +
      "timeout 900 " + runner + " '" + self + "' --gtest_filter=" + test + " >/dev/null 2>&1; echo $?");
  return status == "0\n";
}

long PeakKiB() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// What a process does with a file in the memory test: reads of every kind (the parse kept
// for them), the edits of a colour palette saved through a copy, single writes (each a save),
// or reads of six files of that size in turn.
void Operate(const std::string& what, const std::string& path, const std::string& key) {
  TIniFile::SetSettleSeconds(0);  // parses are kept
  if (what == "read") {
    const TIniFile ini(path);
    (void)ini.ReadString("S", key.empty() ? "none" : key, "");
    (void)ini.ValueExists("S", "none");
    (void)ini.SectionExists("none");
    (void)ini.ReadSections();
    (void)ini.ReadSectionValues("S");
  } else if (what == "save copy") {
    TMemIniFile copy(path);
    for (int i = 0; i < 126; ++i) copy.WriteString(i % 2 ? "S" : "Palette", "c" + std::to_string(i), "0000FF");
    if (!key.empty()) copy.DeleteKey("S", key);
    copy.UpdateFile();
  } else if (what == "single writes") {
    TIniFile ini(path);
    ini.WriteString("S", "new", "1");
    ini.WriteString("New", "new", "1");
    if (!key.empty()) ini.DeleteKey("S", key);
    ini.EraseSection("New");
  } else if (what == "read in turn") {
    for (int round = 0; round < 2; ++round)
      for (int f = 0; f < 6; ++f) (void)TIniFile(path + std::to_string(f)).ReadString("S", "none", "");
  }
}

// Each in a process of its own: its peak memory above what it took before, against the size
// of the file. A read keeps the file's bytes, four bytes a line and twelve an entry of the
// index of its keys and sections; a save holds the file as read twice (the copy and the file
// as it is at the save) and the file it writes.
TEST(IniHuge, ReadsAndSavesOfAFileAtTheLimitTakeMemoryInProportion) {
  if (const char* job = std::getenv("ORVANA_INI_PEAK")) {  // the process measured
    std::istringstream in(job);
    std::string what, path, key, out;
    std::getline(in, what, '|'), std::getline(in, path, '|'), std::getline(in, key, '|'), std::getline(in, out);
    const long before = PeakKiB();
    Operate(what, path, key);
    std::ofstream(out) << PeakKiB() - before;
    return;
  }
  if (kSanitized) GTEST_SKIP() << "memory is measured in the release tree";
  TempDir dir;
  const std::string out = dir.file("peak");
  const auto peakOf = [&](const std::string& what, const std::string& path, const std::string& key) {
    std::filesystem::remove(out);
    if (!RunSelf("IniHuge.ReadsAndSavesOfAFileAtTheLimitTakeMemoryInProportion", "ORVANA_INI_PEAK",
                 what + "|" + path + "|" + key + "|" + out))
      return -1L;
    return std::stol("0" + ReadFile(out));
  };
  for (const Shape& shape : Shapes()) {
    // Read at the limit; saved 4 KiB below it, so that the keys saved fit.
    const std::string full = Text(shape, kLimit), less = Text(shape, kLimit - 4096);
    const std::string path = dir.file("a.ini");
    for (const char* what : {"read", "save copy", "single writes"}) {
      const std::string& text = std::string(what) == "read" ? full : less;
      WriteFile(path, text);
      const long kib = peakOf(what, path, shape.key);
      ASSERT_GE(kib, 0) << shape.name << ", " << what << ": the process failed";
      std::printf("%-22s %-14s %8ld KiB, %5.1f times the file\n", shape.name, what, kib,
                  kib * 1024.0 / static_cast<double>(text.size()));
      EXPECT_LE(kib * 1024, static_cast<long>(20 * text.size()))
          << shape.name << ", " << what << ": " << kib << " KiB for a file of " << text.size() << " bytes";
      if (std::string(what) != "read") {
        EXPECT_NE(ReadFile(path), text) << shape.name << ", " << what << ": not saved";
      }
    }
  }
  // Six files of many keys read in turn, twice: the shared parses hold one of them at a time.
  const std::string text = Text(Shapes()[1], kLimit);
  for (int f = 0; f < 6; ++f) WriteFile(dir.file("a.ini") + std::to_string(f), text);
  const long kib = peakOf("read in turn", dir.file("a.ini"), "");
  ASSERT_GE(kib, 0);
  std::printf("six files read in turn %8ld KiB, %5.1f times one file\n", kib, kib * 1024.0 / static_cast<double>(text.size()));
  EXPECT_LE(kib * 1024, static_cast<long>(20 * text.size())) << kib << " KiB for files of " << text.size() << " bytes";
}

// --- Work in proportion, counted by callgrind in instructions.

// A file of `blocks` sections, each of two keys, a blank line and a comment.
std::string Blocks(size_t blocks) {
  std::string text;
  for (size_t n = 0; n < blocks; ++n) {
    const std::string s = std::to_string(n);
    text += "[s" + s + "]\nk" + s + "a=v\nk" + s + "b = \"w\"\n\n; note\n";
  }
  return text;
}

// What callgrind counts: reads of every kind of a file, or edits of a copy of it as many as
// a fourth of its sections (keys added to one section and to new ones, keys rewritten and
// removed, sections erased) and their save.
extern "C" __attribute__((noinline)) void OrvanaIniWorkload(const char* what, const char* path, size_t blocks) {
  if (std::string(what) == "reads") {
    const TIniFile ini(path);
    (void)ini.ReadString("s1", "k1a", "");
    (void)ini.ReadSections();
    (void)ini.ReadSectionValues("s0");
    return;
  }
  TMemIniFile copy(path);
  for (size_t i = 0; i < blocks / 4; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        copy.WriteString("s0", "new" + n, "1");
        copy.DeleteKey("s0", "new" + std::to_string(i / 2));
        break;
      case 1:
        copy.WriteString("s" + n, "k" + n + "a", "x");
        break;
      case 2:
        copy.DeleteKey("s" + n, "k" + n + "b");
        break;
      case 3:
        copy.EraseSection("s" + n);
        break;
      case 4:
        copy.WriteString("new" + n, "k", "1");
        break;
    }
  }
  (void)copy.ReadSections();
  copy.UpdateFile();
}

// The instructions of the workload on a file of `blocks` blocks, counted by callgrind in a
// process of its own; 0 when it failed.
long long InstructionsOf(const std::string& what, size_t blocks, const TempDir& dir) {
  const std::string path = dir.file("w.ini"), out = dir.file("callgrind.out");
  WriteFile(path, Blocks(blocks));
  std::filesystem::remove(out);
  if (!RunSelf("IniHuge.ReadsAndEditsDoWorkInProportionToTheFile", "ORVANA_INI_WORK",
               what + "|" + path + "|" + std::to_string(blocks),
               "valgrind --tool=callgrind --callgrind-out-file='" + out +
                   "' --collect-atstart=no --toggle-collect=OrvanaIniWorkload"))
    return 0;
  std::istringstream in(ReadFile(out));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("summary: ", 0) == 0) return std::stoll(line.substr(9));
  return 0;
}

// A file four times as large takes about four times the instructions to read, or to edit
// and save with four times as many edits, never sixteen.
TEST(IniHuge, ReadsAndEditsDoWorkInProportionToTheFile) {
  if (const char* job = std::getenv("ORVANA_INI_WORK")) {  // the process counted
    std::istringstream in(job);
    std::string what, path, blocks;
    std::getline(in, what, '|'), std::getline(in, path, '|'), std::getline(in, blocks);
    OrvanaIniWorkload(what.c_str(), path.c_str(), std::stoul(blocks));
    return;
  }
  if (kSanitized) GTEST_SKIP() << "valgrind cannot run a sanitized program: the release tree counts the instructions";
  ORVANA_NEEDS_PROGRAM("valgrind");
  TempDir dir;
  constexpr size_t kBlocks = 4000;
  for (const char* what : {"reads", "edits"}) {
    const long long small = InstructionsOf(what, kBlocks, dir), large = InstructionsOf(what, 4 * kBlocks, dir);
    ASSERT_GT(small, 0) << what;
    ASSERT_GT(large, 0) << what;
    std::printf("%s: %lld instructions for %zu sections, %lld for %zu (%.2f times)\n", what, small, kBlocks, large,
                4 * kBlocks, static_cast<double>(large) / static_cast<double>(small));
    EXPECT_LE(large, 5 * small) << what;
  }
}

// --- Sizes at either end

// Files at the edges of what is read: each read as it is, then saved with a key written in
// the place it goes.
TEST(IniHuge, FilesAtTheEdgesOfTheSizesReadAndSaveAsTheyAre) {
  // A file exactly at the limit: the first key, and the one on its last line, which starts
  // where no line of a smaller file can.
  std::string atLimit = "[S]\nk=1\n";
  atLimit.reserve(kLimit);
  while (atLimit.size() + 1028 <= kLimit - 4) atLimit += "a=" + std::string(1024, 'b') + "\n";
  atLimit += std::string(kLimit - 4 - atLimit.size() - 1, ';') + "\nz=9\n";
  ASSERT_EQ(atLimit.size(), kLimit);
  // One line as long as a file can be less room for a key, without an ending.
  const std::string longLine = "[A]\nk=" + std::string(kLimit - 20, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(const TIniFile&)> reads;
    std::string saved;  // after "j" of section "A" is written as "1"
  } cases[] = {
      {"empty", "", [](const TIniFile& ini) { EXPECT_TRUE(ini.ReadSections().empty()); }, "[A]\nj=1\n"},
      {"a header without an ending", "[A]", [](const TIniFile& ini) { EXPECT_TRUE(ini.SectionExists("a")); },
       "[A]\nj=1\n"},
      {"a key before any section, without an ending", "j=0",
       [](const TIniFile& ini) { EXPECT_EQ(ini.ReadString("A", "j", "none"), "none"); }, "j=0\n[A]\nj=1\n"},
      {"a line longer than all before it", longLine,
       [](const TIniFile& ini) { EXPECT_EQ(ini.ReadString("A", "k", "").size(), kLimit - 20); },
       longLine + "\nj=1\n"},
      {"lines up to the limit", atLimit,
       [](const TIniFile& ini) {
         EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
         EXPECT_EQ(ini.ReadString("S", "z", ""), "9");
         EXPECT_EQ(ini.ReadSectionValues("S").size(), 3u);
       },
       ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("a.ini");
    dir.write("a.ini", c.bytes);
    c.reads(TIniFile(path));
    if (c.saved.empty()) continue;
    TIniFile(path).WriteString("A", "j", "1");
    EXPECT_TRUE(dir.read("a.ini") == c.saved) << c.name;
    TMemIniFile copy(path);
    EXPECT_EQ(copy.ReadString("A", "j", ""), "1") << c.name;
  }
  // At the limit, a value of the same length is rewritten in place of the last line's; one
  // byte more is refused, and the file is as it was.
  TempDir dir;
  const std::string path = dir.file("a.ini");
  dir.write("a.ini", atLimit);
  TMemIniFile copy(path);
  copy.WriteString("S", "z", "8");
  copy.UpdateFile();
  atLimit.replace(kLimit - 2, 1, "8");
  EXPECT_TRUE(dir.read("a.ini") == atLimit);
  EXPECT_THROW(TIniFile(path).WriteString("S", "z", "10"), host::IniError);
  EXPECT_TRUE(dir.read("a.ini") == atLimit);
}

}  // namespace
