// Bounds of a model drawn as wireframes: its bounding sphere, each node's own
// bounds and each mesh's sphere, coloured by their view tests, in the rest
// pose, at a motion frame or in a pose. Mode 0 draws nothing; mode 0x100
// exactly draws only the model sphere. Other modes: 0x100 model sphere,
// 0x200 node bounds, 0x400 mesh spheres, 0x8000 spheres for every node,
// 0x10000 also what is hidden or outside. Main thread, GL context current.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvObject;
struct QvMotion;
struct QvPose;
struct QvMatrixStack;

enum : uint32_t {
    QV_BOUNDS_MODEL_SPHERE = 0x100,
    QV_BOUNDS_NODES = 0x200,
    QV_BOUNDS_MESHES = 0x400,
    QV_BOUNDS_SPHERES_ONLY = 0x8000,
    QV_BOUNDS_SHOW_ALL = 0x10000,
};

// stack (may be null) is loaded with base, as the node walks do.
void qvDebugDrawModelBounds(const QvObject* model, const QvMatrix* base, QvMatrixStack* stack,
                            uint32_t mode);
void qvDebugDrawModelBoundsMotion(const QvObject* model, const QvMotion* motion, float frame,
                                  const QvMatrix* base, QvMatrixStack* stack, uint32_t mode);
void qvDebugDrawModelBoundsPose(const QvObject* model, const QvPose* poses, const QvMatrix* base,
                                QvMatrixStack* stack, uint32_t mode);
