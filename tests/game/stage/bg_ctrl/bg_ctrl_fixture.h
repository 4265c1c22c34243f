// The state the background control reads: the backup records at their
// defaults (cabinet 0), the synchronisation block, no scene, no link, empty
// collision lists and a control under a rig. Story play unless Versus().
#pragma once

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/zone/zone_collider.h"
#include "tests/support/link_peer.h"
#include "game/stage/scene/scene_table.h"
#include "tests/support/bg_ctrl_rig.h"

class BGCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        ASSERT_EQ(CBackupMgr::GetCabinetId(), 0);
        ASSERT_EQ(PlayerSync::Create(), 1);
        SceneReset();
        LinkPeer::Get().SetState(0);
        TBGCtrl::s_shipBobTime = 0.0f;
    }
    void TearDown() override {
        rig.Remove();
        CCollMgr::RemoveAll(31);
        CHitMgr::RemoveAll();
        CZoneMgr::RemoveAll();
        LinkPeer::Get().SetState(0);
        SceneReset();
        PlayerSync::Destroy();
        CBackupMgr::Destroy();
        TBGCtrl::s_shipBobTime = 0.0f;
    }

    static void Status(int32_t player, int32_t byte, uint8_t value) {
        PlayerSync::WriteStatus(&value, byte, 1, player);
    }
    static uint8_t StatusByte(int32_t player, int32_t byte) {
        PlayerStatus s;
        return PlayerSync::GetStatus(&s, player) != 0 ? s.byte[byte] : 0xFF;
    }
    static void Versus() { Status(0, PLAYER_STATUS_PLAY_TYPE, 1); }
    static void Story(int32_t scene) {
        Status(0, PLAYER_STATUS_PLAY_TYPE, 0);
        SetSceneNo(scene);
    }
    static QvVector4 Point(float x, float y, float z) { return QvVector4{x, y, z, 1.0f}; }

    BGCtrlRig rig;
};
