// Keyed translation modules: goal points reached one after another with
// easing (type 8; type 11 with drawn goals, durations and exponents), keyed
// rates integrated into an offset (type 10) and a Kochanek-Bartels curve
// through keyed points (type 9).
#include <cstdint>
#include <memory>
#include <new>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/node/lck_node.h"
#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_key_walk.h"
#include "effects/modules/common/lck_random_draw.h"
#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/runtime/curve/lck_curve.h"
#include "effects/runtime/curve/lck_spline.h"
#include "effects/runtime/data/lck_data_set.h"

namespace {

LckVec3 KeyVec(float x, float y, float z) { return {x, y, z, 0.0f}; }

// Takes the low 32 bits as a signed number before widening, so 0xFFFFFFFF arrives as -1 and not as
// 4294967295.
int64_t KeyEventArgument(uintptr_t value) { return int64_t(int32_t(uint32_t(value))); }

// The goal walk of types 8 and 11 over keys of type Key: from the point
// where the leaf stands to each key's goal, resolved in the key's space.
template <class Block, class Key>
class GoalPointWalk : public LckModFrame, protected LckKeyWalk {
public:
    // Sets the key clock from the block's time kind. m_block needs no null test here, because a
    // null block leaves the key list empty and Start then stops the module.
    void OnBegin(LckMatrix*, float) override {
        if (IsStopped()) return;
        SetElapsed(GetTime(m_block->timeKind));
        SetApplying(true);
    }
    void OnUpdate(LckMatrix* matrix, float step) override {
        if (IsStopped()) return;
        // Must come before Advance and the easing, so that a goal drawn again by type 11 already
        // counts in this update.
        BeforeWalk(step);
        switch (Advance(kStopWithoutTime, step)) {
            case kStopped: Stop(); return;
            // The goal is resolved again in each update while holding, so a goal relative to the
            // leaf or to a node follows the current matrix.
            case kHolding: ResolveTo(&m_value, matrix); return;
            case kMoving: break;
        }
        LckVec3 to;
        ResolveTo(&to, matrix);
        // A key without duration takes the goal directly and never reaches LckEase with a duration
        // of 0.
        if (m_duration == 0.0f) {
            m_value = to;
            return;
        }
        // Start and goal must be in the same space before they are blended; the start may come
        // from a key of another space.
        LckVec3 from;
        FromInKeySpace(&from, matrix);
        const float t = LckEase(m_key->easeKind, Spent(m_duration), m_duration, m_key->easeIn, m_exponent);
        LckVecLerp(&m_value, &from, &to, t);
    }
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    void OnApply(LckMatrix* matrix, float) override {
        if (!IsApplying() || IsStopped()) return;
        // In space 0 the value is an offset, so it is added along the leaf's axes. In other spaces
        // it is a resolved position and replaces the translation.
        if (m_key->space != 0) {
            LckMtxSetTranslation(matrix, &m_value);
        } else {
            LckMtxTranslate(matrix, &m_value, nullptr);
        }
    }
    void OnEvent(int32_t kind, uintptr_t argument) override {
        if (IsStopped()) return;
        const int64_t target = JumpTarget(kind, KeyEventArgument(argument));
        // A negative target means that this event causes no jump, and the walk goes on
        // undisturbed.
        if (target < 0) return;
        // Leave turns m_to into the next start. Putting the current value there makes the new key
        // begin where the leaf is now: interrupted at 5 on the way from 0 to 10, the walk goes on
        // from 5 and not from 10.
        m_to = m_value;
        JumpTo(uint32_t(target));
    }

protected:
    GoalPointWalk(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s, uint32_t tag)
        : LckModFrame(e, m, s, tag), m_block(CheckedBlock<Block>()) {
        if (m_block != nullptr) m_keys = CheckedKeys(m_block->keys, sizeof(Key));
    }
    // The constructor's last step, once the class's own fields are set.
    void Start() {
        // Called from the derived constructors, because virtual calls made while the base is being
        // constructed would not reach their SelectKey.
        if (m_keys.Count() == 0) {
            Stop();
            return;
        }
        StartWalk();
    }
    // Hook run in each update before the clock advances. It does nothing unless a class overrides
    // it, as type 11 does to draw again.
    virtual void BeforeWalk(float) {}

    uint32_t KeyCount() const override { return m_keys.Count(); }
    bool KeyContinues() const override { return m_key->continues != 0; }
    int32_t KeyJumpIndex() const override { return m_key->jump; }

