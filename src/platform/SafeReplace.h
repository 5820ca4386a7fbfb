// The safe replacement of a settings file: where a save writes (the folder the file's links
// lead to, held open, and which links are followed), the names beside the file (its save lock,
// its temporary files), the file read once for the save, and the replacement itself: a
// temporary file written and flushed, given the owner and permissions of the file it replaces,
// renamed over it, the folder flushed. Knows nothing of INI text, nor of the save lock.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace host::ini {

// Where a save writes: the folder of the file that the saved name leads to, held open from
// the moment the links were checked, and the file's name in it. Everything the save does
// happens in that folder, a name in it never followed if a link: a folder on the path
// swapped for a link meanwhile redirects nothing.
struct Place {
  std::string folder;  // as the path names it, with its '/'
  std::string name;
  UniqueFd dir;  // read-only; a path-only descriptor where the folder may be searched, not read
  // The file found there when the links were checked, and its owner.
  bool exists = false;
  uid_t uid = 0;

  std::string Path() const { return folder + name; }

  // Opens the folder `path` (from `at`, which the path `shownAt` names) as the place's folder,
  // each link on the way checked for a save of `fileName` (see SaveTarget); false with errno
  // set when it cannot.
  bool Open(int at, const std::string& path, const std::string& shownAt, const std::string& fileName);
};

// The message of a save refused because the file, which exists, cannot be read.
std::string NotReplaced(const std::string& path, const std::string& why);

// The place a save of `fileName` writes to: each symbolic link followed from the folder it sits
// in, but only a link owned by this process's effective user (or root) or by the owner of the
// existing file the links lead to; where they lead to no file, only links of this process's
// user (or root). Links to folders on the way are looked at too, one name at a time: one owned
// by neither this process's user nor root is followed only to a folder of its owner's. So a
// user who may write a folder cannot make another user's save replace or create a file of the
// first one's choosing; links a user makes for its own files and folders are followed for any
// saver. A link of the process file system at the file's name leads to an open file, not to the
// name its text shows, and is not followed; one on the way to the folder is opened as the
// system opens it, under the same rule. A link not to be followed, or an existing file that is
// no settings file to be read, refuses the save, naming it, before anything is touched. Each
// link's owner and text are read from the same open link, each next folder opened from the
// one before. So is a save of an existing file by neither its owner nor root: the new file
// keeps the owner, which only they can give it.
void SaveTarget(const std::string& fileName, Place& place);

// --- Names beside a saved file: its save lock ".<name>.lock" and its temporary files
// ".<name>.tmp<pid>_<n>". Where such a name would be longer than the folder takes, the
// file's name is cut short and followed by "~" and a hash of the whole name.

// The name of the save lock file of a place's file, in the place's folder.
std::string LockNameOf(const Place& place);

// Whether a name has the form of another file's save lock or temporary file. No settings
// file is saved under such a name: its replacement would break that file's lock, or a save of
// that file would take it for a left-over temporary.
bool IsBesideName(std::string_view name);

// Removes the temporary files of `file` that processes which no longer exist left behind
// (a saver killed before its rename). Runs under the save lock, so no save of the file is
// under way: a file of this process is a left-over too, one of a running process is kept.
void RemoveLeftTemporaries(const Place& place);

// The file a save replaces, as one open of it found it: that open file, its stat and its bytes.
struct Original {
  UniqueFd fd;  // none: no file at the name; the new file takes this process's owner and umask
  struct stat st {};
  std::string bytes;
};

// Opens the place's file once, never through a link, and reads it: whatever took the name at
// any moment is either the file read, whose open file the replacement then keeps what it
// keeps of, or not read at all. IniError where it is not to be read (not a regular file, too
// large, no permission: NotReplaced).
Original ReadOriginal(const Place& place);

// Called with the temporary file's path after it is written and flushed, before the rename;
// what it throws fails the replacement, the temporary removed.
using BeforeRename = std::function<void(const std::string& tempPath)>;

// Replaces the place's file with `bytes`. The new file keeps the owner, group, permission bits
// and access list of the open `original`, where there is one, or the save is refused; so is a
// save of an original that is neither this process's own nor is the process root, or that has
// no write permission bit for it (root: none at all; its owner: not the owner's). A saver that
// owns it but may not give it its group gives it its own, with no more rights for it than
// others have. IniError when that cannot be done, the file left as it was. Gives why the folder
// could not be flushed after the rename (empty when it was): the file is replaced whatever it
// says.
std::string ReplaceFile(const Place& place, const std::string& bytes, const Original& original,
                        const BeforeRename& beforeRename);

}  // namespace host::ini
