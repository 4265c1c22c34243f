/*
 * The set reads a data chunk, keeps a cursor into its records and owns a table of resource
 * objects. The constructor keeps the chunk only after its layout has been checked, so the Select
 * methods follow record pointers with no more than an index test; each level needs the one above
 * selected first. BindResources creates the slot tables on the first bind that has entries, then
 * fills empty slots through CreateResource. The failed flag ties the parts together: Fail sets it,
 * CreateResource and GetResource stop on it, and the next bind clears it.
 */
#include "effects/runtime/data/lck_data_set.h"

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/util/lck_output.h"
#include "effects/runtime/chunk/lck_chunk.h"
#include "effects/runtime/data/lck_data_layout.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_resource_type_registry.h"

namespace {

constexpr uint32_t kSetTableTag = 0x4C435442;  // "LCTB"
constexpr uint16_t kChunkFlagsAt = 12;

// Copying the bytes allows a read at any offset, aligned or not.
uint32_t SetWord(const void* p, uint64_t at) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + at, 4);
    return v;
}

// Puts a chunk refused after its fix-up back into the form it came in.
void UndoFixUp(uint8_t* c, uint16_t flags) {
    // The pointer list starts after the header of the block that the word at 24 leads to and runs
    // to the chunk's end. The old flags must go back too: a chunk still marked as fixed up would
    // not be fixed up again by a later read.
    const uint64_t size = uint64_t(SetWord(c, 4)) + SetWord(c, 8);
    const uint64_t pof0 = SetWord(c, 24);
    const uint64_t listAt = pof0 + SetWord(c, pof0 + 8);
    LckUnapplyPof0(c, c + listAt, size_t(size), size_t(size - listAt));
    std::memcpy(c + kChunkFlagsAt, &flags, 2);
}

// The chunk read and its records checked, or null.
void* ReadDataChunk(void* lbda, size_t bytes) {
    // The flags are saved before the read, which may change them. They start as fixed, so a chunk
    // too short to hold them is not undone; one that arrived fixed up keeps that form as well.
    uint16_t flags = LCK_CHUNK_FIXED;
    if (lbda != nullptr && bytes >= LCK_LBDA_ENTRIES) {
        std::memcpy(&flags, static_cast<uint8_t*>(lbda) + kChunkFlagsAt, 2);
    }
    void* chunk = LckReadLbda(lbda, bytes);
    // A null from the reader passes straight through as the failure answer.
    if (chunk == nullptr || LckDataCheckLayout(chunk) == 1) return chunk;
    if ((flags & LCK_CHUNK_FIXED) == 0) UndoFixUp(static_cast<uint8_t*>(chunk), flags);
    return nullptr;
}

// The record's tag as a registry key: first character most significant.
uint32_t RecordTypeKey(const LckResourceRecord* record) {
    const auto* b = reinterpret_cast<const uint8_t*>(record->tag);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

template <typename T>
T* SetTable(uint32_t count) {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    return static_cast<T*>(LckHeapAlloc(uint32_t(sizeof(T) * count), kSetTableTag));
}

// Null is accepted so that FreeTables can clean up after an allocation that succeeded only in
// part.
void SetTableFree(void* table) {
    if (table == nullptr) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    LckHeapFree(table, kSetTableTag);
}

}  // namespace

LckDataSet::LckDataSet(void* lbda, size_t bytes, int32_t, int32_t) {
    // A refused chunk does not set the failed flag: GetChunk then answers null, GetEffectCount 0,
    // and the selection below does nothing.
    m_chunk = ReadDataChunk(lbda, bytes);
    SelectEffect(0);
    // The flags are cleared before the registry test, whose Fail must leave its mark. The registry
    // is stored first because Fail reads it: without one the status becomes 0x11.
    m_flags &= uint16_t(~(0x01 | LCK_OBJECT_FAILED));
    m_registry = static_cast<LckResourceTypeRegistry*>(LckSystemGet());
    if (m_registry == nullptr) Fail(LCK_SET_READY);
}

LckDataSet::~LckDataSet() {
    // The objects go before the tables that list them. In a destructor the virtual call reaches
    // this class's ReleaseResource, not an override.
    for (uint32_t i = 0; i < m_slotCount; ++i) ReleaseResource(i);
    FreeTables();
}

void LckDataSet::Fail(uint32_t status) {
    // The new status replaces the old one and is not added to it; a failed resource without a
    // registry gives 0x14.
    m_status = status | (m_registry == nullptr ? uint32_t(LCK_SET_NO_REGISTRY) : 0u);
    m_flags |= LCK_OBJECT_FAILED;
}

uint32_t LckDataSet::GetEffectCount() const { return m_chunk != nullptr ? LckLbdaGetCountInside(m_chunk) : 0; }

int32_t LckDataSet::HasEffect(uint32_t i) const {
    return m_chunk != nullptr && LckLbdaGetItem(m_chunk, i) != nullptr ? 1 : 0;
}

uint32_t LckDataSet::GetEffectWord(uint32_t i) const {
    return m_chunk != nullptr ? LckLbdaGetItemWord(m_chunk, i) : 0;
}

