// The two ray-target lists.
#include "game/collision/hit_mgr/coll_list.h"
#include "game/collision/ray_target/ray_target.h"

namespace CRayTargetMgr {

namespace {

// Keeps two lists of collider pointers and tests a ray against one of them in the order added. The
// lists take no ownership, so a collider must be removed before it is destroyed, or TestAny and
// Remove would call through a dangling pointer.
constexpr uint32_t kGrowStep = 32;

using List = CCollList<CRayTargetCollider*>;

// List 1 or 2, null for other types. Both live for the whole process.
List* ListOf(int32_t type) {
    // Built on first use and never deleted, so the lists stay usable while other static objects
    // are torn down.
    static auto* one = new List(kGrowStep, kGrowStep);
    static auto* two = new List(kGrowStep, kGrowStep);
    return type == 1 ? one : type == 2 ? two : nullptr;
}

}  // namespace

int Add(int32_t type, CRayTargetCollider* collider) {
    List* list = ListOf(type);
    if (list != nullptr && collider != nullptr) list->Append(collider);
    return 1;
}

int TestAny(int32_t type, const SHitRay* ray) {
    List* list = ListOf(type);
    if (list == nullptr) return 0;
    for (uint32_t i = 0; i < list->Count(); ++i) {
        if ((*list)[i]->TestRay(ray) != 0) return 1;
    }
    return 0;
}

int Remove(int32_t type, CRayTargetCollider* collider) {
    List* list = ListOf(type);
    if (list == nullptr || collider == nullptr) return 0;
    const int32_t owner = collider->GetOwner();
    for (uint32_t i = 0; i < list->Count(); ++i) {
        // Matches by owner id, not by address, so a different collider object with the same id can
        // be the one removed.
        if ((*list)[i]->GetOwner() == owner) {
            list->Remove(i);
            return 1;
        }
    }
    return 0;
}

int Count() { return int(ListOf(1)->Count() + ListOf(2)->Count()); }

int RemoveAll() {
    ListOf(1)->Clear();
    ListOf(2)->Clear();
    return 1;
}

int Create() { return 1; }

int Destroy() { return RemoveAll(); }

}  // namespace CRayTargetMgr
