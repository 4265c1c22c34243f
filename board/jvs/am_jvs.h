// JVS master (amJvs): builds JVS request frames in the caller's buffers, hands
// them to the base board's JVS transfer command, checks the answer frames and
// locates each command's report in them; starts the bus (reset, sense line,
// address assignment of the daisy-chained nodes).
//
// Frames: sync 0xE0, node address, byte count (data bytes plus checksum),
// data, checksum (sum modulo 256 of address, count and data). On the wire
// every byte 0xE0 or 0xD0 after the sync byte travels as 0xD0, byte - 1.
// An answer carries a status byte (1 normal) and one report byte per command
// (1 normal) followed by that command's data.
//
// Results: 0 success, 1 (receive) answer not there yet, negative codes below.
// One mutex guards the ready flag, the node count, the parser hook and the 64
// transfer slots; building requests and reading answers touch only the
// caller's buffers.
#pragma once

#include <cstdint>

#include "board/device/am_misc.h"

// Verbosity of the module (0 at start): messages appear at 1 or more.
extern int32_t amJvsDebugLevel;

enum : int32_t {
    AM_JVS_OK = 0,
    AM_JVS_NOT_YET = 1,
    AM_JVS_ERR_FAILED = -1,     // bus start failed or already started; sense query not started
    AM_JVS_ERR_NO_ROOM = -2,    // no free slot; unknown feature; text without NUL; rotary range;
                                // base-board transfer error -30 and below
    AM_JVS_ERR_ANSWER = -3,     // answer malformed: sync, escape, length, checksum, status, terminator
    AM_JVS_ERR_REPORT = -4,     // report byte not 1 (or the report lies outside the answer)
    AM_JVS_ERR_NOT_READY = -5,  // bus not started
    AM_JVS_ERR_NO_TRANSFER = -6,   // receive without a pending transfer for the node
    AM_JVS_ERR_ARGUMENT = -7,   // null argument or out of range; base-board error -20 to -29
    AM_JVS_ERR_BASE_LOW = -8,   // base-board transfer error -1 to -9
    AM_JVS_ERR_BASE_MID = -9,   // base-board transfer error -10 to -19
    AM_JVS_ERR_TOO_LONG = -10,  // frame would exceed 255 bytes after escaping
    AM_JVS_ERR_NO_COMMAND = -11,   // command not in the request
    AM_JVS_ERR_UNKNOWN = -13,   // unknown command in an answer and no parser hook
};

constexpr uint8_t AM_JVS_SYNC = 0xE0;
constexpr uint8_t AM_JVS_MARK = 0xD0;
constexpr uint8_t AM_JVS_BROADCAST = 0xFF;
constexpr int AM_JVS_SLOT_COUNT = 64;
constexpr int AM_JVS_MAX_NODES = 31;
// Longest wait for one answer in the per-frame path, counted from the send time.
constexpr int64_t AM_JVS_FRAME_WAIT_USEC = 15000;

// Sense-line states (amJvsGetSense).
enum : int32_t {
    AM_JVS_SENSE_ADDRESSED = 1,  // every node has its address
    AM_JVS_SENSE_NO_NODE = 2,    // nothing connected
    AM_JVS_SENSE_WAITING = 3,    // a node waits for its address
};

// Request buffer (owned by the caller).
struct JvsRequest {
    uint8_t address;            // node address (0xFF broadcast)
    uint8_t length;             // frame length, 0 = empty request
    uint8_t frame[256];         // unescaped: 0xE0, address, count, commands, checksum
    uint8_t commandIndex[256];  // each command's start in the frame; 0 ends the list
    uint8_t reportSize[256];    // each command's expected report size
};
static_assert(sizeof(JvsRequest) == 770);

// Answer buffer (owned by the caller).
struct JvsAnswer {
    uint8_t unused;
    uint8_t reportIndex[256];  // for command i of the request, its report byte in the frame
    uint8_t length;            // frame length after unescaping
    uint8_t frame[256];        // 0xE0, address, count, status, reports, checksum
};
static_assert(sizeof(JvsAnswer) == 514);

