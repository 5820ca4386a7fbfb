/*
 * Resets core first, then the virtual-body records and the active-object tables.
 */
#include "calc/Activeobjs.h"
#include "calc/Virtobjs.h"
#include "support/ResetState.h"

namespace testing_support {

void ResetChartViewState() {
  ResetCoreState();
  closeTheVirtObjRecs();
  TQorActiveObjects::ResetGlobalTables();
}

}  // namespace testing_support
