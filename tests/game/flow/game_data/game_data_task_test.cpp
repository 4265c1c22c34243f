// The battle introduction with the rival appearance's stand-in: ready at
// once, the partner signal every frame of the waiting state, proceeding on
// the partner's signal or on the second waiting frame, the climax bit and
// the end.
#include "game/flow/game_data/game_data_task.h"

#include <gtest/gtest.h>

#include "framework/task/task.h"
#include "game/flow/rival_appear_placeholder.h"
#include "tests/support/link_peer.h"
#include "tests/support/task_frame.h"

namespace {

class TaskRoot : public MlTask {
public:
    explicit TaskRoot(MlTaskSystem* system) : MlTask(system) {}
};

class GameDataTaskTest : public ::testing::Test {
protected:
    void SetUp() override { LinkPeer::Get().SetState(6); }
    void TearDown() override { LinkPeer::Get().SetState(0); }

    void Frame() { TaskSystemFrame(m_system); }
    // Frames until the task leaves the state (at most 100).
    int RunWhile(TGameDataTask* task, int32_t state) {
        int frames = 0;
        while (task->GetState() == state && frames < 100) {
            Frame();
            ++frames;
        }
        return frames;
    }

    MlTaskSystem m_system;
    TaskRoot* m_root = new TaskRoot(&m_system);
};

TEST_F(GameDataTaskTest, WithoutThePartnerItProceedsOnTheSecondWaitingFrame) {
    TGameDataTask* task = TGameDataTask::Create(m_root);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(GameDataTaskGet(), task);
    Frame();
    EXPECT_NE(task->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    ASSERT_NE(task->GetFirstChild(), nullptr);  // the appearance runs under it
    RunWhile(task, 1);
    ASSERT_EQ(task->GetState(), 2);
    EXPECT_EQ(LinkPeer::Get().SentCount(LINK_RECORD_GAME_DATA_READY), 0);
    EXPECT_EQ(RunWhile(task, 2), 2);
    EXPECT_EQ(task->GetState(), 3);
    // The type-22 record, once each waiting frame.
    EXPECT_EQ(LinkPeer::Get().SentCount(LINK_RECORD_GAME_DATA_READY), 2);
    EXPECT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_GAME_DATA_READY, nullptr, 0), 1);

    // The climax 10 frames after proceeding, the end 20 frames after.
    int climaxFrame = -1, frame = 0;
    while (task->GetState() == 3 && frame < 100) {
        Frame();
        ++frame;
        if (climaxFrame < 0 && (task->GetStatusWord() & GAME_DATA_TASK_CLIMAX) != 0)
            climaxFrame = frame;
    }
    EXPECT_GE(climaxFrame, 9);
    EXPECT_LE(climaxFrame, 11);
    EXPECT_GE(frame, 19);
    EXPECT_LE(frame, 21);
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

TEST_F(GameDataTaskTest, OffTheLinkNothingIsSentAndItStillEnds) {
    LinkPeer::Get().SetState(0);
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
