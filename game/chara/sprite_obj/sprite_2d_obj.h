// One 2-D animation placed by a matrix: a scene made from a bank item, played
// by a sprite player with the texture list of a shared CTexAnim, drawn in a
// render pass, with a speed, a switch that ignores the game speed scale and
// one that runs the scene's animations in turn.
#pragma once

#include <cstdint>

#include "graphics/sprite/player/spr_player.h"
#include "graphics/lib/math/qv_matrix.h"

class CTexAnim;
class HySprScene;

constexpr int32_t SPRITE_2D_DEFAULT_PASS = 13;  // "GameSpr"

class CSprite2DObj {
public:
    CSprite2DObj() { Init(); }
    ~CSprite2DObj() { ReleaseScene(); }
    CSprite2DObj(const CSprite2DObj&) = delete;
    CSprite2DObj& operator=(const CSprite2DObj&) = delete;

    // The initial values with a new player; the texture holder is kept. A
    // scene still held is deleted first.
    void Init();
    // Deletes the scene and starts a new player.
    void ReleaseAnim();
    // Deletes only the scene.
    void ReleaseScene();
    // The holder is not owned; the scene goes (a new one must be made).
    void SetTexAnim(CTexAnim* holder);
    // Nothing without a holder. A new scene from the bank item, the player
    // set up on it with the holder's list at animation 0, frame 0, once,
    // layer 5000, visible, evaluated once; speed 1, sequence off.
    void CreateTexSprite(int32_t bank, int32_t item);

    // The player by frame step x speed (x the game speed scale unless
    // unscaled); in a sequence, the next animation once one ends; then the
    // evaluation. Nothing without a scene.
    void Advance();
    // In a sequence before its last animation, 0; else 1 once the frame has
    // reached the animation's length (-1 without a scene: always the end).
    int32_t IsEnd() const;
    // With a scene and a holder: the render pass made current, then the
    // player drawn with the matrix.
    void Draw();

    void SetSpeed(float speed) { m_speed = speed; }
    void SetUnscaled(int32_t unscaled) { m_unscaled = unscaled; }
    // Only a sprite with a scene can run in a sequence.
    void SetSequential();
    void SetRenderPass(int32_t pass) { m_renderPass = pass; }
    void SetLoop(int32_t loop) { m_player.SetLoop(loop != 0); }
    void SetAnimIndex(int32_t index) { m_player.SetAnimation(index); }
    int32_t GetAnimIndex() const { return m_player.GetAnimation(); }
    void SetAnimFrame(float frame) { m_player.SetFrame(frame); }
    float GetSubFrame() const { return m_player.GetFrame(); }
    void SetVisible(int32_t visible) { m_player.SetVisible(visible); }
    void SetLayerWord(int32_t layer) { m_player.SetLayer(layer); }
    int32_t HasAnim() const { return m_scene != nullptr ? 1 : 0; }
    CSprPlayer* GetPlayer() { return &m_player; }
    QvMatrix* GetMatrix() { return &m_matrix; }
    int32_t IsSequential() const { return m_sequence; }

private:
    QvMatrix m_matrix = kQvMtxIdentity;
    int32_t m_unscaled = 0;
    float m_speed = 1.0f;
    CTexAnim* m_texAnim = nullptr;
    HySprScene* m_scene = nullptr;
    CSprPlayer m_player;
    int32_t m_renderPass = SPRITE_2D_DEFAULT_PASS;
    int32_t m_sequence = 0;
};

// Placement of sprites: copies the 16 floats.
struct Matrix44 {
    static void Copy(QvMatrix* destination, const QvMatrix* source);
};
