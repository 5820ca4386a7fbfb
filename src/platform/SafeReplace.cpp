#include "platform/SafeReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <endian.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "platform/IniRead.h"
#include "platform/Text.h"

namespace host::ini {

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

// Opens the folder `path` from `at` (which the path `shownAt` names) one name at a time, so
// that each symbolic link on the way is looked at: a link owned by neither this process's user
// nor root is followed only where the folder it leads to is its owner's; else the save of
// `fileName` is refused, naming the link. A link of the process file system leads to what it
// leads to, not to its text: it is opened as the system opens it, under the same rule. The
// folder as a path-only descriptor; -1 with errno set where the way cannot be gone.
int WalkToFolder(int at, const std::string& path, const std::string& shownAt, const std::string& fileName) {
  struct Step {
    std::string name;  // empty: the end of a link's text, `link` owned by `owner`
    uid_t owner = 0;
    std::string link;
  };
  std::vector<Step> steps;  // the next one last
  const auto stepsOf = [&](const std::string& text) {
    for (size_t end = text.size(); end > 0;) {
      const size_t slash = text.rfind('/', end - 1);
      const size_t begin = slash == std::string::npos ? 0 : slash + 1;
      const std::string name = text.substr(begin, end - begin);
      if (!name.empty() && name != ".") steps.push_back({name, 0, ""});
      end = slash == std::string::npos ? 0 : slash;
    }
  };
  const uid_t self = ::geteuid();
  UniqueFd held;
  int current = at;
  std::string shown = shownAt;
  const auto fromRoot = [&] {
    held.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    current = held.get();
    shown = "/";
    return current >= 0;
  };
  stepsOf(path);
  if (path.starts_with('/') && !fromRoot()) return -1;
  for (int links = 0; !steps.empty();) {
    const Step step = std::move(steps.back());
    steps.pop_back();
    struct stat st;
    if (step.name.empty()) {
      if (::fstat(current, &st) != 0) return -1;
      if (st.st_uid != step.owner)
        throw IniError("cannot save '" + fileName + "': the symbolic link '" + step.link + "' is owned by user " +
                       std::to_string(step.owner) + ", neither this process's user (" + std::to_string(self) +
                       ") nor the owner (" + std::to_string(st.st_uid) + ") of the folder '" + shown +
                       "' it leads to; it is not followed");
      continue;
    }
    UniqueFd next(::openat(current, step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0 || ::fstat(next.get(), &st) != 0) return -1;
    const std::string named = shown + step.name;
    if (S_ISLNK(st.st_mode)) {
      if (++links > 40) {
        errno = ELOOP;
        return -1;
      }
      const bool others = st.st_uid != self && st.st_uid != 0;
      struct statfs fs;
      if (::fstatfs(next.get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
        UniqueFd to(::openat(current, step.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (to.get() < 0) return -1;
        held.reset(to.release());
        current = held.get();
        shown = named + "/";
        if (others) steps.push_back({"", st.st_uid, named});
        continue;
      }
      const std::string to = LinkText(next.get(), st.st_size);
      if (to.empty()) return -1;
      if (others) steps.push_back({"", st.st_uid, named});
      stepsOf(to);
      if (to.starts_with('/') && !fromRoot()) return -1;
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return -1;
    }
    held.reset(next.release());
    current = held.get();
    shown = named + "/";
  }
  return held.get() >= 0 ? held.release() : ::openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

constexpr std::string_view kLockTail = ".lock";
constexpr std::string_view kTempTail = ".tmp";
constexpr size_t kTempNumbers = 18;  // "<pid>_<n>": a pid of up to 7 digits, n of up to 10

// The longest file name the folder takes (255 where the system does not say).
size_t NameMaxOf(const Place& place) {
  const long n = ::fpathconf(place.dir.get(), _PC_NAME_MAX);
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

// Flushes the folder's entries after a rename. A folder that could not be opened for reading
// (held by path only: EBADF) or a file system that cannot flush one leaves the rename as it
// stands; a failed flush gives its message (empty when flushed).
std::string FlushFolder(const Place& place) {
  const int error = ::fsync(place.dir.get()) == 0 ? 0 : errno;
  if (error == 0 || error == EBADF || error == EINVAL || error == ENOTSUP) return "";
  return "'" + place.Path() + "' was replaced, but its folder could not be flushed to disk: " + ErrnoText(error);
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The access list of the file open as `fd`, as its extended attribute holds it: empty where
// it has none (or its file system keeps none). False, errno set, where it cannot be read.
bool ReadAccessAcl(int fd, std::string& acl) {
  for (;;) {
    acl.clear();
    const ssize_t size = ::fgetxattr(fd, kAccessAcl, nullptr, 0);
    if (size >= 0) {
      acl.resize(static_cast<size_t>(size));
      const ssize_t n = ::fgetxattr(fd, kAccessAcl, acl.data(), acl.size());
      if (n >= 0) {
        acl.resize(static_cast<size_t>(n));
        return true;
      }
    }
    if (errno != ERANGE) {  // ERANGE: it grew since its size was asked
      acl.clear();
      return errno == ENODATA || errno == ENOTSUP;
    }
  }
}

// The mode's permission bits with the group's no wider than the others': for a file whose
// group is not the one meant.
mode_t GroupNoWiderThanOthers(mode_t mode) { return (mode & ~mode_t{070}) | (mode & (mode << 3) & 070); }

// The same for an access list (a header, then entries of a tag, permissions and an id): the
// owning group's entry no wider than the others'. The mask, and the named users and groups,
// stay as they are.
std::string GroupNoWiderThanOthers(std::string acl) {
  const auto entryAt = [&](size_t at) {
    posix_acl_xattr_entry e;
    std::memcpy(&e, acl.data() + at, sizeof e);
    return e;
  };
  size_t group = 0;
  unsigned others = 0;
  for (size_t at = sizeof(posix_acl_xattr_header); at + sizeof(posix_acl_xattr_entry) <= acl.size();
       at += sizeof(posix_acl_xattr_entry)) {
    const posix_acl_xattr_entry e = entryAt(at);
    if (le16toh(e.e_tag) == ACL_GROUP_OBJ) group = at;
    if (le16toh(e.e_tag) == ACL_OTHER) others = le16toh(e.e_perm);
  }
  if (group != 0) {
    posix_acl_xattr_entry e = entryAt(group);
    e.e_perm = htole16(static_cast<uint16_t>(le16toh(e.e_perm) & others));
    std::memcpy(acl.data() + group, &e, sizeof e);
  }
  return acl;
}

// Refuses a save of `path`, a file of user `owner`, by a process that is neither its owner nor
// root.
void CheckSaver(const std::string& path, uid_t owner) {
  const uid_t self = ::geteuid();
  if (self != 0 && self != owner)
    throw IniError("cannot save '" + path + "': it belongs to user " + std::to_string(owner) +
                   ", and only its owner or root may save it (this process's user is " + std::to_string(self) + ")");
}

// Gives the new file the owner, group, permission bits and access list of the open original;
// false with the reason when the system does not let this process do that. A saver that owns
// the file but may not give it its group keeps it its own: the new file takes the saver's
// group, with no more rights for it than others have.
bool TakeOver(int fd, const Original& original, std::string& why) {
  struct stat st;
  std::string acl;
  if (!ReadAccessAcl(original.fd.get(), acl)) {
    why = "its access list cannot be read: " + ErrnoText(errno);
    return false;
  }
  if (::fstat(fd, &st) != 0) {
    why = ErrnoText(errno);
    return false;
  }
  const uid_t uid = original.st.st_uid;
  const gid_t gid = original.st.st_gid;
  mode_t mode = original.st.st_mode & 07777;
  if ((st.st_uid != uid || st.st_gid != gid) && ::fchown(fd, uid, gid) != 0) {
    const int error = errno;
    if (st.st_uid != uid || error != EPERM) {
      why = "its owner " + std::to_string(uid) + " and group " + std::to_string(gid) +
            " cannot be kept: " + ErrnoText(error);
      return false;
    }
    mode = GroupNoWiderThanOthers(mode) & ~mode_t{S_ISGID};
    acl = GroupNoWiderThanOthers(std::move(acl));
  }
  // After the owner: a change of owner may clear bits.
  if (::fchmod(fd, mode) != 0) {
    why = "its permissions cannot be kept: " + ErrnoText(errno);
    return false;
  }
  // After the permissions, which set an access list's mask. A file that had no list gets none,
  // though the folder's default gave the new file one.
  if (acl.empty() ? ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP
                  : ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) != 0) {
    why = "its access list cannot be kept: " + ErrnoText(errno);
    return false;
  }
  return true;
}

}  // namespace

// A way without links is gone in one call; one with links, or that the call cannot go,
// one name at a time.
bool Place::Open(int at, const std::string& path, const std::string& shownAt, const std::string& fileName) {
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  UniqueFd fd(static_cast<int>(::syscall(SYS_openat2, at, path.c_str(), &how, sizeof how)));
  if (!fd && (errno == ELOOP || errno == EACCES || errno == ENOSYS || errno == EINVAL || errno == EPERM)) {
    UniqueFd walked(WalkToFolder(at, path, shownAt, fileName));
    if (!walked) return false;
    fd.reset(::openat(walked.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd && errno == EACCES) fd = std::move(walked);
  }
  if (!fd) return false;
  dir = std::move(fd);
  return true;
}

std::string NotReplaced(const std::string& path, const std::string& why) {
  return "cannot read '" + path + "': " + why + "; it is not replaced";
}

void SaveTarget(const std::string& fileName, Place& place) {
  struct Hop {
    std::string path;
    uid_t owner;
  };
  std::vector<Hop> hops;
  place.folder = FolderOf(fileName);
  place.name = NameOf(fileName);
  int folderError = place.Open(AT_FDCWD, place.folder, "", fileName) ? 0 : errno;
  bool exists = false;
  uid_t owner = 0;
  std::string notReadable;
  while (folderError == 0) {
    // A name that ends in '/' names a folder, which is never replaced.
    if (place.name.empty()) throw IniError(NotReplaced(place.Path(), ErrnoText(EISDIR)));
    const UniqueFd fd(::openat(place.dir.get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd && errno == ENOENT) break;
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0)
      throw IniError("cannot save '" + fileName + "': '" + place.Path() + "' cannot be looked at: " + ErrnoText(errno));
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      owner = st.st_uid;
      place.exists = true;
      place.uid = st.st_uid;
      notReadable = NotReadable(FileStamp::Of(st));
      break;
    }
    struct statfs fs;
    const bool process = ::fstatfs(fd.get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
    if (hops.size() == 40 || process) {
      if (process)
        throw IniError("cannot save '" + fileName + "': the symbolic link '" + place.Path() +
                       "' of the process file system leads to an open file, not to a name; it is not followed");
      throw IniError("cannot follow the link '" + place.Path() + "': " + ErrnoText(ELOOP));
    }
    const std::string to = LinkText(fd.get(), st.st_size);
    const int error = errno;
    if (to.empty()) throw IniError("cannot follow the link '" + place.Path() + "': " + ErrnoText(error));
    hops.push_back({place.Path(), st.st_uid});
    const bool absolute = to[0] == '/';
    const std::string next = absolute ? to : place.folder + to;
    folderError =
        place.Open(absolute ? AT_FDCWD : place.dir.get(), FolderOf(to), absolute ? "" : place.folder, fileName)
            ? 0
            : errno;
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
  if (exists) CheckSaver(place.Path(), owner);
}

std::string LockNameOf(const Place& place) { return BesideName(place.name, kLockTail, 0, NameMaxOf(place)); }

bool IsBesideName(std::string_view name) {
  if (!name.starts_with('.')) return false;
  if (name.ends_with(kLockTail)) return true;
  const size_t tail = name.rfind(kTempTail);
  return tail != std::string_view::npos && TemporaryOwner(name.substr(tail), kTempTail) > 0;
}

void RemoveLeftTemporaries(const Place& place) {
  const std::string prefix = TemporaryPrefixOf(place);
  UniqueFd fd(::openat(place.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(fd ? ::fdopendir(fd.get()) : nullptr, ::closedir);
  if (!dir) return;
  fd.release();  // closed with the listing
  while (const dirent* e = ::readdir(dir.get())) {
    const long pid = TemporaryOwner(e->d_name, prefix);
    if (pid <= 0) continue;
    if (pid != ::getpid() && !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) continue;
    ::unlinkat(::dirfd(dir.get()), e->d_name, 0);
  }
}

Original ReadOriginal(const Place& place) {
  Original o;
  const std::string path = place.Path();
  // Never blocks, nor follows a link.
  o.fd.reset(::openat(place.dir.get(), place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!o.fd && errno == ENOENT) return o;
  if (!o.fd && (errno == ELOOP || errno == ENXIO)) throw IniError(NotReplaced(path, kNotRegular));  // a link, a socket
  if (!o.fd || ::fstat(o.fd.get(), &o.st) != 0) throw IniError(NotReplaced(path, ErrnoText(errno)));
  std::string why = NotReadable(FileStamp::Of(o.st));
  if (why.empty()) why = ReadOpenFile(o.fd.get(), o.st.st_size, o.bytes);
  if (!why.empty()) throw IniError(NotReplaced(path, why));
  return o;
}

std::string ReplaceFile(const Place& place, const std::string& bytes, const Original& original,
                        const BeforeRename& beforeRename) {
  static std::atomic<unsigned> counter{0};
  const std::string path = place.Path();
  const std::string tempName = TemporaryPrefixOf(place) + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  const std::string temp = place.folder + tempName;
  const auto removeTemp = [&] { ::unlinkat(place.dir.get(), tempName.c_str(), 0); };
  if (original.fd) {
    CheckSaver(path, original.st.st_uid);
    if ((original.st.st_mode & (::geteuid() == 0 ? 0222 : S_IWUSR)) == 0)
      throw IniError("cannot replace '" + path + "': it has no write permission");
  }
  // Private until it has the file's owner and permissions.
  UniqueFd fd(::openat(place.dir.get(), tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       original.fd ? 0600 : 0644));
  if (!fd) throw IniError("cannot create '" + temp + "': " + ErrnoText(errno));
  std::string why;
  if (original.fd && !TakeOver(fd.get(), original, why)) {
    fd.reset();
    removeTemp();
    throw IniError("cannot replace '" + path + "': " + why);
  }
  int error = 0;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // On disk before it takes the file's name, so the name never leads to a file not there.
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (fd.reset() != 0 && error == 0) error = errno;
  if (error != 0) {
    removeTemp();
    throw IniError("cannot write '" + temp + "': " + ErrnoText(error));
  }
  try {
    if (beforeRename) beforeRename(temp);
  } catch (...) {
    removeTemp();
    throw;
  }
  // Replaces the name in the folder checked, whatever it is now; never through a link.
  if (::renameat(place.dir.get(), tempName.c_str(), place.dir.get(), place.name.c_str()) != 0) {
    error = errno;
    removeTemp();
    throw IniError("cannot replace '" + path + "': " + ErrnoText(error));
  }
  return FlushFolder(place);
}

}  // namespace host::ini
