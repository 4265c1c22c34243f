/*
 * Draws a small life bar at a point in the world, turned to face the camera. Main requests the
 * sprite bank, waits for it, builds three gauges and then rests until a loss of life starts the
 * drop. The life gauge jumps to each new value, while the drop gauge behind it waits and then
 * slides down after it. Nothing is drawn before a target has been set and the build is done.
 */
#include "game/sprite/life_bar/mini_life_bar.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

CMiniLifeBar::CMiniLifeBar(MlTask* parent) : TCSpr(parent) { m_bank = SPR_LIFE_BAR_BANK; }

// Deletes only the two scenes this class adds; m_scene and m_texList are the base's members and
// are left to it.
CMiniLifeBar::~CMiniLifeBar() {
    delete m_backScene;
    m_backScene = nullptr;
    delete m_dropScene;
    m_dropScene = nullptr;
}

// The gauge animation runs backwards: full is frame 0 and empty frame 100, so a value of 75 shows
// frame 25.
void CMiniLifeBar::ShowValue(CSprPlayer* gauge, float value) {
    gauge->SetFrame(100.0f - value);
    gauge->Evaluate(false);
}

void CMiniLifeBar::SetRate(float rate) {
    m_target = rate * 100.0f;
    ShowValue(&m_player, m_target);
    // Only a bar at rest starts the delay. A further loss during a drop just moves the target, and
    // the slide goes on without a new wait.
    if (m_barStep == kIdle) {
        if (m_shown > m_target) {
            m_dropDelay = SPR_LIFE_BAR_DROP_DELAY;
            m_barStep = kDropping;
        }
    } else if (m_barStep < kIdle) {
        // Before the build is done there is nothing to slide from, so the trailing value follows
        // at once and the bar first appears without a drop.
        m_drop.SetFrame(100.0f - m_target);
        m_shown = m_target;
    }
}

void CMiniLifeBar::SetTarget(const float record[4]) {
    std::memcpy(m_world, record, sizeof m_world);
    // The fourth entry is copied bit for bit, not converted from float.
    std::memcpy(&m_worldWord, &record[3], sizeof m_worldWord);
    m_targetSet = 1;
}

void CMiniLifeBar::SetTargetFromMatrix(const QvMatrix* matrix) {
    QvVector t{};
    qvMtxGetTranslation(&t, matrix);
    const float record[4] = {t.x, t.y, t.z, 0.0f};
    SetTarget(record);
}

void CMiniLifeBar::SetScale(float x, float y, float z) {
    m_scale[0] = x;
    m_scale[1] = y;
    m_scale[2] = z;
}

void CMiniLifeBar::SetBarOffset(float x, float y, float z, float w) {
    m_barOffset[0] = x;
    m_barOffset[1] = y;
    m_barOffset[2] = z;
    m_barOffset[3] = w;
}

void CMiniLifeBar::Main() {
    switch (m_barStep) {
        case kRequest:
            if (!DataBank_IsReady(m_bank)) DataBank_RequestLoad("void CMiniLifeBar::Main()", m_bank);
            m_barStep = kWait;
            break;
        case kWait:
            if (DataBank_IsReady(m_bank)) m_barStep = kBuild;
            break;
        case kBuild:
            Build();
            break;
        case kDropping:
            DropStep();
            break;
        default:
            break;
    }
}

void CMiniLifeBar::Build() {
    if (m_backScene == nullptr) m_backScene = SprNewSceneFromBank(m_bank, m_backItem);
    if (m_dropScene == nullptr) m_dropScene = SprNewSceneFromBank(m_bank, m_dropItem);
    if (m_scene == nullptr) m_scene = SprNewSceneFromBank(m_bank, m_lifeItem);
    if (m_texList == nullptr) m_texList = SprTaskNewTexList(m_bank, m_texListItem, m_textureItem);
    // The step stays at kBuild, so the next frame tries only for the pieces still null.
    if (m_backScene == nullptr || m_dropScene == nullptr || m_scene == nullptr || m_texList == nullptr) return;
    const int32_t z = GetPriority();
    m_player.Setup(m_texList, m_scene, false, 1.0f, z - 20);
    ShowValue(&m_player, m_shown);
    m_drop.Setup(m_texList, m_dropScene, false, 1.0f, z - 10);
    ShowValue(&m_drop, m_shown);
    m_back.Setup(m_texList, m_backScene, false, 1.0f, z);
    // The back always stands at 100, whatever the life is.
    ShowValue(&m_back, 100.0f);
    m_barStep = kIdle;
}

void CMiniLifeBar::DropStep() {
    const float step = CFrameTimer::GetStep();
    // The delay must run out before the drop gauge moves at all.
    if (m_dropDelay > 0.0f) {
        m_dropDelay -= step;
        return;
    }
    if (m_target < m_shown) {
        const float v = m_shown - step * CFrameTimer::GetSpeedScale() * SPR_LIFE_BAR_DROP_RATE;
        // Never slides past the target: from 51 with a fall of 2 and a target of 50, it stops at
        // 50 and the bar rests.
        if (v >= m_target) {
            m_shown = v;
        } else {
            m_shown = m_target;
            m_barStep = kIdle;
        }
    } else {
        // The life rose to or above the trailing value during the drop, so the gauge jumps there
        // and the slide ends.
        m_shown = m_target;
        m_barStep = kIdle;
    }
    ShowValue(&m_drop, m_shown);
}

void CMiniLifeBar::Draw() {
    if (m_targetSet == 0 || (m_barStep != kIdle && m_barStep != kDropping)) return;
    HyCamera* camera = GetPlayerCamera0();
    if (camera == nullptr) return;  // no view to face
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context == nullptr || context->GetMatrix() == nullptr) return;
    QvMatrix rotation, facing;
    // Inverting the view's rotation, without its translation, gives the turn that makes the bar
    // face the camera.
    qvMtxCopyRotation(&rotation, camera->GetViewMatrixPtr());
    qvMtxResetTranslation(&rotation);
    qvMtxInverse(&facing, &rotation);
    QvMatrix m;
    qvMtxTranslateXYZ(&m, context->GetMatrix(), m_world[0], m_world[1], m_world[2]);
    qvMtxMultiply(&m, &m, &facing);
    // Applied after the facing, so the offset runs along the bar's own axes and turns with the
    // camera; it comes before the scale and is not scaled.
    qvMtxTranslateXYZ(&m, &m, m_barOffset[0], m_barOffset[1], m_barOffset[2]);
    qvMtxScale(&m, &m, m_scale[0], m_scale[1], m_scale[2]);
    m_back.DrawAlt(&m);
    // Each layer sits 0.5 in front of the last, in scaled units, which keeps drop over back and
    // life over drop.
    qvMtxTranslateXYZ(&m, &m, 0.0f, 0.0f, 0.5f);
    m_drop.DrawAlt(&m);
    qvMtxTranslateXYZ(&m, &m, 0.0f, 0.0f, 0.5f);
    m_player.DrawAlt(&m);
}
