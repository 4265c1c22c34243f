// Playing motions on the tracks: prepared parameters with the root path
// measured in advance, track starts (a track-0 start snapshots track 0 into
// track 7 and clears the fade), the fade settings, per-track queries and
// settings, links, and the root measures of track 0.
#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "game/chara/motion/motion_player.h"
#include "game/collision/angle/game_angle.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/pose/hy_pose.h"

namespace {

// Height is left out, so a jump on the spot counts as no travel.
float HorizontalLength(float x, float z) { return std::sqrt(x * x + z * z); }

}  // namespace

void MotionPlayParam::Init() {
    *this = MotionPlayParam{};
    startPosition.w = 1.0f;
    endPosition.w = 1.0f;
}

// Looks up the motion and samples it through track 0's nodes to measure the root's path and turn
// before it plays. If the motion is missing, track 0 has no model or the frame range is not
// finite, the request's fields are still filled in and only the measuring is skipped.
MotionPlayParam* CMotionPlayer::MakeParam(MotionPlayParam* param, const MotionRequest* request) const {
    if (param == nullptr || request == nullptr) return param;
    param->motion = dynamic_cast<HyMotion*>(DataBank_GetItem(request->bank, request->motion));
    param->loopCount = request->loopCount;
    param->bank = request->bank;
    param->number = request->motion;
    // Starting at 0.1 keeps the length above zero for a motion whose root stays in place.
    param->pathLength = 0.1f;
    param->totalHeading = 0;
    const MotionTrack& t = m_tracks[0];
    const HyMotion* motion = param->motion;
    if (motion == nullptr || t.model == nullptr) return param;
    const float s = motion->GetStartFrame(), e = motion->GetEndFrame();
    // An end that is not finite would never be reached.
    if (!std::isfinite(s) || !std::isfinite(e)) return param;
    const int32_t bank = request->bank;
    QvPose node;
    auto rootAt = [&](float g) {
        // Without a root node each sample is the origin, so the path stays at 0.1 and
        // GetRootProgress reports 1.
        if (t.rootNode < 0) return QvVector4{0.0f, 0.0f, 0.0f, 1.0f};
        t.SampleNode(&node, t.rootNode, motion, bank, g);
        return QvVector4{node.translation.x, node.translation.y, node.translation.z, 1.0f};
    };
    auto headingAt = [&](float g) {
        // Without a heading node the total turn is 0, which GetTrackTurnProgress reads as
        // complete.
        if (t.headingNode < 0) return 0;
        t.SampleNode(&node, t.headingNode, motion, bank, g);
        return Math::QuatYaw(&node.rotation);
    };
    param->startPosition = rootAt(s);
    param->startHeading = headingAt(s);
    if (s < e) {
        QvVector4 previous = param->startPosition;
        int32_t previousHeading = param->startHeading;
        // Samples one frame apart and sums the horizontal steps. With s = 0 and e = 3, g takes the
        // values 0, 1 and 2; the first pass compares the start with itself and adds nothing.
        for (float g = s;; g += 1.0f) {
            const QvVector4 p = rootAt(g);
            param->pathLength += HorizontalLength(p.x - previous.x, p.z - previous.z);
            const int32_t h = headingAt(g);
            // The differences are signed, so turning back cancels: +100 followed by -40 leaves 60.
            param->totalHeading += h - previousHeading;
            previous = p;
            previousHeading = h;
            // At 16777216 a float plus 1 rounds back to the same value, so without the second test
            // the loop would not end.
            if (g + 1.0f >= e || g + 1.0f == g) break;  // no step left at huge frames
        }
    }
    param->endPosition = rootAt(e);
    param->endHeading = headingAt(e);
    return param;
}

// Every play call ends here, and a bad track number or a track without a model is dropped
// silently. PlayParam relies on this check, as it makes none of its own.
void CMotionPlayer::StartTrack(int32_t track, const MotionPlayParam& param, float frame) {
    if (!IsTrack(track) || m_tracks[track].model == nullptr) return;
    if (track == 0) {
        m_restarted = 1;
        // The snapshot must be taken before Start replaces track 0's motion, since the cross-fade
        // blends from it. ClearFade then drops the old fade settings, so a caller has to set a
        // fade after starting the motion, not before.
        m_tracks[0].CombineInto(&m_tracks[kFadeTrack], MotionTrack::kReplace);
        ClearFade();
    }
    m_tracks[track].Start(param, frame);
}