    // The shared part of a selection: the old goal becomes the start, in
    // the space of the key it belonged to.
    void Leave() {
        // Has to run before m_key is replaced, since it reads the old key's space. At the first
        // selection m_key is null and m_to is zero, so the walk starts from a zero offset in the
        // leaf's own space, which is the leaf itself.
        m_from = m_to;
        if (m_key != nullptr) m_fromLocal = m_key->space == 0;
    }

    const Block* m_block;
    LckModKeys m_keys;
    const Key* m_key = nullptr;
    // The value in the current key's space: an offset for space 0, otherwise a position.
    LckVec3 m_value{};
    LckVec3 m_from{};
    // The goal as the key gives it, unresolved. ResolveTo works on a copy, so this field can be
    // resolved afresh with the next matrix.
    LckVec3 m_to{};
    // Whether m_from is measured along the leaf's axes; starts true for the zero offset used by
    // the first key.
    bool m_fromLocal = true;
    float m_duration = 0.0f;
    float m_exponent = 0.0f;

private:
    void FromInKeySpace(LckVec3* out, const LckMatrix* m) const {
        const bool keyLocal = m_key->space == 0;
        // A local start goes through the leaf matrix: with an unrotated leaf at (5, 0, 0), a start
        // of (0, 0, 0) becomes (5, 0, 0).
        if (m_fromLocal && !keyLocal) {
            LckVecTransform(out, m, &m_from);
        } else if (!m_fromLocal && keyLocal) {
            // The opposite case needs the inverse: for the same leaf, a start of (7, 0, 0) becomes
            // the offset (2, 0, 0).
            LckMatrix inverse;
            LckMtxInverse(&inverse, m);
            LckVecTransform(out, &inverse, &m_from);
        } else {
            *out = m_from;
        }
    }
    // Spaces 0 and 1 as they stand; 2 from the leaf's position; -1 through
    // the attachment source's node; any other space, or -1 without a
    // source, leaves the goal as it stands.
    void ResolveTo(LckVec3* out, const LckMatrix* m) const {
        *out = m_to;
        // With the leaf at (5, 1, 0), a goal of (0, 2, 0) resolves to (5, 3, 0), without regard to
        // the leaf's rotation.
        if (m_key->space == 2) {
            LckVec3 position;
            LckMtxGetTranslation(&position, m);
            out->Add(position);
        } else if (m_key->space == -1 && m_emitter != nullptr && m_emitter->attachSource != nullptr) {
            const LckEmitterRecord* emitter = m_dataSet != nullptr ? m_dataSet->SelectedEmitter() : nullptr;
            // Attach kind 1 builds the node's matrix on the effect's world matrix; other kinds, or
            // a missing record or effect, use the leaf matrix.
            const LckMatrix* base =
                emitter != nullptr && emitter->attachKind == 1 && m_effect != nullptr ? &m_effect->world : m;
            LckMatrix node;
            LckMtxIdentity(&node);
            m_emitter->attachSource->GetNodeMatrixMul(&node, base, m_key->node);
            LckVecTransform(out, &node, &m_to);
        }
    }
};

class LckModMTGO8 final : public GoalPointWalk<LckMtgoBlock, LckMtgoKey> {
public:
    static constexpr uint32_t kTypeId = 8;
    LckModMTGO8(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : GoalPointWalk(e, m, s, PlMakeTag("MTGO")) {
        Start();
    }

private:
    LckKeyChoice SelectKey(uint32_t i) override {
        // Comes first, while m_key and m_to still describe the key being left.
        Leave();
        m_key = m_keys.Key<LckMtgoKey>(i);
        m_duration = m_key->duration;
        m_exponent = m_key->exponent;
        m_to = KeyVec(m_key->goal[0], m_key->goal[1], m_key->goal[2]);
        if (m_duration == 0.0f) m_value = m_to;
        // The second value tells the walk whether this key takes any time.
        return {m_duration, m_duration != 0.0f};
    }
};

class LckModMTGO11 final : public GoalPointWalk<LckMtgoRandomBlock, LckMtgoRandomKey> {
public:
    static constexpr uint32_t kTypeId = 11;
    LckModMTGO11(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s)
        : GoalPointWalk(e, m, s, PlMakeTag("MTGO")) {
        Start();
    }

private:
    // Random kind 3 draws the current key again, its duration kept, in
    // every update after the first whose step is not 0.
    void BeforeWalk(float step) override {
        // Bit 0 of the mode word records that one update has passed, so the goal drawn at
        // selection is used at least once.
        if (m_block->randomKind == 3 && step != 0.0f && (m_word & 0x01) != 0) Draw(KeyIndex(), false);
        m_word |= 0x01;
    }
    LckKeyChoice SelectKey(uint32_t i) override { return Draw(i, true); }

