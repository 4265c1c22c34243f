// The runtime view (tag "SPSB"): the current camera, screen size, fog, a
// matrix stack, the projection and the light records; the sphere test the
// effect culling uses. One view is current at a time.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/base/object/lck_object.h"
#include "effects/base/view/lck_camera.h"

class LckMatrixStack;

// One light record (18 words): in use, kind, then what the light writes.
struct LckLightRecord {
    int32_t inUse;  // 0: free
    int32_t kind;
    float data[16];
};
static_assert(sizeof(LckLightRecord) == 72);

class LckView : public LckHeapObject {
public:
    // capacity below 0: 64 matrices. Failed (flag 0x02) when the matrix stack
    // or the camera could not be made.
    LckView(int32_t capacity, int32_t lightCount);
    ~LckView() override;

    LckCamera* GetCamera() const { return m_camera; }

    // 1 unless the sphere's screen square lies wholly off the screen (or its
    // near depth is 0); the centre's screen position into the outputs that
    // are given.
    int32_t IsSphereVisible(const LckVec3* centre, float radius, float* outX, float* outY);

    // The first free light record, or null.
    LckLightRecord* FindFreeLight();
    // Frees every light record: once a frame, before the lights of the frame
    // take theirs.
    void ReleaseLights();
    int32_t GetLightCount() const { return m_lightCount; }
    LckLightRecord* GetLight(int32_t i);

    // Set the camera's fields, apply the roll (first form), refresh it and
    // clear its changed flag.
    void SetCamera(const LckVec3* eye, const LckVec3* target, int32_t viewAngle, float nearDist,
                   float farDist, float aspect, int32_t roll);
    void SetCameraUp(const LckVec3* eye, const LckVec3* target, const LckVec3* up,
                     int32_t viewAngle, float nearDist, float farDist, float aspect);

    // The matrix stack's current matrix (null when the stack failed).
    LckMatrix* GetMatrix();
    void SetMatrix(const LckMatrix* matrix);
    LckMatrix* PushMatrix();
    LckMatrix* PopMatrix();

    // Hands fog mode, colour, start and end to the graphics library.
    void ApplyFog() const;
    // renderState = (word AND 0x80000C80) OR 0x40; the following word 0.
    void SetRenderState(uint32_t word);

    int32_t fogMode = 0;
    float fogColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float fogStart = 300.0f;
    float fogEnd = 1000.0f;
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    LckMatrix projection;  // identity until a draw context writes its own
    uint32_t renderState = 0x80000CC0u;
    uint32_t renderStateNext = 0;
    // Either set: the immediate-mode primitive drawers draw nothing.
    int32_t drawSuppress[2] = {0, 0};

    // Written by the draw context that owns the view.
    int32_t flag = 0;
    int32_t projUnitCount = 0;  // projected-texture units effect draws apply
    float range[2] = {0.0f, 0.0f};
    uint32_t shaderWords[4] = {0, 0, 0, 0};  // mask high, level, cull switch, mask low
    // 0: a change effects make to the camera goes back to the context camera.
    int32_t cameraLock = 0;
    // Colours effects hand to the view (word 0: red in the top byte down to alpha).
    uint32_t colourWords[4] = {0, 0, 0, 0};

private:
    // The camera's place and projection values; 0 without a camera.
    int32_t PlaceCamera(const LckVec3* eye, const LckVec3* target, int32_t viewAngle,
                        float nearDist, float farDist, float aspect);

    LckMatrixStack* m_stack = nullptr;
    LckCamera* m_camera = nullptr;
    int32_t m_lightCount = 0;
    LckLightRecord* m_lights = nullptr;
};

// The runtime's current view (null when none) and its camera.
LckView* LckGetCurrentView();
void LckSetCurrentView(LckView* view);
LckCamera* LckCurrentCamera();

// Projects a world point through the current view's matrix and projection to
// pixels (y down); 0 without a current view or when the point is in the
// eye's plane.
int32_t LckWorldToScreen(const LckVec3* point, float* outX, float* outY);
