// One float eased from key to key over the shared key walk (lck_key_walk.h):
// the colour channels of MMCG 204 and MCRG 205 and the keyed parameter
// drivers (SPGL 708, SPAG 709, SPRG 711). The fixed channel reads 28-byte
// keys; the random channel draws each key's duration, value and exponent
// from its ranges when the key is loaded.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_key_walk.h"

// Value, ease kind, duration (0 jumps), exponent, ease-in flag, continue
// flag (0 holds), key of an event of kind 0 (negative: none).
struct LckChannelKey {
    float value;
    int32_t easeKind;
    float duration;
    float exponent;
    int32_t easeIn;
    int32_t continues;
    int32_t jump;
};
static_assert(sizeof(LckChannelKey) == 28);

// Ranges (minimum, maximum) of the random keys; the drivers' keys add a jump
// index.
struct LckRandomChannelKey {
    float value[2];
    int32_t easeKind;
    float duration[2];
    float exponent[2];
    int32_t easeIn;
    int32_t continues;
};
static_assert(sizeof(LckRandomChannelKey) == 36);
struct LckRandomDriverKey {
    LckRandomChannelKey key;
    int32_t jump;
};
static_assert(sizeof(LckRandomDriverKey) == 40);

class LckEasedChannel : public LckKeyWalk {
public:
    // Target `start` before key 0, then key 0 loaded.
    void Start(const LckModKeys& keys, float start);
    // An empty list, or a walk that came back round without progress.
    bool Stopped() const { return m_stopped; }
    // Unconsumed time from the clock at OnBegin. With catchUp, when every
    // key continues and their time S is below the clock, S + fmod(clock, S).
    void Begin(float clock, bool catchUp);
    // Walks by the elapsed time and eases the value; kStopped once (and the
    // channel keeps its target value from then on).
    Step Update(float step, Rule rule);
    // Event kind 0 (the key's jump index) or 1 (index): the move to the key
    // starts from the current value. False when nothing jumped.
    bool Jump(int32_t kind, int64_t index);

    float value = 0.0f;

protected:
    uint32_t KeyCount() const override { return m_keys.Count(); }
    LckKeyChoice SelectKey(uint32_t i) override;
    bool KeyContinues() const override { return m_continues != 0; }
    int32_t KeyJumpIndex() const override { return m_jump; }
    // The longest time of key i (the catch-up's cycle) and its continue flag.
    virtual float KeyTime(uint32_t i, bool* continues) const;
    // Loads the current key's ease, duration, exponent, flags and target.
    virtual void Load(uint32_t i);

    LckModKeys m_keys;
    float m_from = 0.0f, m_to = 0.0f;
    int32_t m_easeKind = 0;
    float m_duration = 0.0f;
    float m_exponent = 0.0f;
    int32_t m_easeIn = 0;
    int32_t m_continues = 0;
    int32_t m_jump = -1;
    bool m_stopped = false;
};

// Keys of LckRandomChannelKey (jumpStride 0) or LckRandomDriverKey: seeds
// from the module's random kind and clock plus `offset` (the colour
// channel's index), consecutive for duration, value and exponent.
class LckRandomChannel : public LckEasedChannel {
public:
    void Bind(const LckModule* module, int32_t kind, int32_t offset, uint32_t keyBytes) {
        m_module = module;
        m_kind = kind;
        m_offset = offset;
        m_keyBytes = keyBytes;
    }
    // Random kind 3: the current key's value and exponent drawn anew.
    void Redraw();

protected:
    float KeyTime(uint32_t i, bool* continues) const override;
    void Load(uint32_t i) override;

private:
    const LckRandomChannelKey* RandomKey(uint32_t i) const;
    int32_t Seed() const;

    const LckModule* m_module = nullptr;
    int32_t m_kind = 0;
    int32_t m_offset = 0;
    uint32_t m_keyBytes = sizeof(LckRandomChannelKey);
};
