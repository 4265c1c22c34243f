// The wall with windows over the sample Hong Kong and desert banks: panes
// shot pane by pane, linked breaks, panes that never break or cannot be
// shot, the six-pane variant, the table choice and the break request.
#include <gtest/gtest.h>

#include "game/gimmick/wall_window/gim_wall_window.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/game/gimmick/cover_fixture.h"

namespace {

// Walls are placed with a given hit point value and variant, then shot, touched or asked to break,
// and the tests read each pane's colliders, model, hit points and debris. Which tables a wall uses
// depends on its variant, the stage kind, the scene and the choice of the wall set up before it,
// so stage and scene must be set before placing, and the remembered choice must be forgotten where
// it could leak into a result. Pane indices run up to kPanes even for the six-pane wall, whose
// higher panes have no object.
constexpr uint32_t kWallGlass = CGimWallWindow::kCueGlass, kWallFrame = CGimWallWindow::kCueFrame;

class WallWindowTest : public CoverTest {
protected:
    // The last table choice outlives a wall, so it is forgotten here; otherwise the outcome would
    // depend on which test ran before. The stage control hangs under a task root of its own, which
    // the tests use to set the stage kind.
    void SetUp() override {
        CoverTest::SetUp();
        GimWallForgetLastChoice();
        m_bgRoot = new MlTask(&m_bgSystem);
        m_bg = TBGCtrl::Create(m_bgRoot);
    }
    void TearDown() override {
        // The stage control was created under this root and is not deleted separately. The root
        // goes before the base fixture is torn down.
        delete m_bgRoot;
        CoverTest::TearDown();
    }
    // The six panes need the small tables: stage kind 2, scene 12.
    CGimWallWindow* Wall(int32_t hp, int32_t variant) {
        m_bg->SetStage(variant == 2 ? 2 : 1);
        SetSceneNo(variant == 2 ? 12 : 5);
        return PlaceOne<CGimWallWindow>(Entity("CGimWallWindow", {hp, variant}));
    }
    // The indices come out in ascending order, so the expected lists in the cases must be sorted
    // too.
    static std::vector<int32_t> Broken(const CGimWallWindow* w) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i)
            if (!w->IsPaneIntact(i)) out.push_back(i);
        return out;
    }
    static int Effects(const CGimWallWindow* w, int32_t bank, int32_t number) {
        int n = 0;
        for (TGimEffectTask* t : Children<TGimEffectTask>(w)) n += t->GetBank() == bank && t->GetNumber() == number;
        return n;
    }
    MlTaskSystem m_bgSystem;
    MlTask* m_bgRoot = nullptr;
    TBGCtrl* m_bg = nullptr;
};

