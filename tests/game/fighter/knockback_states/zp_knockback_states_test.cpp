// The knock-backs: the blow-off direction and launch, a wall hit in flight,
// the recovery hint and window of the landing, and lying down.
#include <gtest/gtest.h>

#include <cmath>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/sprite/guide/tc_spr_move.h"
#include "game/sprite/hud/hud_mgr.h"
#include "tests/support/hud_mgr_scope.h"
#include "tests/game/fighter/base_states/react_fixture.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

// Puts a duel-fixture character straight into one knock-back state and reads back what that state
// did: launch velocity, requested follow-up, hint panel, bullets and sound counts. Enter runs a
// state's entry, StateExec runs a single step of it whose request stays readable, and Frame
// advances the character by one frame. What an entry works from, such as the knock-back, the
// facing or the landing data, is given before Enter. Each case makes its own character and kills
// it at the end, so its state does not carry over to the next.
TEST_F(React, TheBlowOffDirectionAndTheLaunch) {
    // Facing yaw 0 at the origin; the blow comes from the point.
    struct Case {
        const char* what;
        QvVector4 from;
        float factor;
        int32_t direction;
        float vx, vz;  // the horizontal start, away from the blow
        float frames;
    } cases[] = {
        {"from the front", {0, 0, 10.0f, 1}, 2.0f, 4, 0.0f, -2.0f, 10.0f},
        {"just under a quarter turn off", {10.0f, 0, 0.05f, 1}, 2.0f, 4, 0.0f, -2.0f, 10.0f},
        {"exactly a quarter turn off", {10.0f, 0, 0, 1}, 2.0f, 3, 0.0f, 2.0f, 10.0f},
        {"from behind", {0, 0, -10.0f, 1}, 4.0f, 3, 0.0f, 4.0f, 5.0f},
    };
    // The horizontal speed equals the factor: factor 2 covers 20 units in 20 / 2 = 10 frames,
    // factor 4 in 5. The vertical start grows with that time, about 0.1361 for 10 frames and
    // 0.0681 for 5, so a stronger blow flies lower.
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        zp->SetLocalPosition({0, 0, 0, 1.0f});
        zp->FaceTarget(0);
        // The direction is judged against the facing, so the table's points mean front and behind
        // only while the yaw is 0.
        ASSERT_EQ(zp->GetTargetYaw(), 0);
        zp->SetKnockBack(6, c.from, c.factor);
        zp->Enter(GoOffStart);
        ASSERT_EQ(zp->GetActionState(), GoOffStart) << c.what;
        EXPECT_EQ(zp->GetScoreValue(), c.direction) << c.what;
        const QvVector4* v = zp->GetVelocity();
        // The flight keeps to the facing axis: blows from x = 10 give no x speed. Just under a
        // quarter turn counts as the front and sends the character toward -z; the exact quarter
        // turn already counts as behind and sends it toward +z.
        EXPECT_NEAR(v->x, c.vx, 1e-4f) << c.what;
        EXPECT_NEAR(v->z, c.vz, 1e-4f) << c.what;
        // T = 20 / factor frames; the vertical start lands it after T.
        EXPECT_NEAR(v->y, 0.013611111f * c.frames, 1e-6f) << c.what;
        EXPECT_EQ(zp->GetCoverSide(), 2) << c.what;
        EXPECT_EQ(zp->GetMoveMode(), 2) << c.what;
        zp->Kill();
    }
}

TEST_F(React, AWallHitInFlight) {
    struct Case {
        const char* what;
        int32_t state;
        int32_t lose;
        int32_t kind;
        int32_t requested, next;
    } cases[] = {
        {"a blow-off", GoOffStart, 0, 6, GoOffWall, GoOffDown},
        {"a losing blow-off", GoOffStart, 1, 6, GoOffWall, LoseFaceUp},
        {"a fall out of the stage", LoseFall, 1, 6, GoOffWall, LoseFix},
        {"a blow of kind 16 ignores walls", GoOffStart, 0, 16, 0, 0},
    };
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        zp->SetKnockBack(c.kind, {0, 0, 10.0f, 1}, 2.0f);
        zp->Enter(c.state);
        zp->SetLoseFlag(c.lose);
        zp->SetGroundAndWall(0, 1);
        // Only this one step runs, so the request is still pending in the machine when it is read.
        // An id of 0 means nothing was requested.
        zp->StateExec(c.state);
        const auto& machine = zp->GetActionMachine();
        EXPECT_EQ(machine.GetRequested().id, c.requested) << c.what;
        if (c.next != 0) {
            // Entry 1 is the state queued after the wall state. The lose flag changes GoOffDown to
            // LoseFaceUp, while a fall goes on to LoseFix.
            EXPECT_EQ(machine.GetEntry(1).id, c.next) << c.what;
        }
        zp->Kill();
    }
}

