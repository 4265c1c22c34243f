// The screen flash: the composite colour by level, one flash at a time, and
// white again once it is over; the ending's chain of screens by play mode.
#include "game/flow/ending/screen_flash.h"

#include <gtest/gtest.h>

#include "engine/render_pass/render_pass_internal.h"
#include "game/flow/ending/game_ending.h"
#include "game/flow/epilogue/epilogue.h"
#include "game/flow/staff_roll/staff_roll.h"
#include "game/result/name_entry/name_entry_flow.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/task_frame.h"

namespace {

class FlashRoot : public MlTask {
public:
    explicit FlashRoot(MlTaskSystem* system) : MlTask(system) {}
};

class ScreenFlashTest : public ::testing::Test {
protected:
    void SetUp() override { g_renderPassMgr = &m_passes; }
    void TearDown() override {
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        g_renderPassMgr = nullptr;
    }
    uint32_t Colour() const { return m_passes.compositeColour; }
    void Frame() { TaskSystemFrame(m_system); }

    RenderPassManager m_passes{};
    MlTaskSystem m_system;
    FlashRoot* m_root = new FlashRoot(&m_system);
};

TEST_F(ScreenFlashTest, TheLevelSetsGreenAndBlue) {
    struct Case {
        float level;
        uint32_t colour;
    };
    for (const Case& c : {Case{255.0f, 0xFF0000FFu}, Case{0.0f, 0xFFFFFFFFu}, Case{128.0f, 0xFF7F7FFFu}}) {
        ScreenFlashStartLevel(m_root, c.level);
        Frame();  // the flash it replaced ends in this frame
        Frame();
        EXPECT_EQ(Colour(), c.colour) << c.level;
    }
}

TEST_F(ScreenFlashTest, TwoFlashesInSuccessiveFramesLeaveOne) {
    ScreenFlashStart(m_root);
    Frame();
    TScreenFlash* second = ScreenFlashStart(m_root);
    Frame();
    EXPECT_EQ(ScreenFlashGet(), second);
    int32_t live = 0;
    for (MlTask* t = m_root->GetFirstChild(); t != nullptr; t = t->GetNext()) live += t->IsKilled() ? 0 : 1;
    EXPECT_EQ(live, 1);
    int32_t frames = 1;
    while (ScreenFlashGet() != nullptr && frames < 100) {
        Frame();
        ++frames;
        if (ScreenFlashGet() != nullptr) {
            EXPECT_EQ(Colour(), 0xFF0000FFu) << frames;
        }
    }
    EXPECT_EQ(frames, 30);  // 30 frames after the second start
    Frame();
    EXPECT_EQ(Colour(), 0xFFFFFFFFu);
    EXPECT_EQ(m_root->GetFirstChild(), nullptr);
}

class GameEndingTest : public FlowTest {
protected:
    void TearDown() override {
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        FlowTest::TearDown();
    }
    // The kinds of screens the ending runs, in order.
    std::vector<std::string> Run() {
        std::vector<std::string> seen;
        TGameEnding* ending = TGameEnding::Create(m_root);
        for (int i = 0; i < 400 && (ending->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0; ++i) {
            TaskSystemFrame(m_system);
            MlTask* current = ending->GetCurrent();
            std::string kind = dynamic_cast<TEpilogue*>(current) != nullptr       ? "epilogue"
                               : dynamic_cast<Staff::TRoot*>(current) != nullptr  ? "staff"
                               : dynamic_cast<TNameEntryFlow*>(current) != nullptr ? "name"
                                                                                  : "";
            if (!kind.empty() && (seen.empty() || seen.back() != kind)) seen.push_back(kind);
            // Each screen waits for its bank, which is not loaded here: the
            // test finishes it.
            if (!kind.empty()) current->SetStatusWord(current->GetStatusWord() | ML_TASK_STATUS_FINISHED);
        }
        EXPECT_NE(ending->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
        TaskSystemFrame(m_system);
        EXPECT_EQ(ending->GetState(), 5);
        return seen;
    }

    MlTaskSystem m_system;
    FlashRoot* m_root = new FlashRoot(&m_system);
};

TEST_F(GameEndingTest, StoryShowsTheEpilogueVersusDoesNot) {
    const uint8_t story = 0, versus = 1;
    PlayerSync::WriteStatus(&story, GAME_STATUS_PLAY_MODE, 1, 0);
    EXPECT_EQ(Run(), (std::vector<std::string>{"epilogue", "staff", "name"}));
    PlayerSync::WriteStatus(&versus, GAME_STATUS_PLAY_MODE, 1, 0);
    PlayerSync::WriteStatus(&versus, GAME_STATUS_VERSUS, 1, 0);
    EXPECT_EQ(Run(), (std::vector<std::string>{"staff", "name"}));
}

TEST_F(GameEndingTest, WithoutANameEntryFlowTheEndingStillFinishes) {
    // No status block: no name-entry flow can be made (and story is read).
    PlayerSync::Destroy();
    EXPECT_EQ(Run(), (std::vector<std::string>{"epilogue", "staff"}));
    ASSERT_EQ(PlayerSync::Create(), 1);
}

}  // namespace