int32_t LckDataSet::SelectEffect(uint32_t i) {
    if (m_chunk == nullptr || i >= GetEffectCount()) return 0;
    const auto* effect = static_cast<const LckEffectRecord*>(LckLbdaGetItem(m_chunk, i));
    if (effect == nullptr) return 0;
    m_effect = effect;
    // The lower selections point into the records of the effect selected before, so they are
    // dropped together with it.
    m_emitter = nullptr;
    m_leaf = nullptr;
    m_module = nullptr;
    return 1;
}

int32_t LckDataSet::SelectEmitter(uint32_t i) {
    if (m_effect == nullptr || i >= m_effect->emitterCount) return 0;
    m_emitter = m_effect->emitters.At<LckEmitterRecord>(i);
    m_leaf = nullptr;
    m_module = nullptr;
    return 1;
}

int32_t LckDataSet::SelectLeaf(uint32_t i) {
    if (m_emitter == nullptr || i >= m_emitter->leafCount) return 0;
    m_leaf = m_emitter->leaves.At<LckLeafRecord>(i);
    m_module = nullptr;
    return 1;
}

const LckModuleGroup* LckDataSet::FindGroup(int32_t key) const {
    if (m_leaf == nullptr || m_leaf->groupCount == 0) return nullptr;
    // The value -1 is taken for the first group, so a group whose own key is 0xFFFFFFFF can be
    // found only when it comes first. Of several groups with one key the first is used.
    const uint32_t wanted = key == -1 ? m_leaf->groups.At<LckModuleGroup>(0)->key : uint32_t(key);
    for (uint32_t i = 0; i < m_leaf->groupCount; ++i) {
        const LckModuleGroup* group = m_leaf->groups.At<LckModuleGroup>(i);
        if (group->key == wanted) return group;
    }
    return nullptr;
}

uint32_t LckDataSet::GetGroupModuleCount(int32_t key) const {
    const LckModuleGroup* group = FindGroup(key);
    return group != nullptr ? group->moduleCount : 0;
}

int32_t LckDataSet::SelectModule(int32_t key, uint32_t i) {
    const LckModuleGroup* group = FindGroup(key);
    if (group == nullptr || i >= group->moduleCount) return 0;
    m_module = group->modules.At<LckModuleRecord>(i);
    return 1;
}

uint32_t LckDataSet::BytesAfter(const void* p) const { return LckDataBytesAfter(m_chunk, p); }

bool LckDataSet::AllocateTables(uint32_t count) {
    m_objects = SetTable<LckElement*>(count);
    m_generations = SetTable<uint32_t>(count);
    m_keys = SetTable<uint32_t>(count);
    m_entryFlags = SetTable<uint8_t>(count);
    if (m_objects == nullptr || m_generations == nullptr || m_keys == nullptr || m_entryFlags == nullptr) {
        FreeTables();  // no slot is ever written into a missing table
        return false;
    }
    std::memset(m_objects, 0, sizeof(LckElement*) * count);
    std::memset(m_generations, 0, sizeof(uint32_t) * count);
    // Filling with 0xFF bytes makes each key 0xFFFFFFFF, the value RebindResource refuses and
    // GetSlotKey answers for a slot out of range.
    std::memset(m_keys, 0xFF, sizeof(uint32_t) * count);
    std::memset(m_entryFlags, 0, count);
    // The slot count is set last, so the loops over slots see none until all four tables exist.
    m_slotCount = count;
    return true;
}

// Only the tables are freed, not the objects they point to; ReleaseResource must have run for
// those first.
void LckDataSet::FreeTables() {
    SetTableFree(m_entryFlags);
    SetTableFree(m_keys);
    SetTableFree(m_generations);
    SetTableFree(m_objects);
    m_objects = nullptr;
    m_generations = nullptr;
    m_keys = nullptr;
    m_entryFlags = nullptr;
    m_slotCount = 0;
}

