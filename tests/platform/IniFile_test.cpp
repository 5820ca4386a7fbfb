#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Processes.h"
#include "support/TestSupport.h"

using host::IniError;
using host::TIniFile;
using host::TMemIniFile;
using testing_support::TempDir;

namespace {

// Lines of a settings file exercising every reading rule; joined with LF or CRLF.
const std::vector<std::string> kSample = {
    "; leading comment",
    "orphan=before any section",
    "[General]",
    "Name = Value with spaces  ",
    "name=second spelling, not used",
    "Quoted=\"  quoted value  \"",
    "Single='x'",
    "HalfQuote=\"open",
    "Semi=a;b=c",
    "Empty=",
    "Blank=   ",
    "  ; indented=comment",
    ";Commented=1",
    "NoEquals",
    "=empty key",
    "Tab\t=\ttabbed\t",
    "",
    "[general]",
    "Other=from duplicate section",
    "Name=duplicate section value",
    "[ Spaced ]",
    "k=v",
    "[Numbers]",
    "i=42",
    "neg= -7 ",
    "bad=12abc",
    "big=99999999999",
    "hex=0x10",
    "comma=1,5",
    "dot=2.25",
    "semicolon=3;75",
    "nan=nan",
    "b0=0",
    "b1=1",
    "b2=2",
    "yes=yes",
};

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol) {
  std::string s;
  for (const auto& l : lines) s += l + eol;
  return s;
}

class IniFileTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    eol_ = GetParam();
    dir_.write("s.ini", Join(kSample, eol_));
  }
  std::string path() const { return dir_.file("s.ini"); }
  TempDir dir_;
  std::string eol_;
};

TEST_P(IniFileTest, ReadStringRules) {
  TIniFile ini(path());
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"General", "Name", "Value with spaces"},          // trimmed, first match wins
      {"GENERAL", "nAmE", "Value with spaces"},          // ASCII case ignored
      {"general", "Other", "from duplicate section"},    // later section of the same name
      {"General", "Quoted", "  quoted value  "},         // one pair of quotes stripped
      {"General", "Single", "x"},
      {"General", "HalfQuote", "\"open"},                // unmatched quote kept
      {"General", "Semi", "a;b=c"},                      // ';' and '=' belong to the value
      {"General", "Empty", ""},                          // present and empty: not missing
      {"General", "Blank", ""},
      {"General", "Tab", "tabbed"},
      {"General", "; indented", "<d>"},                  // comments never match
      {"General", "Commented", "<d>"},
      {"General", ";Commented", "<d>"},
      {"General", "NoEquals", "<d>"},
      {"General", "", "<d>"},                            // empty key reads as missing
      {"", "orphan", "<d>"},                             // lines before any section
      {"General", "orphan", "<d>"},
      {"Spaced", "k", "v"},                              // section name trimmed
      {"Missing", "k", "<d>"},
      {"Numbers", "Name", "<d>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<d>"), c.expected)
        << "[" << c.section << "] " << c.key;
}

TEST_P(IniFileTest, TypedReads) {
  TIniFile ini(path());
  EXPECT_EQ(ini.ReadInteger("Numbers", "i", -1), 42);
  EXPECT_EQ(ini.ReadInteger("Numbers", "neg", -1), -7);
  for (const char* key : {"bad", "big", "hex", "comma", "missing", "b"})
    EXPECT_EQ(ini.ReadInteger("Numbers", key, -1), -1) << key;

  EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", "comma", -1), 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", "dot", -1), 2.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", "semicolon", -1), 3.75);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", "i", -1), 42.0);
  for (const char* key : {"bad", "hex", "nan", "missing"})
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", key, -1), -1) << key;

  EXPECT_FALSE(ini.ReadBool("Numbers", "b0", true));
  EXPECT_TRUE(ini.ReadBool("Numbers", "b1", false));
  EXPECT_TRUE(ini.ReadBool("Numbers", "b2", false));
  EXPECT_TRUE(ini.ReadBool("Numbers", "yes", true));    // not an integer: the default
  EXPECT_FALSE(ini.ReadBool("Numbers", "yes", false));
}

TEST_P(IniFileTest, SectionsAndExistence) {
  TIniFile ini(path());
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"General", "Spaced", "Numbers"}));
  EXPECT_EQ(ini.ReadSection("GENERAL"),
            (std::vector<std::string>{"Name", "Quoted", "Single", "HalfQuote", "Semi", "Empty",
                                      "Blank", "Tab", "Other"}));
  auto values = ini.ReadSectionValues("spaced");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"k", "v"}));
  EXPECT_TRUE(ini.SectionExists("numbers"));
  EXPECT_FALSE(ini.SectionExists("Nope"));
  EXPECT_FALSE(ini.SectionExists(""));
  EXPECT_TRUE(ini.ValueExists("General", "Empty"));
  EXPECT_FALSE(ini.ValueExists("General", "Commented"));
  EXPECT_FALSE(ini.ValueExists("General", ""));
}

TEST_P(IniFileTest, WriteReplacesOneLineAndKeepsEveryOtherByte) {
  TIniFile ini(path());
  ini.WriteString("general", "NAME", "new value");
  std::vector<std::string> expected = kSample;
  expected[3] = "Name=new value";  // the key keeps its stored spelling
  EXPECT_EQ(dir_.read("s.ini"), Join(expected, eol_));
  EXPECT_EQ(ini.ReadString("General", "Name", ""), "new value");

  // A key found only in the duplicate section is replaced there.
  ini.WriteString("General", "other", "changed");
  expected[18] = "Other=changed";
  EXPECT_EQ(dir_.read("s.ini"), Join(expected, eol_));
}

TEST_P(IniFileTest, WriteInsertsAfterTheSectionsLastLineWithTheFilesLineEnding) {
  TIniFile ini(path());
  ini.WriteInteger("General", "Added", 5);
  std::vector<std::string> expected = kSample;
  // After the last non-blank line of the first [General] section, before its blank line.
  expected.insert(expected.begin() + 16, "Added=5");
  EXPECT_EQ(dir_.read("s.ini"), Join(expected, eol_));

  ini.WriteBool("New Section", "On", true);
  expected.push_back("[New Section]");
  expected.push_back("On=1");
  EXPECT_EQ(dir_.read("s.ini"), Join(expected, eol_));
  EXPECT_TRUE(ini.ReadBool("new section", "on", false));
}

TEST_P(IniFileTest, DeleteKeyAndEraseSection) {
  TIniFile ini(path());
  ini.DeleteKey("GENERAL", "name");  // both spellings, both [General] sections
  EXPECT_EQ(ini.ReadString("General", "Name", "<d>"), "<d>");
  EXPECT_EQ(ini.ReadString("General", "Quoted", ""), "  quoted value  ");
  std::vector<std::string> expected = kSample;
  expected.erase(expected.begin() + 19);  // duplicate section's Name
  expected.erase(expected.begin() + 3, expected.begin() + 5);
  EXPECT_EQ(dir_.read("s.ini"), Join(expected, eol_));

  ini.EraseSection("general");
  EXPECT_FALSE(ini.SectionExists("General"));
  EXPECT_EQ(ini.ReadString("Spaced", "k", ""), "v");
  EXPECT_EQ(dir_.read("s.ini"),
            Join({"; leading comment", "orphan=before any section", "[ Spaced ]", "k=v"}, eol_) +
                Join(std::vector<std::string>(kSample.begin() + 22, kSample.end()), eol_));

  const std::string before = dir_.read("s.ini");
  ini.DeleteKey("Spaced", "nothing");
  ini.EraseSection("nothing");
  EXPECT_EQ(dir_.read("s.ini"), before);
}

TEST_P(IniFileTest, AMemoryFileWritesAtOnceWhatSingleWritesWouldHave) {
  dir_.write("t.ini", Join(kSample, eol_));
  const auto edit = [](host::TCustomIniFile& ini) {
    ini.WriteString("general", "NAME", "new value");
    ini.WriteString("General", "other", "changed");   // in the duplicate section
    ini.WriteInteger("General", "Added", 5);           // inserted into the first one
    ini.WriteString("General", "Added", "  six ");     // and replaced again
    ini.WriteBool("New Section", "On", true);
    ini.WriteString("new section", "Second", "2");
    ini.DeleteKey("Numbers", "hex");
    ini.WriteString("Numbers", "after delete", "x");
    ini.EraseSection("Spaced");
    ini.WriteString("Spaced", "back", "again");
  };
  TIniFile single(path());
  edit(single);

  TMemIniFile update(dir_.file("t.ini"));
  edit(update);
  // Nothing is on disk yet; reads see the updated text.
  EXPECT_EQ(dir_.read("t.ini"), Join(kSample, eol_));
  EXPECT_EQ(update.ReadString("General", "Added", ""), "  six ");
  EXPECT_EQ(update.ReadString("Numbers", "hex", "<gone>"), "<gone>");
  EXPECT_EQ(update.ReadSectionValues("new section").size(), 2u);
  update.UpdateFile();
  EXPECT_EQ(dir_.read("t.ini"), dir_.read("s.ini"));

  // An update dropped, or one whose replacement fails, leaves the file as it was.
  const std::string before = dir_.read("t.ini");
  {
    TMemIniFile dropped(dir_.file("t.ini"));
    dropped.WriteString("General", "Name", "dropped");
  }
  EXPECT_EQ(dir_.read("t.ini"), before);
  update.WriteString("General", "Name", "failed");
  {
    struct Hook {
      Hook() { TIniFile::SetBeforeReplaceHook([](const std::string&) { throw IniError("full"); }); }
      ~Hook() { TIniFile::SetBeforeReplaceHook(nullptr); }
    } hook;
    EXPECT_THROW(update.UpdateFile(), IniError);
  }
  EXPECT_EQ(dir_.read("t.ini"), before);
  // No temporary file is left; the save locks stay.
  EXPECT_EQ(Listing(dir_.path()), (std::vector<std::string>{".s.ini.lock", ".t.ini.lock", "s.ini", "t.ini"}));
}

INSTANTIATE_TEST_SUITE_P(LineEndings, IniFileTest, ::testing::Values("\n", "\r\n"),
                         [](const auto& info) {
                           return std::string(info.param) == "\n" ? "LF" : "CRLF";
                         });

TEST(IniFile, MissingFileReadsEmptyAndTheFirstWriteCreatesIt) {
  TempDir dir;
  TIniFile ini(dir.file("new.ini"));
  EXPECT_EQ(ini.ReadString("A", "k", "d"), "d");
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(ini.SectionExists("A"));
  ini.DeleteKey("A", "k");
  ini.EraseSection("A");
  TIniFile(dir.file("no/folder/new.ini")).DeleteKey("A", "k");
  // Nothing to delete: nothing is written, nothing is locked.
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{});

  ini.WriteString("A", "k", "v");
  EXPECT_EQ(dir.read("new.ini"), "[A]\nk=v\n");
}

// A UTF-8 byte-order mark before the first line is no part of it: the first section is
// found, and saves keep the mark, once, where it was. A file that holds nothing else gets
// its first section after it.
TEST(IniFile, AByteOrderMarkIsNoPartOfTheFirstLineAndSavesKeepIt) {
  const std::string mark = "\xEF\xBB\xBF";
  for (const std::string eol : {"\n", "\r\n"}) {
    TempDir dir;
    dir.write("a.ini", mark + "[Startup]" + eol + "MainWindowHeight=777" + eol);
    EXPECT_EQ(TIniFile(dir.file("a.ini")).ReadInteger("Startup", "MainWindowHeight", 620), 777);
    EXPECT_EQ(TMemIniFile(dir.file("a.ini")).ReadInteger("Startup", "MainWindowHeight", 620), 777);
    EXPECT_EQ(TIniFile(dir.file("a.ini")).ReadSections(), std::vector<std::string>{"Startup"});
    TIniFile(dir.file("a.ini")).WriteInteger("Startup", "MainWindowHeight", 778);
    TMemIniFile copy(dir.file("a.ini"));
    copy.WriteInteger("Startup", "MainWindowWidth", 900);
    copy.WriteInteger("Other", "k", 1);
    copy.UpdateFile();
    EXPECT_EQ(dir.read("a.ini"), mark + "[Startup]" + eol + "MainWindowHeight=778" + eol + "MainWindowWidth=900" +
                                     eol + "[Other]" + eol + "k=1" + eol);
  }
  TempDir dir;
  dir.write("mark.ini", mark);
  EXPECT_TRUE(TIniFile(dir.file("mark.ini")).ReadSections().empty());
  TIniFile(dir.file("mark.ini")).WriteString("A", "k", "v");
  EXPECT_EQ(dir.read("mark.ini"), mark + "[A]\nk=v\n");
}

