// The keyed rotation and scale modules over the shared key walk
// (lck_key_walk.h): goals eased from key to key (MRGO 28, MSGO 48), goals,
// durations and exponents drawn from ranges (MRGO 29, MSGO 49), and rates
// eased from key to key and integrated into the value, on a key clock of
// 1.0 per update (MSAG 30, MSAG 50). Family is LckRotationModule or
// LckScaleModule: its Goal, GoalOf, LerpGoal, Current and AddRate.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_vector.h"
#include "effects/modules/common/lck_key_walk.h"
#include "effects/modules/common/lck_random_draw.h"
#include "effects/modules/rotation/lck_rotation_blocks.h"
#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/runtime/curve/lck_curve.h"

inline LckVec3 LckKeyedTriple(const float v[3]) { return {v[0], v[1], v[2], 0.0f}; }

// The part the walks share: the checked block and keys, the clock read at
// OnBegin, and events that jump from where the module stands.
template <class Family, class Block, class Key>
class LckKeyedModule : public Family, public LckKeyWalk {
public:
    using Goal = typename Family::Goal;

    // Sets only the elapsed time from the clock the block names; the walk itself was already
    // started by the constructor through Start.
    void OnBegin(LckMatrix*, float) override {
        if (this->IsStopped()) return;
        SetElapsed(this->GetTime(m_block->timeKind));
        this->SetApplying(true);
    }
    void OnEvent(int32_t kind, uintptr_t argument) override {
        if (this->IsStopped()) return;
        // The argument is narrowed to 32 bits and sign-extended, so 0xFFFFFFFF arrives as -1. A
        // negative target means there is no jump to make.
        const int64_t target = JumpTarget(kind, int64_t(int32_t(uint32_t(argument))));
        if (target < 0) return;
        // Must come before JumpTo: selecting a key takes its starting point from the previous
        // target, so the present value has to be stored there first or the move would begin with a
        // leap.
        HoldHere();
        JumpTo(uint32_t(target));
    }

protected:
    LckKeyedModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                   bool applyWhileStopped)
        : Family(effect, emitter, slot, tag, applyWhileStopped),
          m_block(this->template CheckedBlock<Block>()) {
        if (m_block != nullptr) m_keys = this->CheckedKeys(m_block->keys, sizeof(Key));
        // Covers a missing block as well as an empty key list. The IsStopped tests in the other
        // methods are what keep them from reading a null m_block.
        if (m_keys.Count() == 0) this->Stop();
    }
    // After the family's start values are set.
    void Start() {
        // Called from the body of each derived constructor, not from this class's own. By then the
        // derived members have their initial values, and virtual calls reach the derived
        // SelectKey.
        if (!this->IsStopped()) StartWalk();
    }
    // The move to a jump target starts where the module stands.
    virtual void HoldHere() = 0;

    uint32_t KeyCount() const override { return m_keys.Count(); }
    // Before a key is selected m_key is null; the walk then sees no continuation here and -1 as
    // the jump index.
    bool KeyContinues() const override { return m_key != nullptr && m_key->continues != 0; }
    int32_t KeyJumpIndex() const override { return m_key != nullptr ? m_key->jump : -1; }

    const Block* m_block;
    LckModKeys m_keys;
    const Key* m_key = nullptr;
};

// MRGO 28, MSGO 48.
template <class Family>
class LckGoalWalkModule : public LckKeyedModule<Family, LckMtgoBlock, LckMtagKey> {
    using Base = LckKeyedModule<Family, LckMtgoBlock, LckMtagKey>;

public:
    using Goal = typename Family::Goal;

