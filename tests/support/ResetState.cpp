/*
 * Closes the old settings before theCS() is asked for new ones, with the language globals set in
 * between.
 */
#include "support/ResetState.h"

#include "core/Chartsettings.h"
#include "core/UIStrings.h"

namespace testing_support {

void ResetCoreState(bool createSettings) {
  closeTheCS();
  Qor_UILanguage = "pl";
  Qor_Use_Polish_Lang_Ver = 1;
  UTService = nullptr;
  if (createSettings) theCS();
}

}  // namespace testing_support
