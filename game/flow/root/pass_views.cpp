// The root's set-up of the passes: every pass but 16 bound to its camera and
// screen, then the cameras of the 2-D passes 12 to 15 and the lights of
// passes 12 to 14.
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/flow/root/system_root.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_vector.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/light/hy_light_set.h"

namespace {

constexpr int32_t kRootBindOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15};
constexpr int32_t kRootFlatPasses[] = {12, 13, 14, 15};
constexpr QvAngle kRootFlatFovy = 8191;
constexpr QvAngle kRootSpriteLightAngle = 0xD700;

// Where a light goes in its pass's set: the ambient light or light n.
constexpr int32_t kRootAmbient = -1;

// slot indexes the root's m_lights and must stay below ROOT_PASS_LIGHTS (10); slots 6 and 7 have
// no row and stay null. place is the index within the light set of the pass, or kRootAmbient.
struct RootLightRow {
    int32_t slot, pass, kind;
    float colour[4];
    int32_t place;
};

constexpr RootLightRow kRootLights[] = {
    {0, 12, HY_LIGHT_AMBIENT, {0.7f, 0.7f, 0.7f, 1.0f}, kRootAmbient},
    {1, 12, HY_LIGHT_PARALLEL, {0.3f, 0.3f, 0.3f, 1.0f}, 0},
    {2, 12, HY_LIGHT_PARALLEL, {0.0f, 0.0f, 0.0f, 1.0f}, 1},
    {3, 12, HY_LIGHT_POINT, {0.0f, 0.0f, 0.0f, 1.0f}, 2},
    {4, 13, HY_LIGHT_AMBIENT, {0.7f, 0.7f, 0.7f, 1.0f}, kRootAmbient},
    {5, 13, HY_LIGHT_PARALLEL, {1.0f, 1.0f, 1.0f, 1.0f}, 0},
    {8, 14, HY_LIGHT_AMBIENT, {0.0f, 0.0f, 0.0f, 1.0f}, kRootAmbient},
    {9, 14, HY_LIGHT_PARALLEL, {1.0f, 1.0f, 1.0f, 1.0f}, 0},
};

// Pass 12 gets the diagonal, about 0.577 on each axis once normalised; any other pass gets (0,
// cos, -sin) of the one fixed angle. The result is also worked out for ambient rows, which do not
// use it.
QvVector RootLightDirection(int32_t pass) {
    QvVector v;
    if (pass == 12) {
        const QvVector raw = {0.3f, 0.3f, 0.3f};
        qvVecNormalize(&v, &raw);
        return v;
    }
    float s = 0.0f, c = 0.0f;
    qvSinCos(&s, &c, kRootSpriteLightAngle);
    const QvVector raw = {0.0f, c, -s};
    qvVecNormalize(&v, &raw);
    return v;
}

}  // namespace

void TSystemRoot::SetupPassViews() {
    for (int32_t pass : kRootBindOrder) ViewMgr_BindPass(RenderPassMgr_Get(pass), pass);
    RenderPassMgr_Resize();
    // Releases the lights of an earlier call so that the set-up can be repeated. Clearing each
    // slot matters because the return in the camera loop would otherwise leave pointers to
    // released lights, which the destructor would release again.
    for (HyLight*& light : m_lights) {
        if (light != nullptr) light->Release();
        light = nullptr;
    }
    for (int32_t pass : kRootFlatPasses) {
        HyCamera* camera = ViewMgr_GetPassCamera(pass);
        // One missing camera or pass ends the whole set-up: no lights are made, while the cameras
        // already handled keep their new values.
        if (camera == nullptr || RenderPassMgr_Get(pass) == nullptr) return;
        camera->SetPositionXYZ(0.0f, 0.0f, 200.0f);
        camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
        camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
        camera->SetFovy(kRootFlatFovy);
        camera->SetRoll(0);
    }
    for (const RootLightRow& row : kRootLights) {
        // context is used below without a null test, so a row may only name a pass that the camera
        // loop has checked; 12, 13 and 14 all are.
        HyDrawContext* context = RenderPassMgr_Get(row.pass);
        auto* light = new HyLight;
        // This pointer is the one that the next set-up or the root's destructor releases.
        m_lights[row.slot] = light;
        const QvVector direction = RootLightDirection(row.pass);
        if (row.kind == HY_LIGHT_AMBIENT) {
            light->SetAmbient(row.colour);
        } else if (row.kind == HY_LIGHT_PARALLEL) {
            light->SetParallel(&direction, row.colour);
        } else {
            light->SetPoint(&direction, row.colour, 1.0f, 1.0f);
        }
        HyLightSet* set = context->WritableLight();
        if (row.place == kRootAmbient) {
            set->SetAmbientLight(light);
        } else {
            set->SetLight(row.place, light);
        }
    }
}
