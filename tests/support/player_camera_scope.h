// Player 1's camera as the game reaches it (GetPlayerCamera0): a camera task
// of slot 0, never run, kept by a set-up task of the scope's own, on the Game
// pass's camera 0. The object manager and the pass table are made when none
// exists. Place the camera after the scope is made: the task puts it out of
// sight when it starts.
#pragma once

#include "engine/view/pass_view_table.h"
#include "framework/task/task.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"

class PlayerCameraScope {
public:
    PlayerCameraScope()
        : m_ownsManager(HyObjectManager_Get() == nullptr),
          m_ownsTable(ViewMgr_GetPassCamera(0) == nullptr),
          m_previous(g_CtrlGenerate) {
        if (m_ownsManager) HyObjectManager_Create(nullptr);
        if (m_ownsTable) ViewMgr_CreatePassTable();
        g_CtrlGenerate = &m_setUp;
        m_setUp.cameras[0] = TCamera::Create(new MlTask(&m_system), 0);
    }
    ~PlayerCameraScope() {
        g_CtrlGenerate = m_previous;
        m_system.KillAll();
        m_system.DeleteKilled();
        if (m_ownsTable) ViewMgr_DestroyPassTable();
        if (m_ownsManager) HyObjectManager_Destroy();
    }
    PlayerCameraScope(const PlayerCameraScope&) = delete;
    PlayerCameraScope& operator=(const PlayerCameraScope&) = delete;

    static HyCamera* Camera() { return GetPlayerCamera0(); }

private:
    const bool m_ownsManager;
    const bool m_ownsTable;
    TCtrlGenerate* const m_previous;
    TCtrlGenerate m_setUp{nullptr};
    MlTaskSystem m_system;
};
