#include "effects/runtime/table/lck_tag_registry.h"

#include <new>

#include "effects/runtime/lck_heap.h"

LckTagRegistry::~LckTagRegistry() {
    for (Node*& head : m_heads) {
        while (head != nullptr) {
            Node* next = head->next;
            LckHeapFree(head, 0);
            head = next;
        }
    }
}

int32_t LckTagRegistry::InsertEntry(void* entry, uint32_t tag) {
    if (entry == nullptr) return 0;
    Node** link = &m_heads[tag % kBuckets];
    for (; *link != nullptr; link = &(*link)->next) {
        if ((*link)->tag == tag) return 0;
    }
    Node* node = static_cast<Node*>(LckHeapAlloc(sizeof(Node), 0));
    if (node != nullptr) *link = new (node) Node{entry, tag, nullptr};
    return 1;
}

void* LckTagRegistry::FindEntry(uint32_t tag) const {
    for (const Node* n = m_heads[tag % kBuckets]; n != nullptr; n = n->next) {
        if (n->tag == tag) return n->entry;
    }
    return nullptr;
}

int32_t LckTagRegistry::BucketOf(uint32_t tag) const {
    for (int32_t b = 0; b < kBuckets; ++b) {
        for (const Node* n = m_heads[b]; n != nullptr; n = n->next) {
            if (n->tag == tag) return b;
        }
    }
    return -1;
}
