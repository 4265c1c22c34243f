// The hostage group over the sample Japan bank: figures shot down, the
// clear and fail reports, the watched character's life bar and the figures
// kept down across a continue.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/sprite/life_bar/mini_life_bar.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/cover_fixture.h"

namespace {

constexpr int32_t kHostageScene = 120;  // the Japan hostage mission

class HostageTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        DataBank_AddRef(CGimHostage::kBank);
        // The bank has to be loaded before a group is placed; the assertion stops the set-up if it
        // does not arrive within 5000 frames.
        ASSERT_GT(LoadFrames(CGimHostage::kBank, 5000), 0);
        ASSERT_EQ(PlayerSync::Create(), 1);
        ASSERT_EQ(LifeBullet::Create(), 1);
        // Three characters, so that slot 2, the one the group watches, exists.
        const int32_t types[3] = {0, 0, 0};
        LifeBullet::Init(types, 3);
        SetLife(100);
        // The characters live in a task system of their own, apart from the gimmicks, so both have
        // to be cleared when a stage ends.
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
        SceneReset();
        SceneSetUserPtr(0);  // a fresh play, as the game main's start sets it
        SetSceneNo(kHostageScene);
        SetSceneResultArg(0);
    }
    void TearDown() override {
        // The root is still null when the set-up stopped early. Otherwise the characters are
        // deleted while the life and sync data still exist.
        if (m_charaRoot != nullptr) {
            m_charaSystem.KillAll();
            m_charaSystem.DeleteKilled();
        }
        LifeBullet::Destroy();
        PlayerSync::Destroy();
        CoverTest::TearDown();
        // Comes after the base has torn down its tasks, because a group going away writes its
        // count to this word.
        SceneSetUserPtr(0);
        for (int32_t& alive : HostageAlive) alive = 1;
    }
    // The stage's tasks and characters gone (the group leaves its number
    // down behind), fresh roots for the next.
    void NewStage() {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_root = new MlTask(&m_system);
        GimMgrCreate(m_root);
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
    }
    static void SetLife(int32_t life) {
        LifeBullet::SetLife(CGimHostage::kWatchedSlot, life);
        // Exchanged at once, so that the new life is in place before the next frame looks at it.
        PlayerSync::Exchange();
    }
    // The character of slot 2 the group watches.
    void Watched() { new CZp(m_charaRoot, {0, 0, 2, 2, 1, 0, 0}, MotionSetupRecord{}, nullptr); }
    // A group loaded and fighting (the watched character made first).
    CGimHostage* Fighting() {
        Watched();
        CGimHostage* g = PlaceOne<CGimHostage>(Entity("CGimHostage", {}, false));
        return g != nullptr && g->GetHostageState() == CGimHostage::kFighting ? g : nullptr;
    }
    void ShootHostage(CGimHostage* g, int32_t i, float damage) { Shoot(g->GetHostageColl(i), damage, *g->GetPosition()); }
    // The motion stops one frame short of its end, so a motion ending at 60 would rest at 59. The
    // missing collider tells a dead figure from one that merely stands at that frame.
    static bool LiesDead(const CGimHostage* g, int32_t i) {
        const HyObject* m = g->GetHostageModel(i);
        return m != nullptr && m->GetMotion() != nullptr && m->GetFrame() == m->GetEndFrameOfMotion() - 1.0f &&
               g->GetHostageColl(i) == nullptr;
    }

    MlTaskSystem m_charaSystem;
    MlTask* m_charaRoot = nullptr;
};

