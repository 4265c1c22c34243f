// The demonstration controller: its slot table, the pass-through of the
// cabinet's aim (mode 1) and pedals (mode 2) over the computer's last frame,
// and think programs sent once per change.
#include "game/flow/game_exp/advts_demo_controller.h"

#include <gtest/gtest.h>

#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_exp/game_exp_script.h"
#include "tests/support/bare_chara.h"

namespace {

// Feeds the demonstration controller known input from both of its sources and checks the frame it
// puts together. The cabinet's input goes in through PlayerSync, whose block each test creates and
// destroys, while the probe class writes the computer's frame straight into the controller. A
// further test sends think programs through the script, which finds the controller by its slot and
// remembers the last index sent.
class DemoProbe : public CAdvtsDemoController {
public:
    using CAdvtsDemoController::CAdvtsDemoController;
    // The frame the computer set last.
    void SetFrame(const InputFrame& frame) { m_current = frame; }
};

class AdvtsDemoControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(PlayerSync::Create(), 1); }
    void TearDown() override { PlayerSync::Destroy(); }

    // This frame and the computer's differ in aim, onScreen and pedals, so each of those values in
    // the result shows its source. The trigger is down in both.
    static InputFrame Cabinet() {
        InputFrame f{};
        f.x = 321;
        f.y = 123;
        f.onScreen = 1;
        f.triggerPressed = f.triggerHeld = 1;
        f.pedalAPressed = f.pedalAHeld = 1;
        return f;
    }
    static InputFrame Computer() {
        InputFrame f{};
        f.x = 10;
        f.y = 20;
        f.triggerPressed = f.triggerHeld = 1;
        f.pedalBPressed = f.pedalBHeld = 1;
        return f;
    }

    MlTaskSystem m_system;
    MlTask* m_root = new MlTask(&m_system);
};

TEST_F(AdvtsDemoControllerTest, TheSlotTableNamesTheLiveControllerOfEachSlot) {
    BareChara chara;
    EXPECT_EQ(CAdvtsDemoController::GetSlot(0), nullptr);
    {
        CAdvtsDemoController controller(chara.get(), ThinkSelector{-1, 1});
        EXPECT_EQ(CAdvtsDemoController::GetSlot(0), &controller);
        EXPECT_EQ(CAdvtsDemoController::GetSlot(1), nullptr);
        // A slot number past the two players answers null.
        EXPECT_EQ(CAdvtsDemoController::GetSlot(2), nullptr);
    }
    EXPECT_EQ(CAdvtsDemoController::GetSlot(0), nullptr) << "cleared by the destructor";
}

TEST_F(AdvtsDemoControllerTest, ModesPassTheCabinetsAimOrPedalsOverTheComputersFrame) {
    BareChara chara;
    const InputFrame cabinet = Cabinet();
    PlayerSync::WriteInput(&cabinet, 0);
    struct Case {
        int32_t mode;
        int16_t x, y;
        uint8_t onScreen, pedalAHeld, pedalBHeld, pedalBPressed;
    };
    // The computer's held trigger stays; its presses are not repeated.
    for (const Case& c : {Case{ADVTS_DEMO_AIM, 321, 123, 1, 0, 1, 0}, Case{ADVTS_DEMO_PEDALS, 10, 20, 0, 1, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        // A new controller for each mode, so nothing from the first case carries into the second.
        DemoProbe controller(chara.get(), ThinkSelector{-1, 1});
        controller.SetFrame(Computer());
        controller.SetMode(c.mode);
        controller.Update();
        const InputFrame& f = *controller.GetInputFrame();
        EXPECT_EQ(f.x, c.x);
        EXPECT_EQ(f.y, c.y);
        EXPECT_EQ(f.onScreen, c.onScreen);
        EXPECT_EQ(f.triggerHeld, 1);
        // Both sources have the press set, yet the result has none: the trigger comes from the
        // computer's frame, whose presses are dropped while the hold stays.
        EXPECT_EQ(f.triggerPressed, 0);
        EXPECT_EQ(f.pedalAHeld, c.pedalAHeld);
        // Unlike the computer's, the cabinet's presses do pass, so pedal A is newly pressed in the
        // pedals mode.
        EXPECT_EQ(f.pedalAPressed, c.mode == ADVTS_DEMO_PEDALS ? 1 : 0);
        // The pedals are replaced as a set: in mode 2 the computer's held B turns to 0 because the
        // cabinet does not hold it.
        EXPECT_EQ(f.pedalBHeld, c.pedalBHeld);
        EXPECT_EQ(f.pedalBPressed, c.pedalBPressed);
    }
}

TEST_F(AdvtsDemoControllerTest, TheSameProgramTwiceIsSentOnce) {
    BareChara chara;
    CAdvtsDemoController controller(chara.get(), ThinkSelector{-1, 1});
    TAdvtsGameExpScript* script = TAdvtsGameExpScript::Create(m_root, nullptr);
    AdvtsSelectThinkProgram(script, 0, 2);
    EXPECT_EQ(script->GetProgram(0), 2) << "remembered before the think object exists";
    controller.ReadInput();  // the first input step makes the think object
    ASSERT_NE(controller.GetThink(), nullptr);
    AdvtsSelectThinkProgram(script, 0, 3);
    EXPECT_EQ(controller.GetThink()->GetTable(), AdvtsThinkProgram(3));
    // Changes the table without the script knowing. The script still remembers 3, so if it sent 3
    // again the table would change back and show it.
    controller.GetThink()->SetTable(AdvtsThinkProgram(0));
    AdvtsSelectThinkProgram(script, 0, 3);
    EXPECT_EQ(controller.GetThink()->GetTable(), AdvtsThinkProgram(0)) << "not sent again";
    // -1 differs from the remembered 3, so it is sent, and it clears the table.
    AdvtsSelectThinkProgram(script, 0, -1);
    EXPECT_EQ(controller.GetThink()->GetTable(), nullptr) << "a negative index: no program";
    // Slot 1 has no controller: nothing happens and nothing is remembered.
    AdvtsSelectThinkProgram(script, 1, 5);
    // -1 is the value for no program; the 5 was not stored, so it is not taken as already sent
    // later.
    EXPECT_EQ(script->GetProgram(1), -1);
    for (int32_t i = 0; i < ADVTS_THINK_PROGRAMS; ++i) EXPECT_NE(AdvtsThinkProgram(i), nullptr) << i;
    // The count itself is the first index outside the table and gives null.
    EXPECT_EQ(AdvtsThinkProgram(ADVTS_THINK_PROGRAMS), nullptr);
}

}  // namespace
