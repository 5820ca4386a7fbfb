#include "platform/IniFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>

#include "platform/Text.h"

namespace host {

namespace {

std::mutex gHookMutex;
TIniFile::BeforeReplaceHook gBeforeReplace;
std::atomic<int> gLockWaitMs{5000};

std::string ErrnoText(int error) { return std::strerror(error); }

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
// (a missing file is remembered by that error). A path from the working folder, a link
// followed; or, for a save, a name in the folder `dir` holds open, a link not followed.
struct FileStamp {
  int error = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};

  static FileStamp Of(const std::string& path, int dir = AT_FDCWD, bool follow = true) {
    struct stat st;
    if (::fstatat(dir, path.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
      FileStamp f;
      f.error = errno;
      return f;
    }
    return Of(st);
  }
  static FileStamp Of(const struct stat& st) {
    FileStamp f;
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

const char* const kTooLarge = "it is larger than 16 MiB";

// Why a file of that stamp, which exists, is no settings file to be read: not a regular file,
// or too large; empty when it may be read.
std::string NotReadable(const FileStamp& stamp) {
  if (!S_ISREG(stamp.mode)) return S_ISDIR(stamp.mode) ? ErrnoText(EISDIR) : "it is not a regular file";
  if (static_cast<size_t>(stamp.size) > TIniFile::kMaxFileSize) return kTooLarge;
  return "";
}

// Opens a file of a known stamp (looked up as FileStamp::Of did) for reading: the descriptor,
// -1 for a missing file, or -2 with the reason when it exists but cannot be read (not a
// regular file, a link, too large, no permission). The open never blocks, even where a pipe
// or a device took the name since the stat; the stamp becomes that of the file opened.
int OpenStamped(const std::string& path, FileStamp& stamp, std::string& why, int dir = AT_FDCWD,
                bool follow = true) {
  why.clear();
  if (stamp.error == ENOENT || stamp.error == ENOTDIR) return -1;
  if (stamp.error != 0) {
    why = ErrnoText(stamp.error);
    return -2;
  }
  why = NotReadable(stamp);
  if (!why.empty()) return -2;
  const int fd =
      ::openat(dir, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) {  // removed since the stat
      stamp = FileStamp{};
      stamp.error = error;
      return -1;
    }
    why = ErrnoText(error);
    return -2;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = ErrnoText(errno);
  } else {
    stamp = FileStamp::Of(st);
    why = NotReadable(stamp);
  }
  if (why.empty()) return fd;
  ::close(fd);
  return -2;
}

// Reads a file of a known stamp whole; empty when it was read or is missing, else why it
// exists but cannot be read (the bytes are then empty). The stamp becomes that of the file read.
std::string ReadStamped(const std::string& path, FileStamp& stamp, std::string& bytes, int dir,
                        bool follow) {
  bytes.clear();
  std::string why;
  const int fd = OpenStamped(path, stamp, why, dir, follow);
  if (fd < 0) return why;
  size_t done = 0;
  try {
    bytes.resize(static_cast<size_t>(stamp.size) + 1);
    for (;;) {
      if (done == bytes.size()) {
        if (bytes.size() > TIniFile::kMaxFileSize) {
          why = kTooLarge;
          break;
        }
        bytes.resize(std::min(bytes.size() * 2, TIniFile::kMaxFileSize + 1));
      }
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = ErrnoText(errno);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  bytes.resize(why.empty() ? done : 0);
  return why;
}

// The UTF-8 byte-order mark some editors put before the first line; it is no part of it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<Line> SplitLines(const std::string& bytes, size_t pos = 0) {
  std::vector<Line> lines;
  lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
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

// FNV-1a over the bytes, continuing from `h`; ASCII letters folded to lower case when asked.
std::uint64_t Fnv1a(std::string_view v, bool foldCase, std::uint64_t h = 14695981039346656037ull) {
  for (char c : v) {
    if (foldCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

// A hash of a section and a key name without regard to ASCII case.
size_t SectionKeyHash(std::string_view section, std::string_view key) {
  return static_cast<size_t>(Fnv1a(key, true, Fnv1a("\n", true, Fnv1a(section, true))));
}

// The file as lines, each with its parse and the index of its section (-1 before the
// first header); the section header lines carry their own index.
struct Document {
  std::vector<Line> lines;
  std::vector<Parsed> parsed;
  std::vector<std::string> sectionNames;  // by section index
  std::vector<int> sectionOf;             // by line
  bool existed = false;
  bool byteOrderMark = false;  // the file begins with one; a save keeps it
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
    std::string out(byteOrderMark ? kByteOrderMark : "");
    size_t size = out.size();
    for (const Line& l : lines) size += l.text.size() + l.eol.size();
    out.reserve(size);
    for (const Line& l : lines) out.append(l.text).append(l.eol);
    return out;
  }
};

// Reads a file of a known stamp into the document and parses it; empty when it was read or
// is missing, else why it exists but cannot be read (the document is then empty). The stamp
// becomes that of the file read.
std::string LoadDocument(const std::string& path, FileStamp& stamp, Document& d, int dir = AT_FDCWD,
                         bool follow = true) {
  std::string bytes;
  const std::string why = ReadStamped(path, stamp, bytes, dir, follow);
  d.byteOrderMark = std::string_view(bytes).starts_with(kByteOrderMark);
  d.lines = SplitLines(bytes, d.byteOrderMark ? kByteOrderMark.size() : 0);
  d.existed = stamp.error == 0;
  d.Build();
  return why;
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
    FileStamp stamp = FileStamp::Of(path);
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
    LoadDocument(path, stamp, *d);  // kept under the stamp of the file read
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

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NotReplaced(const std::string& path, const std::string& why) {
  return "cannot read '" + path + "': " + why + "; it is not replaced";
}

// Where a save writes: the folder of the file that the saved name leads to, held open from
// the moment the links were checked, and the file's name in it. Everything the save does
// happens in that folder, a name in it never followed if a link: a folder on the path
// swapped for a link meanwhile redirects nothing.
struct Place {
  std::string folder;  // as the path names it, with its '/'
  std::string name;
  int dir = -1;  // read-only; a path-only descriptor where the folder may be searched, not read

  Place() = default;
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  ~Place() {
    if (dir >= 0) ::close(dir);
  }
  std::string Path() const { return folder + name; }

  // Opens the folder `path` (from `at`) as the place's folder; false with errno set when it cannot.
  bool Open(int at, const std::string& path) {
    const int fd = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int opened = fd >= 0 || errno != EACCES ? fd : ::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return false;
    if (dir >= 0) ::close(dir);
    dir = opened;
    return true;
  }
};

// The text of the link open as `fd` (O_PATH, not followed), `size` long by its stat.
std::string LinkText(int fd, off_t size) {
  std::string to(static_cast<size_t>(std::max<off_t>(size, 255)) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(fd, "", to.data(), to.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < to.size()) {
      to.resize(static_cast<size_t>(n));
      return to;
    }
    to.resize(to.size() * 2);
  }
}

// The place a save of `fileName` writes to: each symbolic link followed from the folder it sits
// in, but only a link owned by this process's effective user (or root) or by the owner of the
// existing file the links lead to; where they lead to no file, only links of this process's
// user (or root). So a user who may write the folder cannot make another user's save replace
// or create a file of the first one's choosing; links a user makes for its own files are
// followed for any saver. A link of the process file system leads to an open file, not to the
// name its text shows, and is not followed either. A link not to be followed, or an existing
// file that is no settings file to be read, refuses the save, naming it, before anything is
// touched. Each link's owner and text are read from the same open link, each next folder
// opened from the one before.
void SaveTarget(const std::string& fileName, Place& place) {
  struct Hop {
    std::string path;
    uid_t owner;
  };
  std::vector<Hop> hops;
  place.folder = FolderOf(fileName);
  place.name = NameOf(fileName);
  int folderError = place.Open(AT_FDCWD, place.folder) ? 0 : errno;
  bool exists = false;
  uid_t owner = 0;
  std::string notReadable;
  while (folderError == 0) {
    // A name that ends in '/' names a folder, which is never replaced.
    if (place.name.empty()) throw IniError(NotReplaced(place.Path(), ErrnoText(EISDIR)));
    const int fd = ::openat(place.dir, place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) break;
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      throw IniError("cannot save '" + fileName + "': '" + place.Path() + "' cannot be looked at: " + ErrnoText(error));
    }
    if (!S_ISLNK(st.st_mode)) {
      ::close(fd);
      exists = true;
      owner = st.st_uid;
      notReadable = NotReadable(FileStamp::Of(st));
      break;
    }
    struct statfs fs;
    const bool process = ::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
    if (hops.size() == 40 || process) {
      ::close(fd);
      if (process)
        throw IniError("cannot save '" + fileName + "': the symbolic link '" + place.Path() +
                       "' of the process file system leads to an open file, not to a name; it is not followed");
      throw IniError("cannot follow the link '" + place.Path() + "': " + ErrnoText(ELOOP));
    }
    std::string to;
    try {
      to = LinkText(fd, st.st_size);
    } catch (...) {
      ::close(fd);
      throw;
    }
    const int error = errno;
    ::close(fd);
    if (to.empty()) throw IniError("cannot follow the link '" + place.Path() + "': " + ErrnoText(error));
    hops.push_back({place.Path(), st.st_uid});
    const bool absolute = to[0] == '/';
    const std::string next = absolute ? to : place.folder + to;
    folderError = place.Open(absolute ? AT_FDCWD : place.dir, FolderOf(to)) ? 0 : errno;
    place.folder = FolderOf(next);
    place.name = NameOf(next);
  }
  const uid_t self = ::geteuid();
  for (const Hop& hop : hops) {
    if (hop.owner == self || hop.owner == 0 || (exists && hop.owner == owner)) continue;
    const std::string link = "cannot save '" + fileName + "': the symbolic link '" + hop.path + "' is owned by user " +
                             std::to_string(hop.owner);
    if (exists)
      throw IniError(link + ", neither this process's user (" + std::to_string(self) + ") nor the owner (" +
                     std::to_string(owner) + ") of '" + place.Path() + "' it leads to; it is not followed");
    throw IniError(link + ", not this process's user (" + std::to_string(self) + "), and leads to '" + place.Path() +
                   "', which does not exist; it is not followed");
  }
  if (folderError != 0)
    throw IniError("cannot save '" + fileName + "': its folder '" + place.folder +
                   "' cannot be opened: " + ErrnoText(folderError));
  if (!notReadable.empty()) throw IniError(NotReplaced(place.Path(), notReadable));
}

// --- Names beside a saved file: its save lock ".<name>.lock" and its temporary files
// ".<name>.tmp<pid>_<n>". Where such a name would be longer than the folder takes, the
// file's name is cut short and followed by "~" and a hash of the whole name.

constexpr std::string_view kLockTail = ".lock";
constexpr std::string_view kTempTail = ".tmp";
constexpr size_t kTempNumbers = 18;  // "<pid>_<n>": a pid of up to 7 digits, n of up to 10

// The longest file name the folder takes (255 where the system does not say).
size_t NameMaxOf(const Place& place) {
  const long n = ::fpathconf(place.dir, _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : 255;
}

// "." + name + tail, with `room` bytes left for what follows, within `nameMax`.
std::string BesideName(const std::string& name, std::string_view tail, size_t room, size_t nameMax) {
  std::string out = "." + name + std::string(tail);
  if (out.size() + room <= nameMax) return out;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(name, false)));
  const size_t fixed = 1 + 1 + 16 + tail.size() + room;
  const size_t cut = nameMax > fixed ? std::min(name.size(), nameMax - fixed) : 0;
  return "." + name.substr(0, cut) + "~" + hash + std::string(tail);
}

std::string LockNameOf(const Place& place) { return BesideName(place.name, kLockTail, 0, NameMaxOf(place)); }

// What the temporary files of a place's file are named up to their numbers.
std::string TemporaryPrefixOf(const Place& place) {
  return BesideName(place.name, kTempTail, kTempNumbers, NameMaxOf(place));
}

// The process id in the name of a temporary file ("<prefix><pid>_<n>"), or 0.
long TemporaryOwner(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix)) return 0;
  entry.remove_prefix(prefix.size());
  const size_t cut = entry.find('_');
  if (cut == 0 || cut == std::string_view::npos || cut > 9 || cut + 1 == entry.size()) return 0;
  long pid = 0;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (i == cut) continue;
    if (entry[i] < '0' || entry[i] > '9') return 0;
    if (i < cut) pid = pid * 10 + (entry[i] - '0');
  }
  return pid;
}

// Whether a name has the form of another file's save lock or temporary file. No settings
// file is saved under such a name: its replacement would break that file's lock, or a save of
// that file would take it for a left-over temporary.
bool IsBesideName(std::string_view name) {
  if (!name.starts_with('.')) return false;
  if (name.ends_with(kLockTail)) return true;
  const size_t tail = name.rfind(kTempTail);
  return tail != std::string_view::npos && TemporaryOwner(name.substr(tail), kTempTail) > 0;
}

// Opens the save lock file of `file` without following a link: made here when missing (and
// then readable by all whatever the umask, so that every user who may save the file can lock
// it: a lock needs no more than a read-only descriptor); an existing one is opened as it is,
// read-only where it may not be written. A link, or anything but a regular file, is refused.
int OpenLockFile(const Place& place, const std::string& lockName) {
  const auto refused = [&](const std::string& why) {
    return IniError("cannot save '" + place.Path() + "': its lock file '" + place.folder + lockName + "' " + why);
  };
  const char* const lockPath = lockName.c_str();
  const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int createError = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {  // the lock file removed while looked at
    int fd = ::openat(place.dir, lockPath, O_RDWR | O_CREAT | O_EXCL | flags, 0666);
    if (fd >= 0) {
      struct stat st;
      if (::fstat(fd, &st) == 0 && (st.st_mode & 0444) != 0444) ::fchmod(fd, (st.st_mode & 07777) | 0444);
      return fd;
    }
    if (errno != EEXIST) {
      createError = errno;  // may still exist: a folder that cannot be written, a read-only system
      if (createError != EACCES && createError != EROFS) break;
    }
    struct stat st;
    if (::fstatat(place.dir, lockPath, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && createError == 0) continue;
      break;
    }
    if (S_ISLNK(st.st_mode)) throw refused("is a symbolic link");
    if (!S_ISREG(st.st_mode)) throw refused("is not a regular file");
    // Never blocks, even if a device or a pipe took the name since the look.
    fd = ::openat(place.dir, lockPath, O_RDWR | O_NONBLOCK | flags);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::openat(place.dir, lockPath, O_RDONLY | O_NONBLOCK | flags);
    if (fd < 0) {
      if (errno == ELOOP) throw refused("is a symbolic link");
      if (errno == ENOENT && createError == 0) continue;
      throw refused("cannot be opened: " + ErrnoText(errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      throw refused("is not a regular file");
    }
    return fd;
  }
  throw refused("cannot be created: " + ErrnoText(createError != 0 ? createError : errno));
}

// The gate in front of the save lock: a write lock of the lock file's first byte, owned by the
// open file (not the process), so that it is let go when the lock file is closed. A saver
// takes the gate, then the lock, then lets the gate go: only the one saver that holds the
// gate waits for the lock, and a saver that let the lock go and saves again waits at the gate
// among the others instead of taking the lock again before them. Savers are thus served
// roughly in turn. The lock itself stays a plain flock of the whole file, which other
// programs saving these files take too; where the gate cannot be had (a lock file this
// process may only read, a file system without such locks) the lock is waited for alone.
int Gate(int fd, short type, bool wait) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  int result;
  do result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
  while (result != 0 && errno == EINTR && wait);
  return result;
}

// Waits for a lock that saves gave up on and that still block, by lock file. A saver that
// gives up leaves its helper blocked until the lock comes; so that a host retrying while
// another process keeps the lock does not pile up a thread and a descriptor per retry, a new
// save of that file starts no wait of its own while such a wait blocks: it waits for it to
// end (up to its own deadline), then tries the lock again. A forked child has none of its
// parent's threads: its record starts empty, with a mutex the fork found free and a condition
// made anew (threads that waited on it in the parent are gone).
class GivenUpWaits {
 public:
  struct Key {
    dev_t dev;
    ino_t ino;
    bool operator==(const Key&) const = default;
  };

  // This process's record; never destroyed, as helpers may still end while the process exits.
  static GivenUpWaits& Get() {
    static const bool once = [] {
      record_ = new GivenUpWaits;
      ::pthread_atfork([] { record_->mutex_.lock(); }, [] { record_->mutex_.unlock(); },
                       [] {
                         record_->blocked_.clear();
                         // Made anew, not destroyed: that would wait for waiters that are gone.
                         new (&record_->ended_) std::condition_variable;
                         record_->mutex_.unlock();
                       });
      return true;
    }();
    (void)once;
    return *record_;
  }

  void Add(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = Find(key);
    if (it != blocked_.end())
      ++it->second;
    else
      blocked_.emplace_back(key, 1);
  }
  void End(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = Find(key);
    if (it == blocked_.end()) return;
    if (--it->second == 0) blocked_.erase(it);
    ended_.notify_all();
  }
  bool Any(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(key) != blocked_.end();
  }
  // False when the deadline came while one still blocked.
  bool AwaitNone(const Key& key, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_until(lock, deadline, [&] { return Find(key) == blocked_.end(); });
  }

 private:
  std::vector<std::pair<Key, int>>::iterator Find(const Key& key) {
    return std::find_if(blocked_.begin(), blocked_.end(), [&](const auto& b) { return b.first == key; });
  }

  static inline GivenUpWaits* record_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::pair<Key, int>> blocked_;  // lock files with given-up waits blocked, and how many
};

// The wait for a lock that another save holds: a second descriptor of the lock file waits at
// the gate and for the lock, each a blocking call, in a helper thread, while the saver waits
// for the helper on a condition a bounded time. All of it waits in the kernel, so a lock let
// go is had at once, and no signal is sent: the process's signal handlers and masks are none
// of this code's business. A saver that gives up leaves its helper waiting, counted among the
// given-up waits of its lock file; the helper lets gate and lock go the moment it has them.
struct LockWaiter {
  std::mutex mutex;
  std::condition_variable done;
  int fd = -1;  // the helper's descriptor, closed by the helper
  GivenUpWaits::Key key{};
  GivenUpWaits* givenUp = nullptr;
  bool takeGate = false, gateHeld = false;
  bool finished = false, abandoned = false;
  int error = 0;

  void Run() {
    // A gate that fails to come (no such locks after all) leaves the lock to be waited for alone.
    if (takeGate) gateHeld = Gate(fd, F_WRLCK, true) == 0;
    int result;
    do result = ::flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    const int why = result == 0 ? 0 : errno;
    if (gateHeld) Gate(fd, F_UNLCK, false);
    std::lock_guard<std::mutex> lock(mutex);
    // Had for the saver, the lock stays with the saver's descriptor; had for a saver that gave
    // up, it is let go at once (not by the close alone: a child forked meanwhile holds the same
    // open file).
    if (abandoned && result == 0) ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
    if (abandoned) {
      givenUp->End(key);
      return;
    }
    finished = true;
    error = why;
    done.notify_one();
  }
};

// The save lock of a file: an exclusive flock on its lock file, waited for (behind the gate)
// a bounded time and let go when the save ends (a killed saver's by the system).
// The lock file is never deleted: a saver that deleted it could leave another holding the
// lock of a file no later saver opens.
class SaveLock {
 public:
  explicit SaveLock(const Place& place) : file_(place.Path()) {
    waitMs_ = gLockWaitMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
    const std::string lockName = LockNameOf(place);
    lockPath_ = place.folder + lockName;
    fd_ = OpenLockFile(place, lockName);
    try {
      Take(deadline);
    } catch (...) {
      LeaveGate();
      ::close(fd_);
      throw;
    }
  }
  // Let go before the close: a child forked meanwhile holds the same open file, which the
  // close alone would leave locked.
  ~SaveLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  void Take(std::chrono::steady_clock::time_point deadline) {
    struct stat st;
    if (::fstat(fd_, &st) != 0) Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(errno));
    const GivenUpWaits::Key key{st.st_dev, st.st_ino};
    GivenUpWaits& givenUp = GivenUpWaits::Get();
    for (;;) {
      bool gate = (::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR;
      if (gate) {
        gateHeld_ = Gate(fd_, F_WRLCK, false) == 0;
        if (!gateHeld_ && errno != EAGAIN && errno != EACCES) gate = false;
      }
      if (!gate || gateHeld_) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
          LeaveGate();
          return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(errno));
      }
      const bool givenUpBlocks = givenUp.Any(key);
      if (!givenUpBlocks && std::chrono::steady_clock::now() < deadline) {
        Wait(gate && !gateHeld_, key, givenUp, deadline);
        return;
      }
      // A wait given up on still blocks (holding the gate, or waiting for it): this save waits
      // for it to end instead of adding another, then tries again.
      LeaveGate();
      if (!givenUpBlocks || !givenUp.AwaitNone(key, deadline)) Fail(HeldAllTheTime());
    }
  }

  // The gate is let go explicitly, as the lock is: a child forked meanwhile keeps the open file.
  void LeaveGate() {
    if (gateHeld_) Gate(fd_, F_UNLCK, false);
    gateHeld_ = false;
  }

  // The constructor lets the gate go and closes the lock file.
  [[noreturn]] void Fail(const std::string& why) { throw IniError("cannot save '" + file_ + "': " + why); }

  std::string HeldAllTheTime() const {
    return "its lock '" + lockPath_ + "' was held by other saves for all of the " + std::to_string(waitMs_) +
           " ms this save waited";
  }

  // The gate, where held, passes to the helper, which lets it go.
  void Wait(bool takeGate, const GivenUpWaits::Key& key, GivenUpWaits& givenUp,
            std::chrono::steady_clock::time_point deadline) {
    auto waiter = std::make_shared<LockWaiter>();
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) Fail("cannot wait for its lock '" + lockPath_ + "': " + ErrnoText(errno));
    waiter->fd = fd;
    waiter->key = key;
    waiter->givenUp = &givenUp;
    waiter->takeGate = takeGate;
    waiter->gateHeld = gateHeld_;
    try {
      std::thread([waiter] { waiter->Run(); }).detach();
    } catch (const std::exception& e) {
      ::close(fd);
      Fail("cannot wait for its lock '" + lockPath_ + "': " + e.what());
    }
    gateHeld_ = false;
    std::unique_lock<std::mutex> lock(waiter->mutex);
    if (!waiter->done.wait_until(lock, deadline, [&] { return waiter->finished; })) {
      waiter->abandoned = true;
      givenUp.Add(key);  // before the helper, which needs this mutex, can end
      lock.unlock();
      Fail(HeldAllTheTime());
    }
    if (waiter->error != 0) {
      const int error = waiter->error;
      lock.unlock();
      Fail("cannot lock '" + lockPath_ + "': " + ErrnoText(error));
    }
  }

