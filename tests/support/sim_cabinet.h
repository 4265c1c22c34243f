// The simulated cabinet behind the board stand-in, for tests: a fresh state
// directory, a fake clock, one JVS node fed by a scripted source on a
// simulated bus, the board enabled and its path started. Start goes on
// through the devices, the polling and the backup manager; Plug stops before
// them, for code that runs the power-on steps itself. Each Poll takes one
// scripted sample the way the frame loop does.
// Header only: the test programs that use it link the board and platform.
#pragma once

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/core/fake_clock.h"
#include "platform/chipset_io.h"
#include "platform/jvs_input_source.h"
#include "platform/jvs_sim_board.h"
#include "platform/jvs_sim_bus.h"
#include "platform/lbb_device.h"
#include "tests/support/temp_dir.h"

class SimCabinet {
public:
    static constexpr int64_t kFrameUsec = 16683;

    explicit SimCabinet(int64_t clockStepUsec = 0) : m_clock(1000000000, clockStepUsec) {}
    SimCabinet(const SimCabinet&) = delete;
    SimCabinet& operator=(const SimCabinet&) = delete;

    // The bus plugged in, the board enabled, created and its path started.
    void Plug() {
        LbbResetConfig();
        LbbSetJvsBus(&m_bus);
        PlatformChipsetReset();
        SetBoardEnabled(1);
        m_bus.Attach(&m_node);
        CBoard::Create();
        ASSERT_EQ(CBoard::StartIo(), 2);
    }
    // Plug, then the devices, polling on and the backup records loaded.
    void Start(uint32_t width = 640, uint32_t height = 480) {
        Plug();
        ASSERT_EQ(CBoard::InitDevices(), 0);
        ASSERT_EQ(CBoard::StartPolling(), 1);
        CBackupMgr::Create(width, height);
        CBackupMgr::Load();
    }
    void Stop() {
        CBackupMgr::Destroy();
        CBoard::Finalize();
        SetBoardPolling(0);
        SetBoardEnabled(0);
        LbbSetJvsBus(nullptr);
        LbbResetConfig();
    }
    // One sample: requests out, a frame's time, answers in.
    void Poll(const JvsInputState& jvs = JvsInputState{}) {
        m_source.Append(jvs);
        BoardIoStartRequests();
        m_clock.Advance(kFrameUsec);
        BoardIoPoll();
    }

    ScopedStateDir m_state;
    PlFakeClock m_clock;
    JvsScriptedSource m_source;
    JvsSimBoard m_node{&m_source};
    JvsSimBus m_bus;
};
