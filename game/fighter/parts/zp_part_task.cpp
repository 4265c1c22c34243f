// A character's gun part.
#include "game/fighter/parts/zp_part_task.h"


#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// Ties a gun to a character's hand slot and derives its muzzle and ejection frames from the part's
// own frame. The constructor enters the slot and the destructor leaves it, unless ForgetChara has
// cut the link.
constexpr int32_t kFlashBank = 320;  // "player_common"
constexpr int32_t kFlashEffect = 0;

void PartPointFrame(QvMatrix* out, const QvMatrix* frame, const float point[3]) {
    const QvVector v{point[0], point[1], point[2]};
    qvMtxTranslate(out, frame, &v);
}

}  // namespace

CZpPartTask::CZpPartTask(CZp* chara, int32_t hand, const CZpPartRecord& record, const CZpGunData* gun)
    : CZpPartModel(chara, record), m_hand(hand), m_gun(gun) {
    chara->SetAttachment(hand, this);
}

// A character being deleted forgets its parts first (its children die
// after it).
CZpPartTask::~CZpPartTask() {
    if (m_chara != nullptr) m_chara->DropAttachment(m_hand, this);
}

CZpPartTask* CZpPartTask::Create(CZp* chara, int32_t hand, const CZpPartRecord& record,
                                 const CZpGunData* gun) {
    return new CZpPartTask(chara, hand, record, gun);
}

void CZpPartTask::Main() {
    // Runs first because both points below are built on the m_frame it refreshes.
    CZpPartModel::Main();
    if (m_gun == nullptr) return;
    PartPointFrame(&m_muzzle, &m_frame, m_gun->muzzle);
    PartPointFrame(&m_ejection, &m_frame, m_gun->ejection);
}

void CZpPartTask::Restart() {
    m_follow = 1;
    SetVisible(1);
    m_model.ResetPose();
}

void CZpPartTask::PlayGunMotion(int32_t index) {
    if (m_gun == nullptr || index <= 0 || index >= CZpGunData::kMotions) return;
    const int32_t* pair = m_gun->motions[index];
    // Type 0 with index 3 plays motion 53 of bank 106. Types 7 and 8 stop here, as does any type
    // at index 8 to 11, where the bank stays 0.
    if (pair[0] < 1) return;
    m_model.SetMotion(pair[0], pair[1]);
    const CsdRecord* csd = m_chara->GetCsdRecord();
    if (csd != nullptr) m_model.SetSpeed(csd->reloadSpeed);
}

void CZpPartTask::FireFlash(int32_t kind) {
    if (kind != 0 && kind != 1) return;
    CAvpDiamante* scene = ObjCache_Find(kFlashBank, -1);
    if (scene == nullptr || scene->GetDataSet() == nullptr) return;
    // The part passes itself as the matrix source, and its GetMatrix returns m_muzzle, which puts
    // the flash at the muzzle.
    TDrawTask::CreateEmitterEx(this, scene->GetDataSet(), kFlashEffect, kind == 0 ? 100 : 200, this);
}
