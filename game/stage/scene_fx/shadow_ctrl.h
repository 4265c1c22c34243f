// The shadow control task of a fight: the two shadow lights' records handed
// to the shadow manager, their directions recomputed every frame, and the
// fitted shadow's window following player 0's depth.
#pragma once

#include <cstdint>

#include "engine/shadow/shadow_mgr.h"
#include "framework/task/task.h"

class TShadowCtrl : public ApTask {
public:
    // Sets the shadow manager's default window.
    explicit TShadowCtrl(MlTask* parent);
    static TShadowCtrl* Create(MlTask* parent);

    // First frame: the ready bit, both records handed over and both slots
    // enabled. Every frame: the window follows player 0's character.
    void Main() override;
    // The directions recomputed, the records handed over again and the
    // shadow matrices updated.
    void DrawPost() override;

    const ShadowParam& GetRecord(int32_t slot) const { return m_lights[slot == 0 ? 0 : 1]; }
    int32_t IsInitialised() const { return m_initialised; }

private:
    int32_t m_initialised = 0;
    ShadowParam m_lights[2] = {};
    float m_target[4] = {};
};
