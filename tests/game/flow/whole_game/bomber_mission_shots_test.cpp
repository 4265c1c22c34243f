// The bomber's mission (scene 27) in process, player 0's camera directed by
// the game main as in play: the flow's target trace names, each frame, a
// pixel where a shot of player 0 strikes a bomb in flight or the rival, not
// the scenery before them (a bomb leaves the thrower's place behind a
// wall), and bombs shot through their traced pixels burst in the air: the
// mission runs on, no bomb lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighter/zp/zp.h"
#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/bomber/gim_bomber_man.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/traced_target.h"

namespace {

constexpr int32_t kBomberScene = 27;
constexpr int kBomberPlayFrames = 900;  // several throws

class BomberMissionShots : public GameFrameTest {
protected:
    BomberMissionShots() { m_unshaded = true; }
};

// The bombs in flight.
std::vector<TBomberBomb*> BombsInFlight() {
    std::vector<TBomberBomb*> bombs;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const auto* bomber = dynamic_cast<const CGimBomberMan*>(GimMgrGetAt(i));
        for (MlTask* t = bomber != nullptr ? bomber->GetFirstChild() : nullptr; t != nullptr; t = t->GetNext())
            if (auto* b = dynamic_cast<TBomberBomb*>(t); b != nullptr && !b->IsKilled()) bombs.push_back(b);
    }
    return bombs;
}

TEST_F(BomberMissionShots, TracedBombsAreStruckAndBurstBeforeTheyLand) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(kBomberScene));
    CZp* player = SceneRunner::Fighter(0);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rival, nullptr);
    int bombFrames = 0, burst = 0;
    std::string missed;
    for (int n = 0; n < kBomberPlayFrames && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) {
        scene.Frame();
        const std::vector<TBomberBomb*> bombs = BombsInFlight();
        if (bombs.empty()) continue;
        ++bombFrames;
        const TracedTarget t = TraceTargetNow();
        const int x = t.x, y = t.y;
        if (x < 0) continue;
        CHitCollider* struck = ShotStrikes(player, x, y);
        const bool picked = struck != nullptr;
        bool bomb = false;
        for (TBomberBomb* b : bombs) bomb = bomb || (picked && struck == b->GetCollider());
        if (bomb) {
            player->Shoot(float(x), float(y), 0);
            ++burst;
        } else if ((!picked || struck->GetOwner() != rival->GetHandle()) && missed.size() < 600) {
            const QvVector4& at = bombs.front()->GetBombPos();
            missed += "frame " + std::to_string(n) + ": pixel " + std::to_string(x) + "," + std::to_string(y) +
                      " strikes " + (picked ? "scenery" : "nothing") + ", bomb at " + std::to_string(at.x) + "," +
                      std::to_string(at.y) + "," + std::to_string(at.z) + "\n";
        }
    }
    EXPECT_EQ(missed, "") << "traced pixels a shot does not strike the bomb or the rival through";
    EXPECT_GE(burst, 2) << "bombs in flight on " << bombFrames << " frames";
    EXPECT_EQ(SceneGetFailCondition(), 0) << "a bomb landed";
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING);
}

}  // namespace
