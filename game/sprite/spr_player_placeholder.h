// Stands in for the sprite layer's scene data, texture lists and animation
// player until the sprite layer is built: scene blocks with element and part
// lists, animations with frame counts, texture lists read from a "TEXC"
// block, the player's operations over the effect runtime's item part, and
// the sprite player's construction and destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/runtime/maths/lck_maths_types.h"
#include "effects/runtime/sprite/lck_scene.h"

// An element of a scene block: five drawing words, a flag word, a part id.
struct HySprElement {
    uint32_t words[5];
    uint32_t flags;
    int32_t partId;
};

struct HySprElementList {
    std::vector<HySprElement> elements;
    int32_t GetCount() const { return int32_t(elements.size()); }
    // Null outside the list.
    const HySprElement* GetAt(int32_t index) const;
};

// A part: its id, texture index, texture-list entry index and five words.
struct HySprPartEntry {
    int32_t id;
    int32_t textureIndex;
    int32_t entryIndex;
    uint32_t words[5];
};

struct HySprPartList {
    std::vector<HySprPartEntry> parts;
    // -1 when no part has the id.
    int32_t IndexOf(int32_t id) const;
    const HySprPartEntry* GetAt(int32_t index) const;
};

struct HySprSceneBlock {
    HySprElementList elements;
    HySprPartList parts;
};

namespace HySprPart {
const HySprElementList* GetElementList(const HySprSceneBlock* block);
const HySprPartList* GetPartList(const HySprSceneBlock* block);
}  // namespace HySprPart

struct HySprAnimation {
    int32_t frameCount;  // 0 in the data means 300
    int32_t GetFrameCount() const { return frameCount == 0 ? 300 : frameCount; }
};

class HySprScene {
public:
    std::vector<HySprSceneBlock> blocks;
    std::vector<HySprAnimation> animations;

    int32_t GetBlockCount() const { return int32_t(blocks.size()); }
    const HySprSceneBlock* GetBlock(int32_t index) const;
    // Null outside the list.
    const HySprAnimation* GetAnimation(int32_t index) const;
    int32_t GetElementTotal() const;
};

struct HySprTexEntry {
    uint32_t words[4];
};

// Textures, each with its entries. The "TEXC" block: the tag, a 32-bit
// texture count, then per texture a 32-bit entry count and its entries of
// four 32-bit words, all little-endian.
class HySprTexList {
public:
    HySprTexList() = default;
    virtual ~HySprTexList() = default;

    // 1 when the block was read; 0 (the list left empty) for another tag or
    // counts that run past the block.
    int32_t Load(const uint8_t* data, size_t size);
    int32_t GetTextureCount() const { return int32_t(m_textures.size()); }
    // Null outside the list.
    const HySprTexEntry* GetEntry(int32_t texture, int32_t entry) const;

private:
    std::vector<std::vector<HySprTexEntry>> m_textures;
};

// The animation player: plays animations of a scene and draws its items.
class HySprAnimPlayer {
public:
    HySprAnimPlayer() = default;
    virtual ~HySprAnimPlayer() = default;
    HySprAnimPlayer(const HySprAnimPlayer&) = delete;
    HySprAnimPlayer& operator=(const HySprAnimPlayer&) = delete;

    // Binds the scene and sizes the items to its elements.
    void SetScene(HySprScene* scene);
    void SetTexList(HySprTexList* list);
    void SetLoop(int32_t loop) { m_loop = loop; }
    int32_t GetLoop() const { return m_loop; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetFrame(float frame) { m_frame = frame; }
    float GetFrame() const { return m_frame; }
    // Animation index from frame 0.
    void SetAnimation(int32_t index);
    int32_t GetAnimation() const { return m_animation; }

    // frame += step x speed; looping wraps at the frame count, else the
    // frame stops there.
    virtual void Advance(float step);
    // The quad drawing of the subclass; mode 0 or 1.
    virtual void Draw(int32_t mode, const LckMatrix* matrix);

    LckScene items;

protected:
    // Frame count of the current animation; 0 without a scene or animation.
    int32_t CurrentFrameCount() const;

private:
    int32_t m_loop = 0;
    float m_speed = 1.0f;
    float m_frame = 0.0f;
    int32_t m_animation = 0;
};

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
