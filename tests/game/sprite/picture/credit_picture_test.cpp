// Under Xvfb through the game's own frame on the simulated cabinet and the
// sample data set (narrow 640 x 480 screen), pixels read from GL_BACK before
// the swap: once the attract cycle runs, the credit display draws the count
// at its narrow place (566, 454) in the sample art's colour of 0; a coin
// from the scripted JVS board turns it into the art's 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "game/flow/credit/credit_ctrl.h"
#include "game/chara/player_sync/player_input.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/root/system_root.h"
#include "game/sprite/credit_disp/credit_count.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/shader_startup/step_budget_scope.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/sim_cabinet.h"
#include "tools/formats/overlay_spr_banks.h"

namespace {

class CreditPicture : public GameFrameTest {
protected:
    void SetUp() override {
        // The warning screen was shown before: mode 2 hands over at once.
        std::filesystem::create_directories(m_cabinet.m_state.Path() + "/var");
        std::ofstream(m_cabinet.m_state.Path() + "/var/warning").put('\n');
        m_cabinet.Plug();
        if (HasFatalFailure()) return;
        CBackupMgr::Create(kW, kH);
        GameFrameTest::SetUp();
        PlayerInput::ResetState();
    }
    void TearDown() override {
        GameFrameTest::TearDown();
        PlayerInput::ResetState();
        m_cabinet.Stop();
    }
    void Step(const JvsInputState& jvs = JvsInputState{}) {
        m_cabinet.Poll(jvs);
        Frame();
    }
    static TCreditDisp* FindDisplay() {
        TSystemRoot* root = AppGetRootTask();
        if (root == nullptr) return nullptr;
        for (MlTask* t = root->GetFirstChild(); t != nullptr; t = t->GetNext()) {
            if (auto* d = dynamic_cast<TCreditDisp*>(t)) return d;
        }
        return nullptr;
    }
    // Pixels of the count's first glyph cell (8 x 16 from its place) within
    // a small tolerance of the colour.
    static int InkOf(const SprColour& c) {
        const int x = CreditCountX(1, 0, true), y = int(CreditCountY(true));
        const std::vector<uint8_t> px = PictureReadBack({x, kH - y - 16, 8, 16});
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            if (std::abs(px[i] - c[0]) <= 3 && std::abs(px[i + 1] - c[1]) <= 3 && std::abs(px[i + 2] - c[2]) <= 3) ++n;
        }
        return n;
    }

    SimCabinet m_cabinet{1000};
    const StepBudgetScope m_exactSteps{0};
};

TEST_F(CreditPicture, AScriptedCoinTurnsTheCountFrom0To1) {
    int frames = 0;
    for (; frames < 600; ++frames) {
        Step();
        const TCreditDisp* d = FindDisplay();
        const bool ready = AppGetMode() == 3 && d != nullptr && d->GetStep() == 1 &&
                           TAdvtsCtrl::GetCurrentStep() != 8 && TAdvtsCtrl::GetCurrentStep() != 9;
        if (ready && frames > 0) break;
        EndFrame();
    }
    ASSERT_LT(frames, 600) << "the attract cycle with the credit display: mode " << AppGetMode() << ", attract step "
                           << TAdvtsCtrl::GetCurrentStep();
    ASSERT_EQ(CCreditCtrl::IsFreePlay(), 0);
    const SprColour zero = CreditArtDigitColour(0), one = CreditArtDigitColour(1);
    EXPECT_GT(InkOf(zero), 10) << "the sample art's 0";
    EXPECT_EQ(InkOf(one), 0);
    EndFrame();

    JvsInputState coin;
    coin.coins[0] = 1;
    Step(coin);
    EndFrame();
    int after = 0;
    for (; after < 10; ++after) {
        Step();
        int32_t c = 0, p = 0, q = 0;
        CCreditCtrl::GetCreditCount(&c, &p, &q);
        if (c == 1) break;
        EndFrame();
    }
    ASSERT_LT(after, 10) << "the coin became a credit";
    EXPECT_GT(InkOf(one), 5) << "the sample art's 1";
    EXPECT_EQ(InkOf(zero), 0);
    EndFrame();
}

}  // namespace
