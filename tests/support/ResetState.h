// Puts the process-wide objects of core back to a known state for a test fixture.
#pragma once

namespace testing_support {

// Deletes the settings object (closeTheCS), restores the start-up values of the language
// switches (Qor_UILanguage "pl", Qor_Use_Polish_Lang_Ver 1) and disconnects UTService
// (not freed: the test that set it owns it). With createSettings true (the usual case) a
// fresh settings object is then built, which leaves the state a program has after its
// start-up: built-in defaults, English texts.
void ResetCoreState(bool createSettings = true);

// ResetCoreState(), then the virtual-body records closed and the active-object tables back
// at their start-up values: the state a drawing test starts from. Defined apart from
// ResetCoreState (ResetChartViewState.cpp), so test programs without the calculation
// library link without it.
void ResetChartViewState();

}  // namespace testing_support
