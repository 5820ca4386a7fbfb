// The text of an INI file and the lookups and edits both kinds of INI file make on it. Knows
// nothing of files on disk nor of saving.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace host::ini {

// The UTF-8 byte-order mark some editors put before the first line; it is no part of it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Kind : std::uint8_t { Other, Comment, Section, Key };

// What a line is, by its text without the ending; the name of a section header's line; the
// name and the value of a key's line. Names and values are trimmed, a value's pair of
// enclosing quotes stripped.
Kind KindOf(std::string_view text);
std::string_view SectionNameOf(std::string_view text);
std::string_view KeyNameOf(std::string_view text);
std::string_view KeyValueOf(std::string_view text);

// Whether two names are the same without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

// A file as read, with the edits made to it since. The file's bytes stay as read, in one
// buffer; each line of it is its start there and its kind, four bytes in all. Edits never
// move these lines: a line removed or rewritten is marked so (a rewritten one's text kept
// aside), a key added to a section of the file follows the line it was added after, a section
// added follows the whole file. An edit thus costs about as much as the lines it touches,
// and a save writes the result in one pass. Lookups in a document that serves many go
// through an index of its sections and keys, built once: the names of the file's lines never
// change. A document whose index is built (Index()) may be read by many threads at once; one
// that is not, or that is being edited, belongs to one thread.
class Document {
 public:
  // A line of the document: a line of the file, or one an edit added.
  struct Ref {
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t line = kNone;   // of the file
    std::uint32_t added = kNone;  // of those edits added
    explicit operator bool() const { return line != kNone || added != kNone; }
  };

  bool existed = false;
  bool byteOrderMark = false;  // the file begins with one; a save keeps it

  // Takes the bytes of a file and parses them, the document's edits and `existed` forgotten.
  void Parse(std::string bytes);
  // Builds the index of sections and keys at once.
  void Index() const;
  // Lets go of the index; lookups build it again when they need it.
  void DropIndex() {
    keys_ = std::vector<Entry>();
    sections_ = std::vector<Entry>();
    indexed_ = false;
    lookups_ = 0;
  }
  // About how many bytes the document takes.
  size_t Footprint() const;

  // --- Lookups

  std::string_view Text(Ref r) const { return r.line != Ref::kNone ? FileText(r.line) : added_[r.added].text; }
  std::string_view KeyName(Ref r) const { return KeyNameOf(Text(r)); }
  std::string_view Value(Ref r) const { return KeyValueOf(Text(r)); }
  // The name of a section by its number (sections are numbered in file order).
  std::string_view SectionName(std::uint32_t s) const {
    return s < headers_.size() ? SectionNameOf(FileText(headers_[s])) : appended_[s - headers_.size()].name;
  }

  // The first line holding the key in a section of that name, in file order.
  Ref FindKey(std::string_view section, std::string_view key) const;

  // Calls `f` with every line holding the key in a section of that name, in file order,
  // while it returns true. `f` may remove the line it is given.
  template <class F>
  void ForEachKey(std::string_view section, std::string_view key, F f) const;
  // Calls `f` with the number of every section of that name, in file order, while it returns
  // true.
  template <class F>
  void ForEachSection(std::string_view section, F f) const;
  // Calls `f` with the number of every section, in file order.
  template <class F>
  void ForEachSection(F f) const;
  // Calls `f` with every key line of section `s`, in file order.
  template <class F>
  void ForEachKeyLine(std::uint32_t s, F f) const;

  // --- Edits

  // The line ending new lines take: that of the first line, where it is CRLF.
  std::string Eol();
  // Gives a key's line the text `text` (a key of the same name).
  void Rewrite(Ref r, std::string text);
  // Adds the line `text` of key `key` after the last line of section `s` that is not blank.
  void AddKey(std::uint32_t s, std::string_view key, std::string text, const std::string& eol);
  // Adds a section after every other line, holding the line `text` of key `key`.
  void AddSection(std::string_view section, std::string_view key, std::string text, const std::string& eol);
  void Remove(Ref r);
  // Removes section `s` with all its lines.
  void RemoveSection(std::uint32_t s);

  // The document as a file: every line not removed, in order, with its ending.
  std::string Join() const;

 private:
  // A line of the file: where it starts in bytes_ (it ends where the next one starts) and its
  // kind. A file is never larger than 2^24 bytes.
  struct Line {
    std::uint32_t start : 25;
    std::uint32_t kind : 2;
    std::uint32_t removed : 1;
    std::uint32_t rewritten : 1;  // its text is in rewritten_
    std::uint32_t followed : 1;   // lines were added after it (after_)
  };

