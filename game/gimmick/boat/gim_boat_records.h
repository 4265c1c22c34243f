// The four boat types: the models and collider items of body and hangers
// (bank 474; -1 none), the start point, the hangers' pivots and attach
// points and their rocking rate (16-bit angle units per second).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

struct GimBoatRecord {
    int32_t bodyModel, bodyHit, bodyWall;
    int32_t hangerModel[2], hangerHit[2], hangerWall[2];
    QvVector4 start;
    QvVector4 pivot[2];
    QvVector4 attach[2];
    int32_t rockRate;
};

inline constexpr int32_t GIM_BOAT_TYPES = 4;

namespace gim_boat_detail {
constexpr QvVector4 P(float x, float y, float z) { return {x, y, z, 1.0f}; }
}  // namespace gim_boat_detail

// Types 1 and 2 start at the midpoint of their attach points, as types 0
// and 3 nearly do.
inline constexpr GimBoatRecord GIM_BOAT_RECORDS[GIM_BOAT_TYPES] = {
    {13, 212, -1, {18, 19}, {217, 218}, {-1, -1}, gim_boat_detail::P(-117.062f, 35.248f, 22.093f),
     {gim_boat_detail::P(-116.171f, 75.673f, 60.433f), gim_boat_detail::P(-116.171f, 75.673f, -16.131f)},
     {gim_boat_detail::P(-116.171f, 46.205f, 60.433f), gim_boat_detail::P(-116.171f, 46.205f, -16.131f)}, 16384},
    {14, 213, -1, {20, 21}, {219, 220}, {-1, -1}, gim_boat_detail::P(116.171f, 46.205f, 22.151f),
     {gim_boat_detail::P(116.171f, 75.673f, 60.433f), gim_boat_detail::P(116.171f, 75.673f, -16.131f)},
     {gim_boat_detail::P(116.171f, 46.205f, 60.433f), gim_boat_detail::P(116.171f, 46.205f, -16.131f)}, 14563},
    {15, 214, -1, {22, 23}, {221, 222}, {-1, -1}, gim_boat_detail::P(-116.171f, 46.205f, -127.534f),
     {gim_boat_detail::P(-116.171f, 75.673f, -89.252f), gim_boat_detail::P(-116.171f, 75.673f, -165.816f)},
     {gim_boat_detail::P(-116.171f, 46.205f, -89.252f), gim_boat_detail::P(-116.171f, 46.205f, -165.816f)}, 9102},
    {16, 215, -1, {24, 25}, {223, 224}, {-1, -1}, gim_boat_detail::P(117.062f, 33.183f, -127.613f),
     {gim_boat_detail::P(116.171f, 75.673f, -89.252f), gim_boat_detail::P(116.171f, 75.673f, -165.816f)},
     {gim_boat_detail::P(116.171f, 46.205f, -89.252f), gim_boat_detail::P(116.171f, 46.205f, -165.816f)}, 16384},
};

// The type's record; null outside 0..3.
constexpr const GimBoatRecord* GimBoatRecordOf(int32_t type) {
    return type >= 0 && type < GIM_BOAT_TYPES ? &GIM_BOAT_RECORDS[type] : nullptr;
}
