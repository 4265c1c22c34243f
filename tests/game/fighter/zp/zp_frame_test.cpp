// A fighting character's frame: the order of Prepare's and Main's steps,
// the reset's start request, the idle default, the check sequence (lose gate,
// link play codes, event scenes, the hold-position window) and its frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;
using namespace ZpAction;

// Writes the status bytes (and in story play the scene result) under which
// the slot's character gets the link play code: versus play decided by one
// battle for slot 0, story play for the event scenes.
void GiveLinkPlayCode(int32_t slot, int32_t code, bool story) {
    if (story) {
        GameDataSetStatus(GAME_STATUS_PLAY_MODE, 0);
        GameDataSetStatus(GAME_STATUS_OUTCOME, 2);
        // Condition 1 decides either check: a cleared scene gives slot 1 code
        // 1 and slot 0 code 5, a failed one the other way round.
        if ((code == 1) == (slot == 1))
            SceneCheckClear(1, 0.0f);
        else
            SceneCheckFail(1, 0.0f);
    } else {
        constexpr int32_t kOutcomeOfCode[6] = {0, 2, 2, 4, 0, 1};
        GameDataSetStatus(GAME_STATUS_PLAY_MODE, 2);
        GameDataSetStatus(GAME_STATUS_WINS_1, code == 2 ? 1 : 0);  // decided
        GameDataSetStatus(GAME_STATUS_OUTCOME, kOutcomeOfCode[code]);
    }
    ASSERT_EQ(GameDataGetLinkPlayMode(slot), code);
}

class ZpFrame : public ZpTest {};

TEST_F(ZpFrame, ResetRunsItsStartStateOnceAndAnIdleMachineAsksForBaseWait) {
    LoggingZp* zp = Make();
    zp->Reset(Start(4));
    EXPECT_EQ(zp->GetActionState(), MoveLoop);
    EXPECT_EQ(zp->log, (std::vector<std::string>{"Init 11", "Exec 11"}));

    LoggingZp* idle = Make();
    EXPECT_EQ(idle->GetActionState(), 0);
    Frame();
    // No state at this Step: the default request 12 waits for the next.
    EXPECT_EQ(idle->GetActionMachine().GetRequested().id, BaseWait);
    Frame();
    EXPECT_EQ(idle->GetActionState(), BaseWait);
    EXPECT_EQ(idle->Count("Init", BaseWait), 1);
}

TEST_F(ZpFrame, WithoutTheLosePendingWordNoCheckRunsButExecAndMachinesGoOn) {
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    Frame();
    EXPECT_EQ(zp->Count("Check", BaseWait), 1);
    zp->RequestDefault(52);  // LoseTimeOut, lose state
    zp->log.clear();
    Frame();
    Frame();
    EXPECT_EQ(zp->GetActionState(), LoseTimeOut);
    EXPECT_EQ(zp->Count("Check", LoseTimeOut), 0);
    EXPECT_EQ(zp->Count("Exec", LoseTimeOut), 2);
}

TEST_F(ZpFrame, LinkPlayCodesAndEventScenesMakeTheirRequests) {
    PlayerSync::Create();
    struct Case {
        int32_t slot, code, scene;
        int32_t state;
    } cases[] = {
        {0, 1, 0, LoseNormal},   {0, 2, 0, LoseNormal}, {0, 3, 0, LoseTimeOut},
        {0, 4, 0, BaseWait},     {0, 5, 0, BaseWait},  // 54: the lose state only
        {1, 1, 32, LoseNormal},                        // 43: leaves the car defeated (47)
        {1, 5, 56, BaseWait},                          // code 5 is not turned into 43
        {0, 1, 123, LoseNormal},                       // slot 0 keeps 47
    };
    for (const Case& c : cases) {
        SetSceneNo(c.scene);
        GiveLinkPlayCode(c.slot, c.code, c.scene != 0);
        LoggingZp* zp = Make({0, 0, c.slot, c.slot, 1, 0, 0});
        zp->Reset(Start(12));
        m_system->RunPrepare();
        m_system->RunMain();
        // The machine's Step takes the request in the same Main.
        EXPECT_EQ(zp->GetActionState(), c.state)
            << "slot " << c.slot << " code " << c.code << " scene " << c.scene;
        EXPECT_EQ(zp->GetBossFlag(), c.code == 4 ? 0 : 1);
        zp->Kill();
        m_system->DeleteKilled();
    }
    SceneReset();
    PlayerSync::Destroy();
}