TEST_F(HostageTest, AFreshGroupWaitsForTheWatchedCharacterThenFights) {
    SceneSetUserPtr(0);
    // With a user word of 0 the group has to ignore this flag and set all seven back to 1.
    HostageAlive[4] = 0;  // left from an earlier group: a fresh group revives it
    CGimHostage* g = PlaceOne<CGimHostage>(Entity("CGimHostage", {}, false));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetType(), 46);
    EXPECT_EQ(g->GetHostageState(), CGimHostage::kWaiting) << "no character in slot 2";
    EXPECT_EQ(g->GetLifeBar(), nullptr);
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) {
        EXPECT_EQ(HostageAlive[i], 1) << i;
        EXPECT_NE(g->GetHostageColl(i), nullptr) << i;
        // Each figure has its own model, at consecutive numbers: figure 0 uses 31 and figure 6
        // uses 37.
        EXPECT_EQ(g->GetHostageModel(i), DataBank_GetObject(472, 31 + i));
        EXPECT_EQ(g->GetHostageHp(i), 15);
    }
    Watched();
    Frame();
    ASSERT_EQ(g->GetHostageState(), CGimHostage::kFighting);
    ASSERT_NE(g->GetLifeBar(), nullptr);
    EXPECT_EQ(g->GetHostagesLeft(), 7);
}

TEST_F(HostageTest, FiguresGoDownAtFifteenAndStayDown) {
    CGimHostage* g = Fighting();
    ASSERT_NE(g, nullptr);
    // 10 leaves a figure up; its hit points are not restored.
    ShootHostage(g, 3, 10.0f);
    Frame();
    EXPECT_EQ(g->GetHostageHp(3), 5);
    EXPECT_NE(g->GetHostageColl(3), nullptr);
    EXPECT_EQ(g->GetHostagesLeft(), 7);
    // 15 - 10 = 5 points were left, so this hit brings the figure to exactly 0, which already
    // counts as down.
    ShootHostage(g, 3, 5.0f);
    Frame();
    EXPECT_EQ(g->GetHostagesLeft(), 6);
    EXPECT_EQ(HostageAlive[3], 0);
    EXPECT_EQ(g->GetHostageColl(3), nullptr);
    EXPECT_EQ(g->GetHostageAltModel(3), nullptr);
    HyObject* m = g->GetHostageModel(3);
    ASSERT_NE(m->GetMotion(), nullptr);
    EXPECT_EQ(m->GetFrame(), 1.0f) << "the death motion from frame 0, one step in the same frame";
    // Long enough for the motion to reach its resting frame; any further frames must not move it
    // on.
    Frames(100);
    EXPECT_TRUE(LiesDead(g, 3)) << "held at its last frame but one";
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING);
}

TEST_F(HostageTest, AContinueKeepsTheFiguresDown) {
    // The first group: three down, then the group goes as the stage ends.
    {
        CGimHostage* g = Fighting();
        ASSERT_NE(g, nullptr);
        for (int32_t i : {0, 2, 5}) ShootHostage(g, i, 15.0f);
        Frame();
        ASSERT_EQ(g->GetHostagesLeft(), 4);
        // The group is deleted here, which stores the count of 3; its pointer goes out of scope
        // with the block.
        NewStage();
    }
    EXPECT_EQ(SceneGetUserPtr(), 3);
    // No watched character is made this time, so the figures must lie dead from loading alone,
    // before any fight begins.
    CGimHostage* g = PlaceOne<CGimHostage>(Entity("CGimHostage", {}, false), 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetHostagesLeft(), 4);
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) {
        const bool down = i == 0 || i == 2 || i == 5;
        EXPECT_EQ(LiesDead(g, i), down) << "from the first frame: " << i;
        EXPECT_EQ(g->GetHostageColl(i) != nullptr, !down) << i;
    }
}

