/*
 * Collects nodes, orders them by priority and view depth, and draws them in an opaque and a
 * translucent pass. Adding a node stamps its entry with the current attribute, light and uniform
 * records; Sort then computes the keys and fills two pointer arrays, one for each direction. The
 * passes walk only those arrays, so Sort must follow the last add and precede drawing. The current
 * records, the draw number and the pending callback are globals shared by all queues.
 */
#include "graphics/objects/render_queue/hy_render_queue.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/view/lck_clear_depth.h"
#include "effects/base/view/lck_view.h"
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/render_queue/hy_render_queue_state.h"

namespace {

constexpr uint32_t kArrayTag = 0x48525155;  // "HRQU"
constexpr int32_t kDigits = 7;               // keys hold 56 bits: 16 priority, 40 depth

struct CurrentState {
    const HyRenderAttr* attr = nullptr;
    const HyLightSet* light = nullptr;
    const HyUniformSlot* uniforms = nullptr;
    HyDrawContext* context = nullptr;
    int32_t effectDraw = 0;
};
CurrentState g_state;

// The draw in progress: its number and whether it follows the previous one
// with nothing applied between.
uint32_t g_drawNumber = 0;
bool g_inPass = false;
int g_sameState = 0;

// Drawing a callback left pending, and that callback.
void (*g_pendingFinish)() = nullptr;
void* g_pendingOwner = nullptr;

// A node that is not a draw packet never continues pending work; a packet does so only with the
// callback that left it.
bool ContinuesPending(const LckNode* node) {
    const auto* packet = dynamic_cast<const HyDrawPacket*>(node);
    return packet != nullptr && reinterpret_cast<void*>(packet->callback) == g_pendingOwner;
}

// Skips 0 on wrap-around, because HyRenderQueueDrawNumber answers 0 for "no pass running":
// 0xFFFFFFFF is followed by 1.
void NextDraw() {
    if (++g_drawNumber == 0) g_drawNumber = 1;
}

// Records are compared by address, so equal contents in two places count as different. An effect
// draw on either side also rules out a match.
bool SameRecords(const HyRenderQueueEntry& a, const HyRenderQueueEntry& b) {
    return a.attr == b.attr && a.light == b.light && a.uniforms == b.uniforms &&
           a.effectDraw == 0 && b.effectDraw == 0;
}

template <typename T>
T* HeapArray(int32_t count) {
    if (count <= 0) return nullptr;
    return static_cast<T*>(LckHeapAlloc(uint32_t(sizeof(T) * size_t(count)), kArrayTag));
}

void HeapRelease(void* block) {
    if (block != nullptr) LckHeapFree(block, kArrayTag);
}

}  // namespace

// Maps depth to 40 bits so that a greater depth never gets a smaller code. Values above 0 start at
// 2^39 and the rest lie below it; beyond 1 in either direction the reciprocal is used, which fits
// unlimited distances into the range. NaN counts as 0.
uint64_t HyRenderQueueDepthCode(float depth) {
    const double d = std::isnan(depth) ? 0.0 : double(depth);
    constexpr uint64_t kHalf = uint64_t(1) << 39;
    constexpr double kScale = double(1 << 27);
    // Depth 2 gives 2^39 + (2^27 - 1 - 2^26) * 4096. The factor 4096 keeps this branch above the
    // codes 0 to 4095 that the next one adds.
    if (d > 1.0) return kHalf + (134217727u - uint64_t(std::trunc(kScale / d))) * 4096u;
    if (d > 0.0) return kHalf + uint64_t(std::trunc(d * 4095.0));
    // Depth -0.5 gives (4095 - 2047) << 27, which is 2^38. Just above -1 the result is 1 << 27,
    // the same code that the last branch gives for -1, so the order holds across the join.
    if (d > -1.0) return (4095u - uint64_t(std::trunc(-d * 4095.0))) << 27;
    return uint64_t(std::trunc(kScale / -d));
}

// The depth code stays below 2^40, so the sum never carries into the priority. Only the low 16
// bits of the group count: -1 becomes 0xFFFF and sorts last.
uint64_t HyRenderQueueSortKey(int32_t group, float depth) {
    return (uint64_t(uint32_t(group) & 0xFFFFu) << 40) + HyRenderQueueDepthCode(depth);
}

