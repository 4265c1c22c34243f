// The motion player's frame: the face motion, the eight track advances, the
// cross-fade and the links, the material motions, and the node matrices of
// track 0's pose handed to every object.
#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/chara/motion/motion_player.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"

// Plays one frame in a fixed order on a single time step. The tracks are sampled and the fade
// weight is set before the links run, because each link mixes finished poses into its destination
// track. The node matrices come last, so track 0's pose already holds whatever the links put
// there. The face runs on its own frame counter: PlayFaceMotion binds a motion, UpdateFace moves
// the counter and SetFaceFrame hands it to the face objects.
void CMotionPlayer::Update() {
    const float step = CFrameTimer::GetScaledStep();
    UpdateFace(step);
    for (MotionTrack& t : m_tracks) t.Advance(step);
    UpdateFade(step);
    for (MotionTrack& t : m_tracks) {
        // CombineInto also marks nodes in its destination, so the marks are reset from the mask
        // each frame before the links add new ones.
        for (int32_t i = 0; i < t.nodeCount && t.written != nullptr; ++i) t.written[i] = t.nodeMask[i];
    }
    // Links run in array order: a track that is first a destination and then a source passes on
    // the mixed result, including nodes it only received.
    for (int32_t k = 0; k < m_linkCount; ++k) {
        m_tracks[m_links[k].source].CombineInto(&m_tracks[m_links[k].destination]);
    }
    for (MaterialRecord& r : m_materials) {
        if (r.copy == nullptr || r.motion == nullptr) continue;
        r.frame += step;
        const float end = r.motion->GetEndFrame();
        // Subtracting the end keeps the overshoot: with end 60, frame 60.5 becomes 0.5.
        if (r.frame >= end) r.frame -= end;
    }
    if (m_nodeMatrices != nullptr && m_tracks[0].pose != nullptr) {
        m_nodeMatrices->CalcFromPose(m_model, m_tracks[0].pose, nullptr);
        PassNodeMatrices();
    }
}

void CMotionPlayer::UpdateFace(float step) {
    if (m_setup.faceNode == -1 || m_faceMotion == nullptr) return;
    const int32_t limit = m_faceRequest.loopCount;
    if (limit == 0 || m_faceLoopsDone < limit) m_faceFrame += step;
    const float end = m_faceMotion->GetEndFrame();
    if (!(end > m_faceFrame)) {
        ++m_faceLoopsDone;
        // With a limit of 2 the first end restarts at 0 and the second holds the end frame. The
        // overshoot is dropped here, unlike on the tracks.
        m_faceFrame = limit == 0 || m_faceLoopsDone < limit ? 0.0f : end;
    }
    SetFaceFrame(m_faceFrame);
}

void CMotionPlayer::UpdateFade(float step) {
    MotionTrack& fade = m_tracks[kFadeTrack];
    if (m_fadeMode == 0) {
        fade.blendMode = MotionTrack::kBlendNone;
        return;
    }
    const float remaining = m_fadeRemaining - step;
    // A remainder of exactly 0 still blends once with ratio 0; the fade closes on the following
    // nonzero step.
    if (remaining < 0.0f) {
        m_fadeMode = 0;
        m_fadeRemaining = 0.0f;
        fade.blendMode = MotionTrack::kBlendNone;
        return;
    }
    m_fadeRemaining = remaining;
    if (m_fadeMode != 1 && m_fadeMode != 2) return;
    const float part = remaining / m_fadeTotal;
    m_fadeRatio = m_fadeMode == 1 ? part : qvSin(QvAngle(part * 16384.0f));
    fade.blendWeight = m_fadeRatio;
    fade.blendMode = MotionTrack::kInterpolate;
}

void CMotionPlayer::PassNodeMatrices() {
    const QvMatrix* matrices = m_nodeMatrices->matrices;
    const int32_t count = m_nodeMatrices->nodeCount;
    HyObject* const order[] = {m_parts[0], m_faces[0], m_parts[1],     m_faces[1],
                               m_parts[2], m_faces[2], m_shadowCaster, m_secondExtra};
    for (HyObject* object : order) {
        if (object != nullptr) object->SetNodeMatrices(matrices, count);
    }
}

void CMotionPlayer::PlayFaceMotion(const MotionRequest* request) {
    // An empty request returns before anything is reset, so a face motion already playing goes on.
    if (m_setup.faceNode == -1 || request == nullptr || request->IsEmpty()) return;
    m_faceFrame = 0.0f;
    m_faceLoopsDone = 0;
    m_faceRequest = *request;
    m_faceMotion = dynamic_cast<HyMorphMotion*>(DataBank_GetItem(request->bank, request->motion));
    for (int32_t i = 0; i < 3; ++i) {
        if (m_faces[i] == nullptr || m_faceMotion == nullptr) continue;
        m_faces[i]->SetMorphMotion(m_faceMotion);
        const MotionItemRef& ref = m_setup.morphTargets[i];
        const auto* target = dynamic_cast<HyMorphTarget*>(DataBank_GetItem(ref.bank, ref.item));
        if (target != nullptr) m_faceMotion->Bind(target);
    }
}

void CMotionPlayer::SetFaceFrame(float frame) {
    if (m_setup.faceNode == -1 || m_faceRequest.IsEmpty()) return;
    m_faceFrame = frame;
    for (int32_t i = 0; i < 3; ++i) {
        if (m_faces[i] == nullptr) continue;
        const float end = m_faces[i]->GetEndFrameOfMorphMotion();
        const float clamped = frame < end ? frame : end;
        m_faces[i]->SetMorphFrame(clamped);
        // Each face is held to its own end, but face 0's result becomes the player's frame: at
        // frame 50 with face 0 ending at 40, the counter goes back to 40.
        if (i == 0) m_faceFrame = clamped;
    }
}

int CMotionPlayer::IsFaceMotionDone() const {
    if (m_setup.faceNode == -1 || m_faceRequest.IsEmpty()) return 1;
    // An endless request never counts as done. The test is >= because UpdateFace goes on counting
    // while the frame rests at the end.
    return m_faceRequest.loopCount != 0 && m_faceLoopsDone >= m_faceRequest.loopCount ? 1 : 0;
}
