// The check a data set makes of its fixed-up "LBDA" chunk before it selects
// anything: every record reachable from the effects lies inside the chunk's
// declared size, 4-byte aligned (each pointer array with its count, each
// record at its size, module parameter blocks starting inside, node names
// ending inside), and the walk stays within a budget of a word per chunk
// byte, so records that refer to one another in circles cannot stall it.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the chunk's records may be walked; 0 with a message naming the
// effect and the kind of record that failed.
int LckDataCheckLayout(void* chunk);

// Bytes from p to the end of the chunk's declared size; 0 for a null chunk
// or p outside it.
uint32_t LckDataBytesAfter(const void* chunk, const void* p);
