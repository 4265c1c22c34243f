// The two-cabinet link manager: one instance, run once a frame by the game's
// module hooks. A machine of nine states checks the other cabinet (screen
// class, probes, game assignments), keeps the link alive and, in a versus
// game, runs both cabinets in lockstep on the same two input records.
//
// Every operation works on the one instance and does nothing (answering 0,
// or the value stated) while there is none. Synchronous: states 5 to 7.
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"
#include "game/link/packet/link_ai_queue.h"
#include "game/link/packet/link_record.h"

class CLinkTransport;
class CUdpLink;
class CTcpLink;
class CSerialPort;

enum : int32_t {
    LINK_TRANSPORT_UDP = 0,
    LINK_TRANSPORT_TCP = 1,
    LINK_TRANSPORT_SERIAL = 2,
};

enum ENetErrorName : int32_t {
    NET_ERROR_NONE = 0,
    NET_ERROR_UNKNOWN = 1,
    NET_ERROR_CONNECTION_TIMEOUT = 2,
    NET_ERROR_SYNCH_TIMEOUT = 3,
    NET_ERROR_BGDISP_TIMEOUT = 4,
    NET_ERROR_INPUT_TIMEOUT = 5,
    NET_ERROR_BATTLERECV_TIMEOUT = 6,
    NET_ERROR_BOTH_MASTER = 7,
    NET_ERROR_BOTH_SLAVE = 8,
    NET_ERROR_OPPONENT_ERROR = 9,
    NET_ERROR_CABINET_ID = 10,
    NET_ERROR_NEGOTIATION_ID = 11,
    NET_ERROR_NEGOTIATION_TIMEOUT = 12,
    NET_ERROR_PACKETLOST = 13,
    NET_ERROR_CHECK_TIMEOUT = 14,
    NET_ERROR_DIFFERENT_RESOLUTION = 15,
    NET_ERROR_CODES = 16,
};

struct NetErrorRow {
    int32_t number;
    const char* name;
};
// The display number and name of a link error code; code 1's row for a code
// outside 0 .. 15.
NetErrorRow GetErrorName(int32_t code);

struct NetCheckCounters {
    int32_t phase;
    int32_t sent;
    int32_t received;
    int32_t lost;
};

// Received packets dropped before their record was looked at.
struct NetDropCounters {
    int32_t foreign;      // from another address or port than the peer
    int32_t badSize;      // under 16 bytes, or not 12 + its length long
    int32_t unknownType;  // type word outside 0 .. 23
    int32_t corrupt;      // CRC not that of its bytes
};

class CPrivateNetworkMgr {
public:
    enum State : int32_t {
        STATE_NONE = 0,
        STATE_READY = 1,
        STATE_WAIT_CHECK = 2,
        STATE_OFF = 3,
        STATE_CHECK = 4,
        STATE_SYNCH_WAIT = 5,
        STATE_SYNCH_ON = 6,
        STATE_NON_SYNCH_ON = 7,
        STATE_ERROR = 8,
        STATE_WAIT_GAME_ASSIGN = 9,
    };

    // ---- Life and the frame --------------------------------------------------------
    // Once: the instance with the transport (0 UDP, 1 TCP, 2 serial), in Ready.
    static void Create(int32_t transport);
    static void Destroy();
    static int32_t IsOpen();
    // The per-frame step.
    static void Exec();
    // In SynchOn: sends the synchronisation value (type 5).
    static void SendSynchValue();
    // In SynchOn: waits until the peer has sent this frame's value.
    static void WaitSynch();

    // ---- States ----------------------------------------------------------------------
    static void SetCheck();
    static int32_t SetSynchWait();
    static int32_t SetNonSynchOn();
    static void SetOff();
    static void SetError();
    static int32_t IsSynchronous();
    static int32_t IsState4();
    static int32_t IsState6();
    static int32_t IsState9();
    static int32_t IsError();
    // The current state's number and name text ("None" before the first).
    static int32_t GetState();
    static const char* GetStateName();

    // ---- Lockstep tables ------------------------------------------------------------
    static void SendInput(int32_t row, const InputFrame* frame);
    static int32_t GetInput(int32_t row, InputFrame* out);
    static void SendShared(const uint8_t block[LINK_SHARED_BYTES]);
    static int32_t GetShared(uint8_t out[LINK_SHARED_BYTES]);

    // ---- Records ------------------------------------------------------------------------
    // Header and record to the transport; 0 while not open.
    static int32_t SendRecord(const void* record, int32_t length);
    // Reads and handles every waiting packet; the type of the last one read.
    static int32_t Receive();
    // The sequence and size test; 1 when accepted, else 0 with its message.
    static int32_t CheckHeader(int32_t type, int32_t sequence, int32_t length);
    static NetDropCounters GetDropCounters();
    // The running sorry screen's OK flag, set by the peer's type-23 record;
    // unregistering removes only the flag registered.
    static void RegisterSorryScreen(int32_t* okFlag);
    // GAME_TRACE_LINK: a link screen as it opens ("link: sorry 1",
    // "link: error screen 6389").
    static void TraceScreen(const char* screen, int32_t number);
    static void UnregisterSorryScreen(int32_t* okFlag);

    // ---- Transports ------------------------------------------------------------------
    // Runs the board's ifconfig line of the cabinet id (once for a role);
    // the role.
    static int32_t SetLinkAddress();
    static int32_t MakeSocket();
    static int32_t Connect();
    static int32_t Accept();
    static void CloseSockets();
    // 2 on a narrow screen, else 1.
    static int32_t GetScreenClass();

