// The letter panel driven by scripted input records on the fake frame step:
// selection and shots, the end button, the idle return, the refusal message
// and the time-out.
#include "game/result/name_entry/name_entry_panel.h"

#include "game/flow/game_timer/game_timer.h"
#include "game/result/name_entry/name_entry_elements.h"
#include "tests/game/result/name_entry/name_entry_fixture.h"

namespace {

using NameEntry::END_BUTTON;

// The tests write one input record, run a frame and then read the panel's state. Shared name,
// value and ranking data outlive a single call, so the order of the steps matters.
class NameEntryPanelTest : public NameEntryTest {
protected:
    // A ready resource for a time game of `value`, the game timer and a
    // running time panel, the aim off every area.
    TNameEntryPanel* RunningPanel(int32_t value) {
        // The resource must be ready, and the character, value and game timer in place, before the
        // panel is built. Null tells the caller that one of the waits ran out.
        if (ReadyResource() == nullptr) return nullptr;
        NameEntrySetChara(2);
        NameEntrySetValue(value);
        TGameTimer::Create(m_root);
        auto* panel = new TNameEntryTimePanel(m_root);
        Aim(0.0f, 0.0f);
        for (int i = 0; i < 5 && panel->GetState() != TNameEntryElement::STATE_RUNNING; ++i) Frame();
        return panel->GetState() == TNameEntryElement::STATE_RUNNING ? panel : nullptr;
    }
};

TEST_F(NameEntryPanelTest, TheEndButtonWithAnEmptyNameStoresTheDefaultAtOnce) {
    TNameEntryPanel* panel = RunningPanel(50000);
    ASSERT_NE(panel, nullptr);
    AimAt(END_BUTTON);
    // This frame carries the aim without a trigger, which selects the button and prepares the shot
    // that follows.
    Frame();
    EXPECT_EQ(panel->GetMode(), TNameEntryPanel::MODE_SELECTED);
    EXPECT_EQ(panel->GetSelected(), END_BUTTON);
    Shoot(END_BUTTON);
    EXPECT_EQ(panel->IsDone(), 1);
    EXPECT_TRUE(Finished(panel));
    const SRankEntry e = TopEntry(0);
    // The blank name is replaced by the default on commit, here padded to four characters.
    EXPECT_EQ(NameOf(e), std::string("QZK "));
    EXPECT_EQ(e.m_Value, 50000);
    EXPECT_EQ(e.m_Chara, 2);
    EXPECT_EQ(e.m_Grade, 0);
    // 50000 beats the former best of 60000, which slides down one place.
    EXPECT_EQ(TopEntry(1).m_Value, 60000);
}

TEST_F(NameEntryPanelTest, ThreePullsOnOneButtonFillTheName) {
    TNameEntryPanel* panel = RunningPanel(50000);
    ASSERT_NE(panel, nullptr);
    // Set-up: the buttons by their words, the countdown, the home text.
    EXPECT_EQ(panel->GetButton(END_BUTTON)->GetAnimationWord(), NameEntry::INFO_BUTTON + END_BUTTON);
    EXPECT_EQ(panel->GetButton(END_BUTTON)->GetKey(), 31);
    EXPECT_NE(panel->GetCountdown(), nullptr);
    EXPECT_NE(dynamic_cast<TNameEntryHomeText*>(panel->GetInstruction()), nullptr);
    AimAt(1);
    Frame();
    // Each Shoot includes a frame with the trigger released, so the three pulls count separately.
    // The cursor goes 0, 1, 2 and then stays at 2 as the full flag is set.
    for (int i = 0; i < 3; ++i) Shoot(1);
    EXPECT_EQ(Name(), "BBB");
    EXPECT_EQ(NameEntryIsFull(), 1);
    int32_t cursor = -1;
    NameEntryGetCursor(&cursor);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(panel->GetMode(), TNameEntryPanel::MODE_SHOT);
    // A full name does not commit itself; the end button or the time-out does that.
    EXPECT_EQ(panel->IsDone(), 0);
}

// The selection is dropped in the first frame off the buttons, while the shot mode lingers about
// 60 frames before it returns to aiming.
TEST_F(NameEntryPanelTest, AimingOffEveryAreaAfterAShotKeepsTheModeForSixtyFrames) {
    TNameEntryPanel* panel = RunningPanel(50000);
    ASSERT_NE(panel, nullptr);
    AimAt(0);
    Frame();
    Shoot(0);
    ASSERT_EQ(panel->GetMode(), TNameEntryPanel::MODE_SHOT);
    Aim(5.0f, 5.0f);
    Frame();
    EXPECT_EQ(panel->GetSelected(), TNameEntryPanel::kNone);
    // Counts the frame just run with the aim away.
    int frames = 1;
    while (panel->GetMode() == TNameEntryPanel::MODE_SHOT && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
    EXPECT_EQ(panel->GetMode(), TNameEntryPanel::MODE_AIMING);
}

// Each Aim replaces the whole input record, so a pedal press lasts one frame here. A refused
// advance leaves both the cursor and the name alone.
TEST_F(NameEntryPanelTest, PedalsMoveAndDeleteOrSoundTheBuzzer) {
    TNameEntryPanel* panel = RunningPanel(50000);
    ASSERT_NE(panel, nullptr);
    AimAt(0);
    Frame();
    Shoot(0);  // A
    Aim(5.0f, 5.0f, false, true);  // advance: A, blank, cursor 2
    Frame();
    Aim(5.0f, 5.0f, false, true);  // advance at the last position: refused
    Frame();
    int32_t cursor = -1;
    NameEntryGetCursor(&cursor);
    EXPECT_EQ(cursor, 2);
    Aim(5.0f, 5.0f, false, false, true);  // backspace
    Frame();
    NameEntryGetCursor(&cursor);
    // The name was not full, so backspace moved from 2 to 1 and cleared that position, which was
    // blank already. The A remains.
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(Name(), "A  ");
}

TEST_F(NameEntryPanelTest, ARefusedNameShowsTheMessageAndASecondRefusalRestartsIt) {
    TNameEntryPanel* panel = RunningPanel(50000);
    ASSERT_NE(panel, nullptr);
    // The characters are written straight into the buffer, which does not move the cursor. Finding
    // it at 2 after the shot therefore shows that the refusal put it on the last position.
    for (int i = 0; i < 3; ++i) NameEntrySetChar(i, "FUA"[i]);
    AimAt(END_BUTTON);
    Frame();
    Shoot(END_BUTTON);
    TNameEntryRefusal* refusal = panel->GetRefusal();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(panel->IsDone(), 0);
    int32_t cursor = -1;
    NameEntryGetCursor(&cursor);
    EXPECT_EQ(cursor, 2);
    for (int i = 0; i < 80; ++i) Frame();
    // The aim still rests on the end button from the earlier shot, so no new aiming frame is
    // needed.
    Shoot(END_BUTTON);
    EXPECT_EQ(panel->GetRefusal(), refusal);
    EXPECT_LT(refusal->GetTimer(), 5.0f);
    // The message lives 120 frames. Without the restart it would have ended long before this
    // point, at over 180 frames; counted from the restart it is near 100, and the next 30 frames
    // carry it past its end.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(panel->GetRefusal(), refusal);  // 120 frames from the restart
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(panel->GetRefusal(), nullptr);
    EXPECT_EQ(TopEntry(0).m_Value, 60000);  // nothing stored
}

TEST_F(NameEntryPanelTest, AtTheTimeOutARefusedNameIsStoredAsTheDefault) {
    TNameEntryPanel* panel = RunningPanel(180000);
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i) NameEntrySetChar(i, "AFU"[i]);
    SetFrameStep(30.0f);  // half a second a frame
    // Seventy frames of half a second make 35 seconds, enough to run the countdown out.
    for (int i = 0; i < 70 && !Finished(panel); ++i) Frame();
    EXPECT_TRUE(Finished(panel));
    EXPECT_EQ(panel->IsDone(), 1);
    // A tie with the last entry ranks at its place and pushes it out.
    EXPECT_EQ(NameOf(TopEntry(9)), std::string("QZK "));
    EXPECT_EQ(TopEntry(9).m_Value, 180000);
    EXPECT_EQ(TopEntry(8).m_Value, 168000);
    // The default also replaces the refused name in the shared buffer, not just in the stored
    // entry.
    EXPECT_EQ(Name(), "QZK");
}

// The same time-out with a name the check accepts: F and A form no forbidden pair, so the name is
// stored as it stands, separator included. 61000 falls just behind the best time of 60000 and
// takes index 1.
TEST_F(NameEntryPanelTest, AtTheTimeOutAnAcceptedNameIsStored) {
    TNameEntryPanel* panel = RunningPanel(61000);
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i) NameEntrySetChar(i, "F.A"[i]);
    SetFrameStep(30.0f);
    for (int i = 0; i < 70 && !Finished(panel); ++i) Frame();
    ASSERT_TRUE(Finished(panel));
    EXPECT_EQ(NameOf(TopEntry(1)), std::string("F.A "));
}

}  // namespace
