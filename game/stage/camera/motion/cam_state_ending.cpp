// The ending (16): an opening shot, then the looked-at and the own
// character's shots in cuts, with three beats on the primary camera.
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/motion/motion_views.h"
#include "game/stage/event_actor/event_actor.h"
#include "sound/manager/sound_manager.h"

namespace {

// Plays the ending as three camera motions in a row, stepped by Update through m_phase: the
// opening (1), the looked-at character's shot (3), then the own character's (2), and 4 once the
// finished status is set. Each shot has its own motion player, dropped before the next one starts.
// During the two character shots m_timer paces the default requests to the character shown, while
// the beats follow the player's own time. The destructor clears the camera flags and sends both
// characters the late request.
constexpr uint32_t kEndingFlags = CAM_FLAG_NO_FLOOR | CAM_FLAG_NO_WALL | CAM_FLAG_NO_FOVY;
constexpr int32_t kOpening[10] = {30, 32, 36, 38, 31, 40, 39, 34, 30, 30};
// By character type: own, own in move mode 1, looked-at, looked-at in move mode 1.
constexpr int32_t kCharaMotion[8][4] = {
    {26, 21, 22, 21}, {26, 29, 22, 25}, {27, 28, 23, 24}, {26, 29, 22, 25},
    {26, 47, 22, 47}, {26, 48, 22, 48}, {26, 48, 22, 48}, {26, 29, 22, 25},
};
constexpr float kBeatFrames[3] = {0.0f, 15.0f, 30.0f};
// The player's cutCount is 2, the number of changes, so three entries are needed. The motion
// stands on frame 0 until time 17, on frame 17 until time 32, then on frame 32.
constexpr int32_t kCuts[3] = {0, 17, 32};
constexpr int32_t kRequestLate = 58, kRequestEarly = 57;

}  // namespace

TCamStateEnding::TCamStateEnding(TCamera* owner, int32_t endingIndex)
    : TCamStateMotion(owner, 16, owner->GetSlot()),
      m_endingIndex(endingIndex),
      m_primary(owner->GetSlot() == 0 ? 1 : 0) {}

TCamStateEnding::~TCamStateEnding() {
    // Pairs with LoadTypeSprites in phase 0, which also runs only for the primary camera.
    if (m_primary != 0) TEventActor::Release();
    for (CZp* chara : {GetOwnChara(), GetPlayerChara(GetTargetPlayer())}) {
        if (chara != nullptr) chara->RequestDefault(kRequestLate);
    }
    SetCameraFlags(~kEndingFlags, 0);
}

// A null character or a type outside 0..7 uses row 0. A looked-at character of type 4 in move mode
// 1 gives column 2 + 1, so motion 47.
void TCamStateEnding::StartCharaMotion(const CZp* chara, int32_t player, bool looked) {
    const int32_t type = chara != nullptr ? chara->GetCharaType() : 0;
    const int32_t* row = kCharaMotion[type >= 0 && type < 8 ? type : 0];
    const int32_t column = (looked ? 2 : 0) + (chara != nullptr && chara->GetMoveMode() == 1 ? 1 : 0);
    CameraMotionParam param = CameraMotionParam::Attached(row[column], player, 0, 1);
    param.cutCount = 2;
    for (int32_t i = 0; i < 3; ++i) param.cutFrames[i] = kCuts[i];
    StartPlayer(param);
}

void TCamStateEnding::ResetBeats() {
    m_timer = 0.0f;
    m_beats = 0;
    m_armed = 0;
}

// A beat sounds one frame step ahead of its frame, once; it is re-armed
// five frames after the last one.
void TCamStateEnding::BeatStep() {
    if (m_beats >= 3 || m_player == nullptr) return;
    const float q = FrameStep();
    const float time = m_player->GetTime();
    // With a step of 1 the beats sound from times 0, 14 and 29, and re-arm after times 4 and 19.
    // m_armed is set only together with the count, so the index m_beats - 1 below is never
    // negative.
    if (m_armed == 0 && time >= kBeatFrames[m_beats] - q) {
        SoundPlaySe(kBeatCue);
        m_armed = 1;
        ++m_beats;
    } else if (m_armed != 0 && time > kBeatFrames[m_beats - 1] - q + 5.0f) {
        m_armed = 0;
    }
}

void TCamStateEnding::Update() {
    switch (m_phase) {
        case 0: {
            FirstFrame(kEndingFlags);
            if (m_primary != 0) {
                const CZp* own = GetOwnChara();
                const CZp* looked = GetPlayerChara(GetTargetPlayer());
                const int32_t types[2] = {own != nullptr ? own->GetCharaType() : 0,
                                          looked != nullptr ? looked->GetCharaType() : 0};
                TEventActor::LoadTypeSprites(2, types);
            }
            CameraMotionParam param;
            param.motionNo = kOpening[m_endingIndex >= 0 && m_endingIndex < 10 ? m_endingIndex : 0];
            param.player = GetSlot();
            StartPlayer(param);
            break;
        }
        case 1:
            if (PlayerFinished()) {
                KillPlayer();
                TEventActor::SetTarget(200, -1);
                StartCharaMotion(GetPlayerChara(GetTargetPlayer()), GetTargetPlayer(), true);
                ResetBeats();
                m_phase = 3;
            }
            break;
        case 2:
        case 3: {
            if (m_primary != 0) BeatStep();
            CZp* chara = m_phase == 3 ? GetPlayerChara(GetTargetPlayer()) : GetOwnChara();
            if (chara != nullptr) {
                // The larger limit is tested first, or the late request would never be reached.
                // Past 35 the early request goes out on every update, past 70 the late one takes
                // its place.
                if (m_timer > 70.0f) {
                    chara->RequestDefault(kRequestLate);
                } else if (m_timer > 35.0f) {
                    chara->RequestDefault(kRequestEarly);
                }
            }
            m_timer += FrameStep();
            if (!PlayerFinished()) break;
            KillPlayer();
            if (m_phase == 3) {
                TEventActor::SetTarget(100, -1);
                StartCharaMotion(GetOwnChara(), GetSlot(), false);
                ResetBeats();
                m_phase = 2;
            } else {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_phase = 4;
            }
            break;
        }
        default:
            break;
    }
}