    // ---- Operations of the game --------------------------------------------------------
    static int32_t GetRole();
    static int32_t IsMaster();
    static NetCheckCounters GetCheckCounters();
    static void SendStatus(const uint8_t status[LINK_STATUS_BYTES]);
    static int32_t TakeStatus(uint8_t out[LINK_STATUS_BYTES]);
    static int32_t ReadAiRecord(uint8_t out[LINK_PAIR_BYTES]);
    static void SendGameData(const int32_t words[4]);
    static void SendAttractRestart();
    static void SendGameDataReady();
    static void SendSorryOk();
    static int32_t SendRequest();
    static int32_t SendAcknowledge();
    static int32_t SendWithdraw();
    static int32_t IsRequested();
    static void ClearRequested();
    static int32_t IsAcknowledged();
    static void ClearAcknowledged();
    static void Reset();
    // The first error wins until it is taken; the link goes Off.
    static void FatalError(int32_t code, const char* file, int32_t line);
    static int32_t TakeErrorFlag();
    static int32_t GetErrorCode();
    static const char* GetErrorFile();
    static int32_t GetErrorLine();
    static void Nop(int32_t value);

private:
    friend struct LinkTestAccess;

    struct InputEntry {
        int32_t type;
        int32_t value;  // 0: free
        InputFrame frame;
    };
    struct SharedEntry {
        int32_t type;
        int32_t value;  // 0: free
        uint8_t block[LINK_SHARED_BYTES];
    };
    static constexpr int32_t kEntries = 3;
    using Handler = void (CPrivateNetworkMgr::*)();
    struct StateRecord {
        const char* name;
        State number;
        Handler enter;
        Handler frame;
        Handler exit;
    };

    explicit CPrivateNetworkMgr(int32_t transport);
    ~CPrivateNetworkMgr();

    void ChangeState(State next);
    bool Synchronous() const;
    void Send(int32_t type, const int32_t* words, int32_t wordCount, const void* payload,
              int32_t bytes);
    void SendSimple(int32_t type) { Send(type, nullptr, 0, nullptr, 0); }
    bool MayAnswer() const;
    void ReceiveAll();
    void Handle(const uint8_t* record, int32_t type);
    void HandleAssignments(const uint8_t* record);
    void ClearTables();
    // Whether the peer's input record for the synchronisation value has come.
    bool HasPeerInput(int32_t value);
    void RaiseError(int32_t code, int32_t line);
    bool Trace() const { return m_trace; }
    // GAME_TRACE_LINK: every 60 lockstep frames a CRC-32 of the two input
    // records applied, the master's first; at a lockstep run's end the status
    // bytes 16, 17 and 26 of both slots.
    void TraceInput(int32_t row, const InputFrame& frame);
    void TraceBattle() const;

    void EnterReady();
    void FrameReady();
    void EnterWaitCheck();
    void EnterCheck();
    void FrameCheck();
    void EnterSynchWait();
    void FrameSynchWait();
    void EnterSynchOn();
    void FrameSynchOn();
    void ExitSynchOn();
    void EnterError();
    void EnterWaitGameAssign();
    void FrameWaitGameAssign();
    void Nothing() {}

    static const StateRecord kStates[10];

    const StateRecord* m_current;
    const StateRecord* m_previous;
    int32_t m_transport;
    int32_t m_open = 0;
    int32_t m_role = 0;
    int32_t m_sendSequence = 0;
    int32_t m_lastSequence = -1;
    InputEntry m_rows[2][kEntries] = {};
    SharedEntry m_shared[kEntries] = {};
    int32_t m_waitCounter = 0;
    int32_t m_frame = 0;
    int32_t m_peerInSynchWait = 0;
    int32_t m_peerLeftSynchOn = 0;
    int32_t m_synchValue = 0;
    int32_t m_peerSynchValue = 0;
    uint8_t m_gameData[20] = {};
    uint8_t m_outStatus[4 + LINK_STATUS_BYTES] = {};
    uint8_t m_inStatus[4 + LINK_STATUS_BYTES] = {};
    uint8_t m_assignments[12] = {};
    CLinkAiQueue m_aiQueue;
    int32_t m_aiReadEnabled = 0;
    int32_t m_statusPending = 0;
    int32_t m_requested = 0;
    int32_t m_acknowledged = 0;
    int32_t m_statusReceived = 0;
    int32_t m_keepAliveSend = 0;
    int32_t m_keepAliveReceive = 0;
    CSerialPort* m_serial = nullptr;
    NetCheckCounters m_check = {};
    int32_t m_expectedProbe = -1;
    int32_t m_countdown = 0;
    int32_t m_errorCode = 0;
    const char* m_errorFile = "None";
    int32_t m_errorLine = 0;
    int32_t m_errorFrame = 0;
    int32_t m_errorPending = 0;

    CUdpLink* m_udp = nullptr;
    CTcpLink* m_tcp = nullptr;
    CLinkTransport* m_serialLink = nullptr;
    CLinkTransport* m_link = nullptr;  // the transport in use, null until made
    NetDropCounters m_drops = {};
    int32_t m_lastType = 0;
    bool m_trace = false;
    InputFrame m_tracedOwn = {};
    int32_t m_tracedOwnValue = 0;
    bool m_addressRefused = false;
    int32_t m_addressRole = -1;  // the role whose address the port was given

    static CPrivateNetworkMgr* s_instance;
    static int32_t s_probeCounter;
    static int32_t* s_sorryOk;
};