    // Also runs for a redraw within a key. Leave is called then too, so the previously drawn goal
    // becomes the start, while duration and clock stay as they were.
    LckKeyChoice Draw(uint32_t i, bool withDuration) {
        const int32_t kind = m_block->randomKind, seed = LckModRandomSeed(*this, kind);
        Leave();
        m_key = m_keys.Key<LckMtgoRandomKey>(i);
        const LckMtgoRandomKey& k = *m_key;
        if (withDuration) m_duration = LckModRandomDraw(kind, seed, 0, k.duration[0], k.duration[1]);
        // x and y are drawn in statements of their own because the order in which function
        // arguments are evaluated is not fixed, and the draw order matters for kinds that share
        // one sequence.
        const float x = LckModRandomDraw(kind, seed, 1, k.x[0], k.x[1]);
        const float y = LckModRandomDraw(kind, seed, 2, k.y[0], k.y[1]);
        m_to = KeyVec(x, y, LckModRandomDraw(kind, seed, 3, k.z[0], k.z[1]));
        m_exponent = LckModRandomDraw(kind, seed, 4, k.exponent[0], k.exponent[1]);
        // Looks at the upper bound and not at the drawn duration. A range of 0 to 10 counts as
        // timed even if 0 is drawn; OnUpdate then jumps to the goal.
        const bool timed = k.duration[1] != 0.0f;
        if (!timed) m_value = m_to;
        return {withDuration ? m_duration : Remaining(), timed};
    }
};

// Rates reached one after another with easing on a key clock of one unit an
// update; the eased rate times the step is added to the offset.
class LckModMTAG10 final : public LckModFrame, protected LckKeyWalk {
public:
    static constexpr uint32_t kTypeId = 10;
    LckModMTAG10(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s)
        : LckModFrame(e, m, s, PlMakeTag("MTAG")), m_block(CheckedBlock<LckMtgoBlock>()) {
        if (m_block != nullptr) m_keys = CheckedKeys(m_block->keys, sizeof(LckMtagKey));
        // Also covers a null block, whose key list stays empty. StartWalk may be called right here
        // because the class is final and its own overrides are already in force.
        if (m_keys.Count() == 0) {
            Stop();
            return;
        }
        StartWalk();
    }
    void OnBegin(LckMatrix*, float) override {
        if (IsStopped()) return;
        SetElapsed(GetTime(m_block->timeKind));
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float step) override {
        if (IsStopped()) return;
        // The key clock gets 1 whatever the step, so a step of 0 still moves the walk through its
        // keys, though the offset does not change.
        switch (Advance(kStopWhenBack, 1.0f)) {
            case kStopped: Stop(); return;
            // While holding, the key's full rate keeps applying, so the offset goes on growing.
            case kHolding: m_rate = Rate(*m_key); break;
            case kMoving:
                if (m_key->duration == 0.0f) {
                    m_rate = m_toRate;
                } else {
                    const float t = LckEase(m_key->easeKind, Spent(m_key->duration), m_key->duration, m_key->easeIn,
                                            m_key->exponent);
                    LckVecLerp(&m_rate, &m_fromRate, &m_toRate, t);
                }
                break;
        }
        // The offset is a running sum: a rate of 2 with a step of 0.5 adds 1 in this update. A
        // change of key alters only later growth.
        m_offset.AddXyz(m_rate.x * step, m_rate.y * step, m_rate.z * step);
    }
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    void OnApply(LckMatrix* matrix, float) override {
        if (IsApplying() && !IsStopped()) LckMtxTranslate(matrix, &m_offset, nullptr);
    }
    void OnEvent(int32_t kind, uintptr_t argument) override {
        if (IsStopped()) return;
        const int64_t target = JumpTarget(kind, KeyEventArgument(argument));
        if (target < 0) return;
        // SelectKey copies m_toRate into m_fromRate, so the easing to the new key starts at the
        // rate in force now.
        m_toRate = m_rate;
        JumpTo(uint32_t(target));
    }

private:
    static LckVec3 Rate(const LckMtagKey& k) { return KeyVec(k.rate[0], k.rate[1], k.rate[2]); }

