// Translation modules: constant offsets, rates and accelerations, random
// spreads of each, sine swings (types 0-7), and the camera-attached box
// (type 810001). Each computes a vector in its update and applies it to the
// leaf matrix by its block's space kind right after.
#include <cstdint>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/common/lck_random_draw.h"
#include "effects/modules/translation/lck_translation_blocks.h"

namespace {

LckVec3 TranslationVec(const float v[3]) { return {v[0], v[1], v[2], 0.0f}; }

// The value vector applied by the block's space kind. Space kinds 5 and 6
// take the draw phase instead, whose hook moves nothing.
class TranslationLaw : public LckModFrame {
public:
    // Shared by the derived classes: each fills m_value in its update, and the hooks here apply
    // it. MTNO0 alone replaces both apply hooks.
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    void OnApply(LckMatrix* matrix, float) override {
        if (IsApplying() && !IsStopped() && !DrawPhaseKind()) ApplyTransform(matrix, m_space, &m_value);
    }
    void OnDrawApply(LckMatrix* matrix, float) override {
        if (IsApplying() && !IsStopped()) LckNop(matrix, m_space, &m_value, m_drawParam);
    }

protected:
    // drawBit: the mode-word bit that marks a draw-phase space kind.
    TranslationLaw(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s, uint32_t tag, uint16_t drawBit)
        : LckModFrame(e, m, s, tag), m_drawBit(drawBit) {}

    // The derived constructors call this only with a valid block. Without one, the space stays 0
    // and the draw bit clear.
    void SetSpace(int32_t space, int32_t drawParam) {
        m_space = space;
        m_drawParam = drawParam;
        if (space == 5 || space == 6) {
            m_state |= LCK_MODULE_DRAWS;
            m_word |= m_drawBit;
        }
    }
    bool DrawPhaseKind() const { return (m_word & m_drawBit) != 0; }