TEST_F(ZpFrame, HoldingAPedalInTheWindowAfterTheGunComesOnZooms) {
    // Record 0's window is 10 frames; one frame per Main.
    struct Case {
        const char* what;
        int onScreenFrames;  // gun on screen in the idle pose before the pedal
        bool expectZoom;
    } cases[] = {
        {"pedal in the first frames", 3, true},
        {"pedal at frame 9", 9, true},
        {"pedal after the window", 12, false},
        {"pedal with the gun just coming on", 0, false},
    };
    for (const Case& c : cases) {
        LoggingZp* zp = Make();
        zp->Reset(Start(12));
        EXPECT_GT(zp->GetHoldTimer(), 10.0f) << "outside the window after a reset";
        zp->SetActive(1);
        zp->feed.onScreen = 1;
        for (int i = 0; i < c.onScreenFrames; ++i) Frame();
        zp->feed.pedalBHeld = 1;
        m_system->RunPrepare();
        m_system->RunMain();
        EXPECT_EQ(zp->GetActionState(), c.expectZoom ? QuickZoomStart : BaseWait) << c.what;
        EXPECT_EQ(zp->GetCoverSide(), c.expectZoom ? 1 : 0) << c.what;
        zp->Kill();
        m_system->DeleteKilled();
    }

    // A pedal held before the gun came on screen makes nothing.
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    zp->SetActive(1);
    zp->feed.pedalAHeld = 1;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(zp->GetActionState(), BaseWait);
}

TEST_F(ZpFrame, TheRideFlagTurnsTheBodyWithItsFrame) {
    QvMatrix frame;
    qvMtxIdentity(&frame);
    frame.m[0] = 0.0f;  // a quarter turn about y, moved to (10, 0, 0)
    frame.m[2] = -1.0f;
    frame.m[8] = 1.0f;
    frame.m[10] = 0.0f;
    frame.m[12] = 10.0f;
    ASSERT_NE(CCharaMgr::Create(m_root), nullptr);
    CCharaMgr::SetCharaMatrix(3, frame);
    LoggingZp* zp = Make();
    zp->Reset({12, 0, 0, 3, 0});
    zp->SetLocalPosition({0, 0, 2.0f, 1.0f});
    QvMatrix world;
    zp->GetWorldMatrix(&world);
    QvVector4 pos;
    zp->GetWorldPosition(&pos);
    // Only the position follows: the axes stay the identity's.
    EXPECT_NEAR(world.m[12], pos.x, 1e-5f);
    EXPECT_NEAR(world.m[14], pos.z, 1e-5f);
    EXPECT_NEAR(pos.x, 12.0f, 1e-5f);
    EXPECT_NEAR(world.m[0], 1.0f, 1e-5f);
    EXPECT_NEAR(world.m[10], 1.0f, 1e-5f);
    zp->SetRideFlag(1);
    zp->GetWorldMatrix(&world);
    EXPECT_NEAR(world.m[12], 12.0f, 1e-5f);
    EXPECT_NEAR(world.m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(world.m[2], -1.0f, 1e-5f);
}

TEST_F(ZpFrame, DisplayZeroHidesWithoutStoppingUpdates) {
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    zp->SetDisp(0);
    EXPECT_NE(zp->GetFlags() & ML_TASK_SKIP_CHILDREN_DRAW, 0u);
    zp->log.clear();
    Frame();
    EXPECT_EQ(zp->Count("Exec", BaseWait), 1);
    zp->SetDisp(1);
    EXPECT_EQ(zp->GetFlags() & ML_TASK_SKIP_CHILDREN_DRAW, 0u);
}

TEST_F(ZpFrame, AccessorsAndStaticPredicates) {
    LoggingZp* zp = Make({0, 3, 2, 2, 3, 0, 1});
    EXPECT_EQ(zp->GetAreaSubNo(), 2);
    EXPECT_EQ(zp->GetCharaType(), 3);
    EXPECT_EQ(zp->GetVariant(), 1);
    EXPECT_EQ(zp->GetPartBone(0), 1);
    EXPECT_EQ(zp->GetPartBone(20), 1);  // outside 0..14: entry 7
    EXPECT_EQ(zp->GetRemainCount(), 0.0f);
    for (int32_t code = -1; code <= 12; ++code) {
        const int32_t expected = code >= 1 && code <= 6    ? code
                                 : code == 7               ? 8
                                 : code == 8 || code == 10 ? 11
                                 : code == 9               ? 7
                                                           : 0;
        EXPECT_EQ(CZp::MapEventType(code), expected) << code;
    }
    for (int32_t t = 0; t <= 17; ++t) {
        const bool attack = (t >= 3 && t <= 16) && t != 5 && t != 8 && t != 9 && t != 15;
        EXPECT_EQ(CZp::IsAttackType(t), attack) << t;
    }
    EXPECT_TRUE(CZp::IsSideValid(2));
    EXPECT_FALSE(CZp::IsSideValid(0));
}

}  // namespace
