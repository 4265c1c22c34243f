// Light animation: a light motion (motion header and channels of node
// motions, flag bit 2, light channel kinds) applied to a copy of one light's
// data (QvLightData, graphics/lib/view/qv_light_slots.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/core/address_word.h"

struct QvMotion;
struct QvMotionChannel;

// Motion flag bit: light motion present.
inline constexpr uint32_t QV_MOTION_LIGHT = 0x4;

// A light: its type (QV_LIGHTTYPE_*) and its data (address word, 0 = none).
struct QvLightEntry {
    uint32_t type;
    uint32_t data;
};
// The animated light: the entry, its data referring to the bytes behind it.
struct QvLightAnimBlock {
    QvLightEntry entry;
    uint8_t bytes[100];
};
static_assert(sizeof(QvLightEntry) == 8 && sizeof(QvLightAnimBlock) == 108);

// Light channel kinds, tested in this order (the first match decides).
enum : uint32_t {
    QV_LIGHT_CHANNEL_COLOUR = 0xE00000,      // 0x200000 / 0x400000 / 0x800000 one component
    QV_LIGHT_CHANNEL_INTENSITY = 0x2000000,
    QV_LIGHT_CHANNEL_POSITION = 0x700,       // 0x100 / 0x200 / 0x400 one component
    QV_LIGHT_CHANNEL_INNER = 0x4000000,      // inner distance, or further value 3
    QV_LIGHT_CHANNEL_OUTER = 0x8000000,      // outer distance, or further value 4
    QV_LIGHT_CHANNEL_TARGET = 0x1C0000,      // 0x40000 / 0x80000 / 0x100000 one component
    QV_LIGHT_CHANNEL_CONE_INNER = 0x10000000,
    QV_LIGHT_CHANNEL_CONE_OUTER = 0x20000000,
    QV_LIGHT_CHANNEL_ANGLES = 0x7800,        // rotation rule, angles only
    QV_LIGHT_CHANNEL_EXTRA1 = 0x40000000,
    QV_LIGHT_CHANNEL_EXTRA2 = 0x80000000,
};

// Bytes of the animated block for the source light whose data holds
// dataBytes bytes: 8 + qvLightDataSize(type), or 0 with a message when the
// data is shorter than its type needs (such a light is not animated).
uint32_t qvLightAnimSize(const QvLightEntry* source, uint32_t dataBytes);
// Copies the source into out and, when the motion is a light motion active
// at the frame, applies its channels. The source must have passed
// qvLightAnimSize; out must hold qvLightAnimSize bytes.
void qvLightAnimApply(QvLightAnimBlock* out, const QvLightEntry* source, const QvMotion* motion,
                      float frame);

inline const uint8_t* qvLightEntryData(const QvLightEntry* e) {
    return PlAddrWordGet<const uint8_t>(&e->data);
}
