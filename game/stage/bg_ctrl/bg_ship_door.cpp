/*
 * Loads, idles and then opens a two-part door through a state that Main acts on. Open resets the
 * frame, and Main then sets both models to the same frame by hand, with the motion speed at 0.
 * Draw works from the idle state on. Open must come after the first Main, because it replaces
 * STATE_LOAD and the models would not be set.
 */
#include "game/stage/bg_ctrl/bg_ship_door.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "sound/manager/sound_manager.h"

TBGShipDoor* TBGShipDoor::Create(MlTask* parent, TBGCtrl* owner) {
    return new TBGShipDoor(parent, owner);
}

TBGShipDoor::TBGShipDoor(MlTask* parent, TBGCtrl* owner) : ApTask(parent), m_owner(owner) {}

void TBGShipDoor::Open() {
    for (int32_t i = 0; i < 2; ++i) {
        m_models[i].SetMotion(kBank, kMotions[i]);
        m_models[i].SetSpeed(0.0f);
        m_models[i].SetFrame(0.0f);
    }
    m_frame = 0.0f;
    m_soundPlayed = 0;
    m_state = STATE_OPENING;
}

void TBGShipDoor::Main() {
    switch (m_state) {
        case STATE_LOAD:
            for (int32_t i = 0; i < 2; ++i) m_models[i].SetModel(kBank, kItems[i]);
            m_state = STATE_IDLE;
            break;
        case STATE_IDLE:
            for (CModelObj& m : m_models) m.Update();
            break;
        case STATE_OPENING: {
            const float length = m_models[0].GetFrameCount();
            m_frame += CFrameTimer::GetScaledStep();
            // The upper clamp comes first, so a length of 0 gives -1 and then 0. The last frame is
            // held.
            if (m_frame > length - 1.0f) m_frame = length - 1.0f;
            if (m_frame < 0.0f) m_frame = 0.0f;
            // With 50 frames the sound starts once the frame passes 20; the flag stops it
            // repeating until the next Open.
            if (m_soundPlayed == 0 && m_frame > length / 2.5f) {
                SoundVoiceStreamPlay(kVoiceStream);
                m_soundPlayed = 1;
            }
            for (CModelObj& m : m_models) m.SetFrame(m_frame);
            break;
        }
        default:
            break;
    }
}

void TBGShipDoor::Draw() {
    if (m_state < STATE_IDLE) return;
    HyDrawContext* before = HyDrawContextGetCurrent();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    for (CModelObj& m : m_models) {
        m.SetMatrix(m_matrix);
        m.Draw();
    }
    HyDrawContextSetCurrent(before);
}
