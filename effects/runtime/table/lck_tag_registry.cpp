/*
 * Spreads entries by key over five singly linked chains, keeping keys unique. The entries are not
 * owned: the destructor frees only the nodes.
 */
#include "effects/runtime/table/lck_tag_registry.h"

#include <new>

#include "effects/base/heap/lck_heap.h"

LckTagBuckets::~LckTagBuckets() {
    for (Node*& head : m_heads) {
        while (head != nullptr) {
            Node* next = head->next;
            LckHeapFree(head, m_nodeTag);
            head = next;
        }
    }
}

int32_t LckTagBuckets::Insert(void* entry, uint32_t key) {
    if (entry == nullptr) return 0;
    // link points at the pointer to change, so an empty bucket needs no special case. Key 12 goes
    // to bucket 2, behind key 7 if that is there.
    Node** link = &m_heads[key % kBuckets];
    for (; *link != nullptr; link = &(*link)->next) {
        if ((*link)->key == key) return 0;
    }
    Node* node = static_cast<Node*>(LckHeapAlloc(sizeof(Node), m_nodeTag));
    if (node != nullptr) *link = new (node) Node{entry, key, nullptr};
    return 1;
}

void* LckTagBuckets::Find(uint32_t key) const {
    for (const Node* n = m_heads[key % kBuckets]; n != nullptr; n = n->next) {
        if (n->key == key) return n->entry;
    }
    return nullptr;
}

// Searches the chains instead of computing the bucket, so an unregistered key gives -1.
int32_t LckTagBuckets::BucketOf(uint32_t key) const {
    for (int32_t b = 0; b < kBuckets; ++b) {
        for (const Node* n = m_heads[b]; n != nullptr; n = n->next) {
            if (n->key == key) return b;
        }
    }
    return -1;
}
