// The INI file classes, put together from the reader (IniRead: files read by their stat, the
// shared parses), the document (IniDocument: the text and its edits), the safe replacement
// (SafeReplace: where a save writes, the temporary file and the rename) and the save lock
// (SaveLock).
#include "platform/IniFile.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

#include "platform/IniDocument.h"
#include "platform/IniRead.h"
#include "platform/SafeReplace.h"
#include "platform/SaveLock.h"
#include "platform/Text.h"

namespace host {

using namespace ini;

static_assert(TCustomIniFile::kMaxFileSize == ini::kMaxFileSize);

namespace {

std::mutex gHookMutex;
TIniFile::BeforeReplaceHook gBeforeReplace;
std::atomic<int> gLockWaitMs{5000};

// Calls the hook set by TIniFile::SetBeforeReplaceHook, as it is at that moment.
void CallBeforeReplaceHook(const std::string& tempPath) {
  TIniFile::BeforeReplaceHook hook;
  {
    std::lock_guard<std::mutex> lock(gHookMutex);
    hook = gBeforeReplace;
  }
  if (hook) hook(tempPath);
}

// One save: under the file's save lock, the file as it is now, `edit` applied to it (false:
// nothing changed, nothing is written), the file replaced. Gives the document as saved, and
// in `unflushed` why the folder was not flushed after the replacement (empty when it was).
Document SaveFile(const std::string& fileName, const std::function<bool(Document&)>& edit,
                  std::string& unflushed) {
  Place place;
  SaveTarget(fileName, place);
  const std::string path = place.Path();
  if (IsBesideName(place.name))
    throw IniError("cannot save '" + path + "': it is named as the save lock or a temporary file of another file");
  const SaveLock lock(place, gLockWaitMs);
  RemoveLeftTemporaries(place);
  // Read as it is now, once: what the new file keeps comes from the same open file.
  Original original = ReadOriginal(place);
  Document d;
  d.Parse(std::move(original.bytes));
  d.existed = static_cast<bool>(original.fd);
  unflushed.clear();
  if (edit(d)) {
    const std::string bytes = d.Join();
    // What could not be read back is not written.
    if (bytes.size() > TIniFile::kMaxFileSize)
      throw IniError("cannot save '" + path + "': it would be " + std::to_string(bytes.size()) +
                     " bytes, larger than 16 MiB; it is not replaced");
    unflushed = ReplaceFile(place, bytes, original, CallBeforeReplaceHook);
    Parses().Clear();
    d.existed = true;
  }
  return d;
}

// A save of a single edit; a folder not flushed after the replacement is a failure said.
void SaveEdit(const std::string& fileName, const Edit& e) {
  std::string unflushed;
  SaveFile(fileName, [&](Document& d) { return Apply(d, e); }, unflushed);
  if (!unflushed.empty()) throw IniError(unflushed);
}

}  // namespace

// --- TCustomIniFile

TCustomIniFile::TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TCustomIniFile::ReadErrorOf(const std::string& fileName) {
  std::string why;
  FileStamp stamp = FileStamp::Of(fileName);
  OpenStamped(fileName, stamp, why);  // the file, where opened, is closed at once
  return why;
}

namespace {

// Read failures already told, by file and channel, with the file's state when they were.
struct Told {
  std::string fileName, channel, why;
  FileStamp stamp;
};
std::mutex gToldMutex;
std::list<Told> gTold;  // most recent first
constexpr size_t kMaxTold = 64;

}  // namespace

bool TCustomIniFile::FirstToTell(const std::string& fileName, const std::string& why,
                                 const std::string& channel) {
  const FileStamp stamp = FileStamp::Of(fileName);
  std::lock_guard<std::mutex> lock(gToldMutex);
  for (auto it = gTold.begin(); it != gTold.end(); ++it) {
    if (it->fileName != fileName || it->channel != channel) continue;
    if (it->why == why && it->stamp == stamp) return false;
    gTold.erase(it);
    break;
  }
  gTold.push_front({fileName, channel, why, stamp});
  if (gTold.size() > kMaxTold) gTold.pop_back();
  return true;
}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& key,
                                int defaultValue) const {
  std::string text = ReadString(section, key, "");
  int v = 0;
  return TryStrToInt(text, v) ? v : defaultValue;
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& key,
                              bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& key,
                                 double defaultValue) const {
  std::string text = ReadString(section, key, "");
  double v = 0;
  return TryStrToFloat(text, v) ? v : defaultValue;
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FloatToStr(value));
}

std::vector<std::string> TCustomIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  for (const auto& kv : ReadSectionValues(section)) keys.push_back(kv.first);
  return keys;
}

