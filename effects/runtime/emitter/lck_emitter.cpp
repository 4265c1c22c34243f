/*
 * Holds one emitter's leaves and per-depth state, and carries out the effect's requests on them.
 * Each depth has a doubly linked chain of leaves, and a leaf can have a chain of children, so tree
 * walks recurse through firstChild. The per-depth tables are allocated together in the constructor
 * and freed together by Finish. Leaves go either all at once through DeleteChain or, as they die,
 * through RemoveDead. Records are reached through the data set's selection, so the caller must
 * have this emitter selected first.
 */
#include "effects/runtime/emitter/lck_emitter.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/util/lck_memory.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "framework/core/object.h"

namespace {

// The zero fill is the starting state: empty chains, and depths that count as not yet spawned. No
// constructors run, so T must be a type for which zero bytes are a valid value.
template <class T>
T* NewTable(uint32_t count) {
    auto* table = static_cast<T*>(LckHeapAlloc(uint32_t(sizeof(T) * count), 0));
    if (table != nullptr) LckMemSet(table, 0, sizeof(T) * count);
    return table;
}

template <class T>
void FreeTable(T*& table) {
    if (table != nullptr) LckHeapFree(table, 0);
    table = nullptr;
}

}  // namespace

LckEmitter::LckEmitter(LckEffectContext* effect, LckEmitter* const* slots, uint32_t slotCount,
                       const LckMatrix* spawn)
    : m_effect(effect), m_dataSet(effect != nullptr ? effect->dataSet : nullptr),
      m_record(m_dataSet != nullptr ? m_dataSet->SelectedEmitter() : nullptr), m_slots(slots),
      m_slotCount(slots != nullptr ? slotCount : 0) {
    m_tag = PlMakeTag("LKBR");
    m_flags = 0;
    if (spawn != nullptr) {
        LckMtxCopy(&m_spawnMatrix, spawn);
        m_state |= LCK_EMITTER_STATE_SPAWN_MATRIX;
    } else {
        LckMtxIdentity(&m_spawnMatrix);
    }
    // A null effect ends up here too, since it leaves no data set and so no record; the read of
    // effect->owner further down depends on that.
    if (m_record == nullptr) {
        m_flags |= LCK_OBJECT_FAILED;
        return;
    }
    m_depths = m_record->leafCount;
    m_context.repeat = m_record->repeat;
    m_context.flag004 = (m_record->flags & LCK_EMITTER_FLAG_004) != 0 ? 1 : 0;
    m_context.flag200 = (m_record->flags & LCK_EMITTER_FLAG_200) != 0 ? 1 : 0;
    m_context.ownerWord = m_record->ownerWord;
    m_context.attachSource = effect->owner;
    if (m_depths == 0) return;
    // Each table only while the heap has given every one before it.
    m_chains = NewTable<LckLeaf*>(m_depths);
    if (m_chains != nullptr) m_accumulators = NewTable<float>(m_depths);
    if (m_accumulators != nullptr) m_spawnedOnce = NewTable<int32_t>(m_depths);
    if (m_spawnedOnce != nullptr) m_controls = NewTable<Control>(m_depths);
    // All tables or none: the other methods test one table pointer and rely on the rest being
    // there.
    if (m_chains == nullptr || m_accumulators == nullptr || m_spawnedOnce == nullptr || m_controls == nullptr) {
        FreeTables();
        m_flags |= LCK_OBJECT_FAILED;
    }
}

LckEmitter::~LckEmitter() { Finish(); }

void LckEmitter::FreeTables() {
    if (m_context.drawList != nullptr) LckHeapFree(m_context.drawList, 0);
    m_context.drawList = nullptr;
    FreeTable(m_accumulators);
    FreeTable(m_spawnedOnce);
    FreeTable(m_chains);
    FreeTable(m_controls);
}

// The emitter stays in its slot after this, marked ended, so that Respawn can still read its
// record, repeat count and spawn matrix. The first test lets the destructor follow an explicit
// end.
void LckEmitter::Finish() {
    if (IsEnded()) return;
    if (m_chains != nullptr) {
        // Must come before the chains are deleted: links may hand this matrix to their targets,
        // which then start where the first leaf was. Without a leaf at depth 0 the matrix from
        // construction stays.
        if (m_record->linkCount > 0 && m_chains[0] != nullptr) LckMtxCopy(&m_spawnMatrix, &m_chains[0]->world);
        for (uint32_t d = 0; d < m_depths; ++d) {
            DeleteChain(m_chains[d]);
            m_chains[d] = nullptr;
        }
    }
    m_attachedCount = 0;
    FreeTables();
    m_flags |= LCK_OBJECT_ENDED;
}

