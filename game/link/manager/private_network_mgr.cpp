// The link manager's instance, its states and the per-frame step.
#include "game/link/manager/private_network_mgr.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/flow/root/system_root.h"
#include "game/link/transport/link_transport.h"
#include "game/link/transport/serial_link.h"
#include "game/link/transport/serial_port.h"
#include "game/link/transport/tcp_link.h"
#include "game/link/transport/udp_link.h"

namespace {
constexpr int32_t kCheckFrames = 1200;
constexpr int32_t kAssignFrames = 600;
constexpr int32_t kCabinetIdFrames = 120;
constexpr int32_t kProbeAnswers = 100;
constexpr int32_t kKeepAliveFrames = 60;
constexpr int32_t kSilentFrames = 600;
// An error raised in frame 100 leads to the Error state in frame 110 at the earliest.
constexpr int32_t kErrorGraceFrames = 10;
// A second bound on the wait loop, besides the two seconds of kWaitUsec, so that it ends even if
// the clock does not advance.
constexpr int32_t kWaitAttempts = 1000000;
constexpr int64_t kWaitUsec = 2000000;
constexpr int32_t kLinkErrorMode = 7;
constexpr int32_t kPowerOnMode = 0;

// One check record of a word; 1 when the transport took it (the check counts
// only records that went out: none while no socket stands).
int32_t SendCheckRecord(int32_t type, int32_t word) {
    uint8_t record[LINK_RECORD_MAX_BYTES];
    const int32_t size = LinkBuildRecord(record, type, &word, 1, nullptr, 0);
    return CPrivateNetworkMgr::SendRecord(record, size) > 0 ? 1 : 0;
}

// Errors a received datagram raises: a lost or malformed packet, the other
// screen class.
bool IsDatagramError(int32_t code) {
    return code == NET_ERROR_PACKETLOST || code == NET_ERROR_DIFFERENT_RESOLUTION;
}
}  // namespace

CPrivateNetworkMgr* CPrivateNetworkMgr::s_instance = nullptr;
// Destroy does not reset this, and neither does entering Check, so probe numbers carry on from one
// check to the next.
int32_t CPrivateNetworkMgr::s_probeCounter = 0;
int32_t* CPrivateNetworkMgr::s_sorryOk = nullptr;

#define LINK_STATE(n, name, enter, frame, exit)                                            \
    {"CPrivateNetworkMgr::" name, n, &CPrivateNetworkMgr::enter, &CPrivateNetworkMgr::frame, \
     &CPrivateNetworkMgr::exit}
// ChangeState indexes this table by state number, so each row must stand at the place of its own
// enum value: Error, number 8, is the ninth row. A new state needs its row there and a larger
// array size, here and in the class.
const CPrivateNetworkMgr::StateRecord CPrivateNetworkMgr::kStates[10] = {
    {"None", STATE_NONE, &CPrivateNetworkMgr::Nothing, &CPrivateNetworkMgr::Nothing,
     &CPrivateNetworkMgr::Nothing},
    LINK_STATE(STATE_READY, "Ready", EnterReady, FrameReady, Nothing),
    LINK_STATE(STATE_WAIT_CHECK, "WaitCheck", EnterWaitCheck, Nothing, Nothing),
    LINK_STATE(STATE_OFF, "Off", EnterWaitCheck, Nothing, Nothing),
    LINK_STATE(STATE_CHECK, "Check", EnterCheck, FrameCheck, Nothing),
    LINK_STATE(STATE_SYNCH_WAIT, "SynchWait", EnterSynchWait, FrameSynchWait, Nothing),
    LINK_STATE(STATE_SYNCH_ON, "SynchOn", EnterSynchOn, FrameSynchOn, ExitSynchOn),
    LINK_STATE(STATE_NON_SYNCH_ON, "NonSynchOn", Nothing, Nothing, Nothing),
    LINK_STATE(STATE_ERROR, "Error", EnterError, Nothing, Nothing),
    LINK_STATE(STATE_WAIT_GAME_ASSIGN, "WaitGameAssign", EnterWaitGameAssign, FrameWaitGameAssign,
               Nothing),
};
#undef LINK_STATE

