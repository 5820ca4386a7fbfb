// INI text files with the host's profile-file semantics.
//
// - Section and key names match without regard to ASCII case; the first match wins
//   (a key is looked for in every section of that name, in file order).
// - Values are trimmed, then one pair of enclosing double or single quotes is stripped.
//   ";" and "=" inside a value are part of it.
// - Lines whose first non-blank character is ';' are comments: kept, never matched.
// - Lines before the first section header and lines without '=' are never matched.
// - A missing file reads as empty. A file that exists but cannot be read (no permission, not
//   a regular file, larger than kMaxFileSize) reads as empty too, and says why
//   (TMemIniFile::ReadError, ReadErrorOf); an empty section or key reads as missing. A pipe
//   or a device at the name, even one put there while the file is opened, blocks no read.
// - Every TIniFile read sees the file as it is on disk: one stat per read, and the parse of
//   the file is reused only while its identity, size and times are those it was parsed with
//   (and it had not changed in the seconds before; a missing file is remembered the same
//   way). The parses are shared by the threads of the process under a lock and never changed
//   once made; another process's change shows in the stat (a replacement is a new file, an
//   edit in place moves the change time). The process keeps the parses of up to 16 files
//   that take 4 MiB together, the most recently used, and besides them that of the one
//   larger file read last. TMemIniFile reads the file once; its reads and writes work on
//   that copy, which also records its edits, until UpdateFile() saves them.
// - Reading a file takes memory of a few times its size (its bytes, four bytes a line and an
//   index of its keys and sections), a save about twice that, and time in proportion to its
//   size; an edit of a copy costs about as much as the lines it touches.
// - A save (every TIniFile write, TMemIniFile::UpdateFile) is: take the save lock, read the
//   file as it is now, apply this save's edits, write a temporary file, flush it to disk,
//   rename it over the file, flush the folder, release the lock. Edits of other processes
//   saved in between are kept; loading takes no lock. A save whose edits change nothing
//   replaces nothing.
//   - Only the file's owner and root may save it; anyone else is refused before the lock.
//   - The lock is an exclusive flock on ".<name>.lock" beside the file (it outlives the
//     replacement). It is the file's owner's alone, mode 0600: a found one is used only where
//     it is a plain file of one link of the owner's, else the save is refused and it is left
//     as it is; SaveLock.cpp tells how one is made, and what a saver killed while making it
//     leaves. A save waits for the lock in the kernel a bounded time (5 s), then fails
//     without writing anything. Savers take turns: a waiting saver marks itself (a shared lock
//     of a byte of its own in the lock file), the holder marks the third byte, and a saver
//     that finds others marked as waiting while no holder is marked (the lock was just let go,
//     typically by this saver, saving again) lets the longest waiting have it first: it waits
//     for that one's mark to go, up to 50 ms, then asks like any waiter. A waiter that does
//     not run (stopped) holds no one up longer. A saver that may only read the lock file asks
//     at once. A save that gave up leaves its wait (a thread and a descriptor) until it ends;
//     while it does, later saves of that file in this process wait for it to end rather than
//     add waits of their own. A forked child keeps no descriptor of a lock file (the child's
//     copies become /dev/null), so neither a lock nor a mark outlives the process that took
//     it; exec closes them.
//   - A symbolic link is followed: the file it leads to is replaced, the link stays. Only a
//     link owned by the saver's effective user, root, or the owner of that file is followed
//     (where the links lead to no file, the saver's or root's only); a save through another
//     link, or a link of the process file system (/proc), is refused. Links to folders on the
//     way are checked too: one owned by neither the saver's effective user nor root is
//     followed only to a folder of its owner's, else the save is refused naming it. The save
//     works in the folder of the file as found when its links were checked, never through a
//     link at the file's name: a folder or link swapped meanwhile redirects nothing. A name
//     that is, or whose links lead to, anything but a regular file is refused before a lock
//     file is made.
//   - Under the lock the file is opened once: the save reads its bytes, and takes the owner,
//     group, permission bits and access list the new file keeps, from that one open file, so
//     a file swapped in at the name is either read and kept as it is, or not read at all. A
//     saver that owns the file but may not give the new one its group gives it its own group,
//     with no more rights for that group than others have. A save that cannot keep the owner
//     is refused, and so is one of a file without a write permission bit for the saver (for
//     root any, for the owner the owner's). A save whose edits change nothing checks none of
//     this.
//   - The temporary file is ".<name>.tmp<pid>_<n>" beside the file; a save removes those
//     left by processes that no longer exist. Where the lock's or a temporary's name would
//     be longer than the folder takes, the name in it is cut short and followed by "~" and
//     a hash of the whole name. No file is saved under a name of either form.
//   - A save whose result would be larger than kMaxFileSize is refused.
// - A UTF-8 byte-order mark at the start of a file is no part of its first line; a save
//   keeps it.
// - A write keeps every other line byte for byte, replaces the value of the first matching
//   key or inserts the key after the last non-blank line of its first section, or appends
//   the section. New lines take the file's line ending (CRLF when its first line has one);
//   so does a last line ended without an LF (by a CR, or nothing) once lines are written
//   after it, which otherwise keeps its bytes.
// - CR or LF inside a written key or value becomes a blank. A value that reading would
//   change (blanks at either end, a pair of enclosing quotes) is written inside one more
//   pair of double quotes, so every written value reads back as written.
// - A save that cannot be done (a link not to be followed, a lock not had, not the owner's
//   plain file of one link or not given its permissions, folder missing, file unreadable, a
//   file without a write permission bit for the saver, owner not kept, result too large, no
//   space, read-only file system, empty or malformed section or key name) throws
//   host::IniError naming the file and the reason the system gave, and leaves the file as it
//   was. A folder that cannot be flushed after the file was replaced throws too, saying the
//   file was replaced.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

class IniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operations both kinds of INI file share; the typed reads and writes go through
// ReadString and WriteString.
class TCustomIniFile {
 public:
  explicit TCustomIniFile(std::string fileName);
  virtual ~TCustomIniFile() = default;

  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const = 0;
  // Decimal integer with optional sign, 32-bit range; anything else gives the default.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // An integer: any non-zero value is true; text that is no integer gives the default.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  // A number with ".", "," or ";" as the decimal separator, no locale; else the default.
  double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

  virtual void WriteString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
  void WriteFloat(const std::string& section, const std::string& key, double value);

  // Key names of a section (first spelling, each once, file order).
  std::vector<std::string> ReadSection(const std::string& section) const;
  // Section names (first spelling, each once, file order).
  virtual std::vector<std::string> ReadSections() const = 0;
  // The key=value pairs of a section as read (first match per key, file order).
  virtual std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& section) const = 0;

  virtual bool SectionExists(const std::string& section) const = 0;
  virtual bool ValueExists(const std::string& section, const std::string& key) const = 0;

  // Removes every line of that key in every section of that name.
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  // Removes every section of that name with all its lines.
  virtual void EraseSection(const std::string& section) = 0;

  // Files above this size read as empty, and writing to them fails.
  static constexpr size_t kMaxFileSize = 16u << 20;

  // Why a file that exists cannot be read; empty when it can, or when it is missing.
  static std::string ReadErrorOf(const std::string& fileName);

  // So that a file that cannot be read is told once, not by each of its readers: true the
  // first time `channel` (a log, a box, ...) asks about this file as it stands now (the same
  // reason, identity, size, times and mode); false after, until the file changes.
  static bool FirstToTell(const std::string& fileName, const std::string& why, const std::string& channel);

 private:
  std::string fileName_;
};

class TIniFile : public TCustomIniFile {
 public:
  explicit TIniFile(std::string fileName);

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  std::vector<std::string> ReadSections() const override;
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& section) const override;
  bool SectionExists(const std::string& section) const override;
  bool ValueExists(const std::string& section, const std::string& key) const override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  void EraseSection(const std::string& section) override;

  // Test seam: called with the temporary file's path after it is written and before the
  // rename; a hook that throws makes the write fail. Null removes the hook. It serves
  // every replacement of a file, TMemIniFile::UpdateFile included.
  using BeforeReplaceHook = std::function<void(const std::string& tempPath)>;
  static void SetBeforeReplaceHook(BeforeReplaceHook hook);

  // Test seams of the parses reads share: how many files reads have parsed so far, and how
  // many seconds a file must have stood unchanged before its parse is kept (2 by default).
  static long ParseCount();
  static void SetSettleSeconds(int seconds);

  // Test seam: how long a save waits for the save lock (5000 ms by default).
  static void SetLockWaitMilliseconds(int milliseconds);
};

// An INI file read once, when it is constructed: reads and writes work on that copy, which
// keeps the edits in order. UpdateFile() saves them in one step: replayed onto the file as it
// is at that moment, so a series of writes lands whole or not at all, and keys other savers
// changed meanwhile stay. A file that exists but cannot be read reads as empty, ReadError()
// says why, and UpdateFile() then fails instead of replacing it.
class TMemIniFile : public TCustomIniFile {
 public:
  explicit TMemIniFile(std::string fileName);
  ~TMemIniFile() override;
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;
  // Checks the names at once (IniError) and changes the copy only.
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  // The same, for a value stored back where it was read: the save writes it only where the
  // file then lacks the key or still holds what this copy held for it, so a value another
  // saver stored meanwhile stays. Where the copy holds the value already, nothing is recorded.
  void WriteStringUnlessChanged(const std::string& section, const std::string& key,
                                const std::string& value);
  std::vector<std::string> ReadSections() const override;
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& section) const override;
  bool SectionExists(const std::string& section) const override;
  bool ValueExists(const std::string& section, const std::string& key) const override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  void EraseSection(const std::string& section) override;

  // Whether the copy differs from what was read.
  bool Modified() const;
  // Saves the edits when there are any (else touches nothing); the copy then holds the
  // file as saved. Throws IniError when that cannot be done, leaving the file as it was and
  // the edits kept; or, the file saved and the copy holding it, when only the folder could
  // not be flushed afterwards.
  void UpdateFile();
  // Why the file could not be read when the copy was made; empty when it was read or missing.
  const std::string& ReadError() const { return readError_; }

 private:
  struct Doc;
  std::unique_ptr<Doc> doc_;
  std::string readError_;
  bool modified_ = false;
};

}  // namespace host
