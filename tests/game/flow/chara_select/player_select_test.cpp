// The character select without pictures: the slots' rectangles, the count
// of selectable slots, the confirmation, the costume clash between two
// linked cabinets, the start on the previous character, and the practice
// select's time-out.
#include "game/flow/chara_select/player_select_screen.h"

#include <gtest/gtest.h>

#include "framework/core/frame_timer.h"
#include "game/flow/chara_select/practice_select_screen.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/input_command/input_command.h"
#include "tests/game/flow/game_sequence/sequence_fixture.h"

namespace {

// Runs the character select on written gun input and on the status bytes that two linked cabinets
// share, index 0 being this cabinet and 1 the other. A test sets the bytes, opens the screen until
// it takes input, aims at a slot and steps a frame, then reads the cursor, the step and the stored
// character and costume. The rectangle tests need no screen at all. Input commands and status
// bytes live outside the screen, so they are set or cleared before each case that depends on them.
constexpr int32_t kConfirmed = 7;

class PlayerSelectTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        // The timer has to run beforehand, or finding it stopped after a confirmation would prove
        // nothing.
        StartGameTimer();
    }
    void TearDown() override {
        SequenceTest::TearDown();
        // Commands are global and would otherwise stay active, raising the slot count in a later
        // test.
        InputCommandClearAll();
        for (int32_t n = 0; n < 3; ++n) InputCommandSetEnabled(n, 0);
    }
    // Returns with the screen at step 2, where aiming and the trigger take effect.
    TGamePlayerSelectScreen* Open() {
        m_screen = new TGamePlayerSelectScreen(m_root, nullptr, nullptr);
        while (m_screen->GetStep() < 2) Frame();
        return m_screen;
    }
    // The gun on the middle of the slot's rectangle (this screen is narrow).
    void Aim(int32_t slot, uint8_t trigger) {
        int32_t r[4];
        SelectSlotRect(slot, CBackupMgr::IsNarrowScreen() != 0, r);
        InputFrame f{};
        // The rectangle is left, top, right, bottom: corners 144,568 and 240,700 would give the
        // point 192,634.
        f.x = int16_t((r[0] + r[2]) / 2);
        f.y = int16_t((r[1] + r[3]) / 2);
        f.onScreen = 1;
        f.triggerPressed = trigger;
        PlayerSync::WriteInput(&f, 0);
    }
    // The other cabinet's confirmed character and costume.
    static void Other(int32_t character, int32_t costume) {
        SetByte(kConfirmed, 1, 1);
        SetByte(GAME_STATUS_CHARACTER, character, 1);
        SetByte(GAME_STATUS_COSTUME, costume, 1);
    }

    TGamePlayerSelectScreen* m_screen = nullptr;
};

TEST(PlayerSelectSlots, RectanglesHoldTheirBoundsWideAndNarrow) {
    struct Case {
        int32_t x, y;
        bool narrow;
        int32_t slot;
    };
    // Right and bottom edges belong to the slot: 240 and 700 hit, 241 and 701 miss. The point
    // 144,568 is slot 0 on the wide layout and nothing on the narrow one.
    for (const Case& c : {Case{144, 568, false, 0}, Case{240, 700, false, 0}, Case{241, 600, false, -1},
                          Case{272, 600, false, 1}, Case{1144, 700, false, 7}, Case{1144, 701, false, -1},
                          Case{920, 567, false, -1}, Case{72, 332, true, 0}, Case{120, 398, true, 0},
                          Case{144, 568, true, -1}, Case{520, 332, true, 7}, Case{572, 398, true, 7}}) {
        EXPECT_EQ(SelectSlotAt(c.x, c.y, c.narrow), c.slot) << c.x << "," << c.y << " narrow " << c.narrow;
    }
    // Going from slot to character and back must return the same slot, which also shows that no
    // two slots share a character.
    for (int32_t slot = 0; slot < SELECT_SLOTS; ++slot)
        EXPECT_EQ(SelectSlotOfCharacter(SelectSlot(slot).character), slot);
    // The kind is no fixed offset from its argument: 0 gives 4, but 5 gives 8 and 7 gives 10.
    EXPECT_EQ(SelectRankingKind(0), 4);
    EXPECT_EQ(SelectRankingKind(5), 8);
    EXPECT_EQ(SelectRankingKind(7), 10);
}

TEST_F(PlayerSelectTest, SelectableSlotsByModeAndCommands) {
    struct Case {
        int32_t playMode, command0, command1, selectable;
    };
    // Play mode 0 has 6 slots whatever the commands. In mode 1 command 0 opens a seventh, and
    // command 1 opens all 8 with or without command 0.
    for (const Case& c : {Case{0, 1, 1, 6}, Case{1, 0, 0, 6}, Case{1, 1, 0, 7}, Case{1, 0, 1, 8}, Case{1, 1, 1, 8}}) {
        InputCommandClearAll();
        for (int32_t n : {0, 1}) InputCommandSetEnabled(n, 1);
        if (c.command0 != 0) InputCommandActivate(0);
        if (c.command1 != 0) InputCommandActivate(1);
        SetByte(GAME_STATUS_PLAY_MODE, c.playMode, 0);
        // No frame is run, so the count must already be settled by the constructor.
        TGamePlayerSelectScreen screen(nullptr, nullptr, nullptr);
        EXPECT_EQ(screen.GetSelectable(), c.selectable) << c.playMode << c.command0 << c.command1;
    }
    // A slot beyond the count leaves the cursor.
    SetByte(GAME_STATUS_PLAY_MODE, 0, 0);
    // The last case left play mode 1 with 8 slots. Back in mode 0 there are 6, numbered 0 to 5, so
    // slot 6 is the first one out of reach.
    SetByte(GAME_STATUS_CHARACTER, 0, 0);
    Open();
    Aim(6, 0);
    Frame();
    EXPECT_EQ(m_screen->GetCursor(), 1);  // character 0's slot
    Aim(2, 0);
    Frame();
    EXPECT_EQ(m_screen->GetCursor(), 2);
    EXPECT_EQ(m_screen->GetCharacter(), 4);
}