// Subtracting from the 40-bit maximum turns the depth order round while the priority still
// ascends.
uint64_t HyRenderQueueReverseKey(int32_t group, float depth) {
    constexpr uint64_t kDepthMask = (uint64_t(1) << 40) - 1;
    return (uint64_t(uint32_t(group) & 0xFFFFu) << 40) + (kDepthMask - HyRenderQueueDepthCode(depth));
}

// Only the pointers are kept, and each later add copies them into its entry.
void HyRenderQueueSetState(const HyRenderAttr* attr, const HyLightSet* light,
                           const HyUniformSlot* uniforms) {
    g_state.attr = attr;
    g_state.light = light;
    g_state.uniforms = uniforms;
}

void HyRenderQueueSetContext(HyDrawContext* context) { g_state.context = context; }

void HyRenderQueueSetEffectDraw(int32_t flag) { g_state.effectDraw = flag; }

HyDrawContext* HyRenderQueueGetContext() { return g_state.context; }

uint32_t HyRenderQueueDrawNumber() { return g_inPass ? g_drawNumber : 0; }

int HyRenderQueueSameStateAsPrevious() { return g_sameState; }

// Replaces the stored pair without running an earlier finish.
void HyRenderQueueSetPending(void (*finish)(), void* ownerCallback) {
    g_pendingFinish = finish;
    g_pendingOwner = ownerCallback;
}

// The pair is cleared before the call, so a finish that comes back here does not run twice, and
// new pending work set by it is not lost.
void HyRenderQueueFinishPending() {
    void (*finish)() = g_pendingFinish;
    g_pendingFinish = nullptr;
    g_pendingOwner = nullptr;
    if (finish != nullptr) finish();
}

HyRenderQueue::HyRenderQueue(int32_t capacity) : m_capacity(capacity > 0 ? capacity : 0) {
    m_pending = HeapArray<HyRenderQueueEntry>(m_capacity);
    m_entries = HeapArray<HyRenderQueueEntry>(m_capacity);
    m_frontToBack = HeapArray<HyRenderQueueEntry*>(m_capacity);
    m_backToFront = HeapArray<HyRenderQueueEntry*>(m_capacity);
    m_sortA = HeapArray<SortItem>(m_capacity);
    m_sortB = HeapArray<SortItem>(m_capacity);
    // m_pending is absent from this test because Append itself refuses a null array.
    if (m_entries == nullptr || m_frontToBack == nullptr || m_backToFront == nullptr ||
        m_sortA == nullptr || m_sortB == nullptr) {
        m_capacity = 0;  // refuses every add
    }
}

HyRenderQueue::~HyRenderQueue() {
    HeapRelease(m_sortB);
    HeapRelease(m_sortA);
    HeapRelease(m_backToFront);
    HeapRelease(m_frontToBack);
    HeapRelease(m_entries);
    HeapRelease(m_pending);
}

// A null node, a null array or a full one is refused with 0 and leaves the count unchanged.
int HyRenderQueue::Append(HyRenderQueueEntry* array, int32_t* count, int32_t capacity,
                          LckNode* node, int32_t priority) {
    if (node == nullptr || array == nullptr || *count >= capacity) return 0;
    HyRenderQueueEntry& e = array[(*count)++];
    e.node = node;
    e.attr = g_state.attr;
    e.light = g_state.light;
    e.uniforms = g_state.uniforms;
    e.effectDraw = g_state.effectDraw;
    e.key = 0;
    e.reverseKey = 0;
    // The sum is fixed at the time of adding; a later change to the node's drawOrder does not move
    // the entry.
    e.group = priority + node->drawOrder;
    e.done = 0;
    return 1;
}

int HyRenderQueue::Add(LckNode* node, int32_t, int32_t, int32_t priority) {
    return Append(m_entries, &m_count, m_capacity, node, priority);
}

int HyRenderQueue::AddDefault(LckNode* node) {
    return Add(node, m_defaultKeyA, m_defaultKeyB, m_defaultPriority);
}

int HyRenderQueue::AddPending(LckNode* node, int32_t, int32_t, int32_t priority) {
    return Append(m_pending, &m_pendingCount, m_capacity, node, priority);
}

