// Placeholder for the two-cabinet link manager, until the link lands: the
// queries, the input, shared-value and status exchange the player block uses,
// and the per-frame step, over the link's tables as the manager keeps them.
// No transport: nothing leaves the process. Without a manager (the start)
// every query answers 0 (the role -1) and every send does nothing.
//
// Test hooks stand in for the peer: they put the manager in a state and play
// the peer's records into it as the manager's receive would, and hand out
// the last record the manager sent of a type.
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"

constexpr int32_t LINK_STATUS_BYTES = 40;
constexpr int32_t LINK_SHARED_BYTES = 16;
constexpr int32_t LINK_PAIR_BYTES = 40;

// Record types and sizes (type word first, 32-bit little-endian words).
enum : int32_t {
    LINK_RECORD_INPUT = 1,             // {1, synchronisation value, InputFrame}: 28 bytes
    LINK_RECORD_SHARED = 2,            // {2, synchronisation value, 16 bytes}: 24 bytes
    LINK_RECORD_SYNCH = 5,             // {5, synchronisation value}: 8 bytes
    LINK_RECORD_STATUS = 6,            // {6, 40-byte status area}: 44 bytes
    LINK_RECORD_ATTRACT_RESTART = 20,  // {20}: 4 bytes
    LINK_RECORD_GAME_DATA = 21,        // {21, four words of the attract cycle}: 20 bytes
    LINK_RECORD_GAME_DATA_READY = 22,  // {22}: 4 bytes
    LINK_RECORD_TYPES = 24,
};
constexpr int32_t LINK_RECORD_MAX_BYTES = 384;
// A record type's size, 0 outside 0 .. 23.
int32_t LinkRecordSize(int32_t type);

class CPrivateNetworkMgr {
public:
    // States 5 to 7.
    static int32_t IsSynchronous();
    // State 6, synchronous play (SynchOn).
    static int32_t IsState6();
    // 0 master, 1 slave; -1 without a manager.
    static int32_t GetRole();
    static int32_t IsMaster();
    // The per-frame step: in SynchOn the synchronisation value + 1; while
    // synchronous a pending status is sent.
    static void Exec();

    // While synchronous: {1, value, frame} into the first free entry of the
    // row (0 local, 1 remote); row 0 is also sent. Nothing when none is free.
    static void SendInput(int32_t row, const InputFrame* frame);
    // Once the peer's value is above 0: the row's frame stored under the
    // current value, its entry freed; 0 when there is none.
    static int32_t GetInput(int32_t row, InputFrame* out);
    // While synchronous: the block stored under the current value; the
    // master also sends it.
    static void SendShared(const uint8_t block[LINK_SHARED_BYTES]);
    static int32_t GetShared(uint8_t out[LINK_SHARED_BYTES]);
    // The latest area wins; sent by the next step while synchronous.
    static void SendStatus(const uint8_t status[LINK_STATUS_BYTES]);
    // A status arrived since the last take: copied, 1; else 0, out untouched.
    static int32_t TakeStatus(uint8_t out[LINK_STATUS_BYTES]);
    // While synchronous: {22}, telling the peer's game data task that this
    // cabinet is ready; counted.
    static void SendGameDataReady();
    // Open: a manager that is not off.
    static int32_t IsOpen();
    static int32_t IsState9();
    // While synchronous: {21, the four words}.
    static void SendGameData(const int32_t words[4]);
    // {20}: the attract cycle starts again.
    static void SendAttractRestart();
    // The pending-error flag (raised by FatalError), cleared.
    static int32_t TakeErrorFlag();
    // The pair channel is never enabled: 0.
    static int32_t ReadAiRecord(uint8_t out[LINK_PAIR_BYTES]);

    // ---- Background control: link errors and the check state ---------------------
    // The first error wins: its code, source file and line are kept; the
    // link goes off (state 2). Nothing without a manager.
    static void FatalError(int32_t code, const char* file, int32_t line);
    // State 4 (the check state).
    static int32_t IsState4();
    // Not synchronous: enters the check state (4).
    static void SetCheck();
    // The recorded error: 1 with its code, file and line; 0 when none.
    static int32_t PlaceholderGetFatalError(int32_t* code, const char** file, int32_t* line);
    // SetCheck calls since the last SetPlaceholderState.
    static int32_t PlaceholderCheckCount();

    // ---- Test hooks ------------------------------------------------------------
    // A manager in the state (0: none) with the role; entering state 6 sets
    // the synchronisation value to 1. Tables, flags and records cleared.
    static void SetPlaceholderState(int32_t state, int32_t role = 0);
    // Plays one record of the peer (type word first); 1 when taken, 0 when
    // there is no manager or its size is not its type's.
    static int32_t PlaceholderReceive(const void* record, int32_t size);
    // The last record of the type this manager sent (its full size, at most
    // `size` bytes copied); 1, or 0 when none was sent since the last take.
    static int32_t PlaceholderTakeSent(int32_t type, void* out, int32_t size);
    static int32_t GetSynchValue();
    // Type-22 records sent since the last SetPlaceholderState.
    static int32_t PlaceholderGameDataReadyCount();
};
