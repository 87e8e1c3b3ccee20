// The plain colours the drawing tests paint with and read back, defined once so that the test files
// of a suite can be compiled together.
#pragma once

#include "engine/core/Color.h"

namespace qe::test {

inline constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};

}  // namespace qe::test