TEST(IniFile, LastLineWithoutEndingGetsOne) {
  TempDir dir;
  dir.write("a.ini", "[A]\nx=1");
  TIniFile ini(dir.file("a.ini"));
  ini.WriteString("A", "y", "2");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\ny=2\n");
  dir.write("b.ini", "[A]\r\nx=1");
  TIniFile b(dir.file("b.ini"));
  b.WriteString("B", "k", "v");
  EXPECT_EQ(dir.read("b.ini"), "[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
}

// A last line that ends without an LF (in a lone CR, two CRs, or nothing) takes the file's
// line ending once a line is written after it: a line glued on after a CR would be part of it
// for every reader that splits lines at LF, and the key it holds lost on the next read. A last
// line that stays last keeps its bytes. LF and CRLF files, their last line a header or a key;
// each edit saved by TIniFile (a save each) and by TMemIniFile (one save), then read again.
TEST(IniFile, ALastLineEndedWithoutALineFeedTakesTheFilesEndingWhenLinesFollowIt) {
  struct Ending {
    const char* what;
    const char* bytes;
    const char* text;      // what of them is the last line's text for a reader splitting at LF
    const char* followed;  // what the last line ends with when lines follow it; null: the file's
  };
  const Ending endings[] = {{"LF", "\n", "", "\n"},
                            {"CRLF", "\r\n", "", "\r\n"},
                            {"CR", "\r", "", nullptr},
                            {"CR CR", "\r\r", "\r", nullptr},
                            {"nothing", "", "", nullptr}};
  // The parts the file is saved from.
  struct Parts {
    std::string first;      // the first section, "[P]" and "p=1"
    std::string firstAndQ;  // the same with "q=2" added
    std::string last;       // the last section, its last line without its ending
    std::string ending;     // the last line's ending as read
    std::string followed;   // its ending when lines follow it
    std::string eol;        // the file's
  };
  struct Edit {
    const char* what;
    std::function<void(host::TCustomIniFile&)> ops;
    bool memOnly;
    std::function<std::string(const Parts&)> expected;
    std::vector<std::array<const char*, 3>> reads;  // section, key, value
  };
  const Edit edits[] = {
      {"a key added to the last section", [](auto& ini) { ini.WriteString("A", "k", "v"); }, false,
       [](const Parts& p) { return p.first + p.last + p.followed + "k=v" + p.eol; }, {{"A", "k", "v"}}},
      {"a section added", [](auto& ini) { ini.WriteString("B", "k", "v"); }, false,
       [](const Parts& p) { return p.first + p.last + p.followed + "[B]" + p.eol + "k=v" + p.eol; },
       {{"B", "k", "v"}}},
      {"a key added, then a section",
       [](auto& ini) {
         ini.WriteString("A", "k", "v");
         ini.WriteString("B", "m", "w");
       },
       false,
       [](const Parts& p) { return p.first + p.last + p.followed + "k=v" + p.eol + "[B]" + p.eol + "m=w" + p.eol; },
       {{"A", "k", "v"}, {"B", "m", "w"}}},
      {"a key added to the first section (the last line stays last)",
       [](auto& ini) { ini.WriteString("P", "q", "2"); }, false,
       [](const Parts& p) { return p.firstAndQ + p.last + p.ending; }, {{"P", "q", "2"}}},
      {"a key added and deleted again in one save (the last line stays last)",
       [](auto& ini) {
         ini.WriteString("A", "k", "v");
         ini.WriteString("P", "q", "2");
         ini.DeleteKey("A", "k");
       },
       true, [](const Parts& p) { return p.firstAndQ + p.last + p.ending; }, {{"P", "q", "2"}, {"A", "k", "<lost>"}}},
  };
  for (const std::string eol : {"\n", "\r\n"}) {
    for (const bool headerLast : {true, false}) {
      for (const Ending& ending : endings) {
        Parts parts;
        parts.first = "[P]" + eol + "p=1" + eol;
        parts.firstAndQ = parts.first + "q=2" + eol;
        parts.eol = eol;
        const std::string lastBody = headerLast ? "[A]" : "[A]" + eol + "x=1";
        parts.last = lastBody + ending.text;
        parts.ending = std::string(ending.bytes).substr(std::strlen(ending.text));
        parts.followed = ending.followed ? ending.followed : eol;
        for (const Edit& edit : edits) {
          for (const bool mem : {false, true}) {
            if (edit.memOnly && !mem) continue;
            SCOPED_TRACE(std::string(eol == "\n" ? "LF" : "CRLF") + " file, last line " +
                         (headerLast ? "a header" : "a key") + " ended by " + ending.what + ", " + edit.what +
                         (mem ? ", TMemIniFile" : ", TIniFile"));
            TempDir dir;
            const std::string path = dir.file("a.ini");
            dir.write("a.ini", parts.first + lastBody + ending.bytes);
            if (mem) {
              TMemIniFile copy(path);
              edit.ops(copy);
              copy.UpdateFile();
            } else {
              TIniFile ini(path);
              edit.ops(ini);
            }
            EXPECT_EQ(dir.read("a.ini"), edit.expected(parts));
            std::vector<std::array<const char*, 3>> reads = edit.reads;
            reads.push_back({"P", "p", "1"});
            if (!headerLast) reads.push_back({"A", "x", "1"});
            for (const auto& [section, key, value] : reads) {
              EXPECT_EQ(TIniFile(path).ReadString(section, key, "<lost>"), value) << section << "/" << key;
              EXPECT_EQ(TMemIniFile(path).ReadString(section, key, "<lost>"), value) << section << "/" << key;
            }
          }
        }
      }
    }
  }
}

TEST(IniFile, LineBreaksInKeysAndValuesBecomeBlanks) {
  TempDir dir;
  TIniFile ini(dir.file("a.ini"));
  ini.WriteString("A", "k", "one\r\ntwo\nthree");
  ini.WriteString("A", "multi\nkey", "v");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=one  two three\nmulti key=v\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "one  two three");
  EXPECT_EQ(ini.ReadString("A", "multi key", ""), "v");
}

TEST(IniFile, EveryWrittenValueReadsBackUnchanged) {
  TempDir dir;
  TIniFile ini(dir.file("a.ini"));
  for (const std::string v : {"plain", "", " lead", "trail\t", "  ", "\"q\"", "'s'", "\"",
                              "\"open", "a;b=c", "\"mixed'", "x \"y\" z"}) {
    ini.WriteString("A", "k", v);
    EXPECT_EQ(ini.ReadString("A", "k", "<d>"), v) << "[" << v << "]";
  }
  ini.WriteString("A", "k", " x ");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=\" x \"\n");
}

TEST(IniFile, TypedWritesRoundTrip) {
  TempDir dir;
  TIniFile ini(dir.file("a.ini"));
  for (double v : {0.0, 0.1, -2.5e-7, 1e20, 123456.789, 52.25, -29.2083}) {
    ini.WriteFloat("F", "v", v);
    EXPECT_EQ(ini.ReadFloat("F", "v", 999), v);
    EXPECT_EQ(ini.ReadString("F", "v", "").find(','), std::string::npos);
  }
  ini.WriteInteger("I", "v", -2147483647 - 1);
  EXPECT_EQ(ini.ReadInteger("I", "v", 0), -2147483647 - 1);
  ini.WriteBool("B", "v", false);
  EXPECT_EQ(ini.ReadString("B", "v", ""), "0");
}

TEST(IniFile, BadNamesAndImpossibleWritesRaiseAndChangeNothing) {
  TempDir dir;
  dir.write("a.ini", "[A]\nx=1\n");
  TIniFile ini(dir.file("a.ini"));
  EXPECT_THROW(ini.WriteString("A", "", "v"), IniError);
  EXPECT_THROW(ini.WriteString("A", "  ", "v"), IniError);
  EXPECT_THROW(ini.WriteString("", "k", "v"), IniError);
  EXPECT_THROW(ini.WriteString("A]", "k", "v"), IniError);
  EXPECT_THROW(ini.WriteString("A", "k=j", "v"), IniError);
  EXPECT_THROW(ini.WriteString("A", ";k", "v"), IniError);
  EXPECT_THROW(ini.WriteString("A", "[k", "v"), IniError);
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\n");

  TIniFile noFolder(dir.file("missing/folder/a.ini"));
  EXPECT_THROW(noFolder.WriteString("A", "k", "v"), IniError);

  // A folder where the file should be: reads are empty, writes fail.
  std::filesystem::create_directory(dir.file("isdir.ini"));
  TIniFile isDir(dir.file("isdir.ini"));
  EXPECT_EQ(isDir.ReadString("A", "k", "d"), "d");
  EXPECT_THROW(isDir.WriteString("A", "k", "v"), IniError);
}

TEST(IniFile, EveryReadOpensTheFile) {
  TempDir dir;
  dir.write("a.ini", "[A]\nk=1\n");
  TIniFile ini(dir.file("a.ini"));
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  dir.write("a.ini", "[A]\nk=2\n");
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 2);
  TIniFile other(dir.file("a.ini"));
  other.WriteInteger("A", "k", 3);
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 3);
}

// Parses are kept at once (no settling time) for the scope.
struct KeptParses {
  KeptParses() { TIniFile::SetSettleSeconds(0); }
  ~KeptParses() { TIniFile::SetSettleSeconds(2); }
};

TEST(IniFile, AParseServesReadsOnlyWhileTheFileStaysAsItWas) {
  KeptParses kept;
  TempDir dir;
  namespace fs = std::filesystem;
  dir.write("a.ini", "[A]\nk=1\nj=2\n");
  TIniFile ini(dir.file("a.ini"));
  long parses = TIniFile::ParseCount();
  auto reads = [&](const char* key) { return ini.ReadInteger("A", key, 0); };
  EXPECT_EQ(reads("k") + reads("j") + reads("k"), 4);
  EXPECT_TRUE(ini.ValueExists("A", "j"));
  EXPECT_EQ(TIniFile::ParseCount() - parses, 1);

  // Each change of the file is seen by the next read.
  struct Change {
    const char* what;
    std::function<void()> change;
    int k;
  } changes[] = {
      {"rewritten in place, longer", [&] { dir.write("a.ini", "[A]\nk=10\nj=2\n"); }, 10},
      // (A rewrite of the same size within one tick of the file system's clock is what the
      // stamp cannot see: here the time differs.)
      {"rewritten in place, same size, other time",
       [&] {
         dir.write("a.ini", "[A]\nk=11\nj=2\n");
         fs::last_write_time(dir.file("a.ini"), fs::file_time_type::clock::now() - std::chrono::hours(24));
       },
       11},
      {"replaced by another file of the same size",
       [&] {
         dir.write("b.ini", "[A]\nk=12\nj=2\n");
         fs::rename(dir.file("b.ini"), dir.file("a.ini"));
       },
       12},
      {"written through another object", [&] { TIniFile(dir.file("a.ini")).WriteInteger("A", "k", 13); }, 13},
      {"removed", [&] { fs::remove(dir.file("a.ini")); }, 0},
      {"created again", [&] { dir.write("a.ini", "[A]\nk=14\n"); }, 14},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(reads("k"), c.k) << c.what;
  }
  // A missing file is remembered as missing until it appears.
  TIniFile none(dir.file("none.ini"));
  parses = TIniFile::ParseCount();
  EXPECT_EQ(none.ReadString("A", "k", "d") + none.ReadString("A", "k", "d"), "dd");
  EXPECT_EQ(TIniFile::ParseCount() - parses, 1);
  dir.write("none.ini", "[A]\nk=v\n");
  EXPECT_EQ(none.ReadString("A", "k", "d"), "v");
}

// A file changed within the last seconds may change again within the same tick of the file
// system's clock, unseen by its stamp: its parse serves one read only.
TEST(IniFile, AFreshlyChangedFileIsParsedForEveryRead) {
  TempDir dir;
  dir.write("a.ini", "[A]\nk=1\n");
  TIniFile ini(dir.file("a.ini"));
  const long parses = TIniFile::ParseCount();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  EXPECT_EQ(TIniFile::ParseCount() - parses, 3);
}

// The parses reads share hold up to sixteen small files, within a budget of bytes, and
// besides them the large file read last: reading files in turn parses them again as that says.
TEST(IniFile, TheSharedParsesHoldSixteenSmallFilesAndOneLargeOne) {
  KeptParses kept;
  TempDir dir;
  const auto parses = [](const std::vector<std::string>& paths) {
    const long before = TIniFile::ParseCount();
    for (const std::string& p : paths) EXPECT_EQ(TIniFile(p).ReadString("S", "k", ""), "1") << p;
    return TIniFile::ParseCount() - before;
  };
  const auto files = [&](const std::string& name, int count, size_t size) {
    std::vector<std::string> paths;
    std::string text = "[S]\nk=1\n";
    while (text.size() < size) text += "a=b\n";
    for (int i = 0; i < count; ++i) {
      dir.write(name + std::to_string(i) + ".ini", text);
      paths.push_back(dir.file(name + std::to_string(i) + ".ini"));
    }
    return paths;
  };
  const std::vector<std::string> small = files("small", 17, 0);
  const std::vector<std::string> large = files("large", 3, 3u << 19);
  // (Each of these parses takes about a mebibyte: a few fit the budget.)
  const std::vector<std::string> medium = files("medium", 8, 256u << 10);

  const std::vector<std::string> sixteen(small.begin(), small.begin() + 16);
  EXPECT_EQ(parses(sixteen), 16);
  EXPECT_EQ(parses(sixteen), 0);
  // A large file is kept besides them, and in place of the large one before it.
  EXPECT_EQ(parses({large[0], large[0]}), 1);
  EXPECT_EQ(parses(sixteen), 0);
  EXPECT_EQ(parses({large[1], large[2], large[0], large[0]}), 3);
  EXPECT_EQ(parses(sixteen), 0);
  // A seventeenth small file lets go of the one used longest ago.
  EXPECT_EQ(parses({small[16], small[15], small[1], small[0]}), 2);
  // Files within the budget, read in turn, are kept only as far as it goes; the large one
  // stays besides them.
  EXPECT_EQ(parses(medium), 8);
  const std::vector<std::string> backwards(medium.rbegin(), medium.rend());
  const long again = parses(backwards);
  EXPECT_GE(again, 4);
  EXPECT_LT(again, 8);
  EXPECT_EQ(parses({large[0]}), 0);
}