TEST_F(PlayerSelectTest, ATriggerConfirmsTheCharacterUnderTheCursor) {
    Open();
    Aim(3, 1);  // character 3
    Frame();
    EXPECT_EQ(GameDataGetStatus(kConfirmed), 1);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CHARACTER), 3);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_COSTUME), 0);
    EXPECT_EQ(m_screen->GetStep(), 3);
    int32_t frames = 0;
    // Confirming stores the choice in the trigger's own frame, but the screen takes about 60
    // frames more to close.
    while (m_screen->GetStep() < 5 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(m_screen->GetStep(), 5);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 64);
    EXPECT_EQ(GameTimerIsRunning(), 0);
}

TEST_F(PlayerSelectTest, AContinueStartsOnThePreviousCharacter) {
    SetByte(GAME_STATUS_CHARACTER, 4, 0);
    SetByte(GAME_STATUS_COSTUME, 1, 0);
    Open();
    // The cursor is found from the stored character: 4 sits in slot 2.
    EXPECT_EQ(m_screen->GetCursor(), 2);
    EXPECT_EQ(m_screen->GetCharacter(), 4);
    EXPECT_EQ(m_screen->GetVariant(), 1);
}

TEST_F(PlayerSelectTest, TheOtherCabinetsConfirmedCharacterGivesTheOtherCostume) {
    Other(3, 0);
    Open();
    // The clash is already resolved when the screen opens, before anything is confirmed here.
    EXPECT_EQ(m_screen->GetVariantOf(3), 1);
    Aim(3, 1);
    Frame();
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_COSTUME), 1);
}

TEST_F(PlayerSelectTest, TheOtherCabinetsBytesOutsideTheTableAreIgnored) {
    // As a signed byte 200 reads -56, so the range check must hold below zero as well as above the
    // table.
    Other(-56, 0);  // character byte 200
    Open();
    for (int32_t c = 0; c < SELECT_CHARACTERS; ++c) EXPECT_EQ(m_screen->GetVariantOf(c), 0);
    SetByte(GAME_STATUS_CHARACTER, 3, 1);
    SetByte(GAME_STATUS_COSTUME, 5, 1);
    SetByte(GAME_STATUS_CHARACTER, 3, 0);
    SetByte(GAME_STATUS_COSTUME, 5, 0);
    // Both cabinets now hold character 3 in costume 5. Equal bytes would look like a clash, but 5
    // is no costume of the table, so the answer is 0 and the stored byte stays as it was.
    EXPECT_EQ(PlayerSelectResolveVariant(), 0);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_COSTUME), 5);
}

// Both cabinets confirm character 3 in costume 0 in the same frame; each
// switches at the confirmation, and the second check, earlier for role 1,
// settles them apart. The other cabinet is modelled by the same rule.
TEST_F(PlayerSelectTest, ALateClashIsSettledByTheLinkRoles) {
    for (int32_t role : {0, 1}) {
        SCOPED_TRACE(role);
        LinkPeer::Get().SetState(6, role);
        PlayerSync::ResetStatus(0);
        Open();
        // Set after the screen has opened, unlike the tests above, so the clash first appears at
        // the confirmation.
        Other(3, 0);
        Aim(3, 1);
        Frame();
        // Role 0 gets 10 and role 1 gets 40. The count runs down, so role 1 reaches its check
        // first.
        EXPECT_FLOAT_EQ(m_screen->GetThreshold(), float(10 + 30 * role));
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_COSTUME), 1);  // switched at the confirmation
        SetByte(GAME_STATUS_COSTUME, 1, 1);                    // and so did the other
        Aim(3, 0);
        int32_t frames = 0;
        while (m_screen->GetStep() < 5 && frames < 100) {
            Frame();
            ++frames;
            if (role == 0 && frames == 25) SetByte(GAME_STATUS_COSTUME, 0, 1);  // role 1 settled at 40
        }
        // Role 1 still finds both costumes at 1 and goes back to 0. Role 0 checks later, sees the
        // other already at 0 and keeps 1. Either way the two differ.
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_COSTUME), role == 0 ? 1 : 0);
        m_screen->Kill();
        Frame();
    }
}

TEST_F(PlayerSelectTest, ThePracticeSelectTimesOutToPractice) {
    MlTaskSystem idle;
    TGameSequence::Create(new TaskRoot(&idle));  // holds the record, not run
    auto* screen = new TGamePracticeSelectScreen(m_root, nullptr);
    int32_t frames = 0;
    while (screen->GetStep() < 5 && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(screen->GetStep(), 5);
    // With no input the time-out alone takes 600 frames; the margin covers the steps that follow
    // it.
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 670);
    EXPECT_EQ(screen->GetCursor(), 0);
    EXPECT_EQ(TGameSequence::GetRecord()[GAME_RECORD_PRACTICE], 1);
}

}  // namespace
