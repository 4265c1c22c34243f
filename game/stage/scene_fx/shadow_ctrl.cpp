// The shadow control task.
#include "game/stage/scene_fx/shadow_ctrl.h"

#include <cmath>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"

namespace {

// Only the last two values move, staying 1000 apart around z: z = 100 gives 600 and -400. The
// first four repeat the constructor's.
void ShadowWindow(float z) { ShadowMgr_SetDefaults(200.0f, -50.0f, -450.0f, 500.0f, z + 500.0f, z - 500.0f); }

// Scales the vector to length 1. A zero vector gives zeros instead of a division by zero. Only
// three values are written, so the fourth component of a light's direction stays as it was.
void ShadowDirection(float* out, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    out[0] = x * inverse;
    out[1] = y * inverse;
    out[2] = z * inverse;
}

}  // namespace

TShadowCtrl::TShadowCtrl(MlTask* parent) : ApTask(parent) {
    ShadowMgr_SetDefaults(200.0f, -50.0f, -450.0f, 500.0f, 900.0f, -150.0f);
}

TShadowCtrl* TShadowCtrl::Create(MlTask* parent) { return new TShadowCtrl(parent); }

void TShadowCtrl::Main() {
    // The records are filled on the first call, not in the constructor; DrawPost tests the same
    // flag so that it does not hand over empty ones.
    if (m_initialised == 0) {
        m_initialised = 1;
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
        m_lights[0] = {1, {0.5f, 0.5f, 0.5f}, {0.0f, 414.0f, 28.0f, 1.0f}, {0.0f, -1.0f, 1.0f, 1.0f},
                       9712, 1.0f, 840.0f, 0.0f};
        m_lights[1] = {0, {3.0f, 3.0f, 2.8f}, {0.0f, 138.6f, 431.6f, 1.0f}, {0.0f, -1.0f, 1.0f, 1.0f},
                       4880, 3.0f, 355.4f, -5.0f};
        m_target[0] = 0.0f, m_target[1] = -25.0f, m_target[2] = 91.0f, m_target[3] = 1.0f;
        for (int32_t slot = 0; slot < 2; ++slot) {
            ShadowMgr_SetupProjection(slot, &m_lights[slot]);
            ShadowMgr_Enable(slot);
        }
    }
    // Without a player 0 character the window stays where it was last set.
    if (CZp* chara = CCharaMgr::GetPlayerChara(0)) {
        const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
        QvVector4 position{};
        // The character's local origin taken to world space is its position; only the depth is
        // used.
        chara->LocalToWorld(&position, &origin);
        ShadowWindow(position.z);
    }
}

void TShadowCtrl::DrawPost() {
    if (m_initialised == 0) return;
    const float* p = m_lights[1].position;
    // Light 1 points from its position to m_target: (0, -25, 91) - (0, 138.6, 431.6) = (0, -163.6,
    // -340.6), which normalises to about (0, -0.433, -0.901). This replaces the direction set in
    // Main.
    ShadowDirection(m_lights[1].direction, m_target[0] - p[0], m_target[1] - p[1], m_target[2] - p[2]);
    // Light 0 has a fixed direction, about (0, -0.981, 0.196) once normalised.
    ShadowDirection(m_lights[0].direction, 0.0f, -1.0f, 0.2f);
    // Both records must be handed over after their directions change and before the update.
    for (int32_t slot = 0; slot < 2; ++slot) ShadowMgr_SetupProjection(slot, &m_lights[slot]);
    ShadowMgr_Update();
}
