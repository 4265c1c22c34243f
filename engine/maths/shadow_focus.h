// The focused shadow projection: fits a directional light's shadow camera to
// what a view camera sees inside the scene's bounding box. The view frustum
// becomes a convex body, clipped by the box's six planes and extended toward
// the light; the light camera and an orthographic projection are fitted to
// the body's extent in light space, optionally with the light-space
// perspective warp.
#pragma once

#include <cstdint>

#include "engine/maths/point_list.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class HyCamera;
class HyScreen;

// A point p is outside when dot(normal, p) - d > 0.
struct ShadowPlane {
    float normal[3];
    float reserved;
    float d;
};

struct ShadowSceneBox {
    float minX, minY, minZ;
    float maxX, maxY, maxZ;
};

// Clips every polygon of the body by the plane and closes the cut with a new
// polygon. 0 when a list could not grow (the body is then incomplete).
int ShadowFocus_ClipBody(PolyBody* body, const ShadowPlane* plane);

// The points of the view frustum (the cube [-1, 1]^3 under the inverse
// view-projection) clipped by the box, then each point once more where the
// ray from it along -L enters the box. out must be empty; 0 when a list could
// not grow (out is then freed).
int ShadowFocus_BodyPoints(PointList* out, const QvMatrix* inverseViewProjection, const QvVector* lightDir,
                           const ShadowSceneBox* box);

// Places the light camera at the view camera's eye looking along L and
// writes the light projection. 1 when a projection was made; 0 with the
// light camera and the output untouched when the clipped body is empty, when
// the view camera's view-projection has no inverse, when a list could not
// grow, when L has no length or when the fit is not finite. The screen is not
// used. With warp set and |dot(view direction, L)| < 0.999 the light-space
// perspective warp is applied.
int ShadowFocus_Compute(QvMatrix* outProjection, HyCamera* lightCamera, HyScreen* screen, HyCamera* viewCamera,
                        const QvVector* lightDir, const ShadowSceneBox* box, int32_t warp);