  std::string file_, lockPath_;
  int fd_ = -1;
  int waitMs_ = 0;
  bool gateHeld_ = false;
};

// Removes the temporary files of `file` that processes which no longer exist left behind
// (a saver killed before its rename). Runs under the save lock, so no save of the file is
// under way: a file of this process is a left-over too, one of a running process is kept.
void RemoveLeftTemporaries(const Place& place) {
  const std::string prefix = TemporaryPrefixOf(place);
  const int fd = ::openat(place.dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return;
  }
  while (const dirent* e = ::readdir(dir)) {
    const long pid = TemporaryOwner(e->d_name, prefix);
    if (pid <= 0) continue;
    if (pid != ::getpid() && !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) continue;
    ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

// Flushes the folder's entries after a rename. A folder that could not be opened for reading
// (held by path only: EBADF) or a file system that cannot flush one leaves the rename as it
// stands; a failed flush gives its message (empty when flushed).
std::string FlushFolder(const Place& place) {
  const int error = ::fsync(place.dir) == 0 ? 0 : errno;
  if (error == 0 || error == EBADF || error == EINVAL || error == ENOTSUP) return "";
  return "'" + place.Path() + "' was replaced, but its folder could not be flushed to disk: " + ErrnoText(error);
}

// What a replacement must keep of the file it replaces: its permission bits, owner and group.
struct Keep {
  mode_t mode = 0644;
  uid_t uid = 0;
  gid_t gid = 0;
  bool owner = false;  // false for a new file: it takes this process's owner and umask
};

// What a save must keep of an existing file. A file without any write permission bit is not
// replaced, nor one this process may not write by the system's own rules (its effective
// user and groups, access lists; root may write any file that has a write bit), nor a name
// that became anything but a regular file since it was read.
Keep KeepOf(const Place& place) {
  Keep k;
  const std::string path = place.Path();
  struct stat st;
  if (::fstatat(place.dir, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return k;
  if (!S_ISREG(st.st_mode)) throw IniError("cannot replace '" + path + "': it is not a regular file");
  if ((st.st_mode & 0222) == 0) throw IniError("cannot replace '" + path + "': it has no write permission");
  if (::faccessat(place.dir, place.name.c_str(), W_OK, AT_EACCESS) != 0)
    throw IniError("cannot replace '" + path + "': this process may not write it: " + ErrnoText(errno));
  k.mode = st.st_mode & 07777;
  k.uid = st.st_uid;
  k.gid = st.st_gid;
  k.owner = true;
  return k;
}

// Gives the new file the owner, group and permission bits of the one it replaces; false with
// the reason when the system does not let this process do that.
bool TakeOver(int fd, const Keep& keep, std::string& why) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = ErrnoText(errno);
    return false;
  }
  if ((st.st_uid != keep.uid || st.st_gid != keep.gid) && ::fchown(fd, keep.uid, keep.gid) != 0) {
    why = "its owner " + std::to_string(keep.uid) + " and group " + std::to_string(keep.gid) +
          " cannot be kept: " + ErrnoText(errno);
    return false;
  }
  // After the owner: a change of owner may clear bits.
  if (::fchmod(fd, keep.mode) != 0) {
    why = "its permissions cannot be kept: " + ErrnoText(errno);
    return false;
  }
  return true;
}

// Gives FlushFolder's message: the file is replaced whatever it says.
std::string ReplaceFile(const Place& place, const std::string& bytes, bool existed) {
  static std::atomic<unsigned> counter{0};
  const std::string path = place.Path();
  const std::string tempName = TemporaryPrefixOf(place) + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  const std::string temp = place.folder + tempName;
  const auto removeTemp = [&] { ::unlinkat(place.dir, tempName.c_str(), 0); };
  const Keep keep = existed ? KeepOf(place) : Keep{};
  // Private until it has the file's owner and permissions.
  int fd = ::openat(place.dir, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    keep.owner ? 0600 : keep.mode);
  if (fd < 0) throw IniError("cannot create '" + temp + "': " + ErrnoText(errno));
  std::string why;
  if (keep.owner && !TakeOver(fd, keep, why)) {
    ::close(fd);
    removeTemp();
    throw IniError("cannot replace '" + path + "': " + why);
  }
  int error = 0;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // On disk before it takes the file's name, so the name never leads to a file not there.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    removeTemp();
    throw IniError("cannot write '" + temp + "': " + ErrnoText(error));
  }
  try {
    TIniFile::BeforeReplaceHook hook;
    {
      std::lock_guard<std::mutex> lock(gHookMutex);
      hook = gBeforeReplace;
    }
    if (hook) hook(temp);
  } catch (...) {
    removeTemp();
    throw;
  }
  // Replaces the name in the folder checked, whatever it is now; never through a link.
  if (::renameat(place.dir, tempName.c_str(), place.dir, place.name.c_str()) != 0) {
    error = errno;
    removeTemp();
    throw IniError("cannot replace '" + path + "': " + ErrnoText(error));
  }
  Parses().Clear();
  return FlushFolder(place);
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

// The section and key names a write uses (line breaks blanked, trimmed), checked.
std::pair<std::string, std::string> CheckedNames(const std::string& section, const std::string& key) {
  std::pair<std::string, std::string> names(Trim(Blanked(section)), Trim(Blanked(key)));
  CheckSection(names.first);
  CheckKey(names.second);
  return names;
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
  const auto [section, key] = CheckedNames(sectionIn, keyIn);
  const std::string value = Protected(Blanked(valueIn));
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

// One edit of a file, kept by TMemIniFile so that its save can replay it.
struct Edit {
  enum Kind { Write, Delete, Erase } kind;
  std::string section, key, value;
  // A write made only where the file lacks the key or still holds `was` (`had`: the copy
  // held the key when the write was made).
  bool unlessChanged = false, had = false;
  std::string was{};
};

// Whether a write made unless changed is to be made on the document: where it lacks the key,
// or holds what the copy held and not yet the value.
bool Unchanged(const Document& d, const Edit& e) {
  const auto [section, key] = CheckedNames(e.section, e.key);
  const long i = d.FindKey(section, key);
  if (i < 0) return true;
  return e.had && d.parsed[i].value == e.was && d.parsed[i].value != Blanked(e.value);
}

// Applies an edit to a document, its parse kept in step; false when it changed nothing.
bool Apply(Document& d, const Edit& e) {
  switch (e.kind) {
    case Edit::Write:
      if (e.unlessChanged && !Unchanged(d, e)) return false;
      DocWriteString(d, e.section, e.key, e.value);
      return true;
    case Edit::Delete:
      if (!DocDeleteKey(d, e.section, e.key)) return false;
      break;
    case Edit::Erase:
      if (!DocEraseSection(d, e.section)) return false;
      break;
  }
  d.Build();
  return true;
}

// One save: under the file's save lock, the file as it is now, `edit` applied to it (false:
// nothing changed, nothing is written), the file replaced. Gives the document as saved, and
// in `unflushed` why the folder was not flushed after the replacement (empty when it was).
Document SaveFile(const std::string& fileName, const std::function<bool(Document&)>& edit,
                  std::string& unflushed) {
  Place place;
  SaveTarget(fileName, place);
  const std::string path = place.Path();
  if (IsBesideName(place.name))
    throw IniError("cannot save '" + path + "': it is named as the save lock or a temporary file of another file");
  const SaveLock lock(place);
  RemoveLeftTemporaries(place);
  Document d;
  d.useIndex = true;
  // Read as it is now, not through a link that took its name since it was checked.
  FileStamp stamp = FileStamp::Of(place.name, place.dir, false);
  const std::string why = LoadDocument(place.name, stamp, d, place.dir, false);
  if (!why.empty()) throw IniError(NotReplaced(path, why));
  unflushed.clear();
  if (edit(d)) {
    const std::string bytes = d.Join();
    // What could not be read back is not written.
    if (bytes.size() > TIniFile::kMaxFileSize)
      throw IniError("cannot save '" + path + "': it would be " + std::to_string(bytes.size()) +
                     " bytes, larger than 16 MiB; it is not replaced");
    unflushed = ReplaceFile(place, bytes, d.existed);
    d.existed = true;
  }
  return d;
}

// A save of a single edit; a folder not flushed after the replacement is a failure said.
void SaveEdit(const std::string& fileName, const Edit& e) {
  std::string unflushed;
  SaveFile(fileName, [&](Document& d) { return Apply(d, e); }, unflushed);
  if (!unflushed.empty()) throw IniError(unflushed);
}

}  // namespace

// --- TCustomIniFile

TCustomIniFile::TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TCustomIniFile::ReadErrorOf(const std::string& fileName) {
  std::string why;
  FileStamp stamp = FileStamp::Of(fileName);
  const int fd = OpenStamped(fileName, stamp, why);
  if (fd >= 0) ::close(fd);
  return why;
}

namespace {

// Read failures already told, by file and channel, with the file's state when they were.
struct Told {
  std::string fileName, channel, why;
  FileStamp stamp;
};
std::mutex gToldMutex;
std::list<Told> gTold;  // most recent first
constexpr size_t kMaxTold = 64;

}  // namespace

bool TCustomIniFile::FirstToTell(const std::string& fileName, const std::string& why,
                                 const std::string& channel) {
  const FileStamp stamp = FileStamp::Of(fileName);
  std::lock_guard<std::mutex> lock(gToldMutex);
  for (auto it = gTold.begin(); it != gTold.end(); ++it) {
    if (it->fileName != fileName || it->channel != channel) continue;
    if (it->why == why && it->stamp == stamp) return false;
    gTold.erase(it);
    break;
  }
  gTold.push_front({fileName, channel, why, stamp});
  if (gTold.size() > kMaxTold) gTold.pop_back();
  return true;
}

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

void TIniFile::SetLockWaitMilliseconds(int milliseconds) { gLockWaitMs = milliseconds; }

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
  CheckedNames(section, key);  // before anything is locked or read
  SaveEdit(FileName(), {Edit::Write, section, key, value});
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

// A file that lacks the key or section as it is now (missing ones included) takes no lock
// and is not written; an unreadable one goes on to the save, which says why it refuses.
void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  if (!ValueExists(section, key) && ReadErrorOf(FileName()).empty()) return;
  SaveEdit(FileName(), {Edit::Delete, section, key, ""});
}

void TIniFile::EraseSection(const std::string& section) {
  if (section.empty() || (!SectionExists(section) && ReadErrorOf(FileName()).empty())) return;
  SaveEdit(FileName(), {Edit::Erase, section, "", ""});
}

// --- TMemIniFile

// The copy, and the edits made to it since it was read or saved, in order.
struct TMemIniFile::Doc : Document {
  std::vector<Edit> edits;

  void Add(Edit e, bool& modified) {
    if (!Apply(*this, e)) return;
    edits.push_back(std::move(e));
    modified = true;
  }
};

TMemIniFile::TMemIniFile(std::string fileName)
    : TCustomIniFile(std::move(fileName)), doc_(std::make_unique<Doc>()) {
  doc_->useIndex = true;
  FileStamp stamp = FileStamp::Of(FileName());
  readError_ = LoadDocument(FileName(), stamp, *doc_);
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  return DocReadString(*doc_, section, key, defaultValue);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  doc_->Add({Edit::Write, section, key, value}, modified_);
}

void TMemIniFile::WriteStringUnlessChanged(const std::string& section, const std::string& key,
                                           const std::string& value) {
  const auto [s, k] = CheckedNames(section, key);
  const long i = doc_->FindKey(s, k);
  Edit e{Edit::Write, section, key, value};
  e.unlessChanged = true;
  e.had = i >= 0;
  if (e.had) e.was = doc_->parsed[i].value;
  doc_->Add(std::move(e), modified_);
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
  doc_->Add({Edit::Delete, section, key, ""}, modified_);
}

void TMemIniFile::EraseSection(const std::string& section) {
  doc_->Add({Edit::Erase, section, "", ""}, modified_);
}

bool TMemIniFile::Modified() const { return modified_; }

// The edits are replayed onto the file as it is now, so keys another saver changed since
// the copy was read stay as that saver left them. A folder not flushed after the replacement
// is said once the copy holds the file as saved: the edits are in the file.
void TMemIniFile::UpdateFile() {
  if (!modified_) return;
  if (!readError_.empty()) throw IniError(NotReplaced(FileName(), readError_));
  std::string unflushed;
  Document saved = SaveFile(
      FileName(),
      [&](Document& d) {
        bool changed = false;
        for (const Edit& e : doc_->edits) changed = Apply(d, e) || changed;
        return changed;
      },
      unflushed);
  static_cast<Document&>(*doc_) = std::move(saved);
  doc_->edits.clear();
  modified_ = false;
  if (!unflushed.empty()) throw IniError(unflushed);
}

}  // namespace host
