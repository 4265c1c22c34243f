// The tutorial controller (what each side's character reads and which shots
// recoil) and the highlight model's pulse.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "game/bosses/tutorial/tutorial_ctrl.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/bosses/tutorial/tutorial_fixture.h"

namespace {

// Each side gets a real character and a controller bound to it, on a task system of the fixture's
// own. The tests set the live input or write a tutorial's records, then look at what the
// controller hands its character and whether the board's gun output comes on.
class TutorialCtrlTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
        for (int32_t side = 0; side < 2; ++side) {
            m_chara[side] = new CZp(m_charaRoot, {12, 0, side, side, side + 1, 0, 0}, MotionSetupRecord{}, nullptr);
            m_ctrl[side].reset(CTutorialCtrl::Create(m_chara[side]));
        }
    }
    void TearDown() override {
        // The controllers were made from the characters, so they go first, while the characters
        // still exist. The task system then deletes the characters, which the fixture holds only
        // as plain pointers.
        for (auto& c : m_ctrl) c.reset();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        TutorialTest::TearDown();
    }
    static bool Knocking() { return (CBoard::GetOutputs() & BOARD_OUT_GUN_KNOCK) != 0; }

    MlTaskSystem m_charaSystem;
    MlTask* m_charaRoot = nullptr;
    CZp* m_chara[2] = {};
    std::unique_ptr<CTutorialCtrl> m_ctrl[2];
};

// Held is set whatever `pressed` says, so a call with 0 gives a trigger kept down from earlier,
// not a released one.
InputFrame Aimed(int16_t x, int16_t y, uint8_t pressed) {
    InputFrame f{};
    f.x = x;
    f.y = y;
    f.onScreen = 1;
    f.triggerPressed = pressed;
    f.triggerHeld = 1;
    f.pedalAHeld = 1;
    return f;
}

}  // namespace

TEST_F(TutorialCtrlTest, WithoutATutorialTheRecordIsClearAndEveryRecoilDropped) {
    // The live input is deliberately not empty: zeros read back below show that it does not leak
    // through when no tutorial exists.
    Live(Aimed(100, 200, 1));
    for (auto& ctrl : m_ctrl) {
        ctrl->Update();
        const InputFrame* f = ctrl->GetInputFrame();
        EXPECT_EQ(f->x, 0);
        EXPECT_EQ(f->onScreen, 0);
        EXPECT_EQ(f->triggerHeld, 0);
        EXPECT_EQ(ctrl->RequestKnock(), 1);
    }
    EXPECT_FALSE(Knocking());
}

TEST_F(TutorialCtrlTest, EachSideReadsItsOwnRecord) {
    TutorialProbe* t = Make();
    // Different values on the two sides, so that a controller reading the wrong record fails: side
    // 0 must find the player's 10, 20 and side 1 the rival's 30.
    t->PlayerRecord() = Aimed(10, 20, 0);
    t->RivalRecord() = Aimed(30, 40, 0);
    m_ctrl[0]->Update();
    m_ctrl[1]->Update();
    EXPECT_EQ(m_ctrl[0]->GetInputFrame()->x, 10);
    EXPECT_EQ(m_ctrl[0]->GetInputFrame()->y, 20);
    EXPECT_EQ(m_ctrl[1]->GetInputFrame()->x, 30);
    EXPECT_EQ(m_ctrl[1]->GetInputFrame()->pedalAHeld, 1);
}

