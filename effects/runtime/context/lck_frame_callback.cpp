/*
 * Keeps the hooks in a doubly linked list with one global head. Adding appends at the tail and
 * running calls the head alone, so a later hook gets its turn only once those before it are
 * removed. Nodes are allocated and freed with the runtime heap made current and under the same
 * tag.
 */
#include "effects/runtime/context/lck_frame_callback.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"

namespace {

constexpr uint32_t kFrameHookTag = 0x4C4B4643;  // "LKFC"

struct FrameHookNode {
    LckFrameCallback function;
    FrameHookNode* previous;
    FrameHookNode* next;
};

FrameHookNode* g_frameHookHead = nullptr;

FrameHookNode* FrameHookHead() { return g_frameHookHead; }

void FrameHookFree(FrameHookNode* node) {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    LckHeapFree(node, kFrameHookTag);
}

}  // namespace

void LckAddFrameCallback(LckFrameCallback function) {
    if (function == nullptr) return;
    // Ends at the tail, or at null for an empty list. Functions are not compared, so adding one
    // twice makes two nodes.
    FrameHookNode* last = FrameHookHead();
    while (last != nullptr && last->next != nullptr) last = last->next;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    auto* node = static_cast<FrameHookNode*>(LckHeapAlloc(sizeof(FrameHookNode), kFrameHookTag));
    if (node == nullptr) return;
    *node = {function, last, nullptr};
    if (last == nullptr) {
        g_frameHookHead = node;
    } else {
        last->next = node;
    }
}

void LckRemoveFrameCallback(LckFrameCallback function) {
    FrameHookNode* node = FrameHookHead();
    if (function == nullptr) {
        while (node != nullptr) {
            // Read before the node is freed, as the link goes with it.
            FrameHookNode* next = node->next;
            FrameHookFree(node);
            node = next;
        }
        g_frameHookHead = nullptr;
        return;
    }
    while (node != nullptr && node->function != function) node = node->next;
    // The search stops at the first match, so a function added twice stays listed once.
    if (node == nullptr) return;
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        g_frameHookHead = node->next;
    }
    if (node->next != nullptr) node->next->previous = node->previous;
    FrameHookFree(node);
}

void LckRunFrameCallback(int32_t emitterSlot) {
    FrameHookNode* head = FrameHookHead();
    // Nothing of the node is read after the call, so a hook may remove itself.
    if (head != nullptr) head->function(emitterSlot);
}
