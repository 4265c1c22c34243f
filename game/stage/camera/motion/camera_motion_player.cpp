// The camera motion player.
#include "game/stage/camera/motion/camera_motion_player.h"

#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "framework/app/screen_mode.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/camera_state.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/camera/hy_camera_motion.h"

namespace {

// Plays one motion on the slot's Game camera as a task of its own. Start, on the first Main that
// is not held, finds the motion, records the anchor view and sets the ready status; Run follows in
// the same Main and in later ones. Run sets the motion's frame, applies it relative to the anchor
// or as it stands, takes the view angle from a second camera and advances the time. Near the end
// frame it marks itself ended and, unless told to keep running, sets the finished status and
// stops.
QvVector4 Transform(const QvMatrix& m, float x, float y, float z) {
    const QvVector p{x, y, z};
    QvVector4 out;
    qvMtxTransformPoint(&out, &m, &p);
    out.w = 1.0f;
    return out;
}

}  // namespace

CameraMotionParam CameraMotionParam::Attached(int32_t motionNo, int32_t player, int32_t part, int32_t mode) {
    CameraMotionParam p;
    p.motionNo = motionNo;
    p.flags = kAttach;
    p.player = player;
    p.part = part;
    p.attachMode = mode;
    return p;
}

TCameraMotionPlayer::TCameraMotionPlayer(MlTask* parent, TCamera* owner, const CameraMotionParam& param)
    : ApTask(parent), TCameraHandle(owner->GetSlot()), m_owner(owner), m_param(param) {
    m_param.cutCount = std::clamp(m_param.cutCount, 0, CameraMotionParam::kMaxCuts);
    m_camera = new HyCamera;
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    m_aspect = height > 0 ? float(width) / float(height) : 1.0f;
}

TCameraMotionPlayer::~TCameraMotionPlayer() { delete m_camera; }

// With cuts the motion stands on the frame of the current cut: for cuts 0, 17 and 32, a time of 20
// shows frame 17.
float TCameraMotionPlayer::GetShownFrame() const {
    return m_param.cutCount > 0 ? float(m_param.cutFrames[m_cutIndex]) : m_time;
}

void TCameraMotionPlayer::Main() {
    HyCamera* game = GetGameCamera();
    // While held, the motion time stands still too, as only Run advances it.
    if ((GetCameraFlags() & CAM_FLAG_HOLD_ALL) || game == nullptr) return;
    if (m_phase == 0) Start(game);
    if (m_phase == 1) Run(game);
}

void TCameraMotionPlayer::Start(HyCamera* game) {
    if (m_param.motionNo >= 0) {
        m_motion = dynamic_cast<HyCameraMotion*>(DataBank_GetItem(kMotionBank, m_param.motionNo));
    } else {
        m_motion = m_param.motion;
    }
    if (m_motion != nullptr) m_motion->SetFrame(0.0f);
    game->SetUpVectorXYZ(0, 1.0f, 0);
    const CZp* chara = GetPlayerChara(m_param.player);
    if (m_param.attachMode != 0) {
        if (chara != nullptr) {
            QvMatrix bone;
            chara->GetPartBoneMatrix(&bone, m_param.part);
            qvMtxConcat(&m_start, &m_param.offset, &bone);
            game->LookAlongMatrix(&m_start, 1.0f);
        }
    } else if (chara != nullptr) {
        QvMatrix part;
        chara->GetPartMatrix(&part, m_param.part);
        const QvVector4 at = Transform(part, 0, 0, 0);
        game->Move(CamVec::AsVec(CamVec::Sub(at, *game->GetPositionPtr())));
    }
    m_startDistance = CamVec::Distance(*game->GetPositionPtr(), *game->GetTargetPtr());
    // This view stays the anchor whenever AttachMatrix gives nothing, as in mode 0 or without a
    // character.
    game->GetPosition(&m_attachView.eye);
    game->GetTarget(&m_attachView.target);
    game->GetUpVector(&m_attachView.up);
    m_attachView.fovy = game->GetFovy();
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    m_phase = 1;
}

