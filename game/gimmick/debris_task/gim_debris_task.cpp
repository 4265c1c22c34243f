// The debris task.
#include "game/gimmick/debris_task/gim_debris_task.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Plays, ages and fades one debris object. The first Main call only settles whether there is a
// motion, a pointer of all one bits counting as none; later calls advance the frame and the life.
// The end of either sets m_done, which starts the fade if one was asked for. Draw puts the task's
// own frame into the object and reads the request again each time.
bool ObjectHasMotion(const HyObject* object) {
    const HyMotion* motion = object != nullptr ? object->GetMotion() : nullptr;
    return motion != nullptr && reinterpret_cast<uintptr_t>(motion) != ~uintptr_t(0);
}

}  // namespace

TGimDebrisTask::TGimDebrisTask(CGimBase* owner, const GimDebrisRequest* request, int32_t life)
    : ApTask(owner), m_owner(owner), m_request(request) {
    m_alpha = 1.0f;
    m_fade = request->fade;
    m_speed = request->speed;
    m_matrix = request->matrix != nullptr ? *request->matrix : kQvMtxIdentity;
    // The last frame to show is one before the reported end. Without an object this is -1, and
    // Main never advances the frame.
    m_endFrame = (request->object != nullptr ? request->object->GetEndFrameOfMotion() : 0.0f) - 1.0f;
    m_life = float(life);
    m_fadeSpeed = 1.0f;
}

void TGimDebrisTask::Main() {
    if (m_done != 0 && m_fade == 0) return;
    if (m_step == 0) {
        m_hasMotion = ObjectHasMotion(m_request->object) ? 1 : 0;
        if (m_life == 0.0f) {
            m_done = 1;
            // A life of 0 fades from the start and ten times as fast: 0.1 a scaled step, so about
            // 10 steps instead of 100.
            m_fadeSpeed = 10.0f;
        }
        m_step = 1;
        return;
    }
    const float step = CFrameTimer::GetScaledStep();
    if (m_hasMotion != 0 && m_frame < m_endFrame) {
        m_frame += step * m_speed;
        if (m_frame >= m_endFrame) {
            m_frame = m_endFrame;
            m_done = 1;
        }
    }
    if (m_life > 0.0f) {
        m_life -= step;
        if (m_life <= 0.0f) {
            // Without a fade the end of the life removes the task at once; with one, the kill
            // waits until alpha reaches 0.
            if (m_fade == 0) Kill();
            m_done = 1;
        }
    }
    if (m_fade != 0 && m_done != 0) {
        m_alpha -= step * 0.01f * m_fadeSpeed;
        if (m_alpha <= 0.0f) Kill();
    }
}

void TGimDebrisTask::Draw() {
    HyObject* object = m_request != nullptr ? m_request->object : nullptr;
    if (!GimMgrIsDrawEnabled() || object == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    // The pieces ride with the ship.
    if (TBGCtrl::IsShip() && m_owner != nullptr) m_matrix = *m_owner->GetMatrix();
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&at), 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    if (m_hasMotion != 0) object->SetFrame(m_frame);
    const bool seeThroughOwner = m_owner != nullptr && m_owner->GetType() == GIM_TYPE_ROCK_WALL && m_owner->IsSeeThrough();
    // A see-through owner fixes the opacity at 0.5, whatever the fade has reached. A fading piece
    // takes this path even at alpha 1, so it is drawn without receiving shadows.
    if (seeThroughOwner || m_fade != 0) {
        GimDrawSeeThrough(context, object, seeThroughOwner ? 0.5f : m_alpha, true);
    } else {
        ShadowMgr_SetReceive(context, 2);
        object->Draw();
        ShadowMgr_ClearReceive(context);
    }
    context->PopMatrix();
}
