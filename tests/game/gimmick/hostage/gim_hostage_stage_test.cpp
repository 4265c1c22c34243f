// The Japan hostage mission on its generated scene: player 0 shoots the
// seven figures down and clears it, the watched character's death fails it,
// and figures down stay down when the mission is played again.
#include <gtest/gtest.h>

#include <memory>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_mission_gimmicks.h"

namespace {

constexpr int32_t kHostageStageScene = 120;

class HostageStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    HostageStageTest() { m_unshaded = true; }
    // The stage goes first, because a group that is taken down writes its number of figures down
    // to the user word. Clearing the word and the alive flags before that would let the count leak
    // into the next test.
    void TearDown() override {
        m_stage.reset();
        SceneSetUserPtr(0);
        for (int32_t& alive : HostageAlive) alive = 1;
        GameFrameTest::TearDown();
    }
    // The scene stood up, the group fighting and player 0's camera on it.
    CGimHostage* Start() {
        m_stage = std::make_unique<GimmickStage>();
        if (!m_stage->Start(kHostageStageScene)) {
            ADD_FAILURE() << "the scene does not stand up";
            return nullptr;
        }
        auto* group = dynamic_cast<CGimHostage*>(GimMgrFindByType(GIM_TYPE_HOSTAGE));
        if (group == nullptr) {
            ADD_FAILURE() << "no hostage group among " << GimMgrGetCount() << " gimmicks";
            return nullptr;
        }
        // Only a negative argument is raised to 0; one that the scene has already set is left
        // alone.
        if (GetSceneResultArg() < 0) SetSceneResultArg(0);
        for (int i = 0; i < 60 && group->GetHostageState() != CGimHostage::kFighting; ++i) m_stage->Frame();
        const QvVector4 p = *group->GetPosition();
        if (!m_stage->LookAt({p.x, p.y + 15.0f, p.z + 250.0f, 1.0f}, {p.x, p.y + 15.0f, p.z, 1.0f})) {
            ADD_FAILURE() << "no camera";
            return nullptr;
        }
        m_stage->Frame();
        if (group->GetHostageState() == CGimHostage::kFighting) return group;
        ADD_FAILURE() << "group state " << group->GetHostageState();
        return nullptr;
    }
    // Shoots figure i until it is down (at most 10 shots); the shots fired.
    int ShootDown(CGimHostage* group, int32_t i) {
        float c[3];
        SampleBoxCentre(SampleHostageBox(i), c);
        const QvVector4 p = *group->GetPosition();
        // The middle of the box's front face: centre in x and y, largest z.
        const QvVector4 at{p.x + c[0], p.y + c[1], p.z + SampleHostageBox(i).max[2], 1.0f};
        // From above and in front, clear of the fighters.
        if (!m_stage->LookAt({at.x, at.y + 80.0f, at.z + 60.0f, 1.0f}, at)) return 0;
        int shots = 0;
        // The collider disappears when the figure goes down, which ends the loop, so it is read
        // afresh each time. The result is watched too, since the last figure decides the mission.
        // A figure that is already down takes 0 shots.
        while (shots < 10 && group->GetHostageColl(i) != nullptr && SceneGetResult() == SCENE_RESULT_RUNNING) {
            if (m_stage->Shoot(at) != group->GetHostageColl(i)) {
                ADD_FAILURE() << "the shot at figure " << i << " struck " << static_cast<const void*>(m_stage->Shoot(at));
                break;
            }
            ++shots;
            m_stage->Frame();
        }
        return shots;
    }
    void RunToResult(int n) {
        for (int i = 0; i < n && SceneGetResult() == SCENE_RESULT_RUNNING; ++i) m_stage->Frame();
    }

    std::unique_ptr<GimmickStage> m_stage;
};

TEST_F(HostageStageTest, ShootingTheSevenDownClearsTheMission) {
    CGimHostage* group = Start();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetLifeBar(), nullptr);
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) {
        EXPECT_GT(ShootDown(group, i), 0) << "figure " << i;
        // Counts down from 6 after the first figure to 0 after the seventh.
        EXPECT_EQ(group->GetHostagesLeft(), GIM_HOSTAGES - 1 - i);
    }
    RunToResult(10);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED);
    EXPECT_EQ(SceneGetClearCondition(), CGimHostage::kClearCondition);
}

TEST_F(HostageStageTest, TheWatchedCharactersDeathFailsTheMission) {
    CGimHostage* group = Start();
    ASSERT_NE(group, nullptr);
    // No shot is fired here: the watched character's life alone has to end the mission, with all
    // seven figures still up.
    LifeBullet::SetLife(CGimHostage::kWatchedSlot, 0);
    RunToResult(10);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_FAILED);
    EXPECT_EQ(SceneGetFailCondition(), CGimHostage::kFailCondition);
    EXPECT_EQ(group->GetHostageState(), CGimHostage::kOver);
}

TEST_F(HostageStageTest, FiguresDownStayDownWhenTheMissionIsPlayedAgain) {
    CGimHostage* group = Start();
    ASSERT_NE(group, nullptr);
    for (int32_t i : {1, 4}) ShootDown(group, i);
    ASSERT_EQ(group->GetHostagesLeft(), 5);
    // Destroying the stage is what stores the count, so the user word reads 2 only after this.
    m_stage.reset();
    EXPECT_EQ(SceneGetUserPtr(), 2);
    group = Start();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetHostagesLeft(), 5);
    // The comparison works both ways: figures 1 and 4 must have no collider and the other five
    // must have one.
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) EXPECT_EQ(group->GetHostageColl(i) == nullptr, i == 1 || i == 4) << i;
}

}  // namespace
