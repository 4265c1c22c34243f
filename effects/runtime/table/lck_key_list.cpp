/*
 * Keeps objects under unique 32-bit keys in a doubly linked list, with global forms that work on
 * the runtime's default list. The list owns its nodes but not the objects, so a key must be
 * removed before its object dies, or Find would return a stale pointer.
 */
#include "effects/runtime/table/lck_key_list.h"

#include <new>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/table/lck_default_tables.h"

LckKeyList::LckKeyList() { m_tag = PlMakeTag("SBMB"); }

LckKeyList::~LckKeyList() {
    while (m_first != nullptr) {
        // The link is read before the free, because the node's memory is gone afterwards.
        Node* next = m_first->next;
        LckHeapFree(m_first, 0);
        m_first = next;
    }
}

LckKeyList::Node* LckKeyList::FindNode(uint32_t key) const {
    for (Node* n = m_first; n != nullptr; n = n->next) {
        if (n->key == key) return n;
    }
    return nullptr;
}

int32_t LckKeyList::Add(void* object, uint32_t key, int32_t value) {
    // The checks and the allocation come before any linking, so a failed call leaves the list
    // unchanged.
    if (object == nullptr || FindNode(key) != nullptr) return 0;
    void* block = LckHeapAlloc(sizeof(Node), 0);
    if (block == nullptr) return 0;
    // Ends at the last node, or at null for an empty list, which is then also the new node's
    // previous link.
    Node* last = m_first;
    while (last != nullptr && last->next != nullptr) last = last->next;
    Node* node = new (block) Node{last, nullptr, object, key, value};
    if (last != nullptr) {
        last->next = node;
    } else {
        m_first = node;
    }
    ++m_count;
    return 1;
}

int32_t LckKeyList::Remove(uint32_t key) {
    Node* node = FindNode(key);
    if (node == nullptr) return 0;
    if (node->previous != nullptr) node->previous->next = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    // The first node has no predecessor to relink, so the head moves on instead, to null when it
    // was the only node.
    if (m_first == node) m_first = node->next;
    LckHeapFree(node, 0);
    --m_count;
    return 1;
}

void* LckKeyList::Find(uint32_t key, int32_t* outValue) const {
    const Node* node = FindNode(key);
    if (node == nullptr) return nullptr;
    if (outValue != nullptr) *outValue = node->value;
    return node->object;
}

// A result of 0 does not tell a missing default list from a refused add.
int32_t LckAddResource(void* object, uint32_t key, int32_t value) {
    LckKeyList* list = LckDefaultKeyList();
    return list != nullptr ? list->Add(object, key, value) : 0;
}

int32_t LckRemoveResource(uint32_t key) {
    LckKeyList* list = LckDefaultKeyList();
    return list != nullptr ? list->Remove(key) : 0;
}

void* LckFindResource(uint32_t key, int32_t* outValue) {
    const LckKeyList* list = LckDefaultKeyList();
    return list != nullptr ? list->Find(key, outValue) : nullptr;
}
