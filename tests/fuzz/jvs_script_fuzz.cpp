// GAME_JVS_SCRIPT text of any bytes: the first four bytes give the window
// size the aims are read for, the rest is the script. A script read whole
// and then in two parts through the file tail (the second part appended as
// the game runs) must either be refused with a reason and no frames, or give
// at most the frame limit with coins only in a line's first frame. The
// tail names refused lines on the standard error: run with -close_fd_mask=2.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "platform/jvs_script.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckParse(const std::string& text, int width, int height) {
    std::vector<JvsInputState> frames(1);
    std::string error;
    bool aims = false, follows = false;
    if (!JvsParseScript(text, &frames, &error, width, height, &aims, &follows)) {
        Require(!error.empty());
        Require(frames.size() == 1);  // a refused script leaves the caller's list alone
        return;
    }
    Require(frames.size() <= kJvsScriptMaxFrames);
    for (const JvsInputState& f : frames) Require(f.coins[0] <= 1 && f.coins[1] <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    (void)FuzzStateDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 16)) return 0;
    const int width = (data[0] | data[1] << 8) % 4097;
    const int height = (data[2] | data[3] << 8) % 4097;
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    CheckParse(text, width, height);

    // The file as the game reads it, then a tail fed from the middle.
    const std::string path = FuzzStateDir() + "/script";
    const size_t half = text.size() / 2;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(half));
    }
    std::vector<JvsInputState> frames;
    std::string error;
    size_t length = 0;
    if (!JvsLoadScript(path.c_str(), &frames, &error, width, height, nullptr, nullptr, &length)) {
        Require(frames.empty() && !error.empty());
    }
    Require(length == half);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(text.data() + half, std::streamsize(text.size() - half));
    }
    JvsScriptTail tail(path, length, width, height);
    const size_t before = frames.size();
    tail.Read(&frames);
    Require(frames.size() >= before);
    const size_t after = frames.size();
    tail.Read(&frames);  // nothing new: nothing added
    Require(frames.size() == after);
    return 0;
}
