// The sprite player's state: initial values, set-up, the per-frame tick with
// start delay and next animation, animation length and the overrides.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/frame_timer.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"

namespace {

TEST(SprPlayer, StartsVisibleRunningWhiteAtDrawOrder5000WithFreeOverrides) {
    auto player = std::make_unique<CSprPlayer>();
    float r = 0, g = 0, b = 0, a = 0;
    player->GetColor(&r, &g, &b, &a);
    // The four components start at 1 each, hence the sum of 4.
    EXPECT_EQ(r + g + b + a, 4.0f);
    EXPECT_EQ(player->GetLayer(), 5000);
    EXPECT_EQ(player->GetPendingAnim(), -1);
    EXPECT_EQ(player->GetTexList(), nullptr);
    EXPECT_EQ(player->GetScene(), nullptr);
    EXPECT_EQ(player->GetTexture(), nullptr);
    EXPECT_EQ(player->IsTimerOn(), 1);
    EXPECT_EQ(player->IsVisible(), 1);
    EXPECT_EQ(player->GetLife(), 0.0f);
    EXPECT_EQ(player->GetBlendType(), 2);
    EXPECT_EQ(player->GetFlags(), 0u);
    // Joined by OR so that a single nonzero setting is enough to fail.
    EXPECT_EQ(player->GetMirrorX() | player->GetMirrorY() | player->GetFlipX() | player->GetFlipY(),
              0);
    for (int32_t slot = 0; slot < 4; ++slot) {
        const CSprPlayer::TrackOverride* o = player->GetTrackOverride(slot);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->key, -1);
        EXPECT_EQ(o->texture, nullptr);
        EXPECT_EQ(o->mirrorV | o->mirrorU, 0);
    }
    // There are four slots, 0 to 3; an index on either side of them gives null.
    EXPECT_EQ(player->GetTrackOverride(4), nullptr);
    EXPECT_EQ(player->GetTrackOverride(-1), nullptr);
    EXPECT_EQ(player->GetFrame(), 0.0f);
    EXPECT_EQ(player->GetAnimation(), 0);
    EXPECT_EQ(player->GetAnimLength(), -1) << "no scene";
    // Deleted through the base.
    std::unique_ptr<HySprAnimPlayer> base(player.release());
    base.reset();
}

TEST(SprPlayer, SetupBindsPreparesAndKeepsTheExplicitTexture) {
    LckRuntimeScope runtime;
    // A frame count of 0 is stored in all four animations to reach the default length of 300
    // checked below.
    SprFlatPlayer f(3, 0);
    EXPECT_EQ(f.player.GetScene(), &f.scene);
    EXPECT_EQ(f.player.GetTexList(), &f.list);
    // The qualified call asks the base class for its scene, so the test sees that set-up reached
    // the base as well as the player.
    EXPECT_EQ(f.player.HySprAnimPlayer::GetScene(), &f.scene);
    EXPECT_EQ(f.player.GetElementCount(), 3);
    EXPECT_EQ(f.player.GetAnimLength(), 300) << "stored as 0";
    EXPECT_TRUE(f.player.Evaluate(false)) << "prepared";
    auto* texture = reinterpret_cast<HyTexture*>(0x10);
    // This second set-up passes a texture of its own and changes the play flag, speed and draw
    // order, so that each value checked below differs from the first set-up's.
    f.player.Setup(texture, &f.list, &f.scene, true, 2.0f, 7);
    EXPECT_EQ(f.player.GetTexture(), texture);
    EXPECT_EQ(f.player.GetLayer(), 7);
    EXPECT_EQ(f.player.GetSpeed(), 2.0f);
    EXPECT_TRUE(f.player.IsPlaying());
    f.player.SetAnimation(9);
    // The scene has animations 0 to 3. A number outside them gives length 0, whereas a player with
    // no scene gives -1.
    EXPECT_EQ(f.player.GetAnimLength(), 0) << "outside the scene";
}

