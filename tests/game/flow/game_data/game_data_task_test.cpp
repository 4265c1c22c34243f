// The battle introduction with the rival appearance on its sample banks:
// ready at once, the partner signal every frame of the waiting state once
// the appearance is prepared, proceeding on the partner's signal or on the
// second waiting frame, the climax bit and the end with the appearance.
#include "game/flow/game_data/game_data_task.h"

#include <gtest/gtest.h>

#include "framework/task/task.h"
#include "game/flow/rival_appear/rival_appear.h"
#include "tests/game/flow/rival_appear/scripted_screen_fixture.h"
#include "tests/support/link_peer.h"

namespace {

class GameDataTaskTest : public ScriptedScreenTest {
protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LinkPeer::Get().SetState(6);
        LoadResident(354);
        for (int32_t slot = 0; slot < 2; ++slot) {
            SetStatus(GAME_STATUS_VERSUS, 1, slot);
            SetStatus(GAME_STATUS_CHARACTER, 1, slot);
        }
    }
    void TearDown() override {
        LinkPeer::Get().SetState(0);
        ScriptedScreenTest::TearDown();
    }

    // Frames until the task leaves the state (at most 1000).
    int RunWhile(TGameDataTask* task, int32_t state) {
        int frames = 0;
        while (task->GetState() == state && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(GameDataTaskTest, WithoutThePartnerItProceedsOnTheSecondWaitingFrame) {
    TGameDataTask* task = TGameDataTask::Create(m_root);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(GameDataTaskGet(), task);
    Frame();
    EXPECT_NE(task->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    ASSERT_NE(task->GetFirstChild(), nullptr);  // the appearance runs under it
    // The appearance's entry part: prepared once its timer reaches 240.
    const int entry = RunWhile(task, 1);
    EXPECT_GE(entry, 240);
    EXPECT_LE(entry, 245);
    ASSERT_EQ(task->GetState(), 2);
    EXPECT_EQ(LinkPeer::Get().SentCount(LINK_RECORD_GAME_DATA_READY), 0);
    EXPECT_EQ(RunWhile(task, 2), 2);
    EXPECT_EQ(task->GetState(), 3);
    // The type-22 record, once each waiting frame.
    EXPECT_EQ(LinkPeer::Get().SentCount(LINK_RECORD_GAME_DATA_READY), 2);
    EXPECT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_GAME_DATA_READY, nullptr, 0), 1);

    // The climax 500 frames after proceeding, the end with the climax layer.
    int climaxFrame = -1, frame = 0;
    while (task->GetState() == 3 && frame < 1000) {
        Frame();
        ++frame;
        if (climaxFrame < 0 && (task->GetStatusWord() & GAME_DATA_TASK_CLIMAX) != 0) climaxFrame = frame;
    }
    EXPECT_GE(climaxFrame, 499);
    EXPECT_LE(climaxFrame, 502);
    EXPECT_NEAR(frame, int(RIVAL_SPR_CLIMAX_FRAMES), 3);
    EXPECT_EQ(task->GetState(), 4);
    EXPECT_NE(task->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    Frame();
    EXPECT_EQ(task->GetFirstChild(), nullptr);  // the appearance was killed
    task->Kill();
    Frame();
    EXPECT_EQ(GameDataTaskGet(), nullptr);
}

TEST_F(GameDataTaskTest, ThePartnersSignalLetsItProceedAtOnce) {
    TGameDataTask* task = TGameDataTask::Create(m_root);
    Frame();
    RunWhile(task, 1);
    GameDataTaskSetPartnerReady();
    EXPECT_EQ(RunWhile(task, 2), 1);
    EXPECT_EQ(LinkPeer::Get().SentCount(LINK_RECORD_GAME_DATA_READY), 1);
}

TEST_F(GameDataTaskTest, AnAppearanceWithoutPlayersEndsItAndNothingIsSent) {
    LinkPeer::Get().SetState(0);
    SetStatus(GAME_STATUS_VERSUS, 3, 0);
    TGameDataTask* task = TGameDataTask::Create(m_root);
    for (int i = 0; i < 60 && task->GetState() != 4; ++i) Frame();
    EXPECT_EQ(task->GetState(), 4);
    EXPECT_EQ(LinkPeer::Get().SentCount(LINK_RECORD_GAME_DATA_READY), 0);
    GameDataTaskSetPartnerReady();  // nothing to tell once it is gone
    task->Kill();
    Frame();
    GameDataTaskSetPartnerReady();
}

}  // namespace
