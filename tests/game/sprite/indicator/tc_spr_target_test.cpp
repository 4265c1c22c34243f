// The indicators: the out-of-ammunition prompt and its cue, the reactions of
// the hit marks to damage notices by level, special hits and word 16, the
// override mark that blocks the opponent-hit marks, the screen flashes of
// kind 8, the marks that end, the hide-all switch and the battle outcome.
#include "game/sprite/indicator/tc_spr_target.h"

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/ending/screen_flash.h"
#include "tests/game/sprite/hud_play_fixture.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

// Puts single indicator marks through notices, ammunition, life and the outcome byte, and checks
// their visibility, player frame, cues and the lists one Draw call records. A test makes a mark
// under the shared task root and runs frames until it reaches step 3. It then changes state
// through m_own on side 0 or m_rival on side 1, whose notices take effect at once, before the next
// frame. TakeCues empties the cue record, so cues left unread turn up in the next check. The
// outcome and the hide-all switch are global to the marks and have to be put back after use.
constexpr uint32_t kEndCues[] = {0x80002790, 0x80002792, 0x80002793,
                                 0x80002794, 0x80002795, 0x80002796};

class TCSprTargetTest : public HudPlayTest {
protected:
    void SetUp() override {
        HudPlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_own = AddChara(0);
        m_rival = AddChara(1);
    }
    // The outcome is written while PlayerSync still stands, so the reset goes ahead of the base
    // teardown.
    void TearDown() override {
        SetOutcome(0);
        HudPlayTest::TearDown();
    }
    std::vector<uint32_t> Cues() const override {
        std::vector<uint32_t> cues = {SPR_TARGET_RELOAD_CUE, SPR_TARGET_START_CUE};
        cues.insert(cues.end(), std::begin(kEndCues), std::end(kEndCues));
        return cues;
    }
    // Kind 25 alone also goes into a slot of the HUD manager, which is where
    // THudMgr::IsOverrideIndicatorShown learns of it. The other kinds just hang under the root;
    // tests that drop one call Kill and then Frame, whose last pass deletes it.
    TCSprTarget* Make(int32_t kind) {
        const TCSprInfo info = {0.0f, 0.0f, 5000.0f};
        auto* t = new TCSprTarget(m_root, &info, &kind);
        if (kind == 25) m_hud->Mgr()->Place(t, HUD_SLOT_IND25, HUD_LIST_INDICATOR);
        return t;
    }
    // Built and running (step 3).
    TCSprTarget* Built(int32_t kind) {
        // Gives up after five frames. A mark that is not at step 3 by then fails the check but is
        // still returned, so the test runs on with it.
        TCSprTarget* t = Make(kind);
        for (int i = 0; i < 5 && t->GetStep() < 3; ++i) Frame();
        EXPECT_EQ(t->GetStep(), 3) << kind;
        return t;
    }
    // Zero means no outcome. The buffer holds a single byte, so the length passed must stay 1.
    static void SetOutcome(uint8_t code) {
        const uint8_t bytes[1] = {code};
        PlayerSync::WriteStatus(bytes, 26, 1, 0);
    }
    // Reads the current input first and writes it back with one field changed, so the rest of the
    // input stays as it was.
    static void PressTrigger(bool down) {
        InputFrame in{};
        PlayerSync::GetInput(&in, 0);
        in.triggerPressed = down ? 1 : 0;
        PlayerSync::WriteInput(&in, 0);
    }
    // Sprite lists one Draw pass of this sprite alone draws.
    size_t Draws(TCSprTarget* t) {
        // Draw is called directly instead of through the task system, so other marks add no lists
        // and no animation time passes between two calls.
        m_recorder->lists.clear();
        t->Draw();
        return m_recorder->lists.size();
    }

    // Side 0: kinds 8 and 25 react to its notices, and the ammunition prompt follows its reload
    // and life. The hit marks 0, 2, 22, 23 and 26 listen to m_rival instead.
    HudPlayZp* m_own = nullptr;
    HudPlayZp* m_rival = nullptr;
};

