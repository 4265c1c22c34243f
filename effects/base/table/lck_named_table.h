// The named object table (tag "SDTB"): objects published under a 32-bit id
// or under a name, each with two values. Twenty id buckets (id mod 20) and
// twenty name buckets (first character, unsigned, mod 20). Names are kept,
// not copied: the caller keeps them alive while the entry exists.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"

class LckNamedTable : public LckHeapObject {
public:
    static constexpr int32_t kBuckets = 20;

    LckNamedTable();
    ~LckNamedTable() override;
    LckNamedTable(const LckNamedTable&) = delete;
    LckNamedTable& operator=(const LckNamedTable&) = delete;

    // 1 when appended to the bucket; 0 when the object (or name) is null,
    // the id or name is present, or no entry could be had.
    int32_t AddById(void* object, uint32_t id, int32_t value1, int32_t value2);
    int32_t AddByName(void* object, const char* name, int32_t value1, int32_t value2);
    // The first match's object and values (outputs optional); null when
    // absent, the outputs untouched then.
    void* FindById(uint32_t id, int32_t* outValue1, int32_t* outValue2) const;
    void* FindByName(const char* name, int32_t* outValue1, int32_t* outValue2) const;
    // 1 when the first match was removed.
    int32_t RemoveById(uint32_t id);
    int32_t RemoveByName(const char* name);
    int32_t GetCount() const { return m_count; }

private:
    struct Entry {
        Entry* previous;
        Entry* next;
        void* object;
        uint32_t id;       // 0 for named entries
        const char* name;  // null for id entries
        int32_t word;
        int32_t value1;
        int32_t value2;
    };
    static Entry* Match(Entry* head, uint32_t id, const char* name);
    int32_t Append(Entry** head, void* object, uint32_t id, const char* name, int32_t value1,
                   int32_t value2);
    void Unlink(Entry** head, Entry* entry);

    Entry* m_ids[kBuckets] = {};
    Entry* m_names[kBuckets] = {};
    int32_t m_count = 0;
};

// On the runtime's default table: 0 / null without one.
int32_t LckRegisterNamed(void* object, const char* name, int32_t value1, int32_t value2);
int32_t LckRemoveNamed(const char* name);
void* LckFindNamed(const char* name);