// Threads reading small and large files at once, while other files are replaced and keys
// saved, each read sees one whole version of its file.
TEST(IniFile, ThreadsShareTheParsesWhileFilesChange) {
  KeptParses kept;
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    std::string text = "[S]\nv=0\n";
    while (text.size() < (i % 2 ? (3u << 19) : 64u)) text += "a=b\n";
    dir.write("f" + std::to_string(i) + ".ini", text);
    paths.push_back(dir.file("f" + std::to_string(i) + ".ini"));
  }
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t)
    readers.emplace_back([&, t] {
      for (int n = 0; !stop; ++n) {
        const TIniFile ini(paths[static_cast<size_t>(t + n) % paths.size()]);
        const int v = ini.ReadInteger("S", "v", -1);
        if (v < 0 || ini.ReadString("S", "a", "") != "b") ++wrong;
      }
    });
  for (int round = 1; round <= 4; ++round)
    for (const std::string& p : paths) TIniFile(p).WriteInteger("S", "v", round);
  stop = true;
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(wrong, 0);
  for (const std::string& p : paths) EXPECT_EQ(TIniFile(p).ReadInteger("S", "v", 0), 4);
}

struct HookScope {
  explicit HookScope(TIniFile::BeforeReplaceHook hook) {
    TIniFile::SetBeforeReplaceHook(std::move(hook));
  }
  ~HookScope() { TIniFile::SetBeforeReplaceHook(nullptr); }
};

TEST(IniFile, FailureBeforeTheRenameLeavesTheOriginalIntact) {
  TempDir dir;
  const std::string original = "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n";
  dir.write("a.ini", original);
  TIniFile ini(dir.file("a.ini"));
  std::string seenTemp, seenTempContent, seenOriginal;
  {
    HookScope hook([&](const std::string& temp) {
      seenTemp = temp;
      seenTempContent = dir.read(std::filesystem::path(temp).filename().string());
      seenOriginal = dir.read("a.ini");
      throw IniError("injected");
    });
    EXPECT_THROW(ini.WriteString("A", "x", "changed"), IniError);
    EXPECT_THROW(ini.EraseSection("B"), IniError);
  }
  // The temporary file sat beside the original and held the whole new content.
  EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(),
            std::filesystem::path(dir.file("a.ini")).parent_path());
  EXPECT_EQ(seenTempContent, "; keep me\r\n[A]\r\nx=1\r\n\r\n");
  EXPECT_EQ(seenOriginal, original);
  // The original is untouched and no temporary file is left behind (the save lock stays).
  EXPECT_EQ(dir.read("a.ini"), original);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".a.ini.lock", "a.ini"}));
  // Without the hook the same write goes through.
  ini.WriteString("A", "x", "changed");
  EXPECT_EQ(dir.read("a.ini"), "; keep me\r\n[A]\r\nx=changed\r\n\r\n[B]\r\ny=2\r\n");
}

TEST(IniFile, ReplacementKeepsTheFilesPermissions) {
  TempDir dir;
  dir.write("a.ini", "[A]\nx=1\n");
  namespace fs = std::filesystem;
  fs::permissions(dir.file("a.ini"), fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  TIniFile ini(dir.file("a.ini"));
  ini.WriteString("A", "x", "2");
  EXPECT_EQ(fs::status(dir.file("a.ini")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(IniFile, AFileWithoutWritePermissionIsNotReplaced) {
  TempDir dir;
  dir.write("a.ini", "[A]\nx=1\n");
  namespace fs = std::filesystem;
  fs::permissions(dir.file("a.ini"), fs::perms::owner_read | fs::perms::group_read,
                  fs::perm_options::replace);
  TIniFile ini(dir.file("a.ini"));
  EXPECT_THROW(ini.WriteString("A", "x", "2"), IniError);
  EXPECT_THROW(ini.EraseSection("A"), IniError);
  TMemIniFile mem(dir.file("a.ini"));
  mem.WriteString("A", "x", "2");
  EXPECT_THROW(mem.UpdateFile(), IniError);
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\n");
  EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
}

// The in-memory file must read exactly as the file on disk does.
TEST(MemIniFile, ReadsAsTheFileDoes) {
  for (const char* eol : {"\n", "\r\n"}) {
    TempDir dir;
    dir.write("s.ini", Join(kSample, eol));
    TIniFile disk(dir.file("s.ini"));
    TMemIniFile mem(dir.file("s.ini"));
    const char* sections[] = {"General", "GENERAL", "general", "Spaced", "Numbers", "", "Missing"};
    const char* keys[] = {"Name",  "nAmE",  "Other", "Quoted",  "Single", "HalfQuote", "Semi",
                          "Empty", "Blank", "Tab",   "; indented", "Commented", ";Commented",
                          "NoEquals", "", "orphan", "k", "i", "neg", "comma", "nan", "b2"};
    for (const char* s : sections)
      for (const char* k : keys) {
        EXPECT_EQ(mem.ReadString(s, k, "<d>"), disk.ReadString(s, k, "<d>")) << s << " " << k;
        EXPECT_EQ(mem.ValueExists(s, k), disk.ValueExists(s, k)) << s << " " << k;
      }
    EXPECT_EQ(mem.ReadSections(), disk.ReadSections());
    for (const char* s : sections) {
      EXPECT_EQ(mem.ReadSectionValues(s), disk.ReadSectionValues(s)) << s;
      EXPECT_EQ(mem.SectionExists(s), disk.SectionExists(s)) << s;
    }
    EXPECT_FALSE(mem.Modified());
  }
}

// A series of edits on the copy gives the bytes the same edits give one by one on disk, and
// the file changes only when the copy is written out.
TEST(MemIniFile, EditsLandTogetherAsTheFileWouldHaveThem) {
  TempDir dir;
  const std::string original = Join(kSample, "\r\n");
  dir.write("disk.ini", original);
  dir.write("mem.ini", original);
  TIniFile disk(dir.file("disk.ini"));
  TMemIniFile mem(dir.file("mem.ini"));
  auto edit = [](host::TCustomIniFile& f) {
    f.WriteString("general", "NAME", "new value");
    f.WriteInteger("General", "Added", 5);
    f.WriteString("New Section", "k", " padded ");
    f.WriteBool("New Section", "On", true);
    f.WriteFloat("Numbers", "dot", -2.5);
    f.DeleteKey("General", "Other");
    f.EraseSection("Spaced");
    f.WriteString("Spaced", "again", "v");
    f.DeleteKey("Nothing", "here");
  };
  edit(disk);
  edit(mem);
  EXPECT_TRUE(mem.Modified());
  EXPECT_EQ(dir.read("mem.ini"), original);
  EXPECT_EQ(mem.ReadString("New Section", "k", ""), " padded ");
  EXPECT_EQ(mem.ReadString("general", "other", "<d>"), "<d>");
  mem.UpdateFile();
  EXPECT_FALSE(mem.Modified());
  EXPECT_EQ(dir.read("mem.ini"), dir.read("disk.ini"));
  // Bad names are refused at once and leave the copy alone.
  EXPECT_THROW(mem.WriteString("A", "k=j", "v"), IniError);
  EXPECT_THROW(mem.WriteString("A]", "k", "v"), IniError);
  EXPECT_FALSE(mem.Modified());
}

// A copy's edits land on the file as it is when it is saved, not as it was when the copy was
// read: what another saver changed meanwhile stays unless this save's edits touch it, each
// edit meaning what it would mean made on that file. Names match without regard to case; the
// first of two equal keys is the one written; every other line keeps its bytes.
TEST(MemIniFile, EditsAreReplayedOntoTheFileAsItIsWhenSaved) {
  const std::string read = "; c\n[A]\nx=1\n[B]\ny=1\n";
  struct Case {
    const char* what;
    std::function<void(TMemIniFile&)> edit;
    std::string changed;  // the file as another saver left it after the copy was read
    std::string saved;
  };
  const Case cases[] = {
      {"another key changed", [](TMemIniFile& m) { m.WriteString("A", "x", "2"); }, "; c\n[A]\nx=1\n[B]\ny=9\n",
       "; c\n[A]\nx=2\n[B]\ny=9\n"},
      {"the same key changed: the later save wins", [](TMemIniFile& m) { m.WriteString("A", "x", "2"); },
       "; c\n[A]\nx=9\n[B]\ny=1\n", "; c\n[A]\nx=2\n[B]\ny=1\n"},
      {"the section erased: only the key set comes back", [](TMemIniFile& m) { m.WriteString("A", "z", "3"); },
       "; c\n[B]\ny=1\n", "; c\n[B]\ny=1\n[A]\nz=3\n"},
      {"a section erased and set again, which another saver added to",
       [](TMemIniFile& m) {
         m.EraseSection("A");
         m.WriteString("A", "n", "1");
       },
       "; c\n[A]\nx=1\nadded=1\n[B]\ny=1\n", "; c\n[B]\ny=1\n[A]\nn=1\n"},
      {"a key deleted that another saver changed", [](TMemIniFile& m) { m.DeleteKey("B", "y"); },
       "; c\n[A]\nx=1\n[B]\ny=9\n", "; c\n[A]\nx=1\n[B]\n"},
      {"a key deleted that the copy never had stays as another saver added it",
       [](TMemIniFile& m) {
         m.DeleteKey("B", "w");
         m.WriteString("A", "x", "2");
       },
       "; c\n[A]\nx=1\n[B]\ny=1\nw=9\n", "; c\n[A]\nx=2\n[B]\ny=1\nw=9\n"},
      {"case, the first of two keys, comments and line endings",
       [](TMemIniFile& m) { m.WriteString("A", "x", "2"); }, "; note\r\n[a]\r\nX=1\r\nx=dup\r\n\r\n[B]\r\ny=1\r\n",
       "; note\r\n[a]\r\nX=2\r\nx=dup\r\n\r\n[B]\r\ny=1\r\n"},
      // Values stored back where they were read land only where the file lacks the key or
      // still holds what the copy read.
      {"stored back over the value read", [](TMemIniFile& m) { m.WriteStringUnlessChanged("A", "x", "2"); },
       "; c\n[A]\nx=1\n[B]\ny=9\n", "; c\n[A]\nx=2\n[B]\ny=9\n"},
      {"stored back where another saver changed the key: its value stays",
       [](TMemIniFile& m) { m.WriteStringUnlessChanged("a", "X", "2"); }, "; c\n[A]\nx=9\n[B]\ny=1\n",
       "; c\n[A]\nx=9\n[B]\ny=1\n"},
      {"stored back where another saver removed the key",
       [](TMemIniFile& m) { m.WriteStringUnlessChanged("A", "x", "2"); }, "; c\n[B]\ny=1\n", "; c\n[B]\ny=1\n[A]\nx=2\n"},
      {"a key the copy lacked stored back where another saver added it: its value stays",
       [](TMemIniFile& m) { m.WriteStringUnlessChanged("A", "z", "3"); }, "; c\n[A]\nx=1\nz=9\n[B]\ny=1\n",
       "; c\n[A]\nx=1\nz=9\n[B]\ny=1\n"},
      {"a key the copy lacked stored back where it is still missing",
       [](TMemIniFile& m) { m.WriteStringUnlessChanged("A", "z", "3"); }, "; c\n[A]\nx=1\n[B]\ny=9\n",
       "; c\n[A]\nx=1\nz=3\n[B]\ny=9\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("a.ini", read);
    TMemIniFile copy(dir.file("a.ini"));
    c.edit(copy);
    dir.write("a.ini", c.changed);
    copy.UpdateFile();
    EXPECT_EQ(dir.read("a.ini"), c.saved) << c.what;
    // The copy is the file as saved.
    EXPECT_EQ(copy.ReadString("B", "w", ""), dir.read("a.ini").find("w=9") != std::string::npos ? "9" : "") << c.what;
  }
}

TEST(MemIniFile, NothingIsWrittenUnlessTheCopyChanged) {
  TempDir dir;
  TMemIniFile missing(dir.file("new.ini"));
  EXPECT_EQ(missing.ReadString("A", "k", "d"), "d");
  missing.UpdateFile();
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.ini")));
  missing.WriteString("A", "k", "v");
  missing.UpdateFile();
  EXPECT_EQ(dir.read("new.ini"), "[A]\nk=v\n");

  // Values stored back as the copy holds them already: no lock taken, nothing written.
  dir.write("held.ini", "[A]\nk=v\nq=\"  spaced \"\n");
  TMemIniFile held(dir.file("held.ini"));
  held.WriteStringUnlessChanged("a", "K", "v");
  held.WriteStringUnlessChanged("A", "q", "  spaced ");
  EXPECT_FALSE(held.Modified());
  held.UpdateFile();
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".new.ini.lock", "held.ini", "new.ini"}));

  // Edits the file holds already when the copy is saved (another saver made them and left the
  // file without write permission): nothing is replaced, and nothing refused.
  dir.write("done.ini", "[A]\nk=v\nj=w\n");
  TMemIniFile copy(dir.file("done.ini"));
  copy.DeleteKey("A", "k");
  dir.write("done.ini", "[A]\nj=w\n");
  ASSERT_EQ(::chmod(dir.file("done.ini").c_str(), 0444), 0);
  struct stat before, after;
  ASSERT_EQ(::stat(dir.file("done.ini").c_str(), &before), 0);
  EXPECT_NO_THROW(copy.UpdateFile());
  EXPECT_FALSE(copy.Modified());
  ASSERT_EQ(::stat(dir.file("done.ini").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(dir.read("done.ini"), "[A]\nj=w\n");
}

TEST(MemIniFile, AFailedUpdateLeavesTheFileAndKeepsTheCopy) {
  TempDir dir;
  dir.write("a.ini", "[A]\nx=1\n");
  TMemIniFile mem(dir.file("a.ini"));
  mem.WriteString("A", "x", "2");
  mem.WriteString("B", "y", "3");
  {
    HookScope hook([](const std::string&) { throw IniError("injected"); });
    EXPECT_THROW(mem.UpdateFile(), IniError);
  }
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\n");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".a.ini.lock", "a.ini"}));
  EXPECT_TRUE(mem.Modified());
  mem.UpdateFile();
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=2\n[B]\ny=3\n");
}

// Runs `look` in a child that is the user "nobody" and gives what it returned in `seen`; the
// child's status: 0, or 1 when root cannot become that user here.
int AsTheUser(const std::function<std::string()>& look, std::string& seen) {
  testing_support::ChildProcess child([&](testing_support::ChildProcess& self) {
    if (!testing_support::DropRootPrivileges()) return 1;
    self.Send(look());
    return 0;
  });
  const int status = child.Wait();
  seen = child.Received();
  return status;
}

// What a file that exists but cannot be read gives a reader and a saver, as seen by the
// process that tried.
std::string UnreadableFileSeen(const std::string& path) {
  std::string seen;
  TMemIniFile mem(path);
  seen += "read error: " + mem.ReadError() + "\n";
  seen += "probe: " + TIniFile::ReadErrorOf(path) + "\n";
  seen += "value: " + mem.ReadString("A", "k", "default") + "\n";
  mem.WriteString("A", "k", "2");
  try {
    mem.UpdateFile();
    seen += "update: saved\n";
  } catch (const IniError& e) {
    seen += std::string("update: ") + e.what() + "\n";
  }
  try {
    TIniFile(path).WriteString("A", "k", "2");
    seen += "write: saved\n";
  } catch (const IniError& e) {
    seen += std::string("write: ") + e.what() + "\n";
  }
  try {
    TIniFile(path).DeleteKey("A", "k");
    seen += "delete: saved\n";
  } catch (const IniError& e) {
    seen += std::string("delete: ") + e.what() + "\n";
  }
  return seen;
}

// A file that exists but cannot be read is empty to its readers, who learn why, and no save
// replaces it: each says which file and why, and makes nothing beside it (a reason found only
// by opening the file is found under the save lock, whose file stays). A named pipe blocks
// neither. A missing file reads as empty without a word.
TEST(MemIniFile, AnUnreadableFileSaysWhyAndIsNeverReplaced) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);  // the unprivileged reader below may lock here
  std::string big(TIniFile::kMaxFileSize + 1, 'x');
  big.replace(0, 8, "[A]\nk=1\n");
  dir.write("big.ini", big);
  fs::create_directory(dir.file("isdir.ini"));
  ASSERT_EQ(::mkfifo(dir.file("pipe.ini").c_str(), 0666), 0);
  // Writable by all, readable by none but root; the unprivileged reader's own, as only the
  // owner (or root) may save a file.
  dir.write("noread.ini", "[A]\nk=1\n");
  fs::permissions(dir.file("noread.ini"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::replace);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.file("noread.ini").c_str(), 65534, 65534), 0);
  }
  struct Case {
    const char* name;
    std::string reason;
    bool unprivileged;  // tried by a process that file permissions hold for
    bool underTheLock;  // the reason shows only when the file is opened
  };
  const Case cases[] = {
      {"big.ini", "it is larger than 16 MiB", false, false},
      {"isdir.ini", std::strerror(EISDIR), false, false},
      {"pipe.ini", "it is not a regular file", false, false},
      {"noread.ini", std::strerror(EACCES), true, true},
  };
  TMemIniFile missing(dir.file("missing.ini"));
  EXPECT_EQ(missing.ReadError(), "");
  EXPECT_EQ(TIniFile::ReadErrorOf(dir.file("missing.ini")), "");
  EXPECT_EQ(TIniFile::ReadErrorOf(dir.file("no/folder/missing.ini")), "");

  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
    std::vector<std::string> listing = Listing(dir.path());
    if (c.underTheLock && !fs::exists(dir.file(std::string(".") + c.name + ".lock"))) {
      listing.push_back(std::string(".") + c.name + ".lock");
      std::sort(listing.begin(), listing.end());
    }
    std::string seen;
    if (c.unprivileged) {
      const int status = AsTheUser([&] { return UnreadableFileSeen(path); }, seen);
      if (status == 1) GTEST_SKIP() << "root cannot become another user here: " << c.name << " is not tried";
      ASSERT_EQ(status, 0) << c.name;
    } else {
      seen = UnreadableFileSeen(path);
    }
    const std::string refused = "cannot read '" + path + "': " + c.reason + "; it is not replaced";
    EXPECT_EQ(seen, "read error: " + c.reason + "\nprobe: " + c.reason + "\nvalue: default\nupdate: " + refused +
                        "\nwrite: " + refused + "\ndelete: " + refused + "\n")
        << c.name;
    if (size > 0) {
      EXPECT_EQ(fs::file_size(path), size) << c.name;
    }
    EXPECT_EQ(Listing(dir.path()), listing) << c.name;
  }
}

