#include "platform/IniFile.h"

#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <memory>
#include <string_view>

#include "platform/Text.h"

namespace host {

namespace {

std::mutex gHookMutex;
TIniFile::BeforeReplaceHook gBeforeReplace;

// One line of the file with its line ending kept apart.
struct Line {
  std::string text;  // without the ending
  std::string eol;   // "\n", "\r\n" or "" for a last line without one
};

enum class Kind { Other, Comment, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string name;   // section name or key (trimmed)
  std::string value;  // key value (trimmed, quotes stripped)
};

// What one stat tells of a file: its identity, size and times, or the error that stat gave
// (a missing file is remembered by that error).
struct FileStamp {
  int error = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};

  static FileStamp Of(const std::string& path) {
    FileStamp f;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      f.error = errno;
      return f;
    }
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.mode = st.st_mode;
    f.size = st.st_size;
    f.mtime = st.st_mtim;
    f.ctime = st.st_ctim;
    return f;
  }
  bool operator==(const FileStamp& o) const {
    return error == o.error && dev == o.dev && ino == o.ino && mode == o.mode && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

// Reads a file of a known stamp whole; false when it exists but cannot be read (not a
// regular file, too large, unreadable). A missing file reads as empty.
bool ReadStamped(const std::string& path, const FileStamp& stamp, std::string& bytes) {
  bytes.clear();
  if (stamp.error != 0) return stamp.error == ENOENT || stamp.error == ENOTDIR;
  if (!S_ISREG(stamp.mode) || static_cast<size_t>(stamp.size) > TIniFile::kMaxFileSize) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.resize(static_cast<size_t>(stamp.size) + 1);
  size_t done = 0;
  bool ok = true;
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > TIniFile::kMaxFileSize) {
        ok = false;
        break;
      }
      bytes.resize(std::min(bytes.size() * 2, TIniFile::kMaxFileSize + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(ok ? done : 0);
  return ok;
}

std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    Line line;
    if (nl == std::string::npos) {
      line.text = bytes.substr(pos);
      pos = bytes.size();
    } else {
      line.text = bytes.substr(pos, nl - pos);
      line.eol = "\n";
      pos = nl + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.eol = "\r" + line.eol;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

Parsed ParseLine(const std::string& text) {
  Parsed p;
  const std::string_view t = TrimView(text);
  if (t.empty()) return p;
  if (t[0] == ';') {
    p.kind = Kind::Comment;
    return p;
  }
  if (t[0] == '[') {
    size_t close = t.find(']');
    if (close != std::string_view::npos) {
      p.kind = Kind::Section;
      p.name = TrimView(t.substr(1, close - 1));
    }
    return p;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Kind::Key;
  p.name = TrimView(t.substr(0, eq));
  p.value = StripQuotes(TrimView(t.substr(eq + 1)));
  return p;
}

// A hash of a section and a key name without regard to ASCII case.
size_t SectionKeyHash(std::string_view section, std::string_view key) {
  size_t h = 14695981039346656037ull;
  auto mix = [&h](std::string_view v) {
    for (char c : v) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
  };
  mix(section);
  mix("\n");
  mix(key);
  return h;
}

// The file as lines, each with its parse and the index of its section (-1 before the
// first header); the section header lines carry their own index.
struct Document {
  std::vector<Line> lines;
  std::vector<Parsed> parsed;
  std::vector<std::string> sectionNames;  // by section index
  std::vector<int> sectionOf;             // by line
  bool existed = false;
  // A document that serves many lookups keeps an index of its key lines: (hash of section
  // and key, line), sorted, so the lines of one hash stand in file order. Build() drops it.
  bool useIndex = false;
  mutable std::vector<std::pair<size_t, long>> index;
  mutable bool indexed = false;

  void Build() {
    parsed.clear();
    sectionNames.clear();
    sectionOf.clear();
    index.clear();
    indexed = false;
    parsed.reserve(lines.size());
    sectionOf.reserve(lines.size());
    int current = -1;
    for (const Line& l : lines) {
      Parsed p = ParseLine(l.text);
      if (p.kind == Kind::Section) {
        sectionNames.push_back(p.name);
        current = static_cast<int>(sectionNames.size()) - 1;
      }
      sectionOf.push_back(current);
      parsed.push_back(std::move(p));
    }
  }

  bool InSection(size_t i, const std::string& section) const {
    return sectionOf[i] >= 0 && parsed[i].kind != Kind::Section &&
           SameText(sectionNames[sectionOf[i]], section);
  }

  void BuildIndex() const {
    if (indexed) return;
    index.clear();
    for (size_t i = 0; i < lines.size(); ++i)
      if (parsed[i].kind == Kind::Key && sectionOf[i] >= 0 && !parsed[i].name.empty())
        index.emplace_back(SectionKeyHash(sectionNames[sectionOf[i]], parsed[i].name), static_cast<long>(i));
    std::sort(index.begin(), index.end());
    indexed = true;
  }

  // Index of the first line holding the key in a section of that name, or -1.
  long FindKey(const std::string& section, const std::string& key) const {
    if (section.empty() || key.empty()) return -1;
    if (useIndex) {
      BuildIndex();
      if (index.empty()) return -1;  // a missing or empty file
      const size_t h = SectionKeyHash(section, key);
      for (auto it = std::lower_bound(index.begin(), index.end(), std::pair<size_t, long>(h, -1));
           it != index.end() && it->first == h; ++it)
        if (SameText(parsed[it->second].name, key) && SameText(sectionNames[sectionOf[it->second]], section))
          return it->second;
      return -1;
    }
    for (size_t i = 0; i < lines.size(); ++i)
      if (parsed[i].kind == Kind::Key && InSection(i, section) && !parsed[i].name.empty() &&
          SameText(parsed[i].name, key))
        return static_cast<long>(i);
    return -1;
  }

  std::string Eol() const {
    if (!lines.empty() && lines[0].eol == "\r\n") return "\r\n";
    return "\n";
  }

  std::string Join() const {
    std::string out;
    for (const Line& l : lines) out += l.text + l.eol;
    return out;
  }
};

// Reads a file of a known stamp into the document and parses it; false when it exists but
// cannot be read (the document is then empty).
bool LoadDocument(const std::string& path, const FileStamp& stamp, Document& d) {
  std::string bytes;
  const bool read = ReadStamped(path, stamp, bytes);
  d.lines = SplitLines(bytes);
  d.existed = stamp.error == 0;
  d.Build();
  return read;
}

// Parses of files read for lookups, shared by every TIniFile: a parse is reused while one
// stat per read finds the file as it was (same identity, size and times; a missing file the
// same error). A file changed within the last seconds before it was read may still change
// again within the same tick of the file system's clock: its parse is used for that read only.
// Every replacement of a file through this unit empties the cache.
class ParseCache {
 public:
  using Doc = std::shared_ptr<const Document>;

  Doc Get(const std::string& path) {
    const FileStamp stamp = FileStamp::Of(path);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path != path) continue;
        if (it->stamp == stamp) {
          entries_.splice(entries_.begin(), entries_, it);
          return it->doc;
        }
        entries_.erase(it);
        break;
      }
    }
    const timespec readAt = Now();
    auto d = std::make_shared<Document>();
    d->useIndex = true;
    LoadDocument(path, stamp, *d);
    d->BuildIndex();  // shared read-only from here on
    ++parses_;
    if (Settled(stamp, readAt)) {
      std::lock_guard<std::mutex> lock(mutex_);
      entries_.push_front({path, stamp, d});
      if (entries_.size() > kMaxEntries) entries_.pop_back();
    }
    return d;
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

  std::atomic<long> parses_{0};
  std::atomic<int> settleSeconds_{2};  // beyond the coarsest file time stamps

 private:
  static constexpr size_t kMaxEntries = 16;

  struct Entry {
    std::string path;
    FileStamp stamp;
    Doc doc;
  };

  static timespec Now() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
  }
  static bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
  }
  bool Settled(const FileStamp& stamp, timespec readAt) const {
    if (stamp.error != 0) return true;
    readAt.tv_sec -= settleSeconds_;
    return Before(stamp.mtime, readAt) && Before(stamp.ctime, readAt);
  }

  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
};

ParseCache& Parses() {
  static ParseCache cache;
  return cache;
}

// Reads the file for an edit: only a missing file may start empty.
Document LoadForWrite(const std::string& path) {
  Document d;
  if (!LoadDocument(path, FileStamp::Of(path), d)) throw IniError("cannot read INI file '" + path + "'");
  return d;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void ReplaceFile(const std::string& path, const std::string& bytes, bool existed) {
  static std::atomic<unsigned> counter{0};
  std::string temp = FolderOf(path) + "." +
                     path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1) +
                     ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  mode_t mode = 0644;
  if (existed) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      if ((st.st_mode & 0222) == 0) throw IniError("'" + path + "' is read-only");
      mode = st.st_mode & 07777;
    }
  }
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0)
    throw IniError("cannot create '" + temp + "': " + std::strerror(errno));
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    throw IniError("cannot write '" + temp + "'");
  }
  try {
    TIniFile::BeforeReplaceHook hook;
    {
      std::lock_guard<std::mutex> lock(gHookMutex);
      hook = gBeforeReplace;
    }
    if (hook) hook(temp);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw IniError("cannot replace '" + path + "': " + std::strerror(err));
  }
  Parses().Clear();
}

