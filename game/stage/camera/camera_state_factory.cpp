// Makes the camera state of a numbered kind.
#include "game/stage/camera/camera_state_factory.h"

#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/duel_views.h"
#include "game/stage/camera_states_placeholder.h"

namespace {

int32_t OwnCoverSide(const TCamera* camera) {
    const CZp* own = camera->GetOwnChara();
    return own != nullptr ? own->GetCoverSide() : 0;
}

}  // namespace

TCameraState* CameraStateCreate(TCamera* camera, int32_t kind, int32_t a, int32_t b) {
    switch (kind) {
        case 1: return new TCamStateFollow(camera);
        case 4: case 10: return new TCamStateCover(camera);
        case 8: return new TCamStateSide(camera);
        case 9: return new TCamStateMove(camera);
        case 11: return new TCamStateSlide(camera, OwnCoverSide(camera));
        case 12: return new TCamStateSlideAim(camera, OwnCoverSide(camera));
        case 15: return new TCamStateDown(camera);
        case 13: return CameraStatesPlaceholder::Make(camera, kind, a, 0);
        case 14: return CameraStatesPlaceholder::Make(camera, kind, a, 1);
        case 21: return CameraStatesPlaceholder::Make(camera, kind, 0, 0);
        case 2: case 3: case 5: case 6: case 7: case 16: case 17: case 18: case 19: case 20:
            return CameraStatesPlaceholder::Make(camera, kind, a, b);
        default: return nullptr;
    }
}
