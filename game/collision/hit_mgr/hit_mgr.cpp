// The gun-hit registry, the cast and the delivery of hits.
#include "game/collision/hit_mgr/hit_mgr.h"

#include <cmath>
#include <unordered_set>

#include "framework/app/screen_mode.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

using namespace Vec4Ops;

// The list is built on first use, so registration does not depend on the initialisation order of
// other globals. It holds bare pointers: a collider must be removed before it dies, or later casts
// will call into it.
CCollList<CHitCollider*>& Registry() {
    static CCollList<CHitCollider*> registry(32, 32);
    return registry;
}

// One list serves every cast and keeps its block between them, so a cast allocates only when it
// outgrows the capacity. A collider must therefore not start another cast while it is being
// tested, as that would clear the list being walked.
CCollList<SHitCandidate>& Candidates() {
    static CCollList<SHitCandidate> candidates(1024, 1024);
    return candidates;
}

bool Filtered(CHitCollider* c, const SHitQuery* query) {
    if ((query->flags & SHitQuery::kSkipOwner) != 0 && query->ownerId != 0 &&
        c->GetOwner() == query->ownerId) {
        return true;
    }
    if ((query->flags & SHitQuery::kSkipKind) != 0) {
        SCollExchange x = {};
        // A collider that does not answer the kind query with 1 is kept, whatever the query's kind
        // is.
        if (c->Get(0, &x) == 1 && x.value == int32_t(query->kind)) return true;
    }
    return false;
}

}  // namespace

// Duplicates are not looked for, so a collider added twice is tested and told twice. Returns 0 for
// null or when the list cannot grow.
int CHitMgr::Add(CHitCollider* collider) {
    return collider != nullptr ? Registry().Append(collider) : 0;
}

// Matches by owner id and not by pointer: the first entry with the same owner goes, one per call,
// and the others keep their order.
int CHitMgr::Remove(CHitCollider* collider) {
    if (collider == nullptr) return 0;
    CCollList<CHitCollider*>& registry = Registry();
    const int32_t owner = collider->GetOwner();
    for (uint32_t i = 0; i < registry.Count(); ++i) {
        if (registry[i]->GetOwner() == owner) {
            registry.Remove(i);
            return 1;
        }
    }
    return 0;
}

int CHitMgr::RemoveAll() {
    CCollList<CHitCollider*>& registry = Registry();
    // A collider added twice is told (and so deleted) once.
    std::unordered_set<CHitCollider*> told;
    for (uint32_t i = 0; i < registry.Count(); ++i) {
        // The set compares pointer values only, so a repeated entry whose collider is already
        // deleted is never dereferenced.
        if (told.insert(registry[i]).second) registry[i]->OnUnregister();
    }
    registry.Clear();
    return 1;
}

uint32_t CHitMgr::Count() { return Registry().Count(); }

CHitCollider* CHitMgr::GetCollider(uint32_t index) {
    return index < Registry().Count() ? Registry()[index] : nullptr;
}

int CHitMgr::PickScreen(float x, float y, HyScreen* screen, HyCamera* camera, SHitQuery* query,
                        SHitResult* result, CHitCollider** outCollider) {
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    // Both borders count as on the screen; the negated form also turns away NaN coordinates.
    if (!(x >= 0.0f && x <= float(w) && y >= 0.0f && y <= float(h))) return 0;
    // The current context only fills in what the caller left null, so a caller passing both works
    // without any context.
    if (HyDrawContext* context = HyDrawContextGetCurrent(); context != nullptr) {
        if (screen == nullptr) screen = context->GetScreen();
        if (camera == nullptr) camera = context->GetCamera();
    }
    if (screen == nullptr || camera == nullptr) return 0;
    SHitRay ray;
    QvVector4 point;
    Camera::ScreenRay(&point, &ray.direction, x, y, screen, camera);
    // Only the direction is kept from ScreenRay; the cast starts at the camera's position, and hit
    // distances are measured from there.
    camera->GetPosition(&ray.origin);
    return RayCast(&ray, query, result, outCollider);
}

