// The hidden-command detector over player 0's input records: the history
// ring, the matcher's fail and skip rules, the windows, the on-screen rule
// of command 1 and the ring emptied on a match.
#include "game/flow/input_command/input_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/task/task.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/input_command/input_command_task.h"

namespace {

// Drives the detector by hand, one Feed per frame, instead of running the task system. The enabled
// and activated flags live outside the detector, so replacing it empties the ring but leaves them
// as they are.
class InputCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlayerSync::Create(), 1);
        InputCommandClearAll();
        InputCommandSetEnabled(0, 1);
        InputCommandSetEnabled(1, 1);
        InputCommandSetEnabled(2, 0);
        m_detector = TInputCommand::Create(&m_root);
    }
    void TearDown() override {
        // Deletes whichever detector is current, as some tests replace it, while m_root, its
        // parent, still exists.
        delete m_detector;
        // The flags outlast the fixture, so they are put back for the tests that follow.
        for (int32_t n = 0; n < INPUT_COMMAND_COUNT; ++n) InputCommandSetEnabled(n, 0);
        InputCommandClearAll();
        PlayerSync::Destroy();
    }
    // The record has to be written before Main() runs, since Main() takes the input from player
    // 0's slot.
    void Feed(const InputFrame& f) {
        ASSERT_EQ(PlayerSync::WriteInput(&f, 0), 1);
        m_detector->Main();
    }
    static InputFrame Idle(bool onScreen = true) {
        InputFrame f{};
        f.onScreen = onScreen ? 1 : 0;
        return f;
    }
    static InputFrame Press(int32_t token, bool onScreen = true) {
        InputFrame f = Idle(onScreen);
        if (token == INPUT_TOKEN_PEDAL_B) f.pedalBPressed = 1;
        if (token == INPUT_TOKEN_PEDAL_A) f.pedalAPressed = 1;
        if (token == INPUT_TOKEN_TRIGGER) f.triggerPressed = 1;
        // Set for the pedal tokens too, so a detector that read held bytes would see a trigger
        // beside them and break the sequence.
        f.triggerHeld = 1;  // held bytes are never read
        return f;
    }
    static std::vector<int32_t> Tokens(int32_t n) {
        std::vector<int32_t> t;
        // Tokens start at the second entry of the sequence; the first is not one of them.
        // INPUT_TOKEN_END closes the list and is left out.
        for (const int32_t* p = g_InputCommands[n].sequence + 1; *p != INPUT_TOKEN_END; ++p) t.push_back(*p);
        return t;
    }
    // The tokens pressed `gap` frames apart (idle frames between them).
    void Enter(const std::vector<int32_t>& tokens, int gap = 4, int offScreenAt = -1) {
        // A gap of 4 means three idle frames and then the press, so n tokens span (n - 1) * gap
        // frames from first to last. The default offScreenAt of -1 matches no token.
        for (size_t k = 0; k < tokens.size(); ++k) {
            if (k > 0)
                for (int i = 1; i < gap; ++i) Feed(Idle());
            Feed(Press(tokens[k], int(k) != offScreenAt));
        }
    }

    MlTaskSystem m_system;
    MlTask m_root{&m_system};
    TInputCommand* m_detector = nullptr;
};

TEST_F(InputCommandTest, TheTableHoldsTenTenAndNineTokensOfAllThreeKinds) {
    const size_t lengths[3] = {10, 10, 9};
    for (int32_t n = 0; n < 3; ++n) {
        const std::vector<int32_t> t = Tokens(n);
        EXPECT_EQ(t.size(), lengths[n]);
        for (int32_t kind = 0; kind < 3; ++kind) EXPECT_NE(std::count(t.begin(), t.end(), kind), 0) << n;
    }
    EXPECT_EQ(g_InputCommands[0].window, 480);
    EXPECT_EQ(g_InputCommands[1].window, 480);
    EXPECT_EQ(g_InputCommands[2].window, 360);
}

TEST_F(InputCommandTest, TheRingKeepsTheNewest539Records) {
    // Idle records match no command, so nothing empties the ring on the way. Index 0 is the
    // newest: the oldest kept is 599 - 538 = 61, and records 0 to 60 have dropped out.
    for (int i = 0; i < 600; ++i) {
        InputFrame f = Idle();
        f.x = int16_t(i);
        Feed(f);
    }
    EXPECT_EQ(m_detector->GetRing().Count(), 539u);
    EXPECT_EQ(m_detector->GetRing().At(0).x, 599);
    EXPECT_EQ(m_detector->GetRing().At(538).x, 61);
}