std::string Blanked(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// A value that reading would change (blanks at an end, or a pair of enclosing quotes)
// is written inside one more pair of double quotes, so that it reads back unchanged.
std::string Protected(const std::string& value) {
  if (value.empty()) return value;
  const bool blankAtEnd = TrimView(value).size() != value.size();
  if (blankAtEnd || StripQuotes(value).size() != value.size()) return "\"" + value + "\"";
  return value;
}

void CheckSection(const std::string& section) {
  if (section.empty() || section.find(']') != std::string::npos)
    throw IniError("invalid INI section name '" + section + "'");
}

void CheckKey(const std::string& key) {
  if (key.empty() || key.find('=') != std::string::npos || key[0] == '[' || key[0] == ';')
    throw IniError("invalid INI key name '" + key + "'");
}

// --- Lookups and edits of a parsed file, shared by both kinds of INI file. Deleting and
// erasing change the lines only; the caller re-parses or writes the document out.

std::string DocReadString(const Document& d, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
  long i = d.FindKey(section, key);
  return i < 0 ? defaultValue : d.parsed[i].value;
}

std::vector<std::string> DocSections(const Document& d) {
  std::vector<std::string> out;
  for (const std::string& name : d.sectionNames) {
    if (name.empty()) continue;
    bool seen = false;
    for (const std::string& o : out) seen = seen || SameText(o, name);
    if (!seen) out.push_back(name);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> DocSectionValues(const Document& d,
                                                                  const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  if (section.empty()) return out;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    if (d.parsed[i].kind != Kind::Key || d.parsed[i].name.empty() || !d.InSection(i, section))
      continue;
    bool seen = false;
    for (const auto& kv : out) seen = seen || SameText(kv.first, d.parsed[i].name);
    if (!seen) out.emplace_back(d.parsed[i].name, d.parsed[i].value);
  }
  return out;
}

bool DocSectionExists(const Document& d, const std::string& section) {
  if (section.empty()) return false;
  for (const std::string& name : d.sectionNames)
    if (SameText(name, section)) return true;
  return false;
}

// Keeps the parse of the document in step with the lines, so that a series of writes needs
// no re-parse.
void DocWriteString(Document& d, const std::string& sectionIn, const std::string& keyIn,
                    const std::string& valueIn) {
  const std::string section = Trim(Blanked(sectionIn));
  const std::string key = Trim(Blanked(keyIn));
  const std::string value = Protected(Blanked(valueIn));
  CheckSection(section);
  CheckKey(key);
  const std::string eol = d.Eol();
  long i = d.FindKey(section, key);
  if (i >= 0) {
    d.lines[i].text = d.parsed[i].name + "=" + value;
    d.parsed[i] = ParseLine(d.lines[i].text);
    return;
  }
  long last = -1;  // last non-blank line of the first section of that name
  for (size_t k = 0; k < d.lines.size(); ++k) {
    int s = d.sectionOf[k];
    if (s < 0 || !SameText(d.sectionNames[s], section)) continue;
    if (last >= 0 && d.sectionOf[last] != s) break;  // a later duplicate section
    if (d.parsed[k].kind == Kind::Section || !TrimView(d.lines[k].text).empty())
      last = static_cast<long>(k);
  }
  const std::string text = key + "=" + value;
  if (last >= 0) {
    if (d.lines[last].eol.empty()) d.lines[last].eol = eol;
    const int s = d.sectionOf[last];
    d.lines.insert(d.lines.begin() + last + 1, Line{text, eol});
    d.parsed.insert(d.parsed.begin() + last + 1, ParseLine(text));
    d.sectionOf.insert(d.sectionOf.begin() + last + 1, s);
    // Later lines moved down by one.
    d.index.clear();
    d.indexed = false;
  } else {
    if (!d.lines.empty() && d.lines.back().eol.empty()) d.lines.back().eol = eol;
    const int s = static_cast<int>(d.sectionNames.size());
    d.sectionNames.push_back(section);
    for (const std::string& t : {"[" + section + "]", text}) {
      d.lines.push_back(Line{t, eol});
      d.parsed.push_back(ParseLine(t));
      d.sectionOf.push_back(s);
    }
    if (d.indexed) {  // the new line is the last: it goes after the others of its hash
      const std::pair<size_t, long> entry(SectionKeyHash(section, key), static_cast<long>(d.lines.size() - 1));
      d.index.insert(std::upper_bound(d.index.begin(), d.index.end(), entry), entry);
    }
  }
}

// False when the key is not there.
bool DocDeleteKey(Document& d, const std::string& section, const std::string& key) {
  if (d.FindKey(section, key) < 0) return false;
  std::vector<Line> kept;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    if (d.parsed[i].kind == Kind::Key && d.InSection(i, section) &&
        SameText(d.parsed[i].name, key))
      continue;
    kept.push_back(d.lines[i]);
  }
  d.lines = std::move(kept);
  return true;
}

// False when there is no such section.
bool DocEraseSection(Document& d, const std::string& section) {
  if (section.empty()) return false;
  std::vector<Line> kept;
  bool erased = false;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    int s = d.sectionOf[i];
    if (s >= 0 && SameText(d.sectionNames[s], section)) {
      erased = true;
      continue;
    }
    kept.push_back(d.lines[i]);
  }
  if (erased) d.lines = std::move(kept);
  return erased;
}

}  // namespace

