// The sample data set for a test, written once (per test run where
// GAME_TEST_SHARED_DIR names a folder the run's processes share, else per
// test process) and copied into each test's folder; the copy is the test's.
#pragma once

#include <string>

// Copies the whole set under top, as SampleDataWrite(top) writes it. False,
// with a message on standard error, when it cannot be written or copied.
bool SampleDataCopy(const std::string& top);
