// Keyed SE bank table: 8 buckets chosen by the key's low 3 bits, each a
// chain of {key, value} entries. The list object is a plain chain of values
// freed with it.
#pragma once

#include <cstdint>

class ArSeBankTable {
public:
    ArSeBankTable() = default;
    ~ArSeBankTable() { Clear(); }
    ArSeBankTable(const ArSeBankTable&) = delete;
    ArSeBankTable& operator=(const ArSeBankTable&) = delete;

    // Adds or replaces the key's value; false when memory is short.
    bool Add(uint32_t key, int32_t value);
    // The key's value, or -1.
    int32_t Lookup(uint32_t key) const;
    void Clear();

private:
    struct Entry {
        Entry* next;
        int32_t value;
        uint32_t key;
    };
    Entry* m_buckets[8] = {};
};

class ArList {
public:
    ArList() = default;
    ~ArList() { Clear(); }
    ArList(const ArList&) = delete;
    ArList& operator=(const ArList&) = delete;

    bool Push(int32_t value);
    int32_t Count() const;
    void Clear();

private:
    struct Node {
        Node* next;
        int32_t value;
    };
    Node* m_head = nullptr;
};
