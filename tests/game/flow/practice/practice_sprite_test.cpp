// Practice's sprites on the sample practice art (bank 324, animation 0 of
// every scene PRACTICE_SPR_OPEN_FRAMES long): auto-out ends a sprite at the
// end of animation 0, a one-shot sprite lingers before it goes, a plain one
// stays on animation 1 until it is closed.
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/flow/practice/practice_lessons.h"
#include "game/flow/practice/practice_sprite.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/support/task_frame.h"
#include "tools/formats/practice_banks.h"

namespace {

// Runs one practice sprite at a time under a bare task root and measures its life in frames. SetUp
// loads the sample bank and takes from it the texture and the texture list that Make hands to each
// sprite. With a frame step of 1, timer units and frames are equal. The tests step the task system
// and watch the root until its child is gone.
class PracticeSpriteTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        // A failed assertion or a skip in the base SetUp returns only from that function, so it
        // has to be tested here before the bank is used.
        if (IsSkipped() || HasFatalFailure()) return;
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        PutBytes(PRACTICE_BANK, PracticeSprBank());
        DataBank_AddRef(PRACTICE_BANK);
        ASSERT_GT(LoadFrames(PRACTICE_BANK), 0);
        m_texture = SprTextureFromBank(PRACTICE_BANK, PRACTICE_TEXTURE_ITEM);
        m_texList = SprTaskNewTexList(PRACTICE_BANK, PRACTICE_TEXLIST_ITEM, PRACTICE_TEXTURE_ITEM);
        ASSERT_NE(m_texList, nullptr);
        m_root = new MlTask(&m_system);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        // The sprites were created with this list, so it goes after they are deleted. If SetUp
        // stopped early it is null and the delete does nothing.
        delete m_texList;
        CFrameTimer::Destroy();
        BankTest::TearDown();
    }
    TPracticeSprite* Make(const PracticeSpriteSpec& spec) {
        return TPracticeSprite::Create(m_root, PRACTICE_BANK, m_texture, m_texList, spec);
    }
    // Frames until the sprite is gone from the root (at most `limit`).
    int UntilGone(int limit) {
        // Holds only while the sprite is the root's sole child; -1 means it outlived the limit.
        for (int i = 1; i <= limit; ++i) {
            TaskSystemFrame(m_system);
            if (m_root->GetFirstChild() == nullptr) return i;
        }
        return -1;
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
};

TEST_F(PracticeSpriteTest, AutoOutEndsAtTheEndOfAnimationZero) {
    TPracticeSprite* sprite = Make({2, 2000, false, true, false, true, -1.0f});
    ASSERT_EQ(sprite->GetPlayer().GetAnimLength(), int32_t(PRACTICE_SPR_OPEN_FRAMES));
    EXPECT_EQ(UntilGone(100), int(PRACTICE_SPR_OPEN_FRAMES));
}

TEST_F(PracticeSpriteTest, AOneShotSpriteLingersBeforeItGoes) {
    // Unlike the auto-out spec above, this one sets the one-shot flag and a linger time of 60: 0
    // is reached after 60 frames, -1 after 61, and frame 62 removes the sprite.
    TPracticeSprite* sprite = Make({2, 2000, false, true, true, true, 60.0f});
    for (uint32_t i = 0; i < PRACTICE_SPR_OPEN_FRAMES; ++i) TaskSystemFrame(m_system);
    EXPECT_EQ(sprite->IsDone(), 1);
    EXPECT_TRUE(sprite->IsLingering());
    EXPECT_EQ(UntilGone(100), 62) << "the countdown below 0 after 61 steps, then gone";
}

TEST_F(PracticeSpriteTest, APlainSpriteStaysUntilClosed) {
    TPracticeSprite* sprite = Make({3, 3000, false, true, false, false, -1.0f});
    for (int i = 0; i < 200; ++i) TaskSystemFrame(m_system);
    ASSERT_EQ(m_root->GetFirstChild(), sprite);
    EXPECT_EQ(sprite->GetAnim(), 1);
    EXPECT_EQ(sprite->IsDone(), 0);
    // Close switches to animation 2 at once but leaves the sprite under the root; a later frame
    // removes it.
    sprite->Close();
    EXPECT_EQ(sprite->GetAnim(), 2);
    EXPECT_GT(UntilGone(200), 0);
}

}  // namespace
