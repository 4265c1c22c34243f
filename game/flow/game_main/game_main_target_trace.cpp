// With GAME_TRACE_FLOW=1, each frame of play: where on the window a shot
// would meet a rival still standing, so that a scripted test can aim.
#include <cstdio>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/root/system_root.h"
#include "game/stage/camera/camera_access.h"

namespace {

bool TracePointOnWindow(HyCamera* camera, QvVector4 point, int32_t* x, int32_t* y) {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    point.w = 1.0f;
    return ProjectToScreen(x, y, camera, &point) != 0 && *x >= 0 && *x < width && *y >= 0 && *y < height;
}

// The window pixel of the fighter's body: of his gun-hit shapes that player
// 0's camera sees on the window, the one nearest their middle (a standing
// man's hips); without shapes, his gun-hit colliders' positions. False when
// none shows.
bool TargetOnWindow(CZp* fighter, HyCamera* camera, int32_t* x, int32_t* y) {
    if (const CModelHitShapes* shapes = fighter->GetHitShapes(); shapes != nullptr) {
        const uint32_t count = shapes->GetShapeCount(0);
        QvVector4 middle = {0, 0, 0, 1.0f};
        for (uint32_t i = 0; i < count; ++i) {
            const QvVector4& p = shapes->GetPose(0, i)->m_Position;
            middle = {middle.x + p.x / float(count), middle.y + p.y / float(count), middle.z + p.z / float(count), 1.0f};
        }
        float best = -1.0f;
        for (uint32_t i = 0; i < count; ++i) {
            const QvVector4& p = shapes->GetPose(0, i)->m_Position;
            const float dx = p.x - middle.x, dy = p.y - middle.y, dz = p.z - middle.z;
            const float distance = dx * dx + dy * dy + dz * dz;
            int32_t px = 0, py = 0;
            if ((best < 0.0f || distance < best) && TracePointOnWindow(camera, p, &px, &py)) {
                best = distance;
                *x = px;
                *y = py;
            }
        }
        if (best >= 0.0f) return true;
    }
    for (uint32_t i = 0; i < CHitMgr::Count(); ++i) {
        CHitCollider* collider = CHitMgr::GetCollider(i);
        QvVector4 centre;
        if (collider == nullptr || collider->GetOwner() != fighter->GetHandle() ||
            CHitCollider::GetExtent(collider, &centre) == 0)
            continue;
        if (TracePointOnWindow(camera, centre, x, y)) return true;
    }
    return false;
}

// The window pixel of the first bomb in flight that the camera sees: a bomb
// that lands fails the mission, so it comes before the rivals.
bool BombOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const CGimBase* gimmick = GimMgrGetAt(i);
        for (MlTask* child = gimmick != nullptr ? gimmick->GetFirstChild() : nullptr; child != nullptr;
             child = child->GetNext()) {
            const auto* bomb = dynamic_cast<const TBomberBomb*>(child);
            if (bomb != nullptr && TracePointOnWindow(camera, bomb->GetBombPos(), x, y)) return true;
        }
    }
    return false;
}

}  // namespace

// "flow: target X Y B": the pixel (X, Y) of a bomb in flight, else of the
// first standing rival, or -1 -1 when none shows, and B the bullets left in
// player 0's gun.
void GameMainTraceTarget() {
    if (AppGetTraceFlow() == 0) return;
    HyCamera* camera = GetPlayerCamera(0);
    if (camera == nullptr) return;
    int32_t x = -1, y = -1;
    bool found = BombOnWindow(camera, &x, &y);
    for (int32_t slot = 1; slot < 3 && !found; ++slot) {
        CZp* fighter = CCharaMgr::GetPlayerChara(slot);
        found = fighter != nullptr && LifeBullet::GetLife(slot) > 0 && TargetOnWindow(fighter, camera, &x, &y);
    }
    if (!found) x = y = -1;
    std::printf("flow: target %d %d %d\n", int(x), int(y), int(LifeBullet::GetBullets(0)));
    std::fflush(stdout);
}
