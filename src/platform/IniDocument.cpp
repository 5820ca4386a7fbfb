#include "platform/IniDocument.h"

#include <algorithm>

#include "platform/IniFile.h"

namespace host::ini {

namespace {

std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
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

// Whether a write made unless changed is to be made on the document: where it lacks the key,
// or holds what the copy held and not yet the value.
bool Unchanged(const Document& d, const Edit& e) {
  const auto [section, key] = CheckedNames(e.section, e.key);
  const long i = d.FindKey(section, key);
  if (i < 0) return true;
  return e.had && d.parsed[i].value == e.was && d.parsed[i].value != Blanked(e.value);
}

}  // namespace

std::vector<Line> SplitLines(const std::string& bytes, size_t pos) {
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

void Document::Parse(const std::string& bytes) {
  byteOrderMark = std::string_view(bytes).starts_with(kByteOrderMark);
  lines = SplitLines(bytes, byteOrderMark ? kByteOrderMark.size() : 0);
  Build();
}

void Document::Build() {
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

bool Document::InSection(size_t i, const std::string& section) const {
  return sectionOf[i] >= 0 && parsed[i].kind != Kind::Section &&
         SameText(sectionNames[sectionOf[i]], section);
}

void Document::BuildIndex() const {
  if (indexed) return;
  index.clear();
  for (size_t i = 0; i < lines.size(); ++i)
    if (parsed[i].kind == Kind::Key && sectionOf[i] >= 0 && !parsed[i].name.empty())
      index.emplace_back(SectionKeyHash(sectionNames[sectionOf[i]], parsed[i].name), static_cast<long>(i));
  std::sort(index.begin(), index.end());
  indexed = true;
}

long Document::FindKey(const std::string& section, const std::string& key) const {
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

std::string Document::Eol() const {
  if (!lines.empty() && lines[0].eol == "\r\n") return "\r\n";
  return "\n";
}

std::string Document::Join() const {
  std::string out(byteOrderMark ? kByteOrderMark : "");
  size_t size = out.size();
  for (const Line& l : lines) size += l.text.size() + l.eol.size();
  out.reserve(size);
  for (const Line& l : lines) out.append(l.text).append(l.eol);
  return out;
}

std::pair<std::string, std::string> CheckedNames(const std::string& section, const std::string& key) {
  std::pair<std::string, std::string> names(Trim(Blanked(section)), Trim(Blanked(key)));
  CheckSection(names.first);
  CheckKey(names.second);
  return names;
}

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

}  // namespace host::ini
