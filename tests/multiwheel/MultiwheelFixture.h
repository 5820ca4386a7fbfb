// Shared set-up of the multi-wheel tests: a clean process state, a temporary program folder
// and the ephemeris folder of the build (through the calculation tests' fixture).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/CalcFixture.h"

namespace mwtest {

class MultiWheelTest : public calctest::CalcTest {};

}  // namespace mwtest
