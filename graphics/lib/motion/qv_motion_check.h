// The reader's check of relocated motion data: header, channel records and
// every key array a node, morph-weight or camera evaluation would read.
#pragma once

#include <cstdint>

struct QvMotion;

// Checks a relocated motion whose records lie in [begin, end): the channel
// array and, for every channel with keys, the key array at the layout its
// kind and key type select under the motion's flags (node and morph-weight
// channels with bit 0 or bit 3, camera channels with bit 1). 1, or 0 with
// a message naming `who` and the first fault.
int qvMotionCheck(const QvMotion* motion, const void* begin, const void* end, const char* who);

// Bytes per key that a node (or morph-weight) channel and a camera channel
// of this kind and type word read; 0 when nothing is read.
uint32_t qvNodeChannelKeyBytes(uint32_t kind, uint32_t type);
uint32_t qvCameraChannelKeyBytes(uint32_t kind, uint32_t type);
