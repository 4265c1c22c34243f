// The factory's gates on the generated versus stage (stage 6: its moving
// background with four parts and the control's gates, the stage file's
// hiding places), run through the game's frame at step 1.0 with the line
// still: player 0's fighter walks along -z past the gates of the part
// farthest from every hiding place; they rise a unit a frame, with their
// cue once, while he is within 100 along z, and lower again as he leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kGateStage = 6;
constexpr float kGateWalk = 5.0f;  // along -z a frame

class GateStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    GateStageTest() { m_unshaded = true; }
};

float GateZ(const CGimBgGate* gate) { return gate->GetMatrix()->m[14]; }

TEST_F(GateStageTest, GatesRiseAsPlayer0ComesWithin100AndLowerAsHeLeaves) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kGateStage));
    stage.Frames(2);
    ASSERT_EQ(TBGCtrl::IsRunning(), 0) << "the line stays still";
    std::vector<CGimBgGate*> gates = GimChildrenOf<CGimBgGate>(TBGCtrl::GetInstance());
    ASSERT_FALSE(gates.empty());
    // The gates farthest along -z: down, nobody near.
    const float far = GateZ(*std::min_element(gates.begin(), gates.end(), [](const CGimBgGate* a, const CGimBgGate* b) {
        return GateZ(a) < GateZ(b);
    }));
    std::vector<CGimBgGate*> watched;
    for (CGimBgGate* g : gates)
        if (GateZ(g) == far) watched.push_back(g);
    for (const CGimBgGate* g : watched) {
        ASSERT_EQ(g->GetRise(), 0.0f);
        ASSERT_EQ(g->IsNear(), 0);
    }
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const QvVector4 start = *player->GetLocalPosition();
    QvVector4 at{};
    player->GetWorldPosition(&at);
    ASSERT_GT(at.z - far, 300.0f);
    // The walk runs half a step off the gate's grid, so that no step lands
    // on the edge of the gates' reach, wherever the player's base stands.
    const float offGrid = 0.5f * kGateWalk - std::fmod(at.z - far, kGateWalk);

    float rise = 0.0f, peak = 0.0f;
    int cues = 0, nearFrames = 0;
    bool left = false;
    for (float z = start.z + offGrid; z > far - 400.0f; z -= kGateWalk) {
        player->SetLocalPosition({start.x, start.y, z, 1.0f});
        player->GetWorldPosition(&at);
        const bool near = std::fabs(far - at.z) < CGimBgGate::kNear;
        stage.Frame();
        const float expected = near ? (rise < CGimBgGate::kRise ? rise + 1.0f : rise) : std::max(rise - 1.0f, 0.0f);
        for (const CGimBgGate* g : watched) {
            EXPECT_EQ(g->IsNear(), near ? 1 : 0) << "z " << at.z;
            EXPECT_EQ(g->GetRise(), expected) << "z " << at.z;
        }
        const std::vector<uint32_t>& played = stage.Trace().back().cues;
        cues += int(std::count(played.begin(), played.end(), CGimBgGate::kCueRise));
        nearFrames += near;
        left = left || (nearFrames > 0 && !near);
        rise = expected;
        peak = std::max(peak, rise);
    }
    EXPECT_EQ(nearFrames, int(2.0f * CGimBgGate::kNear / kGateWalk));
    EXPECT_EQ(peak, float(nearFrames));
    EXPECT_TRUE(left);
    EXPECT_EQ(rise, 0.0f) << "down again once he has gone";
    EXPECT_GE(cues, 1) << "the rise cue as they leave the ground";
    EXPECT_LE(cues, int(watched.size()));
}

}  // namespace
