// Texture roles of second-kind materials: role bits (also the material's
// usage bits), role indexes of the per-role override tables, and the role
// mask that the second flag word selects.
#pragma once

#include <cstdint>

enum : uint32_t {
    QV_ROLE_NORMAL = 0x1,
    QV_ROLE_BASE = 0x2,
    QV_ROLE_DECAL = 0x4,
    QV_ROLE_SPECULAR = 0x8,
    QV_ROLE_MODULATE = 0x10,
    QV_ROLE_ADD = 0x20,
    QV_ROLE_OPACITY = 0x40,
    QV_ROLE_DECAL2 = 0x80,
    QV_ROLE_DECAL3 = 0x100,
    QV_ROLE_SHININESS = 0x200,
    QV_ROLE_DUAL_PARABOLOID = 0x400,
    QV_ROLE_ENV_MASK = 0x800,
    QV_ROLE_USER1 = 0x1000,  // user 1..8: 0x1000 << (n - 1)
    QV_ROLE_ALL = 0xFFFFF,
};

inline constexpr int32_t kQvRoleCount = 20;

// The roles in canonical order (texture entries of a material follow it).
extern const uint32_t kQvRoleOrder[kQvRoleCount];

// Role index of one role bit, or -1 for anything else.
int32_t qvTexRoleIndex(uint32_t roleBit);

// From the second flag word: 0xFFFFF when none of bits 10..25 is set;
// otherwise 0xFFFFF less the masked roles (bit 10 normal map, 11 specular,
// 12 shininess, 13 dual paraboloid, 14 environment mask, 15 modulate, 16
// add, 17 opacity, 18..25 user 1..8). Base and decal roles stay.
uint32_t qvTexRoleMask(uint32_t flags2);
