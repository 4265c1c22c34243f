// The trail of a shot that hit: by default a one-shot model effect (type 2)
// from the hand's gun to the target; type 6 puts an impact effect of its
// motion bank at the target first and draws its own trail (type 6).
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/types/zp_types.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/model_fx/model_fx2.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

constexpr int32_t kCommonBank = 161;
constexpr int32_t kZp07Bank = 139;  // "ch2_zp07"

// The trail from the hand's gun (the node of body part 14 right, 13 left) to
// the target, when the hand holds one.
void ZpShotTrail(const CZp& zp, int32_t hand, const QvVector4& target, int32_t bank, int32_t type) {
    if (zp.GetAttachment(hand) == nullptr) return;
    QvMatrix muzzle;
    zp.GetBoneWorldMatrix(&muzzle, zp.GetPartBone(hand == 0 ? 14 : 13));
    TModelFx2::Create(CCharaMgr::GetCharaParent(), {&target, &muzzle, bank, type});
}

}  // namespace

void CZp::SetAttachment(int32_t index, MlTask* task) {
    if (index == 0 || index == 1) m_parts[index] = task;
}

void CZp::DropAttachment(int32_t index, MlTask* task) {
    if ((index == 0 || index == 1) && m_parts[index] == task) m_parts[index] = nullptr;
}

void CZp::ClearAttachments() { m_parts[0] = m_parts[1] = nullptr; }

void CZp::OnShotFired(int32_t hand, const QvVector4& target) { ZpShotTrail(*this, hand, target, kCommonBank, 2); }

void CZp07::OnShotFired(int32_t hand, const QvVector4& target) {
    QvMatrix at;
    qvMtxIdentity(&at);
    at.m[12] = target.x;
    at.m[13] = target.y;
    at.m[14] = target.z;
    MlTask* parent = CCharaMgr::GetCharaParent();
    CAvpDiamante* scene = ObjCache_Find(kZp07Bank, -1);
    if (parent != nullptr && scene != nullptr && scene->GetDataSet() != nullptr) {
        TDrawTask::CreateLinked(parent, scene->GetDataSet(), ImpactItem(target), at);
    }
    ZpShotTrail(*this, hand, target, kZp07Bank, 6);
}

int32_t CZp07::ImpactItem(const QvVector4& target) {
    const HyCamera* camera = GetPlayerCamera0();
    if (camera == nullptr) return 1;
    QvVector4 eye;
    camera->GetPosition(&eye);
    const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    return dx * dx + dy * dy + dz * dz >= 100.0f * 100.0f ? 2 : 1;
}
