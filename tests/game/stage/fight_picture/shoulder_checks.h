// Where the camera's eye and the fighters may stand over the shoulder, and
// what may stand between the eye and the rival, read from the stage's
// collision lists: the ground (1), the gimmicks' walls (2), the stage's walls
// (4), its floors (8) and the gimmicks' sight shapes (16: the Hong Kong
// signs, the crates, the pumps), each the extent of what the stage draws
// there.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"

namespace ShoulderChecks {

// Everything the player cannot see past.
constexpr uint32_t kSolidLists = 1 | 2 | 4 | 8 | 16;

inline float Distance(const QvVector4& a, const QvVector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The point lies under a floor or inside a collider of the lists: a ray
// straight up meets a surface from behind before one from the front (*surface:
// that surface's height).
inline bool Inside(uint32_t lists, const QvVector4& p, float* surface) {
    const SHitRay up{QvVector4{p.x, p.y, p.z, 1.0f}, QvVector4{0.0f, 1.0f, 0.0f, 0.0f}};
    SHitResult back{}, front{};
    const bool behind = CCollMgr::NearestRayBack(lists, &up, &back) != 0;
    const bool before = CCollMgr::NearestRay(lists, &up, &front) != 0;
    if (!behind || (before && !(back.point.y < front.point.y))) return false;
    *surface = back.point.y;
    return true;
}

inline QvVector4 PartPoint(const CZp* chara, int32_t part) {
    QvMatrix m;
    chara->GetPartMatrix(&m, part);
    return QvVector4{m.m[12], m.m[13], m.m[14], 1.0f};
}

// A fault when the fighter's legs (3 above his feet), chest or head stand
// inside a collider of the walls or the gimmicks' shapes (a fighter standing
// in a sign or a crate, the box drawn through his body); empty otherwise.
inline std::string BodyInsideFault(const CZp* chara, const char* who) {
    constexpr uint32_t kShapes = 2 | 4 | 16;
    QvVector4 feet;
    chara->GetWorldPosition(&feet);
    const QvVector4 legs{feet.x, feet.y + 3.0f, feet.z, 1.0f};
    const std::pair<QvVector4, const char*> points[] = {
        {legs, "legs"}, {PartPoint(chara, 0), "chest"}, {PartPoint(chara, 2), "head"}};
    for (const auto& [at, part] : points) {
        float surface = 0.0f;
        if (!Inside(kShapes, at, &surface)) continue;
        char text[200];
        std::snprintf(text, sizeof text, "%s %s (%.1f %.1f %.1f) inside a collider (its top at %.1f)", who, part,
                      at.x, at.y, at.z, surface);
        return text;
    }
    return {};
}

// A fault when something of the lists stands between the eye and the
// rival's chest on the player's half of the way (on the rival's half it is
// his cover, which may hide him); empty otherwise.
inline std::string SightFault(const QvVector4& eye, const QvVector4& chest) {
    const SCollSegment line{QvVector4{eye.x, eye.y, eye.z, 1.0f}, QvVector4{chest.x, chest.y, chest.z, 1.0f}};
    SHitResult hit{};
    if (CCollMgr::NearestSegment(kSolidLists, &line, &hit) == 0) return {};
    const float fromRival = Distance(hit.point, chest);
    if (fromRival <= Distance(hit.point, eye)) return {};
    char text[240];
    std::snprintf(text, sizeof text,
                  "a collider at (%.1f %.1f %.1f), %.1f from the eye and %.1f from the rival, hides his chest",
                  hit.point.x, hit.point.y, hit.point.z, Distance(hit.point, eye), fromRival);
    return text;
}

}  // namespace ShoulderChecks
