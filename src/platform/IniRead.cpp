/*
 * Reads settings files and shares their parses, with a FileStamp carried along as the record of
 * which state of a file the bytes belong to. ParseCache::Get stats the path and answers from the
 * list when the stamps are equal; otherwise LoadDocument reads the file through OpenStamped and
 * ReadOpenFile, and Keep stores a settled result. The list is touched under the mutex, but reading
 * and parsing run outside it, so two threads can parse one file at once.
 */
#include "platform/IniRead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

#include "platform/IniDocument.h"
#include "platform/Text.h"

namespace host::ini {

namespace {

const char* const kTooLarge = "it is larger than 16 MiB";

}  // namespace

std::string NotReadable(const FileStamp& stamp) {
  if (!S_ISREG(stamp.mode)) return S_ISDIR(stamp.mode) ? ErrnoText(EISDIR) : kNotRegular;
  if (static_cast<size_t>(stamp.size) > kMaxFileSize) return kTooLarge;
  return "";
}

std::string ReadOpenFile(int fd, off_t size, std::string& bytes) {
  std::string why;
  size_t done = 0;
  // The spare byte lets a file of unchanged size end without growing the buffer: for 100 bytes the
  // first read fills 100 of 101 and the next returns 0.
  bytes.resize(static_cast<size_t>(size) + 1);
  for (;;) {
    if (done == bytes.size()) {
      // A buffer full at the limit plus one byte proves the file too large; a file of exactly 16
      // MiB leaves one byte free and passes.
      if (bytes.size() > kMaxFileSize) {
        why = kTooLarge;
        break;
      }
      bytes.resize(std::min(bytes.size() * 2, kMaxFileSize + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = ErrnoText(errno);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(why.empty() ? done : 0);
  return why;
}

UniqueFd OpenStamped(const std::string& path, FileStamp& stamp, std::string& why) {
  why.clear();
  if (stamp.error == ENOENT || stamp.error == ENOTDIR) return UniqueFd();
  if (stamp.error != 0) {
    why = ErrnoText(stamp.error);
    return UniqueFd();
  }
  why = NotReadable(stamp);
  if (!why.empty()) return UniqueFd();
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    const int error = errno;
    if (error == ENOENT) {  // removed since the stat
      // Made equal to what FileStamp::Of gives for a missing file, so that a parse cached under it
      // matches the next stat.
      stamp = FileStamp{};
      stamp.error = error;
      return UniqueFd();
    }
    why = ErrnoText(error);
    return UniqueFd();
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) {
    why = ErrnoText(errno);
  } else {
    // The name may lead to another file since the stat, so the open file itself is checked again,
    // and its own size and times go with the bytes.
    stamp = FileStamp::Of(st);
    why = NotReadable(stamp);
  }
  if (why.empty()) return fd;
  return UniqueFd();
}

std::string LoadDocument(const std::string& path, FileStamp& stamp, Document& d) {
  std::string why, bytes;
  const UniqueFd fd = OpenStamped(path, stamp, why);
  if (fd) why = ReadOpenFile(fd.get(), stamp.size, bytes);
  d.Parse(std::move(bytes));
  d.existed = stamp.error == 0;
  return why;
}

ParseCache::Doc ParseCache::Get(const std::string& path) {
  FileStamp stamp = FileStamp::Of(path);
  std::list<Entry> gone;  // let go after the lock: a parse may be large
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->path != path) continue;
      if (it->stamp == stamp) {
        entries_.splice(entries_.begin(), entries_, it);
        return it->doc;
      }
      gone.splice(gone.end(), entries_, it);
      break;
    }
  }
  const timespec readAt = Now();
  auto d = std::make_shared<Document>();
  LoadDocument(path, stamp, *d);  // kept under the stamp of the file read
  d->Index();  // shared read-only from here on
  ++parses_;
  if (Settled(stamp, readAt)) Keep({path, stamp, d, d->Footprint()}, gone);
  return d;
}

void ParseCache::Keep(Entry entry, std::list<Entry>& gone) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    // Another thread may have kept a parse of the file meanwhile.
    if (it->path == entry.path || (entry.Large() && it->Large())) gone.splice(gone.end(), entries_, it);
    it = next;
  }
  entries_.push_front(std::move(entry));
  // Large parses are not counted here. The newest entry is never evicted: it stands in front, and
  // alone it fits the budget.
  for (;;) {
    size_t count = 0, bytes = 0;
    for (const Entry& e : entries_) {
      if (e.Large()) continue;
      ++count;
      bytes += e.bytes;
    }
    if (count <= kMaxEntries && bytes <= kBudget) return;
    auto last = std::prev(entries_.end());  // the least recently used of those within the budget
    while (last->Large()) --last;
    gone.splice(gone.end(), entries_, last);
  }
}

void ParseCache::Clear() {
  // Declared before the lock and so destroyed after it: the list's references are dropped with the
  // mutex already released.
  std::list<Entry> gone;
  std::lock_guard<std::mutex> lock(mutex_);
  gone.swap(entries_);
}

timespec ParseCache::Now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

bool ParseCache::Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool ParseCache::Settled(const FileStamp& stamp, timespec readAt) const {
  // An error stamp has no file times to wait for; a file that appears later changes the stamp.
  if (stamp.error != 0) return true;
  // With 2 seconds and a read at 100 s, times of 97 s are settled, while a time of exactly 98 s is
  // not.
  readAt.tv_sec -= settleSeconds_;
  return Before(stamp.mtime, readAt) && Before(stamp.ctime, readAt);
}

ParseCache& Parses() {
  static ParseCache cache;
  return cache;
}

}  // namespace host::ini
