/*
 * Walks the block chain from its head on every push and pop, as only the head is kept. A block is
 * linked when a record is about to enter it and freed with its last record, so every linked block
 * holds at least one.
 */
#include "graphics/objects/draw_context/hy_record_stack.h"

#include "graphics/objects/system/hy_system.h"

int HyRecordStack::Push(const void* record) {
    Block* last = m_first;
    while (last != nullptr && last->next != nullptr) last = last->next;
    if (last == nullptr || last->count == kEntries) {
        Block* block = static_cast<Block*>(HySysAlloc(uint32_t(sizeof(Block))));
        if (block == nullptr) return 0;
        block->next = nullptr;
        block->count = 0;
        if (last == nullptr) {
            m_first = block;
        } else {
            last->next = block;
        }
        last = block;
    }
    last->entries[last->count++] = record;
    return 1;
}

const void* HyRecordStack::Pop() {
    Block* previous = nullptr;
    Block* last = m_first;
    // A pushed null also comes back as null; IsEmpty tells the two apart.
    if (last == nullptr) return nullptr;
    while (last->next != nullptr) {
        previous = last;
        last = last->next;
    }
    // The count is at least 1 here, so the index cannot go below 0.
    const void* record = last->entries[--last->count];
    if (last->count == 0) {
        if (previous == nullptr) {
            m_first = nullptr;
        } else {
            previous->next = nullptr;
        }
        HySysFree(last);
    }
    return record;
}

void HyRecordStack::Release() {
    while (m_first != nullptr) {
        Block* next = m_first->next;
        HySysFree(m_first);
        m_first = next;
    }
}