void CMotionPlayer::Play(const MotionRequest* request, int32_t track) {
    if (request == nullptr || request->IsEmpty() || !IsTrack(track)) return;
    MotionPlayParam param;
    param.Init();
    MakeParam(&param, request);
    // A motion that was not found still starts the track, with a null motion at frame 0.
    StartTrack(track, param, param.motion != nullptr ? param.motion->GetStartFrame() : 0.0f);
}

void CMotionPlayer::PlayParam(const MotionPlayParam* param, int32_t track) {
    if (param == nullptr) return;
    StartTrack(track, *param, param->motion != nullptr ? param->motion->GetStartFrame() : 0.0f);
}

// Unlike Play, the caller's frame is used as given, without limiting it to the motion's range.
void CMotionPlayer::PlayAtFrame(const MotionRequest* request, float frame, int32_t track) {
    if (request == nullptr || request->IsEmpty() || !IsTrack(track)) return;
    MotionPlayParam param;
    param.Init();
    MakeParam(&param, request);
    StartTrack(track, param, frame);
}

void CMotionPlayer::StopTrack(int32_t track) {
    if (IsTrack(track)) m_tracks[track].Clear();
}

void CMotionPlayer::SetBlendTime(float frames) { SetFade(2, frames); }

void CMotionPlayer::SetFade(int32_t mode, float frames) {
    // Written as a negated comparison so that NaN is caught as well as zero and negative times.
    // The total is therefore above zero whenever a fade is set.
    if (!(frames > 0.0f)) frames = 1.0f;
    m_fadeMode = mode;
    m_fadeTotal = frames;
    m_fadeRemaining = frames;
    // The ratio starts at 1, with the whole fade time still remaining.
    m_fadeRatio = 1.0f;
}

// Leaves m_fadeRatio as it was; mode 0 is what makes GetFadeTime return 0.
void CMotionPlayer::ClearFade() {
    m_fadeMode = 0;
    m_fadeTotal = 0.0f;
    m_fadeRemaining = 0.0f;
}

float CMotionPlayer::GetFadeTime() const { return m_fadeMode != 0 ? m_fadeTotal : 0.0f; }

// The loop count must match too, so the same motion requested with another count is not the one
// playing. Speed is not considered: a frozen track still reports its motion.
int CMotionPlayer::IsPlaying(const MotionRequest* request, int32_t track) const {
    if (request == nullptr || !IsTrack(track)) return 0;
    const MotionPlayParam& p = m_tracks[track].param;
    return p.loopCount == request->loopCount && p.bank == request->bank &&
                   p.number == request->motion
               ? 1
               : 0;
}

const MotionTrack* CMotionPlayer::GetTrack(int32_t track) const {
    return IsTrack(track) ? &m_tracks[track] : nullptr;
}

// Exact comparison works for a track stopped by FreezeTrack, which stores 0 itself. A bad track
// number gives 0, not idle.
int CMotionPlayer::IsTrackIdle(int32_t track) const {
    return IsTrack(track) && m_tracks[track].speed == 0.0f ? 1 : 0;
}

int CMotionPlayer::IsTrackEndless(int32_t track) const {
    return IsTrack(track) && m_tracks[track].param.loopCount == 0 ? 1 : 0;
}

int CMotionPlayer::HasTrackWrapped(int32_t track) const {
    return IsTrack(track) ? m_tracks[track].wrapped : 0;
}

float CMotionPlayer::GetTrackPlaySpeed(int32_t track) const {
    return IsTrack(track) ? m_tracks[track].speed : 0.0f;
}

void CMotionPlayer::SetTrackPlaySpeed(float speed, int32_t track) {
    if (IsTrack(track)) m_tracks[track].speed = speed;
}

int32_t CMotionPlayer::GetTrackLoopCount(int32_t track) const {
    return IsTrack(track) ? m_tracks[track].loopsDone : 0;
}

float CMotionPlayer::GetTrackFrame(int32_t track) const {
    return IsTrack(track) ? m_tracks[track].frame : 0.0f;
}

float CMotionPlayer::GetTrackEndFrame(int32_t track) const {
    // A bad track number gives 1 rather than 0, so a caller may divide by the result.
    return IsTrack(track) ? m_tracks[track].GetEndFrame() : 1.0f;
}