TEST_F(React, TheRecoveryHintShowsOnlyForTheSideZeroCharacter) {
    HudMgrScope hud;  // the hint is the HUD's move sprite of kind 5
    TCSprMove* panel = hud.Place(HUD_SLOT_MOVE5, HUD_LIST_MOVE, [](MlTask* parent) {
        const TCSprInfo info = {0.0f, 0.0f, 5000.0f};
        return new TCSprMove(parent, &info, 5);
    });
    for (int32_t side : {0, 1}) {
        ReactZp* zp = MakeReact(1, 0, side);
        zp->blowOff = &ReactZp::kLongLanding;  // 60 frames at rate 1
        // Hidden at first for side 0, so a visible panel after Enter proves that the entry showed
        // it. Already visible for side 1, so hiding by this character would be noticed.
        THudMgr::SetPanelVisible(side == 0 ? 0 : 1);  // the other player's hint stays
        zp->Enter(GoOffEnd);
        EXPECT_EQ(panel->IsVisible(), 1) << side;
        // Hidden once the landing passes word 49 (30 frames).
        while (zp->TrackFrame() <= 30.0f && zp->GetActionState() == GoOffEnd) {
            EXPECT_EQ(panel->IsVisible(), 1) << side << " at " << zp->TrackFrame();
            Frame();
        }
        Frame();
        EXPECT_EQ(panel->IsVisible(), side == 0 ? 0 : 1) << side;
        if (side == 0) {
            // Shown again by the next landing; the exit hides it.
            zp->Enter(GoOffEnd);
            ASSERT_EQ(panel->IsVisible(), 1);
            zp->Enter(GoOffDown);
            EXPECT_EQ(panel->IsVisible(), 0);
        } else {
            // Side 1 leaves by the same exit, and the panel has to stay as it was.
            zp->Enter(GoOffDown);
            EXPECT_EQ(panel->IsVisible(), 1);
        }
        zp->Kill();
    }
}

TEST_F(React, APedalHeldBeforeFrameWord49RecoversQuickly) {
    struct Case {
        float frame;
        bool recovers;
    } cases[] = {{0.0f, true}, {29.0f, true}, {30.0f, false}, {31.0f, false}};
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        zp->blowOff = &ReactZp::kLongLanding;
        zp->Enter(GoOffEnd);
        while (zp->TrackFrame() < c.frame) Frame();
        // The limit is strict, 29 recovers and 30 does not, so the pedal has to go down on exactly
        // the case's frame.
        ASSERT_FLOAT_EQ(zp->TrackFrame(), c.frame);
        zp->feed.pedalBHeld = 1;
        Frame();
        zp->feed = InputFrame{};
        EXPECT_EQ(zp->GetActionState(), c.recovers ? GoOffRecover : GoOffEnd) << c.frame;
        zp->Kill();
    }
}

TEST_F(React, LyingDownLastsWord47AndAHeldPedalShortensIt) {
    // Word 47: 120 frames; word 48: 2 more a frame while a pedal is held.
    struct Case {
        const char* what;
        uint8_t pedalB;
        int minimum, maximum;
    } cases[] = {{"no pedal", 0, 119, 123}, {"pedal B held", 1, 39, 43}};
    // Without a pedal the 120 frames pass one by one. Held, each frame counts 1 + 2 = 3, which
    // gives 120 / 3 = 40.
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        zp->Enter(GoOffDown);
        zp->feed.pedalBHeld = c.pedalB;
        // Starts at 1 to count the entry. The cap of 200 lies above both maxima, so a state that
        // does not end fails the checks below instead of looping forever.
        int frames = 1;
        while (frames < 200 && zp->GetActionState() == GoOffDown) {
            Frame();
            ++frames;
        }
        EXPECT_GE(frames, c.minimum) << c.what;
        EXPECT_LE(frames, c.maximum) << c.what;
        EXPECT_NE(zp->GetActionState(), GoOffDown) << c.what;
        zp->feed = InputFrame{};
        zp->Kill();
    }
}

TEST_F(React, HeadShotAndSmallBlowsRefillAndPlayTheirSoundOnce) {
    for (int32_t state : {HeadShot, GoOffSmall, GoOffSpin}) {
        ReactZp* zp = MakeReact();
        // With one bullet left, the refill on entry shows as a jump to the magazine size.
        LifeBullet::SetBullets(0, 1);
        zp->Enter(state);
        EXPECT_EQ(LifeBullet::GetBullets(0), zp->GetMagazineSize()) << state;
        EXPECT_EQ(zp->Sounds(0), 1) << state;
        for (int i = 0; i < 30 && zp->GetActionState() == state; ++i) Frame();
        EXPECT_NE(zp->GetActionState(), state);
        // Counted after the state has been left, so a repeat on a later frame of it would give
        // more than 1.
        EXPECT_EQ(zp->Sounds(4), 1) << state;
        zp->Kill();
    }
}

}  // namespace
