// The text of an INI file: its lines, each with its parse, and the lookups and edits both
// kinds of INI file make on it. Knows nothing of files on disk nor of saving.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace host::ini {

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

// The UTF-8 byte-order mark some editors put before the first line; it is no part of it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a file's bytes from `pos` on, each with its ending kept apart.
std::vector<Line> SplitLines(const std::string& bytes, size_t pos = 0);

Parsed ParseLine(const std::string& text);

// A hash of a section and a key name without regard to ASCII case.
inline size_t SectionKeyHash(std::string_view section, std::string_view key) {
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

  // Takes the bytes of a file as its lines and parses them; a byte-order mark at the start is
  // set apart. `existed` is left to the caller.
  void Parse(const std::string& bytes);
  void Build();
  bool InSection(size_t i, const std::string& section) const;
  void BuildIndex() const;
  // Index of the first line holding the key in a section of that name, or -1.
  long FindKey(const std::string& section, const std::string& key) const;
  std::string Eol() const;
  std::string Join() const;
};

// The section and key names a write uses (line breaks blanked, trimmed), checked: IniError
// for an empty or malformed name.
std::pair<std::string, std::string> CheckedNames(const std::string& section, const std::string& key);

// --- Lookups and edits of a parsed file, shared by both kinds of INI file. Deleting and
// erasing change the lines only; the caller re-parses or writes the document out.

std::string DocReadString(const Document& d, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
std::vector<std::string> DocSections(const Document& d);
std::vector<std::pair<std::string, std::string>> DocSectionValues(const Document& d,
                                                                  const std::string& section);
bool DocSectionExists(const Document& d, const std::string& section);
// Keeps the parse of the document in step with the lines, so that a series of writes needs
// no re-parse.
void DocWriteString(Document& d, const std::string& section, const std::string& key, const std::string& value);
// False when the key is not there.
bool DocDeleteKey(Document& d, const std::string& section, const std::string& key);
// False when there is no such section.
bool DocEraseSection(Document& d, const std::string& section);

// One edit of a file, kept by TMemIniFile so that its save can replay it.
struct Edit {
  enum Kind { Write, Delete, Erase } kind;
  std::string section, key, value;
  // A write made only where the file lacks the key or still holds `was` (`had`: the copy
  // held the key when the write was made).
  bool unlessChanged = false, had = false;
  std::string was{};
};

// Applies an edit to a document, its parse kept in step; false when it changed nothing.
bool Apply(Document& d, const Edit& e);

}  // namespace host::ini