// A side of -1 stands for a kind that listens to nobody, whose receiver has no table.
TEST_F(TCSprTargetTest, KindsWithASideListenToThatSideAndLeaveItsTableWhenDestroyed) {
    const struct {
        int32_t kind, side;
    } cases[] = {{0, 1}, {2, 1},  {22, 1}, {23, 1},  {26, 1},
                 {8, 0}, {25, 0}, {1, -1}, {12, -1}, {24, -1}};
    for (const auto& c : cases) {
        TCSprTarget* t = Make(c.kind);
        EXPECT_EQ(TCSprTarget::SideOf(c.kind), c.side) << c.kind;
        // Fetched before the kill, because the sprite no longer exists after the frame that
        // follows. The table belongs to the side and outlives it.
        const ListenerTable* table = t->GetReceiver()->GetTable();
        EXPECT_EQ(table != nullptr, c.side >= 0) << c.kind;
        t->Kill();
        Frame();
        if (table == nullptr) continue;
        // Every entry is checked, not just the one the sprite held. That works because each case
        // removes its mark before the next is made.
        for (int i = 0; i < ListenerTable::kEntries; ++i) {
            EXPECT_EQ(table->GetEntry(i).listener, nullptr) << c.kind << " left the table";
        }
    }
}

TEST_F(TCSprTargetTest, OutOfAmmunitionPromptsWithItsCueUntilAReloadOrABullet) {
    LifeBullet::SetBullets1P(0);
    TCSprTarget* t = Built(1);
    // Built stops as soon as step 3 is reached, so one more frame lets the running step act.
    Frame();
    EXPECT_EQ(t->IsVisible(), 1);
    EXPECT_EQ(TakeCues(), std::vector<uint32_t>{SPR_TARGET_RELOAD_CUE}) << "at once";
    Frames(5);
    EXPECT_TRUE(TakeCues().empty()) << "once, not every frame";
    // Every trigger pull plays it again.
    for (int pull = 0; pull < 2; ++pull) {
        // Held for one frame and then released, so the second pass is a new pull and not the first
        // one still held.
        PressTrigger(true);
        Frame();
        PressTrigger(false);
        EXPECT_EQ(TakeCues(), std::vector<uint32_t>{SPR_TARGET_RELOAD_CUE}) << pull;
        Frames(10);
    }
    // Animation 1 once the prompt has run 240 frame steps.
    while (t->GetPromptTimer() <= SPR_TARGET_PROMPT_WAIT) {
        EXPECT_EQ(t->GetPlayer()->GetAnimation(), 0) << t->GetPromptTimer();
        Frame();
    }
    EXPECT_EQ(t->GetPlayer()->GetAnimation(), 1);
    // A bullet hides it and resets the prompt.
    LifeBullet::SetBullets1P(1);
    Frame();
    EXPECT_EQ(t->IsVisible(), 0);
    EXPECT_EQ(t->GetPromptTimer(), 0.0f);
    EXPECT_EQ(t->GetPlayer()->GetAnimation(), 0);
    // Out again: the cue again; a reload hides it.
    LifeBullet::SetBullets1P(0);
    // The cue is due without a trigger pull, since the bullet reset the prompt and this counts as
    // running out anew.
    Frame();
    EXPECT_EQ(t->IsVisible(), 1);
    EXPECT_EQ(TakeCues(), std::vector<uint32_t>{SPR_TARGET_RELOAD_CUE});
    m_own->StartReloading();
    ASSERT_TRUE(m_own->IsReloading());
    Frame();
    EXPECT_EQ(t->IsVisible(), 0);
    EXPECT_EQ(t->GetPromptTimer(), 0.0f);
    // With no life left it is not drawn.
    LifeBullet::SetBullets1P(0);
    // The prompt needs both an empty magazine and no reload under way, so the reload is ended
    // before it can show again.
    m_own->ResetReload();
    Frame();
    // Pinned down before life changes, so that the one list and then none below come from the life
    // value.
    ASSERT_EQ(t->IsVisible(), 1);
    SetLife(0, 100);
    Frame();
    EXPECT_EQ(Draws(t), 1u);
    SetLife(0, 0);
    Frame();
    EXPECT_EQ(Draws(t), 0u);
}

