#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.ini")));

  ini.WriteString("A", "k", "v");
  EXPECT_EQ(dir.read("new.ini"), "[A]\nk=v\n");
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

TEST(MemIniFile, NothingIsWrittenUnlessTheCopyChanged) {
  TempDir dir;
  TMemIniFile missing(dir.file("new.ini"));
  EXPECT_EQ(missing.ReadString("A", "k", "d"), "d");
  missing.UpdateFile();
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.ini")));
  missing.WriteString("A", "k", "v");
  missing.UpdateFile();
  EXPECT_EQ(dir.read("new.ini"), "[A]\nk=v\n");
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

// A file that exists but cannot be read is empty to the copy and is never overwritten by it.
TEST(MemIniFile, AnUnreadableFileIsNeverReplaced) {
  TempDir dir;
  std::string big(TIniFile::kMaxFileSize + 1, 'x');
  big.replace(0, 8, "[A]\nk=1\n");
  dir.write("big.ini", big);
  std::filesystem::create_directory(dir.file("isdir.ini"));
  for (const char* name : {"big.ini", "isdir.ini"}) {
    TMemIniFile mem(dir.file(name));
    EXPECT_EQ(mem.ReadString("A", "k", "d"), "d") << name;
    mem.WriteString("A", "k", "2");
    EXPECT_THROW(mem.UpdateFile(), IniError) << name;
  }
  EXPECT_EQ(std::filesystem::file_size(dir.file("big.ini")), big.size());
}

}  // namespace