uint32_t LckDataSet::BindResources(void* lbrs, size_t bytes) {
    // A set that failed earlier gets a new chance with each bind. A missing registry shows in the
    // status but fails the bind only when an entry needs a factory.
    m_flags &= uint16_t(~LCK_OBJECT_FAILED);
    if (lbrs == nullptr || LckReadLbrs(lbrs, bytes) == nullptr) {
        Fail(LCK_SET_NO_LBRS);
        return 0;
    }
    m_status = LCK_SET_READY | (m_registry == nullptr ? uint32_t(LCK_SET_NO_REGISTRY) : 0u);
    // Only entries inside the chunk (one already marked fixed up comes back
    // from its reader unchecked).
    uint32_t count = LckLbrsGetCountInside(lbrs);
    // The tables keep the size of the first bind with entries. If that had 10 and a later chunk
    // has 12, the last two get no slot.
    if (m_objects == nullptr && count > 0 && !AllocateTables(count)) Fail(LCK_SET_TABLES_FAILED);
    // The number goes up even when the chunk is empty or the tables failed, so a nonzero answer
    // does not prove that objects were made; IsFailed tells.
    ++m_generation;
    if (IsFailed() || count == 0) return m_generation;
    if (count > m_slotCount) {
        LckWarn("[Lck][Err]LBRS has %u entries, %u slots bound.\n", count, m_slotCount);
        count = m_slotCount;
    }
    m_resources = lbrs;
    LckResourceChunkScope scope(lbrs);
    for (uint32_t i = 0; i < count; ++i) {
        // A bind fills empty slots only. An occupied one keeps its object, key and generation
        // until it is released.
        if (m_objects[i] != nullptr) continue;
        // The key is stored even when there is no record, so that ReplaceResource can find the
        // slot later.
        m_keys[i] = LckLbrsGetKey(lbrs, i);
        const auto* record = static_cast<const LckResourceRecord*>(LckLbrsGetEntry(lbrs, i));
        if (record == nullptr) continue;  // resolved by the engine later
        if (LckDataBytesAfter(lbrs, record) < LCK_RESOURCE_RECORD_BYTES ||
            (reinterpret_cast<uintptr_t>(record) & 3) != 0) {
            LckWarn("[Lck][Err]LBRS entry %u is cut off.\n", i);
            continue;
        }
        m_generations[i] = m_generation;
        // A shared entry gets no object here, and its key becomes its own index: entry 3 is then
        // reached with key 3.
        if ((record->flags & LCK_RESOURCE_SHARED) != 0) {
            m_keys[i] = i;
            continue;
        }
        // After a first failure CreateResource returns at once, so the remaining slots get their
        // keys and generations but no objects.
        CreateResource(record, i);
    }
    return m_generation;
}

// The slot must be empty, as an object in it would be overwritten without being deleted.
// BindResources skips occupied slots and RebindResource releases first.
void LckDataSet::CreateResource(const LckResourceRecord* record, uint32_t slot) {
    if (record == nullptr || IsFailed() || slot >= m_slotCount) return;
    LckResourceFactory factory = m_registry != nullptr ? m_registry->Find(RecordTypeKey(record)) : nullptr;
    LckElement* object = factory != nullptr ? factory(record) : nullptr;
    if (object == nullptr) {
        Fail(LCK_SET_RESOURCE_FAILED);
        return;
    }
    const int32_t read = object->Read(record);
    // The object is stored even when its Read failed, so the slot owns it and it is deleted with
    // the others.
    m_objects[slot] = object;
    m_entryFlags[slot] = 0;
    if (read == 0) Fail(LCK_SET_RESOURCE_FAILED);
}

// The slot's key and generation stay, so it can still be found by key and filled again.
void LckDataSet::ReleaseResource(uint32_t slot) {
    if (slot >= m_slotCount) return;
    LckElement* object = m_objects[slot];
    m_objects[slot] = nullptr;
    if (object != nullptr && (m_entryFlags[slot] & kNotOwned) == 0) {
        // The runtime heap is made current before the delete, as it is before the tables are
        // allocated and freed.
        LckHeapSetCurrent(LckRuntimeHeapGet());
        delete object;
    }
    m_entryFlags[slot] = 0;
}

LckElement* LckDataSet::GetResource(int32_t index) const {
    // The sign is tested before the cast, which would turn -1 into a very large index.
    if (IsFailed() || index < 0 || uint32_t(index) >= m_slotCount) return nullptr;
    return m_objects[index];
}

int32_t LckDataSet::ReleaseGeneration(uint32_t generation, int32_t all) {
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        // RebindResource and ReplaceResource leave the generation as it was, so objects they put
        // in a slot are released with the bind that last filled it. Empty slots pass through
        // unchanged.
        if (all != 0 || m_generations[i] == generation) ReleaseResource(i);
    }
    return 1;
}

int32_t LckDataSet::RebindResource(const LckResourceRecord* record, uint32_t key) {
    if (record == nullptr || key == 0xFFFFFFFFu || IsFailed()) return 0;
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        if (m_keys[i] != key) continue;
        ReleaseResource(i);
        LckResourceChunkScope scope(m_resources);
        CreateResource(record, i);
        // The answer says that a slot had the key, not that the new object was made. The old
        // object is gone either way, and IsFailed shows a failure.
        return 1;
    }
    return 0;
}

int32_t LckDataSet::ReplaceResource(LckElement* object, uint32_t key, int32_t owned) {
    int32_t found = 0;
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        if (m_keys[i] != key) continue;
        // Releasing here could delete the very object that is being put in.
        if (m_objects[i] == object) {
            m_objects[i] = nullptr;  // the object stays: it is the one given
        } else {
            ReleaseResource(i);
        }
        m_objects[i] = object;
        // One owner at most: the object is deleted once.
        m_entryFlags[i] = owned != 0 && found == 0 ? 0 : kNotOwned;
        found = 1;
    }
    return found;
}

uint32_t LckDataSet::GetSlotKey(uint32_t slot) const { return slot < m_slotCount ? m_keys[slot] : 0xFFFFFFFFu; }

uint32_t LckDataSet::GetSlotGeneration(uint32_t slot) const {
    return slot < m_slotCount ? m_generations[slot] : 0;
}
