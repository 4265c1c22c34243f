// The bullet row: kinds and spacings, one icon per bullet, one animation
// frame a frame whatever the frame step, and the switches it draws under.
#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "tests/game/sprite/hud_task_fixture.h"

namespace {

// Checks the row of bullet icons through what it draws: the bullet count of player 1 goes in, and
// the recorded draw lists are counted and measured. Make creates a row of a given kind, and
// BuildFrames must succeed before its player or scene is read. The screen width comes from the
// shared backup manager, so TearDown destroys it.
class TCSprBulletTest : public HudTaskTest {
protected:
    void TearDown() override {
        CBackupMgr::Destroy();
        HudTaskTest::TearDown();
    }
    TCSprBullet* Make(int32_t kind) {
        // The z of 1500.5 has a fraction on purpose: a layer of 1500 shows it is cut off, where
        // rounding up would give 1501.
        const TCSprInfo info = {100.0f, 400.0f, 1500.5f};
        return new TCSprBullet(m_root, &info, kind);
    }
};

TEST_F(TCSprBulletTest, KindsGiveTheirSpacingHalvedOnANarrowScreen) {
    const struct {
        int32_t kind;
        bool narrow;
        float spacing;
    } cases[] = {{0, false, 20.8f}, {1, false, 35.2f}, {2, false, 16.0f}, {3, false, 28.8f}, {4, false, 35.2f},
                 {0, true, 10.4f},   {2, true, 8.0f},    {4, true, 17.6f}};
    for (const auto& c : cases) {
        // The old manager goes first so that each row gets its own screen size; kind 0 then
        // measures 20.8 wide and 10.4 narrow.
        CBackupMgr::Destroy();
        CBackupMgr::Create(c.narrow ? 640 : 1280, c.narrow ? 480 : 768);
        ASSERT_EQ(CBackupMgr::IsNarrowScreen(), c.narrow ? 1 : 0);
        TCSprBullet* b = Make(c.kind);
        ASSERT_TRUE(BuildFrames(b)) << c.kind;
        EXPECT_FLOAT_EQ(b->GetSpacing(), c.spacing) << c.kind << " " << c.narrow;
        EXPECT_NE(b->GetScene(), nullptr);
        EXPECT_EQ(b->GetPlayer()->GetLayer(), 1500) << "trunc(z)";
        b->Kill();
        Frame();
    }
    EXPECT_EQ(DataBank_GetRefCount(SPR_HUD_BANK), 1) << "requested once, while not ready";
}

TEST_F(TCSprBulletTest, OneIconPerBulletEachTheSpacingApart) {
    TCSprBullet* b = Make(2);  // no backup manager: a narrow screen
    ASSERT_TRUE(BuildFrames(b));
    for (int32_t n : {0, 1, 6}) {
        LifeBullet::SetBullets1P(n);
        ASSERT_EQ(DrawnLists(), size_t(n)) << n;
        // Neighbours are compared from the second icon on, so counts of 0 and 1 skip this loop.
        // Kind 2's 16.0 is halved to 8.0 here.
        for (int32_t i = 1; i < n; ++i) {
            EXPECT_FLOAT_EQ(FirstVertex(size_t(i)).x - FirstVertex(size_t(i - 1)).x, 8.0f) << i;
            EXPECT_FLOAT_EQ(FirstVertex(size_t(i)).y, FirstVertex(0).y);
        }
    }
    LifeBullet::SetBullets1P(-3);
    EXPECT_EQ(DrawnLists(), 0u);
}

TEST_F(TCSprBulletTest, ItDrawsOnlyWithTheDisplaySwitchOnAllShownAndVisible) {
    TCSprBullet* b = Make(0);
    ASSERT_TRUE(BuildFrames(b));
    LifeBullet::SetBullets1P(2);
    ASSERT_EQ(DrawnLists(), 2u);
    TCSpr::HideAll();
    EXPECT_EQ(DrawnLists(), 0u) << "hide-all";
    TCSpr::ShowAll();
    EXPECT_EQ(DrawnLists(), 2u) << "restored";
    THudMgr::SetDrawEnabled(0);
    EXPECT_EQ(DrawnLists(), 0u) << "display switch off";
    THudMgr::SetDrawEnabled(1);
    b->Hide();
    EXPECT_EQ(DrawnLists(), 0u) << "hidden";
}

TEST_F(TCSprBulletTest, KindsOutsideTheTableBuildNothingAndDrawNothing) {
    // With three bullets set, an empty drawing can't be blamed on an empty count. Valid kinds run
    // from 0 to 4, so 5 is the first past the end.
    LifeBullet::SetBullets1P(3);
    for (int32_t kind : {-1, 5, 100}) {
        TCSprBullet* b = Make(kind);
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(b->GetStep(), 2) << kind;
        EXPECT_EQ(b->GetScene(), nullptr) << kind;
        EXPECT_EQ(DrawnLists(), 0u) << kind;
        b->Kill();
        Frame();
    }
}

TEST_F(TCSprBulletTest, TheIconAnimatesOneFrameAFrameWhateverTheStepAndWraps) {
    SetFrameStep(3.0f);
    TCSprBullet* b = Make(1);
    ASSERT_TRUE(BuildFrames(b));
    ASSERT_EQ(b->GetPlayer()->GetFrame(), 1.0f);
    const int32_t len = b->GetPlayer()->GetAnimLength();
    ASSERT_EQ(len, 30);
    // From frame 1, 28 runs reach 29, the last frame before the length of 30. Had the step of 3.0
    // counted, the icon would have wrapped long before.
    for (int i = 2; i < len; ++i) Frame();
    EXPECT_EQ(b->GetPlayer()->GetFrame(), float(len - 1));
    Frame();
    Frame();
    EXPECT_LT(b->GetPlayer()->GetFrame(), 2.0f) << "back at the start";
}

}  // namespace
