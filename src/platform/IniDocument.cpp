#include "platform/IniDocument.h"

#include <cstring>

#include "platform/IniFile.h"
#include "platform/IniRead.h"

namespace host::ini {

// A line's start fits the 25 bits it has.
static_assert(kMaxFileSize < (1u << 25));

namespace {

std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

// Whether a write made unless changed is to be made on the document: where it lacks the key,
// or holds what the copy held and not yet the value.
bool Unchanged(const Document& d, const Edit& e) {
  const auto [section, key] = CheckedNames(e.section, e.key);
  const Document::Ref at = d.FindKey(section, key);
  if (!at) return true;
  return e.had && d.Value(at) == e.was && d.Value(at) != Blanked(e.value);
}

// Names seen, without regard to ASCII case: views into a document, which must outlive it.
// Open addressing over a table at most half full, so that a set of a million names is a few
// allocations.
class NamesSeen {
 public:
  // True when the name had not been seen.
  bool Add(std::string_view name) {
    if ((names_.size() + 1) * 2 > slots_.size()) Grow();
    for (size_t i = SlotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == 0) {
        names_.push_back(name);
        slots_[i] = static_cast<std::uint32_t>(names_.size());
        return true;
      }
      if (SameName(names_[slots_[i] - 1], name)) return false;
    }
  }

 private:
  size_t SlotOf(std::string_view name) const {
    const std::uint64_t h = Fnv1a(name, true);
    return static_cast<size_t>(h ^ (h >> 32)) & (slots_.size() - 1);
  }
  void Grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
    for (std::uint32_t n = 1; n <= names_.size(); ++n) {
      size_t i = SlotOf(names_[n - 1]);
      while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = n;
    }
  }

  std::vector<std::string_view> names_;
  std::vector<std::uint32_t> slots_;  // 1 + the name's place in names_, or 0
};

}  // namespace

Kind KindOf(std::string_view text) {
  const std::string_view t = TrimView(text);
  if (t.empty()) return Kind::Other;
  if (t[0] == ';') return Kind::Comment;
  if (t[0] == '[') return t.find(']') != std::string_view::npos ? Kind::Section : Kind::Other;
  return t.find('=') != std::string_view::npos ? Kind::Key : Kind::Other;
}

std::string_view SectionNameOf(std::string_view text) {
  const std::string_view t = TrimView(text);
  return TrimView(t.substr(1, t.find(']') - 1));
}

std::string_view KeyNameOf(std::string_view text) {
  const std::string_view t = TrimView(text);
  return TrimView(t.substr(0, t.find('=')));
}

std::string_view KeyValueOf(std::string_view text) {
  const std::string_view t = TrimView(text);
  return StripQuotes(TrimView(t.substr(t.find('=') + 1)));
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

// --- Document

void Document::Parse(std::string bytes) {
  *this = Document();
  bytes_ = std::move(bytes);
  byteOrderMark = std::string_view(bytes_).starts_with(kByteOrderMark);
  size_t pos = byteOrderMark ? kByteOrderMark.size() : 0;
  if (pos < bytes_.size())
    lines_.reserve(static_cast<size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(pos), bytes_.end(), '\n')) + 1);
  while (pos < bytes_.size()) {
    const char* nl = static_cast<const char*>(std::memchr(bytes_.data() + pos, '\n', bytes_.size() - pos));
    const size_t next = nl ? static_cast<size_t>(nl - bytes_.data()) + 1 : bytes_.size();
    size_t end = nl ? next - 1 : next;
    if (end > pos && bytes_[end - 1] == '\r') --end;
    Line line{};
    line.start = static_cast<std::uint32_t>(pos);
    line.kind = static_cast<std::uint32_t>(KindOf(std::string_view(bytes_).substr(pos, end - pos)));
    lines_.push_back(line);
    pos = next;
  }
  headers_.reserve(static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return static_cast<Kind>(l.kind) == Kind::Section; })));
  for (std::uint32_t j = 0; j < lines_.size(); ++j)
    if (KindAt(j) == Kind::Section) headers_.push_back(j);
}

