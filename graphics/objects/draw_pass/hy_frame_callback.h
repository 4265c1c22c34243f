// The frame-callback table: 32 entries shared by two active lists. An entry
// is taken from the free list into list 1 or 2 and keeps its id (1 to 32)
// until it is removed. Main thread only.
#pragma once

#include <cstdint>

using HyFrameCallback = void (*)();

constexpr int32_t HY_FRAME_CALLBACKS = 32;

// Builds the free list; every entry free, both lists empty.
void HyFrameCallbackInit();
// Empties both lists and the free list (nothing can be added until Init).
void HyFrameCallbackClear();

// Appends the callback to list 1 or 2: its id, 0 when all 32 entries are in
// use (or the table is not initialised, or the callback is null).
int32_t HyFrameCallbackAdd1(HyFrameCallback callback);
int32_t HyFrameCallbackAdd2(HyFrameCallback callback);
// Returns the entry to the free list; an id not in use is ignored.
void HyFrameCallbackRemove(int32_t id);

// Calls every callback of the list in list order. A callback may remove its
// own entry while it runs.
void HyFrameCallbackRun1();
void HyFrameCallbackRun2();