// Collects the colliders whose bounds the ray passes, sorts them by distance along the ray, then
// tests them exactly and keeps the closest hit. On a miss the result, collider and query are left
// as they were.
int CHitMgr::RayCast(const SHitRay* ray, SHitQuery* query, SHitResult* result,
                     CHitCollider** outCollider) {
    if (ray == nullptr || query == nullptr) return 0;
    CCollList<CHitCollider*>& registry = Registry();
    CCollList<SHitCandidate>& candidates = Candidates();
    candidates.Clear();
    for (uint32_t i = 0; i < registry.Count(); ++i) {
        if (registry[i]->PreTest(ray) != 0) candidates.Append({i, 0.0f, registry[i], 0});
    }
    SortCandidates(&candidates, ray);

    bool found = false;
    uint32_t bestIndex = 0;
    float bestDistance = 0.0f;
    QvVector4 bestCentre = {};
    float bestRadius = 0.0f;
    for (uint32_t n = 0; n < candidates.Count(); ++n) {
        const SHitCandidate& c = candidates[n];
        if (Filtered(c.collider, query)) continue;
        // Once there is a hit, a later candidate gets the costly exact test only if it touches the
        // bounding sphere reported with the best hit. This leans on the sort having put nearer
        // centres first.
        if (found && c.collider->BoundTest(&bestCentre, bestRadius) == 0) continue;
        SHitResult local;
        if (c.collider->RayTest(ray, query, &local) == 0) continue;
        const float distance = Distance(local.point, ray->origin);
        // Sort order follows the colliders' centres, not their surfaces, so a later candidate can
        // still be hit closer and distances must be compared. Equal distances keep the earlier
        // hit.
        if (found && !(distance < bestDistance)) continue;
        found = true;
        bestIndex = c.index;
        bestDistance = distance;
        bestCentre = local.boundingCentre;
        bestRadius = local.boundingRadius;
        if (result != nullptr) *result = local;
    }
    if (!found) return 0;
    if (outCollider != nullptr) *outCollider = registry[bestIndex];
    query->flags |= SHitQuery::kHasRay;
    query->origin = ray->origin;
    query->direction = ray->direction;
    return 1;
}

void CHitMgr::SortCandidates(CCollList<SHitCandidate>* candidates, const SHitRay* ray) {
    const uint32_t count = candidates->Count();
    if (count < 2) return;
    for (uint32_t n = 0; n < count; ++n) {
        SHitCandidate& c = (*candidates)[n];
        SCollExchange x = {};
        if (c.collider->Get(1, &x) == 1) {
            // The key is the centre's distance along the ray: from the origin towards (0, 0, -1),
            // a centre at (1, 0, -8) gets 8, and one behind the origin gets a negative key.
            // Colliders that report no centre keep the key 0.
            c.key = Dot(ray->direction, Sub(x.vector, ray->origin));
        }
    }
    SortKeys(candidates->Data(), 0, int32_t(count) - 1);
}

// Quicksort of a[lo..hi] into ascending keys, both ends included. Equal keys may change their
// order.
void CHitMgr::SortKeys(SHitCandidate* a, int32_t lo, int32_t hi) {
    while (lo < hi) {
        // Pivot: the larger of key[lo] and the first key after it that differs.
        int32_t k = lo + 1;
        while (k <= hi && a[k].key == a[lo].key) ++k;
        // No differing key was found, so the range is already in order.
        if (k > hi) return;
        // Taking the larger of two different keys guarantees one key below the pivot and one not
        // below it, so both parts shrink. Keys 3, 3, 1, 5 give pivot 3 and split into 1 and 3, 3,
        // 5.
        const float pivot = a[k].key > a[lo].key ? a[k].key : a[lo].key;
        int32_t i = lo, j = hi;
        while (i <= j) {
            while (i <= hi && a[i].key < pivot) ++i;
            while (j >= lo && a[j].key >= pivot) --j;
            if (i <= j) {
                const SHitCandidate t = a[i];
                a[i] = a[j];
                a[j] = t;
                ++i;
                --j;
            }
        }
        // Only keys that do not compare (NaN) can leave a side empty.
        if (i <= lo || i > hi) return;
        // The smaller part recursively, the larger one in the loop.
        if (i - lo < hi - i + 1) {
            // Recursing only into the part that is at most half the range bounds the depth by the
            // logarithm of the count, about 10 levels for 1024 candidates.
            SortKeys(a, lo, i - 1);
            lo = i;
        } else {
            SortKeys(a, i, hi);
            hi = i - 1;
        }
    }
}

// Tells the whole registry about a shot: colliders sharing the hit collider's owner get code 0,
// the others code 1. A null collider means a miss, so everyone gets code 1 and the answer is 0.
// All calls share one record, so a change made by one collider is seen by the next.
int CHitMgr::Broadcast(CHitCollider* collider, SHitQuery* query, SHitResult* result) {
    CCollList<CHitCollider*>& registry = Registry();
    SCollExchange x = {};
    x.pointer = query;
    x.pointer2 = result;
    const int32_t owner = collider != nullptr ? collider->GetOwner() : 0;
    int matched = 0;
    for (uint32_t i = 0; i < registry.Count(); ++i) {
        CHitCollider* c = registry[i];
        if (collider != nullptr && c->GetOwner() == owner) {
            c->Set(0, &x);
            matched = 1;
        } else {
            c->Set(1, &x);
        }
    }
    return matched;
}

void CHitMgr::ClearHits() {
    CCollList<CHitCollider*>& registry = Registry();
    // Code 2 comes without a record, so its handlers must not read one.
    for (uint32_t i = 0; i < registry.Count(); ++i) registry[i]->Set(2, nullptr);
}

void CHitMgr::Create() {}

// Forgets the entries without calling OnUnregister, unlike RemoveAll; the list keeps its block.
void CHitMgr::Destroy() { Registry().Clear(); }