void Document::Index() const {
  keys_.clear();
  sections_.clear();
  size_t keyLines = 0;
  for (size_t j = headers_.empty() ? lines_.size() : headers_[0]; j < lines_.size(); ++j)
    keyLines += KindAt(static_cast<std::uint32_t>(j)) == Kind::Key;
  keys_.reserve(keyLines);
  sections_.reserve(headers_.size());
  for (std::uint32_t s = 0; s < headers_.size(); ++s) {
    const std::uint64_t h = Fnv1a(SectionName(s), true);
    sections_.push_back(Entry::Of(h, s));
    const std::uint64_t keyStart = Fnv1a("\n", true, h);
    for (std::uint32_t j = headers_[s] + 1; j < SectionEnd(s); ++j) {
      if (KindAt(j) != Kind::Key) continue;
      const std::string_view name = KeyNameOf(FileText(j));
      if (!name.empty()) keys_.push_back(Entry::Of(Fnv1a(name, true, keyStart), j));
    }
  }
  std::sort(keys_.begin(), keys_.end());
  std::sort(sections_.begin(), sections_.end());
  indexed_ = true;
}

size_t Document::Footprint() const {
  return sizeof *this + bytes_.capacity() + lines_.capacity() * sizeof(Line) +
         headers_.capacity() * sizeof(std::uint32_t) + (keys_.capacity() + sections_.capacity()) * sizeof(Entry) +
         added_.capacity() * sizeof(Added);
}

std::string_view Document::RawEnding(std::uint32_t j) const {
  const size_t start = lines_[j].start, next = NextStart(j);
  size_t end = next;
  if (end > start && bytes_[end - 1] == '\n') --end;
  if (end > start && bytes_[end - 1] == '\r') --end;
  return std::string_view(bytes_).substr(end, next - end);
}

std::string_view Document::Ending(std::uint32_t j) const {
  const std::string_view raw = RawEnding(j);
  if (j == LastLine() && !endingAdded_.empty() && !raw.ends_with('\n') && LastLineFollowed()) return endingAdded_;
  return raw;
}

std::string_view Document::FileText(std::uint32_t j) const {
  if (lines_[j].rewritten) return rewritten_.at(j);
  const size_t start = lines_[j].start;
  return std::string_view(bytes_).substr(start, NextStart(j) - start - RawEnding(j).size());
}

std::string Document::FoldedName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Folded(c);
  return out;
}

Document::Ref Document::FindKey(std::string_view section, std::string_view key) const {
  Ref found;
  ForEachKey(section, key, [&](Ref r) {
    found = r;
    return false;
  });
  return found;
}

std::string Document::Eol() {
  // Lines before firstLive_ stay removed, and no line is ever added after them.
  for (; firstLive_ < lines_.size(); ++firstLive_) {
    const std::uint32_t j = firstLive_;
    if (!lines_[j].removed) return Ending(j) == "\r\n" ? "\r\n" : "\n";
    if (lines_[j].followed && after_.at(j).live > 0)
      for (const std::uint32_t a : after_.at(j).lines)
        if (!added_[a].removed) return added_[a].crlf ? "\r\n" : "\n";
  }
  for (const Appended& section : appended_)
    for (const std::uint32_t a : section.lines)
      if (!added_[a].removed) return added_[a].crlf ? "\r\n" : "\n";
  return "\n";
}

void Document::Rewrite(Ref r, std::string text) {
  if (r.line == Ref::kNone) {
    added_[r.added].text = std::move(text);
    return;
  }
  rewritten_[r.line] = std::move(text);
  lines_[r.line].rewritten = true;
}

// The last line of the section that is not blank: a line of the file, or a line added after
// it. The lines after it stay blank or removed for good (a blank line is never rewritten), so
// the search for the next key starts where this one ended.
std::uint32_t Document::InsertionPoint(std::uint32_t s) {
  std::uint32_t j = SectionEnd(s) - 1;
  const auto found = insertionPoints_.find(s);
  if (found != insertionPoints_.end()) j = std::min(j, found->second);
  for (;; --j) {  // ends at the header at the latest
    if (lines_[j].followed && after_.at(j).live > 0) break;
    if (lines_[j].removed) continue;
    if (KindAt(j) != Kind::Other || !TrimView(FileText(j)).empty()) break;
  }
  insertionPoints_[s] = j;
  return j;
}

