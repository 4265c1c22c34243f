// A part model following a node of its character.
#include "game/fighter/parts/zp_part_model.h"


#include "engine/render_pass/render_pass_mgr.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

// Places a model on a skeleton node and draws it in pass 4. Main rebuilds m_frame from the
// character's node and the record, and Draw hands that frame to the model, so a part shows the
// pose of its latest Main.
constexpr int32_t kPartPassGame = 4;

}  // namespace

CZpPartModel::CZpPartModel(CZp* chara, const CZpPartRecord& record)
    : ApTask(chara), m_chara(chara), m_record(record) {
    m_model.SetModel(record.bank, record.object);
}

CZpPartModel* CZpPartModel::Create(CZp* chara, const CZpPartRecord& record) {
    return new CZpPartModel(chara, record);
}

// Lasts only while m_follow is 0, since Main overwrites m_frame when following.
void CZpPartModel::SetFrame(const float frame[16]) {
    for (int32_t i = 0; i < 16; ++i) m_frame.m[i] = frame[i];
}

void CZpPartModel::Main() {
    if (m_follow != 0) {
        QvMatrix node;
        m_chara->GetBoneWorldMatrix(&node, m_record.node);
        const QvVector offset{m_record.offset[0], m_record.offset[1], m_record.offset[2]};
        QvMatrix moved;
        qvMtxTranslate(&moved, &node, &offset);
        qvMtxRotateZYX(&m_frame, &moved, m_record.rotation[0], m_record.rotation[1], m_record.rotation[2]);
    }
    m_model.Update();
}

void CZpPartModel::Draw() {
    if (m_model.IsVisible() == 0) return;
    // Saved before the pass is switched and put back at the end, so later drawing does not inherit
    // this pass.
    HyDrawContext* before = HyDrawContextGetCurrent();
    RenderPassMgr_SetCurrent(kPartPassGame);
    m_model.SetMatrix(m_frame);
    CMotionPlayer* player = m_chara->GetMotionPlayer();
    if (player->IsTranslucent() != 0) {
        m_model.DrawTranslucent(player->GetAlpha());
    } else {
        m_model.Draw();
    }
    HyDrawContextSetCurrent(before);
}