  // A line an edit added: a key, or the header of a section added.
  struct Added {
    std::string text;
    std::uint32_t section;
    std::uint32_t after;  // the line of the file it follows; kNone in a section added
    Kind kind;
    bool crlf;
    bool removed = false;
  };
  // The lines added after a line of the file, in order.
  struct After {
    std::vector<std::uint32_t> lines;
    std::uint32_t live = 0;  // how many are not removed
  };
  // A section added: its header and its keys, in order.
  struct Appended {
    std::string name;
    std::vector<std::uint32_t> lines;
  };

  // An entry of the index: a hash of a name and the section or line that has it, sorted in
  // that order.
  struct Entry {
    std::uint32_t high, low, at;
    static Entry Of(std::uint64_t hash, std::uint32_t at) {
      return {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(hash), at};
    }
    std::uint64_t Hash() const { return (std::uint64_t{high} << 32) | low; }
    bool operator<(const Entry& o) const {
      return high != o.high ? high < o.high : low != o.low ? low < o.low : at < o.at;
    }
  };
  // The first of the entries of that hash.
  static std::vector<Entry>::const_iterator FirstOf(const std::vector<Entry>& entries, std::uint64_t hash) {
    return std::lower_bound(entries.begin(), entries.end(), Entry::Of(hash, 0));
  }

  // A document without an index scans its lines for its first lookups, then builds it.
  static constexpr int kScannedLookups = 2;
  bool UseIndex() const {
    if (!indexed_ && ++lookups_ > kScannedLookups) Index();
    return indexed_;
  }

  size_t NextStart(std::uint32_t j) const { return j + 1 < lines_.size() ? lines_[j + 1].start : bytes_.size(); }
  // The ending of a line as read: "\n", "\r\n", or for a last line "\r" or "".
  std::string_view RawEnding(std::uint32_t j) const;
  // The ending it is written with: a last line without an LF takes endingAdded_ while lines
  // follow it, so that none of them is glued onto it.
  std::string_view Ending(std::uint32_t j) const;
  bool LastLineFollowed() const {
    return liveAppended_ > 0 || (!lines_.empty() && lines_.back().followed && after_.at(LastLine()).live > 0);
  }
  std::uint32_t LastLine() const { return static_cast<std::uint32_t>(lines_.size() - 1); }
  // Keeps the ending a last line without an LF takes when lines follow it.
  void LinesFollowTheLast(const std::string& eol) {
    if (!lines_.empty() && !RawEnding(LastLine()).ends_with('\n') && endingAdded_.empty()) endingAdded_ = eol;
  }
  std::string_view FileText(std::uint32_t j) const;
  Kind KindAt(std::uint32_t j) const { return static_cast<Kind>(lines_[j].kind); }

  std::uint32_t SectionEnd(std::uint32_t s) const {
    return s + 1 < headers_.size() ? headers_[s + 1] : static_cast<std::uint32_t>(lines_.size());
  }
  // The section of a line of the file that follows a header.
  std::uint32_t SectionOfLine(std::uint32_t j) const {
    return static_cast<std::uint32_t>(std::upper_bound(headers_.begin(), headers_.end(), j) - headers_.begin() - 1);
  }
  bool SectionLive(std::uint32_t s) const {
    return s < headers_.size() ? !lines_[headers_[s]].removed : !added_[appended_[s - headers_.size()].lines[0]].removed;
  }
  static std::string FoldedName(std::string_view name);
  static std::string AddedKeyName(std::string_view section, std::string_view key) {
    return FoldedName(section) + '\n' + FoldedName(key);
  }
  // The line of the file after which a key added to section `s` goes.
  std::uint32_t InsertionPoint(std::uint32_t s);
  void AppendAdded(std::string& out, std::uint32_t a) const;