    LckVec3 m_value{};
    int32_t m_space = 0;
    int32_t m_drawParam = 0;

private:
    // Differs by class because the mode word is shared: the random classes use bit 0 for the first
    // update, so their draw bit is 0x02. With a shared bit, the first update would switch OnApply
    // off.
    uint16_t m_drawBit;
};

class LckModMTNO0 final : public TranslationLaw {
public:
    static constexpr uint32_t kTypeId = 0;
    LckModMTNO0(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s)
        : TranslationLaw(e, m, s, PlMakeTag("MTNO"), 0x01), m_block(CheckedBlock<LckMtnoBlock>()) {
        if (m_block != nullptr) SetSpace(m_block->space, m_block->drawParam);
    }
    // A null block leaves the applying flag off, and both apply hooks test that flag before they
    // read the block.
    void OnBegin(LckMatrix*, float) override { SetApplying(m_block != nullptr); }
    // Along the matrix's own axes whatever the space kind; scaled by a step
    // other than exactly 1.
    void OnApply(LckMatrix* matrix, float step) override {
        if (!IsApplying() || IsStopped() || DrawPhaseKind()) return;
        LckVec3 v = TranslationVec(m_block->offset);
        // An offset of (0, 2, 0) with a step of 0.5 moves the leaf by (0, 1, 0).
        if (step != 1.0f) v.Scale(step);
        LckMtxTranslate(matrix, &v, nullptr);
    }
    void OnDrawApply(LckMatrix* matrix, float step) override {
        if (!IsApplying() || IsStopped()) return;
        LckVec3 v = TranslationVec(m_block->offset);
        v.Scale(step);
        LckNop(matrix, m_space, &v, m_drawParam);
    }

private:
    const LckMtnoBlock* m_block;
};

// value = rate x T, or acceleration x T^2 / 2.
template <bool Acceleration>
class TranslationOfTime : public TranslationLaw {
public:
    void OnBegin(LckMatrix*, float) override {
        if (m_block == nullptr) return;
        // The base vector is kept apart from m_value, which is scaled afresh in each update.
        m_vector = TranslationVec(m_block->vector);
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float) override {
        if (m_block == nullptr) return;
        const float t = GetTime(m_block->timeKind);
        m_value = m_vector;
        // With a vector of 3 and T = 4, the rate form gives 12 and the acceleration form 3 x 16 x
        // 0.5 = 24. The value is computed from T each time, so nothing accumulates and the step is
        // not used.
        m_value.Scale(Acceleration ? t * t * 0.5f : t);
    }

protected:
    TranslationOfTime(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s, uint32_t tag)
        : TranslationLaw(e, m, s, tag, 0x01), m_block(CheckedBlock<LckMtadBlock>()) {
        if (m_block != nullptr) SetSpace(m_block->space, m_block->drawParam);
    }

private:
    const LckMtadBlock* m_block;
    LckVec3 m_vector{};
};

class LckModMTAD1 final : public TranslationOfTime<false> {
public:
    static constexpr uint32_t kTypeId = 1;
    LckModMTAD1(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : TranslationOfTime(e, m, s, PlMakeTag("MTAD")) {}
};

class LckModMTAX2 final : public TranslationOfTime<true> {
public:
    static constexpr uint32_t kTypeId = 2;
    LckModMTAX2(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : TranslationOfTime(e, m, s, PlMakeTag("MTAX")) {}
};

// The random classes: mode bit 0 marks the first update done, bit 1 a
// draw-phase space kind. Random kind 3 draws again in every update after
// the first whose step is not 0.
template <class Block>
class RandomTranslation : public TranslationLaw {
protected:
    RandomTranslation(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s, uint32_t tag)
        : TranslationLaw(e, m, s, tag, 0x02), m_block(CheckedBlock<Block>()) {
        if (m_block != nullptr) SetSpace(m_block->space, m_block->drawParam);
    }
    bool Updated() const { return (m_word & 0x01) != 0; }
    void MarkUpdated() { m_word |= 0x01; }
    // Reads the block without a test, so callers check it for null first. A step of 0 keeps the
    // last draw.
    bool Redraws(float step) const { return m_block->randomKind == 3 && Updated() && step != 0.0f; }
    // A vector of the block's ranges with seed offsets 0, 1, 2.
    void DrawVector(LckVec3* out) const {
        const int32_t kind = m_block->randomKind, seed = LckModRandomSeed(*this, kind);
        float v[3];  // x, y, z in turn: kinds 2 and 3 draw from one sequence
        for (int32_t k = 0; k < 3; ++k) v[k] = LckModRandomDraw(kind, seed, k, m_block->min[k], m_block->max[k]);
        out->SetXyz(v[0], v[1], v[2]);
    }

