#include "test/settings/tcl_system_info.h"

#include <cstring>

#include "board/osinfo/am_osinfo.h"

namespace {

// Copies the text without a final line end (when there is one), truncated
// to the field and terminated.
template <size_t N, size_t M>
void CopyLine(char (&field)[N], const char (&text)[M]) {
    size_t n = strnlen(text, M);
    if (n > 0 && text[n - 1] == '\n') --n;
    if (n > N - 1) n = N - 1;
    std::memcpy(field, text, n);
    field[n] = '\0';
}

}  // namespace

int TclReadSystemInfo(TCL_SYSTEM_INFO* info) {
    if (info == nullptr) return 0;
    SystemInfo system{};
    const int result = amOsinfoGetSystemInfo(&system);

    // Release: an empty text means the release file could not be read.
    if (system.osRelease[0] == '\0') return 0;
    CopyLine(info->osRelease, system.osRelease);
    // Memory: "/proc/meminfo" could not be opened.
    if (result == 0) return 0;
    info->memoryMb = int32_t(system.memoryMb);
    // Graphics and sound are listings; an empty one is no failure.
    CopyLine(info->graphics, system.videoCard);
    CopyLine(info->sound, system.soundCard);
    // Disk size and model: their files are missing or empty.
    if (system.diskCapacityMb == 0) return 0;
    info->diskMb = int32_t(system.diskCapacityMb);
    if (system.diskModel[0] == '\0') return 0;
    CopyLine(info->diskModel, system.diskModel);
    return 1;
}
