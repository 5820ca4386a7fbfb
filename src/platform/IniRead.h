// Reading a settings file by its stat: what one stat tells of a file, the file opened and
// read whole as that stat found it (never blocking on a pipe or a device, never above the
// size limit), and the parses of files that reads share while their stat stays the same.
// Knows nothing of saving.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "platform/UniqueFd.h"

namespace host::ini {

struct Document;

// Files above this size read as empty (TCustomIniFile::kMaxFileSize).
inline constexpr size_t kMaxFileSize = 16u << 20;

// What one stat tells of a file: its identity, size and times, or the error that stat gave
// (a missing file is remembered by that error). A path from the working folder, a link
// followed.
struct FileStamp {
  int error = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};

  static FileStamp Of(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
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

inline constexpr const char* kNotRegular = "it is not a regular file";

// Why a file of that stamp, which exists, is no settings file to be read: not a regular file,
// or too large; empty when it may be read.
std::string NotReadable(const FileStamp& stamp);

// Opens a file of a known stamp (looked up as FileStamp::Of did) for reading: the descriptor,
// or none: for a missing file with `why` empty, for one that exists but cannot be read (not a
// regular file, too large, no permission) with the reason in `why`. The open never blocks,
// even where a pipe or a device took the name since the stat; the stamp becomes that of the
// file opened.
UniqueFd OpenStamped(const std::string& path, FileStamp& stamp, std::string& why);

// Reads the file open as `fd`, of `size` bytes by its stat, whole into `bytes`; empty when it
// was read, else why not (the bytes are then empty). Reads no more than the size limit and one
// byte: a file that grew past it since its stat is too large.
std::string ReadOpenFile(int fd, off_t size, std::string& bytes);

// Reads a file of a known stamp into the document and parses it; empty when it was read or
// is missing, else why it exists but cannot be read (the document is then empty). The stamp
// becomes that of the file read.
std::string LoadDocument(const std::string& path, FileStamp& stamp, Document& d);

// Parses of files read for lookups, shared by every TIniFile: a parse is reused while one
// stat per read finds the file as it was (same identity, size and times; a missing file the
// same error). A file changed within the last seconds before it was read may still change
// again within the same tick of the file system's clock: its parse is used for that read only.
// The cache keeps the most recently used parses of up to 16 files that take kBudget bytes
// together, and besides them the one parse larger than that read last (a file of many keys is
// mostly read key by key): it never holds more than one parse of a large file. Every
// replacement of a file by a save empties the cache.
class ParseCache {
 public:
  using Doc = std::shared_ptr<const Document>;

  Doc Get(const std::string& path);
  void Clear();

  std::atomic<long> parses_{0};
  std::atomic<int> settleSeconds_{2};  // beyond the coarsest file time stamps

 private:
  static constexpr size_t kMaxEntries = 16;
  static constexpr size_t kBudget = 4u << 20;

  struct Entry {
    std::string path;
    FileStamp stamp;
    Doc doc;
    size_t bytes;  // the parse's footprint
    bool Large() const { return bytes > kBudget; }
  };

  // Keeps a parse in place of any other of its file, and drops what goes beyond the bounds
  // into `gone` (to be let go after the lock).
  void Keep(Entry entry, std::list<Entry>& gone);

  static timespec Now();
  static bool Before(const timespec& a, const timespec& b);
  bool Settled(const FileStamp& stamp, timespec readAt) const;

  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
};

// The parses of this process.
ParseCache& Parses();

}  // namespace host::ini
