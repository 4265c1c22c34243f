// What the sequence players (texture animation, motion playback) share: the
// finished bit of their object flags, and the counts their resources give,
// the texture count of a texture resource and the frame count of a motion
// or camera resource.
#pragma once

#include <cstdint>

class LckElement;

// Object flag of a sequence that ended without looping; a finished module
// no longer updates.
constexpr uint16_t LCK_MOD_FINISHED = 0x10;

// The number of textures of a texture resource's list; 0 for a null
// resource, another type or a resource without a list.
int32_t LckModTextureCount(const LckElement* resource);
// The end frame of a motion or camera resource's motion; 0 for a null
// resource, another type or one without a motion.
float LckModFrameCount(const LckElement* resource);