// --- Saves: the lock, replayed edits, flushing, temporary files and symbolic links.

// Shortens the wait for the save lock for the scope.
struct LockWait {
  explicit LockWait(int ms) { TIniFile::SetLockWaitMilliseconds(ms); }
  ~LockWait() { TIniFile::SetLockWaitMilliseconds(5000); }
};

// One saver's rounds: each saves a new key of the saver's own section, through a copy
// read at the start of the round, or as a single write.
int SaveRounds(const std::string& path, const std::string& section, int rounds) {
  try {
    for (int r = 0; r < rounds; ++r) {
      const std::string key = "k" + std::to_string(r);
      if (r % 2 == 0) {
        TMemIniFile copy(path);
        copy.WriteInteger(section, key, r);
        copy.WriteInteger(section, "last", r);
        copy.UpdateFile();
      } else {
        TIniFile(path).WriteInteger(section, key, r);
      }
    }
    return 0;
  } catch (...) {
    return 1;
  }
}

// Two savers of different sections of one file, saving at once, many rounds: every change
// of each is in the file afterwards. As processes, and as threads of one process.
TEST(IniSave, TwoSaversAtOnceKeepEveryChange) {
  constexpr int kRounds = 150;
  for (const bool processes : {true, false}) {
    TempDir dir;
    const std::string path = dir.file("shared.ini");
    dir.write("shared.ini", "; two savers\n[A]\n[B]\n");
    if (processes) {
      testing_support::ChildProcess a([&](auto&) { return SaveRounds(path, "A", kRounds); });
      testing_support::ChildProcess b([&](auto&) { return SaveRounds(path, "B", kRounds); });
      EXPECT_EQ(a.Wait(), 0);
      EXPECT_EQ(b.Wait(), 0);
    } else {
      int resultA = -1, resultB = -1;
      std::thread a([&] { resultA = SaveRounds(path, "A", kRounds); });
      std::thread b([&] { resultB = SaveRounds(path, "B", kRounds); });
      a.join();
      b.join();
      EXPECT_EQ(resultA, 0);
      EXPECT_EQ(resultB, 0);
    }
    const TIniFile ini(path);
    int missing = 0;
    for (const char* section : {"A", "B"}) {
      for (int r = 0; r < kRounds; ++r) missing += ini.ReadInteger(section, "k" + std::to_string(r), -1) != r;
      EXPECT_EQ(ini.ReadInteger(section, "last", -1), kRounds - 2 + kRounds % 2) << section;
    }
    EXPECT_EQ(missing, 0) << (processes ? "processes" : "threads");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".shared.ini.lock", "shared.ini"}));
  }
}

// A saver killed after writing its temporary file and before the rename: the file is as it
// was, the dead saver's lock is free at once, and the next save removes its temporary file
// (and only the temporary files of this file's savers that no longer run).
TEST(IniSave, AKilledSaverLeavesTheFileWholeAndTheNextSaveClearsItsTemporary) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  const std::string original = "[A]\nx=1\n";
  dir.write("a.ini", original);
  testing_support::ChildProcess saver([&](testing_support::ChildProcess& self) {
    TIniFile::SetBeforeReplaceHook([&](const std::string&) {
      self.Signal();
      for (;;) ::pause();
    });
    TMemIniFile copy(path);
    copy.WriteString("A", "x", "killed");
    copy.UpdateFile();
    return 0;
  });
  ASSERT_TRUE(saver.AwaitSignal());
  const std::string prefix = ".a.ini.tmp" + std::to_string(saver.pid()) + "_";
  std::string temp;
  for (const std::string& name : Listing(dir.path()))
    if (name.starts_with(prefix)) temp = name;
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(dir.read(temp), "[A]\nx=killed\n");  // whole before the rename
  saver.Kill();
  EXPECT_EQ(dir.read("a.ini"), original);

  // Left by a process that runs (pid 1 always does), and by a dead saver of another file.
  dir.write(".a.ini.tmp1_7", "running");
  dir.write(".b.ini.tmp" + std::to_string(saver.pid()) + "_1", "other file");
  // Were the dead saver's lock still held, this save would fail after its wait.
  TIniFile(path).WriteString("A", "y", "2");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\ny=2\n");
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{".a.ini.lock", ".a.ini.tmp1_7",
                                      ".b.ini.tmp" + std::to_string(saver.pid()) + "_1", "a.ini"}));
}

// Savers killed at random moments of their saves: the file is always one whole version, and
// one save afterwards leaves no temporary file.
TEST(IniSave, SaversKilledAtRandomMomentsNeverLeaveAPartFile) {
  TempDir dir;
  const std::string path = dir.file("big.ini");
  const std::string one(200000, '1'), two(300000, '2');
  const std::string original = "[Big]\npayload=0\n";
  dir.write("big.ini", original);
  std::mt19937 random(29);
  int leftTemporaries = 0;
  for (int kill = 0; kill < 40; ++kill) {
    testing_support::ChildProcess saver([&](auto&) {
      for (int n = 0;; ++n) TIniFile(path).WriteString("Big", "payload", n % 2 ? one : two);
      return 0;
    });
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    saver.Kill();
    const std::string now = dir.read("big.ini");
    EXPECT_TRUE(now == original || now == "[Big]\npayload=" + one + "\n" || now == "[Big]\npayload=" + two + "\n")
        << "after kill " << kill << ": " << now.size() << " bytes";
    leftTemporaries += static_cast<int>(Listing(dir.path()).size()) - 2;
  }
  TIniFile(path).WriteString("Big", "payload", "last");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".big.ini.lock", "big.ini"}))
      << leftTemporaries << " temporary files were left by the kills";
}

// A file's owner, group and permissions as they stand, with its identity and bytes (a link's
// text for a link).
struct FileState {
  ino_t ino = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::string bytes;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
  FileState f;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return f;
  f.ino = st.st_ino;
  f.uid = st.st_uid;
  f.gid = st.st_gid;
  f.mode = st.st_mode & 07777;
  if (S_ISLNK(st.st_mode)) {
    f.bytes = std::filesystem::read_symlink(path).string();
  } else if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return f;
}

// In a child: saves "k" of section "A"; 0, or 2 with the error sent to the parent.
int SaveInChild(testing_support::ChildProcess& self, const std::string& path, const std::string& value) {
  try {
    TIniFile(path).WriteString("A", "k", value);
  } catch (const IniError& e) {
    self.Send(e.what());
    return 2;
  }
  return 0;
}

// One save of a key at `path`, through a copy or as a single write: "saved", or the error.
std::string SaveOnce(const std::string& path, bool copy, const std::string& section, const std::string& key,
                     const std::string& value) {
  try {
    if (copy) {
      TMemIniFile mem(path);
      mem.WriteString(section, key, value);
      mem.UpdateFile();
    } else {
      TIniFile(path).WriteString(section, key, value);
    }
    return "saved";
  } catch (const IniError& e) {
    return e.what();
  }
}

// A save at `path` as a single write ("k" of "A"), then through a copy ("j" of "B"): each
// one's outcome, a line each.
std::string SaveBothWays(const std::string& path) {
  const std::string single = SaveOnce(path, false, "A", "k", "1");
  return single + "\n" + SaveOnce(path, true, "B", "j", "2") + "\n";
}