// Starting on the None row gives the first ChangeState a valid exit handler to call. Any transport
// other than UDP and TCP is treated as serial, and only that one has its link made here; m_link
// stays null for the others. s_instance is not set until the constructor returns, so the static
// operations would do nothing if called from here.
CPrivateNetworkMgr::CPrivateNetworkMgr(int32_t transport)
    : m_current(&kStates[STATE_NONE]), m_previous(&kStates[STATE_NONE]), m_transport(transport) {
    const char* trace = std::getenv("GAME_TRACE_LINK");
    m_trace = trace != nullptr && std::strcmp(trace, "1") == 0;
    if (transport != LINK_TRANSPORT_UDP && transport != LINK_TRANSPORT_TCP) {
        m_serial = new CSerialPort;
        m_serialLink = new CSerialLink(m_serial);
        m_link = m_serialLink;
    }
    ChangeState(STATE_READY);
}

// The serial link was built on the port, so it goes first. m_link owns nothing and is not deleted.
// Links that were not made are null, which delete accepts.
CPrivateNetworkMgr::~CPrivateNetworkMgr() {
    delete m_udp;
    delete m_tcp;
    delete m_serialLink;
    delete m_serial;
}

// A second call keeps the existing instance and its transport, whatever it asks for.
void CPrivateNetworkMgr::Create(int32_t transport) {
    if (s_instance == nullptr) s_instance = new CPrivateNetworkMgr(transport);
}

void CPrivateNetworkMgr::Destroy() {
    delete s_instance;
    s_instance = nullptr;
}

// Exit and enter handlers both run within this call; the new state's frame handler first runs in
// the next Exec. Asking for the current state is not ignored but leaves and enters it again:
// SetCheck during Check restarts the countdown and the counters.
void CPrivateNetworkMgr::ChangeState(State next) {
    if (m_trace)
        PlPrintf("link: %s -> %s (frame %d)\n", m_current->name, kStates[next].name, m_frame);
    (this->*m_current->exit)();
    m_previous = m_current;
    m_current = &kStates[next];
    (this->*m_current->enter)();
}

bool CPrivateNetworkMgr::Synchronous() const {
    const State s = m_current->number;
    return s == STATE_SYNCH_WAIT || s == STATE_SYNCH_ON || s == STATE_NON_SYNCH_ON;
}

// ---- States ----------------------------------------------------------------------------

void CPrivateNetworkMgr::EnterReady() { m_waitCounter = 0; }

// Run each frame until something changes the state, so a step that is not ready yet is simply
// tried again in the next frame.
void CPrivateNetworkMgr::FrameReady() {
    if (CBackupMgr::IsReady() == 0) return;
    if (CBackupMgr::GetCommunicationMode() == 0) {
        ChangeState(STATE_OFF);
        return;
    }
    // From here on Exec receives packets and runs its error and keep-alive steps; with
    // communication switched off this is not reached.
    m_open = 1;
    if (CBackupMgr::GetCabinetId() < 0) {
        // The count has to pass 120, so the error is first raised in the 121st frame without a
        // cabinet id.
        if (++m_waitCounter > kCabinetIdFrames) RaiseError(NET_ERROR_CABINET_ID, __LINE__);
        return;
    }
    switch (m_transport) {
        case LINK_TRANSPORT_UDP:
            m_role = SetLinkAddress();
            MakeSocket();
            // Without a link the state stays Ready, and the address and the socket are tried again
            // next frame.
            if (m_link != nullptr) ChangeState(STATE_WAIT_CHECK);
            break;
        case LINK_TRANSPORT_TCP:
            // A socket under way is carried to the next frame, not made again.
            if (m_tcp == nullptr || !m_tcp->HasSocket()) {
                m_role = SetLinkAddress();
                MakeSocket();
            }
            // Role 1 connects and the other role accepts. An answer of 0 leaves the state at Ready
            // for another try next frame.
            if ((m_role == 1 ? Connect() : Accept()) != 0) ChangeState(STATE_OFF);
            break;
        default:
            // The serial link goes straight to NonSynchOn, past the network check and the
            // comparison of game assignments.
            if (m_serial->Open(1, 0) < 0) return;
            ChangeState(STATE_NON_SYNCH_ON);
            break;
    }
}

