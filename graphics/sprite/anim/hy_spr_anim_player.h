// The 2-D animation player: plays one animation of a scene with a texture
// list, advancing its frame with speed and loop counts, and evaluates every
// element at the current frame into element outputs and image states for
// the sprite drawing to read.
#pragma once

#include <cstdint>

#include "graphics/sprite/effect/lck_scene.h"
#include "graphics/sprite/anim/hy_spr_anim_records.h"

class HySprAnimation;
class HySprElementAnim;
class HySprPart;
class HySprScene;
class HySprTexList;
class LckXformStack;

// Deepest element tree walked: the transform stack saves 32 states.
constexpr int32_t HY_SPR_TREE_DEPTH = 32;

class HySprAnimPlayer {
public:
    HySprAnimPlayer() = default;
    virtual ~HySprAnimPlayer();
    HySprAnimPlayer(const HySprAnimPlayer&) = delete;
    HySprAnimPlayer& operator=(const HySprAnimPlayer&) = delete;

    // Binds the scene and sizes the per-element arrays to its elements (null:
    // frees them). A new scene needs a new Prepare.
    void SetScene(HySprScene* scene);
    HySprScene* GetScene() const { return items.scene; }
    void SetTexList(HySprTexList* list) { items.texList = list; }
    HySprTexList* GetTexList() const { return items.texList; }
    // Sizes the per-element arrays for n elements (none for n <= 0).
    void AllocateBuffers(int32_t n);
    // Image indices, rest outputs and the inherit flags from the scene;
    // references that do not resolve (missing image, child or sibling outside
    // the part, a second visit, depth above 32) are marked and never drawn.
    // False without scene, texture list or arrays.
    bool Prepare();

    void SetAnimation(int32_t index) { m_animation = index; }
    int32_t GetAnimation() const { return m_animation; }
    // The bound scene's animation that plays; null when outside the scene.
    const HySprAnimation* GetCurrentAnimation() const;
    // Its frame count (300 when stored as 0); 0 when outside the scene.
    int32_t GetCurrentFrameCount() const;
    // Animation n from frame 0, looping endlessly.
    void StartLooping(int32_t n);
    void SetFrame(float frame) { m_frame = frame; }
    float GetFrame() const { return m_frame; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }
    // Endless (loop count -1) or once (loop count 1).
    void SetLoop(bool loop);
    // Plays n times; looping while n < 0 or n > 1.
    void SetLoopCount(int32_t n);
    int32_t GetLoopCount() const { return m_loopCount; }
    bool IsPlaying() const { return m_looping; }
    void SetCullHidden(bool cull) { m_cullHidden = cull; }
    bool IsCullHidden() const { return m_cullHidden; }

    // frame += speed x dt with the loop rules; nothing without a scene or
    // for an animation outside it.
    virtual void Advance(float dt);
    // Evaluates every part at the current frame; false (nothing changed)
    // without scene, texture list, arrays or a current animation.
    virtual bool Evaluate(bool force);

    int32_t GetElementCount() const { return m_elementCount; }
    // Null outside 0..count-1.
    HySprImageState* GetImageState(int32_t i) const;
    HySprElementOutput* GetElementOutput(int32_t i) const;
    // Position of element number i's image in its part (-1: none).
    int32_t GetImageIndex(int32_t i) const;

    // The item arrays and bound scene and texture list.
    LckScene items;

private:
    void FreeBuffers();
    // Whether a wrap is due at an end: looping endlessly, or with 2 or more
    // plays left (one taken).
    bool TakeLoop();
    void MarkPart(const HySprPart* part, int32_t base);
    void MarkChain(const HySprPart* part, int32_t base, int32_t e, int32_t depth);
    void CacheElementAnims(const HySprAnimation* animation);
    void WalkChain(LckXformStack* stack, const HySprPart* part, int32_t e, bool force);

    int32_t m_elementCount = 0;
    int32_t m_animation = 0;
    int32_t m_loopCount = 1;
    float m_frame = 0.0f;
    int32_t m_partBase = 0;
    float m_speed = 1.0f;
    bool m_looping = false;
    bool m_cullHidden = true;
    // Per element: the marks of Prepare and the element animation of the
    // current animation (found once per animation change).
    uint8_t* m_marks = nullptr;
    const HySprElementAnim** m_elementAnims = nullptr;
    const HySprAnimation* m_cachedAnimation = nullptr;
    bool m_prepared = false;
};

struct LckXformState;

// The program-wide 2-D transform stack of the evaluation.
struct HySprTransformStack {
    static LckXformStack* Get();
    // (x, y) <- the state's full transform applied to (x, y, 1).
    static void TransformPoint(float point[2], const LckXformState* state);
};