void Document::AddKey(std::uint32_t s, std::string_view key, std::string text, const std::string& eol) {
  const auto a = static_cast<std::uint32_t>(added_.size());
  added_.push_back({std::move(text), s, Ref::kNone, Kind::Key, eol == "\r\n"});
  if (s >= headers_.size()) {
    appended_[s - headers_.size()].lines.push_back(a);
    ++liveAppended_;
  } else {
    const std::uint32_t j = InsertionPoint(s);
    if (j == LastLine()) LinesFollowTheLast(eol);
    After& after = after_[j];
    after.lines.push_back(a);
    ++after.live;
    lines_[j].followed = true;
    added_[a].after = j;
  }
  addedKeyOf_[AddedKeyName(SectionName(s), key)] = a;
}

void Document::AddSection(std::string_view section, std::string_view key, std::string text, const std::string& eol) {
  LinesFollowTheLast(eol);
  const auto s = static_cast<std::uint32_t>(headers_.size() + appended_.size());
  const auto a = static_cast<std::uint32_t>(added_.size());
  added_.push_back({"[" + std::string(section) + "]", s, Ref::kNone, Kind::Section, eol == "\r\n"});
  appended_.push_back({std::string(section), {a}});
  ++liveAppended_;
  addedSectionOf_[FoldedName(section)] = s;
  AddKey(s, key, std::move(text), eol);
}

void Document::Remove(Ref r) {
  if (r.line != Ref::kNone) {
    lines_[r.line].removed = true;
    return;
  }
  Added& a = added_[r.added];
  if (a.removed) return;
  a.removed = true;
  if (a.after != Ref::kNone)
    --after_.at(a.after).live;
  else
    --liveAppended_;
  if (a.kind == Kind::Key) addedKeyOf_.erase(AddedKeyName(SectionName(a.section), KeyNameOf(a.text)));
}

void Document::RemoveSection(std::uint32_t s) {
  if (s >= headers_.size()) {
    addedSectionOf_.erase(FoldedName(SectionName(s)));
    for (const std::uint32_t a : appended_[s - headers_.size()].lines) Remove(Ref{Ref::kNone, a});
    return;
  }
  for (std::uint32_t j = headers_[s]; j < SectionEnd(s); ++j) {
    lines_[j].removed = true;
    if (lines_[j].followed)
      for (const std::uint32_t a : after_.at(j).lines) Remove(Ref{Ref::kNone, a});
  }
}

void Document::AppendAdded(std::string& out, std::uint32_t a) const {
  if (!added_[a].removed) out.append(added_[a].text).append(added_[a].crlf ? "\r\n" : "\n");
}

// Stretches of untouched lines are copied from the file's bytes as they stand.
std::string Document::Join() const {
  size_t size = bytes_.size() + endingAdded_.size();
  for (const auto& [j, text] : rewritten_) size += text.size();
  for (const Added& a : added_) size += a.text.size() + 2;
  std::string out;
  out.reserve(size);
  size_t copied = 0;  // the file's bytes before it are in `out`, or left out
  const auto copyUpTo = [&](size_t end) {
    out.append(bytes_, copied, end - copied);
    copied = end;
  };
  // A last line without an LF that lines follow is written with the ending it takes.
  const bool lastEndingChanged = !lines_.empty() && Ending(LastLine()) != RawEnding(LastLine());
  for (std::uint32_t j = 0; j < lines_.size(); ++j) {
    const Line& l = lines_[j];
    if (l.removed || l.rewritten || (lastEndingChanged && j == LastLine())) {
      copyUpTo(l.start);
      if (!l.removed) out.append(FileText(j)).append(Ending(j));
      copied = NextStart(j);
    }
    if (l.followed) {
      copyUpTo(NextStart(j));
      for (const std::uint32_t a : after_.at(j).lines) AppendAdded(out, a);
    }
  }
  copyUpTo(bytes_.size());
  for (const Appended& section : appended_)
    for (const std::uint32_t a : section.lines) AppendAdded(out, a);
  return out;
}

