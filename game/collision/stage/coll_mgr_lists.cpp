// The five stage collision lists and their queries.
#include <algorithm>
#include <vector>

#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_mgr/coll_list.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "game/collision/stage/coll_mgr.h"

namespace CCollMgr {

namespace {

// Keeps stage colliders in five pointer lists and answers overlap, nearest-hit and ground queries
// over the lists a mask selects. A collider may sit in several lists at once. The segment and ray
// queries hand a small per-collider callback to Any or Nearest, which walk the selected lists in
// ascending order, and GroundProbe is built on the nearest-ray queries. Add and Remove change list
// entries only; RemoveAll, which Destroy also uses, empties lists and then calls OnUnregister on
// what they held.
constexpr uint32_t kGrowStep = 32;
constexpr int kLists = 5;

using List = CCollList<Collider*>;

// List k holds mask bit 1 << k. They live for the whole process.
List& ListAt(int k) {
    // The array is built on the first call, so using a list never depends on the order in which
    // static objects are initialised.
    static List* lists[kLists] = {
        new List(kGrowStep, kGrowStep), new List(kGrowStep, kGrowStep),
        new List(kGrowStep, kGrowStep), new List(kGrowStep, kGrowStep),
        new List(kGrowStep, kGrowStep)};
    return *lists[k];
}

// The shift binds tighter than the &, so a mask of 5 selects lists 0 and 2. Callers pass k below
// kLists, so higher mask bits have no effect.
bool Selected(uint32_t mask, int k) { return (mask >> k & 1u) != 0; }

// After a removal i stays put, because the next entry has moved into that place and must be tested
// too. The matchers are captureless lambdas passed as plain function pointers, so what they
// compare against travels through key.
void RemoveWhere(List& list, bool (*match)(Collider*, const void*), const void* key) {
    for (uint32_t i = 0; i < list.Count();) {
        if (match(list[i], key)) {
            list.Remove(i);
        } else {
            ++i;
        }
    }
}

// The caller's result doubles as scratch space for each hit call, and the best one so far is saved
// in kept. When 0 is answered, out is untouched, but result may have been written by the calls.
template <class HitSlot, class Query>
int Nearest(uint32_t mask, const Query* query, const QvVector4& from, SHitResult* result,
            Collider** out, HitSlot hit) {
    // A negative best means no hit yet; real distances are never below 0.
    float best = -1.0f;
    SHitResult kept{};
    Collider* keptCollider = nullptr;
    for (int k = 0; k < kLists; ++k) {
        if (!Selected(mask, k)) continue;
        List& list = ListAt(k);
        for (uint32_t i = 0; i < list.Count(); ++i) {
            if (hit(list[i], query, result) == 0) continue;
            const float d = Vec4Ops::Distance(result->point, from);
            // The strict comparison keeps the first of equally near hits: distances 4, 2, 2 leave
            // the second collider chosen.
            if (best < 0.0f || d < best) {
                best = d;
                kept = *result;
                keptCollider = list[i];
            }
        }
    }
    // The hit tested last need not be the nearest, so the saved one is put back into result before
    // answering 1.
    if (keptCollider == nullptr) return 0;
    *result = kept;
    if (out != nullptr) *out = keptCollider;
    return 1;
}

template <class TestSlot, class Query>
int Any(uint32_t mask, const Query* query, TestSlot test) {
    int any = 0;
    for (int k = 0; k < kLists; ++k) {
        if (!Selected(mask, k)) continue;
        List& list = ListAt(k);
        for (uint32_t i = 0; i < list.Count(); ++i) {
            if (test(list[i], query) != 0) {
                any = 1;
                // This ends the current list only; the later selected lists are still walked.
                break;
            }
        }
    }
    return any;
}

}  // namespace

// A mask of 3 appends the collider to lists 0 and 1. Duplicates are not looked for, so adding it
// twice to one list makes two entries.
void Add(uint32_t mask, Collider* collider) {
    if (collider == nullptr) return;
    for (int k = 0; k < kLists; ++k) {
        if (Selected(mask, k)) ListAt(k).Append(collider);
    }
}

// Matching is by owner id and not by pointer, so every collider with the same owner leaves the
// selected lists, not just the one passed.
void Remove(uint32_t mask, Collider* collider) {
    if (collider == nullptr) return;
    const int32_t owner = collider->GetOwner();
    for (int k = 0; k < kLists; ++k) {
        if (!Selected(mask, k)) continue;
        RemoveWhere(
            ListAt(k),
            [](Collider* c, const void* key) { return c->GetOwner() == *static_cast<const int32_t*>(key); },
            &owner);
    }
}

// Works in stages: gather the pointers and clear the selected lists, drop duplicates, purge the
// other lists, and only then notify the colliders.
void RemoveAll(uint32_t mask) {
    std::vector<Collider*> doomed;
    for (int k = 0; k < kLists; ++k) {
        if (!Selected(mask, k)) continue;
        List& list = ListAt(k);
        for (uint32_t i = 0; i < list.Count(); ++i) doomed.push_back(list[i]);
        list.Clear();
    }
    // Sorting puts equal pointers side by side for std::unique and gives the binary search below
    // its order. A collider held in lists 0 and 2 therefore gets one OnUnregister, not two.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (doomed.empty()) return;
    // A deleted collider must not stay behind in a list the mask left alone.
    for (int k = 0; k < kLists; ++k) {
        RemoveWhere(
            ListAt(k),
            [](Collider* c, const void* key) {
                const auto* set = static_cast<const std::vector<Collider*>*>(key);
                return std::binary_search(set->begin(), set->end(), c);
            },
            &doomed);
    }
    for (Collider* c : doomed) c->OnUnregister();
}

// Takes exactly one list bit: 4 counts list 2, while a combination such as 3 matches no list and
// answers 0.
int32_t Count(uint32_t bit) {
    for (int k = 0; k < kLists; ++k) {
        if (bit == (1u << k)) return int32_t(ListAt(k).Count());
    }
    return 0;
}

void Create() {}

// 31 is binary 11111, all five lists. The list objects themselves remain, so Add works again
// afterwards.
void Destroy() { RemoveAll(31); }

int AnySegment(uint32_t mask, const SCollSegment* segment) {
    return Any(mask, segment, [](Collider* c, const SCollSegment* s) { return c->TestSegment(s); });
}
int AnyRay(uint32_t mask, const SHitRay* ray) {
    return Any(mask, ray, [](Collider* c, const SHitRay* r) { return c->TestRay(r); });
}
int AnyRayBack(uint32_t mask, const SHitRay* ray) {
    return Any(mask, ray, [](Collider* c, const SHitRay* r) { return c->TestRayBack(r); });
}

int NearestSegment(uint32_t mask, const SCollSegment* segment, SHitResult* result) {
    return NearestSegmentEx(mask, segment, result, nullptr);
}
// Nearness is measured from the segment's point a, so swapping its ends can change which collider
// wins.
int NearestSegmentEx(uint32_t mask, const SCollSegment* segment, SHitResult* result,
                     Collider** collider) {
    return Nearest(mask, segment, segment->a, result, collider,
                   [](Collider* c, const SCollSegment* s, SHitResult* r) { return c->HitSegment(s, r); });
}
int NearestRay(uint32_t mask, const SHitRay* ray, SHitResult* result) {
    return NearestRayEx(mask, ray, result, nullptr);
}
int NearestRayEx(uint32_t mask, const SHitRay* ray, SHitResult* result, Collider** collider) {
    return Nearest(mask, ray, ray->origin, result, collider,
                   [](Collider* c, const SHitRay* r, SHitResult* out) { return c->HitRay(r, out); });
}
int NearestRayBack(uint32_t mask, const SHitRay* ray, SHitResult* result) {
    return Nearest(mask, ray, ray->origin, result, nullptr,
                   [](Collider* c, const SHitRay* r, SHitResult* out) { return c->HitRayBack(r, out); });
}

int GroundProbe(const QvVector4* point, QvVector4* outPoint, QvVector4* outNormal,
                uint32_t flags) {
    // 3 is bits 0 and 1, so only lists 0 and 1 count as ground.
    constexpr uint32_t kGroundLists = 3;
    SHitResult down{}, up{};
    int downHit = 0, upHit = 0;
    if (flags & 1u) {
        const SHitRay ray = {*point, {0, -1.0f, 0, 1.0f}};
        downHit = NearestRay(kGroundLists, &ray, &down);
    }
    if (flags & 2u) {
        const SHitRay ray = {*point, {0, 1.0f, 0, 1.0f}};
        upHit = NearestRayBack(kGroundLists, &ray, &up);
    }
    const SHitResult* chosen = nullptr;
    if (downHit && upHit) {
        // With hits both ways the lower one wins unless bit 8 is set and bit 4 is clear: flags 11
        // pick the upper hit, flags 3 or 15 the lower.
        chosen = ((flags & 8u) && !(flags & 4u)) ? &up : &down;
    } else if (downHit) {
        chosen = &down;
    } else if (upHit) {
        chosen = &up;
    }
    if (chosen != nullptr) {
        if (outPoint != nullptr) *outPoint = chosen->point;
        if (outNormal != nullptr) *outNormal = chosen->normal;
        return 1;
    }
    // Bit 16 turns a miss into a flat floor at height 0 under the point, still answering 1, so
    // with that bit a 1 does not prove that a collider was hit. Here w of both outputs keeps the
    // caller's value.
    if (!(flags & 16u)) return 0;
    if (outPoint != nullptr) {
        outPoint->x = point->x;
        outPoint->y = 0.0f;
        outPoint->z = point->z;
    }
    if (outNormal != nullptr) {
        outNormal->x = 0.0f;
        outNormal->y = 1.0f;
        outNormal->z = 0.0f;
    }
    return 1;
}

int ScreenRay(QvVector4* point, QvVector4* direction, float sx, float sy, const HyScreen* screen,
              HyCamera* camera) {
    return Camera::ScreenRay(point, direction, sx, sy, screen, camera);
}

}  // namespace CCollMgr