TEST_F(TCSprTargetTest, SpecialHitsShowTheCountAndPlayOnFromFrameFive) {
    TCSprTarget* t = Built(26);
    ASSERT_EQ(t->IsVisible(), 0);
    // The count has to be set before the notice, which reads it when it arrives.
    m_rival->SetSpecialHits(3);
    m_rival->Notice(5);
    EXPECT_EQ(t->IsVisible(), 1);
    EXPECT_EQ(t->GetPlayer()->GetAnimation(), 0);
    // The notice itself moves the player to frame 5, with no frame run yet; the next frame step
    // brings it to 6.
    EXPECT_EQ(t->GetPlayer()->GetFrame(), 5.0f);
    Frame();
    EXPECT_EQ(t->GetPlayer()->GetFrame(), 6.0f) << "one frame step";
    // Played once to the end, then hidden.
    Frames(int(HUD_MARK_FRAMES));
    EXPECT_EQ(t->IsVisible(), 0);
    // Without special hits nothing shows; a notifier in action state 18 hides it.
    m_rival->SetSpecialHits(0);
    m_rival->Notice(5);
    EXPECT_EQ(t->IsVisible(), 0);
    m_rival->SetSpecialHits(2);
    // Two special hits would show the mark in another state, so state 18 alone decides here.
    m_rival->state = 18;
    m_rival->Notice(5);
    EXPECT_EQ(t->IsVisible(), 0);
}

TEST_F(TCSprTargetTest, NoticesShowAndHideTheHitMarksByLevel) {
    // Each case: the kind, whether it starts shown, the level, shown after.
    const struct {
        int32_t kind;
        bool shownBefore;
        int32_t level;
        bool shownAfter;
    } cases[] = {
        {0, false, 6, true},  {0, true, 5, false},  {23, false, 7, true}, {23, true, 6, false},
        {2, true, 6, false},  {2, true, 7, false},  {22, true, 7, false}, {26, true, 6, false},
        {23, true, 5, false}, {2, false, 8, false}, {0, true, 8, false},
    };
    // In the table only kind 0 on level 6 and kind 23 on level 7 show a mark. The other rows end
    // hidden: level 6 hides kind 23, for example, although level 7 shows it.
    for (const auto& c : cases) {
        TCSprTarget* t = Built(c.kind);
        if (c.shownBefore) t->Show();
        m_rival->Notice(c.level);
        EXPECT_EQ(t->IsVisible() != 0, c.shownAfter) << c.kind << " level " << c.level;
        t->Kill();
        Frame();
    }
    // A notifier between action states 18 and 24 hides on levels 6 and 7.
    TCSprTarget* t = Built(0);
    // The first row of the table showed kind 0 on this same level, so the difference lies in the
    // notifier's state.
    m_rival->state = 20;
    m_rival->Notice(6);
    EXPECT_EQ(t->IsVisible(), 0);
}

TEST_F(TCSprTargetTest, TheOverrideMarkOfLevelEightBlocksTheOpponentHitMarks) {
    TCSprTarget* override = Built(25);
    TCSprTarget* hit = Built(0);
    TCSprTarget* crit = Built(23);
    ASSERT_EQ(override->IsVisible(), 0);
    // Baseline without the override: the level 6 notice shows kind 0 and it draws. It is hidden
    // again so that the same notice can be tried while blocked.
    m_rival->Notice(6);
    ASSERT_EQ(hit->IsVisible(), 1);
    EXPECT_EQ(Draws(hit), 1u);
    hit->Hide();
    m_own->Notice(8);
    EXPECT_EQ(override->IsVisible(), 1);
    EXPECT_EQ(THudMgr::IsOverrideIndicatorShown(), 1);
    EXPECT_EQ(Draws(override), 1u);
    m_rival->Notice(6);
    EXPECT_EQ(hit->IsVisible(), 0) << "kind 0 does not show";
    // Blocking works in two places. Kind 0 ignored the notice, while a mark shown by a direct call
    // counts as visible and is held back in Draw.
    crit->Show();
    EXPECT_EQ(Draws(crit), 0u) << "shown but blocked";
    // The override plays once and hides; then they draw again.
    Frames(int(HUD_MARK_FRAMES));
    EXPECT_EQ(override->IsVisible(), 0);
    // Shown again because its own animation may have run out during the frames above.
    crit->Show();
    EXPECT_EQ(Draws(crit), 1u);
}

TEST_F(TCSprTargetTest, WordSixteenHoldsKindTwentyTwoHiddenForEightFramesThenItPlaysOnce) {
    TCSprTarget* t = Built(22);
    TCSprTarget* hit = Built(2);
    hit->Show();
    m_rival->Notice(5, 1, 0.0f, 1);
    EXPECT_EQ(hit->IsVisible(), 0) << "kind 2 hides";
    // The countdown is set by the notice, before any frame. Frames 1 to 7 therefore leave the mark
    // hidden and the eighth shows it.
    EXPECT_EQ(t->GetHoldCountdown(), SPR_TARGET_HOLD);
    for (int i = 1; i < 8; ++i) {
        Frame();
        EXPECT_EQ(t->IsVisible(), 0) << i;
    }
    Frame();
    EXPECT_EQ(t->IsVisible(), 1) << "after 8 frames";
    Frames(int(HUD_MARK_FRAMES));
    EXPECT_EQ(t->IsVisible(), 0) << "played once";
}