// Saves of a file by root and by another user ("nobody"), each under a strict umask: the
// file keeps its owner, group and permissions (those of the file a link leads to, where the
// save goes through one; a group the saver is not in, where the folder gives it to new files).
// A saver that is neither the file's owner nor root, and so could not give the new file its
// owner, is refused with the reason before it makes a lock file, and the file is as it was. A
// lock file that root makes is the file's owner's, and can be taken by that user.
TEST(IniSave, ASaveKeepsTheFilesOwnerOrIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user and act as one here";
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  struct Case {
    const char* what;
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool rootSaves, userSaves;
    std::string refused;  // the end of the user's message; empty: saved
    bool throughLink = false;  // both save through a link of root's to the file
    bool setgidFolder = false;  // new files in the folder take its group (root's)
  };
  const Case cases[] = {
      {"root saves a user's private file", kNobody, kNogroup, 0600, true, false, ""},
      {"root saves a file of root and a group", 0, kNogroup, 0664, true, false, ""},
      {"the user saves its file after root did", kNobody, kNogroup, 0640, true, true, ""},
      {"both save the user's file through a link", kNobody, kNogroup, 0640, true, true, "", true},
      {"the user saves its file of root's group in a folder that gives that group", kNobody, 0, 0664, false, true,
       "", false, true},
      {"the user saves root's file that it may only read", 0, 0, 0644, false, true,
       "it belongs to user 0, and only its owner or root may save it (this process's user is 65534)"},
      {"the user saves root's file that its group may write", 0, kNogroup, 0664, false, true,
       "it belongs to user 0, and only its owner or root may save it (this process's user is 65534)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    if (c.setgidFolder) {
      ASSERT_EQ(::chmod(dir.path().c_str(), 02777), 0);
    }
    const std::string path = dir.file("a.ini");
    dir.write("a.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chown(path.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::vector<std::string> listing{"a.ini"};
    if (c.refused.empty()) listing.insert(listing.begin(), ".a.ini.lock");
    if (c.throughLink) {
      std::filesystem::create_symlink("a.ini", dir.file("link.ini"));
      listing.push_back("link.ini");
    }
    const std::string saved = c.throughLink ? dir.file("link.ini") : path;
    std::string expected = "[A]\nk=0\n";
    if (c.rootSaves) {
      const mode_t umask = ::umask(077);
      TIniFile(saved).WriteString("A", "root", "1");
      ::umask(umask);
      expected = "[A]\nk=0\nroot=1\n";
      // Its lock is the owner's alone.
      const FileState lock = StateOf(dir.file(".a.ini.lock"));
      EXPECT_EQ(lock.uid, c.uid);
      EXPECT_EQ(lock.mode, 0600u);
    }
    const FileState before = StateOf(path);
    EXPECT_EQ(before.bytes, expected);
    EXPECT_EQ(before.uid, c.uid);
    EXPECT_EQ(before.gid, c.gid);
    EXPECT_EQ(before.mode, c.mode);
    if (!c.userSaves) continue;
    testing_support::ChildProcess user([&](testing_support::ChildProcess& self) {
      if (!testing_support::DropRootPrivileges()) return 1;
      ::umask(077);
      return SaveInChild(self, saved, "user");
    });
    const int status = user.Wait();
    if (status == 1) GTEST_SKIP() << "root cannot become another user here: the other user's saves are not tried";
    const FileState after = StateOf(path);
    if (c.refused.empty()) {
      EXPECT_EQ(status, 0) << user.Received();
      EXPECT_EQ(after.bytes, c.rootSaves ? "[A]\nk=user\nroot=1\n" : "[A]\nk=user\n");
      EXPECT_EQ(after.uid, c.uid);
      EXPECT_EQ(after.gid, c.gid);
      EXPECT_EQ(after.mode, c.mode);
    } else {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(user.Received(), "cannot save '" + path + "': " + c.refused);
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(Listing(dir.path()), listing);
  }
}

// A save lock path that is a symbolic link (to a private file, or to none) or not a regular
// file fails the save with a message naming it, and nothing is touched: not the file, not the
// link's target, nor anything else in the folder. A lock file made before is used as it is,
// its permissions kept.
TEST(IniSave, ALockPathThatIsNoPlainFileFailsTheSaveAndTouchesNothing) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> plant;
    const char* refused;  // what the message says it is; null: saved
  };
  const Case cases[] = {
      {"a link to a private file",
       [](const TempDir& d) { fs::create_symlink(d.file("private.txt"), d.file(".a.ini.lock")); },
       "a symbolic link"},
      {"a link to a missing file", [](const TempDir& d) { fs::create_symlink("planted.txt", d.file(".a.ini.lock")); },
       "a symbolic link"},
      {"a folder", [](const TempDir& d) { fs::create_directory(d.file(".a.ini.lock")); }, "a folder"},
      {"a named pipe", [](const TempDir& d) { ::mkfifo(d.file(".a.ini.lock").c_str(), 0666); }, "a special file"},
      {"a private lock file made before",
       [](const TempDir& d) {
         d.write(".a.ini.lock", "");
         ::chmod(d.file(".a.ini.lock").c_str(), 0600);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("a.ini");
    dir.write("a.ini", "[A]\nk=0\n");
    dir.write("private.txt", "secret\n");
    ::chmod(dir.file("private.txt").c_str(), 0600);
    c.plant(dir);
    const FileState file = StateOf(path), target = StateOf(dir.file("private.txt"));
    const FileState lock = StateOf(dir.file(".a.ini.lock"));
    const std::vector<std::string> listing = Listing(dir.path());
    const std::string seen = SaveBothWays(path);
    if (c.refused) {
      // Named, with its owner and links, then what a lock file must be (see the save lock's tests).
      struct stat st;
      ASSERT_EQ(::lstat(dir.file(".a.ini.lock").c_str(), &st), 0);
      const std::string refused = "cannot save '" + path + "': its lock file '" + dir.file(".a.ini.lock") + "' is " +
                                  c.refused + " of user " + std::to_string(::geteuid()) + " with " +
                                  std::to_string(st.st_nlink) + (st.st_nlink == 1 ? " link; " : " links; ");
      EXPECT_EQ(seen.find(refused), 0u) << seen;
      EXPECT_NE(seen.find("\n" + refused, 1), std::string::npos) << seen;
    } else {
      EXPECT_EQ(seen, "saved\nsaved\n");
    }
    EXPECT_EQ(StateOf(dir.file("private.txt")), target);
    EXPECT_EQ(Listing(dir.path()), listing);
    if (c.refused) {
      EXPECT_EQ(StateOf(path), file);
    } else {
      EXPECT_EQ(dir.read("a.ini"), "[A]\nk=1\n[B]\nj=2\n");
      EXPECT_EQ(StateOf(dir.file(".a.ini.lock")), lock);
    }
  }
}

// Files with names up to the longest the folder takes are saved: the names of their locks and
// temporaries fit too (cut short, with a hash of the whole name, where they must), stay the
// same from save to save, and differ for two long names alike at the start; a saver killed
// before its rename leaves a temporary that the next save clears. No file is saved under a
// name of a lock's or a temporary's form, so none can break another file's lock.
TEST(IniSave, LongNamesAreSavedAndNoFileIsSavedUnderALocksName) {
  TempDir dir;
  const size_t nameMax = static_cast<size_t>(::pathconf(dir.path().c_str(), _PC_NAME_MAX));
  ASSERT_GE(nameMax, 64u);
  std::vector<std::string> names;
  for (const size_t length : {nameMax - 60, nameMax - 12, nameMax - 5, nameMax})
    for (const char last : {'m', 'n'}) names.push_back(std::string(length - 5, 'x') + last + ".ini");
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) {
      TIniFile(dir.file(name)).WriteInteger("A", "k", round);
      TMemIniFile copy(dir.file(name));
      copy.WriteInteger("B", "j", round);
      copy.UpdateFile();
      EXPECT_EQ(dir.read(name), "[A]\nk=" + std::to_string(round) + "\n[B]\nj=" + std::to_string(round) + "\n");
    }
  }
  // One lock per file, each named as the file where that fits.
  const std::vector<std::string> listing = Listing(dir.path());
  EXPECT_EQ(listing.size(), 2 * names.size());
  int locks = 0;
  for (const std::string& entry : listing) {
    EXPECT_LE(entry.size(), nameMax) << entry;
    locks += entry.starts_with(".") && entry.ends_with(".lock");
  }
  EXPECT_EQ(locks, static_cast<int>(names.size()));
  EXPECT_TRUE(std::count(listing.begin(), listing.end(), "." + names[0] + ".lock"));

  // A saver of the longest name killed before its rename.
  const std::string longest = dir.file(names.back());
  testing_support::ChildProcess saver([&](testing_support::ChildProcess& self) {
    TIniFile::SetBeforeReplaceHook([&](const std::string& temp) {
      self.Send(std::filesystem::path(temp).filename().string());
      self.Signal();
      for (;;) ::pause();
    });
    TIniFile(longest).WriteString("A", "k", "killed");
    return 0;
  });
  ASSERT_TRUE(saver.AwaitSignal());
  saver.Kill();
  const std::string temp = saver.Received();
  EXPECT_LE(temp.size(), nameMax);
  const std::vector<std::string> left = Listing(dir.path());
  EXPECT_TRUE(std::count(left.begin(), left.end(), temp)) << temp;
  TIniFile(longest).WriteString("A", "k", "after");
  EXPECT_EQ(Listing(dir.path()), listing);

  // Names of a lock's or a temporary's form are not saved to.
  dir.write("a.ini", "[A]\nk=0\n");
  TIniFile(dir.file("a.ini")).WriteString("A", "k", "1");
  const FileState lock = StateOf(dir.file(".a.ini.lock"));
  for (const char* name : {".a.ini.lock", ".a.ini.tmp123_4", ".b.ini.lock"}) {
    try {
      TIniFile(dir.file(name)).WriteString("A", "k", "2");
      ADD_FAILURE() << "saved " << name;
    } catch (const IniError& e) {
      EXPECT_EQ(e.what(), "cannot save '" + dir.file(name) +
                              "': it is named as the save lock or a temporary file of another file");
    }
  }
  EXPECT_EQ(StateOf(dir.file(".a.ini.lock")), lock);
  EXPECT_FALSE(std::filesystem::exists(dir.file(".b.ini.lock")));
}

// A save whose result would be larger than a file may be is refused, the file as it was and
// a copy's edits kept; a save up to that size goes through and reads back.
TEST(IniSave, AResultLargerThanTheLimitIsRefused) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  const std::string head = "[A]\nk=";
  // 20 bytes short of the limit: room for "[B]\nv=" + 13 bytes + "\n".
  const std::string original = head + std::string(TIniFile::kMaxFileSize - head.size() - 21, 'x') + "\n";
  dir.write("a.ini", original);
  const std::string tooLarge = "cannot save '" + path + "': it would be " + std::to_string(TIniFile::kMaxFileSize + 1) +
                               " bytes, larger than 16 MiB; it is not replaced";
  try {
    TIniFile(path).WriteString("B", "v", std::string(14, 'y'));
    ADD_FAILURE() << "saved";
  } catch (const IniError& e) {
    EXPECT_EQ(e.what(), tooLarge);
  }
  TMemIniFile copy(path);
  copy.WriteString("B", "v", std::string(14, 'y'));
  try {
    copy.UpdateFile();
    ADD_FAILURE() << "saved";
  } catch (const IniError& e) {
    EXPECT_EQ(e.what(), tooLarge);
  }
  EXPECT_TRUE(copy.Modified());
  EXPECT_TRUE(dir.read("a.ini") == original);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".a.ini.lock", "a.ini"}));

  TIniFile(path).WriteString("B", "v", std::string(13, 'y'));
  EXPECT_EQ(std::filesystem::file_size(path), TIniFile::kMaxFileSize);
  EXPECT_EQ(TIniFile(path).ReadString("B", "v", ""), std::string(13, 'y'));
}

// Looks at the system's table of file locks until it shows a request blocked on the file of
// inode `ino` (`blocked`), or none (!`blocked`); false when it never did.
bool AwaitBlockedRequest(ino_t ino, bool blocked) {
  const std::string onFile = ":" + std::to_string(ino) + " ";
  for (int look = 0; look < 20000; ++look) {
    std::ifstream locks("/proc/locks");
    bool seen = false;
    for (std::string line; std::getline(locks, line);)
      seen = seen || (line.find("->") != std::string::npos && line.find(onFile) != std::string::npos);
    if (seen == blocked) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A child that holds the save lock of `lockPath` as another program would, until killed.
int HoldLock(const std::string& lockPath, testing_support::ChildProcess& self) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
  self.Signal();
  for (;;) ::pause();
}

// A save waiting for the lock waits in the kernel: while another process holds the lock the
// waiting save shows in the system's table of file locks as a blocked request (a save that
// slept between attempts would not), and it goes through once the holder lets go.
TEST(IniSave, AWaitingSaveIsABlockedRequestForTheLock) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  dir.write("a.ini", "[A]\nk=0\n");
  TIniFile(path).WriteString("A", "k", "1");  // makes the lock file
  const ino_t lockIno = StateOf(dir.file(".a.ini.lock")).ino;
  testing_support::ChildProcess holder([&](testing_support::ChildProcess& self) {
    const int fd = ::open(dir.file(".a.ini.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
    self.Signal();
    // Lets go once a request blocked on this lock file shows.
    return AwaitBlockedRequest(lockIno, true) ? 0 : 2;
  });
  ASSERT_TRUE(holder.AwaitSignal());
  LockWait wait(60000);
  TIniFile(path).WriteString("A", "k", "2");
  EXPECT_EQ(holder.Wait(), 0) << "no blocked request seen";
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=2\n");
}

// A child forked while this process holds the lock, or while a save that gave up still waits
// for it, keeps copies of the lock file's descriptors; the lock is let go all the same, so the
// next save does not wait for a child that never saves.
TEST(IniSave, ALockIsLetGoThoughAForkedChildKeepsItsDescriptors) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  const std::string lockPath = dir.file(".a.ini.lock");
  dir.write("a.ini", "[A]\nk=0\n");
  const auto idle = [](testing_support::ChildProcess&) -> int {
    for (;;) ::pause();
  };
  std::unique_ptr<testing_support::ChildProcess> forkedWhileHeld;
  TIniFile::SetBeforeReplaceHook(
      [&](const std::string&) { forkedWhileHeld = std::make_unique<testing_support::ChildProcess>(idle); });
  TIniFile(path).WriteString("A", "k", "1");
  TIniFile::SetBeforeReplaceHook(nullptr);
  const ino_t lockIno = StateOf(lockPath).ino;
  {
    LockWait wait(2000);
    TIniFile(path).WriteString("A", "k", "2");
  }

  testing_support::ChildProcess holder([&](testing_support::ChildProcess& self) { return HoldLock(lockPath, self); });
  ASSERT_TRUE(holder.AwaitSignal());
  {
    LockWait wait(50);
    EXPECT_THROW(TIniFile(path).WriteString("A", "k", "3"), IniError);
  }
  // The given-up save's wait is still a request in the kernel when the child is forked.
  ASSERT_TRUE(AwaitBlockedRequest(lockIno, true));
  testing_support::ChildProcess forkedWhileWaiting(idle);
  holder.Kill();
  // Had by that wait and let go.
  ASSERT_TRUE(AwaitBlockedRequest(lockIno, false));
  {
    LockWait wait(2000);
    TIniFile(path).WriteString("A", "k", "4");
  }
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=4\n");
}

// While another save holds the lock, a save waits a bounded time, then fails saying so and
// writes nothing; a load does not wait. The copy keeps its edits for a later save.
TEST(IniSave, ASaveWaitsForTheLockABoundedTimeThenFailsWritingNothing) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  dir.write("a.ini", "[A]\nx=1\n");
  testing_support::ChildProcess holder([&](testing_support::ChildProcess& self) {
    TIniFile::SetBeforeReplaceHook([&](const std::string&) {
      self.Signal();
      for (;;) ::pause();
    });
    TIniFile(path).WriteString("A", "x", "holder");
    return 0;
  });
  ASSERT_TRUE(holder.AwaitSignal());
  LockWait wait(300);
  const TIniFile reader(path);
  EXPECT_EQ(reader.ReadString("A", "x", ""), "1");

  TMemIniFile copy(path);
  copy.WriteString("B", "y", "2");
  const std::string held = "cannot save '" + path + "': its lock '" + dir.file(".a.ini.lock") +
                           "' was held by other saves for all of the 300 ms this save waited";
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    try {
      if (attempt == 0)
        copy.UpdateFile();
      else
        TIniFile(path).WriteString("B", "z", "3");
      ADD_FAILURE() << "saved while the lock was held";
    } catch (const IniError& e) {
      EXPECT_EQ(e.what(), held);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(3));
  }
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\n");
  EXPECT_TRUE(copy.Modified());

  holder.Kill();
  copy.UpdateFile();
  EXPECT_EQ(dir.read("a.ini"), "[A]\nx=1\n[B]\ny=2\n");
}

