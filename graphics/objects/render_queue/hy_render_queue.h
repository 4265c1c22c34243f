// The render queue: orders the nodes of one draw-context execution by their
// priority group and depth and draws them in an opaque pass (front to back)
// and a translucent pass (back to front), applying each entry's attribute
// record, light set and uniforms through the executing draw context.
//
// One queue, the renderer registry's (see hy_effect_drawing.h). Main thread.
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"

class HyDrawContext;
struct HyRenderAttr;
struct HyLightSet;
struct HyUniformSlot;

struct HyRenderQueueEntry {
    LckNode* node;
    const HyRenderAttr* attr;
    const HyLightSet* light;
    const HyUniformSlot* uniforms;
    int32_t effectDraw;
    uint64_t key;         // priority << 40 | depth code
    uint64_t reverseKey;  // the same priority, the depth order reversed
    int32_t group;        // priority given at add + the node's draw order
    uint32_t done;        // bit 0 drawn in the opaque pass, bit 1 in the translucent
};

enum : uint32_t {
    HY_QUEUE_DONE_OPAQUE = 0x1,
    HY_QUEUE_DONE_TRANSLUCENT = 0x2,
};

// The 40-bit depth code: grows with the depth; depths up to 1 stay below
// those above 1.
uint64_t HyRenderQueueDepthCode(float depth);
// Priority (low 16 bits of the group) over the depth code, and its reverse.
uint64_t HyRenderQueueSortKey(int32_t group, float depth);
uint64_t HyRenderQueueReverseKey(int32_t group, float depth);

// Current state that the next adds copy.
void HyRenderQueueSetState(const HyRenderAttr* attr, const HyLightSet* light,
                           const HyUniformSlot* uniforms);
void HyRenderQueueSetContext(HyDrawContext* context);
void HyRenderQueueSetEffectDraw(int32_t flag);
HyDrawContext* HyRenderQueueGetContext();

// The number of the node draw in progress in a pass (counted across passes
// and frames, never 0), so a draw callback can tell whether it drew the draw
// before; 0 outside the passes.
uint32_t HyRenderQueueDrawNumber();
// 1 while a pass draws a node directly after the previous draw of the same
// pass with nothing applied between them (the same attribute record, light
// set and uniforms, no effect state, no depth clear): the GL state is as
// that draw left it. 0 outside the passes.
int HyRenderQueueSameStateAsPrevious();
// A packet callback that leaves drawing pending (to draw it with the next
// packets' as one) names how to finish it. The queue finishes it before it
// clears, applies or draws anything but a packet of the same callback with
// the same state records, and at the end of the pass.
void HyRenderQueueSetPending(void (*finish)(), void* ownerCallback);
void HyRenderQueueFinishPending();

class HyRenderQueue : public LckHeapObject {
public:
    explicit HyRenderQueue(int32_t capacity);
    ~HyRenderQueue() override;
    HyRenderQueue(const HyRenderQueue&) = delete;
    HyRenderQueue& operator=(const HyRenderQueue&) = delete;

    // Appends an entry with the current state; 1, or 0 for a null node, a
    // full queue or a queue without arrays. Keys A and B carry no order.
    int Add(LckNode* node, int32_t keyA, int32_t keyB, int32_t priority);
    int AddDefault(LckNode* node);
    // The same into the pending array, which joins at the next sort.
    int AddPending(LckNode* node, int32_t keyA, int32_t keyB, int32_t priority);
    int AddPendingDefault(LckNode* node);
    void ClearPending();

    // Computes the keys and orders both arrays; nothing without a camera.
    void Sort(const LckCamera* camera);
    // The two passes over the front-to-back (frontToBack != 0) or
    // back-to-front array; the value is not used.
    void DrawOpaque(float value, int32_t frontToBack);
    void DrawTranslucent(float value, int32_t frontToBack);
    void ClearDone(uint32_t bits);
    void Clear() { m_count = 0; }

    void SetDepthClear(int32_t on) { m_depthClear = on; }
    void SetDefaults(int32_t priority, int32_t keyA, int32_t keyB);

    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }
    int32_t PendingCount() const { return m_pendingCount; }
    const HyRenderQueueEntry* Entries() const { return m_entries; }
    // The sorted arrays (valid after Sort).
    HyRenderQueueEntry* const* FrontToBack() const { return m_frontToBack; }
    HyRenderQueueEntry* const* BackToFront() const { return m_backToFront; }

private:
    struct SortItem {
        uint64_t key;
        HyRenderQueueEntry* entry;
    };

    static int Append(HyRenderQueueEntry* array, int32_t* count, int32_t capacity, LckNode* node,
                      int32_t priority);
    void SortByKey(int32_t n);
    void DrawPass(int32_t frontToBack, int32_t translucent);

    int32_t m_capacity = 0;
    HyRenderQueueEntry* m_pending = nullptr;
    int32_t m_pendingCount = 0;
    HyRenderQueueEntry* m_entries = nullptr;
    int32_t m_count = 0;
    HyRenderQueueEntry** m_frontToBack = nullptr;
    HyRenderQueueEntry** m_backToFront = nullptr;
    SortItem* m_sortA = nullptr;  // radix sort work arrays
    SortItem* m_sortB = nullptr;
    int32_t m_depthClear = 0;
    int32_t m_defaultPriority = 127;
    int32_t m_defaultKeyA = 7;
    int32_t m_defaultKeyB = 2;
};