TEST_F(TCSprTargetTest, KindEightFlashesTheScreenOnTheOwnCharactersHits) {
    const struct {
        int32_t level, part;
        float value;
        // Levels 6 and 7 give 255 whatever the value. Level 5 scales the value, so 60 gives 17 and
        // 30 gives 8.5, and it does so for parts 0 and 13 but not for part 5.
        float flash;  // level of the flash; 0: none
    } cases[] = {{6, 5, 0.0f, 255.0f},
                 {7, 5, 0.0f, 255.0f},
                 {5, 0, 60.0f, 60.0f * 0.28333333f},
                 {5, 13, 30.0f, 30.0f * 0.28333333f},
                 {5, 5, 60.0f, 0.0f},
                 {8, 0, 60.0f, 0.0f}};
    TCSprTarget* t = Built(8);
    EXPECT_EQ(t->GetScene(), nullptr) << "no scene";
    for (const auto& c : cases) {
        // A flash from an earlier case may still be up, so a new one is recognised by a changed
        // pointer, not by a non-null one.
        const TScreenFlash* before = ScreenFlashGet();
        m_own->Notice(c.level, c.part, c.value);
        const TScreenFlash* flash = ScreenFlashGet();
        const bool started = flash != nullptr && flash != before;
        EXPECT_EQ(started, c.flash > 0.0f) << c.level << " " << c.part;
        if (started && c.flash > 0.0f) {
            EXPECT_FLOAT_EQ(flash->GetLevel(), c.flash);
            EXPECT_EQ(flash->GetParent(), t);
        }
    }
    m_own->state = 22;
    const TScreenFlash* before = ScreenFlashGet();
    // Level 6 flashed at 255 in the first case, so only the state can hold it back here.
    m_own->Notice(6);
    EXPECT_EQ(ScreenFlashGet(), before) << "action state 18 to 24: no new flash";
    EXPECT_EQ(Draws(t), 0u);
}

