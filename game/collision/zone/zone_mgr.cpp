// The zone list.
#include "game/collision/zone/zone_collider.h"

namespace CZoneMgr {

namespace {

// Holds the process-wide zone list and asks every listed zone about a point. Add refuses an owner
// id that is already listed and takes one reference per entry; Remove and RemoveAll give it back
// through OnUnregister.
constexpr uint32_t kGrowStep = 32;

CCollList<CZoneCollider*>& List() {
    // Lives for the whole process; its block is taken on first use.
    static auto* list = new CCollList<CZoneCollider*>(kGrowStep, kGrowStep);
    return *list;
}

// Index of the first listed collider with the owner id, or -1.
int64_t Find(int32_t owner) {
    // The 64-bit answer holds any 32-bit index as well as -1.
    CCollList<CZoneCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list[i]->GetOwner() == owner) return i;
    }
    return -1;
}

}  // namespace

int Add(CZoneCollider* collider) {
    if (collider == nullptr || Find(collider->GetOwner()) >= 0) return 0;
    // The reference is taken before the append and returned if the append fails, so a refused
    // collider ends with no reference from the list.
    collider->OnRegister();
    if (List().Append(collider) == 0) {
        collider->OnUnregister();
        return 0;
    }
    return 1;
}

int Remove(CZoneCollider* collider) {
    if (collider == nullptr) return 0;
    const int64_t i = Find(collider->GetOwner());
    if (i < 0) return 0;
    // The listed collider may be a different object from the argument with the same owner id, so
    // its pointer is saved before the entry goes, and it is the one released.
    CZoneCollider* listed = List()[uint32_t(i)];
    List().Remove(uint32_t(i));
    listed->OnUnregister();
    return 1;
}

int TestAll(const QvVector4* point, CCollList<int32_t>* attributes) {
    int any = 0;
    CCollList<CZoneCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        // Every zone is asked even after a hit, so that each can append its codes.
        if (list[i]->Contains(point, attributes) != 0) any = 1;
    }
    return any;
}

int Count() { return int(List().Count()); }

void RemoveAll() {
    CCollList<CZoneCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) list[i]->OnUnregister();
    list.Clear();
}

}  // namespace CZoneMgr
