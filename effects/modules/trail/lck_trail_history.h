// What the blade trail (120) and the camera-facing ribbon (122) share: the
// strip's vertices with their head alphas, a history of sampled points per
// edge with times, valid flags and spline keys, the edge splines, the fade
// and the colour modes. Everything comes from the runtime heap at once.
#pragma once

#include <cstdint>

#include "effects/runtime/curve/lck_spline.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/renderer/lck_quad_node.h"

class LckNode;

struct LckTrailHistory {
    // false (nothing kept) when a size is out of range or the heap refuses.
    bool Alloc(uint32_t samples, uint32_t rows, uint32_t vertices, uint32_t edges);
    void Free();
    // Sample i + 1 moves to i for every sample; the spline keys follow.
    void ShiftDown();
    void Store(uint32_t edge, uint32_t i, const LckVec3& point, float time);
    uint32_t ValidCount() const;
    // Each vertex's alpha byte = its head alpha - trunc(elapsed x rate),
    // not below 0.
    void Fade(float elapsed, float rate);

    LckStripVertex* vertices = nullptr;
    int32_t* headAlpha = nullptr;  // 0 to 255, per vertex
    LckSplineKey* keys[2] = {};
    LckVec3* points[2] = {};
    float* times = nullptr;
    uint8_t* valid = nullptr;
    LckSpline* spline[2] = {};
    uint32_t samples = 0;
    uint32_t rows = 0;
    uint32_t vertexCount = 0;
    uint32_t edges = 0;
    LckStripsCommand command = {nullptr, 0, 0};
};

// The integer alpha units per time unit that bring the larger head alpha
// (0 to 1) to 0 over the fade-out length: trunc(alpha x 255 / length),
// raised to the least rate with rate x length >= 255. 255 for a length of
// 0 or less.
int32_t LckTrailFadeRate(float alpha, float length);

// A vertex colour by colour mode: 0 the own colour with the alpha; 1 the
// node's colour A; 2 the node's plus the own; 3 the node's times the own;
// clamped to 0 to 1 and packed. A mode above 0 without a node uses white.
uint32_t LckTrailColour(int32_t mode, const float own[3], float alpha, const LckNode* node);
