// With GAME_TRACE_FLOW=1, each frame of play: where on the window a shot
// would meet a rival still standing, so that a scripted test can aim.
#include <cstdio>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/root/system_root.h"
#include "game/stage/camera/camera_access.h"

namespace {

// The window pixel of the first of the fighter's gun-hit colliders whose
// centre player 0's camera sees on the window; false when none.
bool TargetOnWindow(const CZp* fighter, HyCamera* camera, int32_t* x, int32_t* y) {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    for (uint32_t i = 0; i < CHitMgr::Count(); ++i) {
        CHitCollider* collider = CHitMgr::GetCollider(i);
        QvVector4 centre;
        if (collider == nullptr || collider->GetOwner() != fighter->GetHandle() ||
            CHitCollider::GetExtent(collider, &centre) == 0)
            continue;
        centre.w = 1.0f;
        if (ProjectToScreen(x, y, camera, &centre) != 0 && *x >= 0 && *x < width && *y >= 0 &&
            *y < height)
            return true;
    }
    return false;
}

}  // namespace

// "flow: target X Y B": the first standing rival's pixel (X, Y), or -1 -1
// when none shows, and B the bullets left in player 0's gun.
void GameMainTraceTarget() {
    if (AppGetTraceFlow() == 0) return;
    HyCamera* camera = GetPlayerCamera(0);
    if (camera == nullptr) return;
    int32_t x = -1, y = -1;
    for (int32_t slot = 1; slot < 3; ++slot) {
        const CZp* fighter = CCharaMgr::GetPlayerChara(slot);
        if (fighter != nullptr && LifeBullet::GetLife(slot) > 0 && TargetOnWindow(fighter, camera, &x, &y))
            break;
        x = y = -1;
    }
    std::printf("flow: target %d %d %d\n", int(x), int(y), int(LifeBullet::GetBullets(0)));
    std::fflush(stdout);
}
