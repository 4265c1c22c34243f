// The gimmick's four colliders: made from items of its data bank, listed,
// moved with the gimmick and released.
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

// Builds each collider from a bank item, hands it to the manager that tests it, and later takes it
// out again and deletes it. Wall and sight colliders share one pair of helpers and differ only in
// their list number, which must be the same for adding and removing. Hit and body colliders go to
// CHitMgr and CBodyMgr instead. The loaders place a collider by m_pos alone, so its rotation comes
// from UpdateParts once m_matrix is built.
constexpr uint32_t kWallList = 2;
constexpr uint32_t kSightList = 16;

CCollMgr::Collider* MakeStageCollider(int32_t bank, int32_t item, const QvVector4* at, int32_t userValue,
                                      uint32_t list) {
    CCollMgr::Collider* c = CCollMgr::NearestCollider::CreateFromBank(bank, item);
    if (c == nullptr) return nullptr;
    c->SetPosition(at);
    CollQuery::SetUserValue(c, userValue);
    CCollMgr::Add(list, c);
    return c;
}

// The collider leaves the list before it is deleted, so the list is not left with a pointer to
// freed memory. Nulling the slot makes a second release do nothing.
void ReleaseStage(CCollMgr::Collider** c, uint32_t list) {
    if (*c == nullptr) return;
    CCollMgr::Remove(list, *c);
    delete *c;
    *c = nullptr;
}

}  // namespace

// Leaves *out as it was when the bank yields no collider. Otherwise *out is set before the manager
// answers, so the gimmick owns the collider and must release it even if Add reports failure.
int CGimBase::LoadHitCollTo(int32_t item, CHitCollider** out) {
    CHitMeshCollider* c = CHitMeshNearestCollider::CreateFromBank(m_bank, item);
    if (c == nullptr) return 0;
    *out = c;
    c->SetPosition(&m_pos);
    return CHitMgr::Add(c);
}

int CGimBase::LoadBodyCollATo(int32_t item, CBodyCollider** out) {
    CBodyCollider* c = CBodyMesh::CreateFromBank(m_bank, item);
    if (c == nullptr) return 0;
    *out = c;
    c->SetPosition(&m_pos);
    return CBodyMgr::Add(c) ? 1 : 0;
}

int CGimBase::LoadBodyCollBTo(int32_t item, CBodyCollider** out) {
    CBodyCollider* c = CBodyBounds::CreateFromBank(m_bank, item);
    if (c == nullptr) return 0;
    *out = c;
    c->SetPosition(&m_pos);
    return CBodyMgr::Add(c) ? 1 : 0;
}

// A negative item means no collider and leaves *out alone, while a failed creation writes null to
// it. An older pointer in *out would be overwritten without release, so the slot must be empty.
void CGimBase::LoadWallCollTo(int32_t item, CCollMgr::Collider** out, int32_t userValue) {
    if (item < 0) return;
    *out = MakeStageCollider(m_bank, item, &m_pos, userValue, kWallList);
}

void CGimBase::LoadSightCollTo(int32_t item, CCollMgr::Collider** out, int32_t userValue) {
    if (item < 0) return;
    *out = MakeStageCollider(m_bank, item, &m_pos, userValue, kSightList);
}

void CGimBase::ReleaseHitCollAt(CHitCollider** c) {
    if (*c == nullptr) return;
    CHitMgr::Remove(*c);
    delete *c;
    *c = nullptr;
}

void CGimBase::ReleaseBodyCollAt(CBodyCollider** c) {
    if (*c == nullptr) return;
    CBodyMgr::Remove(*c);
    delete *c;
    *c = nullptr;
}

void CGimBase::ReleaseWallCollAt(CCollMgr::Collider** c) { ReleaseStage(c, kWallList); }

void CGimBase::ReleaseSightCollAt(CCollMgr::Collider** c) { ReleaseStage(c, kSightList); }

void CGimBase::ReleaseAll() {
    ReleaseHitColl();
    ReleaseBodyColl();
    ReleaseWallColl();
    ReleaseSightColl();
}

// The position is the translation held in the matrix, not m_pos, so the colliders follow any
// offset built into it. Rebuild m_matrix before calling this, or they keep last frame's pose.
void CGimBase::UpdateParts() {
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    QvQuaternion turn;
    qvQuatFromMatrix(&turn, &m_matrix);
    if (m_wallColl != nullptr) {
        m_wallColl->SetPosition(&at);
        m_wallColl->SetRotation(&turn);
    }
    if (m_sightColl != nullptr) {
        m_sightColl->SetPosition(&at);
        m_sightColl->SetRotation(&turn);
    }
    if (m_hitColl != nullptr) {
        CollQuery::SetPosition(m_hitColl, &at);
        CollQuery::SetRotation(m_hitColl, &turn);
    }
    if (m_bodyColl != nullptr) {
        m_bodyColl->SetPosition(&at);
        m_bodyColl->SetRotation(&turn);
    }
}