// How many entries a folder of /proc/self holds (threads in "task", descriptors in "fd").
size_t CountOf(const char* folder) {
  const auto entries = std::filesystem::directory_iterator(std::string("/proc/self/") + folder);
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// Whether the thread `tid` of this process sleeps in a futex call (a wait on a condition).
bool SleepsOnAFutex(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long call = -1;
  return (in >> call) && call == SYS_futex;
}

// Saves retried while another process keeps the lock, each giving up after its bound: the
// first leaves its wait blocked in a helper thread (with a descriptor); the later ones, one
// after another or from several threads at once, through the file's name or a link to it,
// wait for that wait instead of adding their own, and fail with the same true message. A
// child forked while a thread waits for that wait has neither the wait nor the waiting thread
// to wait for: a save of its own gives up and leaves its own wait, which ends once the holder
// lets go, and its next save goes through. So do the waiting thread's save and the next save
// here, and the given-up waits are gone.
TEST(IniSave, SavesGivenUpWhileALockIsKeptLeaveOneWaitBehind) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  const std::string lockPath = dir.file(".a.ini.lock");
  dir.write("a.ini", "[A]\nk=0\n");
  std::filesystem::create_symlink("a.ini", dir.file("link.ini"));
  TIniFile(path).WriteString("A", "k", "1");  // makes the lock file
  testing_support::ChildProcess holder([&](testing_support::ChildProcess& self) { return HoldLock(lockPath, self); });
  ASSERT_TRUE(holder.AwaitSignal());
  const size_t threads = CountOf("task"), descriptors = CountOf("fd");
  const std::string held =
      "cannot save '" + path + "': its lock '" + lockPath + "' was held by other saves for all of the 20 ms this save waited";
  const auto save = [](const std::string& name, bool copy) { return SaveOnce(name, copy, "A", "k", "given up"); };
  {
    LockWait wait(20);
    for (int n = 0; n < 16; ++n) {
      EXPECT_EQ(save(n % 2 ? dir.file("link.ini") : path, n % 3 == 0), held) << n;
      EXPECT_LE(CountOf("task"), threads + 1) << n;
    }
    std::vector<std::string> seen(12);
    std::vector<std::thread> savers;
    for (size_t t = 0; t < 3; ++t)
      savers.emplace_back([&, t] {
        for (size_t n = t; n < seen.size(); n += 3) seen[n] = save(t == 1 ? dir.file("link.ini") : path, n % 2);
      });
    for (std::thread& t : savers) t.join();
    EXPECT_EQ(seen, std::vector<std::string>(seen.size(), held));
    EXPECT_LE(CountOf("task"), threads + 1);
    EXPECT_LE(CountOf("fd"), descriptors + 1);
  }
  LockWait wait(60000);
  std::atomic<pid_t> tid{0};
  std::string waited;
  std::thread waiting([&] {
    tid = ::gettid();
    waited = save(path, false);
  });
  for (int look = 0, asleep = 0; look < 20000 && asleep < 3; ++look) {
    asleep = tid != 0 && SleepsOnAFutex(tid) ? asleep + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  testing_support::ChildProcess forked([&](testing_support::ChildProcess& self) {
    TIniFile::SetLockWaitMilliseconds(20);
    const bool gaveUp = save(path, false) == held;
    self.Signal();
    TIniFile::SetLockWaitMilliseconds(60000);
    return gaveUp ? SaveInChild(self, path, "child") : 3;
  });
  ASSERT_TRUE(forked.AwaitSignal());
  holder.Kill();
  EXPECT_EQ(forked.Wait(), 0) << forked.Received();
  waiting.join();
  EXPECT_EQ(waited, "saved");
  EXPECT_EQ(save(path, false), "saved");
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=given up\n");
  bool ended = false;
  for (int look = 0; look < 20000 && !ended; ++look) {
    ended = CountOf("task") <= threads;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(ended) << CountOf("task") << " threads, " << threads << " before the saves";
}

// Saves and loads that fail, each its own way, many times over, leave no descriptor open:
// neither the folder's nor the lock file's nor a temporary's, nor a link's looked at.
TEST(IniSave, FailedSavesAndLoadsLeaveNoDescriptorOpen) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directory(dir.file("isdir.ini"));
  ASSERT_EQ(::mkfifo(dir.file("pipe.ini").c_str(), 0666), 0);
  fs::create_symlink("loop2.ini", dir.file("loop1.ini"));
  fs::create_symlink("loop1.ini", dir.file("loop2.ini"));
  fs::create_symlink("/proc/self/fd/0", dir.file("proc.ini"));
  fs::create_directory(dir.file("locklink"));
  dir.write("locklink/a.ini", "[A]\nk=0\n");
  fs::create_symlink("elsewhere", dir.file("locklink/.a.ini.lock"));
  dir.write("readonly.ini", "[A]\nk=0\n");
  ::chmod(dir.file("readonly.ini").c_str(), 0444);
  dir.write("hooked.ini", "[A]\nk=0\n");
  std::vector<std::string> names = {"isdir.ini", "pipe.ini", "loop1.ini", "proc.ini", "no/such/a.ini",
                                    "locklink/a.ini", "readonly.ini", "hooked.ini"};
  if (::geteuid() == 0) {  // a link of another user to a file of root's
    dir.write("root.ini", "[A]\nk=0\n");
    fs::create_symlink("root.ini", dir.file("planted.ini"));
    ASSERT_EQ(::lchown(dir.file("planted.ini").c_str(), 65534, 65534), 0);
    names.push_back("planted.ini");
  }
  const std::vector<std::string> listing = Listing(dir.path());
  HookScope hook([&](const std::string& temp) {
    if (temp.find("hooked") != std::string::npos) throw std::runtime_error("injected");
  });
  const auto failAll = [&] {
    for (const std::string& name : names) {
      const std::string path = dir.file(name);
      TMemIniFile mem(path);
      (void)TIniFile::ReadErrorOf(path);
      (void)TIniFile(path).ReadString("A", "k", "");
      mem.WriteString("A", "k", "1");
      for (const bool copy : {false, true}) {
        try {
          if (copy)
            mem.UpdateFile();
          else
            TIniFile(path).WriteString("A", "k", "1");
          ADD_FAILURE() << name << " saved";
        } catch (const std::exception&) {
        }
      }
    }
  };
  failAll();  // whatever is made once (lock files) is made
  const size_t descriptors = CountOf("fd");
  for (int round = 0; round < 20; ++round) failAll();
  EXPECT_EQ(CountOf("fd"), descriptors);
  for (const char* name : {"readonly.ini", "hooked.ini"})
    EXPECT_EQ(dir.read(name), "[A]\nk=0\n") << name;
  std::vector<std::string> locks = {".hooked.ini.lock", ".readonly.ini.lock"};
  std::vector<std::string> now = Listing(dir.path());
  for (const std::string& lock : locks) std::erase(now, lock);
  EXPECT_EQ(now, listing);
}

// A save that must wait for the lock but cannot (no thread or no descriptor to be had for
// the wait) fails at once saying why, writes nothing and leaves no lock held behind it.
TEST(IniSave, AWaitThatCannotBeSetUpFailsSayingWhy) {
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::string path = dir.file("a.ini");
  const std::string lockPath = dir.file(".a.ini.lock");
  dir.write("a.ini", "[A]\nk=0\n");
  ::chmod(path.c_str(), 0666);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);  // the other user's below, so that it may save it
  }
  TIniFile(path).WriteString("A", "k", "1");  // makes the lock file
  struct Case {
    const char* what;
    bool asAnotherUser;  // root is not held to the limit of processes
    int resource;
    int error;
  };
  const Case cases[] = {
      {"no descriptor", false, RLIMIT_NOFILE, EMFILE},
      {"no thread", true, RLIMIT_NPROC, EAGAIN},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ChildProcess holder([&](testing_support::ChildProcess& self) { return HoldLock(lockPath, self); });
    ASSERT_TRUE(holder.AwaitSignal());
    testing_support::ChildProcess saver([&](testing_support::ChildProcess& self) {
      if (c.asAnotherUser && !testing_support::DropRootPrivileges()) return 3;
      // Room for the descriptors of the save's folder and lock file and no more (the two
      // lowest free numbers, which need not be next to each other); no further process or
      // thread.
      rlimit limit{0, 0};
      if (c.resource == RLIMIT_NOFILE) {
        const int first = ::open("/dev/null", O_RDONLY), second = ::open("/dev/null", O_RDONLY);
        ::close(first);
        ::close(second);
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(second) + 1;
      }
      if (::setrlimit(c.resource, &limit) != 0) return 4;
      return SaveInChild(self, path, "2");
    });
    const int status = saver.Wait();
    if (status == 3) {
      skipped += std::string(c.what) + ": root cannot become another user here; ";
      continue;
    }
    EXPECT_EQ(status, 2);
    EXPECT_EQ(saver.Received(), "cannot save '" + path + "': cannot wait for its lock '" + lockPath +
                                    "': " + std::strerror(c.error));
    holder.Kill();
    LockWait wait(2000);
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=1\n");
    TIniFile(path).WriteString("A", "k", "3");
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=3\n");
    TIniFile(path).WriteString("A", "k", "1");
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A folder the saver may write and search but not list (a drop folder): the save works there
// all the same, through a folder it holds by path only, and the file reads back as saved.
TEST(IniSave, AFolderThatCannotBeListedIsSavedInAllTheSame) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::replace);
  fs::create_directory(dir.file("drop"));
  fs::permissions(dir.file("drop"), fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                                        fs::perms::others_write | fs::perms::others_exec,
                  fs::perm_options::replace);
  const std::string path = dir.file("drop/a.ini");
  std::string seen;
  const int status = AsTheUser(
      [&] {
        std::string out;
        try {
          TIniFile(path).WriteString("A", "k", "1");
          TMemIniFile copy(path);
          copy.WriteString("B", "j", "2");
          copy.UpdateFile();
          TIniFile(path).WriteString("A", "k", "3");
          out = "saved: " + TIniFile(path).ReadString("A", "k", "") + TIniFile(path).ReadString("B", "j", "");
        } catch (const IniError& e) {
          out = e.what();
        }
        return out;
      },
      seen);
  if (status == 1) GTEST_SKIP() << "root cannot become another user here";
  ASSERT_EQ(status, 0);
  EXPECT_EQ(seen, "saved: 32");
  EXPECT_EQ(dir.read("drop/a.ini"), "[A]\nk=3\n[B]\nj=2\n");
  EXPECT_EQ(Listing(dir.file("drop")), (std::vector<std::string>{".a.ini.lock", "a.ini"}));
}

// A file reached through a symbolic link is replaced where the link leads; the link stays,
// and the lock sits beside the file it leads to.
TEST(IniSave, ALinkedFileIsReplacedWhereTheLinkLeads) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directory(dir.file("links"));
  fs::create_directory(dir.file("real"));
  dir.write("real/a.ini", "[A]\nk=0\n");
  dir.write("real/b.ini", "[A]\nk=0\n");
  dir.write("real/c.ini", "[A]\nk=0\n");
  struct Case {
    const char* what;
    const char* link;
    std::string to;
    const char* file;  // in real/
  };
  const Case cases[] = {
      {"relative link", "links/a.ini", "../real/a.ini", "a.ini"},
      {"absolute link", "links/b.ini", dir.file("real/b.ini"), "b.ini"},
      {"link to a link", "links/c.ini", "c2.ini", "c.ini"},
      {"link to a missing file", "links/d.ini", "../real/d.ini", "d.ini"},
  };
  fs::create_symlink("../real/c.ini", dir.file("links/c2.ini"));
  for (const Case& c : cases) {
    fs::create_symlink(c.to, dir.file(c.link));
    TIniFile(dir.file(c.link)).WriteString("A", "k", "1");
    TMemIniFile copy(dir.file(c.link));
    copy.WriteString("B", "j", "2");
    copy.UpdateFile();
    EXPECT_TRUE(fs::is_symlink(dir.file(c.link))) << c.what;
    EXPECT_EQ(fs::read_symlink(dir.file(c.link)).string(), c.to) << c.what;
    EXPECT_EQ(dir.read(std::string("real/") + c.file), "[A]\nk=1\n[B]\nj=2\n") << c.what;
    EXPECT_TRUE(fs::exists(dir.file(std::string("real/.") + c.file + ".lock"))) << c.what;
  }
  // Nothing but the links in their folder.
  EXPECT_EQ(Listing(dir.file("links")),
            (std::vector<std::string>{"a.ini", "b.ini", "c.ini", "c2.ini", "d.ini"}));

  // Links that lead round in a loop: a read says why it finds nothing, a save fails saying
  // why, and the links stay.
  fs::create_symlink("loop2.ini", dir.file("links/loop1.ini"));
  fs::create_symlink("loop1.ini", dir.file("links/loop2.ini"));
  const std::string loop = std::strerror(ELOOP);
  EXPECT_EQ(TIniFile::ReadErrorOf(dir.file("links/loop1.ini")), loop);
  try {
    TIniFile(dir.file("links/loop1.ini")).WriteString("A", "k", "1");
    ADD_FAILURE() << "saved through a loop of links";
  } catch (const IniError& e) {
    EXPECT_TRUE(std::string(e.what()).ends_with(": " + loop)) << e.what();
  }
  EXPECT_TRUE(fs::is_symlink(dir.file("links/loop1.ini")));
  EXPECT_TRUE(fs::is_symlink(dir.file("links/loop2.ini")));
}

