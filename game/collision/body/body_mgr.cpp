// The program-wide body list.
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/coll_list.h"

namespace CBodyMgr {

namespace {

constexpr uint32_t kGrowStep = 32;

CCollList<CBodyCollider*>& List() {
    // Lives for the whole process; its first block is taken on first use.
    static auto* list = new CCollList<CBodyCollider*>(kGrowStep, kGrowStep);
    return *list;
}

// Linear search by owner id. The 64-bit result leaves room for -1 beside every 32-bit index.
int64_t Find(int32_t owner) {
    CCollList<CBodyCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list[i]->GetOwner() == owner) return i;
    }
    return -1;
}

// -1: every collider; else only those whose group (Get 0) is the value.
bool InGroup(CBodyCollider* collider, int32_t group) {
    if (group < 0) return true;
    SCollExchange e{};
    // A collider that does not answer the group query belongs to no group, so only the tests over
    // all colliders reach it.
    return collider->Get(CBodyCollider::kGetGroup, &e) != 0 && e.value == group;
}

bool SphereOver(int32_t group, const QvVector4* point, float radius, const BodyHitInfo* info) {
    bool any = false;
    CCollList<CBodyCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        // The loop goes on after a hit because each test also writes that body's own hit state.
        // Stopping early would leave later bodies with the result of an earlier test.
        if (InGroup(list[i], group) && list[i]->TestSphere(point, radius, info) != 0) any = true;
    }
    return any;
}

bool MeshOver(int32_t group, CBodyCollider* collider, const BodyHitInfo* info) {
    if (collider == nullptr) return false;
    SCollExchange data{}, pose{};
    // The tested collider must supply both hit data and a pose. A sphere body answers 0 to these
    // codes, so passing one gives false and no listed body is tested.
    if (collider->Get(CBodyCollider::kGetHitData, &data) == 0 ||
        collider->Get(CBodyCollider::kGetPose, &pose) == 0)
        return false;
    const auto* mesh = static_cast<const SHitMesh*>(data.pointer);
    auto* transform = static_cast<SShapeTransform*>(pose.pointer);
    bool any = false;
    CCollList<CBodyCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (InGroup(list[i], group) && list[i]->TestMesh(mesh, transform, info) != 0) any = true;
    }
    return any;
}

}  // namespace

// Refusing an owner id that is already listed keeps the ids unique, which is what lets Remove look
// a collider up by id alone.
bool Add(CBodyCollider* collider) {
    if (collider == nullptr || Find(collider->GetOwner()) >= 0) return false;
    return List().Append(collider) != 0;
}

// The match is by owner id, not by pointer, so the entry dropped is the one with the same id.
bool Remove(CBodyCollider* collider) {
    if (collider == nullptr) return false;
    const int64_t i = Find(collider->GetOwner());
    if (i < 0) return false;
    List().Remove(uint32_t(i));
    return true;
}

bool RemoveAll() {
    List().Clear();
    return true;
}

int32_t Count() { return int32_t(List().Count()); }

int32_t Capacity() { return int32_t(List().Capacity()); }

bool TestAll(const QvVector4* point, float radius, const BodyHitInfo* info) {
    return SphereOver(-1, point, radius, info);
}
bool TestAllGroup0(const QvVector4* point, float radius, const BodyHitInfo* info) {
    return SphereOver(0, point, radius, info);
}
bool TestAllGroup1(const QvVector4* point, float radius, const BodyHitInfo* info) {
    return SphereOver(1, point, radius, info);
}

bool TestMeshAll(CBodyCollider* collider, const BodyHitInfo* info) {
    return MeshOver(-1, collider, info);
}
bool TestMeshGroup0(CBodyCollider* collider, const BodyHitInfo* info) {
    return MeshOver(0, collider, info);
}
bool TestMeshGroup1(CBodyCollider* collider, const BodyHitInfo* info) {
    return MeshOver(1, collider, info);
}

// Each test overwrites the state of the bodies it reaches, but a body that no later test reaches,
// such as one outside the tested group, would keep its old hit without this.
void Update() {
    CCollList<CBodyCollider*>& list = List();
    for (uint32_t i = 0; i < list.Count(); ++i) list[i]->Set(CBodyCollider::kSetClear, nullptr);
}

void Create() { List().Clear(); }
// Only the entries go; the list object stays, so the list can be used again afterwards.
void Destroy() { List().Clear(); }

CBodyCollider* At(int32_t i) {
    if (i < 0 || uint32_t(i) >= List().Count()) return nullptr;
    return List()[uint32_t(i)];
}

}  // namespace CBodyMgr
