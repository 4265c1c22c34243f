/*
 * Maps ids and names to object pointers through two separate sets of hash buckets, each bucket a
 * doubly linked list in order of insertion. The public methods pick the bucket and then share one
 * search, one append and one unlink, which also keep the common entry count. The table owns its
 * entries but not the objects or names they point to. The free functions at the end forward to the
 * default table.
 */
#include "effects/base/table/lck_named_table.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/table/lck_default_tables.h"

namespace {

// Ids 1 and 21 both land in bucket 1; the search then tells them apart by the full id.
uint32_t IdBucket(uint32_t id) { return id % LckNamedTable::kBuckets; }

// The first character taken unsigned, so that names from character 128 on
// have a bucket too.
uint32_t NameBucket(const char* name) {
    // Names starting with A (65) and U (85) share bucket 5. The bucket depends on the text, so a
    // name must not change while its entry exists.
    return uint32_t(static_cast<unsigned char>(name[0])) % LckNamedTable::kBuckets;
}

}  // namespace

LckNamedTable::LckNamedTable() { m_tag = PlMakeTag("SDTB"); }

LckNamedTable::~LckNamedTable() {
    for (Entry** heads : {m_ids, m_names}) {
        for (int32_t i = 0; i < kBuckets; ++i) {
            while (heads[i] != nullptr) {
                // Read before the entry is freed, since the link lies inside the freed block.
                Entry* next = heads[i]->next;
                LckHeapFree(heads[i], 0);
                heads[i] = next;
            }
        }
    }
}

LckNamedTable::Entry* LckNamedTable::Match(Entry* head, uint32_t id, const char* name) {
    for (Entry* e = head; e != nullptr; e = e->next) {
        // A non-null name selects comparison by text and makes id irrelevant; a null name selects
        // comparison by id.
        if (name != nullptr ? std::strcmp(e->name, name) == 0 : e->id == id) return e;
    }
    return nullptr;
}

int32_t LckNamedTable::Append(Entry** head, void* object, uint32_t id, const char* name,
                              int32_t value1, int32_t value2) {
    // Refusing duplicates before allocating keeps each key to one entry and leaves nothing to
    // release on this path.
    if (object == nullptr || Match(*head, id, name) != nullptr) return 0;
    void* block = LckHeapAlloc(sizeof(Entry), 0);
    if (block == nullptr) return 0;
    // Walks to the tail; last stays null when the bucket is empty, and the new entry then becomes
    // the head.
    Entry* last = *head;
    while (last != nullptr && last->next != nullptr) last = last->next;
    Entry* entry = new (block) Entry{last, nullptr, object, id, name, 0, value1, value2};
    if (last != nullptr) {
        last->next = entry;
    } else {
        *head = entry;
    }
    ++m_count;
    return 1;
}

// The entry must belong to the list of the given head. Removing the first entry moves the head to
// its successor, or to null if it was alone.
void LckNamedTable::Unlink(Entry** head, Entry* entry) {
    if (entry->previous != nullptr) entry->previous->next = entry->next;
    if (entry->next != nullptr) entry->next->previous = entry->previous;
    if (*head == entry) *head = entry->next;
    LckHeapFree(entry, 0);
    --m_count;
}

int32_t LckNamedTable::AddById(void* object, uint32_t id, int32_t value1, int32_t value2) {
    return Append(&m_ids[IdBucket(id)], object, id, nullptr, value1, value2);
}

int32_t LckNamedTable::AddByName(void* object, const char* name, int32_t value1, int32_t value2) {
    // Tested here because the bucket is computed from the first character, and a null name would
    // turn the search into one by id.
    if (name == nullptr) return 0;
    return Append(&m_names[NameBucket(name)], object, 0, name, value1, value2);
}

void* LckNamedTable::FindById(uint32_t id, int32_t* outValue1, int32_t* outValue2) const {
    const Entry* e = Match(m_ids[IdBucket(id)], id, nullptr);
    if (e == nullptr) return nullptr;
    if (outValue1 != nullptr) *outValue1 = e->value1;
    if (outValue2 != nullptr) *outValue2 = e->value2;
    return e->object;
}

void* LckNamedTable::FindByName(const char* name, int32_t* outValue1, int32_t* outValue2) const {
    if (name == nullptr) return nullptr;
    // The 0 is only a filler, as a search by name does not look at the id.
    const Entry* e = Match(m_names[NameBucket(name)], 0, name);
    if (e == nullptr) return nullptr;
    if (outValue1 != nullptr) *outValue1 = e->value1;
    if (outValue2 != nullptr) *outValue2 = e->value2;
    return e->object;
}

int32_t LckNamedTable::RemoveById(uint32_t id) {
    Entry** head = &m_ids[IdBucket(id)];
    Entry* e = Match(*head, id, nullptr);
    if (e == nullptr) return 0;
    // Frees the entry only; the object it published is left as it is.
    Unlink(head, e);
    return 1;
}

int32_t LckNamedTable::RemoveByName(const char* name) {
    if (name == nullptr) return 0;
    Entry** head = &m_names[NameBucket(name)];
    Entry* e = Match(*head, 0, name);
    if (e == nullptr) return 0;
    Unlink(head, e);
    return 1;
}

int32_t LckRegisterNamed(void* object, const char* name, int32_t value1, int32_t value2) {
    LckNamedTable* table = LckDefaultNamedTable();
    return table != nullptr ? table->AddByName(object, name, value1, value2) : 0;
}

int32_t LckRemoveNamed(const char* name) {
    LckNamedTable* table = LckDefaultNamedTable();
    return table != nullptr ? table->RemoveByName(name) : 0;
}

void* LckFindNamed(const char* name) {
    const LckNamedTable* table = LckDefaultNamedTable();
    return table != nullptr ? table->FindByName(name, nullptr, nullptr) : nullptr;
}