// Mode 1 takes the bone's present position with the rotation kept in m_start; mode 2 takes the
// bone's matrix whole. Any other mode, or no character, returns false and Run keeps its last
// anchor.
bool TCameraMotionPlayer::AttachMatrix(QvMatrix* out) const {
    const CZp* chara = GetPlayerChara(m_param.player);
    if (chara == nullptr || (m_param.attachMode != 1 && m_param.attachMode != 2)) return false;
    QvMatrix bone;
    chara->GetPartBoneMatrix(&bone, m_param.part);
    if (m_param.attachMode == 1) {
        QvMatrix kept = m_start;
        qvMtxCopyTranslation(&kept, &bone);
        bone = kept;
    }
    qvMtxConcat(out, &m_param.offset, &bone);
    return true;
}

void TCameraMotionPlayer::PlaceWithCare(HyCamera* game) const {
    QvMatrix toWorld;
    qvMtxInverse(&toWorld, game->GetViewMatrixPtr());
    const QvVector4 placed = Transform(toWorld, 0, 0, 0);
    QvVector4 eye = placed, previous = m_owner->GetLastView().eye;
    PointToWorld(&previous);
    WallSweep(&previous, &eye);
    FloorTest(&eye, 1.0f);
    // Wall and floor may have moved the eye; adding the same shift to the target keeps the view
    // direction unchanged.
    const QvVector4 correction = CamVec::Sub(eye, placed);
    const QvVector4 ahead = CamVec::Sub(Transform(toWorld, 0, 0, -m_startDistance), placed);
    const QvVector4 up = CamVec::Sub(Transform(toWorld, 0, 1.0f, 0), placed);
    const QvVector4 target = CamVec::Add(CamVec::Add(placed, ahead), correction);
    game->SetUpVector(CamVec::AsVec(up));
    game->SetPositionTarget(CamVec::AsVec(eye), CamVec::AsVec(target));
}

void TCameraMotionPlayer::Run(HyCamera* game) {
    if (m_motion != nullptr) m_motion->SetFrame(GetShownFrame());
    if (m_param.flags & CameraMotionParam::kAttach) {
        QvMatrix m;
        if (AttachMatrix(&m)) {
            game->LookAlongMatrix(&m, 1.0f);
            game->GetPosition(&m_attachView.eye);
            game->GetTarget(&m_attachView.target);
        }
        // The camera still holds last frame's result, so the anchor is set afresh; otherwise the
        // relative motion would build on itself.
        game->SetUpVector(CamVec::AsVec(m_attachView.up));
        game->SetPositionTarget(CamVec::AsVec(m_attachView.eye), CamVec::AsVec(m_attachView.target));
        game->SetFovy(QvAngle(m_attachView.fovy));
        game->ApplyMotionRelative(m_motion);
        PlaceWithCare(game);
    } else {
        game->ApplyMotion(m_motion, 0);
    }
    game->SetAspect(m_aspect);
    game->Move(CamVec::AsVec(m_owner->GetCameraOffset()));
    // The view angle always comes from the motion.
    if (m_motion != nullptr) {
        m_camera->ApplyMotion(m_motion, 0);
        game->SetFovy(m_camera->GetFovy());
    }

    if (m_ended == 0) m_time += TCameraState::FrameStep();
    // Reads the entry after the current cut, so cutFrames needs cutCount + 1 entries. At most one
    // cut is passed per run.
    if (m_cutIndex < m_param.cutCount && m_time >= float(m_param.cutFrames[m_cutIndex + 1])) ++m_cutIndex;
    const float end = m_motion != nullptr ? m_motion->GetEndFrame() : 0.0f;
    // With an end frame of 60 and a step of 1, the 59th run brings the time to 59 and ends the
    // motion. Without a motion the end is 0, so the first run ends it.
    if (m_time >= end - 1.0f) {
        m_ended = 1;
        // When kept running, the player holds its last time and goes on following the anchor.
        if (!(m_param.flags & CameraMotionParam::kKeepRunning)) {
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_phase = 2;
        }
    }
}
