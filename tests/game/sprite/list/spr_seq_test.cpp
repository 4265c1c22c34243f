// Sprite sequences and display tasks in a task system: steps by frame
// count or by the end of their animation, pauses, the finished and started
// bits, repeating, and the display task that draws then advances.
#include "game/sprite/list/spr_seq.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/frame_timer.h"
#include "game/sprite/list/spr_disp.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"

namespace {

// Runs sprite sequences and a single sprite display through a task system and checks what is shown
// after a known number of frames. SetUp makes two flat players and points the two entries at them;
// a step names an entry by index, or -1 for a pause. Frame drives the passes: a sequence changes
// step in Main, while a playing animation advances in Finish, so its end is noticed one frame
// later. The last test calls the Draw pass itself, because Frame leaves it out.
class SprSeqTest : public HeadlessGraphics {
protected:
    void SetUp() override {
        HeadlessGraphics::SetUp();
        CFrameTimer::Destroy();  // a step of 1.0
        m_root = new MlTask(&m_system);
        for (int i = 0; i < 2; ++i) {
            m_sprites[i] = std::make_unique<SprFlatPlayer>(1, 30);
            m_entries[i] = {&m_sprites[i]->scene, &m_sprites[i]->player};
        }
    }
    // Main, Finish and the delete pass.
    void Frame() {
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
    }
    // Counts direct children and skips those marked killed, so a display that was killed but is
    // still linked does not count as shown.
    int LiveChildren(const MlTask* task) const {
        int n = 0;
        for (MlTask* c = task->GetFirstChild(); c != nullptr; c = c->GetNext())
            n += c->IsKilled() ? 0 : 1;
        return n;
    }
    // The player the sequence's display shows; null without one.
    static const CSprPlayer* Shown(const TSprSeq* seq) {
        return seq->GetDisplay() != nullptr ? seq->GetDisplay()->GetPair().player : nullptr;
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    std::unique_ptr<SprFlatPlayer> m_sprites[2];
    SSprPair m_entries[2] = {};
};

TEST_F(SprSeqTest, TwoStepsPlayInTurnAndFinishWithoutAThirdDisplay) {
    // A step is entry, animation, length in frames. Entry 0 plays animation 1 for 10 frames, then
    // entry 1 plays animation 2 with length -1, which means until the animation ends.
    const SSprSeqStep steps[] = {{0, 1, 10}, {1, 2, -1}};
    TSprSeq* seq = TSprSeq::Create(m_root, m_entries, steps, 2, 0);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->GetStatusWord(), 0u);
    Frame();
    EXPECT_EQ(seq->GetState(), SPR_SEQ_PLAYING);
    EXPECT_NE(seq->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_EQ(Shown(seq), m_entries[0].player);
    EXPECT_EQ(m_entries[0].player->GetAnimation(), 1);
    EXPECT_FALSE(m_entries[0].player->IsPlaying());
    // With the Frame above this makes 10 Main passes, all on step 0. The 11th, after the loop,
    // moves to step 1.
    for (int f = 1; f < 10; ++f) Frame();
    EXPECT_EQ(seq->GetStep(), 0) << "10 frames shown";
    Frame();
    EXPECT_EQ(seq->GetStep(), 1);
    EXPECT_EQ(Shown(seq), m_entries[1].player);
    EXPECT_EQ(LiveChildren(seq), 1) << "the first display was killed";
    EXPECT_EQ(m_entries[1].player->GetAnimation(), 2);
    int frames = 0;
    // The limit of 100 ends the loop if the sequence never finishes. Step 1 began in the previous
    // Frame, whose Finish already advanced the animation to 1, so 29 more passes reach 30 and the
    // 30th turn finishes.
    while (seq->GetState() != SPR_SEQ_FINISHED && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "the frame reaches 30 in a Finish pass, the next Main sees it";
    EXPECT_NE(seq->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    EXPECT_EQ(seq->GetStep(), 2) << "past the last step";
    EXPECT_EQ(seq->GetDisplay(), nullptr);
    Frame();
    EXPECT_EQ(LiveChildren(seq), 0) << "no further display task";
}

TEST_F(SprSeqTest, RepeatStartsAgainAndPausesShowNothing) {
    const struct {
        const char* what;
        SSprSeqStep steps[2];
        int32_t flags;
        int frames;
        int32_t step;
        int32_t shown;  // entry, -1 none
        bool finished;
    } cases[] = {
        {"repeat goes back to step 0", {{0, 0, 3}, {-1, 0, 2}}, SPR_SEQ_REPEAT, 6, 0, 0, false},
        {"a pause shows nothing", {{0, 0, 3}, {-1, 0, 2}}, 0, 4, 1, -1, false},
        {"without repeat it finishes", {{0, 0, 3}, {-1, 0, 2}}, 0, 6, 2, -1, true},
        {"a pause without length ends at once", {{-1, 0, -1}, {1, 0, 5}}, 0, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSprSeq* seq = TSprSeq::Create(m_root, m_entries, c.steps, 2, c.flags);
        for (int f = 0; f < c.frames; ++f) Frame();
        EXPECT_EQ(seq->GetStep(), c.step);
        EXPECT_EQ(Shown(seq), c.shown >= 0 ? m_entries[c.shown].player : nullptr);
        EXPECT_EQ((seq->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0, c.finished);
        EXPECT_EQ(LiveChildren(seq), c.shown >= 0 ? 1 : 0);
        // The cases share the root and the entries, so the old sequence must be gone before the
        // next one runs on the same players.
        seq->Kill();
        m_system.DeleteKilled();
    }
}

TEST_F(SprSeqTest, NoStepsFinishAtOnce) {
    // Repeat has no step to go back to here, so an empty table must finish in the first Main
    // despite the flag.
    TSprSeq* seq = TSprSeq::Create(m_root, m_entries, nullptr, 0, SPR_SEQ_REPEAT);
    Frame();
    EXPECT_EQ(seq->GetState(), SPR_SEQ_FINISHED);
    EXPECT_NE(seq->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
}

TEST_F(SprSeqTest, ADisplayDrawsThePreviousFramesStateThenAdvances) {
    SprFlatPlayer& s = *m_sprites[0];
    s.player.SetLoop(true);
    s.player.Evaluate(false);
    QvMatrix m = kQvMtxIdentity;
    // Element 12 is the x translation, so the drawn vertex must land 50 to the right of the corner
    // in the image state.
    m.m[12] = 50.0f;
    TSprDisp* disp = TSprDisp::Create(m_root, &m_entries[0], &m);
    ASSERT_NE(disp, nullptr);
    m.m[12] = 0.0f;  // copied at construction
    SprPrimRecorder recorder;
    // Read before the passes run, because Finish advances the player and the corner has to belong
    // to the frame being drawn.
    const float x0 = s.player.GetImageState(0)->corners[0][0];
    m_system.RunDraw();
    m_system.RunFinish();
    EXPECT_FLOAT_EQ(s.player.GetFrame(), 1.0f) << "advanced after drawing";
    ASSERT_EQ(recorder.lists.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.lists[0].batches.at(0).vertices[0].x, x0 + 50.0f);
    EXPECT_EQ(TSprDisp::Create(m_root, nullptr, nullptr), nullptr);
}

}  // namespace
