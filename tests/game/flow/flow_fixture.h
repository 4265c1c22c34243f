// The state the game flow's modules read: the synchronisation block, the
// backup settings at their defaults (board disabled) and no scene.
#pragma once

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/scene/scene_table.h"

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        ASSERT_EQ(PlayerSync::Create(), 1);
        SceneReset();
        // A linked game keeps its stage for the next draw; an earlier test
        // in the same process may have left one.
        GameDataSetLastStage(-1);
    }
    void TearDown() override {
        SceneReset();
        PlayerSync::Destroy();
        CBackupMgr::Destroy();
    }
    static GameSettingsRecord& Settings() { return *CBackupMgr::GetSettings(); }
    // The first scene whose mission has the kind and whose flag bits under
    // mask equal bits; -1 when the tables hold none.
    static int32_t FindScene(int32_t kind, int32_t mask, int32_t bits) {
        for (int32_t n = 0; n < SCENE_COUNT; ++n)
            if ((kind < 0 || SceneGetKindAny(n) == kind) && (SceneGetFlags(n) & mask) == bits)
                return n;
        return -1;
    }
};
