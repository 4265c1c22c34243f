// The runtime's five-bucket registry of entries by a 32-bit key (a
// four-character tag or an id): bucket key mod 5, nodes from the current
// heap appended at the end of their bucket, duplicates refused, lookup
// answers the first match.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"

class LckTagBuckets {
public:
    static constexpr int32_t kBuckets = 5;

    // nodeTag: the heap tag of the nodes.
    explicit LckTagBuckets(uint32_t nodeTag = 0) : m_nodeTag(nodeTag) {}
    // Frees every node to the current heap.
    ~LckTagBuckets();
    LckTagBuckets(const LckTagBuckets&) = delete;
    LckTagBuckets& operator=(const LckTagBuckets&) = delete;

    // 0 when entry is null or the key is present; otherwise 1, also when the
    // node could not be had (nothing is added then).
    int32_t Insert(void* entry, uint32_t key);
    void* Find(uint32_t key) const;
    // The bucket whose list holds key, -1 when it is not registered.
    int32_t BucketOf(uint32_t key) const;

private:
    struct Node {
        void* entry;
        uint32_t key;
        Node* next;
    };
    Node* m_heads[kBuckets] = {};
    uint32_t m_nodeTag;
};

class LckTagRegistry : public LckHeapObject {
public:
    static constexpr int32_t kBuckets = LckTagBuckets::kBuckets;

    LckTagRegistry() = default;
    LckTagRegistry(const LckTagRegistry&) = delete;
    LckTagRegistry& operator=(const LckTagRegistry&) = delete;

    int32_t BucketOf(uint32_t tag) const { return m_buckets.BucketOf(tag); }

protected:
    int32_t InsertEntry(void* entry, uint32_t tag) { return m_buckets.Insert(entry, tag); }
    void* FindEntry(uint32_t tag) const { return m_buckets.Find(tag); }

private:
    LckTagBuckets m_buckets;
};