// Shared by WaitCheck, Off and Error: it forgets the last sequence number received and restarts
// both keep-alive counts.
void CPrivateNetworkMgr::EnterWaitCheck() {
    m_lastSequence = -1;
    m_keepAliveSend = 0;
    m_keepAliveReceive = 0;
}

void CPrivateNetworkMgr::EnterCheck() {
    m_expectedProbe = -1;
    m_countdown = kCheckFrames;
    m_check = {};
}

// Phase 0 repeats the screen class every frame, and nothing in this method ends it. Phase 1 sends
// probes until 100 are counted as received. The countdown covers all phases together: 1200 frames
// are worked, and the 1201st goes to Off.
void CPrivateNetworkMgr::FrameCheck() {
    // Takes any pending error first, so that Exec does not turn a fault found during the check
    // into the Error state.
    TakeErrorFlag();
    if (--m_countdown < 0) {
        ChangeState(STATE_OFF);
        return;
    }
    switch (m_check.phase) {
        case 0:
            m_check.sent += SendCheckRecord(LINK_RECORD_SCREEN_CLASS, GetScreenClass());
            break;
        case 1:
            // The frame that sees the hundredth answer still sends one more probe; the state
            // changes in the next.
            if (m_check.received >= kProbeAnswers) m_check.phase = 2;
            m_check.sent += SendCheckRecord(LINK_RECORD_PROBE, s_probeCounter++);
            break;
        default:
            ChangeState(STATE_WAIT_GAME_ASSIGN);
            break;
    }
}

void CPrivateNetworkMgr::EnterWaitGameAssign() {
    m_countdown = kAssignFrames;
    // An assignment record left from an earlier check must not pass the comparison below.
    std::memset(m_assignments, 0, sizeof m_assignments);
}

void CPrivateNetworkMgr::FrameWaitGameAssign() {
    if (--m_countdown < 0) ChangeState(STATE_OFF);
    // The countdown is 599 in the first frame, so the first request goes out at 540, in the 60th
    // frame, and the tenth and last at 0.
    if (m_countdown >= 0 && m_countdown % kKeepAliveFrames == 0)
        SendSimple(LINK_RECORD_ASSIGN_REQUEST);
    // The first word tells whether a record has come; the assignments follow it. A record that
    // differs is not refused at once: the wait goes on until the countdown ends.
    if (LinkReadWord(m_assignments) == uint32_t(LINK_RECORD_ASSIGNMENTS) &&
        CBackupMgr::IsSameGameAssignments(m_assignments + 4) != 0)
        ChangeState(STATE_NON_SYNCH_ON);
}

void CPrivateNetworkMgr::EnterSynchWait() {
    ClearTables();
    m_peerInSynchWait = 0;
    m_peerLeftSynchOn = 0;
    m_waitCounter = 0;
    m_synchValue = 0;
    m_peerSynchValue = 0;
    // The lockstep runs with the frame timer paused and a fixed step of 1.0, so both cabinets
    // advance by the same amount. ExitSynchOn resumes the timer.
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
}

void CPrivateNetworkMgr::FrameSynchWait() {
    ++m_waitCounter;
    // Sent before the flag is tested, so the peer hears from this cabinet at least once even if it
    // was waiting first. There is no limit here; the silence count in Exec catches a peer that
    // never answers.
    SendSimple(LINK_RECORD_SYNCH_WAIT);
    if (m_peerInSynchWait != 0) ChangeState(STATE_SYNCH_ON);
}

void CPrivateNetworkMgr::EnterSynchOn() {
    m_waitCounter = 1;
    // Starts at 1 because 0 marks a free table entry. The first FrameSynchOn raises it to 2.
    m_synchValue = 1;
}