  std::string bytes_;
  std::vector<Line> lines_;
  std::vector<std::uint32_t> headers_;  // the line of each section header, in order
  std::string endingAdded_;             // given to a last line without an LF when lines follow it
  std::uint32_t liveAppended_ = 0;      // lines of sections added, not removed
  std::unordered_map<std::uint32_t, std::string> rewritten_;
  std::unordered_map<std::uint32_t, After> after_;  // by line of the file
  std::vector<Added> added_;
  std::vector<Appended> appended_;  // numbered after the file's sections
  std::unordered_map<std::string, std::uint32_t> addedSectionOf_;  // by folded name: the live one
  std::unordered_map<std::string, std::uint32_t> addedKeyOf_;      // by folded section and key: the live one
  std::unordered_map<std::uint32_t, std::uint32_t> insertionPoints_;  // by section, as last found
  std::uint32_t firstLive_ = 0;  // the lines before it are removed, with every line added after them
  mutable std::vector<Entry> keys_, sections_;
  mutable bool indexed_ = false;
  mutable int lookups_ = 0;
};

template <class F>
void Document::ForEachKey(std::string_view section, std::string_view key, F f) const {
  if (section.empty() || key.empty()) return;
  if (UseIndex()) {
    const std::uint64_t h = Fnv1a(key, true, Fnv1a("\n", true, Fnv1a(section, true)));
    for (auto it = FirstOf(keys_, h); it != keys_.end() && it->Hash() == h; ++it) {
      const std::uint32_t j = it->at;
      if (!lines_[j].removed && SameName(KeyNameOf(FileText(j)), key) &&
          SameName(SectionName(SectionOfLine(j)), section) && !f(Ref{j, Ref::kNone}))
        return;
    }
  } else {
    for (std::uint32_t s = 0; s < headers_.size(); ++s) {
      if (!SectionLive(s) || !SameName(SectionName(s), section)) continue;
      for (std::uint32_t j = headers_[s] + 1; j < SectionEnd(s); ++j)
        if (!lines_[j].removed && KindAt(j) == Kind::Key && SameName(KeyNameOf(FileText(j)), key) &&
            !f(Ref{j, Ref::kNone}))
          return;
    }
  }
  // A key an edit added is the only one of its name in the sections of that name.
  if (addedKeyOf_.empty()) return;
  const auto it = addedKeyOf_.find(AddedKeyName(section, key));
  if (it != addedKeyOf_.end()) f(Ref{Ref::kNone, it->second});
}

template <class F>
void Document::ForEachSection(std::string_view section, F f) const {
  if (section.empty()) return;
  if (UseIndex()) {
    const std::uint64_t h = Fnv1a(section, true);
    for (auto it = FirstOf(sections_, h); it != sections_.end() && it->Hash() == h; ++it)
      if (SectionLive(it->at) && SameName(SectionName(it->at), section) && !f(it->at)) return;
  } else {
    for (std::uint32_t s = 0; s < headers_.size(); ++s)
      if (SectionLive(s) && SameName(SectionName(s), section) && !f(s)) return;
  }
  // A section an edit added is the only one of its name.
  if (addedSectionOf_.empty()) return;
  const auto it = addedSectionOf_.find(FoldedName(section));
  if (it != addedSectionOf_.end()) f(it->second);
}

template <class F>
void Document::ForEachSection(F f) const {
  const auto count = static_cast<std::uint32_t>(headers_.size() + appended_.size());
  for (std::uint32_t s = 0; s < count; ++s)
    if (SectionLive(s)) f(s);
}

template <class F>
void Document::ForEachKeyLine(std::uint32_t s, F f) const {
  if (s >= headers_.size()) {
    for (const std::uint32_t a : appended_[s - headers_.size()].lines)
      if (!added_[a].removed && added_[a].kind == Kind::Key) f(Ref{Ref::kNone, a});
    return;
  }
  for (std::uint32_t j = headers_[s]; j < SectionEnd(s); ++j) {
    if (!lines_[j].removed && KindAt(j) == Kind::Key) f(Ref{j, Ref::kNone});
    if (lines_[j].followed)
      for (const std::uint32_t a : after_.at(j).lines)
        if (!added_[a].removed) f(Ref{Ref::kNone, a});
  }
}

// The section and key names a write uses (line breaks blanked, trimmed), checked: IniError
// for an empty or malformed name.
std::pair<std::string, std::string> CheckedNames(const std::string& section, const std::string& key);

// --- Lookups and edits of a parsed file, shared by both kinds of INI file.

std::string DocReadString(const Document& d, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
std::vector<std::string> DocSections(const Document& d);
std::vector<std::pair<std::string, std::string>> DocSectionValues(const Document& d,
                                                                  const std::string& section);
bool DocSectionExists(const Document& d, const std::string& section);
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

// Applies an edit to a document; false when it changed nothing.
bool Apply(Document& d, const Edit& e);

}  // namespace host::ini