// --- TIniFile

TIniFile::TIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {}

void TIniFile::SetBeforeReplaceHook(BeforeReplaceHook hook) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gBeforeReplace = std::move(hook);
}

long TIniFile::ParseCount() { return Parses().parses_; }

void TIniFile::SetLockWaitMilliseconds(int milliseconds) { gLockWaitMs = milliseconds; }

void TIniFile::SetSettleSeconds(int seconds) {
  Parses().settleSeconds_ = seconds;
  Parses().Clear();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  return DocReadString(*Parses().Get(FileName()), section, key, defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  CheckedNames(section, key);  // before anything is locked or read
  SaveEdit(FileName(), {Edit::Write, section, key, value});
}

std::vector<std::string> TIniFile::ReadSections() const {
  return DocSections(*Parses().Get(FileName()));
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    const std::string& section) const {
  if (section.empty()) return {};
  return DocSectionValues(*Parses().Get(FileName()), section);
}

bool TIniFile::SectionExists(const std::string& section) const {
  if (section.empty()) return false;
  return DocSectionExists(*Parses().Get(FileName()), section);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return static_cast<bool>(Parses().Get(FileName())->FindKey(section, key));
}

// A file that lacks the key or section as it is now (missing ones included) takes no lock
// and is not written; an unreadable one goes on to the save, which says why it refuses.
void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  if (!ValueExists(section, key) && ReadErrorOf(FileName()).empty()) return;
  SaveEdit(FileName(), {Edit::Delete, section, key, ""});
}

void TIniFile::EraseSection(const std::string& section) {
  if (section.empty() || (!SectionExists(section) && ReadErrorOf(FileName()).empty())) return;
  SaveEdit(FileName(), {Edit::Erase, section, "", ""});
}

// --- TMemIniFile

// The copy, and the edits made to it since it was read or saved, in order.
struct TMemIniFile::Doc : Document {
  std::vector<Edit> edits;

  void Add(Edit e, bool& modified) {
    if (!Apply(*this, e)) return;
    edits.push_back(std::move(e));
    modified = true;
  }
};

TMemIniFile::TMemIniFile(std::string fileName)
    : TCustomIniFile(std::move(fileName)), doc_(std::make_unique<Doc>()) {
  FileStamp stamp = FileStamp::Of(FileName());
  readError_ = LoadDocument(FileName(), stamp, *doc_);
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  return DocReadString(*doc_, section, key, defaultValue);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  doc_->Add({Edit::Write, section, key, value}, modified_);
}

void TMemIniFile::WriteStringUnlessChanged(const std::string& section, const std::string& key,
                                           const std::string& value) {
  const auto [s, k] = CheckedNames(section, key);
  const Document::Ref at = doc_->FindKey(s, k);
  Edit e{Edit::Write, section, key, value};
  e.unlessChanged = true;
  e.had = static_cast<bool>(at);
  if (e.had) e.was = doc_->Value(at);
  doc_->Add(std::move(e), modified_);
}

std::vector<std::string> TMemIniFile::ReadSections() const { return DocSections(*doc_); }

std::vector<std::pair<std::string, std::string>> TMemIniFile::ReadSectionValues(
    const std::string& section) const {
  return DocSectionValues(*doc_, section);
}

bool TMemIniFile::SectionExists(const std::string& section) const {
  return DocSectionExists(*doc_, section);
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return static_cast<bool>(doc_->FindKey(section, key));
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  doc_->Add({Edit::Delete, section, key, ""}, modified_);
}

void TMemIniFile::EraseSection(const std::string& section) {
  doc_->Add({Edit::Erase, section, "", ""}, modified_);
}

bool TMemIniFile::Modified() const { return modified_; }

// The edits are replayed onto the file as it is now, so keys another saver changed since
// the copy was read stay as that saver left them. A folder not flushed after the replacement
// is said once the copy holds the file as saved: the edits are in the file.
void TMemIniFile::UpdateFile() {
  if (!modified_) return;
  if (!readError_.empty()) throw IniError(NotReplaced(FileName(), readError_));
  doc_->DropIndex();  // while the save holds the file as it is now, with an index of its own
  std::string unflushed;
  Document saved = SaveFile(
      FileName(),
      [&](Document& d) {
        bool changed = false;
        for (const Edit& e : doc_->edits) changed = Apply(d, e) || changed;
        return changed;
      },
      unflushed);
  static_cast<Document&>(*doc_) = std::move(saved);
  doc_->edits.clear();
  modified_ = false;
  if (!unflushed.empty()) throw IniError(unflushed);
}

}  // namespace host
