// Mode 1, the network check: after power-on it checks the link with the
// other cabinet, shows the countdown, the probes sent, received and lost and
// the result (OK, or NG with the error's number and name), then asks the
// root for the next mode. Stand-alone it passes straight on, drawing nothing.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/fighter/state_machine/zp_state_machine.h"
#include "game/link/net_check/net_check_text.h"

class CNetNegotiation : public ApTask {
public:
    using Rec = CZpStateRec<CNetNegotiation>;

    explicit CNetNegotiation(MlTask* parent);
    // Takes the link's error flag, applies a requested state, runs the state.
    void Main() override;
    void Draw() override {}

    int32_t GetTimer() const { return m_timer; }
    int32_t GetAssignCounter() const { return m_assignCounter; }
    const char* GetStateName() const { return m_states.GetCurrent().name; }
    // What the last Main drew.
    const CNetCheckText& GetText() const { return m_text; }

    static const Rec kCheck, kResultOK, kResultNG, kEnd;

private:
    void CheckInit();
    void CheckExec();
    void ResultOKInit();
    void ResultOKExec();
    void ResultNGInit();
    void ResultNGExec();
    void EndInit();
    void EndExec();
    // The cabinet line and four blank lines; the y after them.
    int32_t Head();

    int32_t m_timer = 660;
    CZpStateMachine<CNetNegotiation> m_states{this};
    int32_t m_textX = 400;
    int32_t m_textY = 200;
    int32_t m_assignCounter = 0;
    CNetCheckText m_text;
};

// The mode-1 factory; null when allocation fails.
MlTask* CNetNegotiationCreate(MlTask* parent);
