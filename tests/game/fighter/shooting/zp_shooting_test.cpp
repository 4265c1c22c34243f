// Shooting: the weapon kinds' firing rules, the aim third, the cost of a
// miss; and the reload machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;
using namespace ZpAction;

// Feeds a character scripted gun frames and checks which shots come out, what they cost in bullets
// and how a reload runs. The fixture writes a table file with known weapon words and loads it
// before a character is made. Shots arrive at the overridden Shoot, which logs them unless a test
// asks for the real pick. Firing tests go through Prepare with the trigger down; reload tests skip
// the input, call RequestReload and then step the machine with RunReload.
struct ShotLog {
    int32_t frame, x, y, gun;
};

class ShootZp : public LoggingZp {
public:
    using LoggingZp::LoggingZp;

    int32_t kind = 0;
    bool logShots = true;  // else the real pick (no camera: every shot misses)
    std::vector<ShotLog> shots;
    // Hold writes its loop index here before Prepare, so a logged shot carries the frame that
    // fired it, counted from 0 in each Hold.
    int32_t frame = 0;
    int reloadSounds = 0;
    // GetReloadMotion hands out this member's address, which lets a test ask the motion player
    // whether this very motion is playing.
    ZpReloadRecord reload{0.0f, {1, MotionFixture::kBodyBank, MotionFixture::kStand}, 0, nullptr};

    int32_t GetWeaponKind() const override { return kind; }
    // A logged shot returns 0 without entering the base pick. The casts cut the position to whole
    // pixels, so tests on positions need about a pixel of slack.
    int Shoot(float x, float y, int32_t gun) override {
        if (!logShots) return CZp::Shoot(x, y, gun);
        shots.push_back({frame, int32_t(x), int32_t(y), gun});
        return 0;
    }
    // Counts the requests for sound 0, which the reload tests read as the refill sound. The method
    // is const in the base, hence the cast; the objects themselves are made non-const, so writing
    // through it is legal.
    int32_t GetSoundId(int32_t soundKind) const override {
        if (soundKind == 0) ++const_cast<ShootZp*>(this)->reloadSounds;
        return 0;
    }
    const ZpReloadRecord* GetReloadMotion() const override { return &reload; }

    // Steps the action machine at once, so the state is entered before the next Prepare instead of
    // during it.
    void Enter(int32_t id) {
        m_action.Request(ActionRec(id));
        m_action.Step();
    }
    // A frame of the reload: the motion advances, then the machine steps.
    void RunReload() {
        m_player.Update();
        ReloadStep();
    }
    // Writes the exposure directly. The reload tests run no Prepare afterwards, so the value
    // stands while they step the machine.
    void SetExposureFlag(int32_t on) { m_exposure = on; }
};

class ZpShooting : public ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it is tested
        // again here before the table directory is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Record 0 with the weapon words the cases need.
        std::vector<CsdRecord> records = CsdSampleTable();
        records[0].weapon1Interval = 20;
        records[0].weapon3Interval = 8;
        records[0].weapon5Interval = 5;
        records[0].weapon2Pellets = 8;
        records[0].weapon2SpreadMin = 20;
        records[0].weapon2SpreadMax = 60;
        records[0].magazine = 30;
        const std::vector<uint8_t> bytes = CsdWrite(records);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before CsdLoad reads it.
        std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CsdLoad();
        LifeBullet::Create();
    }
    void TearDown() override {
        LifeBullet::Destroy();
        ZpTest::TearDown();
    }

    // A character in BaseAttack with a full magazine, on screen for three
    // frames (exposed), its trigger released.
    ShootZp* MakeShooter(int32_t kind) {
        auto* zp = new ShootZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        zp->Reset(Start(9));
        zp->SetActive(1);
        zp->kind = kind;
        zp->SetBullets(30);
        zp->feed = InputFrame{};
        zp->feed.x = 320;
        zp->feed.y = 240;
        zp->feed.onScreen = 1;
        for (int i = 0; i < 3; ++i) zp->Prepare();
        // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a
        // function returning a pointer.
        EXPECT_EQ(zp->GetExposure(), 1);
        return zp;
    }
    // Frames with the trigger pressed on the first and held on all.
    static void Hold(ShootZp* zp, int frames, bool pressOnce = true) {
        for (int i = 0; i < frames; ++i) {
            // Reads as (i == 0 && pressOnce) ? 1 : 0. The trigger is held from the first frame on,
            // so a second press never occurs within one call.
            zp->feed.triggerPressed = i == 0 && pressOnce ? 1 : 0;
            zp->feed.triggerHeld = 1;
            zp->frame = i;
            zp->Prepare();
        }
    }
};

