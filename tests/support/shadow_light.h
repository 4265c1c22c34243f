// The perspective shadow light of the picture tests: slot parameters 0.5
// (shadow colour), a 45-degree cone and polygon offset 4.
#pragma once

#include "engine/shadow/shadow_mgr.h"

inline ShadowParam PerspectiveShadowLight(const float position[3], const float direction[3], float nearZ,
                                          float farZ) {
    ShadowParam p = {};
    p.kind = SHADOW_KIND_PERSPECTIVE;
    p.params[0] = p.params[1] = p.params[2] = 0.5f;
    for (int i = 0; i < 3; ++i) {
        p.position[i] = position[i];
        p.direction[i] = direction[i];
    }
    p.position[3] = 1.0f;
    p.fov = 8192;
    p.nearZ = nearZ;
    p.farZ = farZ;
    p.offsetFactor = 4.0f;
    return p;
}
