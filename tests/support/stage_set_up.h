// The game-play set-up the draw passes read through g_CtrlGenerate: a stage
// light task (under a task system of its own) and a fog controller.
// Install() makes it current; Remove(), or the end of its life, makes none
// current.
#pragma once

#include "engine/light_fog/light_mgr.h"
#include "framework/task/task.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/light/light_task.h"
#include "game/stage/scene_fx/fog_ctrl.h"

class StageSetUp {
public:
    StageSetUp() {
        // The light task loads stage 0's lights: the tests start from cleared
        // sets in light mode 0 and set their own.
        LightMgr_Reset();
        LightMgr_SetMode(0);
        m_setUp.light = &m_light;
        m_setUp.fog = &m_fog;
        g_CtrlGenerate = m_previous;  // current only once installed
    }
    ~StageSetUp() { Remove(); }
    StageSetUp(const StageSetUp&) = delete;
    StageSetUp& operator=(const StageSetUp&) = delete;

    void Install() { g_CtrlGenerate = &m_setUp; }
    void Remove() {
        if (g_CtrlGenerate == &m_setUp) g_CtrlGenerate = nullptr;
    }
    // For what a test adds to the set-up (camera tasks, a background).
    TCtrlGenerate* Get() { return &m_setUp; }

private:
    TCtrlGenerate* const m_previous = g_CtrlGenerate;
    MlTaskSystem m_lightTasks;  // holds the light task's parent
    TLight m_light{new MlTask(&m_lightTasks)};
    TFogCtrl m_fog{new MlTask(&m_lightTasks)};
    TCtrlGenerate m_setUp{nullptr};
};
