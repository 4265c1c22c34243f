// The game's own module types: they tie an effect's timeline to the game
// (event actors 5200, sounds 5300, the character's effect and fades 5400,
// ambient light 5500, scene fog colour 400), scale by acceleration (42),
// replace a texture of the effect (810003) and capture the screen into a
// texture (810004).
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/game/lck_game_blocks.h"
#include "effects/modules/scale/lck_scale_modules.h"

class LckCaptureNode;
class LckTextureListCopy;

// Once a window: an event-actor command of its kind (2, 3 and 4 ignore the
// busy flags; the others do nothing while one is set).
class LckModMPRD5200 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 5200;
    LckModMPRD5200(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;

private:
    const LckEventCommandBlock* m_block;
};

// Once a window, unless an event-actor busy flag is set: an effect sound
// (id below 100000) or a voice line.
class LckModMPRD5300 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 5300;
    LckModMPRD5300(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;

private:
    const LckSoundCommandBlock* m_block;
};

// Once a window: the player character's effect started (1) or ended (2),
// then, unless an event-actor busy flag is set, a screen fade (10001-10006).
class LckModMPRD5400 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 5400;
    LckModMPRD5400(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;

private:
    const LckCharaCommandBlock* m_block;
};

// Every draw update: the global ambient set white (100) or black (101) and
// applied, then black in every case.
class LckModMPRD5500 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 5500;
    LckModMPRD5500(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnDraw(LckMatrix* matrix, float step) override;

private:
    const LckAmbientBlock* m_block;
};

// Every draw update: the six scene fog sets on, in the node's colour, from
// 1 to 1000. Driven parameters 0 to 3 are summed and cleared each step;
// nothing reads them.
class LckModMFGS400 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 400;
    LckModMFGS400(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnDraw(LckMatrix* matrix, float step) override;
    void OnParam(int32_t index, float value) override;
    void OnStep() override;

private:
    float m_params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Scale (a t^2 / 2 + 1) per axis; after the window it keeps its end value.
class LckModMSAX42 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 42;
    LckModMSAX42(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;

private:
    void ScaleAt(float t);
    const LckAccelScaleBlock* m_block;
};

// Draws the leaf with a copy of its target texture list in which one entry
// is a texture of the resource table; the replaced list goes back to the
// node when the window ends (or the module goes).
class LckModTRSR810003 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 810003;
    LckModTRSR810003(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModTRSR810003() override;
    LckModTRSR810003(const LckModTRSR810003&) = delete;
    LckModTRSR810003& operator=(const LckModTRSR810003&) = delete;
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;
    void OnDrawEnd(LckMatrix* matrix, float step) override;

    LckTextureListCopy* Copy() const { return m_copy; }

private:
    LckTextureListCopy* m_copy = nullptr;
    LckElement* m_replaced = nullptr;
    LckTextureSwapBlock m_words = {0, 0, 0, 0};
};

// Queues its capture node into the render queue every draw update, with the
// leaf node's matrix and render flags.
class LckModTRSR810004 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 810004;
    LckModTRSR810004(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModTRSR810004() override;
    LckModTRSR810004(const LckModTRSR810004&) = delete;
    LckModTRSR810004& operator=(const LckModTRSR810004&) = delete;
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;

    LckCaptureNode* Node() const { return m_node; }

private:
    const LckCaptureBlock* m_block;
    LckCaptureNode* m_node = nullptr;
};
