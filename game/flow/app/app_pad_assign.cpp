/*
 * Reads the whole assignment text into a local buffer, moves it into a file-level one that
 * outlives the call, and only then hands it to the pad server. A failed open or read leaves the
 * earlier text untouched.
 */
#include "game/flow/app/app_pad_assign.h"

#include <vector>

#include "framework/core/debug.h"
#include "framework/file/file_handle.h"
#include "framework/input/pad_server.h"

namespace {

// The server keeps a pointer to the text it was handed.
std::vector<char> g_padAssignText;

}  // namespace

int AppLoadPadAssign() {
    PlFile file("fsys+test", "gamepad.def", 0);
    if (file.Open() != 1 || file.GetSize() == 0) return 0;
    // One extra zero byte ends the text: a file of 100 bytes gets a buffer of 101.
    std::vector<char> text(size_t(file.GetSize()) + 1, '\0');
    if (file.Read(text.data(), 0, file.GetSize()) != 1) return 0;
    // After the swap the earlier text lives in the local buffer until return, by which time the
    // server has been given the new pointer.
    g_padAssignText.swap(text);
    PlPadServerLoadAssign(g_padAssignText.data());
    PlDebugPrintf("PAD ASSIGN SUCCESS");
    return 1;
}
