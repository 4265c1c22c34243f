// The cover view: 32 behind the default eye, away from the target.
#include "game/stage/camera/duel_views.h"

// Clears just the arrived flag and leaves the slot's other flags alone, so the next view does not
// begin as already arrived.
TCamStateCover::~TCamStateCover() { SetCameraFlags(~CAM_FLAG_ARRIVED, 0); }

void TCamStateCover::Update() {
    StartOnce();
    QvVector4 eye0, target0, target, eye;
    GetDefaultEyeTarget(&eye0, &target0, 2, 0);
    // A snap takes the default target at once; otherwise the target is eased from its current
    // place with a rate of 0.25.
    if (GetCameraFlags() & CAM_FLAG_SNAP) {
        target = target0;
    } else {
        QvVector4 current;
        GetTarget(&current);
        StepToward(&target, &current, &target0, 0.25f);
    }
    PlaceOnViewLine(&eye0, &target, &eye, -32.0f);
    Blend(&eye, &target, 1, 0.25f, 1, 0.25f, 0.0f);
}
