// Start-up and shutdown of the effect runtime: the runtime heap over the
// engine's block, the default named table, key list and view.
#pragma once

#include <cstdint>

class LckView;

// Once: lays the runtime heap (setting 32) over the block and makes the
// defaults, the default view (3 light records) current. Nothing when already
// started or when the heap refuses the block.
void LckRuntimeInit(void* memory, uint32_t size);
// The reverse; nothing when not started. Objects still alive are not
// destroyed: their memory goes with the block.
void LckRuntimeShutdown();
// 1 between start-up and shutdown.
int32_t LckRuntimeIsInitialized();
LckView* LckDefaultView();
