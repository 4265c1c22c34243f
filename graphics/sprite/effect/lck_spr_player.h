// The sprite layer's player and texture list as the runtime's 2-D sprite
// scene node uses them: the player extended by colour, blend mode, flags,
// element limit, a queued animation and four parameter slots; the texture
// list extended by the texture resource it draws with.
#pragma once

#include <cstdint>

#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"

class LckElement;

class LckSprTexList : public HySprTexList {
public:
    void SetTexture(LckElement* texture) { m_texture = texture; }
    LckElement* GetTexture() const { return m_texture; }

private:
    LckElement* m_texture = nullptr;
};

struct LckSprParamSlot {
    int32_t id;  // -1 = free
    uint32_t words[3];
};

constexpr int32_t LCK_SPR_ELEMENT_LIMIT = 5000;

class LckSprPlayer : public HySprAnimPlayer {
public:
    LckSprPlayer();

    // Binds texture list and scene, sets loop and speed, stores the element
    // limit and rebuilds the scene's items.
    void Bind(LckSprTexList* list, HySprScene* scene, int32_t loop, float speed, int32_t elementLimit);
    // Stores the animation to play next and switches looping off.
    void QueueAnimation(int32_t index);
    // Plays the queued animation from frame 0 with looping on and clears the
    // queue; then the frame is set to the current animation's end.
    void StartQueued();
    // Advances; once the current animation has reached its end, a queued one
    // starts from frame 0 with looping on.
    void AdvanceQueued(float step);
    // Frame count of the current animation; -1 without a scene.
    int32_t GetFrameCount() const;
    virtual void Reserved() {}

    void SetWords(uint32_t a, uint32_t b) { m_words[0] = a; m_words[1] = b; }
    uint32_t GetWord(int32_t i) const { return m_words[i & 1]; }
    void SetColour(float r, float g, float b, float a);
    void SetColourComponent(int32_t i, float value) { m_colour[i & 3] = value; }
    const float* GetColour() const { return m_colour; }
    void SetBlendMode(int32_t mode) { m_blendMode = mode; }
    int32_t GetBlendMode() const { return m_blendMode; }
    void SetElementLimit(int32_t limit) { m_elementLimit = limit; }
    int32_t GetElementLimit() const { return m_elementLimit; }
    int32_t GetQueuedAnimation() const { return m_queued; }
    void ResetQueuedAnimation() { m_queued = -1; }
    void SetFlags(uint32_t mask) { m_flags |= mask; }
    void ClearFlags(uint32_t mask) { m_flags &= ~mask; }
    uint32_t GetFlags() const { return m_flags; }
    // Slots 0 to 3; others are ignored (null when read).
    void SetParam(int32_t slot, int32_t id, uint32_t a, uint32_t b, uint32_t c);
    void ClearParam(int32_t slot);
    const LckSprParamSlot* GetParam(int32_t slot) const;
    LckSprTexList* GetTexList() const { return m_texList; }
    HySprScene* GetScene() const { return m_scene; }

private:
    uint32_t m_words[2] = {0, 0};
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_blendMode = 3;
    uint32_t m_flags = 0;
    int32_t m_elementLimit = LCK_SPR_ELEMENT_LIMIT;
    int32_t m_queued = -1;
    LckSprTexList* m_texList = nullptr;
    HySprScene* m_scene = nullptr;
    LckSprParamSlot m_params[4];
};
