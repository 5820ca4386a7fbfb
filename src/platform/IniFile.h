// INI text files with the host's profile-file semantics.
//
// - Section and key names match without regard to ASCII case; the first match wins
//   (a key is looked for in every section of that name, in file order).
// - Values are trimmed, then one pair of enclosing double or single quotes is stripped.
//   ";" and "=" inside a value are part of it.
// - Lines whose first non-blank character is ';' are comments: kept, never matched.
// - Lines before the first section header and lines without '=' are never matched.
// - A missing or unreadable file reads as empty; an empty section or key reads as missing.
// - Nothing is cached: every read opens the file, every write reads, edits and replaces it.
// - A write keeps every other line byte for byte, replaces the value of the first matching
//   key or inserts the key after the last non-blank line of its first section, or appends
//   the section. New lines take the file's line ending (CRLF when its first line has one).
//   The file is replaced atomically: a temporary file in the same folder, then rename.
// - CR or LF inside a written key or value becomes a blank. A value that reading would
//   change (blanks at either end, a pair of enclosing quotes) is written inside one more
//   pair of double quotes, so every written value reads back as written.
// - A write that cannot be done (folder missing, file unreadable, empty or malformed
//   section or key name) throws host::IniError and leaves the file as it was.
// - Between BeginUpdate and CommitUpdate the writes edit the text in memory (reads see
//   them) and the commit replaces the file once; without a commit the file stays as it was.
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

class TIniFile {
 public:
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  // Reads the file for an update (throws IniError when it cannot be read).
  void BeginUpdate();
  // Replaces the file with the updated text; nothing without an update.
  void CommitUpdate();
  // Drops the update; the file stays as it was.
  void CancelUpdate();
  bool Updating() const { return pending_ != nullptr; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal integer with optional sign, 32-bit range; anything else gives the default.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // An integer: any non-zero value is true; text that is no integer gives the default.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  // A number with ".", "," or ";" as the decimal separator, no locale; else the default.
  double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
  void WriteFloat(const std::string& section, const std::string& key, double value);

  // Key names of a section (first spelling, each once, file order).
  std::vector<std::string> ReadSection(const std::string& section) const;
  // Section names (first spelling, each once, file order).
  std::vector<std::string> ReadSections() const;
  // The key=value pairs of a section as read (first match per key, file order).
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string& section) const;

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

  // Removes every line of that key in every section of that name.
  void DeleteKey(const std::string& section, const std::string& key);
  // Removes every section of that name with all its lines.
  void EraseSection(const std::string& section);

  // Test seam: called with the temporary file's path after it is written and before the
  // rename; a hook that throws makes the write fail. Null removes the hook.
  using BeforeReplaceHook = std::function<void(const std::string& tempPath)>;
  static void SetBeforeReplaceHook(BeforeReplaceHook hook);

  // Files above this size read as empty, and writing to them fails.
  static constexpr size_t kMaxFileSize = 16u << 20;

  struct Pending;  // the text of an update in progress

 private:
  std::string fileName_;
  std::shared_ptr<Pending> pending_;
};

}  // namespace host