int HyRenderQueue::AddPendingDefault(LckNode* node) {
    return AddPending(node, m_defaultKeyA, m_defaultKeyB, m_defaultPriority);
}

void HyRenderQueue::ClearPending() { m_pendingCount = 0; }

void HyRenderQueue::SetDefaults(int32_t priority, int32_t keyA, int32_t keyB) {
    m_defaultPriority = priority;
    m_defaultKeyA = keyA & 0xF;
    m_defaultKeyB = keyB & 0xF;
}

// Lets entries be drawn again in the chosen passes without another Sort.
void HyRenderQueue::ClearDone(uint32_t bits) {
    for (int32_t i = 0; i < m_count; ++i) m_entries[i].done &= ~bits;
}

// Least-significant-digit radix sort of the entries by key into the
// front-to-back array: one counting pass for all seven byte digits, then one
// scatter per digit that is not the same for every entry, so sorted, equal
// and one-priority key sets cost a few linear passes.
void HyRenderQueue::SortByKey(int32_t n) {
    // The table is static, so two sorts must not overlap.
    static uint32_t counts[kDigits][256];
    std::memset(counts, 0, sizeof counts);
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t key = m_entries[i].key;
        m_sortA[i] = {key, &m_entries[i]};
        for (int32_t d = 0; d < kDigits; ++d) ++counts[d][(key >> (8 * d)) & 0xFF];
    }
    SortItem* from = m_sortA;
    SortItem* to = m_sortB;
    for (int32_t d = 0; d < kDigits; ++d) {
        uint32_t* c = counts[d];
        // If the first item's byte accounts for all n entries, this digit cannot change the order
        // and its scatter is skipped. The n == 0 test comes first because from[0] would hold
        // nothing valid.
        if (n == 0 || c[(from[0].key >> (8 * d)) & 0xFF] == uint32_t(n)) continue;
        uint32_t sum = 0;
        // Turns counts into start positions: counts 2, 0, 3 become 0, 2, 2.
        for (int b = 0; b < 256; ++b) {
            const uint32_t k = c[b];
            c[b] = sum;
            sum += k;
        }
        // Items are taken in their present order, which keeps the work of the lower digits and
        // leaves equal keys in the order of adding.
        for (int32_t i = 0; i < n; ++i) to[c[(from[i].key >> (8 * d)) & 0xFF]++] = from[i];
        // After the swap the newest order is in from, whether the number of scatters is odd or
        // even.
        SortItem* t = from;
        from = to;
        to = t;
    }
    for (int32_t i = 0; i < n; ++i) m_frontToBack[i] = from[i].entry;
}

void HyRenderQueue::Sort(const LckCamera* camera) {
    // With no capacity the arrays may be null.
    if (m_capacity == 0) return;
    // This path leaves done bits as they are and pending entries where they are.
    if (camera == nullptr) {
        // No keys: the passes draw in the order of adding (never through
        // entries left from an earlier execution).
        for (int32_t i = 0; i < m_count; ++i) m_frontToBack[i] = m_backToFront[i] = &m_entries[i];
        return;
    }
    for (int32_t i = 0; i < m_count; ++i) {
        HyRenderQueueEntry& e = m_entries[i];
        const float depth = e.node->GetViewDepth(camera);
        e.key = HyRenderQueueSortKey(e.group, depth);
        e.reverseKey = HyRenderQueueReverseKey(e.group, depth);
        e.done = 0;
    }
    int32_t moved = 0;
    // Pending entries join in the order of adding while there is room; those left over wait for
    // the next Sort with a camera.
    while (moved < m_pendingCount && m_count < m_capacity) {
        HyRenderQueueEntry& e = m_entries[m_count++];
        e = m_pending[moved++];
        const float depth = e.node->GetViewDepth(camera);
        e.key = HyRenderQueueSortKey(e.group, depth);
        e.reverseKey = HyRenderQueueReverseKey(e.group, depth);
        e.done = 0;
    }
    if (moved > 0) {
        // With 5 pending and room for 3, the last 2 move to the front. The ranges can overlap,
        // hence memmove.
        std::memmove(m_pending, m_pending + moved, sizeof(HyRenderQueueEntry) * size_t(m_pendingCount - moved));
        m_pendingCount -= moved;
    }
    SortByKey(m_count);
    // Within one priority the reverse key orders by depth the other way:
    // reverse each run of equal priority.
    int32_t start = 0;
    while (start < m_count) {
        const uint64_t priority = m_frontToBack[start]->key >> 40;
        int32_t end = start + 1;
        while (end < m_count && (m_frontToBack[end]->key >> 40) == priority) ++end;
        // A run at positions 4 to 6 is written as 6, 5, 4. Entries with equal keys are therefore
        // also reversed against the order of adding.
        for (int32_t i = 0; i < end - start; ++i) m_backToFront[start + i] = m_frontToBack[end - 1 - i];
        start = end;
    }
}

