/*
 * Finds user-interface texts by numeric id in two sorted compile-time tables and reads others from
 * language files through a service object. The one-argument GetUIString looks at the Polish
 * switch, then handles a few ids that depend on chart settings, then searches the tables; the
 * uistrings functions search the same tables without those rules. The Polish switch and UTService
 * are plain globals read at each call, and UTService starts null.
 */
#include "core/UIStrings.h"

#include <algorithm>
#include <utility>

#include "core/Chartsettings.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

constinit std::string Qor_UILanguage = "pl";  // usable before dynamic initialisation
unsigned char Qor_Use_Polish_Lang_Ver = 1;
TOrvanaTranslationService* UTService = nullptr;

namespace {

struct Entry {
  int id;
  const char* text;
};

// The list file is expanded twice with opposite macros: here the UI_POLISH rows vanish, in kPolish
// the UI_TEXT rows do. A new row must go in at its id's place, or the binary search can miss it.
constexpr Entry kTable[] = {
#define UI_TEXT(id, text) {id, text},
#define UI_POLISH(id, text)
#include "core/UIStringTable.inc"
#undef UI_TEXT
#undef UI_POLISH
};

constexpr Entry kPolish[] = {
#define UI_TEXT(id, text)
#define UI_POLISH(id, text) {id, text},
#include "core/UIStringTable.inc"
#undef UI_TEXT
#undef UI_POLISH
};

// Both tables are listed in ascending id order.
template <size_t N>
const Entry* Find(const Entry (&table)[N], int id) {
  // lower_bound stops at the first entry whose id is not below the wanted one, so for an absent id
  // it can land on a neighbour; the equality test below rejects that.
  const Entry* it = std::lower_bound(std::begin(table), std::end(table), id,
                                     [](const Entry& e, int v) { return e.id < v; });
  return (it != std::end(table) && it->id == id) ? it : nullptr;
}

template <size_t N>
std::vector<int> Ids(const Entry (&table)[N]) {
  std::vector<int> ids;
  ids.reserve(N);
  for (const Entry& e : table) ids.push_back(e.id);
  return ids;
}

const char kAcceptPl[] = "Zatwierd\x9F";  // "Zatwierdź"

}  // namespace

namespace uistrings {

const std::vector<int>& TableIds() {
  static const std::vector<int> ids = Ids(kTable);
  return ids;
}

const std::vector<int>& PolishIds() {
  static const std::vector<int> ids = Ids(kPolish);
  return ids;
}

std::string TableText(int id) {
  const Entry* e = Find(kTable, id);
  return e ? e->text : "";
}

std::string PolishText(int id) {
  const Entry* e = Find(kPolish, id);
  return e ? e->text : "";
}

bool HasTableText(int id) { return Find(kTable, id) != nullptr; }
bool HasPolishText(int id) { return Find(kPolish, id) != nullptr; }

}  // namespace uistrings

std::string GetUIString(int id) {
  if (Qor_Use_Polish_Lang_Ver != 0) {
    // These ids are answered before the search, so Polish table entries for them are not used
    // here. Both accept ids give the same text; the setting decides which.
    if (id == 2011 || id == 2012) return theCS()->ShowAcceptAsOK ? "OK" : kAcceptPl;
    if (id == 3010) return theCS()->Sign2PhaseName ? "Faza" : "Znak";
    // A Polish entry whose words are not known falls back to the string table.
    const Entry* pl = Find(kPolish, id);
    if (pl && pl->text[0] != '\0') return pl->text;
    return uistrings::TableText(id);
  }
  // With ShowAcceptAsOK set, a request for 2011 also gets the text of 2012; without it, 2012 gets
  // that of 2011.
  if (id == 2011 || id == 2012) return uistrings::TableText(theCS()->ShowAcceptAsOK ? 2012 : 2011);
  return uistrings::TableText(id);
}

std::string GetUINumberSuffix(int n) {
  if (Qor_Use_Polish_Lang_Ver != 0) return "-a";
  switch (n) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

TOrvanaTranslationService::TOrvanaTranslationService(host::TComponent* owner)
    : host::TComponent(owner), FLangFileName("test"), FLastText("test") {
  // Creating a service changes the global language code but leaves the Polish switch as it is.
  Qor_UILanguage = "pl";
}

TOrvanaTranslationService::~TOrvanaTranslationService() { FLangFileOpen = false; }

std::string TOrvanaTranslationService::GetUIString(const std::string& language,
                                                   const std::string& section,
                                                   const std::string& keyPrefix, int id,
                                                   const std::string& keySuffix,
                                                   const std::string& defaultText) {
  // Set before the try block so that an exception while opening or reading still returns
  // defaultText.
  FLastText = defaultText;
  try {
    FLangFileName = host::ExeDir() + "Lang/" + "lang_file." + language;
    host::TIniFile file(FLangFileName);
    FLangFileOpen = true;
    // Prefix "Btn", id 7 and suffix "Cap" give the key "Btn_7_Cap"; an empty suffix still leaves
    // the trailing underscore.
    std::string key = keyPrefix + "_" + std::to_string(id) + "_" + keySuffix;
    FLastText = file.ReadString(section, key, defaultText);
  } catch (...) {
  }
  FLangFileOpen = false;
  return FLastText;
}

std::string TOrvanaTranslationService::Msg_CopyNChartsToBuffer(int n) {
  const std::string count = std::to_string(n);
  if (Qor_Use_Polish_Lang_Ver != 0) {
    const char* tail = n > 4    ? "rekord\xF3w do schowka!"  // "rekordów"
                       : n == 1 ? "rekord do schowka!"
                                : "rekordy do schowka!";
    return std::string("Musisz skopiowa\xE6 ") + count + " " + tail;  // "skopiować"
  }
  return "You have to copy " + count + " " +
         (n == 1 ? "chart data to program buffer!" : "chart datas to program buffer!");
}

std::string GetUIString(const std::string& language, const std::string& section,
                        const std::string& keyPrefix, int id, const std::string& keySuffix,
                        const std::string& defaultText) {
  if (!UTService) {
    host::ShowMessage("Error:", "GetUIString() -  UI Translator object not initialised!");
    return "0";
  }
  return UTService->GetUIString(language, section, keyPrefix, id, keySuffix, defaultText);
}