TEST_F(TCSprTargetTest, EndMarksPlayTheirSoundFinishAndKeepTheirLastFrame) {
    const struct {
        int32_t kind;
        uint32_t cue;
        int frames;  // until the finished bit
    } cases[] = {{4, 0x80002795, int(HUD_END_MARK_FRAMES) - 1},
                 {18, 0x80002794, int(HUD_END_MARK_FRAMES) - 1},
                 {19, 0x80002796, int(HUD_END_MARK_FRAMES) - 1},
                 {14, 0x80002792, int(HUD_END_MARK_FRAMES) + 121},
                 {17, 0x80002793, int(HUD_END_MARK_FRAMES) + 121},
                 {12, 0x80002790, int(HUD_START_MARK_FRAMES)}};
    for (const auto& c : cases) {
        TCSprTarget* t = Built(c.kind);
        // The sound is played on the way to step 3, so it is already recorded when Built returns.
        std::vector<uint32_t> cues = TakeCues();
        EXPECT_EQ(cues, std::vector<uint32_t>{c.cue}) << c.kind;
        int frames = 0;
        // The limit of 400 ends the loop for a mark that never sets its finished bit; the frame
        // count check then fails.
        while ((t->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0 && frames < 400) {
            Frame();
            ++frames;
            if (c.kind == 12 && frames == 97) {
                EXPECT_TRUE(TakeCues().empty()) << "not before frame 97";
            }
            if (c.kind == 12 && frames == 98) {
                EXPECT_EQ(TakeCues(), std::vector<uint32_t>{SPR_TARGET_START_CUE})
                    << "frame 97 passed";
            }
        }
        EXPECT_NEAR(frames, c.frames, 1) << c.kind;
        // Finished is not hidden: three more frames must leave the player on this frame, and the
        // mark still draws.
        const float last = t->GetPlayer()->GetFrame();
        Frames(3);
        EXPECT_EQ(t->GetPlayer()->GetFrame(), last) << c.kind;
        EXPECT_EQ(Draws(t), 1u) << c.kind;
        t->Kill();
        Frame();
        // Drops whatever cues are left so that they do not count toward the next kind.
        TakeCues();
    }
}

TEST_F(TCSprTargetTest, KindFourteenSitsFiftyLowerOrFortyEightOnTheNarrowScreen) {
    for (bool narrow : {false, true}) {
        // The screen size must be in place before the mark is built, as its position is checked
        // right after. 1280 by 768 gives 50 and 640 by 480 gives 48.
        CBackupMgr::Destroy();
        CBackupMgr::Create(narrow ? 640 : 1280, narrow ? 480 : 768);
        TCSprTarget* t = Built(14);
        EXPECT_EQ(t->GetPosition()[1], narrow ? 48.0f : 50.0f);
        t->Kill();
        Frame();
    }
    CBackupMgr::Destroy();
}

TEST_F(TCSprTargetTest, WithHideAllOnlyTheStartMarkAndTheOverrideDraw) {
    TCSprTarget* start = Built(12);
    TCSprTarget* override = Built(25);
    TCSprTarget* hit = Built(0);
    TCSprTarget* lose = Built(4);
    override->Show();
    hit->Show();
    TCSpr::HideAll();
    EXPECT_EQ(Draws(start), 1u);
    EXPECT_EQ(Draws(override), 1u);
    EXPECT_EQ(Draws(hit), 0u);
    EXPECT_EQ(Draws(lose), 0u);
    TCSpr::ShowAll();
    // The same mark drew nothing a moment ago, so the switch was the cause and not its own state.
    EXPECT_EQ(Draws(lose), 1u);
}

TEST_F(TCSprTargetTest, OnceTheOutcomeIsSetHudMarksFreezeWhileTheEndMarksGoOn) {
    const int32_t going[] = {4, 13, 14, 17, 18, 19};
    std::vector<TCSprTarget*> marks;
    for (int32_t kind : going) marks.push_back(Built(kind));
    TCSprTarget* start = Built(12);
    TCSprTarget* prompt = Built(27);
    // Kind 27 is hidden once built, so it has to be shown before its freeze means anything.
    prompt->SetVisible(1);
    Frame();
    SetOutcome(3);
    // Read after the outcome is set and before the next frame, so the comparison covers exactly
    // one frame under the outcome.
    const float startFrame = start->GetPlayer()->GetFrame(),
                promptFrame = prompt->GetPlayer()->GetFrame();
    std::vector<float> before;
    for (TCSprTarget* m : marks) before.push_back(m->GetPlayer()->GetFrame());
    Frame();
    EXPECT_EQ(start->GetPlayer()->GetFrame(), startFrame);
    EXPECT_EQ(prompt->GetPlayer()->GetFrame(), promptFrame);
    EXPECT_EQ(Draws(start), 0u);
    EXPECT_EQ(Draws(prompt), 0u);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_GT(marks[i]->GetPlayer()->GetFrame(), before[i]) << going[i];
        EXPECT_EQ(Draws(marks[i]), 1u) << going[i];
    }
    // Built while the outcome is set: the match-won mark of the win task.
    TCSprTarget* won = Built(18);
    EXPECT_NE(won->GetScene(), nullptr);
}

TEST_F(TCSprTargetTest, SetVisibleNeedsTheSceneAndRestartsButForKindTwenty) {
    TCSprTarget* early = Make(27);
    // No frame has run, so there is no scene yet and the call does nothing; the 1 read back was
    // there before.
    early->SetVisible(1);
    EXPECT_EQ(early->IsVisible(), 1) << "base's value, untouched";
    TCSprTarget* t = Built(27);
    EXPECT_EQ(t->IsVisible(), 0);
    t->SetVisible(1);
    Frames(4);
    ASSERT_GT(t->GetPlayer()->GetFrame(), 0.0f);
    t->SetVisible(1);
    EXPECT_EQ(t->GetPlayer()->GetFrame(), 0.0f);
    // Kind 20 keeps its frame (bank 211 loaded here).
    ASSERT_EQ(DataBank_RequestLoad("test", 211), 1);
    // Loading goes on in the background while frames run, so the bank is polled for at most 50 of
    // them before kind 20 is built.
    for (int i = 0; i < 50 && !DataBank_IsReady(211); ++i) Frame();
    TCSprTarget* mark = Built(20);
    mark->SetVisible(1);
    Frames(4);
    const float f = mark->GetPlayer()->GetFrame();
    ASSERT_GT(f, 0.0f);
    mark->SetVisible(1);
    // No frame lies between the two reads, so a restart would show as 0 here, as it did for kind
    // 27.
    EXPECT_EQ(mark->GetPlayer()->GetFrame(), f);
}

}  // namespace
