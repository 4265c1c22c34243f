// What 500 and 501 share: the key choice, the blend, the callback.
#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "effects/modules/common/lck_random_draw.h"
#include "effects/modules/motion/lck_motion_modules.h"
#include "effects/runtime/curve/lck_rand_table.h"
#include "effects/runtime/data/lck_data_set.h"

// Chooses keys, looks up resources, runs blends and calls the effect back for the two key-list
// modules. Bind must come first, because the other key methods read the choice and key list it
// stores. A load then goes through NextKey, ListResource and perhaps StartBlend, and RunBlend is
// called once per update. The derived classes raise m_loads, on which NextKey relies to recognise
// the first load.
void LckMotionSequence::Bind(const LckMotionChoice* choice, const LckDataPtr& keys, uint32_t keyBytes,
                             uint32_t callback, const uint32_t* callbackValues) {
    m_choice = choice;
    m_keys = CheckedKeys(keys, keyBytes);
    m_repeats = choice->repeat;
    m_callback = callback;
    m_callbackValues = callbackValues;
    if (m_keys.Count() == 0) Stop();
}

LckNode* LckMotionSequence::Node() const { return Slot() != nullptr ? Slot()->renderer : nullptr; }

// The remainder needs a non-empty list, which Bind ensures by stopping the module when there are
// no keys.
uint32_t LckMotionSequence::RandomIndex() const {
    const uint32_t count = m_keys.Count();
    switch (m_choice->randomKind) {
        case 0:
        case 1: return LckRandByte(LckModRandomSeed(*this, int32_t(m_choice->randomKind))) % count;
        case 2: return uint32_t(LckRandInt(int32_t(count)));
        default: return m_index;
    }
}

// With 3 keys and repeat 1, mode 0 gives 0, 1, 2, 0, 1, 2, then calls back, finishes and returns
// false.
bool LckMotionSequence::NextKey() {
    switch (m_choice->mode) {
        case 0:
            if (m_loads == 0) {
                m_index = 0;
                return true;
            }
            if (++m_index < m_keys.Count()) return true;
            if (m_repeats == 0) {
                Callback();
                Finish();
                return false;
            }
            m_index = 0;
            // A negative count is left alone and so does not reach the zero that ends the list.
            if (m_repeats > 0) --m_repeats;
            return true;
        case 1: m_index = RandomIndex(); return true;
        case 2:
            if (m_loads == 0) m_index = RandomIndex();
            return true;
        default: return true;
    }
}

void LckMotionSequence::Callback() const {
    const LckEffectContext* effect = EffectContext();
    if (m_callback != 0 && effect != nullptr && effect->callback != nullptr) {
        effect->callback(3, float(GetLocalTime()), m_callbackValues[0], m_callbackValues[1]);
    }
}

// Looks up in two steps: entry n of the list holds a resource number, which the data set resolves.
// Null covers a missing list, an n outside it and an unusable number.
LckElement* LckMotionSequence::ListResource(uint32_t list, int32_t n, bool* inside) const {
    const LckResourceList* l = Slot() != nullptr && Slot()->lists != nullptr ? &Slot()->lists[list] : nullptr;
    *inside = l != nullptr && n >= 0 && uint32_t(n) < l->count;
    if (!*inside || DataSet() == nullptr) return nullptr;
    const uint32_t* index = l->entries.At<uint32_t>(uint32_t(n));
    return index != nullptr && *index <= uint32_t(INT32_MAX) ? DataSet()->GetResource(int32_t(*index)) : nullptr;
}

// A refused rate leaves a running blend as it is; an accepted one restarts from weight 0.
void LckMotionSequence::StartBlend(float source, float rate) {
    if (!(rate > 0.0f)) return;
    m_word |= kBlending;
    m_blendWeight = 0.0f;
    m_blendSource = source;
    m_blendRate = rate;
}

void LckMotionSequence::RunBlend(float step) {
    LckNode* node = Node();
    if ((m_word & kBlending) == 0 || node == nullptr) return;
    node->renderFlags |= LCK_NODE_MOTION_BLEND;
    // The weight is applied before it grows. Rate 0.25 and step 1 show 0, 0.25, 0.5, 0.75 and 1,
    // and the fifth update then clears the flag.
    node->SetBlend(m_blendSource, m_blendWeight);
    m_blendWeight += m_blendRate * step;
    if (m_blendWeight > 1.0f) {
        node->renderFlags &= ~LCK_NODE_MOTION_BLEND;
        m_word &= uint16_t(~kBlending);
    }
}