TEST_F(WallWindowTest, PanesTakeShotsBreakAndBreakTheirLinkedPanes) {
    struct Case {
        const char* what;
        int32_t hp, variant;
        std::vector<std::pair<int32_t, std::vector<float>>> shots;  // pane, each bullet's damage
        std::vector<int32_t> broken;                                // panes showing their broken model
        std::vector<uint32_t> cues;
        int hitEffects;
    };
    // Links run one way: 21 takes 22 along, yet a shot at 22 breaks 22 alone. Damage below 1 takes
    // nothing, so in the two-bullet case the 0.5 is lost and the 2.0 breaks pane 21. Pane 22 has 1
    // hit point whatever the wall was given, so it breaks on damage 1 in a wall of 5.
    const Case cases[] = {
        {"1 hit point breaks on damage 1", 1, 0, {{0, {1.0f}}}, {0}, {kWallGlass}, 1},
        {"damage 0.9 takes nothing", 1, 0, {{0, {0.9f}}}, {}, {kWallGlass}, 1},
        {"pane 3 takes 23 and 24 along", 1, 0, {{3, {1.0f}}}, {3, 23, 24}, {kWallGlass}, 1},
        {"pane 10 takes 21 and 22 along", 1, 0, {{10, {1.0f}}}, {10, 21, 22}, {kWallGlass}, 1},
        {"pane 17 takes 25 and 26 along", 1, 0, {{17, {1.0f}}}, {17, 25, 26}, {kWallGlass}, 1},
        {"29 breaks 30, which cannot be shot", 1, 0, {{29, {1.0f}}}, {29, 30}, {kWallGlass}, 1},
        {"31 breaks 32", 1, 0, {{31, {1.0f}}}, {31, 32}, {kWallGlass}, 1},
        {"pane 22 sounds of the frame; 1 hit point", 5, 0, {{22, {1.0f}}}, {22}, {kWallFrame}, 1},
        {"27, 28, 35 and 36 never break", 1, 0, {{27, {9.0f}}, {28, {9.0f}}, {35, {9.0f}}, {36, {9.0f}}}, {},
         {kWallGlass}, 4},
        {"each bullet deals its own damage", 5, 0, {{21, {0.5f, 2.0f}}}, {21, 22}, {kWallGlass}, 2},
        {"second front: the same panes", 1, 1, {{3, {1.0f}}}, {3, 23, 24}, {kWallGlass}, 1},
        {"six panes: no sounds, no links", 1, 2, {{3, {1.0f}}}, {3}, {}, 1},
        {"six panes: pane 5 never breaks", 1, 2, {{5, {9.0f}}}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimWallWindow* wall = Wall(c.hp, c.variant);
        ASSERT_NE(wall, nullptr);
        ASSERT_EQ(wall->GetWallState(), 2);
        // All bullets are fired before the single frame below, so they are handled together: the
        // four shots at 27, 28, 35 and 36 give four hit effects but one glass cue.
        for (const auto& [pane, bullets] : c.shots)
            for (float damage : bullets) Shoot(wall->GetPaneHit(pane), damage);
        Frame();
        EXPECT_EQ(Broken(wall), c.broken);
        EXPECT_EQ(LastCues(), c.cues);
        // One hit effect for each bullet, whether or not it breaks or even wears the pane.
        EXPECT_EQ(Effects(wall, 466, 13), c.hitEffects);
        // Both six-pane cases expect this effect once, including the shot at pane 5, which breaks
        // nothing.
        EXPECT_EQ(Effects(wall, 467, 6), c.variant == 2 ? 1 : 0) << "the small panes' break effect";
        // Every broken pane plays its own break animation and can no longer be shot.
        EXPECT_EQ(Children<TGimDebrisTask>(wall).size(), c.broken.size());
        for (int32_t pane : c.broken) EXPECT_EQ(wall->GetPaneHit(pane), nullptr) << "pane " << pane;
        for (const auto& [pane, bullets] : c.shots) {
            // A pane that was shot but did not break must keep its collider, or it could not be
            // hit again.
            if (std::find(c.broken.begin(), c.broken.end(), pane) == c.broken.end()) {
                EXPECT_NE(wall->GetPaneHit(pane), nullptr) << "pane " << pane;
            }
        }
        wall->RequestBreak();
        Frame();
    }
}

// A contact that breaks panes wears those panes down; the wall stays alive.
TEST_F(WallWindowTest, AContactBrokenPaneLeavesTheWallAlive) {
    CGimWallWindow* wall = Wall(1, 0);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetWallState(), 2);
    ASSERT_TRUE(wall->IsAlive());
    // Makes sure that some panes have a body collider at all; without one the contact could wear
    // nothing down.
    int32_t bodies = 0;
    for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i) bodies += wall->GetPaneBody(i) != nullptr;
    ASSERT_GT(bodies, 0);
    Touch(*wall->GetPosition(), 1000.0f, 5.0f);
    Frame();
    int32_t worn = 0;
    // A pane counts as worn only if it has a body collider and no hit points left, so panes that a
    // contact cannot reach do not blur the result.
    for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i) worn += wall->GetPaneBody(i) != nullptr && wall->GetPaneHp(i) <= 0;
    ASSERT_GT(worn, 0) << "the contact reached the panes";
    EXPECT_TRUE(wall->IsAlive());
    wall->RequestBreak();
    Frame();
}

TEST_F(WallWindowTest, PanesByVariant) {
    struct Case {
        int32_t variant;
        float offset23, offset25;
        int32_t bank, objects;
    };
    // Variant 1 mirrors variant 0: panes 23 and 24 move from -30 to 30 and pane 25 from 30 to -30.
    // The six-pane variant shifts none of them and uses another bank.
    const Case cases[] = {{0, -30.0f, 30.0f, 470, 37}, {1, 30.0f, -30.0f, 470, 37}, {2, 0.0f, 0.0f, 467, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CGimWallWindow* wall = Wall(4, c.variant);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->GetBankNo(), c.bank);
        EXPECT_EQ(wall->GetHideType(), 2);
        // The wall's own hit points stay 0 although it was placed with 4, because the value goes
        // to the panes.
        EXPECT_EQ(wall->GetHp(), 0);
        EXPECT_EQ(wall->GetPaneOffset(23), c.offset23);
        EXPECT_EQ(wall->GetPaneOffset(24), c.offset23);
        EXPECT_EQ(wall->GetPaneOffset(25), c.offset25);
        int objects = 0, shootable = 0;
        for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i) {
            objects += wall->GetPaneObject(i) != nullptr;
            shootable += wall->GetPaneHit(i) != nullptr;
        }
        EXPECT_EQ(objects, c.objects);
        // No colliders for 30, 32, 33 and 34.
        EXPECT_EQ(shootable, c.variant == 2 ? 6 : 33);
        // With 4 hit points, pane 0 gets all 4, pane 21 half of them, 2, and pane 22 just 1. The
        // six-pane tables make no such difference, so there both read 4.
        const int32_t pairHp = c.variant == 2 ? 4 : 2;
        EXPECT_EQ(wall->GetPaneHp(21), pairHp);
        EXPECT_EQ(wall->GetPaneHp(22), c.variant == 2 ? 4 : 1);
        EXPECT_EQ(wall->GetPaneHp(0), 4);
        EXPECT_EQ(wall->GetHidePos()->z, wall->GetPosition()->z);
        EXPECT_EQ(wall->GetBasePos()->z, wall->GetPosition()->z);
        wall->RequestBreak();
        Frame();
    }
}

