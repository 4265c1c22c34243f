/*
 * Keeps keyed values in hashed chains and, separately, a plain list of integers, with nodes from
 * the framework heap. New nodes go in at the head, and both Clear methods read `next` before
 * freeing a node and leave null heads, so the containers can be filled again.
 */
#include "sound/port/ar_se_bank_table.h"

#include "sound/port/ar_memory.h"

bool ArSeBankTable::Add(uint32_t key, int32_t value) {
    // Keys 0x12 and 0x1A both fall into bucket 2, which is why the full key is compared below.
    Entry*& head = m_buckets[key & 7];
    for (Entry* e = head; e != nullptr; e = e->next) {
        if (e->key == key) {
            e->value = value;
            return true;
        }
    }
    // The new node already points to the old head, so the chain is unchanged if the allocation
    // fails.
    Entry* e = ArNew<Entry>(Entry{head, value, key});
    if (e == nullptr) return false;
    head = e;
    return true;
}

int32_t ArSeBankTable::Lookup(uint32_t key) const {
    for (const Entry* e = m_buckets[key & 7]; e != nullptr; e = e->next) {
        if (e->key == key) return e->value;
    }
    // A stored value of -1 cannot be told from a missing key.
    return -1;
}

void ArSeBankTable::Clear() {
    for (Entry*& head : m_buckets) {
        while (head != nullptr) {
            Entry* next = head->next;
            ArDelete(head);
            head = next;
        }
    }
}

bool ArList::Push(int32_t value) {
    Node* n = ArNew<Node>(Node{m_head, value});
    if (n == nullptr) return false;
    m_head = n;
    return true;
}

int32_t ArList::Count() const {
    int32_t n = 0;
    for (const Node* p = m_head; p != nullptr; p = p->next) ++n;
    return n;
}

void ArList::Clear() {
    while (m_head != nullptr) {
        Node* next = m_head->next;
        ArDelete(m_head);
        m_head = next;
    }
}
