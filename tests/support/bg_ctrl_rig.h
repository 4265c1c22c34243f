// A stage background control under a task system of its own, taken through
// its states by fixed frames: Build(stage) sets the stage and runs Main until
// the background is built (state 5, ready), Frame() runs one Prepare and
// Main. The control and its children go with the rig.
#pragma once

#include "framework/task/task.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"

class BGCtrlRig {
public:
    BGCtrlRig() : m_root(new MlTask(&m_system)) {}
    ~BGCtrlRig() { Remove(); }
    BGCtrlRig(const BGCtrlRig&) = delete;
    BGCtrlRig& operator=(const BGCtrlRig&) = delete;

    TBGCtrl* Create() {
        if (control == nullptr) control = TBGCtrl::Create(m_root);
        return control;
    }
    // Start, load request, announce, build: four Mains when not linked.
    TBGCtrl* Build(int32_t stage) {
        Create()->SetStage(stage);
        for (int i = 0; i < 8 && control->IsReady() == 0; ++i) control->Main();
        return control;
    }
    void Frame() {
        control->Prepare();
        control->Main();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The control and its children killed and deleted.
    void Remove() {
        m_system.KillAll();
        m_system.DeleteKilled();
        control = nullptr;
        m_root = new MlTask(&m_system);
    }

    TBGCtrl* control = nullptr;

private:
    MlTaskSystem m_system;
    MlTask* m_root;
};