// Feature table: per feature a presence word and its 8-bit parameters.
struct JvsFeatureTable {
    struct { uint32_t present; uint8_t players, switches; } switchInput;     // code 0x01
    struct { uint32_t present; uint8_t slots; } coinInput;                   // 0x02
    struct { uint32_t present; uint8_t channels, bits; } analogInput;        // 0x03
    struct { uint32_t present; uint8_t channels; } rotaryInput;              // 0x04
    struct { uint32_t present; } keycodeInput;                               // 0x05
    struct { uint32_t present; uint8_t xBits, yBits, channels; } screenPosition;  // 0x06
    struct { uint32_t present; uint8_t param[2]; } miscSwitchInput;          // 0x07
    struct { uint32_t present; uint8_t slots; } cardSystem;                  // 0x10
    struct { uint32_t present; uint8_t channels; } medalHopper;              // 0x11
    struct { uint32_t present; uint8_t outputs; } generalOutput;             // 0x12
    struct { uint32_t present; uint8_t channels; } analogOutput;             // 0x13
    struct { uint32_t present; uint8_t width, height, type; } characterOutput;  // 0x14
    struct { uint32_t present; } backup;                                     // 0x15
};
static_assert(sizeof(JvsFeatureTable) == 96);

// The identification part of a node record.
struct JvsNodeInfo {
    char idText[256];
    uint8_t commandRevision;
    uint8_t jvsRevision;
    uint8_t commVersion;
    uint8_t spare;
    JvsFeatureTable features;
};
static_assert(sizeof(JvsNodeInfo) == 356);

// Parser hook for reports of commands the library does not know: the
// command's bytes in the request, its report in the answer and the answer
// bytes left from the report to the checksum; answers the report's size
// (a negative answer counts as 1).
using AmJvsUserParser = int32_t (*)(const uint8_t* command, const uint8_t* report,
                                    int32_t remaining);

// ---- Bus ---------------------------------------------------------------------
int amJvsInit();
int amJvsExit();
int amJvsIsReady();
int amJvsGetNodeCount();
// Sense-line state into *state; -1 when the query cannot be started or fails.
int amJvsGetSense(int32_t* state);
int amJvsSetUserParser(AmJvsUserParser parser);

// ---- Requests --------------------------------------------------------------------
int amJvsInitRequest(JvsRequest* request, uint8_t address);
int amJvsAddCommand(JvsRequest* request, const uint8_t* bytes, int32_t length);
int amJvsReqRaw(JvsRequest* request, const uint8_t* bytes, int32_t length);
int amJvsSendRequest(const JvsRequest* request);
// 1 while the answer is not there, 0 when a valid answer was stored and
// parsed, otherwise an error (the answer is lost).
int amJvsRecvAcknowledge(const JvsRequest* request, JvsAnswer* answer);
// Receives with a deadline: polls until the answer is there, an error comes,
// or limitUsec have passed since *sentAt (at least one poll is made). 1 when
// the deadline passed with the answer still pending. The clock is the
// project's; the number of polls is bounded too, so the wait always ends.
int amJvsWaitAcknowledge(const JvsRequest* request, JvsAnswer* answer,
                         const AmMiscTime* sentAt, int64_t limitUsec);

// Finds the first command with the code (-11 when absent) and its report:
// 0 when the report byte is 1, -4 otherwise.
int amJvsGetReport(const JvsRequest* request, const JvsAnswer* answer, uint8_t code,
                   int32_t* index, int32_t* position);

// Identification: command-format revision, JVS revision, communication
// version and feature check (0x11 to 0x14).
int amJvsReqIdentify(JvsRequest* request);
int amJvsGetIdentify(const JvsRequest* request, const JvsAnswer* answer, JvsNodeInfo* info);
// Appends the standard input reads the feature table announces.
int amJvsReqInputsByFeatures(JvsRequest* request, const JvsFeatureTable* features);

// ---- Command builders and readers ------------------------------------------------
int amJvsReqReset(JvsRequest* request);                       // F0 D9, broadcast
int amJvsReqAddressSet(JvsRequest* request, uint8_t address);  // F1 address, broadcast
int amJvsGetAddressSetStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqIoId(JvsRequest* request);
// The identification text with its NUL into text (size bytes); -2 without a
// NUL before the end of the frame, -7 when it does not fit.
int amJvsGetIoId(const JvsRequest* request, const JvsAnswer* answer, char* text, uint32_t size);
int amJvsReqCommandRevision(JvsRequest* request);
int amJvsGetCommandRevision(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value);
int amJvsReqJvsRevision(JvsRequest* request);
int amJvsGetJvsRevision(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value);
int amJvsReqCommVersion(JvsRequest* request);
int amJvsGetCommVersion(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value);
int amJvsReqFeatureCheck(JvsRequest* request);
int amJvsGetFeatureCheck(const JvsRequest* request, const JvsAnswer* answer,
                         JvsFeatureTable* features);
