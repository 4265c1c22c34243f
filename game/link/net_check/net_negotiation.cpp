/*
 * Runs the link check as a task with four states: Check leads to ResultOK or ResultNG, ResultOK to
 * End, and ResultNG back to Check. An unopened link starts in End, which asks for the next mode.
 * Main clears the text record and steps the state machine, whose Exec methods draw and request the
 * next state. The states share m_timer, which each Init loads again.
 */
#include "game/link/net_check/net_negotiation.h"

#include "board/backup/backup_mgr.h"
#include "game/flow/root/system_root.h"
#include "game/link/manager/private_network_mgr.h"

namespace {
// Lengths in frames: Countdown divides by 60, so 600 is shown as 10 and counts down from there.
constexpr int32_t kNegCheckFrames = 600;
constexpr int32_t kNegResultFrames = 180;
constexpr int32_t kNegEndFrames = 10;
constexpr const char* kNegUnit = "netcheck";
}  // namespace

// The name is pasted into the method names, so a state called X needs XInit and XExec.
#define NEG_STATE(name) \
    {"CNetNegotiation::" #name, 1, nullptr, &CNetNegotiation::name##Init, &CNetNegotiation::name##Exec, nullptr, 1, 0}
const CNetNegotiation::Rec CNetNegotiation::kCheck = NEG_STATE(Check);
const CNetNegotiation::Rec CNetNegotiation::kResultOK = NEG_STATE(ResultOK);
const CNetNegotiation::Rec CNetNegotiation::kResultNG = NEG_STATE(ResultNG);
const CNetNegotiation::Rec CNetNegotiation::kEnd = NEG_STATE(End);
#undef NEG_STATE

CNetNegotiation::CNetNegotiation(MlTask* parent) : ApTask(parent) {
    if (CBackupMgr::IsNarrowScreen() != 0) {
        m_textX = 200;
        m_textY = 60;
    }
    m_states.Request(CPrivateNetworkMgr::IsOpen() != 0 ? kCheck : kEnd);
}

void CNetNegotiation::Main() {
    // FatalError records nothing while the flag is set, so taking it here lets the next error be
    // recorded.
    CPrivateNetworkMgr::TakeErrorFlag();
    m_text.Clear();
    m_states.Step();
}

int32_t CNetNegotiation::Head() {
    const int32_t y = m_text.Line(m_textX, m_textY, "CABINET ID       -   %d                  ",
                                  int(CBackupMgr::GetCabinetId() + 1));
    return m_text.Blank(m_textX, y, 4);
}

void CNetNegotiation::CheckInit() {
    m_timer = kNegCheckFrames;
    // Reset comes first because it clears the old error code; a PACKETLOST left from the last
    // round would end the new check at once.
    CPrivateNetworkMgr::Reset();
    CPrivateNetworkMgr::SetCheck();
    m_assignCounter = 0;
}

void CNetNegotiation::CheckExec() {
    int32_t y = Head();
    y = m_text.Countdown(m_textX, y, m_timer);
    m_text.Blank(m_textX, y, 11);
    const bool narrow = CBackupMgr::IsNarrowScreen() != 0;
    const int32_t statusX = narrow ? 155 : 310, statusY = narrow ? 384 : 720;
    if (CPrivateNetworkMgr::IsState9() != 0) {
        m_text.Raw(statusX, statusY, "GAME ASSIGN WAIT %3d", int(m_assignCounter));
    } else {
        const NetCheckCounters c = CPrivateNetworkMgr::GetCheckCounters();
        m_text.Raw(statusX, statusY, "%d SEND %3d RECV %3d LOST %3d", int(c.phase), int(c.sent + m_assignCounter),
                   int(c.received), int(c.lost));
    }
    // Counted down after drawing, so the first frame shows the full time and the tests below see
    // the new value.
    --m_timer;
    // Tested before the error code, so a link that is already synchronous passes.
    if (CPrivateNetworkMgr::IsSynchronous() != 0) {
        m_states.Request(kResultOK);
        return;
    }
    // In this state running out of time counts as success, not as a timeout.
    if (CPrivateNetworkMgr::IsState9() != 0) {
        if (m_timer < 1) {
            m_states.Request(kResultOK);
            return;
        }
        ++m_assignCounter;
    }
    const int32_t code = CPrivateNetworkMgr::GetErrorCode();
    // Other error codes do not end the check here; it then goes on until the timer runs out.
    if (code == NET_ERROR_PACKETLOST || code == NET_ERROR_DIFFERENT_RESOLUTION) {
        CPrivateNetworkMgr::SetOff();
        m_states.Request(kResultNG);
    }
    if (m_timer > 0) return;
    CPrivateNetworkMgr::SetOff();
    // Sets the code that ResultNGExec reads to show the error.
    CPrivateNetworkMgr::FatalError(NET_ERROR_CHECK_TIMEOUT, kNegUnit, __LINE__);
    m_states.Request(kResultNG);
    m_timer = 0;
}

void CNetNegotiation::ResultOKInit() { m_timer = kNegResultFrames; }

void CNetNegotiation::ResultOKExec() {
    const int32_t y = m_text.Line(m_textX, Head(), "NETWORK CHECK    -   OK                  ");
    m_text.Blank(m_textX, y, 11);
    // From 180 the value first goes below 0 on the 181st call.
    if (--m_timer < 0) m_states.Request(kEnd);
}

void CNetNegotiation::ResultNGInit() { m_timer = kNegResultFrames; }

void CNetNegotiation::ResultNGExec() {
    int32_t code = CPrivateNetworkMgr::GetErrorCode();
    // Codes outside these three are shown as UNKNOWN.
    if (code != NET_ERROR_PACKETLOST && code != NET_ERROR_CHECK_TIMEOUT && code != NET_ERROR_DIFFERENT_RESOLUTION)
        code = NET_ERROR_UNKNOWN;
    const NetErrorRow row = GetErrorName(code);
    int32_t y = m_text.Line(m_textX, Head(), "NETWORK CHECK    -   NG                  ");
    y = m_text.Blank(m_textX, y, 3);
    y = m_text.Line(m_textX, y, "ERROR %d                                 ", int(row.number));
    y = m_text.Line(m_textX, y, "%s                                       ", row.name);
    m_text.Blank(m_textX, y, 7);
    // The other cabinet's check starts this one's again; when its time is up
    // this one offers a check of its own, so that two cabinets that both
    // ended NG come back once the wire is clean.
    if (CPrivateNetworkMgr::IsState4() != 0 || --m_timer < 0) m_states.Request(kCheck);
}

void CNetNegotiation::EndInit() { m_timer = kNegEndFrames; }

void CNetNegotiation::EndExec() {
    // The old value is tested: 10 down to 0 return, so 11 calls wait and the 12th goes on.
    if (m_timer-- >= 0) return;
    CPrivateNetworkMgr::SendAttractRestart();
    AppRequestNextModeFrom(this);
}

MlTask* CNetNegotiationCreate(MlTask* parent) { return new CNetNegotiation(parent); }
