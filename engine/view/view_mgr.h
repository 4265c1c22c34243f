// The input-view table: pad clients for ports 0 and 1, the on-screen
// pointer and the per-pass view table (entries 0 to 3).
#pragma once

#include <cstdint>

class PlPad;
struct PointerView;
struct PassViewTable;

enum : int32_t {
    VIEW_PAD0 = 0,
    VIEW_PAD1 = 1,
    VIEW_POINTER = 2,
    VIEW_PASS_TABLE = 3,
    VIEW_ENTRIES = 4,
};

// Frames after ViewMgr_Create at which the pads are built once more.
constexpr int32_t VIEW_PAD_REBUILD_FRAMES = 3;

// Builds the pads, starts the rebuild countdown, creates and opens the pointer.
void ViewMgr_Create();
// Deletes both pads and the pointer (closing its mouse client).
void ViewMgr_Release();
// Per frame: the pointer's update, then the countdown, rebuilding the pads
// when it runs out.
void ViewMgr_UpdateAll();
// For ports 0 and 1: a new pad client in place of the old one, option 1,
// dead zone 32 on its first four analog channels, the button combinations,
// key-repeat delay 30 and interval 4 frames.
void ViewMgr_RebuildPads();

// Entry n of the table (PlPad*, PlPad*, PointerView*, PassViewTable*); null
// outside 0 to 3 or while the entry is empty.
void* ViewMgr_GetPlayerView(int32_t n);
PointerView* ViewMgr_GetPointer();

// The pass table's entry, kept by the per-pass view table's create and destroy.
void ViewMgr_SetPassTableEntry(PassViewTable* table);
