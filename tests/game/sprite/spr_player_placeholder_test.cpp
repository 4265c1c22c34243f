// The sprite player as constructed: the values the sprite layer's drawing
// and ticking start from.
#include <gtest/gtest.h>

#include <memory>

#include "game/sprite/spr_player_placeholder.h"

namespace {

// Constructs a player and reads its starting state through the getters, with no scene, texture
// list or frame step involved. It then destroys the player through its base class.
TEST(SprPlayer, StartsVisibleRunningWhiteAtDrawOrder5000WithFreeOverrides) {
    auto player = std::make_unique<CSprPlayer>();
    // Starting from zero makes an output that GetColor fails to write show up as a mismatch.
    float r = 0, g = 0, b = 0, a = 0;
    player->GetColor(&r, &g, &b, &a);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 1.0f);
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
    // The OR is zero only when all four values are zero.
    EXPECT_EQ(player->GetMirrorX() | player->GetMirrorY() | player->GetFlipX() | player->GetFlipY(), 0);
    for (int32_t slot = 0; slot < 4; ++slot) {
        const CSprPlayer::TrackOverride* o = player->GetTrackOverride(slot);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->key, -1);
        EXPECT_EQ(o->texture, nullptr);
        EXPECT_EQ(o->mirrorV | o->mirrorU, 0);
    }
    // Slots run from 0 to 3; the first index past them gives null.
    EXPECT_EQ(player->GetTrackOverride(4), nullptr);
    // The base player's own state.
    EXPECT_EQ(player->GetFrame(), 0.0f);
    EXPECT_EQ(player->GetAnimation(), 0);

    // Deleted through the base.
    std::unique_ptr<HySprAnimPlayer> base(player.release());
    // Deleting through the base pointer needs a virtual destructor in HySprAnimPlayer; without one
    // this is undefined behaviour.
    base.reset();
}

}  // namespace