// Draws each entry that belongs to this pass and is not yet done in it, finishing pending work
// before the state changes under it.
void HyRenderQueue::DrawPass(int32_t frontToBack, int32_t translucent) {
    HyRenderQueueEntry* const* order = frontToBack != 0 ? m_frontToBack : m_backToFront;
    if (order == nullptr) return;
    const uint32_t doneBit = translucent != 0 ? HY_QUEUE_DONE_TRANSLUCENT : HY_QUEUE_DONE_OPAQUE;
    const uint8_t excluded = translucent != 0 ? 0x14 : 0x18;  // bits 2 or 3, and 4
    bool first = true;
    int32_t lastGroup = 0;
    const HyRenderQueueEntry* previous = nullptr;
    g_inPass = true;
    for (int32_t i = 0; i < m_count; ++i) {
        HyRenderQueueEntry* e = order[i];
        if (e == nullptr || e->node == nullptr || (e->done & doneBit) != 0) continue;
        const uint8_t cls = e->node->renderClass;
        const bool isTranslucent = (e->node->renderFlags & 0x08) != 0;
        if ((cls & excluded) != 0) continue;
        // Class bit 0 ties the node to a single pass, chosen by render flag 0x08.
        if ((cls & 0x01) != 0 && isTranslucent != (translucent != 0)) continue;
        bool both = false;
        // Class bit 1 with flag 0x20 draws both halves back to back in the one pass that flag 0x08
        // selects; without 0x20 the node takes a turn in each pass.
        if ((cls & 0x02) != 0 && (e->node->renderFlags & 0x20) != 0) {
            if (isTranslucent != (translucent != 0)) continue;
            both = true;
        }
        // Depth is cleared between priority groups, never before the first entry that is actually
        // drawn; skipped entries do not count.
        const bool clears = m_depthClear != 0 && !first && e->group != lastGroup;
        // Pending drawing relies on the state it was gathered under, so it must finish before a
        // depth clear or different records. It stays open only when the next packet has the same
        // records and callback.
        if (g_pendingFinish != nullptr &&
            (clears || previous == nullptr || !SameRecords(*previous, *e) || !ContinuesPending(e->node))) {
            HyRenderQueueFinishPending();
        }
        bool cleared = false;
        if (clears) {
            LckClearDepth();
            cleared = true;
        }
        first = false;
        lastGroup = e->group;
        HyRenderQueueApplyEntry(*e);
        // Set before Draw so that a callback can ask whether its state is still in place; a depth
        // clear counts as a change.
        g_sameState = previous != nullptr && !cleared && SameRecords(*previous, *e) ? 1 : 0;
        NextDraw();
        if (both) {
            e->node->Draw(1);
            // The second half follows its own first half with nothing applied between, so it
            // counts as the same state unless it is an effect draw. It still gets its own draw
            // number.
            g_sameState = e->effectDraw == 0 ? 1 : 0;
            NextDraw();
            e->node->Draw(2);
        } else {
            e->node->Draw(translucent != 0 ? 2 : 1);
        }
        e->done |= doneBit;
        previous = e;
    }
    // Work gathered by the last entries has no successor to trigger its finish, so it ends here
    // while the pass is still marked as running.
    HyRenderQueueFinishPending();
    g_sameState = 0;
    g_inPass = false;
}

void HyRenderQueue::DrawOpaque(float, int32_t frontToBack) { DrawPass(frontToBack, 0); }

void HyRenderQueue::DrawTranslucent(float, int32_t frontToBack) { DrawPass(frontToBack, 1); }
