// The see-through test and the model draw of a gimmick.
#include <cmath>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Decides whether the gimmick's wall collider stands between a player's fighter and the camera,
// and draws the model faded if so. UpdateSeeThrough leaves its verdict in m_seeThrough and
// m_seeThroughAlpha, and DrawModel reads them later, so the test should run before the draw.
constexpr float kSeeThroughAlpha = 0.3f;

}  // namespace

bool CGimBase::UpdateSeeThrough() {
    HyCamera* camera = GetPlayerCamera0();
    const CZp* fighter = CCharaMgr::GetPlayerChara(GimMgrGetFocus());
    // Without a wall collider, camera or fighter the flag and alpha keep their last values; false
    // here does not mean they were reset.
    if (m_wallColl == nullptr || camera == nullptr || fighter == nullptr) return false;
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    SHitRay ray{};
    fighter->LocalToWorld(&ray.origin, &origin);
    const QvVector4* eye = camera->GetPositionPtr();
    const float dx = eye->x - ray.origin.x, dy = eye->y - ray.origin.y, dz = eye->z - ray.origin.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With the eye exactly on the fighter's origin the length is 0, and the direction becomes zero
    // instead of a division by zero.
    const float inv = len > 0.0f ? 1.0f / len : 0.0f;
    ray.direction = {dx * inv, dy * inv, dz * inv, 0.0f};
    // The second test runs only when the first finds nothing; either one is enough to fade the
    // gimmick.
    if (m_wallColl->TestRay(&ray) != 0 || m_wallColl->TestRayBack(&ray) != 0) {
        m_seeThrough = 1;
        m_seeThroughAlpha = kSeeThroughAlpha;
        return true;
    }
    m_seeThrough = 0;
    m_seeThroughAlpha = 1.0f;
    return false;
}

void CGimBase::DrawModel() {
    if (m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // The faded draw needs a context and the manager's enable as well as the flag. If one of them
    // is missing, the model is drawn in the normal way.
    if (context != nullptr && GimMgrGetEnable() != 0 && m_seeThrough != 0) {
        GimDrawSeeThrough(context, m_drawObj, m_seeThroughAlpha, false);
        return;
    }
    m_drawObj->Draw();
}