void CPrivateNetworkMgr::FrameSynchOn() {
    ++m_synchValue;
    // A peer sends its input for a frame before it can end the battle in it,
    // and its leaving after that. One that left with no input for this frame
    // gave up before playing it (its wait for the last frame ran out): this
    // cabinet leaves too, or it alone could end the battle in this frame.
    if (m_peerLeftSynchOn != 0 && !HasPeerInput(m_synchValue)) {
        ChangeState(STATE_NON_SYNCH_ON);
        return;
    }
    if (m_serial != nullptr) m_serial->Service();
}

// The battle is traced before anything is reset. Setting both values to 0 makes GetInput and
// GetShared answer 0 from then on, and the last record tells the peer that this cabinet has left.
void CPrivateNetworkMgr::ExitSynchOn() {
    if (m_trace) TraceBattle();
    ClearTables();
    m_peerInSynchWait = 0;
    m_peerLeftSynchOn = 0;
    m_synchValue = 0;
    m_peerSynchValue = 0;
    CFrameTimer::Resume();
    CFrameTimer::SetGameRate();
    SendSimple(LINK_RECORD_LEFT_SYNCH);
}

void CPrivateNetworkMgr::EnterError() {
    AppRequestMode(kLinkErrorMode);
    EnterWaitCheck();
}

// ---- The frame --------------------------------------------------------------------------

void CPrivateNetworkMgr::Exec() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return;
    ++m->m_frame;
    // Received before the state's frame handler runs, so the handler acts on what the peer sent up
    // to this frame.
    if (m->m_open != 0) m->ReceiveAll();
    (m->*m->m_current->frame)();
    if (m->m_open == 0) return;
    // Power-on has no screen that could show link trouble: an error a
    // datagram raised while it runs is dropped, as the Check state drops its
    // own, and the network check that follows starts the link afresh and
    // shows the result. Others (the cabinet id) keep their own error screen.
    if (AppGetMode() == kPowerOnMode && IsDatagramError(m->m_errorCode)) m->m_errorPending = 0;
    // The pending flag is cleared before the change, so one error enters the Error state once.
    if (m->m_current->number != STATE_ERROR && m->m_errorPending != 0 &&
        m->m_frame >= m->m_errorFrame + kErrorGraceFrames) {
        m->m_errorPending = 0;
        m->ChangeState(STATE_ERROR);
        return;
    }
    // Read only now, because the frame handler above may have changed the state.
    const State s = m->m_current->number;
    const bool synchronous = m->Synchronous();
    // A status set outside the synchronous states stays pending until one of them is reached.
    if (synchronous && m->m_statusPending != 0) {
        m->SendRecord(m->m_outStatus, int32_t(sizeof m->m_outStatus));
        m->m_statusPending = 0;
    }
    if (synchronous || s == STATE_CHECK || s == STATE_WAIT_GAME_ASSIGN) {
        if (m->m_keepAliveSend >= kKeepAliveFrames) {
            m->m_keepAliveSend = 0;
            m->SendSimple(LINK_RECORD_KEEP_ALIVE);
        }
        ++m->m_keepAliveSend;
    }
    // Check is left out, as it has its own countdown. Silence raises the error when the count
    // reaches 601.
    if (synchronous || s == STATE_WAIT_GAME_ASSIGN) {
        if (++m->m_keepAliveReceive > kSilentFrames)
            m->RaiseError(NET_ERROR_CONNECTION_TIMEOUT, __LINE__);
    }
    if (m->m_serial != nullptr) m->m_serial->Service();
}

void CPrivateNetworkMgr::SendSynchValue() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_current->number != STATE_SYNCH_ON) return;
    m->Send(LINK_RECORD_SYNCH, &m->m_synchValue, 1, nullptr, 0);
}