// Children are deleted before their parent, and next is read before the leaf is gone. Recursion
// goes as deep as the tree, not as long as the chain.
void LckEmitter::DeleteChain(LckLeaf* chain) {
    while (chain != nullptr) {
        LckLeaf* next = chain->next;
        DeleteChain(chain->firstChild);
        delete chain;
        chain = next;
    }
}

// SelectLeaf is given only a depth, so the answer is right only while this emitter is the one
// selected in the data set.
const LckLeafRecord* LckEmitter::SelectDepth(uint32_t depth) const {
    if (m_dataSet == nullptr || depth >= m_depths || m_dataSet->SelectLeaf(depth) == 0) return nullptr;
    return m_dataSet->SelectedLeaf();
}

LckLeaf* LckEmitter::FirstLeaf(uint32_t depth) const {
    return m_chains != nullptr && depth < m_depths ? m_chains[depth] : nullptr;
}

int32_t LckEmitter::HasLeaves() const {
    for (uint32_t d = 0; m_chains != nullptr && d < m_depths; ++d) {
        if (m_chains[d] != nullptr) return 1;
    }
    return 0;
}

// Finish frees the table, so an ended emitter answers 0 even if some depth never spawned.
int32_t LckEmitter::HasUnspawnedDepth() const {
    for (uint32_t d = 0; m_spawnedOnce != nullptr && d < m_depths; ++d) {
        if (m_spawnedOnce[d] == 0) return 1;
    }
    return 0;
}

const LckMatrix* LckEmitter::GetFirstLeafMatrix() const {
    const LckLeaf* leaf = FirstLeaf(0);
    return leaf != nullptr ? &leaf->world : nullptr;
}

LckNode* LckEmitter::GetFirstRenderer() const {
    const LckLeaf* leaf = FirstLeaf(0);
    return leaf != nullptr ? leaf->Renderer() : nullptr;
}

void LckEmitter::EnableSpawning(bool on) {
    m_state = on ? m_state | LCK_EMITTER_STATE_SPAWNING : m_state & ~LCK_EMITTER_STATE_SPAWNING;
}

void LckEmitter::Pause(bool on) {
    m_flags = on ? uint16_t(m_flags | LCK_EMITTER_PAUSED) : uint16_t(m_flags & ~LCK_EMITTER_PAUSED);
}

// Only stores the request, on each depth whose record has the leaf id; no leaf is touched in this
// call. A second request for the same depth replaces the first.
void LckEmitter::SetGroupSwitch(uint32_t leafId, uint32_t groupKey) {
    if (IsFailed() || m_controls == nullptr) return;
    for (uint32_t d = 0; d < m_depths; ++d) {
        const LckLeafRecord* record = SelectDepth(d);
        if (record == nullptr || record->id != leafId) continue;
        m_controls[d].flags |= 0x01;
        m_controls[d].key = leafId;
        m_controls[d].value = groupKey;
    }
}

namespace {

void SendToChain(LckLeaf* chain, uint32_t key, int32_t value1, uintptr_t value2) {
    for (LckLeaf* leaf = chain; leaf != nullptr; leaf = leaf->next) {
        // Children get the event before their parent. The handler must not delete the leaf it runs
        // on, because next is read afterwards.
        SendToChain(leaf->firstChild, key, value1, value2);
        leaf->DispatchEvent(key, value1, value2);
    }
}

}  // namespace

void LckEmitter::SendEvent(uint32_t key, int32_t value1, uintptr_t value2) {
    for (uint32_t d = 0; m_chains != nullptr && d < m_depths; ++d) SendToChain(m_chains[d], key, value1, value2);
}

void LckEmitter::ReapplyResources(LckLeaf* chain, uint32_t depth, uint32_t wanted) {
    for (LckLeaf* leaf = chain; leaf != nullptr; leaf = leaf->next) {
        if (depth == wanted) {
            leaf->SetResources(m_controls[wanted].resourceA, m_controls[wanted].resourceB);
        } else {
            // Each level down adds one to the depth, so a chain that starts at depth d reaches the
            // wanted leaves after wanted - d levels.
            ReapplyResources(leaf->firstChild, depth + 1, wanted);
        }
    }
}

