// Debug drawing: the plain debug state and wireframe spheres and boxes, in a
// given colour or coloured by their own view test. Main thread, GL context
// current.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

void qvDebugDrawBegin();
void qvDebugDrawEnd();

// The unit box line list: 24 points (12 edges) of the cube with corners at
// +-1: the face z = +1, the face z = -1, then the edges along z.
inline constexpr int kQvBoxLinePoints = 24;
const float* qvDebugBoxLines();

// One wireframe in colour; blend is the colour state's blend argument.
// The sphere is drawn unrotated, scaled by qvMtxMaxScale(matrix).
void qvDebugDrawSphere(const QvVector* centre, float radius, const QvMatrix* matrix,
                       const float colour[4], int32_t blend);
void qvDebugDrawBox(const QvVector* centre, float hx, float hy, float hz, const QvMatrix* matrix,
                    const float colour[4], int32_t blend);
// Coloured by the node bounds table entry of the volume's view test; a null
// matrix is the identity. Answer the test value.
uint32_t qvDebugDrawSphereTested(const QvVector* centre, float radius, const QvMatrix* matrix);
uint32_t qvDebugDrawBoxTested(const QvVector* centre, const float halfExtents[3],
                              const QvMatrix* matrix);
