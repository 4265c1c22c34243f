/*
 * Drives two sprite players as a pair over scenes and a texture list built from the bank. The
 * sprite set owns those objects, so the players are bound after a successful build and unbound
 * before the release. Until the build succeeds, playing, advancing and drawing do nothing.
 */
#include "engine/fade/fade_cover.h"

#include "engine/fade/fade.h"
#include "engine/helpers/bank_sprite.h"
#include "graphics/sprite/player/spr_player.h"

namespace {

// Constructed before the program's entry, as the players the cover draws.
CSprPlayer g_players[FADE_COVER_PLAYERS];
BankSpriteSet g_sprites = {};
bool g_built = false;

constexpr BankSpriteItems kItems = {FADE_COVER_BANK, FADE_COVER_TEXTURE_ITEM, FADE_COVER_TEX_LIST_ITEM,
                                    {FADE_COVER_SCENE_ITEMS[0], FADE_COVER_SCENE_ITEMS[1]}, FADE_COVER_PLAYERS};

}  // namespace

bool FadeCover_Build() {
    // A second build would overwrite the set's pointers without deleting their objects.
    if (g_built) return true;
    if (BankSprite_Build(&g_sprites, kItems, "Fade cover") != BANK_SPRITE_BUILT) return false;
    for (int32_t i = 0; i < FADE_COVER_PLAYERS; ++i) {
        CSprPlayer& p = g_players[i];
        p.Setup(g_sprites.texList, g_sprites.scenes[i], false, 1.0f, FADE_COVER_LAYER + i);
        p.SetAnimation(0);
        p.SetFrame(0.0f);
        p.Evaluate(false);
    }
    g_built = true;
    return true;
}

void FadeCover_Release() {
    for (CSprPlayer& p : g_players) {
        // Unbinding comes first so that no player is left pointing at a deleted scene or texture
        // list.
        p.SetScene(nullptr);
        p.SetTexList(nullptr);
    }
    BankSprite_Release(&g_sprites);
    g_built = false;
}

bool FadeCover_IsBuilt() { return g_built; }

void FadeCover_Play(int32_t animation) {
    if (!g_built) return;
    for (CSprPlayer& p : g_players) {
        p.SetAnimation(animation);
        p.SetFrame(0.0f);
    }
}

bool FadeCover_IsAtEnd(int32_t i) {
    // Answering true without a built cover lets the fade's done flag come up instead of waiting
    // for an animation that cannot run.
    if (!g_built || i < 0 || i >= FADE_COVER_PLAYERS) return true;
    return g_players[i].GetFrame() >= float(g_players[i].GetAnimLength());
}

void FadeCover_Advance(int32_t i, float step) {
    if (!g_built || i < 0 || i >= FADE_COVER_PLAYERS) return;
    g_players[i].Advance(step);
    g_players[i].Evaluate(false);
}

void FadeCover_Draw() {
    if (!g_built) return;
    for (CSprPlayer& p : g_players) p.Draw(nullptr);
}

const CSprPlayer* FadeCover_GetPlayer(int32_t i) {
    return i >= 0 && i < FADE_COVER_PLAYERS ? &g_players[i] : nullptr;
}
