// Stands in for the effect runtime's scene nodes, views and renderer registry.
#include "effects/runtime/lck_render_placeholder.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "effects/runtime/lck_heap.h"
#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

constexpr uint32_t kHeapTag = 0x4C434B52;  // "LCKR"
constexpr uint32_t kOwnHeapSize = 4u << 20;

LckView* g_currentView = nullptr;
LckRendererRegistry* g_registry = nullptr;
uint32_t g_debugDraw = 0;

// A heap of our own, started for the process when heap objects are made
// while no runtime heap is current.
LckHeap g_ownHeap;
void* g_ownArena = nullptr;

bool EnsureHeap() {
    if (LckHeapGetCurrent() != nullptr) return true;
    if (g_ownArena == nullptr) {
        g_ownArena = std::malloc(kOwnHeapSize);
        if (g_ownArena == nullptr) return false;
        if (g_ownHeap.Init(g_ownArena, kOwnHeapSize, 16) != 1) {
            std::free(g_ownArena);
            g_ownArena = nullptr;
            return false;
        }
    }
    LckHeapSetCurrent(&g_ownHeap);
    return true;
}

void Identity(float m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

void* LckHeapObject::operator new(size_t size) noexcept {
    if (!EnsureHeap()) return nullptr;
    return LckHeapAlloc(uint32_t(size), kHeapTag);
}

void LckHeapObject::operator delete(void* block) noexcept {
    if (block != nullptr) LckHeapFree(block, kHeapTag);
}

void LckCamera::GetEye(float out[4]) const { std::memcpy(out, eye, sizeof eye); }

void LckCamera::GetTarget(float out[4]) const { std::memcpy(out, target, sizeof target); }

LckView::LckView(int32_t capacity, int32_t lightCount) {
    (void)capacity;
    (void)lightCount;
    Identity(viewMatrix);
    Identity(projection);
}

LckView* LckGetCurrentView() { return g_currentView; }

void LckSetCurrentView(LckView* view) { g_currentView = view; }

float LckNode::GetCameraDistance(const LckCamera*) const { return -1.0f; }

float LckNode::GetViewDepth(const LckCamera*) const { return -1.0f; }

void LckNode::Draw(int32_t) {}

LckRendererRegistry* LckRendererRegistryGet() {
    if (g_registry != nullptr) return g_registry;
    g_registry = new (std::nothrow) LckRendererRegistry;
    if (g_registry != nullptr) g_registry->queue = new HyRenderQueue(LCK_RENDER_QUEUE_CAPACITY);
    return g_registry;
}

void LckRendererRegistryRelease() {
    if (g_registry != nullptr) {
        delete g_registry->queue;
        delete g_registry;
        g_registry = nullptr;
    }
}

void LckDrawHookRun(void*) {}

void LckSetDebugDraw() { g_debugDraw = 1; }

uint32_t LckGetDebugDraw() { return g_debugDraw; }
