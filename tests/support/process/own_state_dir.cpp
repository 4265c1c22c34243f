// Points GAME_STATE_DIR at this test process's own directory (TestProcessDir:
// under the one the process was given, tools/run-tests's for the run, else
// under $TMPDIR or /tmp) before any test runs, and so removes it when the
// process ends. Test processes that run side by side, one per test under
// `ctest -j` or two runs on one machine, never share state or scratch files
// (wave recordings, sample data); the game processes a test starts are given
// their directories by the test.
#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace {

struct OwnStateDir {
    OwnStateDir() {
        const std::string& dir = TestProcessDir();
        if (!dir.empty()) setenv("GAME_STATE_DIR", dir.c_str(), 1);
    }
};

// Before the other objects of the process are made.
const OwnStateDir g_ownStateDir __attribute__((init_priority(101)));

}  // namespace
