// The camera motion player: a task that plays one camera motion of bank 161
// (or a motion given to it) on its camera slot's Game camera, optionally
// attached to a body part of a character, with cuts that freeze chosen
// frames, and with the wall and floor kept off the eye.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/camera/camera_handle.h"
#include "graphics/lib/math/qv_matrix.h"

class HyCamera;
class HyCameraMotion;
class TCamera;

// The player's parameter record; unset words 0.
struct CameraMotionParam {
    enum : int32_t {
        kAttach = 0x1,       // attached to a character's body part
        kKeepRunning = 0x2,  // never finishes: holds the last frame
    };
    static constexpr int32_t kMaxCuts = 9;  // ten frame words

    int32_t motionNo = 0;              // item of bank 161; below 0: `motion`
    HyCameraMotion* motion = nullptr;  // a motion given directly
    int32_t flags = 0;
    int32_t player = 0;      // whose character is attached to
    int32_t part = 0;        // its body part
    int32_t attachMode = 0;  // 0 start placement, 1 follow the position, 2 and orientation
    QvMatrix offset = kQvMtxIdentity;  // after the part's matrix
    int32_t cutCount = 0;  // 0: the motion runs continuously
    int32_t cutFrames[kMaxCuts + 1] = {};

    // The record of a motion attached to a player's body part with an
    // identity offset.
    static CameraMotionParam Attached(int32_t motionNo, int32_t player, int32_t part, int32_t mode);
};

class TCameraMotionPlayer : public ApTask, public TCameraHandle {
public:
    static constexpr int32_t kMotionBank = 161;

    // A child of parent playing on owner's slot; the cut count is limited
    // to the nine the record can hold.
    TCameraMotionPlayer(MlTask* parent, TCamera* owner, const CameraMotionParam& param);
    ~TCameraMotionPlayer() override;

    void Main() override;

    float GetTime() const { return m_time; }
    int32_t IsEnded() const { return m_ended; }
    int32_t IsFinished() const { return (GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0 ? 1 : 0; }
    int32_t GetPhase() const { return m_phase; }
    int32_t GetCutIndex() const { return m_cutIndex; }
    // The motion frame shown this frame.
    float GetShownFrame() const;
    const CameraMotionParam& GetParam() const { return m_param; }

private:
    void Start(HyCamera* game);
    void Run(HyCamera* game);
    // The attached matrix of mode 1 or 2; false without the character.
    bool AttachMatrix(QvMatrix* out) const;
    // Re-places the camera from its view matrix with the wall and floor care.
    void PlaceWithCare(HyCamera* game) const;

    int32_t m_phase = 0;
    TCamera* m_owner;
    CameraMotionParam m_param;
    HyCameraMotion* m_motion = nullptr;
    HyCamera* m_camera = nullptr;
    QvMatrix m_start = kQvMtxIdentity;
    float m_startDistance = 0.0f;
    ViewRecord m_attachView{};
    float m_aspect = 1.0f;
    float m_time = 0.0f;
    int32_t m_ended = 0;
    int32_t m_cutIndex = 0;
};