    const Block* m_block;
};

class LckModTRNO3 final : public RandomTranslation<LckTrnoBlock> {
public:
    static constexpr uint32_t kTypeId = 3;
    LckModTRNO3(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : RandomTranslation(e, m, s, PlMakeTag("TRNO")) {}
    void OnBegin(LckMatrix*, float) override {
        // Nothing is drawn and the applying flag stays off without a block, so the apply hooks
        // pass the module by.
        if (m_block == nullptr) return;
        DrawVector(&m_offset);
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float step) override {
        if (m_block == nullptr) return;
        if (Redraws(step)) DrawVector(&m_offset);
        // Replaces the value instead of adding to it: an offset of 4 with a step of 0.5 gives 2 in
        // each such update, until a redraw changes the offset.
        m_value = m_offset;
        m_value.Scale(step);
        MarkUpdated();
    }

private:
    LckVec3 m_offset{};
};

class LckModTRAD4 final : public RandomTranslation<LckTradBlock> {
public:
    static constexpr uint32_t kTypeId = 4;
    LckModTRAD4(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : RandomTranslation(e, m, s, PlMakeTag("TRAD")) {}
    void OnBegin(LckMatrix*, float) override {
        if (m_block == nullptr) return;
        // The starting value is rate x T, so a module that begins at T = 3 with a rate of 2 starts
        // at 6.
        DrawVector(&m_rate);
        m_value = m_rate;
        m_value.Scale(GetTime(m_block->timeKind));
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float step) override {
        if (m_block == nullptr) return;
        // The first update adds nothing, since OnBegin has already placed the value. With a rate
        // of 2, a start at T = 0 and steps of 1, the updates give 0, 2, 4.
        if (Updated()) {
            if (Redraws(step)) DrawVector(&m_rate);
            // Summed step by step, so that a redrawn rate changes only the motion still to come
            // and not the path already covered.
            m_value.AddXyz(m_rate.x * step, m_rate.y * step, m_rate.z * step);
        }
        MarkUpdated();
    }

private:
    LckVec3 m_rate{};
};

// Adds, one update late, the exact displacement of the interval just stepped.
class LckModTRAX5 final : public RandomTranslation<LckTradBlock> {
public:
    static constexpr uint32_t kTypeId = 5;
    LckModTRAX5(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : RandomTranslation(e, m, s, PlMakeTag("TRAX")) {}
    void OnBegin(LckMatrix*, float) override {
        if (m_block == nullptr) return;
        DrawVector(&m_acceleration);
        // For time kind 0 the value starts at zero; other kinds start with the displacement
        // already due at their current time.
        if (m_block->timeKind != 0) {
            const float t = GetTime(m_block->timeKind);
            m_value = m_acceleration;
            m_value.Scale(t * t * 0.5f);
        }
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float step) override {
        if (m_block == nullptr) return;
        if (Updated()) {
            // A new acceleration affects only the displacement computed below. The one added next
            // still belongs to the interval already stepped.
            if (Redraws(step)) DrawVector(&m_acceleration);
            m_value.Add(m_displacement);
        }
        // The displacement over t to t + step is a x ((t + step)^2 - t^2) / 2. With a = 2, steps
        // of 1 and updates at t = 0, 1, 2, it is 1, 3, 5 and the value 0, 1, 4, which matches a x
        // t^2 / 2 at each update.
        const float t = GetTime(m_block->timeKind), later = t + step;
        m_displacement = m_acceleration;
        m_displacement.Scale((later * later - t * t) * 0.5f);
        MarkUpdated();
    }

private:
    LckVec3 m_displacement{};
    LckVec3 m_acceleration{};
};

class LckModMTSI6 final : public TranslationLaw {
public:
    static constexpr uint32_t kTypeId = 6;
    LckModMTSI6(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s)
        : TranslationLaw(e, m, s, PlMakeTag("MTSI"), 0x01), m_block(CheckedBlock<LckMtsiBlock>()) {
        if (m_block != nullptr) SetSpace(m_block->space, m_block->drawParam);
    }
    void OnBegin(LckMatrix*, float) override {
        if (m_block == nullptr) return;
        const LckMtsiBlock& b = *m_block;
        // The wave is set up once from the fixed bounds and period; the phase is passed separately
        // at each evaluation.
        m_wave.Set(b.period, {b.x1, b.y1, b.z1, 0.0f}, {b.x2, b.y2, b.z2, 0.0f});
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float) override {
        // Depends on the time alone, so uneven steps do not make the swing drift.
        if (m_block != nullptr) m_wave.Value(&m_value, GetTime(m_block->timeKind), m_block->phase);
    }

private:
    const LckMtsiBlock* m_block;
    LckModWave m_wave;
};

class LckModTRSI7 final : public RandomTranslation<LckTrsiBlock> {
public:
    static constexpr uint32_t kTypeId = 7;
    LckModTRSI7(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : RandomTranslation(e, m, s, PlMakeTag("TRSI")) {}
    void OnBegin(LckMatrix*, float) override {
        if (m_block == nullptr) return;
        // The draw has to come first, because Compute reads the wave and phase it sets. The value
        // is then ready before the first update.
        DrawWave();
        Compute();
        SetApplying(true);
    }
    void OnUpdate(LckMatrix*, float step) override {
        if (m_block == nullptr) return;
        // The first update leaves the value from OnBegin as it is; later ones draw again if due
        // and then evaluate.
        if (Updated()) {
            if (Redraws(step)) DrawWave();
            Compute();
        }
        MarkUpdated();
    }

private:
    // Period and phase with seed offsets 0 and 7, bound 2 with 1-3, bound 1
    // with 4-6.
    void DrawWave() {
        const LckTrsiBlock& b = *m_block;
        const int32_t kind = b.randomKind, seed = LckModRandomSeed(*this, kind);
        // The first argument is the seed offset. Kinds that draw from one sequence depend on the
        // order of the calls instead, so reordering the lines below would change their results.
        auto draw = [&](int32_t k, const float range[2]) { return LckModRandomDraw(kind, seed, k, range[0], range[1]); };
        const float period = draw(0, b.period);
        m_phase = draw(7, b.phase);
        // A braced list is evaluated from left to right, which fixes the order x, y, z.
        const LckVec3 bound2 = {draw(1, b.x2), draw(2, b.y2), draw(3, b.z2), 0.0f};
        const LckVec3 bound1 = {draw(4, b.x1), draw(5, b.y1), draw(6, b.z1), 0.0f};
        m_wave.Set(period, bound1, bound2);
    }
    // Evaluates the whole wave at the current time, so a redraw can make the value jump to the new
    // wave.
    void Compute() { m_wave.Value(&m_value, GetTime(m_block->timeKind), m_phase); }

    LckModWave m_wave;
    float m_phase = 0.0f;
};

// Wraps the leaf into a box of the block's size centred `distance` in front
// of the current camera, re-entering at the opposite face.
class LckModTRSR810001 final : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 810001;
    LckModTRSR810001(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s)
        : LckModFrame(e, m, s, PlMakeTag("TRSR")), m_block(CheckedBlock<LckTrsrBlock>()) {}
    // Writes the matrix directly in the update, with no stored value and no apply hook. Without a
    // current camera the leaf stays where it is.
    void OnUpdate(LckMatrix* matrix, float) override {
        LckCamera* camera = LckCurrentCamera();
        if (IsStopped() || m_block == nullptr || camera == nullptr) return;
        LckVec3 eye, target, direction;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        LckVecSub(&direction, &target, &eye);
        direction.Normalize();
        LckVec3 centre = direction;
        // With the eye at the origin, the target at (0, 0, 50) and a distance of 20, the centre is
        // (0, 0, 20). Only the direction to the target counts, not how far away it is.
        centre.Scale(float(m_block->distance));
        centre.Add(eye);
        // The wrapping works on the position relative to the box centre, along the world axes; the
        // box does not turn with the camera.
        float r[3] = {matrix->m[12] - centre.x, matrix->m[13] - centre.y, matrix->m[14] - centre.z};
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t n = m_block->size[axis];
            // An axis of size 0 or less is not wrapped, which also keeps the remainder below from
            // dividing by zero.
            if (n <= 0) continue;
            // The remainder needs integers, so the fraction is split off and added back. Both
            // parts carry the sign of the position.
            const int32_t i = LckTruncToInt(r[axis]);
            const float f = r[axis] - float(i);
            const int32_t m = i % n;
            // The remainder keeps the sign of i, hence the two cases. With n = 10, 12.25 gives m =
            // 2 and becomes -2.75, while -12.25 gives m = -2 and becomes 2.75. For an odd size, n
            // / 2 drops the half.
            r[axis] = m > 0 ? float(m - n / 2) + f : float(m + n / 2) + f;
        }
        // Adds the centre back, since r is relative to it. An unwrapped axis gets its old
        // coordinate again, apart from rounding.
        const LckVec3 position = {centre.x + r[0], centre.y + r[1], centre.z + r[2], 1.0f};
        LckMtxSetTranslation(matrix, &position);
    }

private:
    const LckTrsrBlock* m_block;
};

}  // namespace

LCK_MODULE_ENTRY_DEFINE(LckModMTNO0)
LCK_MODULE_ENTRY_DEFINE(LckModMTAD1)
LCK_MODULE_ENTRY_DEFINE(LckModMTAX2)
LCK_MODULE_ENTRY_DEFINE(LckModTRNO3)
LCK_MODULE_ENTRY_DEFINE(LckModTRAD4)
LCK_MODULE_ENTRY_DEFINE(LckModTRAX5)
LCK_MODULE_ENTRY_DEFINE(LckModMTSI6)
LCK_MODULE_ENTRY_DEFINE(LckModTRSI7)
LCK_MODULE_ENTRY_DEFINE(LckModTRSR810001)