// --- Lookups and edits

std::pair<std::string, std::string> CheckedNames(const std::string& section, const std::string& key) {
  std::pair<std::string, std::string> names(Trim(Blanked(section)), Trim(Blanked(key)));
  CheckSection(names.first);
  CheckKey(names.second);
  return names;
}

std::string DocReadString(const Document& d, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
  const Document::Ref at = d.FindKey(section, key);
  return at ? std::string(d.Value(at)) : defaultValue;
}

// The names are gathered once the first of each is known, so that the result is made in one
// piece and the names seen are let go before.
std::vector<std::string> DocSections(const Document& d) {
  std::vector<std::uint32_t> first;
  {
    NamesSeen seen;
    d.ForEachSection([&](std::uint32_t s) {
      const std::string_view name = d.SectionName(s);
      if (!name.empty() && seen.Add(name)) first.push_back(s);
    });
  }
  std::vector<std::string> out;
  out.reserve(first.size());
  for (const std::uint32_t s : first) out.emplace_back(d.SectionName(s));
  return out;
}

std::vector<std::pair<std::string, std::string>> DocSectionValues(const Document& d,
                                                                  const std::string& section) {
  std::vector<Document::Ref> first;
  {
    NamesSeen seen;
    d.ForEachSection(section, [&](std::uint32_t s) {
      d.ForEachKeyLine(s, [&](Document::Ref r) {
        const std::string_view name = d.KeyName(r);
        if (!name.empty() && seen.Add(name)) first.push_back(r);
      });
      return true;
    });
  }
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(first.size());
  for (const Document::Ref r : first) out.emplace_back(d.KeyName(r), d.Value(r));
  return out;
}

bool DocSectionExists(const Document& d, const std::string& section) {
  bool found = false;
  d.ForEachSection(section, [&](std::uint32_t) { return !(found = true); });
  return found;
}

void DocWriteString(Document& d, const std::string& sectionIn, const std::string& keyIn,
                    const std::string& valueIn) {
  const auto [section, key] = CheckedNames(sectionIn, keyIn);
  const std::string value = Protected(Blanked(valueIn));
  if (const Document::Ref at = d.FindKey(section, key)) {
    d.Rewrite(at, std::string(d.KeyName(at)) + "=" + value);
    return;
  }
  // After the last line that is not blank of the first section of that name, or in a new one.
  std::uint32_t first = Document::Ref::kNone;
  d.ForEachSection(section, [&](std::uint32_t s) { return (first = s, false); });
  if (first != Document::Ref::kNone)
    d.AddKey(first, key, key + "=" + value, d.Eol());
  else
    d.AddSection(section, key, key + "=" + value, d.Eol());
}

// Each line is removed as it is found: the search reads nothing of a line it has passed.
bool DocDeleteKey(Document& d, const std::string& section, const std::string& key) {
  bool found = false;
  d.ForEachKey(section, key, [&](Document::Ref r) {
    d.Remove(r);
    return found = true;
  });
  return found;
}

bool DocEraseSection(Document& d, const std::string& section) {
  std::vector<std::uint32_t> found;
  d.ForEachSection(section, [&](std::uint32_t s) { return (found.push_back(s), true); });
  for (const std::uint32_t s : found) d.RemoveSection(s);
  return !found.empty();
}

bool Apply(Document& d, const Edit& e) {
  switch (e.kind) {
    case Edit::Write:
      if (e.unlessChanged && !Unchanged(d, e)) return false;
      DocWriteString(d, e.section, e.key, e.value);
      return true;
    case Edit::Delete:
      return DocDeleteKey(d, e.section, e.key);
    case Edit::Erase:
      return DocEraseSection(d, e.section);
  }
  return false;
}

}  // namespace host::ini