void LckEmitter::SetResourceA(uint32_t depth, int32_t index) {
    if (IsFailed() || m_controls == nullptr || depth >= m_depths) return;
    // Kept in eight bits, so the index has to lie between -128 and 127.
    m_controls[depth].resourceA = int8_t(index);
    // Leaves of a depth can sit in its own chain or below leaves of earlier ones. For depth 2,
    // chain 0 is searched two levels down, chain 1 one level down, and chain 2 directly.
    for (uint32_t d = 0; d <= depth; ++d) ReapplyResources(m_chains[d], d, depth);
}

void LckEmitter::SetResourceB(uint32_t depth, int32_t index) {
    if (IsFailed() || m_controls == nullptr || depth >= m_depths) return;
    m_controls[depth].resourceB = int8_t(index);
    // SetResources takes both choices, so the stored A is applied again along with the new B.
    for (uint32_t d = 0; d <= depth; ++d) ReapplyResources(m_chains[d], d, depth);
}

void LckEmitter::MarkLeafRecords() {
    for (uint32_t d = 0; m_chains != nullptr && d < m_depths; ++d) {
        // The flag goes into the leaf record itself, reached through the first leaf in the chain,
        // so it is not private to this emitter. A depth whose chain is empty is passed over.
        if (m_chains[d] != nullptr) const_cast<LckLeafRecord*>(m_chains[d]->Record())->flags |= LCK_LEAF_MARKED;
    }
}

void LckEmitter::UnmarkLeafRecords() {
    for (uint32_t d = 0; m_chains != nullptr && d < m_depths; ++d) {
        if (m_chains[d] != nullptr) const_cast<LckLeafRecord*>(m_chains[d]->Record())->flags &= ~LCK_LEAF_MARKED;
    }
}

// Takes the leaf out without deleting it. Clearing its attachment here keeps m_attachedCount equal
// to the leaves still attached, and the removed mark is what RemoveDead later looks for in leaves
// attached to this one.
void LckEmitter::Unlink(LckLeaf** head, LckLeaf* leaf) {
    if (leaf->prev != nullptr) leaf->prev->next = leaf->next;
    if (leaf->next != nullptr) leaf->next->prev = leaf->prev;
    if (*head == leaf) *head = leaf->next;
    if (leaf->attached != nullptr) {
        leaf->attached = nullptr;
        --m_attachedCount;
    }
    leaf->prev = leaf->next = nullptr;
    leaf->removed = true;
}

void LckEmitter::TakeDead(LckLeaf** head, LckLeaf*** removedTail) {
    LckLeaf* leaf = *head;
    while (leaf != nullptr) {
        // Read first, because Unlink clears next and the field then links the list of removed
        // leaves.
        LckLeaf* next = leaf->next;
        // Children are handled before the test on their parent, so an ended parent whose last
        // child goes now can go in the same pass. While a child lives on, the parent stays.
        TakeDead(&leaf->firstChild, removedTail);
        // A failed leaf never ends: it goes as an ended one does.
        if (leaf->firstChild == nullptr && (leaf->IsEnded() || leaf->IsFailed())) {
            Unlink(head, leaf);
            **removedTail = leaf;
            *removedTail = &leaf->next;
        }
        leaf = next;
    }
}

void LckEmitter::RemoveDead() {
    LckLeaf* removed = nullptr;
    LckLeaf** removedTail = &removed;
    for (uint32_t d = 0; d < m_depths; ++d) TakeDead(&m_chains[d], &removedTail);
    if (removed == nullptr) return;
    // Leaves attached to a removed one lose their attachment: one walk over
    // the leaves left, however many went.
    for (uint32_t d = 0; m_attachedCount > 0 && d < m_depths; ++d) {
        for (LckLeaf* other = m_chains[d]; other != nullptr; other = other->next) {
            if (other->attached != nullptr && other->attached->removed) {
                other->attached = nullptr;
                --m_attachedCount;
            }
        }
    }
    // Deletion waits until the attachments are cleared, since that walk reads the removed mark
    // inside these leaves.
    while (removed != nullptr) {
        LckLeaf* next = removed->next;
        delete removed;
        removed = next;
    }
}
