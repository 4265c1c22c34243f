// The duel views: follow (kind 1), cover (4 and 10), side (8), move (9),
// slide (11, and 12 while aiming) and down (15). Each shows the fight over
// the own character's shoulder and keeps the looked-at character in view.
#pragma once

#include <cstdint>

#include "game/stage/camera/camera_state.h"

class TCamStateFollow : public TCameraState {
public:
    explicit TCamStateFollow(TCamera* owner) : TCameraState(owner, 1) {}
    ~TCamStateFollow() override;
    void Update() override;
    // Side shift of a character type: 7 for type 2, else 6.
    static float SideOffset(int32_t type);
};

// Kinds 4 and 10; the kind field reads 4.
class TCamStateCover : public TCameraState {
public:
    explicit TCamStateCover(TCamera* owner) : TCameraState(owner, 4) {}
    ~TCamStateCover() override;
    void Update() override;
};

class TCamStateSide : public TCameraState {
public:
    explicit TCamStateSide(TCamera* owner) : TCameraState(owner, 8) {}
    ~TCamStateSide() override;
    void Update() override;
    // Also shifted sideways by the side distance.
    void PlaceOnViewLine(const QvVector4* from, const QvVector4* toward, QvVector4* out,
                         float distance) override;

private:
    float m_sideDistance = 0.0f;
    float m_eyeRate = 0.0f;
};

class TCamStateMove : public TCameraState {
public:
    explicit TCamStateMove(TCamera* owner);
    void Update() override;
    int32_t GetStartPhase() const { return m_startPhase; }
    float GetSwing() const { return m_swing; }

private:
    void BehindAndAhead(const QvVector4& p);
    void Swing(const QvVector4& p);

    int32_t m_startPhase = 1;
    float m_swing = 0.0f;
};

// Kinds 11 and 12 share the roll and the eye distance.
class TCamStateSlide : public TCameraState {
public:
    // coverSide 1 rolls with speed +3, any other with -3.
    TCamStateSlide(TCamera* owner, int32_t coverSide, int32_t kind = 11);
    ~TCamStateSlide() override;
    void Update() override;
    float GetRoll() const { return m_roll; }
    float GetEyeDistance() const { return m_eyeDistance; }

protected:
    float m_roll = 0.0f;
    float m_rollSpeed;
    float m_rollAccel;
    float m_eyeRate = 0.1f;
    int32_t m_extraRequest = 0;
    float m_timer = 0.0f;
    float m_eyeDistance = 0.0f;
    int32_t m_previousStance = 0;

private:
    void RollOut(float q);
    void RollBack(float q);
};

class TCamStateSlideAim : public TCamStateSlide {
public:
    TCamStateSlideAim(TCamera* owner, int32_t coverSide) : TCamStateSlide(owner, coverSide, 12) {}
    // The base placement lifted by 6.
    void PlaceOnViewLine(const QvVector4* from, const QvVector4* toward, QvVector4* out,
                         float distance) override;
};

class TCamStateDown : public TCameraState {
public:
    explicit TCamStateDown(TCamera* owner) : TCameraState(owner, 15) {}
    void Update() override { StartOnce(); }
};
