// The system information the test pages keep: 224 bytes, texts terminated.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct TCL_SYSTEM_INFO {
    char osRelease[24];   // kernel release
    int32_t memoryMb;     // memory size in MB
    int32_t diskMb;       // disk size in MB
    char diskModel[64];   // disk model
    char graphics[64];    // graphics device
    char sound[64];       // sound device
};
#pragma pack(pop)
static_assert(sizeof(TCL_SYSTEM_INFO) == 224);

// Fills the block from the board library's system information in the order
// release, memory, graphics, sound, disk size, disk model, stopping at the
// first item that cannot be read (the items before it stay filled): 1 when
// all were read, else 0. Line ends are removed.
int TclReadSystemInfo(TCL_SYSTEM_INFO* info);
