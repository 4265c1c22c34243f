// Makes the camera state of a numbered kind.
#include "game/stage/camera/camera_state_factory.h"

#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/duel_views.h"
#include "game/stage/camera/hit_shake.h"
#include "game/stage/camera/motion/motion_views.h"
#include "game/stage/camera/zoom/zoom_views.h"

namespace {

// Turns a kind number into a new view for the camera task, which passes on the request's two
// arguments; their meaning depends on the class chosen. The two slide views also get the own
// character's cover side as it is at creation, or 0 without a character.
int32_t OwnCoverSide(const TCamera* camera) {
    const CZp* own = camera->GetOwnChara();
    return own != nullptr ? own->GetCoverSide() : 0;
}

}  // namespace

TCameraState* CameraStateCreate(TCamera* camera, int32_t kind, int32_t a, int32_t b) {
    switch (kind) {
        case 1: return new TCamStateFollow(camera);
        // The class is not told which of the two kinds it serves; only the task's m_mainKind keeps
        // them apart.
        case 4: case 10: return new TCamStateCover(camera);
        case 8: return new TCamStateSide(camera);
        case 9: return new TCamStateMove(camera);
        case 11: return new TCamStateSlide(camera, OwnCoverSide(camera));
        case 12: return new TCamStateSlideAim(camera, OwnCoverSide(camera));
        case 15: return new TCamStateDown(camera);
        case 2: return new TCamStateZoom(camera);
        case 3: return new TCamStateQuickZoom(camera);
        case 5: return new TCamStateHitShake(camera, a, b);
        case 6: return new TCamStateWin(camera, a);
        case 7: return new TCamStateLose(camera, a, b);
        case 13: return new TCamStatePair(camera, a, 0);
        // Differs from kind 13 only in the last argument, and the task records both as 14.
        case 14: return new TCamStatePair(camera, a, 1);
        case 16: return new TCamStateEnding(camera, a);
        case 17: return new TCamStateTutorial(camera);
        case 18: case 19: return new TCamStateGameMain(camera, kind);
        case 20: return new TCamStateScripted(camera);
        // The task checks for null before it records a new kind.
        default: return nullptr;  // 21, the free camera, is no camera state
    }
}