    void OnUpdate(LckMatrix*, float step) override {
        if (this->IsStopped()) return;
        // Advance comes first because it may move the walk to another key, which changes m_key,
        // m_from and m_to. The key is therefore read only afterwards.
        switch (this->Advance(LckKeyWalk::kStopWithoutTime, step)) {
            case LckKeyWalk::kStopped: this->Stop(); return;
            // Writes the goal itself, so the resting value is exact and does not depend on where
            // the last easing ended.
            case LckKeyWalk::kHolding: this->Current() = m_to; return;
            case LckKeyWalk::kMoving: break;
        }
        const LckMtagKey* key = this->m_key;
        // A key without duration has no span to ease over, so its goal applies at once.
        if (key->duration == 0.0f) {
            this->Current() = m_to;
            return;
        }
        const float e = LckEase(key->easeKind, this->Spent(key->duration), key->duration, key->easeIn, key->exponent);
        // Interpolates from the fixed m_from each time, not from the current value, so rounding
        // does not build up over a long key. Halfway with e = 0.5, a move from 0 to 16384 gives
        // 8192.
        Family::LerpGoal(&this->Current(), m_from, m_to, e);
    }

protected:
    // m_from and m_to both begin at start, so the first key selected eases away from the family's
    // start value.
    LckGoalWalkModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                      bool applyWhileStopped, const Goal& start)
        : Base(effect, emitter, slot, tag, applyWhileStopped), m_from(start), m_to(start) {
        this->Current() = start;
        this->Start();
    }
    LckKeyChoice SelectKey(uint32_t i) override {
        // The old goal becomes the new start, which chains the keys without a gap even if the last
        // update fell short of the goal.
        m_from = m_to;
        this->m_key = this->m_keys.template Key<LckMtagKey>(i);
        // The field named rate holds a goal here; LckRateWalkModule reads the same field of the
        // same key type as a rate.
        m_to = Family::GoalOf(LckKeyedTriple(this->m_key->rate));
        if (this->m_key->duration != 0.0f) return {this->m_key->duration, true};
        this->Current() = m_to;
        return {0.0f, false};
    }
    // The next SelectKey copies m_to into m_from, so storing the current value here makes the jump
    // start from it.
    void HoldHere() override { m_to = this->Current(); }

    Goal m_from, m_to;
};

// The rotation block has no uniform flag, so its three axes are drawn separately. A block type
// that has one brings its own overload, found through the argument type when the template is
// instantiated.
inline bool LckKeyedUniform(const LckRotRandomKeyedBlock&) { return false; }

// MRGO 29, MSGO 49: Block has keys, randomKind, timeKind (and for the scale
// a uniform flag, read through LckKeyedUniform).
template <class Family, class Block>
class LckRandomGoalWalkModule : public LckKeyedModule<Family, Block, LckRandomTripleKey> {
    using Base = LckKeyedModule<Family, Block, LckRandomTripleKey>;

public:
    using Goal = typename Family::Goal;

