// Motion playback modules: 501 plays motions on a model node with blends,
// waits and a carried-over end transform; 500 plays animations on a
// channel of a model, camera, light or 2-D node, forward or backward, with
// wrapping loops; 502 advances the node's frame.
//
// Object flags: 0x02 disabled (an empty key list, a resource outside its
// list, a renderer of another kind), 0x08 value ready, 0x10 finished (the
// node keeps the last frame). Own word: 0x01 loaded once, 0x02 blend
// running, 0x08 playing backward (500).
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_sequence_common.h"
#include "effects/modules/motion/lck_motion_blocks.h"

class LckNode;

// The key choice, blend and callback 500 and 501 share.
class LckMotionSequence : public LckModFrame {
public:
    bool IsFinished() const { return (m_flags & LCK_MOD_FINISHED) != 0; }
    uint32_t KeyIndex() const { return m_index; }
    bool Blending() const { return (m_word & kBlending) != 0; }

protected:
    static constexpr uint16_t kLoadedOnce = 0x01, kBlending = 0x02, kBackward = 0x08;

    using LckModFrame::LckModFrame;
    // The block's choice, key list (records of keyBytes: disabled when there
    // are none) and callback.
    void Bind(const LckMotionChoice* choice, const LckDataPtr& keys, uint32_t keyBytes, uint32_t callback,
              const uint32_t* callbackValues);
    uint32_t KeyCount() const { return m_keys.Count(); }
    uint32_t Mode() const { return m_choice->mode; }
    void SelectKey(uint32_t i) { m_index = i; }
    void Finish() { m_flags |= LCK_MOD_FINISHED; }
    LckNode* Node() const;
    // Picks the key of the next load; false (callback called, finished)
    // when a mode-0 list has played its repeats.
    bool NextKey();
    // The effect's callback (3, local time, the block's values) when flagged.
    void Callback() const;
    // Entry n of the leaf's resource list (0-based list number); *inside
    // false for an n outside the list.
    LckElement* ListResource(uint32_t list, int32_t n, bool* inside) const;
    // A blend from the source frame over 1 / rate frames; none for a rate
    // that is not above 0.
    void StartBlend(float source, float rate);
    // Bit 25 of the node's flags and its blend while one runs.
    void RunBlend(float step);
    template <class K>
    const K* CurrentKey() const {
        return m_keys.Key<K>(m_index);
    }
    // Counts loads (the first one takes key 0, later ones blend).
    int32_t m_loads = 0;

private:
    uint32_t RandomIndex() const;

    const LckMotionChoice* m_choice = nullptr;
    LckModKeys m_keys;
    uint32_t m_index = 0;
    int32_t m_repeats = 0;
    uint32_t m_callback = 0;
    const uint32_t* m_callbackValues = nullptr;
    float m_blendWeight = 0.0f;
    float m_blendRate = 0.0f;
    float m_blendSource = 0.0f;
};

#define LCK_MOTION_CTOR(cls) cls(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)

class LckModMMT2501 : public LckMotionSequence {
public:
    static constexpr uint32_t kTypeId = 501;
    LCK_MOTION_CTOR(LckModMMT2501);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix* matrix, float step) override;
    // The leaf's matrix times the accumulated end transforms.
    void OnApply(LckMatrix* matrix, float step) override;
    // 0 the frame a load starts at, 1 the speed.
    void OnParam(int32_t index, float value) override;
    void OnStep() override;

    float Frame() const { return m_frame; }
    const LckMatrix& Accumulated() const { return m_accumulated; }

private:
    // The next key loaded onto the model node; false when none was.
    bool Load();
    void Capture();

    const LckMotionPlayBlock* m_block;
    float m_param0 = 0.0f;
    float m_param1 = 0.0f;
    float m_frame = 0.0f;
    float m_end = 0.0f;
    int32_t m_loops = 0;
    float m_loopWait = 0.0f;
    float m_endWait = 0.0f;
    bool m_pending = false;
    LckMatrix m_accumulated;
    LckMatrix m_captured;
    LckElement* m_motion = nullptr;
};

class LckModMMTS500 : public LckMotionSequence {
public:
    static constexpr uint32_t kTypeId = 500;
    LCK_MOTION_CTOR(LckModMMTS500);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix* matrix, float step) override;
    // 0 reloads key v (within the list); 1 sets the frame and 2 the speed
    // to the 32 bits of v read as a float.
    void OnEvent(int32_t kind, uintptr_t v) override;

    float Frame() const { return m_frame; }
    int32_t LoopsLeft() const { return m_loops; }

private:
    // Loads the current key; false when it disabled the module.
    bool Load();
    // The key's frames of a resource of L frames, and its start offset.
    void StartFrames(float frames);

    const LckAnimSequenceBlock* m_block;
    const LckAnimSequenceKey* m_key = nullptr;
    float m_frame = 0.0f;
    float m_loopStart = 0.0f;
    float m_loopEnd = 0.0f;
    float m_speed = 0.0f;
    int32_t m_loops = 0;
    float m_loopWait = 0.0f;
    float m_endWait = 0.0f;
};

class LckModMBMT502 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 502;
    LCK_MOTION_CTOR(LckModMBMT502);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnApply(LckMatrix*, float) override {}

private:
    const LckFrameAdvanceBlock* m_block;
};

#undef LCK_MOTION_CTOR