// A named pipe that takes a file's name between the look at it and the open blocks neither a
// load nor a save: each reads the file whole, or reads nothing and says the name is no
// regular file (a save is then refused). No save ever takes the pipe for an empty file and
// replaces the file with its own edits alone. Here a thread swaps the file and a pipe to and
// fro; a reader that did open the pipe would be let go by the swapper opening it to write.
TEST(IniSave, APipeSwappedInAtTheNameBlocksNoLoadAndNoSave) {
  TempDir dir;
  const std::string path = dir.file("a.ini"), pipe = dir.file("pipe");
  dir.write("a.ini", "[A]\nk=1\n");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  const auto isRegular = [](const std::string& name) {
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  std::atomic<bool> done{false};
  std::atomic<long> swaps{0};
  std::thread swapper([&] {
    while (!done) {
      if (::syscall(SYS_renameat2, AT_FDCWD, path.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
      for (const std::string& name : {path, pipe}) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
      // A save that replaced the pipe by its file: a new pipe, in place of the older file.
      if (isRegular(path) && isRegular(pipe)) {
        ::unlink(pipe.c_str());
        ::mkfifo(pipe.c_str(), 0666);
      }
    }
  });
  const std::string notRegular = "it is not a regular file";
  const std::string refused = "cannot read '" + path + "': " + notRegular + "; it is not replaced";
  const std::string notReplaced = "cannot replace '" + path + "': " + notRegular;
  for (int n = 0; n < 3000 && !HasFailure(); ++n) {
    TMemIniFile mem(path);
    const std::string why = TIniFile::ReadErrorOf(path);
    EXPECT_TRUE(why.empty() || why == notRegular) << why;
    if (mem.ReadError().empty())
      EXPECT_EQ(mem.ReadString("A", "k", "none"), "1") << n;
    else
      EXPECT_EQ(mem.ReadError(), notRegular);
    if (n % 10 == 0) {
      const std::string seen = SaveOnce(path, n % 20 == 0, "B", "k" + std::to_string(n), "1");
      EXPECT_TRUE(seen == "saved" || seen == refused || seen == notReplaced) << seen;
    }
  }
  done = true;
  swapper.join();
  EXPECT_GT(swaps, 0);
  for (const std::string& name : {path, pipe}) {
    if (!isRegular(name)) continue;
    EXPECT_TRUE(StateOf(name).bytes.starts_with("[A]\nk=1\n")) << StateOf(name).bytes;
  }
}

// Links of the saver's own that lead out of the ordinary. A load reads what the system's own
// open of the name gives (a chain of links too, up to the system's limit of 40). A save goes
// where the load reads, or is refused before anything is made beside the file or the links:
// where that is no regular file (naming it), and at a link of the process file system, which
// leads to an open file rather than to the name its text shows (a file since replaced shows
// as "<name> (deleted)").
TEST(IniSave, LinksToAFolderADeviceProcOrALongChainLoadAndSaveAsTheSystemOpensThem) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directory(dir.file("links"));
  fs::create_directory(dir.file("real"));
  fs::create_directory(dir.file("real/sub"));
  dir.write("real/a.ini", "[A]\nk=0\n");
  const int opened = ::open(dir.file("real/a.ini").c_str(), O_RDONLY | O_CLOEXEC);
  int pipe[2];
  ASSERT_GE(opened, 0);
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  const std::string proc = "/proc/" + std::to_string(::getpid()) + "/fd/";
  // A chain of `n` links in links/, the last one leading to real/a.ini.
  const auto chain = [&](const std::string& stem, int n) {
    for (int i = 0; i < n; ++i)
      fs::create_symlink(i + 1 < n ? stem + std::to_string(i + 1) : "../real/a.ini",
                         dir.file("links/" + stem + std::to_string(i)));
    return dir.file("links/" + stem + "0");
  };
  const std::string notRegular = "it is not a regular file";
  const auto processLink = [&](int fd) {
    return "the symbolic link '" + proc + std::to_string(fd) +
           "' of the process file system leads to an open file, not to a name; it is not followed";
  };
  struct Case {
    const char* what;
    std::string link;     // what is saved
    std::string unread;   // why a load reads nothing; empty: it reads the file
    std::string refused;  // the single write's error (after "cannot save '<name>': " where it
                          // starts with "the"); empty: saved to real/a.ini
  };
  const Case cases[] = {
      {"a link to a folder", "sub", std::strerror(EISDIR),
       "cannot read '" + dir.file("links/../real/sub") + "': " + std::strerror(EISDIR) + "; it is not replaced"},
      {"a link to a device", "/dev/null", notRegular, "cannot read '/dev/null': " + notRegular + "; it is not replaced"},
      {"a link into /proc to an open pipe", proc + std::to_string(pipe[0]), notRegular, processLink(pipe[0])},
      {"a link into /proc to an open file", proc + std::to_string(opened), "", processLink(opened)},
      {"a chain of 40 links", chain("c", 40), "", ""},
      {"a chain of 41 links", chain("d", 41), std::strerror(ELOOP),
       "cannot follow the link '" + dir.file("links/d40") + "': " + std::strerror(ELOOP)},
  };
  fs::create_symlink("../real/sub", dir.file("links/sub"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = c.link;
    if (!path.starts_with(dir.path())) {
      path = dir.file("links/x.ini");
      fs::remove(path);
      fs::create_symlink(c.link, path);
    }
    const std::vector<std::string> links = Listing(dir.file("links")), real = Listing(dir.file("real")),
                                   dev = Listing("/dev");
    EXPECT_EQ(TIniFile::ReadErrorOf(path), c.unread);
    EXPECT_EQ(TMemIniFile(path).ReadError(), c.unread);
    EXPECT_EQ(TIniFile(path).ReadString("A", "k", "none"), c.unread.empty() ? "0" : "none");
    const std::string seen = SaveBothWays(path);
    if (c.refused.empty()) {
      EXPECT_EQ(seen, "saved\nsaved\n");
      EXPECT_EQ(dir.read("real/a.ini"), "[A]\nk=1\n[B]\nj=2\n");
      EXPECT_EQ(TIniFile(path).ReadString("B", "j", "none"), "2");
      dir.write("real/a.ini", "[A]\nk=0\n");
    } else {
      const std::string single = c.refused.starts_with("the ") ? "cannot save '" + path + "': " + c.refused : c.refused;
      // A copy that could not read the file refuses to save it, naming the name it read.
      const std::string copy =
          c.unread.empty() ? single : "cannot read '" + path + "': " + c.unread + "; it is not replaced";
      EXPECT_EQ(seen, single + "\n" + copy + "\n");
      EXPECT_EQ(dir.read("real/a.ini"), "[A]\nk=0\n");
      EXPECT_EQ(Listing(dir.file("real")), real);
    }
    EXPECT_EQ(Listing(dir.file("links")), links);
    EXPECT_EQ(Listing("/dev"), dev);
  }
  ::close(opened);
  ::close(pipe[0]);
  ::close(pipe[1]);
}

// Links other users may have planted. A save follows a link only where it is owned by the
// saver (or root) or by the owner of the file the links lead to; links that lead to no file
// only where each is the saver's (or root's). Otherwise the save is refused, naming the link,
// and nothing is touched: the file it leads to, nor anything in either folder (no lock, no
// temporary, no file made). Reading through such a link is not affected.
TEST(IniSave, ALinkOfAnotherUserIsFollowedOnlyToThatUsersOwnFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make links owned by other users here";
  namespace fs = std::filesystem;
  constexpr uid_t kNobody = 65534, kOther = 1234;
  struct Link {
    const char* name;  // in home/
    const char* to;    // "/" at the start: the test folder's absolute path
    uid_t owner;
  };
  struct Case {
    const char* what;
    bool userSaves;  // the user "nobody" saves; else root
    std::vector<Link> links;  // the first is home/a.ini
    const char* file;         // in real/, where the links lead
    const char* refusedLink;  // null: saved
    const char* reached;      // as the refusal names the end of the links
  };
  const Case cases[] = {
      {"root, a user's link to root's file", false, {{"a.ini", "/real/root.ini", kNobody}}, "root.ini", "home/a.ini",
       "real/root.ini"},
      {"root, a user's link to no file", false, {{"a.ini", "../real/new.ini", kNobody}}, "new.ini", "home/a.ini",
       "home/../real/new.ini"},
      {"root, a user's link to the user's file", false, {{"a.ini", "../real/user.ini", kNobody}}, "user.ini",
       nullptr, nullptr},
      {"root, its own link to no file", false, {{"a.ini", "../real/new.ini", 0}}, "new.ini", nullptr, nullptr},
      {"root, a user's link to root's link to the user's file", false,
       {{"a.ini", "b.ini", kNobody}, {"b.ini", "../real/user.ini", 0}}, "user.ini", nullptr, nullptr},
      {"root, its link to a user's link to root's file", false,
       {{"a.ini", "b.ini", 0}, {"b.ini", "../real/root.ini", kNobody}}, "root.ini", "home/b.ini",
       "home/../real/root.ini"},
      {"root, its link to a user's link to no file", false,
       {{"a.ini", "b.ini", 0}, {"b.ini", "../real/new.ini", kNobody}}, "new.ini", "home/b.ini",
       "home/../real/new.ini"},
      {"the user, another user's link to the user's file", true, {{"a.ini", "../real/user.ini", kOther}}, "user.ini",
       "home/a.ini", "home/../real/user.ini"},
      {"the user, another user's link to no file", true, {{"a.ini", "../real/new.ini", kOther}}, "new.ini",
       "home/a.ini", "home/../real/new.ini"},
      {"the user, root's link to the user's file", true, {{"a.ini", "../real/user.ini", 0}}, "user.ini", nullptr,
       nullptr},
      {"the user, its own link to no file", true, {{"a.ini", "/real/new.ini", kNobody}}, "new.ini", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const char* folder : {"", "home", "real"}) {
      if (*folder) fs::create_directory(dir.file(folder));
      ASSERT_EQ(::chmod(dir.file(folder).c_str(), 0777), 0);
    }
    for (const auto& [name, owner] : {std::pair<const char*, uid_t>{"real/root.ini", 0}, {"real/user.ini", kNobody}}) {
      dir.write(name, "[A]\nk=0\n");
      ASSERT_EQ(::chown(dir.file(name).c_str(), owner, owner), 0);
    }
    for (const Link& l : c.links) {
      const std::string to = l.to[0] == '/' ? dir.file(l.to + 1) : l.to;
      fs::create_symlink(to, dir.file(std::string("home/") + l.name));
      ASSERT_EQ(::lchown(dir.file(std::string("home/") + l.name).c_str(), l.owner, l.owner), 0);
    }
    const std::string path = dir.file("home/a.ini"), file = dir.file(std::string("real/") + c.file);
    const std::vector<std::string> home = Listing(dir.file("home")), real = Listing(dir.file("real"));
    const FileState before = StateOf(file);
    const std::string read = TIniFile(path).ReadString("A", "k", "none");
    EXPECT_EQ(read, fs::exists(file) ? "0" : "none");

    std::string seen;
    if (c.userSaves) {
      const int status = AsTheUser([&] { return SaveBothWays(path); }, seen);
      if (status == 1) GTEST_SKIP() << "root cannot become another user here: the other user's saves are not tried";
      ASSERT_EQ(status, 0);
    } else {
      seen = SaveBothWays(path);
    }
    EXPECT_EQ(Listing(dir.file("home")), home);
    EXPECT_EQ(fs::read_symlink(path).string(), c.links[0].to[0] == '/' ? dir.file(c.links[0].to + 1) : c.links[0].to);
    if (c.refusedLink) {
      const uid_t self = c.userSaves ? kNobody : 0;
      uid_t owner = 0;
      for (const Link& l : c.links)
        if (std::string("home/") + l.name == c.refusedLink) owner = l.owner;
      std::string refused = "cannot save '" + path + "': the symbolic link '" + dir.file(c.refusedLink) +
                            "' is owned by user " + std::to_string(owner);
      if (before.ino != 0)
        refused += ", neither this process's user (" + std::to_string(self) + ") nor the owner (" +
                   std::to_string(before.uid) + ") of '" + dir.file(c.reached) + "' it leads to; it is not followed";
      else
        refused += ", not this process's user (" + std::to_string(self) + "), and leads to '" + dir.file(c.reached) +
                   "', which does not exist; it is not followed";
      EXPECT_EQ(seen, refused + "\n" + refused + "\n");
      EXPECT_EQ(StateOf(file), before);
      EXPECT_EQ(Listing(dir.file("real")), real);
      EXPECT_EQ(TIniFile(path).ReadString("A", "k", "none"), read);
    } else {
      EXPECT_EQ(seen, "saved\nsaved\n");
      const FileState after = StateOf(file);
      EXPECT_EQ(after.bytes, "[A]\nk=1\n[B]\nj=2\n");
      EXPECT_EQ(after.uid, before.ino ? before.uid : (c.userSaves ? kNobody : 0));
      EXPECT_TRUE(fs::exists(dir.file(std::string("real/.") + c.file + ".lock")));
    }
  }
}

// A folder on the way or a link swapped while a save is under way (after its links were
// checked, its file read and its temporary written) redirects nothing: the new file takes the
// name in the folder that was checked, and replaces a link that took that name instead of
// writing through it. The files the swapped links lead to are not touched.
TEST(IniSave, AFolderOrLinkSwappedDuringASaveRedirectsNothing) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> swap;
    const char* saved;  // where the save's file is found afterwards
  };
  const Case cases[] = {
      {"the folder the link leads to is moved and a link to another folder takes its name",
       [](const TempDir& d) {
         fs::rename(d.file("real"), d.file("moved"));
         fs::create_symlink("victim", d.file("real"));
       },
       "moved/a.ini"},
      {"the saved link is pointed at another file",
       [](const TempDir& d) {
         fs::remove(d.file("home/a.ini"));
         fs::create_symlink("../victim/a.ini", d.file("home/a.ini"));
       },
       "real/a.ini"},
      {"the file is replaced by a link to another file",
       [](const TempDir& d) {
         fs::remove(d.file("real/a.ini"));
         fs::create_symlink("../victim/a.ini", d.file("real/a.ini"));
       },
       "real/a.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const char* folder : {"home", "real", "victim"}) fs::create_directory(dir.file(folder));
    dir.write("real/a.ini", "[A]\nk=0\n");
    dir.write("victim/a.ini", "[A]\nk=victim\n");
    ::chmod(dir.file("victim/a.ini").c_str(), 0600);
    fs::create_symlink("../real/a.ini", dir.file("home/a.ini"));
    const FileState victim = StateOf(dir.file("victim/a.ini"));
    TIniFile::SetBeforeReplaceHook([&](const std::string&) { c.swap(dir); });
    try {
      TIniFile(dir.file("home/a.ini")).WriteString("A", "k", "1");
    } catch (const IniError& e) {
      ADD_FAILURE() << e.what();
    }
    TIniFile::SetBeforeReplaceHook(nullptr);
    EXPECT_FALSE(fs::is_symlink(dir.file(c.saved)));
    EXPECT_EQ(dir.read(c.saved), "[A]\nk=1\n");
    EXPECT_EQ(StateOf(dir.file("victim/a.ini")), victim);
    EXPECT_EQ(Listing(dir.file("victim")), std::vector<std::string>{"a.ini"});
  }
}

// Runs this test program's test `test` under strace with `options`, the variable `variable`
// set to `value` (the traced run does the save); the trace, or "" with `skip` saying why
// strace cannot trace here (the test checks first that strace is installed).
std::string RunTraced(const std::string& test, const std::string& variable, const std::string& value,
                      const std::string& options, const TempDir& dir, std::string& skip) {
  skip.clear();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string log = dir.file("strace.log");
  const std::string status = testing_support::RunCommand(
      // (The leak checker of a sanitized build cannot run under strace.)
      variable + "='" + value + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
      "timeout 120 strace -f -qq -o '" + log + "' " + options + " '" + self + "' --gtest_filter=IniSave." + test +
      " >/dev/null 2>&1; echo $?");
  const std::string trace = dir.read("strace.log");
  if (trace.find("PTRACE") != std::string::npos || (trace.empty() && status != "0\n")) {
    skip = "strace cannot trace here: " + trace;
    return "";
  }
  EXPECT_EQ(status, "0\n") << trace;
  return trace;
}

// Seen from outside by strace: one save opens the folder, makes its lock file (unnamed and
// linked in, where the folder takes that), locks, writes its temporary file and flushes it
// before the rename, then flushes the folder.
TEST(IniSave, OneSaveFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
  if (const char* target = std::getenv("ORVANA_TRACED_SAVE")) {  // the run under strace
    TIniFile(target).WriteString("A", "k", "traced");
    return;
  }
  ORVANA_NEEDS_PROGRAM("strace");
  TempDir dir;
  dir.write("a.ini", "[A]\nk=1\n");
  std::string skip;
  const std::string trace =
      RunTraced("OneSaveFlushesTheFileBeforeTheRenameAndTheFolderAfterIt", "ORVANA_TRACED_SAVE", dir.file("a.ini"),
                "-e trace=openat,openat2,linkat,write,fsync,fdatasync,rename,renameat,renameat2,flock", dir, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_EQ(dir.read("a.ini"), "[A]\nk=traced\n");

  // The calls on the save's files, in order, each with its descriptor.
  std::vector<std::string> calls;
  std::string unnamedFd, lockFd, tempFd, folderFd;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    auto fdOf = [&line] { return line.substr(line.rfind("= ") + 2); };
    if ((line.find("openat(") != std::string::npos || line.find("openat2(") != std::string::npos) &&
        line.find("= -1") == std::string::npos) {
      if (line.find("O_TMPFILE") != std::string::npos) unnamedFd = fdOf();
      if (line.find("\".a.ini.lock\"") != std::string::npos) lockFd = fdOf(), calls.push_back("make lock");
      if (line.find("\".a.ini.tmp") != std::string::npos) tempFd = fdOf(), calls.push_back("open temp");
      if (line.find("\"" + dir.path() + "\", ") != std::string::npos && line.find("O_RDONLY") != std::string::npos &&
          line.find("O_DIRECTORY") != std::string::npos)
        folderFd = fdOf(), calls.push_back("open folder");
    }
    auto on = [&line](const char* call, const std::string& fd) {
      return !fd.empty() && line.find(std::string(call) + "(" + fd + ",") != std::string::npos;
    };
    auto fsyncOf = [&line](const std::string& fd) {
      return !fd.empty() && line.find("fsync(" + fd + ")") != std::string::npos && line.find("= 0") != std::string::npos;
    };
    if (!unnamedFd.empty() && line.find("/fd/" + unnamedFd + "\", ") != std::string::npos &&
        line.find("\".a.ini.lock\", AT_SYMLINK_FOLLOW) = 0") != std::string::npos)
      lockFd = unnamedFd, calls.push_back("make lock");
    if (on("flock", lockFd) && line.find("LOCK_EX") != std::string::npos && line.find("= 0") != std::string::npos)
      calls.push_back("lock");
    if (on("write", tempFd) && !calls.empty() && calls.back() != "write temp") calls.push_back("write temp");
    if (fsyncOf(tempFd)) calls.push_back("fsync temp");
    if (line.find("rename") != std::string::npos && line.find(".a.ini.tmp") != std::string::npos &&
        line.find("\"a.ini\"") != std::string::npos && line.find("= 0") != std::string::npos) {
      calls.push_back("rename");
      tempFd.clear();  // closed: its number is free again
    }
    if (fsyncOf(folderFd)) calls.push_back("fsync folder");
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"open folder", "make lock", "lock", "open temp", "write temp",
                                             "fsync temp", "rename", "fsync folder"}))
      << trace;
}

