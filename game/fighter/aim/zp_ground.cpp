// Gravity, velocity, ground damping and the ground and wall probe of a
// fighting character.
#include <algorithm>
#include <cmath>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"
#include "graphics/lib/math/qv_angle.h"

namespace {

constexpr float kGravityStep = 0.027222222f;
constexpr float kGroundDamping = -0.1f;
constexpr float kDampingFloor = 0.01f;
constexpr uint32_t kGroundQueryFlags = 17;
constexpr uint32_t kProbeList = 3;
constexpr int32_t kSteepAngle = 0x3000;
constexpr float kSidePush = 0.1f;
constexpr int32_t kProbeSpheres = 16;
// Both ground queries start this far above where the character stood. On a
// floor that moves (the ship's rocking deck rises up to about 0.8 a frame)
// he and the floor carrying him agree only to rounding, or lag a frame
// behind it while an event holds him in the world frame: a query starting a
// hair under the one-sided deck missed it and dropped him through.
constexpr float kProbeLift = 1.0f;


float ProbeHorizontalLength(const QvVector4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

bool CZp::IsSteepContact(const QvVector4* normal) {
    return ProbeHorizontalLength(*normal) > qvSin(kSteepAngle);
}

bool CZp::AcceptsContact(const QvVector4* normal) const {
    const float y = std::fabs(normal->y);
    return (m_wallCollision != 0 || y > 0.5f) && (m_floorCollision != 0 || y < 0.5f);
}

void CZp::Gravity() {
    if (m_gravity != 0 && (m_onGround == 0 || GetActionState() == ZpAction::SlideLoop)) {
        const float step = ZpFrameAdvance();
        m_velocity.y -= kGravityStep * step * step;
    } else {
        m_velocity.y = 0.0f;
    }
}

void CZp::ApplyVelocity() {
    const float step = ZpFrameAdvance();
    QvVector4 world;
    GetWorldPosition(&world);
    world.x += m_velocity.x * step;
    world.y += m_velocity.y * step;
    world.z += m_velocity.z * step;
    SetWorldPosition(world);
}

void CZp::SetWorldPosition(const QvVector4& world) {
    QvMatrix inverse;
    qvMtxInverse(&inverse, CCharaMgr::GetCharaMatrix(m_frameIndex));
    QvVector4 local;
    qvMtxTransformPoint(&local, &inverse, &world);
    SetLocalPosition(local);
}

void CZp::GroundDamping() {
    if (m_onGround == 0) return;
    QvVector4 horizontal{m_velocity.x, 0.0f, m_velocity.z, 0.0f};
    const float amount = (ProbeHorizontalLength(horizontal) + kDampingFloor) * kGroundDamping * ZpFrameAdvance();
    Vec3::MoveTowardsOrigin(&horizontal, amount);
    m_velocity.x = horizontal.x;
    m_velocity.z = horizontal.z;
}

void CZp::UpdateTurn() { GroundProbe(); }

void CZp::GroundProbe() {
    m_onGround = 0;
    m_wallContact = 0;
    QvVector4 position;
    GetWorldPosition(&position);

    const int32_t id = GetActionState();
    const bool flat = (GetAttributes() & ZpAction::kAttrBaseStance) || (IsMoving() && m_moveMode == 1) ||
                      id == ZpAction::SlideLoop;
    float h = flat ? 0.0f : m_player.GetRootHeight();
    const ZpContactPoint* points = nullptr;
    const int32_t count = std::min(GetContactPoints(&points), kProbeSpheres);
    for (int32_t i = 0; points != nullptr && i < count; ++i) {
        QvVector4 centre;
        GetBonePoint(&centre, points[i].node, &points[i].offset);
        h = std::max(h, position.y - centre.y);
    }

    if (KeepsOnGround()) {
        QvVector4 ground, normal;
        const QvVector4 from{position.x, position.y + kProbeLift, position.z, 1.0f};
        if (CCollMgr::GroundProbe(&from, &ground, &normal, kGroundQueryFlags) != 0) {
            position.y = ground.y;
            SetWorldPosition(position);
            m_onGround = 1;
        }
    } else {
        const QvVector4 last{m_lastWorldPos.x, m_lastWorldPos.y + kProbeLift, m_lastWorldPos.z, 1.0f};
        SCollSegment segment{last, {position.x, position.y - h, position.z, 1.0f}};
        SHitResult hit{};
        CCollMgr::Collider* collider = nullptr;
        if (CCollMgr::NearestSegmentEx(kProbeList, &segment, &hit, &collider) != 0) {
            QvVector4 normal = hit.normal;
            if ((hit.hit & 1) == 0) normal = {-normal.x, -normal.y, -normal.z, normal.w};
            if (AcceptsContact(&normal) && !IsSteepContact(&normal)) {
                m_onGround = 1;
                if (id != ZpAction::SideStep && !IsSliding()) {
                    position.y = hit.point.y + h;
                    SetWorldPosition(position);
                }
            }
        }
    }
    WallPush(points, count);
}

bool CZp::ProbesSphere(int32_t sphere) const {
    const int32_t id = GetActionState();
    if (sphere == 12 || sphere == 13) {
        if (id == ZpAction::Step) return true;
        const bool excluded = id == ZpAction::GoOffStart || id == ZpAction::JumpAttack ||
                              id == ZpAction::CounterAttack ||
                              (id >= ZpAction::SlideStart && id <= ZpAction::SlideEnd);
        return !excluded && !(GetAttributes() & ZpAction::kAttrBaseStance) && !IsMoving() && !IsQuickZoom();
    }
    if (sphere == 14 || sphere == 15) return id != ZpAction::BaseAppear;
    return true;
}

// Each probe sphere is tested along the segment from the body's axis at its
// height out to its far side; a contact moves the character back by the
// part of the segment beyond it.
void CZp::WallPush(const ZpContactPoint* points, int32_t count) {
    if (m_probeSkip != 0 || GetActionState() == ZpAction::SlideStart) return;
    for (int32_t i = 0; points != nullptr && i < count; ++i) {
        if (!ProbesSphere(i)) continue;
        QvVector4 position;
        GetWorldPosition(&position);
        QvVector4 centre;
        GetBonePoint(&centre, points[i].node, &points[i].offset);
        const QvVector4 axis{position.x, centre.y, position.z, 1.0f};
        QvVector4 out{centre.x - axis.x, 0.0f, centre.z - axis.z, 0.0f};
        const float length = ProbeHorizontalLength(out);
        if (!(length > 1e-4f)) continue;
        const float reach = (length + std::fabs(points[i].offset.w)) / length;
        SCollSegment segment{axis, {axis.x + out.x * reach, centre.y, axis.z + out.z * reach, 1.0f}};
        SHitResult hit{};
        CCollMgr::Collider* collider = nullptr;
        if (CCollMgr::NearestSegmentEx(kProbeList, &segment, &hit, &collider) == 0) continue;
        QvVector4 normal = hit.normal;
        if ((hit.hit & 1) == 0) normal = {-normal.x, -normal.y, -normal.z, normal.w};
        if (!AcceptsContact(&normal)) continue;
        // Out of a wall only: a sphere on the floor (a fighter lying there)
        // is the ground step's, not pushed along the floor.
        if (!IsSteepContact(&normal)) continue;
        position.x += hit.point.x - segment.b.x;
        position.z += hit.point.z - segment.b.z;
        m_wallContact = 1;
        if (IsMoving()) {
            // The normal turned a quarter turn towards the cover side.
            const float turn = m_coverSideCopy == 1 ? 1.0f : -1.0f;
            position.x += kSidePush * normal.z * turn;
            position.z -= kSidePush * normal.x * turn;
        }
        SetWorldPosition(position);
    }
}
