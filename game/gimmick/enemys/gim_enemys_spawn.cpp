// The enemy crowd: a member's spawn at a free point of its kind, its first
// motion and facing and its two colliders; its removal.
#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/model/hy_model.h"

namespace {

// Brings members in and takes them out. Spawn claims a free member slot and a free point of the
// wanted kind, chooses a start row of the state table, sets the first motion and facing, and
// registers a hit cylinder and a body sphere. Remove gives the slot and point back for reuse, but
// the number spawned is not lowered, so the kill limit also caps how many members ever appear.
constexpr float kHitLength = 14.0f, kHitRadius = 4.0f;
constexpr float kBodyRadius = 30.0f;
constexpr int32_t kBodyGroup = 1;
constexpr QvAngle kQuarterTurn = 0x4000;

}  // namespace

// Player 0's world position on the ground (Y = 0).
QvVector4 CrowdPlayerGround(const CZp* player) {
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 at{};
    player->LocalToWorld(&at, &origin);
    at.y = 0.0f;
    return at;
}

// The state changes at once, so the motion plays under the flags of the next state. Resetting the
// speed undoes the half speed of the aim motion. Base is left alone, so callers set it themselves.
// An item that is no motion gives null, whose end frame counts as 0.
void CGimEnemys::SetMotion(SCrowdMember& m, int32_t item, int32_t next) {
    m.motion = dynamic_cast<HyMotion*>(DataBank_GetItem(kMotionBank, item));
    m.frame = 0.0f;
    m.speed = 1.0f;
    m.memberState = next;
}

void CGimEnemys::Spawn(int32_t kind, bool start) {
    if (m_spawnedCount >= m_killLimit) return;
    CZp* player = CCharaMgr::GetPlayerChara(0);
    if (player == nullptr) return;
    SCrowdMember* m = nullptr;
    for (SCrowdMember& candidate : m_members) {
        if (candidate.active == 0) {
            m = &candidate;
            break;
        }
    }
    if (m == nullptr) return;
    int32_t free = 0;
    for (int32_t p = 0; p < CROWD_SPAWN_POINT_COUNT; ++p)
        free += kCrowdSpawnPoints[p].kind == kind && m_pointTaken[p] == 0;
    if (free == 0) return;
    // The draw is a rank among the free points. For kind 1 with point 3 taken, a pick of 1 passes
    // point 4 and stops at point 5.
    int32_t pick = int32_t(qvRandomInt(uint32_t(free)));
    int32_t point = 0;
    for (; point < CROWD_SPAWN_POINT_COUNT; ++point) {
        if (kCrowdSpawnPoints[point].kind != kind || m_pointTaken[point] != 0) continue;
        if (pick-- == 0) break;
    }
    const SCrowdSpawnPoint& sp = kCrowdSpawnPoints[point];

    ++m_spawnedCount;
    m_pointTaken[point] = 1;
    m->point = point;
    m->shotTimer = 0.0f;
    m->shotDelay = -1.0f;
    m->active = 1;
    m->seen = 0;
    m->target = m->spawnPos = {sp.x, 0.0f, sp.z, 1.0f};

    QvVector4 at = m->spawnPos;
    // Members placed at the start stand on their point. Later ones of kind 0 walk in from a far
    // corner, kind 1 appears at x -30 in state 8, 9 or 10, and the others walk in from an approach
    // point.
    int32_t row = kind == 0 ? 0 : 1;
    if (!start) {
        if (kind == 0) {
            at = {-300.0f, 0.0f, -300.0f, 1.0f};
            row = 4;
        } else if (kind == 1) {
            at = {-30.0f, 0.0f, sp.z, 1.0f};
            row = 2;
        } else {
            at = kCrowdApproachPoints[sp.approach];
            row = 3;
        }
    }

    const SCrowdEntry* entries = kCrowdStates[row].entries;
    int32_t present = 0;
    while (present < 5 && entries[present].present == 0) ++present;
    const SCrowdEntry& entry = entries[qvRandomInt(uint32_t(present))];
    SetMotion(*m, entry.motion, entry.next);

    QvAngle facing = kQuarterTurn;
    // States 8 to 10 keep the quarter turn, which faces along positive x. Walkers in 6 and 7 face
    // their target, since the walk follows their heading; the rest face the player.
    if (m->memberState < 8 || m->memberState > 10) {
        const bool toPoint = m->memberState == 6 || m->memberState == 7;
        const QvVector4 face = toPoint ? m->spawnPos : CrowdPlayerGround(player);
        facing = qvAtan2(face.x - at.x, face.z - at.z);
    }
    qvMtxTranslateXYZ(&m->root, &kQvMtxIdentity, at.x, at.y, at.z);
    qvMtxRotateY(&m->root, &m->root, facing);
    m->base = m->root;

    CHitCylinderCollider* hit = CHitCylinderCollider::Create(kHitLength, kHitRadius, kHitRadius);
    m->hit = hit;
    if (hit != nullptr) {
        CHitMgr::Add(hit);
        // Kept so that Fire can tell a squad member's collider from other targets.
        m->hitOwner = hit->GetOwner();
        CollQuery::SetPosition(hit, &at);
    }
    const QvVector4 offset{0.0f, 0.0f, 0.0f, 1.0f};
    m->bodyColl = CBodySphere::Create(kBodyRadius, &offset, kBodyGroup);
    if (m->bodyColl != nullptr) {
        CBodyMgr::Add(m->bodyColl);
        m->bodyColl->SetPosition(&at);
    }
    ++m_activeCount;
}

void CGimEnemys::Remove(SCrowdMember& m) {
    if (m_pointTaken != nullptr) m_pointTaken[m.point] = 0;
    m.active = 0;
    ReleaseHitCollAt(&m.hit);
    ReleaseBodyCollAt(&m.bodyColl);
    --m_activeCount;
}