// Each cabinet waits here for the other's value, so SendSynchValue has to come first in the frame,
// or both would wait until the time runs out. Running out of time or of attempts ends alike: the
// lockstep is left and a timeout is raised.
void CPrivateNetworkMgr::WaitSynch() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_current->number != STATE_SYNCH_ON) return;
    const int64_t deadline = PlClockNowUsec() + kWaitUsec;
    for (int32_t attempt = 0; attempt < kWaitAttempts; ++attempt) {
        if (m->m_open != 0) m->ReceiveAll();
        if (m->m_serial != nullptr) m->m_serial->Pump();
        // The peer may already be ahead, so a larger value counts too. This is tested before its
        // leaving, so a frame whose value arrived is still played.
        if (m->m_peerSynchValue >= m->m_synchValue) return;
        if (m->m_peerLeftSynchOn != 0) {
            SetNonSynchOn();
            return;
        }
        const int64_t now = PlClockNowUsec();
        if (now >= deadline) break;
        // Waits for input instead of spinning; a short bound keeps the
        // program's clock in charge of the deadline.
        const int32_t fd = m->m_link != nullptr ? m->m_link->WaitDescriptor() : -1;
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            // Rounded up to whole milliseconds: 300 microseconds left give 1, where plain division
            // would give 0 and make poll return at once. The result of poll is not needed, as the
            // loop reads again either way.
            const int64_t left = (deadline - now + 999) / 1000;
            poll(&p, 1, int(left < 5 ? left : 5));
        }
    }
    // Leaving SynchOn runs ExitSynchOn, so the peer is told before the error is raised.
    SetNonSynchOn();
    m->RaiseError(NET_ERROR_SYNCH_TIMEOUT, __LINE__);
}

// ---- State requests ------------------------------------------------------------------------

void CPrivateNetworkMgr::SetCheck() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_open == 0 || m->Synchronous()) return;
    m->ChangeState(STATE_CHECK);
}

int32_t CPrivateNetworkMgr::SetSynchWait() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_open == 0 || !m->Synchronous()) return 0;
    // A call during SynchOn answers 1 and leaves the running lockstep alone.
    if (m->m_current->number != STATE_SYNCH_ON) m->ChangeState(STATE_SYNCH_WAIT);
    return 1;
}

int32_t CPrivateNetworkMgr::SetNonSynchOn() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_open == 0 || !m->Synchronous()) return 0;
    if (m->m_current->number != STATE_NON_SYNCH_ON) m->ChangeState(STATE_NON_SYNCH_ON);
    return 1;
}

void CPrivateNetworkMgr::SetOff() {
    CPrivateNetworkMgr* m = s_instance;
    // The Error state is not left this way, though SetCheck may still leave it.
    if (m == nullptr || m->m_open == 0 || m->m_current->number == STATE_ERROR) return;
    m->ChangeState(STATE_OFF);
}

void CPrivateNetworkMgr::SetError() {
    // Needs no open link, unlike the requests above, and skips the grace frames that Exec gives a
    // raised error.
    if (s_instance != nullptr) s_instance->ChangeState(STATE_ERROR);
}

int32_t CPrivateNetworkMgr::IsOpen() { return s_instance != nullptr ? s_instance->m_open : 0; }

int32_t CPrivateNetworkMgr::IsSynchronous() {
    return s_instance != nullptr && s_instance->Synchronous() ? 1 : 0;
}

int32_t CPrivateNetworkMgr::GetState() {
    return s_instance != nullptr ? int32_t(s_instance->m_current->number) : 0;
}

const char* CPrivateNetworkMgr::GetStateName() {
    return s_instance != nullptr ? s_instance->m_current->name : "None";
}

// Without an instance GetState gives 0, the None state, so these four tests answer 0.
int32_t CPrivateNetworkMgr::IsState4() { return GetState() == STATE_CHECK ? 1 : 0; }
int32_t CPrivateNetworkMgr::IsState6() { return GetState() == STATE_SYNCH_ON ? 1 : 0; }
int32_t CPrivateNetworkMgr::IsState9() { return GetState() == STATE_WAIT_GAME_ASSIGN ? 1 : 0; }
int32_t CPrivateNetworkMgr::IsError() { return GetState() == STATE_ERROR ? 1 : 0; }
