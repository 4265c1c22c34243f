// The zoom views: the camera narrows its view angle onto the aimed point
// with the scope blur around it, then sways a little before it settles.
// Kind 2 follows the zoom action, kind 3 the quick zoom's poses. Only camera
// slot 0 plays the zoom sounds and drives the blur.
#pragma once

#include <cstdint>

#include "game/stage/camera/camera_state.h"

class TSceneEffectCtrl;

class TCamStateZoomBase : public TCameraState {
public:
    // Cue of the zoom start and of the end of the fade-in (sheet slot 0).
    static constexpr uint32_t kStartCue = 0x800027b0u;
    static constexpr uint32_t kHoldCue = 0x80002782u;
    static constexpr float kSwayStart = 0.15f;
    static constexpr float kSwayFloor = 0.02f;

    // Looks at the zoom controller's locked character, sets the music level
    // and notes the eye-to-target distance.
    TCamStateZoomBase(TCamera* owner, int32_t kind);
    // Standard view angle, the saved looked-at player and music level back.
    ~TCamStateZoomBase() override;

    int32_t GetZoomPhase() const override { return m_zoomPhase; }
    int32_t GetAimPoint(QvVector4* out) const override {
        *out = m_aim;
        return 1;
    }
    int32_t GetTargetAngle() const { return m_targetAngle; }
    int32_t GetScreenAimX() const { return m_screenX; }
    int32_t GetScreenAimY() const { return m_screenY; }
    float GetTimer() const { return m_timer; }
    // The sway amplitude at the current sway angle.
    float SwayAmplitude() const;

protected:
    void StartStep();
    // The screen aim x follows the locked character.
    void AimUpdate();
    // True once the fade-in is complete.
    bool FadeIn(float q);
    // True once the view angle has reached the target angle.
    bool ZoomMove(float q);
    // True once the sway time has run out.
    bool Sway(float q);
    // The window pixel of a world point through the Game camera (in the
    // window's pixels, as the gun's aim and the zoom move's ray are, not in
    // those of the Game pass's target); false behind the eye or off the
    // window.
    bool ProjectToWindow(const QvVector4& world, float* x, float* y) const;
    // atan(25 / distance from the eye to the local point p).
    int32_t TargetAngleFor(const QvVector4& p) const;
    // Fade-in, zoom and sway times of the own character's timing record t.
    void TakeTimes(int32_t t);
    void StartBlur() const;
    static TSceneEffectCtrl* Blur();

    int32_t m_zoomType = 0;
    QvVector4 m_aim{0, 0, 0, 1.0f};
    float m_timer = 0.0f;
    float m_fadeTime = 0.0f;
    float m_zoomTime = 0.0f;
    float m_elapsed = 0.0f;
    float m_swayTime = 0.0f;
    int32_t m_targetAngle = 0;
    int32_t m_primary = 0;
    int32_t m_screenX = 0;
    int32_t m_screenY = 0;
    float m_swayAngle = 0.0f;
    float m_distance = 0.0f;
    int32_t m_zoomPhase = 0;
    int32_t m_savedPlayer = 0;
};

// Kind 2: the zoom action's view onto the zoom controller's target.
class TCamStateZoom : public TCamStateZoomBase {
public:
    // The narrow angle of zoom mode 2 (2.5 degrees).
    static constexpr int32_t kNarrowAngle = 455;

    explicit TCamStateZoom(TCamera* owner);
    // The target back at the first distance on the view line; the zoom held.
    ~TCamStateZoom() override;
    void Update() override;
};

// Kind 3: the quick zoom, stepping out with the own character and aiming
// at the looked-at character, or at the screen centre when it is off screen.
class TCamStateQuickZoom : public TCamStateZoomBase {
public:
    explicit TCamStateQuickZoom(TCamera* owner);
    void Update() override;

private:
    void EyeFollow();
    // Timing, aim point and screen aim point at the end of the first step.
    void Aim();
    void EndZoom();

    QvVector4 m_savedTarget{0, 0, 0, 1.0f};
};
