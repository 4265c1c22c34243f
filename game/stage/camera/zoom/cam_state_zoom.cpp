// Kind 2: the zoom action's view.
#include "framework/app/screen_mode.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/zoom/zoom_views.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"

// Fixes the aim, times and target angle once at construction, then lets Update carry the view
// through fade-in, narrowing and sway, one phase at a time. The screen pixel comes from the own
// character's route state or, without one, from the slot's aim record. The destructor hands the
// zoom back to the character.
TCamStateZoom::TCamStateZoom(TCamera* owner) : TCamStateZoomBase(owner, 2) {
    const int32_t slot = GetSlot();
    if (CZp* own = GetOwnChara()) {
        own->GetRouteState(&m_screenX, &m_screenY);
        own->StartZoom();
    } else if (const GameAimRecord* aim = GameDataGetAimRecord(slot)) {
        m_screenX = aim->x;
        m_screenY = aim->y;
    }
    m_zoomType = TZoomCtrl::GetRangeLevel(slot);
    TakeTimes(m_zoomType);
    m_timer = m_zoomTime;
    m_elapsed = 0.0f;
    QvVector4 world = m_aim;
    TZoomCtrl::GetTargetPoint(slot, &world);
    // The world copy is kept because TargetAngleFor measures from the eye in world space, while
    // m_aim turns local.
    m_aim = world;
    PointToLocal(&m_aim);
    m_targetAngle = TZoomCtrl::GetRangeLevel(slot) == 2 ? kNarrowAngle : TargetAngleFor(world);
    if (m_primary != 0) StartBlur();
}

TCamStateZoom::~TCamStateZoom() {
    if (HyCamera* camera = GetGameCamera()) {
        const QvVector4 eye = *camera->GetPositionPtr();
        const QvVector4 line = CamVec::Normalize(CamVec::Sub(*camera->GetTargetPtr(), eye));
        // Narrowing turned the view line, so the target returns to the first distance along the
        // present line.
        camera->SetTarget(CamVec::AsVec(CamVec::Add(eye, CamVec::Scale(line, m_distance))));
    }
    if (CZp* own = GetOwnChara()) own->HoldZoom();
}

void TCamStateZoom::Update() {
    const float q = FrameStep();
    switch (m_zoomPhase) {
        case 0:
            StartStep();
            m_zoomPhase = 1;
            [[fallthrough]];
        case 1:
            // Runs before FadeIn and ZoomMove, as both read the m_screenX it updates.
            AimUpdate();
            if (FadeIn(q)) m_zoomPhase = 2;
            break;
        case 2:
            AimUpdate();
            if (ZoomMove(q)) m_zoomPhase = 3;
            break;
        case 3:
            if (Sway(q)) m_zoomPhase = 4;
            break;
        default:
            break;
    }
}
