// Stands in for the engine sprite player until the sprite layer is built on
// the 2-D animation data and player below: its construction and destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/runtime/maths/lck_maths_types.h"
#include "game/sprite/anim/hy_spr_anim_player.h"
#include "game/sprite/data/hy_spr_scene.h"
#include "game/sprite/data/hy_spr_tex_list.h"

class HyTexture;

// The sprite player: the animation player with the sprite's fields. Only
// construction and destruction stand in here.
class CSprPlayer : public HySprAnimPlayer {
public:
    // A texture override: key -1 when free.
    struct TrackOverride {
        int32_t key;
        HyTexture* texture;
        int32_t mirrorV;
        int32_t mirrorU;
    };

    // Colour 1, 1, 1, 1, blend type 2, running and visible, start delay 0,
    // draw order 5000, no next animation, texture list or scene, the four
    // overrides free; every other field 0.
    CSprPlayer();
    ~CSprPlayer() override;

    HyTexture* GetTexture() const { return m_texture; }
    int32_t GetMirrorX() const { return m_mirrorX; }
    int32_t GetMirrorY() const { return m_mirrorY; }
    void GetColor(float* r, float* g, float* b, float* a) const;
    int32_t GetBlendType() const { return m_blendType; }
    uint32_t GetFlags() const { return m_flags; }
    int32_t IsTimerOn() const { return m_running; }
    int32_t IsVisible() const { return m_visible; }
    float GetLife() const { return m_startDelay; }
    int32_t GetLayer() const { return m_drawOrder; }
    int32_t GetPendingAnim() const { return m_nextAnimation; }
    HySprTexList* GetTexList() const { return m_texList; }
    HySprScene* GetScene() const { return m_scene; }
    // Null outside slots 0 to 3.
    const TrackOverride* GetTrackOverride(int32_t slot) const;
    int32_t GetFlipX() const { return m_flipX; }
    int32_t GetFlipY() const { return m_flipY; }

private:
    HyTexture* m_texture = nullptr;
    int32_t m_mirrorX = 0;
    int32_t m_mirrorY = 0;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_blendType = 2;
    uint32_t m_flags = 0;
    int32_t m_running = 1;
    int32_t m_visible = 1;
    float m_startDelay = 0.0f;
    int32_t m_drawOrder = 5000;
    int32_t m_nextAnimation = -1;
    HySprTexList* m_texList = nullptr;
    HySprScene* m_scene = nullptr;
    TrackOverride m_overrides[4] = {{-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}};
    int32_t m_flipX = 0;
    int32_t m_flipY = 0;
};
