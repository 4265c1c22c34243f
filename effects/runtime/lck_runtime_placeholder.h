// Stands in for the effect runtime's start-up and shutdown until they are
// built: the runtime heap is laid over the block with the default named table
// and key list, and removed again.
#pragma once

#include <cstdint>

// Makes the runtime heap (setting 32) over the block and the current heap;
// nothing when already started or when the heap refuses the block.
void LckRuntimeInit(void* memory, uint32_t size);
// Releases the renderer registry's render queue, forgets the current heap and
// deletes the runtime heap; nothing when not started. Objects still alive
// are not destroyed: their memory goes with the block.
void LckRuntimeShutdown();
// 1 between start-up and shutdown.
int32_t LckRuntimeIsInitialized();
