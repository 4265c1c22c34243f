// The attract cycle's restart from the other cabinet while the game
// explanation loads and plays, run in process through the game's own frame
// and root on the sample data set, the link manager on a peer in memory: the
// link goes Off and comes back (NonSynchOn) at every frame of the
// explanation, then the peer's attract-restart record asks the root for mode
// 3, at frame after frame of the explanation's life, each time from a new
// controller. Every explanation cut short leaves nothing behind (no set-up,
// game main or game data control, its banks released); the next one still
// comes to its script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/flow/game_exp/game_exp_play.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/root/system_root.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/flow/whole_game/powered_on_frame.h"
#include "tests/support/link_peer.h"

namespace {

constexpr int32_t kRestartMode = 3;
constexpr int32_t kExplanationState = 7;

class AttractRestart : public PoweredOnFrameTest {
protected:
    AttractRestart() { m_unshaded = true; }
    void SetUp() override {
        PoweredOnFrameTest::SetUp();
        if (m_poweredOn) LinkPeer::Get().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON, 0);
    }
    void TearDown() override {
        if (m_poweredOn) LinkPeer::Get().SetState(0);
        PoweredOnFrameTest::TearDown();
    }
    // One frame, the link first put Off (which also restarts its silence
    // count) and back on unless asked to stay Off.
    void Step(bool linkUp = true) {
        LinkTestAccess::Force(&LinkPeer::Get().transport, CPrivateNetworkMgr::STATE_OFF, 0);
        if (linkUp) LinkTestAccess::Force(&LinkPeer::Get().transport, CPrivateNetworkMgr::STATE_NON_SYNCH_ON, 0);
        AppFrame();
        HyFrameEnd();
    }
    // Frames until the controller shows the game explanation, each screen
    // before it finished as soon as it is up; false after the limit.
    bool RunToExplanation(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            Step();
            TAdvtsCtrl* ctrl = TAdvtsCtrl::Get();
            if (ctrl == nullptr) continue;
            if (ctrl->GetState() == kExplanationState && ctrl->GetGameExp() != nullptr) return true;
            if (MlTask* screen = ctrl->GetCurrentScreen())
                screen->SetStatusWord(screen->GetStatusWord() | ML_TASK_STATUS_FINISHED);
        }
        return false;
    }
    static TAdvtsGameExpCtrl* Explanation() {
        return TAdvtsCtrl::Get() != nullptr ? dynamic_cast<TAdvtsGameExpCtrl*>(TAdvtsCtrl::Get()->GetGameExp())
                                            : nullptr;
    }
};

TEST_F(AttractRestart, TheOtherCabinetsRestartAtAnyFrameOfTheExplanationLeavesNothingBehind) {
    TSystemRoot* root = AppGetRootTask();
    ASSERT_NE(root, nullptr);
    root->RequestMode(kRestartMode);
    // Every frame of the explanation's own banks and the start of its game,
    // every fourth of the stage's load, two in its script.
    std::vector<int> at;
    for (int k = 0; k < 24; ++k) at.push_back(k);
    for (int k = 24; k < 92; k += 4) at.push_back(k);
    for (int k : {120, 300}) at.push_back(k);
    const std::vector<uint8_t> restart = LinkRecord(LINK_RECORD_ATTRACT_RESTART);
    for (int k : at) {
        SCOPED_TRACE("restart at frame " + std::to_string(k));
        ASSERT_TRUE(RunToExplanation());
        for (int frame = 0; frame < k; ++frame) Step(frame % 2 != 0);
        ASSERT_NE(Explanation(), nullptr) << "the explanation ended on its own";
        LinkPeer::Get().Receive(restart.data(), int32_t(restart.size()));
        ASSERT_EQ(root->GetRequestPending(), 1);
        ASSERT_EQ(root->GetRequestedMode(), kRestartMode);
        // The root kills the controller in the next frame's prepare; the
        // frame deletes it.
        Step();
        EXPECT_EQ(TAdvtsCtrl::Get(), nullptr);
        EXPECT_EQ(g_CtrlGenerate, nullptr);
        EXPECT_EQ(TGameMain::Get(), nullptr);
        EXPECT_EQ(GameDataCtrlGet(), nullptr);
        EXPECT_EQ(DataBank_GetRefCount(ADVTS_EXP_BANK), 0);
        EXPECT_EQ(DataBank_GetRefCount(ADVTS_EXP_MORPH_BANK), 0);
        if (HasFailure()) return;
    }
    // Left alone, the next explanation sets its game up and starts its script.
    ASSERT_TRUE(RunToExplanation());
    for (int i = 0; i < 600 && Explanation() != nullptr &&
                    (Explanation()->GetPlay() == nullptr || Explanation()->GetPlay()->GetScript() == nullptr);
         ++i)
        Step();
    ASSERT_NE(Explanation(), nullptr);
    ASSERT_NE(Explanation()->GetPlay(), nullptr);
    EXPECT_NE(Explanation()->GetPlay()->GetScript(), nullptr);
}

}  // namespace
