// The test pages' access to the board library's own backup records (system
// settings, network setting and addresses, coin settings, credits and coin
// bookkeeping): pointers to the board's in-memory copies, read and written
// through the backup-record functions, plus a snapshot of the system
// information. The container registers itself as the current settings.
#pragma once

#include <cstdint>

#include "board/backup/am_backup.h"
#include "board/backup/am_sys_data.h"
#include "test/settings/tcl_system_info.h"

// One network address record: slot 0 the main port, slots 1 and 2 the
// extended port (both share one record).
struct TCL_NETWORK_SLOT {
    int32_t index = 0;
    const BackupRecordDesc* desc = nullptr;  // the primary of the record's pair
    SysNetworkRecord* record = nullptr;
};

class TCL_TEST_SETTINGS {
public:
    static constexpr int SLOTS = 3;
    static constexpr int BOARD_POINTERS = 4;
    static constexpr int MAX_NODES = 31;
    static constexpr int NODE_DATA_SIZE = 356;
    static constexpr int EXTRA_SIZE = 64;

    // Only the system information, the slots and the registration.
    TCL_TEST_SETTINGS();
    TCL_TEST_SETTINGS(SysMainBoardRecord* system, SysNetworkTypeRecord* networkMode,
                      SysNetworkRecord* slot0, SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                      SysCoinRecord* coin, SysCreditRecord* credit);
    // With a 64-byte extra block (copied).
    TCL_TEST_SETTINGS(SysMainBoardRecord* system, SysNetworkTypeRecord* networkMode,
                      SysNetworkRecord* slot0, SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                      SysCoinRecord* coin, SysCreditRecord* credit, const uint8_t* extra);
    TCL_TEST_SETTINGS(SysMainBoardRecord* system, SysNetworkTypeRecord* networkMode,
                      SysNetworkRecord* slot0, SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                      SysCoinRecord* coin, SysCreditRecord* credit, const uint8_t* extra,
                      void* board0, void* board1, void* board2, void* board3);
    // The test host's form: records and the four pointers into the board's state.
    TCL_TEST_SETTINGS(SysMainBoardRecord* system, SysNetworkTypeRecord* networkMode,
                      SysNetworkRecord* slot0, SysNetworkRecord* slot1, SysNetworkRecord* slot2,
                      SysCoinRecord* coin, SysCreditRecord* credit, void* board0, void* board1,
                      void* board2, void* board3);
    ~TCL_TEST_SETTINGS();
    TCL_TEST_SETTINGS(const TCL_TEST_SETTINGS&) = delete;
    TCL_TEST_SETTINGS& operator=(const TCL_TEST_SETTINGS&) = delete;

    // The registered container, or null.
    static TCL_TEST_SETTINGS* GetCurrent();

    // Each the board library's result: 0, or a negative code.
    int ReadSystemRecord();
    int WriteSystemRecord();
    int ReadNetworkModeRecord();
    int WriteNetworkModeRecord();
    int ReadNetworkSlot(int slot);
    int WriteNetworkSlot(int slot);
    int LoadCoinSettings();
    // Takes the credit engine's credits and coin bookkeeping into the credit
    // record, clears the engine's change flags, writes the coin record and
    // then the credit record; the credit write's result.
    int SaveCoinSettings();
    int ReadCreditRecord();
    int WriteCreditRecord();

    // Index 0 takes the main port's record, any other the extended port's.
    void SetSlotIndex(int slot, int index);
    int ReadSystemInfo(TCL_SYSTEM_INFO* info) { return TclReadSystemInfo(info); }

    const TCL_SYSTEM_INFO& GetSystemInfo() const { return m_systemInfo; }
    const TCL_NETWORK_SLOT& GetSlot(int slot) const { return m_slots[slot]; }
    SysMainBoardRecord* GetSystemRecord() const { return m_system; }
    SysNetworkTypeRecord* GetNetworkModeRecord() const { return m_networkMode; }
    SysCoinRecord* GetCoinRecord() const { return m_coin; }
    SysCreditRecord* GetCreditRecord() const { return m_credit; }
    void* GetBoardPointer(int i) const { return m_board[i]; }
    const uint8_t* GetExtra() const { return m_extra; }

    // Filled by the test host.
    int32_t m_nodeCount = 0;
    uint8_t m_nodeData[MAX_NODES][NODE_DATA_SIZE] = {};
    const void* m_nodePointers[2][MAX_NODES] = {};

private:
    // The slots' indices and records, the system information, the registration.
    void Start(SysNetworkRecord* slot0, SysNetworkRecord* slot1, SysNetworkRecord* slot2);
    void SetBoard(void* board0, void* board1, void* board2, void* board3);

    SysMainBoardRecord* m_system = nullptr;
    TCL_SYSTEM_INFO m_systemInfo{};
    SysNetworkTypeRecord* m_networkMode = nullptr;
    TCL_NETWORK_SLOT m_slots[SLOTS];
    SysCoinRecord* m_coin = nullptr;
    SysCreditRecord* m_credit = nullptr;
    void* m_board[BOARD_POINTERS] = {};
    uint8_t m_extra[EXTRA_SIZE] = {};
};
