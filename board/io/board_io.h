// Per-frame board input/output path: one state block with everything the game
// reads from the board (DIP switches, the JVS node records with their inputs
// and request/answer buffers, the answer-error history, the coin feeding of
// the nodes and working copies of the board's system records). It starts the
// board library, initialises the devices once, and then runs the JVS traffic
// in two halves around the buffer swap: requests out before the swap
// (BoardIoStartRequests), answers collected, decoded and the next requests
// prepared after the frame timer tick (BoardIoPoll). Main thread only.
#pragma once

#include <cstdint>

#include "board/backup/am_sys_data.h"
#include "board/device/am_misc.h"
#include "board/jvs/am_jvs.h"

constexpr int BOARD_IO_MAX_NODES = 31;
constexpr int BOARD_IO_CHANNELS = 8;
constexpr int BOARD_IO_ERROR_RING = 600;
// Error limits: more than this many consecutive failed answers, or more than
// this many failed answers among the last BOARD_IO_ERROR_RING.
constexpr int BOARD_IO_MAX_CONSECUTIVE_FAILURES = 9;
constexpr int BOARD_IO_MAX_RING_FAILURES = 59;

// Values of the state word.
enum : uint32_t {
    BOARD_IO_NEVER_STARTED = 0,
    BOARD_IO_STARTING = 1,
    BOARD_IO_LIBRARY_STARTED = 2,
    BOARD_IO_DEVICES_READY = 3,
};

// One switch byte with its previous value and its edges.
struct BoardIoSwitch {
    uint8_t current;
    uint8_t previous;
    uint8_t pressed;   // current and not previous
    uint8_t released;  // previous and not current
};

struct BoardIoChannel {
    uint16_t current;
    uint16_t previous;
    int16_t delta;  // current - previous modulo 65536
};

// Player-1 first switch byte.
enum : uint8_t {
    BOARD_IO_P1_OFF_SCREEN = 0x01,
    BOARD_IO_P1_TRIGGER = 0x02,
    BOARD_IO_P1_PEDAL_A = 0x04,  // right pedal
    BOARD_IO_P1_PEDAL_B = 0x08,  // left pedal
    BOARD_IO_P1_SERVICE = 0x40,
    BOARD_IO_P1_START = 0x80,
};
// System switch byte.
constexpr uint8_t BOARD_IO_SYS_TEST = 0x80;
// DIP switch byte.
constexpr uint8_t BOARD_IO_DIP_TEST = 0x01;
constexpr uint8_t BOARD_IO_DIP_SERVICE = 0x02;

struct JvsNodeRecord {
    uint8_t address;  // 0: unused record
    // Identification text, the three revision bytes and the feature table.
    JvsNodeInfo info;
    BoardIoSwitch system;   // bit 7 test button
    BoardIoSwitch player1;  // first byte: BOARD_IO_P1_*
    BoardIoSwitch player1Second;
    BoardIoChannel channel[BOARD_IO_CHANNELS];  // 0 gun horizontal, 1 gun vertical
    int32_t pending;                            // a request was sent and its answer not yet taken
    AmMiscTime sendTime;
    JvsRequest request;
    JvsAnswer answer;
};

struct BoardIoDip {
    uint8_t startup;  // read once at start-up: the monitor setting
    uint8_t current;
    uint8_t previous;
    uint8_t turnedOn;
    uint8_t turnedOff;
};

struct BoardIoState {
    int32_t libResult;       // 0 started, -1 failed
    int32_t baseBoardReady;  // board library and base-board command layer both up
    int32_t dipResult;
    BoardIoDip dip;
    int32_t hmResult;
    int32_t eepromResult;
    int32_t jvsResult;  // -1 when the bus was not started
    int32_t nodeCount;
    // Record i holds the node with address nodeCount - i.
    JvsNodeRecord nodes[BOARD_IO_MAX_NODES];
    int32_t consecutiveFailures;
    int32_t ringIndex;
    int32_t failureRing[BOARD_IO_ERROR_RING];  // 1 failed answer, 0 good
    int32_t creditResult;
    uint8_t player1Node;  // JVS address feeding credit source 1, 0 unassigned
    uint8_t player2Node;  // source 2
    int32_t backupResult;
    // Working copies of the system records, as stored.
    SysMainBoardRecord mainBoard;
    SysNetworkTypeRecord networkType;
    SysNetworkRecord mainNetwork;
    SysNetworkRecord extNetwork;
    SysCreditRecord credit;
    SysCoinRecord coin;
    SysStorageRecord storage;
    int32_t creditDirty;  // the credit record must be written
    int32_t testMode;     // all nodes polled, coins kept from the credit engine
    uint32_t stateWord;   // BOARD_IO_*; not cleared by BoardIoStart
};

// Clears the block and starts the board library and the DIP switches; 0, or
// -1 when the library did not start (the state word reaches 2 either way).
int BoardIoStart();
// Initialises the devices, identifies the JVS nodes and loads the system
// records; 0, or -1 when a node failed its identification. The state word is
// 3 afterwards whatever the result.
int BoardIoInit();
// Hands the prepared requests of the polled nodes to the JVS master.
void BoardIoStartRequests();
// DIP switches, answers, next requests, one credit event and the credit save.
void BoardIoPoll();
// Stops what was started; the library result when it was negative, else the
// library stop's result.
int BoardIoShutdown();
uint32_t BoardIoGetState();
BoardIoState* BoardIoGetBlock();
// 1 once the answer errors passed their limits (latched), else 0.
int BoardIoTooManyErrors();

// Steps of the path.
int BoardIoOpenLibrary();
void BoardIoPollDipSwitches();
void BoardIoCollect();
void BoardIoHoldInputs(JvsNodeRecord* record);
int BoardIoDecode(JvsNodeRecord* record);
void BoardIoPrepareRequests();
int BoardIoBuildRequest(JvsNodeRecord* record);
void BoardIoSendCoinCounter();
void BoardIoSaveCredits();
// Number of records polled this frame: every node in test mode, else at most two.
int BoardIoPolledNodes();