    void OnUpdate(LckMatrix*, float step) override {
        if (this->IsStopped()) return;
        // Kind 3 draws a fresh goal on each update after the first, unless the step is zero.
        // Passing false keeps m_duration, so the timing of the running key is not disturbed. The
        // returned choice is not needed, as the walk stays on the same key.
        if (this->m_block->randomKind == 3 && step != 0.0f && this->UpdatedOnce()) Draw(this->KeyIndex(), false);
        this->MarkUpdated();
        switch (this->Advance(LckKeyWalk::kStopWithoutTime, step)) {
            case LckKeyWalk::kStopped: this->Stop(); return;
            case LckKeyWalk::kHolding: this->Current() = m_to; return;
            case LckKeyWalk::kMoving: break;
        }
        // Tests the drawn duration, which can be zero even where the key's range reaches higher.
        if (m_duration == 0.0f) {
            this->Current() = m_to;
            return;
        }
        const LckRandomTripleKey* key = this->m_key;
        const float e = LckEase(key->easeKind, this->Spent(m_duration), m_duration, key->easeIn, m_exponent);
        Family::LerpGoal(&this->Current(), m_from, m_to, e);
    }

protected:
    LckRandomGoalWalkModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot,
                            uint32_t tag, const Goal& start)
        : Base(effect, emitter, slot, tag, false), m_from(start), m_to(start) {
        this->Current() = start;
        this->Start();
    }
    LckKeyChoice SelectKey(uint32_t i) override { return Draw(i, true); }
    void HoldHere() override { m_to = this->Current(); }

    // Key i made current with its goal and exponent (and duration) drawn.
    LckKeyChoice Draw(uint32_t i, bool withDuration) {
        const int32_t kind = this->m_block->randomKind;
        const int32_t seed = LckModRandomSeed(*this, kind);
        // This also happens on a kind 3 redraw within a key, so each new goal is approached from
        // the one drawn before it.
        m_from = m_to;
        const LckRandomTripleKey* key = this->m_keys.template Key<LckRandomTripleKey>(i);
        this->m_key = key;
        // Each quantity has its own draw number under one seed: 0 for the duration, 1 to 3 for the
        // axes, 4 for the exponent. Skipping the duration thus leaves the other numbers unchanged.
        if (withDuration) m_duration = LckModRandomDraw(kind, seed, 0, key->duration[0], key->duration[1]);
        float g[3];
        const bool uniform = LckKeyedUniform(*this->m_block);
        for (int32_t a = 0; a < 3; ++a) {
            // With the uniform flag y and z repeat the x draw, so the three factors stay equal.
            g[a] = uniform && a > 0 ? g[0] : LckModRandomDraw(kind, seed, 1 + a, key->goal[a][0], key->goal[a][1]);
        }
        m_to = Family::GoalOf({g[0], g[1], g[2], 0.0f});
        m_exponent = LckModRandomDraw(kind, seed, 4, key->exponent[0], key->exponent[1]);
        // Decided by the upper end of the range, not by the drawn value. When it is zero the goal
        // takes effect at once.
        if (key->duration[1] != 0.0f) return {m_duration, true};
        this->Current() = m_to;
        return {m_duration, false};
    }

    Goal m_from, m_to;
    float m_duration = 0.0f;
    float m_exponent = 0.0f;
};

// MSAG 30, MSAG 50.
template <class Family>
class LckRateWalkModule : public LckKeyedModule<Family, LckMtgoBlock, LckMtagKey> {
    using Base = LckKeyedModule<Family, LckMtgoBlock, LckMtagKey>;

public:
    void OnUpdate(LckMatrix*, float step) override {
        if (this->IsStopped()) return;
        // The key clock moves by 1.0 and ignores step, so key durations count in updates. The step
        // scales only what AddRate adds.
        const LckKeyWalk::Step walked = this->Advance(LckKeyWalk::kStopWhenBack, 1.0f);
        if (walked == LckKeyWalk::kStopped) {
            this->Stop();
            return;
        }
        const LckMtagKey* key = this->m_key;
        // While the walk holds, the last target rate stays in force and is still integrated below,
        // so the value goes on changing.
        if (walked == LckKeyWalk::kHolding || key->duration == 0.0f) {
            m_rate = m_toRate;
        } else {
            const float e = LckEase(key->easeKind, this->Spent(key->duration), key->duration, key->easeIn, key->exponent);
            LckVecLerp(&m_rate, &m_fromRate, &m_toRate, e);
        }
        this->AddRate(m_rate, step);
    }

protected:
    LckRateWalkModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                      const typename Family::Goal& startValue, const LckVec3& startRate)
        : Base(effect, emitter, slot, tag, false), m_fromRate(startRate), m_toRate(startRate) {
        this->Current() = startValue;
        this->Start();
    }
    // Same chaining as in LckGoalWalkModule, but between rates: a new key changes how fast the
    // value moves and does not touch the value itself.
    LckKeyChoice SelectKey(uint32_t i) override {
        m_fromRate = m_toRate;
        this->m_key = this->m_keys.template Key<LckMtagKey>(i);
        m_toRate = LckKeyedTriple(this->m_key->rate);
        if (this->m_key->duration != 0.0f) return {this->m_key->duration, true};
        m_rate = m_toRate;
        return {0.0f, false};
    }
    // The rate reached so far becomes the start of the next easing, so a jump causes no sudden
    // change of speed.
    void HoldHere() override { m_toRate = m_rate; }

    LckVec3 m_rate = {0.0f, 0.0f, 0.0f, 0.0f};
    LckVec3 m_fromRate, m_toRate;
};
