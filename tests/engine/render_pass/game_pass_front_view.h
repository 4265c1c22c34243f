// The "Game" pass's camera five units in front of the origin along +z,
// looking at it, and one white parallel light along -z without ambient: the
// view of the game-frame picture tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/light_fog/light_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"

// Sets the view and the light; the pass camera (null with a test failure
// when there is none).
inline HyCamera* GamePassFrontView(int width, int height) {
    HyCamera* camera = ViewMgr_GetPassCamera(4);
    EXPECT_NE(camera, nullptr);
    if (camera == nullptr) return nullptr;
    camera->SetPositionXYZ(0.0f, 0.0f, 5.0f);
    camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
    camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
    camera->SetAspect(float(width) / float(height));
    EXPECT_EQ(LightMgr_CreateLights(0, 1, 0), 1);
    EXPECT_EQ(LightMgr_SetAmbient(0, 0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(LightMgr_SetParallel(0, 1, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f), 1);
    LightMgr_EnableLight(0, 0);
    LightMgr_EnableLight(0, 1);
    return camera;
}

// Where the "Game" pass's camera puts a world point, in pixels of a window
// of the height (y up, as read back).
inline void GamePassPixelOf(const QvVector4& p, int height, int* x, int* y) {
    float sx = 0.0f, sy = 0.0f;
    const QvVector point{p.x, p.y, p.z};
    EXPECT_EQ(ViewMgr_GetPassCamera(RENDER_PASS_GAME)->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
    *x = int(sx);
    *y = height - 1 - int(sy);
}
