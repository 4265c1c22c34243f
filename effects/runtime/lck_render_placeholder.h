// Stands in for the effect runtime's views and renderer registry until the
// runtime is built: what the draw contexts and the render queue use
// of them. Effect packets draw nothing.
#pragma once

#include <cstdint>

#include "effects/runtime/object/lck_object.h"

class HyRenderQueue;

// The runtime camera: eye and target (four floats each), up vector, view
// angle in 1/65536 turn, near, far and aspect.
struct LckCamera {
    float eye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float target[4] = {0.0f, 0.0f, -1.0f, 1.0f};
    float up[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    int32_t viewAngle = 8190;
    float nearDist = 1.0f;
    float farDist = 10000.0f;
    float aspect = 4.0f / 3.0f;

    void GetEye(float out[4]) const;
    void GetTarget(float out[4]) const;
};

// The runtime's view of one draw context: what the context writes before its
// effects are drawn, and the camera-lock word it reads.
class LckView : public LckHeapObject {
public:
    // capacity -1: the default; lightCount: light records (not kept here).
    LckView(int32_t capacity, int32_t lightCount);

    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    LckCamera camera;
    float viewMatrix[16];
    float projection[16];
    int32_t flag = 0;
    int32_t projUnitCount = 0;
    float range[2] = {0.0f, 0.0f};
    uint32_t shaderWords[4] = {0, 0, 0, 0};  // mask high, level, cull switch, mask low
    int32_t cameraLock = 1;                  // 0: the context takes the runtime camera
    LckCamera* cameraPointer = nullptr;      // the runtime camera, when valid
};

// The runtime's current view (null at start).
LckView* LckGetCurrentView();
void LckSetCurrentView(LckView* view);

// The renderer registry: its slot 4 is the one render queue.
struct LckRendererRegistry {
    void* slots[4] = {nullptr, nullptr, nullptr, nullptr};
    HyRenderQueue* queue = nullptr;
};

constexpr int32_t LCK_RENDER_QUEUE_CAPACITY = 4096;

// The registry, made on first use; its queue is made on the runtime heap once
// the runtime has started (null before).
LckRendererRegistry* LckRendererRegistryGet();
// Deletes the registry and its queue (the runtime heap current).
void LckRendererRegistryRelease();

// The effect runtime's draw hook for an effect packet: would add the effect's
// draw leaves to the queue; draws nothing here.
void LckDrawHookRun(void* packet);
// The flag word the render queue sets when effect drawing starts.
void LckSetDebugDraw();
uint32_t LckGetDebugDraw();