int amJvsReqMainBoardId(JvsRequest* request, const char* text, int32_t length);
int amJvsGetMainBoardIdStatus(const JvsRequest* request, const JvsAnswer* answer);
// Player 255: the system byte (count at least 1). Player n: min(bytes per
// player, count) bytes, the destination cleared to count bytes first.
int amJvsReqSwitch(JvsRequest* request, uint8_t players, uint8_t bytesPerPlayer);
int amJvsGetSwitch(const JvsRequest* request, const JvsAnswer* answer, uint8_t player,
                   uint32_t count, uint8_t* destination);
int amJvsReqCoin(JvsRequest* request, uint8_t slots);
int amJvsGetCoin(const JvsRequest* request, const JvsAnswer* answer, uint8_t slot,
                 uint8_t destination[2]);  // slot from 1
int amJvsReqAnalog(JvsRequest* request, uint8_t channels);
int amJvsGetAnalog(const JvsRequest* request, const JvsAnswer* answer, uint8_t channel,
                   uint8_t destination[2]);  // channel from 0
int amJvsReqRotary(JvsRequest* request, uint8_t channels);
int amJvsGetRotary(const JvsRequest* request, const JvsAnswer* answer, uint8_t channel,
                   uint8_t destination[2]);
int amJvsReqKeycode(JvsRequest* request);
int amJvsGetKeycode(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value);
int amJvsReqScreenPosition(JvsRequest* request, uint8_t channel);
int amJvsGetScreenPosition(const JvsRequest* request, const JvsAnswer* answer,
                           uint8_t destination[4]);  // horizontal, vertical, high byte first
int amJvsReqMiscSwitch(JvsRequest* request, uint8_t bytes);
int amJvsGetMiscSwitch(const JvsRequest* request, const JvsAnswer* answer, uint32_t count,
                       uint8_t* destination);
int amJvsReqPayoutRemain(JvsRequest* request, uint8_t slot);
int amJvsGetPayoutRemain(const JvsRequest* request, const JvsAnswer* answer,
                         uint8_t destination[4]);
int amJvsReqCoinDecrease(JvsRequest* request, uint8_t slot, uint16_t amount);
int amJvsGetCoinDecreaseStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqPayoutAdd(JvsRequest* request, uint8_t slot, uint16_t amount);
int amJvsGetPayoutAddStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqGeneralOutput1(JvsRequest* request, uint8_t count, const uint8_t* bytes);
int amJvsGetGeneralOutput1Status(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqAnalogOutput(JvsRequest* request, uint8_t channels, const uint16_t* values);
int amJvsGetAnalogOutputStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqCharacterOutput(JvsRequest* request, uint8_t count, const uint8_t* bytes);
int amJvsGetCharacterOutputStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqCoinIncrease(JvsRequest* request, uint8_t slot, uint16_t amount);
int amJvsGetCoinIncreaseStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqPayoutSubtract(JvsRequest* request, uint8_t slot, uint16_t amount);
int amJvsGetPayoutSubtractStatus(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqGeneralOutput2(JvsRequest* request, uint8_t byteIndex, uint8_t value);
int amJvsGetGeneralOutput2Status(const JvsRequest* request, const JvsAnswer* answer);
int amJvsReqGeneralOutput3(JvsRequest* request, uint8_t bitIndex, uint8_t value);
int amJvsGetGeneralOutput3Status(const JvsRequest* request, const JvsAnswer* answer);

// ---- Frame helpers (also used by the answer check) ----------------------------
// Sum modulo 256 of n bytes.
uint8_t amJvsChecksum(const uint8_t* bytes, uint32_t n);
// Escapes a frame (the sync byte copied as it is) into out (capacity bytes):
// the escaped length, or -10 when it does not fit.
int amJvsEscape(const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t capacity);
// Checks a received (escaped) answer of length bytes against the request and
// stores it unescaped and parsed in the answer: 0 or a negative code. Never
// reads or writes outside the given bytes and the two buffers.
int amJvsCheckAnswer(const JvsRequest* request, JvsAnswer* answer, const uint8_t* raw,
                     int32_t length);
