// Spawning: when a depth spawns a batch, how large it is, and the new
// leaves' place in their chain.
#include "effects/base/maths/lck_number.h"
#include "effects/base/view/lck_view_cull.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/emitter/lck_emitter.h"
#include "effects/runtime/leaf/lck_leaf.h"

namespace {

constexpr int32_t kMaxBatch = 0xFFFF;  // batch facts are 16-bit

// Whole leaves of a size: at least 0, at most a batch.
int32_t Leaves(float size) {
    const float whole = LckTrunc(size);
    // The negated test also sends NaN to 0. The upper limit is applied before the cast, because
    // converting a float outside the int32_t range is undefined.
    if (!(whole > 0.0f)) return 0;
    return whole >= float(kMaxBatch) ? kMaxBatch : int32_t(whole);
}

// low + trunc(spread(high + 1 - low)), or low alone for a negative high.
int32_t Drawn(float low, float high) {
    if (high < 0.0f) return Leaves(low);
    // The + 1 lets the truncated draw reach high: for 2 to 5 a spread of 4 is asked, and a draw of
    // 3.7 becomes 3 and gives 5.
    return Leaves(low + LckTrunc(LckRandSpread(high + 1.0f - low)));
}

}  // namespace

// The first batch needs only spawnStart; interval, duration and the spawning switch do not hold it
// back. A tree parent brings its own time, accumulator and once-only state, so each parent spawns
// on its own clock.
bool LckEmitter::SpawnTest(uint32_t depth, const LckLeafRecord* record, LckLeaf* parent) {
    const bool tree = parent != nullptr;
    const float t = tree ? parent->time : m_context.time;
    if (t < record->spawnStart) return false;
    if (tree) {
        if ((parent->State() & LCK_LEAF_STATE_SPAWNED_CHILDREN) == 0) {
            parent->SetState(LCK_LEAF_STATE_SPAWNED_CHILDREN);
            return true;
        }
    } else if (m_spawnedOnce[depth] == 0) {
        m_spawnedOnce[depth] = 1;
        return true;
    }
    const float interval = record->interval;
    if (!(interval > 0.0f)) return false;
    float& accumulator = tree ? parent->accumulator : m_accumulators[depth];
    if (accumulator < interval) return false;
    // The remainder carries over but missed intervals do not: 7 accumulated at an interval of 3
    // gives one batch and leaves 1. Reducing before the checks below keeps time spent with
    // spawning off from piling up.
    accumulator = LckFmod(accumulator, interval);
    if ((m_state & LCK_EMITTER_STATE_SPAWNING) == 0) return false;
    if (record->duration >= 0.0f && t - record->spawnStart >= record->duration) return false;
    return LckRandSpread(1.0f) < record->chance;
}

// Inside the band, which is in squared distance, chance and batch limits blend linearly towards
// the far values. With a band of 100 to 300 and a squared distance of 200, f is 0.5: chances of 80
// and 20 give 50, and batch minimums of 10 and 4 give 7. A result of 0 still uses up the depth's
// first batch.
int32_t LckEmitter::BatchSize(const LckLeafRecord* r) const {
    if (r->bandNear >= 0.0f && r->bandFar >= 0.0f) {
        const float d = LckCameraDistanceSq(&m_context.matrix);
        if (d > r->bandFar) {
            if (LckRandSpread(100.0f) > r->farChance) return 0;
            return Drawn(r->farBatchMin, r->farBatchMax);
        }
        if (d >= r->bandNear) {
            const float span = r->bandFar - r->bandNear;
            // Equal band limits would otherwise divide by zero.
            const float f = span > 0.0f ? (d - r->bandNear) / span : 0.0f;
            if (LckRandSpread(100.0f) > r->chance - (r->chance - r->farChance) * f) return 0;
            const float low = r->batchMin - (r->batchMin - r->farBatchMin) * f;
            if (r->farBatchMax < 0.0f) return Leaves(low);
            const float high = r->batchMax - (r->batchMax - r->farBatchMax) * f;
            return Leaves(low + LckTrunc(LckRandSpread(1.0f - low + high)));
        }
    }
    if (LckRandSpread(100.0f) > r->chance) return 0;
    return Drawn(r->batchMin, r->batchMax);
}

void LckEmitter::Spawn(uint32_t depth, LckLeaf* parent, LckLeaf** head) {
    if (depth >= m_depths) return;
    const LckLeafRecord* record = SelectDepth(depth);
    if (record == nullptr) return;
    const bool tree = (m_record->flags & LCK_EMITTER_TREE) != 0;
    if (SpawnTest(depth, record, parent)) {
        if ((record->flags & LCK_LEAF_REPORT) != 0 && m_effect->callback != nullptr) {
            m_effect->callback(2, m_context.time, record->callbackValue1, record->callbackValue2);
            // The callback may leave another record selected, and the leaf constructor below reads
            // the selected one.
            SelectDepth(depth);
        }
        const int32_t size = BatchSize(record);
        LckLeaf* tail = *head;
        while (tail != nullptr && tail->next != nullptr) tail = tail->next;
        for (int32_t i = 0; i < size; ++i) {
            const Control& control = m_controls[depth];
            const LckSpawnFacts facts = {uint16_t(size), uint16_t(i), int32_t(depth), control.resourceA,
                                         control.resourceB};
            auto* leaf = new LckLeaf(m_effect, &m_context, facts);
            // A refused leaf leaves the heap as it was, so every later leaf
            // of the batch would be refused as well: they are skipped at
            // once, with the heap's one message.
            if (leaf == nullptr) break;
            // Gives leaves born after a group switch the switched group too, after their
            // constructor has made the default modules.
            if (record->id == m_controls[0].key) leaf->SelectGroup(int32_t(m_controls[0].value));
            leaf->prev = tail;
            leaf->parent = parent;
            if (tail != nullptr) {
                tail->next = leaf;
            } else {
                *head = leaf;
            }
            tail = leaf;
            // Attached to the first leaf of its attach depth (a depth outside
            // the emitter attaches nothing).
            if ((record->flags & LCK_LEAF_ATTACHED) != 0 && !tree && record->rendererKind != 0 &&
                record->attachDepth < m_depths && m_chains[record->attachDepth] != nullptr) {
                leaf->attached = m_chains[record->attachDepth];
                ++m_attachedCount;
            }
        }
    }
    // Runs even when this depth spawned nothing, since older leaves may be due to spawn children.
    // The depth check at the top ends the recursion.
    if (tree) {
        for (LckLeaf* leaf = *head; leaf != nullptr; leaf = leaf->next) Spawn(depth + 1, leaf, &leaf->firstChild);
    }
}

void LckEmitter::SpawnAll() {
    if ((m_record->flags & LCK_EMITTER_TREE) != 0) {
        Spawn(0, nullptr, &m_chains[0]);
        return;
    }
    for (uint32_t d = 0; d < m_depths; ++d) Spawn(d, nullptr, &m_chains[d]);
}
