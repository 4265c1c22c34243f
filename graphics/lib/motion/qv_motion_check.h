// The reader's check of relocated motion data: header, channel records and
// every key array a node, morph-weight or camera evaluation would read.
#pragma once

#include <cstdint>

struct QvMotion;

// Checks a relocated motion whose records lie in [begin, end): the channel
// array and, for every channel with keys, the key array at the layout its
// kind and key type select under the motion's flags (node and morph-weight
// channels with bit 0 or bit 3, camera channels with bit 1, light channels
// with bit 2, material channels for the material kind 0x10). 1, or 0 with
// a message naming `who` and the first fault.
int qvMotionCheck(const QvMotion* motion, const void* begin, const void* end, const char* who);

// Bytes per key that a node (or morph-weight) channel and a camera channel
// of this kind and type word read; 0 when nothing is read.
uint32_t qvNodeChannelKeyBytes(uint32_t kind, uint32_t type);
uint32_t qvCameraChannelKeyBytes(uint32_t kind, uint32_t type);
// The same for light channels (motion flag bit 2) and material channels
// (motion kind (flags & 0x1F) = 0x10).
uint32_t qvLightChannelKeyBytes(uint32_t kind, uint32_t type);
uint32_t qvMaterialChannelKeyBytes(uint32_t kind, uint32_t type);