// --- TCustomIniFile

TCustomIniFile::TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& key,
                                int defaultValue) const {
  std::string text = ReadString(section, key, "");
  int v = 0;
  return TryStrToInt(text, v) ? v : defaultValue;
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& key,
                              bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& key,
                                 double defaultValue) const {
  std::string text = ReadString(section, key, "");
  double v = 0;
  return TryStrToFloat(text, v) ? v : defaultValue;
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FloatToStr(value));
}

std::vector<std::string> TCustomIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  for (const auto& kv : ReadSectionValues(section)) keys.push_back(kv.first);
  return keys;
}

// --- TIniFile

TIniFile::TIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {}

void TIniFile::SetBeforeReplaceHook(BeforeReplaceHook hook) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gBeforeReplace = std::move(hook);
}

long TIniFile::ParseCount() { return Parses().parses_; }

void TIniFile::SetSettleSeconds(int seconds) {
  Parses().settleSeconds_ = seconds;
  Parses().Clear();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  return DocReadString(*Parses().Get(FileName()), section, key, defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  Document d = LoadForWrite(FileName());
  DocWriteString(d, section, key, value);
  ReplaceFile(FileName(), d.Join(), d.existed);
}

std::vector<std::string> TIniFile::ReadSections() const {
  return DocSections(*Parses().Get(FileName()));
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    const std::string& section) const {
  if (section.empty()) return {};
  return DocSectionValues(*Parses().Get(FileName()), section);
}

bool TIniFile::SectionExists(const std::string& section) const {
  if (section.empty()) return false;
  return DocSectionExists(*Parses().Get(FileName()), section);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return Parses().Get(FileName())->FindKey(section, key) >= 0;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  Document d = LoadForWrite(FileName());
  if (DocDeleteKey(d, section, key)) ReplaceFile(FileName(), d.Join(), d.existed);
}

void TIniFile::EraseSection(const std::string& section) {
  if (section.empty()) return;
  Document d = LoadForWrite(FileName());
  if (DocEraseSection(d, section)) ReplaceFile(FileName(), d.Join(), d.existed);
}

// --- TMemIniFile

struct TMemIniFile::Doc : Document {};

TMemIniFile::TMemIniFile(std::string fileName)
    : TCustomIniFile(std::move(fileName)), doc_(std::make_unique<Doc>()) {
  doc_->useIndex = true;
  readFailed_ = !LoadDocument(FileName(), FileStamp::Of(FileName()), *doc_);
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  return DocReadString(*doc_, section, key, defaultValue);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  DocWriteString(*doc_, section, key, value);
  modified_ = true;
}

std::vector<std::string> TMemIniFile::ReadSections() const { return DocSections(*doc_); }

std::vector<std::pair<std::string, std::string>> TMemIniFile::ReadSectionValues(
    const std::string& section) const {
  return DocSectionValues(*doc_, section);
}

bool TMemIniFile::SectionExists(const std::string& section) const {
  return DocSectionExists(*doc_, section);
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return doc_->FindKey(section, key) >= 0;
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  if (!DocDeleteKey(*doc_, section, key)) return;
  doc_->Build();
  modified_ = true;
}

void TMemIniFile::EraseSection(const std::string& section) {
  if (!DocEraseSection(*doc_, section)) return;
  doc_->Build();
  modified_ = true;
}

bool TMemIniFile::Modified() const { return modified_; }

void TMemIniFile::UpdateFile() {
  if (!modified_) return;
  if (readFailed_) throw IniError("cannot read INI file '" + FileName() + "'; it is not replaced");
  ReplaceFile(FileName(), doc_->Join(), doc_->existed);
  doc_->existed = true;
  modified_ = false;
}

}  // namespace host
