// Zoom controllers in the game-play set-up task's zoom slots, as the camera
// states, controllers and HUD read them: each made on first use under a task
// of the scope's own (never run unless a test runs it), with values a test
// sets, in the set-up task current at that moment (one of the scope's own
// when none exists). The scope empties the slots it filled when it ends.
#pragma once

#include "framework/task/task.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/zoom/zoom_ctrl.h"

class ZoomCtrlScope {
public:
    ZoomCtrlScope() {
        g_CtrlGenerate = m_previous;  // the scope's own set-up is current only where none is
        m_root = new MlTask(&m_system);
    }
    ~ZoomCtrlScope() {
        for (int32_t p = 0; p < 3; ++p) Remove(p);
        if (g_CtrlGenerate == &m_setUp) g_CtrlGenerate = nullptr;
        m_system.KillAll();
        m_system.DeleteKilled();
    }
    ZoomCtrlScope(const ZoomCtrlScope&) = delete;
    ZoomCtrlScope& operator=(const ZoomCtrlScope&) = delete;

    // The player's controller, made on first use.
    TZoomCtrl* Get(int32_t player) {
        if (g_CtrlGenerate == nullptr) g_CtrlGenerate = &m_setUp;
        if (m_made[player] == nullptr) m_made[player] = TZoomCtrl::Create(m_root, player);
        if (m_in[player] == nullptr) {
            m_in[player] = g_CtrlGenerate;
            m_in[player]->zoomCtrls[player] = m_made[player];
        }
        return m_made[player];
    }
    // Takes the player's controller out of its slot.
    void Remove(int32_t player) {
        if (m_in[player] != nullptr && m_in[player]->zoomCtrls[player] == m_made[player]) {
            m_in[player]->zoomCtrls[player] = nullptr;
        }
        m_in[player] = nullptr;
    }
    // A running controller with this range level, target type and point.
    void SetTarget(int32_t player, int32_t rangeLevel, int32_t targetType, const QvVector4& point) {
        Get(player)->SetTestTarget(rangeLevel, targetType, point);
    }
    // Player 0's fix countdown and the fix time of its range level.
    void SetZoom0(float countdown, float fixTime) { Get(0)->SetTestZoom(0, 0.0f, countdown, fixTime); }
    // The player's zoom is held (IsPlayerZoomActive) or not.
    void SetZoomActive(int32_t player, bool on) { Get(player)->SetTestZoom(0, on ? 40.0f : 0.0f, 0.0f, 0.0f); }

private:
    TCtrlGenerate* m_previous = g_CtrlGenerate;
    TCtrlGenerate m_setUp{nullptr};
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    TZoomCtrl* m_made[3] = {};
    TCtrlGenerate* m_in[3] = {};
};
