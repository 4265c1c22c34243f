// The factory's gates on the generated versus stage (stage 6: its moving
// background with four parts and the control's gates, the stage file's
// hiding places), run through the game's frame at step 1.0 with the line
// still: player 0's fighter walks along -z past the gates of the part
// farthest from every hiding place; they rise a unit a frame, with their
// cue once, while he is within 100 along z, and lower again as he leaves.
// On the long line's duel (story scenes 38, 83 and 105: one placement file,
// one gate layout) every gate that comes between the player and the rival
// has risen first: with the rivals' row 300 before the player's, a gate 0 to
// 80 before the rival stood down between them and the zoom onto him showed
// its face alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kGateStage = 6;
constexpr float kGateWalk = 5.0f;  // along -z a frame
// The line carries the fighters along -z, so a gate comes on from the
// rival's side; it rises a unit a frame and the line runs at most about a
// unit a frame (speed 20), so near this far before it reaches the rival it
// stands over a fighter's head by then.
constexpr float kRiseLead = 30.0f;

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

class LongLineDuelGates : public GateStageTest, public testing::WithParamInterface<int32_t> {};

TEST_P(LongLineDuelGates, EveryGateBetweenThePlayerAndTheRivalHasRisen) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(GetParam()));
    stage.Frames(2);
    const CZp* player = SceneRunner::Fighter(0);
    const CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rival, nullptr);
    QvVector4 own{}, other{};
    player->GetWorldPosition(&own);
    rival->GetWorldPosition(&other);
    ASSERT_GT(own.z - other.z, 100.0f) << "the rival before the player along -z";
    // Both platforms run at one speed: what stands near a gate at a z now
    // stands near it wherever the line has carried them.
    float first = 0.0f, last = 0.0f;
    int gaps = 0;
    for (float z = other.z - kRiseLead; z <= own.z; z += 1.0f) {
        if (CGimBgGate::IsAnyoneNear({0.0f, 0.0f, z, 1.0f})) continue;
        if (gaps++ == 0) first = z;
        last = z;
    }
    EXPECT_EQ(gaps, 0) << "a gate at z " << first << " to " << last << " stays down between the player at z " << own.z
                       << " and the rival at z " << other.z;
}

INSTANTIATE_TEST_SUITE_P(Scenes, LongLineDuelGates, testing::Values(38, 83, 105),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Scene" + std::to_string(info.param);
                         });

}  // namespace
