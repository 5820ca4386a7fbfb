#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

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

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& exists) {
  exists = false;
  bytes.clear();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  exists = true;
  if (!S_ISREG(st.st_mode)) return false;
  if (static_cast<size_t>(st.st_size) > TIniFile::kMaxFileSize) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  bytes = ss.str();
  return bytes.size() <= TIniFile::kMaxFileSize;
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

std::string StripQuotes(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

Parsed ParseLine(const std::string& text) {
  Parsed p;
  std::string t = Trim(text);
  if (t.empty()) return p;
  if (t[0] == ';') {
    p.kind = Kind::Comment;
    return p;
  }
  if (t[0] == '[') {
    size_t close = t.find(']');
    if (close != std::string::npos) {
      p.kind = Kind::Section;
      p.name = Trim(t.substr(1, close - 1));
    }
    return p;
  }
  size_t eq = t.find('=');
  if (eq == std::string::npos) return p;
  p.kind = Kind::Key;
  p.name = Trim(t.substr(0, eq));
  p.value = StripQuotes(Trim(t.substr(eq + 1)));
  return p;
}

// The file as lines, each with its parse and the index of its section (-1 before the
// first header); the section header lines carry their own index.
struct Document {
  std::vector<Line> lines;
  std::vector<Parsed> parsed;
  std::vector<std::string> sectionNames;  // by section index
  std::vector<int> sectionOf;             // by line
  bool existed = false;
  // A document that serves many lookups keeps an index of the first line of every
  // section and key; Build() drops it.
  bool useIndex = false;
  mutable std::unordered_map<std::string, long> index;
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

  static std::string IndexKey(const std::string& section, const std::string& key) {
    return LowerCase(section) + '\n' + LowerCase(key);
  }

  // Index of the first line holding the key in a section of that name, or -1.
  long FindKey(const std::string& section, const std::string& key) const {
    if (section.empty() || key.empty()) return -1;
    if (useIndex) {
      if (!indexed) {
        for (size_t i = 0; i < lines.size(); ++i)
          if (parsed[i].kind == Kind::Key && sectionOf[i] >= 0 && !parsed[i].name.empty())
            index.emplace(IndexKey(sectionNames[sectionOf[i]], parsed[i].name),
                          static_cast<long>(i));
        indexed = true;
      }
      auto it = index.find(IndexKey(section, key));
      return it == index.end() ? -1 : it->second;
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

// Reads the file for a lookup: a missing or unreadable file is an empty document.
Document LoadForRead(const std::string& path) {
  Document d;
  std::string bytes;
  bool exists = false;
  if (ReadWholeFile(path, bytes, exists)) d.lines = SplitLines(bytes);
  d.existed = exists;
  d.Build();
  return d;
}

// Reads the file for an edit: only a missing file may start empty.
Document LoadForWrite(const std::string& path) {
  Document d;
  std::string bytes;
  bool exists = false;
  if (!ReadWholeFile(path, bytes, exists))
    throw IniError("cannot read INI file '" + path + "'");
  d.lines = SplitLines(bytes);
  d.existed = exists;
  d.Build();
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
  const bool blankAtEnd = Trim(value).size() != value.size();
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
    if (d.parsed[k].kind == Kind::Section || !Trim(d.lines[k].text).empty())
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
    if (d.indexed) d.index.emplace(Document::IndexKey(section, key), static_cast<long>(d.lines.size() - 1));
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

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  return DocReadString(LoadForRead(FileName()), section, key, defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  Document d = LoadForWrite(FileName());
  DocWriteString(d, section, key, value);
  ReplaceFile(FileName(), d.Join(), d.existed);
}

std::vector<std::string> TIniFile::ReadSections() const {
  return DocSections(LoadForRead(FileName()));
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    const std::string& section) const {
  if (section.empty()) return {};
  return DocSectionValues(LoadForRead(FileName()), section);
}

bool TIniFile::SectionExists(const std::string& section) const {
  if (section.empty()) return false;
  return DocSectionExists(LoadForRead(FileName()), section);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return LoadForRead(FileName()).FindKey(section, key) >= 0;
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
  std::string bytes;
  bool exists = false;
  if (ReadWholeFile(FileName(), bytes, exists))
    doc_->lines = SplitLines(bytes);
  else
    readFailed_ = true;
  doc_->existed = exists;
  doc_->useIndex = true;
  doc_->Build();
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