TEST_F(TutorialCtrlTest, OnlyALivePressPassedToSideZeroRecoils) {
    TutorialProbe* t = Make();
    const struct {
        const char* name;
        int side;
        bool pressed;      // the live trigger pressed this frame
        int pass;          // 0 nothing, 1 the player's input passed, 2 auto-play
        bool recoil;
    } cases[] = {
        {"a passed live press", 0, true, 1, true},
        {"a held trigger without a press", 0, false, 1, false},
        {"a press not passed", 0, true, 0, false},
        {"an auto-play shot", 0, true, 2, false},
        {"the opponent's side", 1, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The output bit would otherwise stay on from the first case, the one that recoils, and
        // spoil those after it.
        CBoard::SetOutputs(0);
        Live(Aimed(320, 240, c.pressed ? 1 : 0));
        t->Step();
        if (c.pass == 1) t->PassPlayerInput();
        if (c.pass == 2) t->PlayerAutoAim();
        // The answer is 1 in all five cases, recoil or not, so only the output bit tells them
        // apart.
        EXPECT_EQ(m_ctrl[c.side]->RequestKnock(), 1) << "no recoil pulse runs";
        EXPECT_EQ(Knocking(), c.recoil);
    }
}

// The auto-play's aim jitter and shot intervals come from the game's seeded
// generators: from the same generator states a run repeats exactly, though
// the C library's generator has moved on.
TEST_F(TutorialCtrlTest, AutoPlayRepeatsFromTheSameSeed) {
    TutorialProbe* t = Make();
    const auto run = [t] {
        qvRandomSwapStateA(0x1234u, 0x5678u);
        qvRandomSwapStateB(0x9abcu, 0xdef0u);
        // The timer carries over between calls just as the generators do; without this reset the
        // second run would start partway through an interval and its shots would shift.
        t->SetFireTimer(0.0f);
        std::vector<int32_t> trace;
        for (int frame = 0; frame < 120; ++frame) {
            // A fresh record each frame, so that a press counted in the trace belongs to that
            // frame alone.
            t->PlayerRecord() = InputFrame{};
            t->PlayerAutoAim();
            trace.push_back(t->PlayerRecord().x);
            trace.push_back(t->PlayerRecord().y);
            trace.push_back(t->PlayerRecord().triggerPressed);
        }
        return trace;
    };
    const std::vector<int32_t> first = run();
    std::rand();
    EXPECT_EQ(first, run());
    int shots = 0;
    // The trace holds three numbers a frame, x, y and pressed, so i is a frame's x and i + 2 its
    // press.
    for (size_t i = 0; i < first.size(); i += 3) {
        EXPECT_GE(first[i], -29);
        EXPECT_LE(first[i], 30);
        shots += first[i + 2];
    }
    // 5 to 25 frames apart.
    EXPECT_GE(shots, 120 / 26);
    // Integer division gives 4 as the lower bound and 120 / 5 + 1 = 25 as the upper.
    EXPECT_LE(shots, 120 / 5 + 1);
}

TEST_F(TutorialTest, TheHighlightPulsesOnlyWhileShownFromPhaseZero) {
    CTutorialModel model;
    model.SetVisible(0);
    model.UpdatePulse();
    EXPECT_FLOAT_EQ(model.GetPhase(), 0.0f) << "hidden: no pulse";
    EXPECT_FLOAT_EQ(model.GetPulse(), 0.0f);
    model.Show();
    // cos of the 16-bit angle trunc(phase x 65536 / 30).
    const auto expected = [](int frames) {
        const double angle = std::trunc(double(float(frames) * (65536.0f / 30.0f)));
        return float(std::cos(2.0 * 3.14159265358979 * angle / 65536.0));
    };
    // The counts are running totals: `done` carries on, so 7 means six more updates after the
    // first. At 15 the angle is 32768, half a turn, and at 30 the pulse is back near 1.
    int done = 0;
    for (int frames : {1, 7, 8, 15, 22, 30}) {
        for (; done < frames; ++done) model.UpdatePulse();
        EXPECT_NEAR(model.GetPulse(), expected(frames), 2e-3f) << frames;
    }
    // This checks the helper's own formula, not the model.
    EXPECT_NEAR(expected(15), -1.0f, 1e-6f);
    // Show restarts at phase 0, where the cosine is 1.
    model.Show();
    EXPECT_FLOAT_EQ(model.GetPhase(), 0.0f);
    model.UpdatePulse();
    EXPECT_FLOAT_EQ(model.GetPhase(), 1.0f);
    // Hiding freezes the phase at 1 and does not clear it; going back to 0 is left to Show.
    model.SetVisible(0);
    model.UpdatePulse();
    EXPECT_FLOAT_EQ(model.GetPhase(), 1.0f);
}

TEST_F(TutorialTest, TheBandIsDrawnTwelveTimesItsCentreTileTwice) {
    for (bool narrow : {true, false}) {
        CBackupMgr::Destroy();
        // The screen size must be in place before the tutorial is made and drawn, as the expected
        // spacing depends on it: 185.8 for the narrow screen, 371.6 for the wide one.
        CBackupMgr::Create(narrow ? 640 : 1280, narrow ? 480 : 768);
        TutorialProbe* t = Make();
        t->Draw();
        ASSERT_EQ(t->GetBandDrawCount(), 12);
        const float w = (narrow ? 929.0f : 1858.0f) / 5.0f;
        const QvMatrix* m = t->GetBandMatrices();
        EXPECT_FLOAT_EQ(m[0].m[12], 0.0f);
        for (int k = -5; k <= 5; ++k) {
            // Entry 0 is the extra centre tile; entries 1 to 11 run from left to right, with k = 0
            // landing on entry 6, the second tile at x = 0. On the narrow screen the outer ones
            // sit at -929 and 929.
            EXPECT_FLOAT_EQ(m[k + 6].m[12], float(k) * w) << k;
            EXPECT_FLOAT_EQ(m[k + 6].m[0], 1.0f);
        }
        int centre = 0;
        for (int i = 0; i < 12; ++i) centre += m[i].m[12] == 0.0f ? 1 : 0;
        EXPECT_EQ(centre, 2);
        t->Kill();
        m_system.DeleteKilled();
    }
    CBackupMgr::Destroy();
}
