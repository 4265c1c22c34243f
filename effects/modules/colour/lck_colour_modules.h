// Colour modules (200 to 207): one RGBA colour per frame combined into the
// leaf's render node, colour A (marking it changed for the frame) or colour
// B; and the model selection (230), which picks the resource a model leaf
// shows.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/colour/lck_colour_blocks.h"
#include "effects/modules/common/lck_eased_channel.h"

class LckColourModule : public LckModFrame {
public:
    void OnApply(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }

    const float* Colour() const { return m_colour; }

protected:
    LckColourModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag);
    // The block's target and operation (none: the module is stopped).
    void Use(const LckColourUse* use) { m_use = use; }
    void OnBegin(LckMatrix*, float) override {
        if (!IsStopped()) SetApplying(true);
    }
    bool UpdatedOnce() const { return (m_word & kUpdatedOnce) != 0; }
    void MarkUpdated() { m_word |= kUpdatedOnce; }

    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    static constexpr uint16_t kUpdatedOnce = 0x01;
    const LckColourUse* m_use = nullptr;
};

template <class Block>
class LckColourBlockModule : public LckColourModule {
protected:
    LckColourBlockModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag)
        : LckColourModule(effect, emitter, slot, tag), m_block(CheckedBlock<Block>()) {
        if (m_block != nullptr) Use(&m_block->use);
    }
    const Block* m_block;
};

#define LCK_COLOUR_CTOR(cls) cls(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)

class LckModMMCN200 : public LckColourBlockModule<LckColourConstBlock> {
public:
    static constexpr uint32_t kTypeId = 200;
    LCK_COLOUR_CTOR(LckModMMCN200);
    void OnBegin(LckMatrix* matrix, float step) override;
};

// The sine of 201 and 203: each channel half amplitude x (s + 1) + trough.
struct LckColourWave {
    float rate = 0.0f;
    float trough[4] = {};
    float half[4] = {};
    float phase = 0.0f;
    void Set(float period, const float crest[4], const float troughs[4], float phaseDegrees);
    void Value(float out[4], float t) const;
};

class LckModMMCS201 : public LckColourBlockModule<LckColourSineBlock> {
public:
    static constexpr uint32_t kTypeId = 201;
    LCK_COLOUR_CTOR(LckModMMCS201);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    LckColourWave m_wave;
};

class LckModMCRN202 : public LckColourBlockModule<LckColourRandomBlock> {
public:
    static constexpr uint32_t kTypeId = 202;
    LCK_COLOUR_CTOR(LckModMCRN202);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
};

class LckModMCRS203 : public LckColourBlockModule<LckColourRandomSineBlock> {
public:
    static constexpr uint32_t kTypeId = 203;
    LCK_COLOUR_CTOR(LckModMCRS203);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    LckColourWave m_wave;
};

// 204 and 205: four eased channels (Channel LckEasedChannel or
// LckRandomChannel); the colour is their values.
template <class Block, class Channel>
class LckColourKeyedModule : public LckColourBlockModule<Block> {
public:
    void OnBegin(LckMatrix* matrix, float step) override {
        if (this->IsStopped()) return;
        for (Channel& c : m_channels) c.Begin(this->GetTime(int32_t(this->m_block->timeKind)), false);
        LckColourModule::OnBegin(matrix, step);
    }

protected:
    using LckColourBlockModule<Block>::LckColourBlockModule;
    // Keys of the record size; stopped when any list is empty.
    void StartChannels(uint32_t keyBytes) {
        if (this->IsStopped()) return;
        LckModKeys keys[4];
        for (int32_t i = 0; i < 4; ++i) {
            keys[i] = this->CheckedKeys(this->m_block->keys[i], keyBytes);
            if (keys[i].Count() == 0) this->Stop();
        }
        if (this->IsStopped()) return;
        for (int32_t i = 0; i < 4; ++i) m_channels[i].Start(keys[i], 1.0f);
        for (int32_t i = 0; i < 4; ++i) this->m_colour[i] = m_channels[i].value;
    }
    void UpdateChannels(float step) {
        for (int32_t i = 0; i < 4; ++i) {
            m_channels[i].Update(step, LckKeyWalk::kStopWithoutTime);
            this->m_colour[i] = m_channels[i].value;
        }
    }
    Channel m_channels[4];
};

class LckModMMCG204 : public LckColourKeyedModule<LckColourKeyedBlock, LckEasedChannel> {
public:
    static constexpr uint32_t kTypeId = 204;
    LCK_COLOUR_CTOR(LckModMMCG204);
    void OnUpdate(LckMatrix* matrix, float step) override;
    // Kind 0 each flagged channel to its key's jump index, kind 1 to the
    // index in bits 16 to 31; bits 0 to 3 of the word flag R, G, B, A.
    void OnEvent(int32_t kind, uintptr_t word) override;
};

class LckModMCRG205 : public LckColourKeyedModule<LckColourRandomKeyedBlock, LckRandomChannel> {
public:
    static constexpr uint32_t kTypeId = 205;
    LCK_COLOUR_CTOR(LckModMCRG205);
    void OnUpdate(LckMatrix* matrix, float step) override;
};

// 206 and 207: a value (camera distance, view angle) through the key table.
class LckColourTableModule : public LckColourModule {
protected:
    using LckColourModule::LckColourModule;
    void Look(float x);
    LckModKeys m_keys;
};

class LckModMCCD206 : public LckColourTableModule {
public:
    static constexpr uint32_t kTypeId = 206;
    LCK_COLOUR_CTOR(LckModMCCD206);
    void OnUpdate(LckMatrix* matrix, float step) override;
};

class LckModMCCD207 : public LckColourTableModule {
public:
    static constexpr uint32_t kTypeId = 207;
    LCK_COLOUR_CTOR(LckModMCCD207);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckColourAngleBlock* m_block;
    float m_direction[3] = {0.0f, 0.0f, 1.0f};
};

class LckModMMDS230 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 230;
    LCK_COLOUR_CTOR(LckModMMDS230);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    // The first value is the index (0 when outside the list).
    void OnEvent(int32_t index, uintptr_t word) override;

    int32_t Selected() const { return m_selected; }

private:
    // Fetches resource `index` and hands it to the node when it changed;
    // an index outside the list stops the module.
    void Show(int32_t index);
    int32_t Pick() const;

    const LckModelSelectBlock* m_block;
    LckElement* m_shown = nullptr;
    int32_t m_count = 0;
    int32_t m_selected = 0;
    float m_timer = 0.0f;
};

#undef LCK_COLOUR_CTOR
