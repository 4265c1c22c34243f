// The base of every camera state: a task under the camera task that drives
// the slot's Game camera for one numbered kind. It holds while the flag word
// asks (0x100: the duel kinds, 0x200: all), eases eye and target toward goal
// points and sets the camera with the wall and floor tests and the look-at
// guard.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/camera/camera_handle.h"

class TCamera;

class TCameraState : public ApTask, public TCameraHandle {
public:
    TCameraState(TCamera* owner, int32_t kind);
    ~TCameraState() override = default;

    // Update unless held.
    void Main() override;
    // Non-zero while the flag word holds this kind.
    int32_t IsHeld() const;
    virtual void Update() = 0;

    // out = step toward goal from the current target at min(rate x factor, 1).
    virtual void StepTargetToward(const QvVector4* goal, QvVector4* out, float factor);
    // out = from + normalize(toward - from) x distance.
    virtual void PlaceOnViewLine(const QvVector4* from, const QvVector4* toward, QvVector4* out,
                                 float distance);
    // Eases eye and target toward their goals (at once when off or under
    // flag 0x2), sets 0x20 when both arrived, then applies them with the roll.
    virtual void Blend(const QvVector4* eyeGoal, const QvVector4* targetGoal, int32_t eyeOn,
                       float eyeRate, int32_t targetOn, float targetRate, float roll);
    // The eye stepped by the rate, the target set at once, with the roll.
    void StepEyeTarget(const QvVector4* eyeGoal, const QvVector4* targetGoal, float eyeRate,
                       float roll);
    // Wall and floor tests on the eye, the look-at guard, then the camera set.
    void ApplyEyeTarget(const QvVector4* eye, const QvVector4* target, int32_t angle);

    // What the camera task's queries read: the zoom phase, the aim point and
    // the scripted view's arrival; the zoom and scripted views answer them.
    virtual int32_t GetZoomPhase() const { return m_phase; }
    virtual int32_t GetAimPoint(QvVector4*) const { return 0; }
    virtual int32_t IsArrived() const { return 0; }

    TCamera* GetOwner() const { return m_owner; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetPhase() const { return m_phase; }
    // Frame step x game speed scale.
    static float FrameStep();

protected:
    // First call: the ready bit and phase 1; true on that call.
    bool StartOnce();
    // The screen-distance rate of the looked-at character's motion.
    float TargetRate(const QvVector4* goal) const;
    TCamera* m_owner;
    int32_t m_kind;
    int32_t m_phase = 0;
};