// The folder's flush failing after the rename (strace makes the system return EIO for it): the
// save says the file was replaced and why, and the copy holds the file as saved, so a
// second save has nothing to do.
TEST(IniSave, AFolderNotFlushedAfterTheRenameIsSaidAndTheSaveKept) {
  if (const char* target = std::getenv("ORVANA_UNFLUSHED_SAVE")) {  // the run under strace
    TMemIniFile copy(target);
    copy.WriteString("A", "k", "saved");
    std::string seen;
    try {
      copy.UpdateFile();
      seen = "no error";
    } catch (const IniError& e) {
      seen = e.what();
    }
    seen += copy.Modified() ? "|modified|" : "|saved|";
    seen += copy.ReadString("B", "other", "");
    std::ofstream(std::string(target) + ".seen", std::ios::binary) << seen;
    return;
  }
  ORVANA_NEEDS_PROGRAM("strace");
  TempDir dir;
  dir.write("a.ini", "[A]\nk=1\n[B]\nother=kept\n");
  std::string skip;
  const std::string trace =
      RunTraced("AFolderNotFlushedAfterTheRenameIsSaidAndTheSaveKept", "ORVANA_UNFLUSHED_SAVE", dir.file("a.ini"),
                "-e trace=fsync -e inject=fsync:error=EIO:when=2", dir, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  // The file's flush went through, the folder's failed.
  EXPECT_NE(trace.find("EIO (Input/output error) (INJECTED)"), std::string::npos) << trace;
  EXPECT_EQ(dir.read("a.ini"), "[A]\nk=saved\n[B]\nother=kept\n");
  EXPECT_EQ(dir.read("a.ini.seen"), "'" + dir.file("a.ini") + "' was replaced, but its folder could not be flushed "
                                    "to disk: " + std::strerror(EIO) + "|saved|kept");
}

// A lock file a save makes is the file's owner's, with read and write permission for that
// owner alone, also under a umask that would take the owner's own. Where the system refuses
// that (strace makes fchmod or fchown fail), the save is refused naming the lock file and why,
// and nothing is written; the next save goes through. A lock made unnamed is never linked in
// then. One made at its name (where the file system makes no unnamed files: refused here as
// such a file system refuses them) that the owner could not give its permissions stays, the
// owner's, and the owner's next save can open it and set them; one that root could not give to
// the file's owner is removed, as no one else can have opened it.
TEST(IniSave, ALockFileThatCannotBeGivenItsPermissionsRefusesTheSave) {
  // The run under strace: "<file>|<who>|<how the lock is made>".
  if (const char* traced = std::getenv("ORVANA_PRIVATE_LOCK")) {
    const std::string value = traced, target = value.substr(0, value.find('|'));
    if (value.find("|user|") != std::string::npos && !testing_support::DropRootPrivileges()) return;
    if (value.ends_with("|named") &&
        !testing_support::OnSystemCall(SYS_openat, EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY))
      return;
    ::umask(0277);
    std::string seen = "saved";
    try {
      TIniFile(target).WriteString("A", "k", "1");
    } catch (const IniError& e) {
      seen = e.what();
    }
    std::ofstream(target + ".seen", std::ios::binary) << seen;
    return;
  }
  ORVANA_NEEDS_PROGRAM("strace");
  struct Case {
    const char* what;
    bool userSaves;  // the file is the user's ("nobody"), saved by that user; else by root
    bool named;      // no unnamed files: the lock is made at its name
    const char* inject;
    std::string refused;  // how the message ends
    bool lockStays;
  };
  const std::string permissions = "cannot be given the permissions 0600: " + std::string(std::strerror(EPERM));
  const std::string owner = "cannot be given to the file's owner (user 65534): " + std::string(std::strerror(EPERM));
  const char* fchmod = "-e trace=fchmod -e inject=fchmod:error=EPERM";
  const char* fchown = "-e trace=fchown -e inject=fchown:error=EPERM:when=1";
  const Case cases[] = {
      {"its permissions", true, false, fchmod, permissions, false},
      {"the file's owner", false, false, fchown, owner, false},
      {"its permissions, made at its name", true, true, fchmod, permissions, true},
      {"the file's owner, made at its name", false, true, fchown, owner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool root = ::geteuid() == 0;
    if (!c.userSaves && !root) continue;  // only root gives files to another user
    TempDir dir;
    if (!c.named && !dir.TakesUnnamedFiles()) continue;  // made at its name here: the rows below show that
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    dir.write("a.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chmod(dir.file("a.ini").c_str(), 0660), 0);
    if (root) {
      ASSERT_EQ(::chown(dir.file("a.ini").c_str(), 65534, 65534), 0);
    }
    std::string skip;
    const std::string trace =
        RunTraced("ALockFileThatCannotBeGivenItsPermissionsRefusesTheSave", "ORVANA_PRIVATE_LOCK",
                  dir.file("a.ini") + (c.userSaves ? "|user" : "|root") + (c.named ? "|named" : "|unnamed"),
                  c.inject, dir, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_NE(trace.find("EPERM (Operation not permitted) (INJECTED)"), std::string::npos) << trace;
    EXPECT_EQ(dir.read("a.ini.seen"),
              "cannot save '" + dir.file("a.ini") + "': its lock file '" + dir.file(".a.ini.lock") + "' " + c.refused);
    std::vector<std::string> listing{"a.ini", "a.ini.seen", "strace.log"};
    if (c.lockStays) listing.insert(listing.begin(), ".a.ini.lock");
    EXPECT_EQ(Listing(dir.path()), listing);
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=0\n");
    if (c.lockStays) {
      EXPECT_EQ(StateOf(dir.file(".a.ini.lock")).mode, 0400u);
    }
    const auto save = [&] { return SaveOnce(dir.file("a.ini"), false, "A", "k", "2"); };
    std::string seen;
    if (!c.userSaves) {
      seen = save();
    } else if (AsTheUser(save, seen) != 0) {
      GTEST_SKIP() << "root cannot become another user here";
    }
    EXPECT_EQ(seen, "saved");
    EXPECT_EQ(dir.read("a.ini"), "[A]\nk=2\n");
    EXPECT_EQ(StateOf(dir.file(".a.ini.lock")).uid, root ? 65534u : ::geteuid());
    EXPECT_EQ(StateOf(dir.file(".a.ini.lock")).mode, 0600u);
  }
}

}  // namespace