float CMotionPlayer::GetTrackProgress(int32_t track) const {
    if (!IsTrack(track)) return 0.0f;
    const float end = m_tracks[track].GetEndFrame();
    // Measured from frame 0, not from the motion's start frame: frame 15 with an end of 60 gives
    // 0.25.
    return end > 0.0f ? m_tracks[track].frame / end : 0.0f;
}

const MotionPlayParam* CMotionPlayer::GetTrackParam(int32_t track) const {
    return IsTrack(track) ? &m_tracks[track].param : nullptr;
}

// Share of the motion's whole turn made so far: from heading 100 to 150 with a total of 200 is
// 0.25. The result has no sign, so left and right turns read alike, and a motion that does not
// turn counts as complete.
float CMotionPlayer::GetTrackTurnProgress(int32_t track) const {
    if (!IsTrack(track)) return 1.0f;
    const MotionTrack& t = m_tracks[track];
    if (t.param.totalHeading == 0) return 1.0f;
    return std::fabs(float(t.heading - t.param.startHeading) / float(t.param.totalHeading));
}

void CMotionPlayer::SetTrackBlendMode(int32_t mode, int32_t track) {
    if (IsTrack(track)) m_tracks[track].blendMode = mode;
}

void CMotionPlayer::SetTrackBlendWeight(float weight, int32_t track) {
    if (IsTrack(track)) m_tracks[track].blendWeight = weight;
}

void CMotionPlayer::SetRootMode(int32_t mode) {
    for (MotionTrack& t : m_tracks) t.rootMode = mode;
}

void CMotionPlayer::SetTrackNodeMask(int32_t value, int32_t node, int32_t track) {
    if (!IsTrack(track) || m_tracks[track].nodeMask == nullptr) return;
    if (node >= 0 && node < m_tracks[track].nodeCount) m_tracks[track].nodeMask[node] = value;
}

void CMotionPlayer::SetTrackMaskAll(int32_t value, int32_t track) {
    if (!IsTrack(track) || m_tracks[track].nodeMask == nullptr) return;
    for (int32_t i = 0; i < m_tracks[track].nodeCount; ++i) m_tracks[track].nodeMask[i] = value;
}

void CMotionPlayer::SetTrackMaskList(int32_t value, int32_t count, const int32_t* nodes,
                                     int32_t track) {
    if (nodes == nullptr) return;
    // Entries outside the skeleton are skipped one by one by SetTrackNodeMask, and the rest of the
    // list still applies.
    for (int32_t k = 0; k < count; ++k) SetTrackNodeMask(value, nodes[k], track);
}

void CMotionPlayer::ResetTrackPose(int32_t track) {
    // A model that is not null guarantees a pose, because MakeTracks clears the model when the
    // pose could not be allocated.
    if (IsTrack(track) && m_tracks[track].model != nullptr)
        m_tracks[track].pose->SetFromModel(m_tracks[track].model);
}

// Only the speed changes; the motion and its frame stay, whereas StopTrack clears the track.
void CMotionPlayer::FreezeTrack(int32_t track) {
    if (IsTrack(track)) m_tracks[track].speed = 0.0f;
}

// Links are kept in the order they are added, and that order decides how the tracks combine. Once
// kMaxLinks are stored, further ones are dropped.
void CMotionPlayer::AddLink(int32_t destination, int32_t source) {
    if (m_linkCount >= kMaxLinks || !IsTrack(destination) || !IsTrack(source)) return;
    m_links[m_linkCount++] = {destination, source};
}

// Straight distance from start to end, unlike pathLength: a root that walks out and returns gives
// 0 here.
float CMotionPlayer::GetRootTravel() const {
    const MotionPlayParam& p = m_tracks[0].param;
    return HorizontalLength(p.endPosition.x - p.startPosition.x, p.endPosition.z - p.startPosition.z);
}

// Compares the root's distance from the start with the whole straight distance. Starting at the
// origin and ending at x 3, z 4 the travel is 5, so a root at 1.5 and 2 gives 0.5.
float CMotionPlayer::GetRootProgress() const {
    const MotionTrack& t = m_tracks[0];
    const float a = HorizontalLength(t.root.x - t.param.startPosition.x, t.root.z - t.param.startPosition.z);
    const float b = GetRootTravel();
    // Below this travel the division would be by zero or nearly so, and the motion counts as
    // complete.
    return std::fabs(b) <= 0.01f ? 1.0f : a / b;
}
