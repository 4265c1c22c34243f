// The runtime's five-bucket registry of entries by four-character tag:
// bucket tag mod 5, nodes from the runtime heap appended at the end of their
// bucket, duplicates refused, lookup answers the first match.
#pragma once

#include <cstdint>

#include "effects/runtime/object/lck_object.h"

class LckTagRegistry : public LckHeapObject {
public:
    static constexpr int32_t kBuckets = 5;

    LckTagRegistry() = default;
    ~LckTagRegistry() override;
    LckTagRegistry(const LckTagRegistry&) = delete;
    LckTagRegistry& operator=(const LckTagRegistry&) = delete;

    // The bucket whose list holds tag, -1 when it is not registered.
    int32_t BucketOf(uint32_t tag) const;

protected:
    // 0 when entry is null or the tag is present; otherwise 1, also when the
    // node could not be had (nothing is added then).
    int32_t InsertEntry(void* entry, uint32_t tag);
    void* FindEntry(uint32_t tag) const;

private:
    struct Node {
        void* entry;
        uint32_t tag;
        Node* next;
    };
    Node* m_heads[kBuckets] = {};
};