TEST_F(ZpShooting, WeaponKindsFireByTheirRules) {
    struct Case {
        int32_t kind;
        std::vector<ShotLog> expected;  // frame and gun (positions checked apart)
        int32_t bullets;
    };
    // Over frames 0 to 59, kind 1 with interval 20 fires at 0, 20 and 40; the next would fall on
    // 60. Kinds 3 and 5 stop after their two and three shots although the trigger stays held.
    // Bullets are 30 less the shots.
    const Case cases[] = {
        {0, {{0, 320, 240, 0}}, 29},                                            // one per press
        {1, {{0, 320, 240, 0}, {20, 320, 240, 0}, {40, 320, 240, 0}}, 27},      // every 20 held frames
        {3, {{0, 320, 240, 0}, {8, 320, 240, 1}}, 28},                          // both guns, 8 apart
        {5, {{0, 320, 240, 0}, {5, 320, 240, 0}, {10, 320, 240, 0}}, 27},       // a burst of three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        ShootZp* zp = MakeShooter(c.kind);
        Hold(zp, 60);
        // Fatal on a wrong count, since the loop below indexes shots by the expected size.
        ASSERT_EQ(zp->shots.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(zp->shots[i].frame, c.expected[i].frame) << i;
            EXPECT_EQ(zp->shots[i].gun, c.expected[i].gun) << i;
            EXPECT_EQ(zp->shots[i].x, 320);
        }
        EXPECT_EQ(zp->GetBullets(), c.bullets);
    }
}

TEST_F(ZpShooting, TheShotgunRingLiesAtMultiplesOf45DegreesWithinItsRadii) {
    ShootZp* zp = MakeShooter(2);
    Hold(zp, 1);
    ASSERT_EQ(zp->shots.size(), 9u);  // the centre shot and 8 pellets
    EXPECT_EQ(zp->shots[0].x, 320);
    EXPECT_EQ(zp->shots[0].y, 240);
    // The default screen is the narrow one: radii halved, 10 to 29.
    for (int i = 1; i < 9; ++i) {
        // Screen y grows downwards, so it is flipped to make the angles run counter-clockwise.
        const double dx = zp->shots[i].x - 320, dy = 240 - zp->shots[i].y;
        const double r = std::hypot(dx, dy);
        EXPECT_GE(r, 9.0) << i;
        EXPECT_LT(r, 30.0) << i;
        const double angle = std::atan2(dy, dx) * 180.0 / M_PI;
        const double expected = 45.0 * (i - 1);
        // The remainder folds the difference into -180 to 180. Pellet 6 is expected at 225 while
        // atan2 gives about -135; the difference of -360 folds to 0. Six degrees covers one pixel
        // of rounding at radius 10, about 5.7 degrees.
        EXPECT_NEAR(std::remainder(angle - expected, 360.0), 0.0, 6.0) << i;
    }
    EXPECT_EQ(zp->GetBullets(), 29);  // one bullet a press
}

// Table words asking a ring of 2^31 pellets over the whole int range: the
// ring is cut to 256 pellets within 65,535 of the aim.
TEST_F(ZpShooting, ARingBeyondAnyTableIsCutToItsBounds) {
    std::vector<CsdRecord> records = CsdSampleTable();
    records[0].weapon2Pellets = INT32_MAX;
    // The span from this minimum to the maximum is 2^32 - 1, more than an int32_t can hold.
    records[0].weapon2SpreadMin = INT32_MIN;
    records[0].weapon2SpreadMax = INT32_MAX;
    records[0].magazine = 30;
    const std::vector<uint8_t> bytes = CsdWrite(records);
    std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CsdLoad();
    ShootZp* zp = MakeShooter(2);
    Hold(zp, 1);
    ASSERT_EQ(zp->shots.size(), 257u);  // the centre shot and 256 pellets
    for (const ShotLog& s : zp->shots) {
        EXPECT_LE(std::abs(s.x - 320), 65535);
        EXPECT_LE(std::abs(s.y - 240), 65535);
    }
}

TEST_F(ZpShooting, AMissCostsABulletAndCountsNothing) {
    ShootZp* zp = MakeShooter(0);
    zp->logShots = false;
    Hold(zp, 1);
    EXPECT_EQ(zp->HasFiredThisFrame(), 1);
    EXPECT_EQ(zp->GetBullets(), 29);
    EXPECT_EQ(zp->GetShotCount(), 0);
    EXPECT_EQ(zp->GetShotHits(), 0);
    // With no counted shot the ratio must come out as 0; a NaN from 0 / 0 would fail this
    // comparison.
    EXPECT_EQ(zp->GetHitRatio(), 0.0f);
}

TEST_F(ZpShooting, NoShotWithoutBulletsExposureOrAShootingState) {
    ShootZp* empty = MakeShooter(0);
    empty->SetBullets(0);
    Hold(empty, 1);
    EXPECT_TRUE(empty->shots.empty());
    ShootZp* hidden = MakeShooter(0);
    // The character was exposed until here, so the missing shot is due to the change of state.
    hidden->Enter(BaseWait);
    Hold(hidden, 1);
    EXPECT_TRUE(hidden->shots.empty());
    ShootZp* stepping = MakeShooter(0);
    stepping->Enter(SideStep);  // stance mode 4: not 1 or 2
    Hold(stepping, 1);
    EXPECT_TRUE(stepping->shots.empty());
}