TEST_F(InputCommandTest, CommandOneFailsWithTheGunOffScreenAtAnyToken) {
    // The same input on screen has to match first, or the failures below would prove nothing.
    Enter(Tokens(1));
    EXPECT_EQ(InputCommandIsActivated(1), 1) << "on screen throughout";
    for (int k = 0; k < 10; ++k) {
        InputCommandClearAll();
        // A new detector starts with an empty ring, so tokens from the failed round before cannot
        // complete this one.
        delete m_detector;
        m_detector = TInputCommand::Create(&m_root);
        Enter(Tokens(1), 4, k);
        EXPECT_EQ(InputCommandIsActivated(1), 0) << "off screen at token " << k;
    }
    Enter(Tokens(0), 4, 3);
    EXPECT_EQ(InputCommandIsActivated(0), 1) << "command 0 does not need the screen";
}

TEST_F(InputCommandTest, ASequenceSlowerThanItsWindowDoesNotMatch) {
    InputCommandSetEnabled(2, 1);
    // Ten tokens have nine gaps: 9 * 53 = 477 fits the window of 480, 9 * 54 = 486 does not.
    // Command 2 has eight gaps: 8 * 45 = 360 equals its window and still matches, 8 * 46 = 368
    // does not.
    const struct {
        int32_t command;
        int gap;
        bool matches;
    } cases[] = {{0, 53, true}, {0, 54, false}, {2, 45, true}, {2, 46, false}};
    for (const auto& c : cases) {
        // Clears the activations but not the enabled flags, so the commands enabled before the
        // loop can still match in each round.
        InputCommandClearAll();
        delete m_detector;
        m_detector = TInputCommand::Create(&m_root);
        Enter(Tokens(c.command), c.gap);
        EXPECT_EQ(InputCommandIsActivated(c.command) == 1, c.matches) << c.command << ", gap " << c.gap;
    }
}

TEST_F(InputCommandTest, AnotherControlBreaksTheSequenceUnlessTheExpectedOneWentDownToo) {
    std::vector<int32_t> wrong = Tokens(0);
    // Stays within the three token kinds but always differs from the expected one, so a real
    // control breaks the sequence.
    wrong[5] = (wrong[5] + 1) % 3;
    Enter(wrong);
    EXPECT_EQ(InputCommandIsActivated(0), 0);

    // Both the expected control and another in one frame: a match.
    const std::vector<int32_t> t = Tokens(0);
    for (size_t k = 0; k < t.size(); ++k) {
        InputFrame f = Press(t[k]);
        if (k == 5) f.pedalAPressed = f.pedalBPressed = f.triggerPressed = 1;
        Feed(f);
        Feed(Idle());
    }
    EXPECT_EQ(InputCommandIsActivated(0), 1);
}

TEST_F(InputCommandTest, CommandsZeroThenOneAreBothActivatedAndTheRingEmptiesOnEachMatch) {
    Enter(Tokens(0));
    EXPECT_EQ(InputCommandIsActivated(0), 1);
    // The match is found in the very frame of the last token, and that record goes with the rest.
    EXPECT_EQ(m_detector->GetRing().Count(), 0u);
    Enter(Tokens(1));
    EXPECT_EQ(InputCommandIsActivated(1), 1);
    // Activations add up: matching command 1 leaves command 0's flag set.
    EXPECT_EQ(InputCommandIsActivated(0), 1);
    EXPECT_EQ(m_detector->GetRing().Count(), 0u);
}

TEST_F(InputCommandTest, TheSameInputTwiceActivatesOnceAndADisabledCommandOnlyEmptiesTheRing) {
    Enter(Tokens(0));
    ASSERT_EQ(InputCommandIsActivated(0), 1);
    EXPECT_EQ(InputCommandActivate(0), 0) << "already activated";
    Enter(Tokens(0));
    EXPECT_EQ(m_detector->GetRing().Count(), 0u) << "matched again: emptied, nothing else";

    // Being disabled blocks the activation, not the matching: the full sequence is still
    // recognised and empties the ring.
    Enter(Tokens(2));
    EXPECT_EQ(InputCommandIsActivated(2), 0) << "the title never enables command 2";
    EXPECT_EQ(m_detector->GetRing().Count(), 0u);
}

TEST_F(InputCommandTest, TheFlagOperationsRefuseCommandsOutsideZeroToTwo) {
    EXPECT_EQ(InputCommandSetEnabled(3, 1), 0);
    EXPECT_EQ(InputCommandSetEnabled(-1, 1), 0);
    EXPECT_EQ(InputCommandIsActivated(3), 0);
    EXPECT_EQ(InputCommandActivate(3), 0);
    // Command 2 is within range but disabled in SetUp, so this refusal has another cause than
    // those above.
    EXPECT_EQ(InputCommandActivate(2), 0) << "disabled";
    EXPECT_EQ(InputCommandActivate(1), 1);
    EXPECT_EQ(InputCommandClearAll(), 1);
    EXPECT_EQ(InputCommandIsActivated(1), 0);
}

}  // namespace
