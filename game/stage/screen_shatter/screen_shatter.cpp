/*
 * Breaks the picture apart by playing a model's motion once with a copy of the screen as its
 * texture. The constructor ties the bank's object, its motion and the copy texture together and
 * requests the copy. Main then counts through two waiting states before it advances the motion,
 * and Draw shows nothing until those are over. The task kills itself when the motion's last frame
 * is reached, and the destructor releases the object.
 */
#include "game/stage/screen_shatter/screen_shatter.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/texture/hy_texture.h"

TScreenShatter* TScreenShatter::Create(MlTask* parent) {
    if (parent == nullptr) return nullptr;
    return new TScreenShatter(parent);
}

TScreenShatter::TScreenShatter(MlTask* parent) : ApTask(parent) {
    m_object = DataBank_NewObject(kBank, kObject);
    // The cast gives null when the bank's item is not a motion, and SetMotion is then handed that
    // null.
    m_motion = dynamic_cast<HyMotion*>(DataBank_GetItem(kBank, kMotion));
    if (m_object != nullptr) {
        m_object->SetMotion(m_motion);
        const HyTexSurface* copy = RenderPassMgr_GetCopyTexture(kCopyHolder);
        // Only the surface is bound here; the picture itself arrives through the copy requested
        // below. Unit 0 of the texture list is the one replaced.
        if (HyTexture* list = m_object->GetTexList(); list != nullptr && copy != nullptr) list->SetUnit(copy, 0);
        m_object->SetFrame(0.0f);
    }
    m_frame = 0.0f;
    RenderPassMgr_RequestCopy();
}

TScreenShatter::~TScreenShatter() {
    if (m_object != nullptr) m_object->Release();
}

void TScreenShatter::Main() {
    switch (m_state) {
        case 0:
            m_state = 1;
            break;
        case 1:
            m_state = 2;
            break;
        case 2: {
            m_frame += CFrameTimer::GetScaledStep();
            // Without an object the end is 0, so the task ends on its first call in this state
            // instead of staying for good.
            const float end = m_object != nullptr ? m_object->GetEndFrameOfMotion() : 0.0f;
            if (m_frame >= end) {
                Kill();
                // State 3 falls to the default case, so a further call neither advances the motion
                // nor kills the task again.
                m_state = 3;
            } else if (m_object != nullptr) {
                m_object->SetFrame(m_frame);
            }
            break;
        }
        default:
            break;
    }
}

void TScreenShatter::Draw() {
    // States 0 and 1 are the two waiting frames, when the copy may not exist yet.
    if (m_state < 2 || m_object == nullptr) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(kPass);
    // A failed push returns before the matrix is loaded, so the pop below always matches a push.
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, 0.0f, 0.0f, kDepth);
    qvMtxRotateZYX(&m, &m, 0, 0, 0);
    pass->LoadMatrix(m.m);
    m_object->Draw();
    pass->PopMatrix();
}
