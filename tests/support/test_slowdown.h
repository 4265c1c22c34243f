#pragma once

#include <cstdlib>

// How many times slower than a plain build the code under test runs
// (GAME_TEST_SLOWDOWN, set by tools/check-sanitized for the sanitizers'
// instrumentation; 1 when unset). Wall-clock waits and bounds of the tests that
// run the game scale by it, as CTest's time-outs do.
inline int TestSlowdown() {
    const char* text = std::getenv("GAME_TEST_SLOWDOWN");
    const int factor = text != nullptr ? std::atoi(text) : 1;
    return factor >= 1 && factor <= 20 ? factor : 1;
}
