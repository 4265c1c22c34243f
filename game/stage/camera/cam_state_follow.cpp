// The follow view: over the shoulder, shifted to the own character's cover
// side, easing toward the looked-at character.
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/duel_views.h"

TCamStateFollow::~TCamStateFollow() { SetCameraFlags(~CAM_FLAG_ARRIVED, 0); }

float TCamStateFollow::SideOffset(int32_t type) {
    // Types 0..8; the rivals' types 9 and 10 take the common 6.
    static const float kTable[9] = {6, 6, 7, 6, 6, 6, 6, 6, 6};
    return type >= 0 && type < 9 ? kTable[type] : 6.0f;
}

void TCamStateFollow::Update() {
    StartOnce();
    QvVector4 eye0, target0, target;
    GetDefaultEyeTarget(&eye0, &target0, 2, 0);
    StepTargetToward(&target0, &target, 1.0f);
    const CZp* own = GetOwnChara();
    const QvVector4 d = CamVec::Normalize(CamVec::Sub(target, eye0));
    const float back = own != nullptr && own->IsNoticingGimmick() ? -42.0f : -12.0f;
    QvVector4 eye = CamVec::Add(eye0, CamVec::Scale(d, back));
    float k = 0.0f;
    if (own != nullptr) {
        const float offset = SideOffset(own->GetCharaType());
        k = own->GetCoverSide() == 0 ? offset : (own->GetCoverSide() == 1 ? -offset : 0.0f);
    }
    eye = CamVec::Add(eye, CamVec::Scale(CamVec::Normalize(CamVec::TurnRight(d)), k));
    Blend(&eye, &target, 1, 0.5f, 1, 0.5f, 0.0f);
}
