// Link tests: the backup manager on its defaults in network mode, a root
// task in a chosen mode, the player block, the program's clock replaced.
#pragma once

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "framework/core/fake_clock.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/root/system_root.h"
#include "tests/support/link_peer.h"
#include "tests/support/task_frame.h"

namespace link_test {

template <int32_t N>
MlTask* PlainMode(MlTask* parent) {
    return new ApTask(parent);
}

inline SAppMode g_modes[APP_MODE_COUNT] = {
    {PlainMode<0>, 0, 1},  {PlainMode<1>, 0, 2}, {PlainMode<2>, 0, 3}, {PlainMode<3>, 0, 4},
    {PlainMode<4>, 0, 5},  {PlainMode<5>, 0, 4}, {PlainMode<6>, 0, -1}, {PlainMode<7>, 0, -1},
};

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBackupMgr::Create(1280, 768);
        CBackupMgr::Load();
        CBackupMgr::GetSettings()->communicationMode = 1;
        CBackupMgr::GetSettings()->cabinetId = 0;
        CFrameTimer::SetGameRate();
        PlayerSync::Create();
        static const SRootProbes probes = {[] { return 0u; }, [] { return 1; }, [] {},
                                           [](MlTask*) {}};
        TSystemRoot::SetProbes(&probes);
    }
    void TearDown() override {
        LinkPeer::Get().SetState(0);
        delete m_root;
        TSystemRoot::SetProbes(nullptr);
        PlayerSync::Destroy();
        CFrameTimer::Destroy();
        CBackupMgr::Destroy();
    }
    // The root task in the mode (1 network check, 3 attract cycle).
    void StartRoot(int32_t mode) {
        delete m_root;
        m_root = new TSystemRoot(&m_system, g_modes, mode);
    }
    LinkPeer& Peer() { return LinkPeer::Get(); }

    PlFakeClock m_clock{1000000000, 0};
    MlTaskSystem m_system;
    TSystemRoot* m_root = nullptr;
};

}  // namespace link_test