TEST_F(WallWindowTest, AfterABreakRequestNothingIsShotOrDrawn) {
    CGimWallWindow* wall = Wall(1, 0);
    ASSERT_NE(wall, nullptr);
    // Taken while the wall stands, because the hit list is global and may hold other entries.
    const int32_t listed = CHitMgr::Count();
    wall->RequestBreak();
    // Checked before any frame runs: the request itself takes the 33 hit colliders off the list,
    // and the wall is unregistered by the next frame.
    EXPECT_EQ(CHitMgr::Count(), listed - 33);
    for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i) {
        EXPECT_EQ(wall->GetPaneHit(i), nullptr);
        EXPECT_EQ(wall->GetPaneBody(i), nullptr);
    }
    Frame();
    EXPECT_EQ(GimMgrGetCount(), 0);
}

// Placing still returns an object, but its set-up stops at state 0, so it stays invisible and has
// no hit collider on pane 0.
TEST_F(WallWindowTest, AVariantOutsideTheThreeIsRefused) {
    CGimWallWindow* wall = Wall(1, 3);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetWallState(), 0);
    EXPECT_EQ(wall->IsVisible(), 0);
    EXPECT_EQ(wall->GetPaneHit(0), nullptr);
}

// Stage kind 2: the six-pane tables in scenes 12 and 100; elsewhere the
// choice of the wall set up before (the standard tables when none was);
// each wall keeps what it chose.
TEST_F(WallWindowTest, TableChoiceByStageKindAndScene) {
    // The walls are not removed between calls, so all four stand together and a later choice could
    // disturb an earlier wall if the tables were shared.
    auto wall = [this](int32_t scene, int32_t variant) {
        m_bg->SetStage(2);
        SetSceneNo(scene);
        return PlaceOne<CGimWallWindow>(Entity("CGimWallWindow", {1, variant}));
    };
    // The order matters: scene 5 is used before and after the scene 12 wall, with the same
    // variant, so only the remembered choice can make the two differ.
    CGimWallWindow* first = wall(5, 0);
    CGimWallWindow* six = wall(12, 0);
    CGimWallWindow* after = wall(5, 0);
    CGimWallWindow* second = wall(100, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(after, nullptr);
    // Nothing was remembered yet, as SetUp cleared it, so the standard tables apply.
    EXPECT_EQ(first->GetTableSet(), GimWallTableSet::Standard);
    EXPECT_EQ(six->GetTableSet(), GimWallTableSet::SixPane);
    EXPECT_EQ(after->GetTableSet(), GimWallTableSet::SixPane);
    // Variant 1 gets its own set here, although the wall before it used the six-pane tables.
    EXPECT_EQ(second->GetTableSet(), GimWallTableSet::Second);
    EXPECT_NE(first->GetPaneObject(30), nullptr) << "the first wall keeps the standard tables";
    // Pane 30 lies beyond the first six, so whether it has an object tells the two table sets
    // apart.
    EXPECT_EQ(six->GetPaneObject(30), nullptr);
}

// The desert's six-pane wall (variant 2) takes the six-pane tables in every
// scene and stage kind, so its panes are drawn and can be shot everywhere.
TEST_F(WallWindowTest, TheDesertWallShowsItsSixPanesInEveryScene) {
    // The pairs are stage kind and scene. Each misses one half of the usual six-pane condition:
    // kind 2 with scene 5 or 30, then scene 12 with kind 1.
    for (const auto& [stage, scene] : {std::pair{2, 5}, std::pair{2, 30}, std::pair{1, 12}}) {
        SCOPED_TRACE(scene);
        // Needed on each pass: a six-pane choice left by the previous wall would otherwise give
        // the expected result even if the variant were ignored.
        GimWallForgetLastChoice();
        m_bg->SetStage(stage);
        SetSceneNo(scene);
        CGimWallWindow* wall = PlaceOne<CGimWallWindow>(Entity("CGimWallWindow", {1, 2}));
        ASSERT_NE(wall, nullptr);
        Frame();
        Frame();
        ASSERT_EQ(wall->GetWallState(), 2);
        EXPECT_EQ(wall->GetTableSet(), GimWallTableSet::SixPane);
        for (int32_t i = 0; i < 5; ++i) EXPECT_NE(wall->GetPaneObject(i), nullptr) << "pane " << i;
        EXPECT_NE(wall->GetPaneHit(3), nullptr);
        wall->RequestBreak();
        Frame();
    }
}

}  // namespace
