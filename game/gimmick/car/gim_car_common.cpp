// The car's shared helpers.
#include "game/gimmick/car/gim_car_common.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace GimCar {

// Small helpers that pack sound cues, test the mode and scene, and start motions; PlayMotion
// answers the last frame to play (60 for an end frame of 61), while its -1 for a missing object or
// motion makes callers' tests of frame against last frame count the motion as finished.
uint32_t Cue(int32_t number) { return kSoundCueBit | (7u << 16) | uint32_t(number); }

bool IsStory() { return GimMgrGetPlayerStatusByte(2) == 0; }

bool IsDriveScene(int32_t scene) { return scene == 56 || scene == 123; }

HyMotion* Motion(int32_t item) { return dynamic_cast<HyMotion*>(DataBank_GetItem(GIM_CAR_BANK, item)); }

float PlayMotion(HyObject* object, int32_t item) {
    HyMotion* motion = item >= 0 ? Motion(item) : nullptr;
    if (object == nullptr) return -1.0f;
    object->SetMotion(motion);
    return motion != nullptr ? motion->GetEndFrame() - 1.0f : -1.0f;
}

float Step() { return CFrameTimer::GetScaledStep(); }

}  // namespace GimCar
