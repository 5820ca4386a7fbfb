// User-interface texts by numeric id: the string table (English, Windows-1250 bytes), the
// built-in Polish set, the ordinal suffix, and the language-file translation service.
#pragma once
#include <string>
#include <vector>

#include "platform/Components.h"

// The user-interface language code: "pl" at start-up, "en" after TChartSettings::Init.
extern std::string Qor_UILanguage;
// The Polish switch: non-zero selects the built-in Polish texts. 1 at start-up; Init sets 0.
extern unsigned char Qor_Use_Polish_Lang_Ver;

// The text of a string-table id; "" for an id the table does not hold.
std::string GetUIString(int id);

// English ordinal suffix ("st", "nd", "rd", else "th"), or "-a" while the Polish switch is on.
std::string GetUINumberSuffix(int n);

class TOrvanaTranslationService : public host::TComponent {
 public:
  explicit TOrvanaTranslationService(host::TComponent* owner = nullptr);
  ~TOrvanaTranslationService() override;

  // The key keyPrefix_id_keySuffix of [section] in Lang/lang_file.<language>, else defaultText.
  std::string GetUIString(const std::string& language, const std::string& section,
                          const std::string& keyPrefix, int id, const std::string& keySuffix,
                          const std::string& defaultText);

  std::string Msg_CopyNChartsToBuffer(int n);

  const std::string& LangFileName() const { return FLangFileName; }
  const std::string& LastText() const { return FLastText; }
  bool LangFileOpen() const { return FLangFileOpen; }

 private:
  bool FLangFileOpen = false;  // the language file is held only during one lookup
  std::string FLangFileName;
  std::string FLastText;
};

// The translation service in use; nothing in the program sets it.
extern TOrvanaTranslationService* UTService;

// Looks the text up through UTService; without a service a message box and "0".
std::string GetUIString(const std::string& language, const std::string& section,
                        const std::string& keyPrefix, int id, const std::string& keySuffix,
                        const std::string& defaultText);

namespace uistrings {

// Every id of the string table, ascending.
const std::vector<int>& TableIds();
// Every id of the built-in Polish set, ascending.
const std::vector<int>& PolishIds();
// Raw entries, without the switch rules of GetUIString; "" when absent.
std::string TableText(int id);
std::string PolishText(int id);
bool HasTableText(int id);
bool HasPolishText(int id);

}  // namespace uistrings
