// How a defeated character plays its defeat, reported through the result
// word (1 while it plays, 2 once its second motion begins), and the run off
// along a vanishing route.
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/zp/zp.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kLoseEffectItem = 3;
constexpr float kLoseSoundFrame = 66.0f;
constexpr float kFallFrames = 30.0f;
constexpr int32_t kVanishRule = 103;

}  // namespace

// Queues two motions in order and starts them as one stream. LoseEndTest relies on that order,
// taking any index above 0 as the second motion.
void CZp::LoseMotionStart(const ZpMotionPair* record, float blend) {
    m_streamer.Clear();
    m_streamer.Append(&record->motions[0]);
    m_streamer.Append(&record->motions[1]);
    m_streamer.Start();
    HoldByMotion();
    m_player.SetBlendTime(blend);
    m_result = 1;
    // Takes the character out of play: with m_hitEnable at 0, AddHit records nothing more.
    // LoseExit sets the same three flags back to 1, so the two must stay in step.
    m_active = m_hitEnable = m_routeFlag = 0;
}

void CZp::LoseEndTest() {
    if (m_streamer.GetIndex() > 0) m_result = 2;
}

void CZp::LoseExit() { m_active = m_hitEnable = m_routeFlag = 1; }

// ---- LoseNormal (45), LoseTimeOut (46), LoseFaceUp (48) -----------------------

void CZp::InitLoseNormal() {
    LoseMotionStart(GetLoseRecord(), 10.0f);
    FollowEffect(kPlayerCommonBank, kLoseEffectItem);
    m_sideSwitch = 0;
    PlayVoice(3);
    RequestFace(1);
    AbortReload();
    m_ride = 1;
}

void CZp::ExecLoseNormal() {
    // The latch is cleared in InitLoseNormal, so the sound plays once per defeat, at the first
    // frame reading of 66 or more.
    if (m_sideSwitch == 0 && m_player.GetTrackFrame(0) >= kLoseSoundFrame) {
        m_sideSwitch = 1;
        SoundPlaySe(static_cast<uint32_t>(ZpCueId(0, 10163)));
    }
    LoseEndTest();
}

void CZp::InitLoseTimeOut() {
    LoseMotionStart(GetTimeOutLoseRecord(), 20.0f);
    m_ride = 1;
}

void CZp::InitLoseFaceUp() {
    LoseMotionStart(GetFaceUpLoseRecord(), 10.0f);
    FollowEffect(kPlayerCommonBank, kLoseEffectItem);
    m_ride = 1;
}

// ---- LoseFall (47), LoseFix (44) -----------------------------------------------

void CZp::InitLoseFall() {
    PlayVoice(3);
    m_result = 1;
    m_hitEnable = 0;
    m_startTimer = 0.0f;
    m_active = 0;
    // Wall and floor collision are off for the start of the fall; ExecLoseFall restores them once
    // its timer passes 30.
    m_wallCollision = m_floorCollision = 0;
    m_routeFlag = 0;
    // The fall reuses the blown-off flight, including its speed from m_knockFactor. InitGoOffStart
    // also clears m_startTimer, so the 30 frames count from here.
    InitGoOffStart();
}

void CZp::ExecLoseFall() {
    m_startTimer += FrameStep();
    if (m_startTimer > kFallFrames) {
        m_cameraFollow = 0;
        m_wallCollision = m_floorCollision = 1;
    }
    // Shares the flight's ending rules. With m_lose set, wall contact in this state requests 50
    // instead of the ordinary wall hit.
    ExecGoOffStart();
}

void CZp::InitLoseFix() { m_result = 2; }

// ---- Vanish (50) ---------------------------------------------------------------

void CZp::InitVanish() {
    RebaseOnNearest();
    PlayTrack0(GetVanishMotion(), 10.0f);
    const CsdRecord* csd = GetCsdRecord();
    m_mover.TurnToLookPoint(5, ZpRouteMath::DegreesToAngle(csd != nullptr ? csd->turnSpeedFar : 0.0f));
    m_mover.MoveForward();
    m_startTimer = 0.0f;
}

void CZp::CheckVanish() {
    // Side 2 leaves the route as it is; either single pedal picks a new side and plans again.
    if (m_pedalHoldSide != 0 && m_pedalHoldSide != 1) return;
    m_coverSide = m_pedalHoldSide;
    RebaseOnNearest();
    Replan();
    // Restarting the timer puts off the faster run, so while a pedal stays held vanishDelay counts
    // from the last call.
    m_startTimer = 0.0f;
}

void CZp::ExecVanish() {
    RouteStep();
    m_startTimer += FrameStep();
    const CsdRecord* csd = GetCsdRecord();
    // Reaching the delay exactly counts as late: with vanishDelay 60, a timer of 60 already plays
    // at vanishSpeed. Without a record the speed stays 1.
    const bool late = csd != nullptr && !(m_startTimer < csd->vanishDelay);
    m_player.SetTrackPlaySpeed(late ? csd->vanishSpeed : 1.0f, 0);
    // The run goes on while the route is on and carries flag 103; losing either one ends the
    // state.
    if (m_routeFlag != 0 && RouteHasFlag(kVanishRule)) return;
    PopOrIdle();
}
