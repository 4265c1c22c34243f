// The controller base: the frame step, the rival and the sight test.
#include "game/chara/controller/controller.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// Goes to the collision query as its mask; kBlockingKind has the same value but is compared with a
// collider's kind, so the two change independently.
constexpr uint32_t kSightMask = 16;
constexpr int32_t kBlockingKind = 16;

}  // namespace

// Derived controllers replace single steps through the virtual calls and seldom need the whole
// sequence. ReadInput runs on a cleared frame, so it need only set what is pressed. While it runs,
// the aim point is already this frame's, but the sight result and the aim angles are still those
// of the last frame.
void CController::Update() {
    m_previous = m_current;
    m_current = InputFrame{};
    UpdateAim();
    ReadInput();
    m_inSight = CheckLineOfSight();
    // Without an owner there is no position to measure from, so the angles keep their last values.
    if (m_owner == nullptr) return;
    QvVector4 position;
    m_owner->GetWorldPosition(&position);
    QvAngle yaw = 0, pitch = 0;
    Math::DirToYawPitch(m_aimPoint.x - position.x, m_aimPoint.y - position.y,
                        m_aimPoint.z - position.z, &pitch, &yaw);
    m_aimAngles[0] = yaw;
    m_aimAngles[1] = pitch;
}

void CController::Reset() {
    m_current = InputFrame{};
    m_previous = InputFrame{};
    m_aimAngles[0] = m_aimAngles[1] = 0;
    m_aimPoint = {0, 0, 0, 1.0f};
    m_inSight = 0;
}

CZp* CController::GetRival() const {
    if (m_owner == nullptr) return nullptr;
    switch (m_owner->GetSide()) {
        case 0:
            return CCharaMgr::GetRivalChara(1);
        case 1:
        case 2:
            return CCharaMgr::GetRivalChara(0);
        default:
            return nullptr;
    }
}

void CController::UpdateAim() {
    const CZp* rival = GetRival();
    if (rival != nullptr) {
        rival->GetWorldPosition(&m_aimPoint);
    } else if (CCharaMgr::Get() != nullptr) {
        m_aimPoint = *CCharaMgr::GetCharaVector();
    } else {
        m_aimPoint = {0, 0, 0, 1.0f};
    }
}

int32_t CController::CheckLineOfSight() {
    const CZp* rival = GetRival();
    if (rival == nullptr) return 1;
    if (!rival->IsVisibleByFade()) return 0;
    // The owner needs no null check here, because GetRival returns null without one and that case
    // has already left.
    const HyCamera* camera = GetPlayerCamera(m_owner->GetCharaSlot());
    if (camera == nullptr) return 1;
    SCollSegment segment{};
    camera->GetPosition(&segment.a);
    segment.a.w = 1.0f;
    rival->GetWorldPosition(&segment.b);
    SHitResult result{};
    CCollMgr::Collider* collider = nullptr;
    if (CCollMgr::NearestSegmentEx(kSightMask, &segment, &result, &collider) == 0) return 1;
    auto* hit = dynamic_cast<CHitCollider*>(collider);
    int32_t kind = 0;
    // Just the one collider the query hands back is judged. If it is no CHitCollider, has no
    // readable kind or is of another kind, the rival still counts as in sight.
    if (hit != nullptr && CollQuery::GetKind(hit, &kind) != 0 && kind == kBlockingKind) return 0;
    return 1;
}
