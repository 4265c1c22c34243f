// The side view: the eye beside the own character follows over ten frames,
// the target at once.
#include <algorithm>

#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/duel_views.h"

TCamStateSide::~TCamStateSide() { SetCameraFlags(~CAM_FLAG_ARRIVED, 0); }

void TCamStateSide::PlaceOnViewLine(const QvVector4* from, const QvVector4* toward, QvVector4* out,
                                    float distance) {
    // The eye is set off twice from the start point: by distance along the view line, then by
    // m_sideDistance at right angles to it. The sign of the latter picks the side.
    const QvVector4 d = CamVec::Normalize(CamVec::Sub(*toward, *from));
    *out = CamVec::Add(CamVec::Add(*from, CamVec::Scale(d, distance)),
                       CamVec::Scale(CamVec::Normalize(CamVec::TurnRight(d)), m_sideDistance));
}

void TCamStateSide::Update() {
    // The cover side is read once, when the view starts, so a change of side during the view does
    // not make the eye jump across. Without a character the eye stays on the line.
    if (StartOnce()) {
        const CZp* own = GetOwnChara();
        const int32_t side = own != nullptr ? own->GetCoverSide() : 2;
        m_sideDistance = side == 0 ? 8.0f : (side == 1 ? -8.0f : 0.0f);
    }
    QvVector4 eye0, target0, target, eye;
    GetDefaultEyeTarget(&eye0, &target0, 2, 0);
    StepTargetToward(&target0, &target, 1.0f);
    PlaceOnViewLine(&eye0, &target, &eye, -12.0f);
    StepEyeTarget(&eye, &target, m_eyeRate, 0.0f);
    // Raised after use by 0.1 per unit of frame step. At 1 the eye no longer lags behind its goal.
    m_eyeRate = std::min(m_eyeRate + FrameStep() * 0.1f, 1.0f);
}
