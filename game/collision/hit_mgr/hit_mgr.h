// The registry of gun-hit colliders and the gun-shot cast: the ray from the
// camera through the aimed pixel, tested against every registered collider
// whose bounding volume it passes, nearest candidates first; the hit is then
// stored in every collider of the hit owner until the late frame hook.
// Main thread only; casts must not nest (one candidate buffer).
#pragma once

#include <cstdint>

#include "game/collision/hit_mgr/coll_list.h"
#include "game/collision/hit_mgr/hit_collider.h"

class HyCamera;
class HyScreen;

// One ray-cast candidate.
struct SHitCandidate {
    uint32_t index;  // registry position when the cast began
    float key;       // projected centre distance along the ray
    CHitCollider* collider;
    uint32_t unused;
};

class CHitMgr {
public:
    // Appends; no duplicate check, no OnRegister. 1, or 0 for null or when
    // the registry cannot grow.
    static int Add(CHitCollider* collider);
    // Removes the first collider with the same owner id (order kept), 1;
    // 0 when there is none. No OnUnregister.
    static int Remove(CHitCollider* collider);
    // OnUnregister once for every distinct registered collider, in registry
    // order, then count 0; answers 1.
    static int RemoveAll();
    static uint32_t Count();
    static CHitCollider* GetCollider(uint32_t index);

    // The ray from the camera's eye through screen point (x, y), cast. The
    // point must lie in [0, w] x [0, h] of the screen mode; a missing screen
    // or camera comes from the current draw context, and without one the
    // answer is 0.
    static int PickScreen(float x, float y, HyScreen* screen, HyCamera* camera, SHitQuery* query,
                          SHitResult* result, CHitCollider** outCollider);
    // The nearest hit among the candidates; on a hit the collider, the
    // result, query flag bit 2 and the query's ray are written, answer 1.
    // A miss (or no query) answers 0 and writes nothing.
    static int RayCast(const SHitRay* ray, SHitQuery* query, SHitResult* result,
                       CHitCollider** outCollider);
    // Set 0 (query, result) to every collider of the given one's owner, Set 1
    // to all others; 1 when at least one matched.
    static int Broadcast(CHitCollider* collider, SHitQuery* query, SHitResult* result);
    // Late frame hook: Set 2 to every collider.
    static void ClearHits();
    // Module hooks: Create does nothing; Destroy forgets every collider.
    static void Create();
    static void Destroy();
    // Debug: two ellipses around the ray's point through (x, y) with the
    // current draw context's screen and camera.
    static void DrawAimMarker(float x, float y);

    // Keys every candidate by the projected distance of its collider's
    // centre (Get 1) along the ray, then sorts ascending by the pivot and
    // partition rule whose order among equal keys decides equal hits.
    static void SortCandidates(CCollList<SHitCandidate>* candidates, const SHitRay* ray);
    // The quicksort alone, over [lo, hi].
    static void SortKeys(SHitCandidate* entries, int32_t lo, int32_t hi);
};