TEST_F(ZpShooting, ScreenThirds) {
    struct Case {
        int32_t x, third;
    };
    // 640 / 3 is 213 in whole numbers: 212 is the last x of the left third, 213 opens the middle
    // one and 426, twice 213, opens the right one, numbered 0.
    for (const Case& c : {Case{0, 1}, Case{212, 1}, Case{213, 2}, Case{425, 2}, Case{426, 0}, Case{639, 0}}) {
        EXPECT_EQ(CZp::AimThirdOf(c.x, 640), c.third) << c.x;
    }
}

TEST_F(ZpShooting, AFullMagazineStillPlaysTheReloadWithoutTheRefillSound) {
    ShootZp* zp = MakeShooter(0);
    zp->RequestReload(1);
    zp->RunReload();
    EXPECT_TRUE(zp->IsReloading());
    EXPECT_EQ(zp->GetMotionPlayer()->IsPlaying(&zp->reload.motion, 5), 1);
    // The cap of 40 frames turns a machine that never gets back to ReloadWait into a failed check
    // instead of a hang.
    for (int i = 0; i < 40 && !zp->GetReloadMachine().IsCurrent(CZp::ReloadRec(CZp::kReloadWait)); ++i) {
        zp->RunReload();
    }
    EXPECT_TRUE(zp->GetReloadMachine().IsCurrent(CZp::ReloadRec(CZp::kReloadWait)));
    EXPECT_EQ(zp->reloadSounds, 0);
    EXPECT_EQ(zp->GetBullets(), 30);
}

TEST_F(ZpShooting, ReloadRefillsAtTheEndOfReloadStart) {
    ShootZp* zp = MakeShooter(0);
    zp->SetBullets(4);
    zp->RequestReload(1);
    int frames = 0;
    // Ends on the very frame that changes the count, so the checks below see the machine just
    // after the refill.
    while (zp->GetBullets() == 4 && frames < 40) {
        zp->RunReload();
        ++frames;
    }
    EXPECT_EQ(zp->GetBullets(), 30);
    EXPECT_EQ(zp->reloadSounds, 1);
    EXPECT_GT(frames, 5);  // the 10-frame motion played first
    EXPECT_STREQ(zp->GetReloadMachine().GetRequested().name, "CZp::ReloadEnd");
}

TEST_F(ZpShooting, AimingDuringReloadEndEndsItWithTheMagazineFull) {
    ShootZp* zp = MakeShooter(0);
    zp->SetBullets(4);
    zp->RequestReload(1);
    for (int i = 0; i < 40 && zp->GetBullets() == 4; ++i) zp->RunReload();
    ASSERT_EQ(zp->GetBullets(), 30);
    // ReloadEnd next, its motion still running.
    zp->GetMotionPlayer()->Play(&zp->reload.motion, 5);
    zp->SetExposureFlag(1);
    // The refill left ReloadEnd requested; this step enters it. Leaving it takes a further step,
    // as a request made inside a state waits for the next one.
    zp->RunReload();
    EXPECT_TRUE(zp->GetReloadMachine().IsCurrent(CZp::ReloadRec(CZp::kReloadEnd)));
    zp->RunReload();
    EXPECT_TRUE(zp->GetReloadMachine().IsCurrent(CZp::ReloadRec(CZp::kReloadWait)));
    EXPECT_EQ(zp->GetBullets(), 30);
}

TEST_F(ZpShooting, BlownOffDuringReloadStartKeepsTheOldCount) {
    ShootZp* zp = MakeShooter(0);
    zp->SetBullets(4);
    zp->RequestReload(1);
    // Two frames enter ReloadStart but stay well short of the 10-frame motion, so the refill has
    // not happened yet.
    zp->RunReload();
    zp->RunReload();
    ASSERT_TRUE(zp->IsReloading());
    zp->Enter(GoOffStart);
    ASSERT_TRUE(zp->IsBlownOff());
    zp->RunReload();
    EXPECT_FALSE(zp->IsReloading());
    // Twenty more frames outlast the motion, so a refill that merely came late would show up in
    // the count.
    for (int i = 0; i < 20; ++i) zp->RunReload();
    EXPECT_EQ(zp->GetBullets(), 4);
}

TEST_F(ZpShooting, ReloadRequestsAreRefusedWhileNotAllowedOrReloading) {
    ShootZp* zp = MakeShooter(0);
    zp->SetMember4140(0);
    zp->RequestReload(1);
    zp->RunReload();
    EXPECT_FALSE(zp->IsReloading());
    zp->SetMember4140(1);
    zp->RequestReload(1);
    zp->RunReload();
    ASSERT_TRUE(zp->IsReloading());
    zp->RequestReload(2);
    // The second request leaves the running reload's argument at 1.
    EXPECT_EQ(zp->GetReloadArgument(), 1);
    zp->SetInfiniteAmmo(1);
    zp->SetBullets(3);
    // With infinite ammunition the count reads as the full magazine, 30, although 3 was just set.
    EXPECT_EQ(zp->GetBullets(), 30);
}

}  // namespace