    uint32_t KeyCount() const override { return m_keys.Count(); }
    bool KeyContinues() const override { return m_key->continues != 0; }
    int32_t KeyJumpIndex() const override { return m_key->jump; }
    LckKeyChoice SelectKey(uint32_t i) override {
        // Must precede the new m_toRate. For the first key it copies zero, so a timed first key
        // eases up from rest.
        m_fromRate = m_toRate;
        m_key = m_keys.Key<LckMtagKey>(i);
        m_toRate = Rate(*m_key);
        if (m_key->duration == 0.0f) m_rate = m_toRate;
        return {m_key->duration, m_key->duration != 0.0f};
    }

    const LckMtgoBlock* m_block;
    LckModKeys m_keys;
    const LckMtagKey* m_key = nullptr;
    LckVec3 m_offset{};
    LckVec3 m_rate{};
    LckVec3 m_fromRate{};
    LckVec3 m_toRate{};
};

// A curve through the keyed points at running sums of the key times.
class LckModMTSP9 final : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 9;
    LckModMTSP9(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s)
        : LckModFrame(e, m, s, PlMakeTag("MTSP")), m_block(CheckedBlock<LckMtspBlock>()) {
        if (m_block != nullptr) m_keys = CheckedKeys(m_block->keys, sizeof(LckMtspKey));
        // A curve needs two points at least; a null block ends here too, with no keys.
        if (m_keys.Count() < 2) {
            Stop();
            return;
        }
        const int32_t curve = m_block->curve;
        // Curves 5 and 6 belong to the draw phase: the state flag announces it, and the mode bit
        // keeps OnApply from moving the leaf.
        if (curve == 5 || curve == 6) {
            m_state |= LCK_MODULE_DRAWS;
            m_word |= 0x01;
        }
        m_space = curve == -1 ? 0 : curve == 0 ? 2 : curve;
    }
    void OnBegin(LckMatrix*, float) override {
        if (IsStopped()) return;
        const uint32_t count = m_keys.Count();
        // The nothrow form returns null when memory runs out, which stops the module instead of
        // throwing. The array lives only until this method returns.
        std::unique_ptr<LckPathKey[]> keys(::new (std::nothrow) LckPathKey[count]);
        if (keys == nullptr) {
            Stop();
            return;
        }
        float time = 0.0f;
        for (uint32_t i = 0; i < count; ++i) {
            const LckMtspKey& k = *m_keys.Key<LckMtspKey>(i);
            // Key times are intervals: 0, 10 and 5 place the points at 0, 10 and 15.
            time += k.time;
            LckPathKey::Set(&keys[i], time, k.point[0], k.point[1], k.point[2], k.tension, k.continuity, k.bias,
                            k.easeIn, k.easeOut);
        }
        if (m_path.SetKeys(keys.get(), int32_t(count)) == 0) {
            Stop();
            return;
        }
        // Set only once the path has accepted its keys, so the apply hooks never use a curve that
        // failed to build.
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float) override {
        // Evaluated from the time itself and not summed over steps, so the step length has no
        // influence on the path.
        if (!IsStopped()) m_path.Evaluate(GetTime(m_block->timeKind), &m_value.x, &m_value.y, &m_value.z);
    }
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    void OnApply(LckMatrix* matrix, float) override {
        if (IsApplying() && !IsStopped() && (m_word & 0x01) == 0) ApplyTransform(matrix, m_space, &m_value);
    }
    void OnDrawApply(LckMatrix* matrix, float) override {
        if (IsApplying() && !IsStopped()) LckNop(matrix, m_space, &m_value, m_block->drawParam);
    }

private:
    LckPath m_path;
    const LckMtspBlock* m_block;
    LckModKeys m_keys;
    LckVec3 m_value{};
    int32_t m_space = 0;
};

}  // namespace

LCK_MODULE_ENTRY_DEFINE(LckModMTGO8)
LCK_MODULE_ENTRY_DEFINE(LckModMTSP9)
LCK_MODULE_ENTRY_DEFINE(LckModMTAG10)
LCK_MODULE_ENTRY_DEFINE(LckModMTGO11)