// Each case runs a list of ticks on a one-element scene of 60 frames and checks the frame and
// animation after every tick.
TEST(SprPlayer, TickLifeAdvancesAfterTheDelayAndSwitchesToTheNextAnimationAtTheEnd) {
    LckRuntimeScope runtime;
    CFrameTimer::Destroy();  // a step of 1.0
    struct Step {
        float rate;
        float frame;
        int32_t animation;
    };
    struct Case {
        const char* what;
        float delay;
        // -1 means that no next animation is requested.
        int32_t next;
        int32_t running;
        float startFrame;
        std::vector<Step> steps;
    };
    // In the delay case the first tick lowers 1.5 to 0.5 and the frame stays at 0. The second uses
    // up that 0.5 and moves the frame by the other 0.5, and the third adds a full 1.0 to reach
    // 1.5.
    const Case cases[] = {
        {"rate scales the frame step", 0.0f, -1, 1, 0.0f, {{2.0f, 2.0f, 0}, {0.5f, 2.5f, 0}}},
        {"the delay is consumed first, the overrun advances",
         1.5f,
         -1,
         1,
         0.0f,
         {{1.0f, 0.0f, 0}, {1.0f, 0.5f, 0}, {1.0f, 1.5f, 0}}},
        {"not running: nothing", 0.0f, 3, 0, 59.0f, {{1.0f, 59.0f, 0}, {1.0f, 59.0f, 0}}},
        {"next animation 3 at frame 60: frame 0, looping",
         0.0f,
         3,
         1,
         58.0f,
         {{1.0f, 59.0f, 0}, {1.0f, 0.0f, 3}, {1.0f, 1.0f, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SprFlatPlayer f(1, 60);
        f.player.SetLife(c.delay);
        f.player.SetTimerOn(c.running);
        if (c.next >= 0) f.player.SetPendingAnim(c.next);
        f.player.SetFrame(c.startFrame);
        for (const Step& s : c.steps) {
            f.player.TickLife(s.rate);
            EXPECT_FLOAT_EQ(f.player.GetFrame(), s.frame);
            EXPECT_EQ(f.player.GetAnimation(), s.animation);
        }
        // A stopped player keeps its request, so the switch is checked only for the case that was
        // running.
        if (c.next >= 0 && c.running != 0) {
            EXPECT_TRUE(f.player.IsPlaying());
            EXPECT_EQ(f.player.GetPendingAnim(), -1);
        }
    }
}

TEST(SprPlayer, PendingAnimationsPlayOnceThenLoopOrJumpToTheEnd) {
    LckRuntimeScope runtime;
    SprFlatPlayer f(1, 60);
    // Looping is turned on first so that the next call can be seen to turn it off: a looping
    // animation would have no end at which to switch.
    f.player.SetLoop(true);
    f.player.SetPendingAnim(2);
    EXPECT_FALSE(f.player.IsPlaying()) << "the current animation plays to its end";
    EXPECT_EQ(f.player.GetPendingAnim(), 2);
    f.player.ClearPendingAnim();
    EXPECT_EQ(f.player.GetPendingAnim(), -1);
    f.player.SetPendingAnim(1);
    // Instead of waiting, this moves to animation 1 at once and places it on its last frame, 60,
    // with looping on again.
    f.player.ApplyPendingAtEnd();
    EXPECT_EQ(f.player.GetAnimation(), 1);
    EXPECT_FLOAT_EQ(f.player.GetFrame(), 60.0f);
    EXPECT_TRUE(f.player.IsPlaying());
    // The request was used up by the first call, so a second one changes nothing.
    f.player.ApplyPendingAtEnd();
    EXPECT_EQ(f.player.GetAnimation(), 1);
}

TEST(SprPlayer, OverridesAndSettersWriteTheirSlotsOnly) {
    CSprPlayer p;
    auto* t = reinterpret_cast<HyTexture*>(0x20);
    p.SetTrackOverride(1, 5, t, 1, 0);
    // Slot 4 does not exist; the call must be ignored and leave slot 1 as it was.
    p.SetTrackOverride(4, 5, t, 1, 0);
    ASSERT_NE(p.GetTrackOverride(1), nullptr);
    EXPECT_EQ(p.GetTrackOverride(1)->key, 5);
    EXPECT_EQ(p.GetTrackOverride(1)->texture, t);
    EXPECT_EQ(p.GetTrackOverride(1)->mirrorV, 1);
    p.ClearTrackOverride(1);
    EXPECT_EQ(p.GetTrackOverride(1)->key, -1);
    EXPECT_EQ(p.GetTrackOverride(1)->texture, nullptr);
    p.SetFlags(5);
    // 5 has bits 0 and 2 set; clearing 4 removes bit 2 and leaves 1.
    p.ClearFlags(4);
    EXPECT_EQ(p.GetFlags(), 1u);
    p.SetColorG(0.25f);
    EXPECT_EQ(p.GetColorG(), 0.25f);
    // Red still has its initial 1, so setting green wrote to green alone.
    EXPECT_EQ(p.GetColorR(), 1.0f);
}

}  // namespace
