// The engine's 2-D sprite: an animation player with a texture list, draw
// order, running and visible switches, colour multipliers, mirroring,
// texture overrides and a next animation, drawn as textured quads of the
// current render pass's primitive lists, batched by texture and blend key.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/objects/prim_list/hy_prim_list.h"

class CSprTexList;
class HyTexture;
class HySprScene;
struct QvMatrix;

constexpr int32_t SPR_DEFAULT_DRAW_ORDER = 5000;

class CSprPlayer : public HySprAnimPlayer {
public:
    // A texture override: key -1 when free.
    struct TrackOverride {
        int32_t key;
        HyTexture* texture;
        int32_t mirrorV;
        int32_t mirrorU;
    };

    CSprPlayer();
    ~CSprPlayer() override;

    // Binds texture list and scene, sets loop and speed, stores the draw
    // order and prepares. The second form stores an explicit texture object
    // first.
    void Setup(CSprTexList* list, HySprScene* scene, bool loop, float speed, int32_t drawOrder);
    void Setup(HyTexture* texture, CSprTexList* list, HySprScene* scene, bool loop, float speed,
               int32_t drawOrder);
    void SetTexList(CSprTexList* list);
    CSprTexList* GetTexList() const { return m_texList; }
    // Binds the scene on the base player (sizing its arrays and the quad
    // vertices); a new scene needs a new Prepare.
    void SetScene(HySprScene* scene);
    HySprScene* GetScene() const { return m_scene; }

    // The per-frame update: the start delay first, then the animation by
    // frame step x rate; once the frame reaches the length, the next
    // animation (if any) from frame 0, looping. Nothing while not running.
    void TickLife(float rate);
    // The same counted in the frame timer's whole frames.
    void TickLifeFrames(float rate);
    // Frame count of the current animation (300 when stored as 0); 0 for an
    // animation outside the scene, -1 without a scene.
    int32_t GetAnimLength() const;

    // The next animation (looping off: the current one plays to its end).
    void SetPendingAnim(int32_t n);
    int32_t GetPendingAnim() const { return m_nextAnimation; }
    void ClearPendingAnim() { m_nextAnimation = -1; }
    // Selects the next animation if one is set, then jumps to the end.
    void ApplyPendingAtEnd();

    void SetTimerOn(int32_t on) { m_running = on; }
    int32_t IsTimerOn() const { return m_running; }
    void SetVisible(int32_t visible) { m_visible = visible; }
    int32_t IsVisible() const { return m_visible; }
    void SetLife(float delay) { m_startDelay = delay; }
    float GetLife() const { return m_startDelay; }
    void SetLayer(int32_t drawOrder) { m_drawOrder = drawOrder; }
    int32_t GetLayer() const { return m_drawOrder; }
    void SetColor(float r, float g, float b, float a);
    void GetColor(float* r, float* g, float* b, float* a) const;
    void SetColorR(float v) { m_colour[0] = v; }
    void SetColorG(float v) { m_colour[1] = v; }
    void SetColorB(float v) { m_colour[2] = v; }
    void SetColorA(float v) { m_colour[3] = v; }
    float GetColorR() const { return m_colour[0]; }
    float GetColorG() const { return m_colour[1]; }
    float GetColorB() const { return m_colour[2]; }
    float GetColorA() const { return m_colour[3]; }
    void SetFlipX(int32_t on) { m_flipX = on; }
    void SetFlipY(int32_t on) { m_flipY = on; }
    int32_t GetFlipX() const { return m_flipX; }
    int32_t GetFlipY() const { return m_flipY; }
    void SetMirrorX(int32_t on) { m_mirrorX = on; }
    void SetMirrorY(int32_t on) { m_mirrorY = on; }
    int32_t GetMirrorX() const { return m_mirrorX; }
    int32_t GetMirrorY() const { return m_mirrorY; }
    void SetBlendType(int32_t type) { m_blendType = type; }
    int32_t GetBlendType() const { return m_blendType; }
    void SetTexture(HyTexture* texture) { m_texture = texture; }
    HyTexture* GetTexture() const { return m_texture; }
    void SetFlags(uint32_t bits) { m_flags |= bits; }
    void ClearFlags(uint32_t bits) { m_flags &= ~bits; }
    uint32_t GetFlags() const { return m_flags; }

    // Slots 0 to 3; others are ignored (null when read).
    void SetTrackOverride(int32_t slot, int32_t key, HyTexture* texture, int32_t mirrorV,
                          int32_t mirrorU);
    void ClearTrackOverride(int32_t slot);
    const TrackOverride* GetTrackOverride(int32_t slot) const;

    // Screen drawing (depth -1.01 - order x 0.0001) and world drawing into
    // the current draw context; matrix null: none. The vertices reserved (4
    // per element); 0 when invisible or nothing could be drawn.
    int32_t Draw(const QvMatrix* matrix);
    int32_t DrawAlt(const QvMatrix* matrix);

    // The blend key that batches are keyed on, of a draw-mode word.
    uint32_t BlendKey(uint32_t drawMode) const;

private:
    int32_t DrawQuads(const QvMatrix* matrix, bool screen);
    // The animation advance of both tick forms after the start delay.
    void TickAdvance(float step);

    HyTexture* m_texture = nullptr;
    int32_t m_mirrorX = 0;
    int32_t m_mirrorY = 0;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_blendType = 2;
    uint32_t m_flags = 0;
    int32_t m_running = 1;
    int32_t m_visible = 1;
    float m_startDelay = 0.0f;
    int32_t m_drawOrder = SPR_DEFAULT_DRAW_ORDER;
    int32_t m_nextAnimation = -1;
    CSprTexList* m_texList = nullptr;
    HySprScene* m_scene = nullptr;
    TrackOverride m_overrides[4] = {
        {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}};
    int32_t m_flipX = 0;
    int32_t m_flipY = 0;
    // Four per element, sized when the scene is bound.
    std::vector<HyPrimVertex> m_vertices;
};

// Screen depth of a draw order.
float SprDrawOrderDepth(int32_t drawOrder);