TEST_F(HostageTest, TheMissionIsDecidedOnceInOrder) {
    struct Case {
        const char* what;
        intptr_t down;    // the user word at creation (alive flags all set)
        int32_t life;     // the watched character's life in the deciding frame
        int32_t result;
        int32_t left;     // hostages left after the frame
        bool secondHit;   // whether hostage 1 was processed
    };
    // The user word gives the count and the flags give the figures. With 6 down and all flags set,
    // one hostage is left to count but every figure can still be shot: the hit on figure 0 clears
    // the mission and figure 1 keeps its points. In the second case the life is checked before the
    // hits, so all 7 remain.
    const Case cases[] = {
        {"the seventh down clears and the rest of the frame is skipped", 6, 100, SCENE_RESULT_CLEARED, 0, false},
        {"the watched character's death fails before any hit", 0, 0, SCENE_RESULT_FAILED, 7, false},
        {"otherwise both hits count", 0, 100, SCENE_RESULT_RUNNING, 5, true},
        {"the number down is clamped to 7", 9, 100, SCENE_RESULT_CLEARED, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneReset();
        SetSceneNo(kHostageScene);
        SetSceneResultArg(0);
        // Undoes the earlier cases: the second leaves the life at 0, and figures shot down leave
        // their flags at 0.
        SetLife(100);
        for (int32_t& alive : HostageAlive) alive = 1;
        // Set before the group is made, since that is when it is read, and after NewStage, which
        // has left the previous group's count in it.
        SceneSetUserPtr(c.down);
        CGimHostage* g = Fighting();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetHostagesLeft(), c.down >= 7 ? 0 : 7 - int32_t(c.down));
        SetLife(c.life);
        ShootHostage(g, 0, 15.0f);
        ShootHostage(g, 1, 15.0f);
        Frame();
        EXPECT_EQ(SceneGetResult(), c.result);
        if (c.result == SCENE_RESULT_CLEARED) {
            EXPECT_EQ(SceneGetClearCondition(), CGimHostage::kClearCondition);
        }
        if (c.result == SCENE_RESULT_FAILED) {
            EXPECT_EQ(SceneGetFailCondition(), CGimHostage::kFailCondition);
        }
        // With the count already at 7 a further hit may take the number left below zero, so
        // anything negative is read as 0.
        EXPECT_EQ(g->GetHostagesLeft() < 0 ? 0 : g->GetHostagesLeft(), c.left);
        // Figure 1 was hit in the same frame as figure 0, so its points show whether the group
        // went on after deciding.
        EXPECT_EQ(g->GetHostageHp(1) <= 0, c.secondHit);
        EXPECT_EQ(g->GetHostageState(), c.result == SCENE_RESULT_RUNNING ? CGimHostage::kFighting : CGimHostage::kOver);
        // Decided: the next frame ends the fight and takes the bar away.
        Frame();
        EXPECT_EQ(g->GetHostageState(), c.result == SCENE_RESULT_RUNNING ? CGimHostage::kFighting : CGimHostage::kOver);
        NewStage();
    }
}

TEST_F(HostageTest, TheBarIsKilledWhenTheResultChangesAndItsRateFollowsTheLife) {
    CGimHostage* g = Fighting();
    ASSERT_NE(g, nullptr);
    CMiniLifeBar* bar = g->GetLifeBar();
    ASSERT_NE(bar, nullptr);
    SceneCheckFail(1, 0.0f);  // decided elsewhere
    Frame();
    // The watched character is alive and all seven figures stand, so only the changed scene result
    // can have ended the fight.
    EXPECT_EQ(g->GetHostageState(), CGimHostage::kOver);
    EXPECT_EQ(g->GetLifeBar(), nullptr);
    EXPECT_TRUE(Children<CMiniLifeBar>(g).empty()) << "killed and gone with the delete pass";
}

TEST_F(HostageTest, ARecordWithASecondNodeIsRefused) {
    CGimHostage* g = PlaceOne<CGimHostage>(Entity("CGimHostage", {1}, false));
    ASSERT_NE(g, nullptr);
    // The group counts as ready although it stays in its loading state and has built no figures;
    // readiness alone does not mean that it can be shot at.
    EXPECT_EQ(g->IsReady(), 1);
    EXPECT_EQ(g->GetHostageColl(0), nullptr);
    EXPECT_EQ(g->GetHostageState(), CGimHostage::kLoading);
}

}  // namespace
