// The sprite animation handle that screens embed: one scene and one player
// built from a data-bank item, played, paused and drawn in the sprite pass,
// with part position and colour queries.
#pragma once

#include <cstdint>

class CSprAnimPlayer;
class CSprTexList;
class HySprScene;
struct QvMatrix;

struct CSprAnim {
    HySprScene* scene;       // owned
    CSprAnimPlayer* player;  // owned
    int32_t animation;       // last given to Play
    int32_t paused;          // non-zero: Update and SetFrame do nothing
    int32_t visible;         // zero: Draw does nothing

    // No scene or player, animation 0, running, visible.
    void Init();
    // Deletes scene and player; 1.
    int32_t Term();
    // Scene from (bank, item) played by a new player with the texture list
    // (owned by the caller), animation 0 once from frame 0, evaluated. 0 and
    // empty without a texture list or when the item holds no scene.
    int32_t Create(int32_t bank, CSprTexList* texList, int32_t sceneItem, int32_t drawOrder);
    // The same with a scene already made (taken over, deleted on failure).
    int32_t CreateFromScene(HySprScene* scene, CSprTexList* texList, int32_t drawOrder);

    // Operations below answer 0 (or 0.0) without a player.
    // Animation n from frame 0, also while paused.
    int32_t Play(int32_t n);
    int32_t GetAnimation() const { return animation; }
    int32_t SetLoop(int32_t loop);
    // Advances by frame step x speed scale (not while paused).
    int32_t Update();
    int32_t SetFrame(float frame);
    float GetFrame() const;
    // Frame >= animation length.
    int32_t IsEnd() const;
    // In the sprite pass; null matrix: the identity. 0 when invisible.
    int32_t Draw(const QvMatrix* matrix);
    int32_t SetLayerWord(int32_t drawOrder);
    void SetPause(int32_t on) { paused = on; }
    int32_t IsPaused() const { return paused; }
    void SetVisible(int32_t on) { visible = on; }
    int32_t IsVisible() const { return visible; }

    int32_t GetPartMatrix(int32_t n, QvMatrix* out) const;
    int32_t GetPartChainMatrix(int32_t n, QvMatrix* out) const;
    int32_t GetPartColors(int32_t n, uint8_t out[4][4]) const;
    int32_t GetPartChainColors(int32_t n, uint8_t out[4][4]) const;
    // Corner colours of element 0's image state until the next evaluation.
    int32_t SetElementColor(const uint8_t colors[4][4]);
    int32_t ClearElementColor();

private:
    void Evaluate();
};

// The sprites' render pass ("GameSpr").
constexpr int32_t SPR_RENDER_PASS = 13;
