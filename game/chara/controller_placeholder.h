// Placeholder for the controllers until they are built: the interface a
// character drives, and a factory that makes none (the character runs
// without a controller).
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"
#include "graphics/lib/math/qv_vector.h"

class CZp;

class CController {
public:
    virtual ~CController() = default;
    virtual void Update() {}
    virtual void DebugDraw() {}
    virtual void Reset() {}
    // This frame's input record.
    virtual const InputFrame* GetInput() const { return &m_input; }
    // Asks for the gun's recoil pulse; 1 when done.
    virtual int RequestKnock() { return 1; }
    virtual int IsVisible() const { return 1; }
    // The aim's yaw and pitch, and the world point aimed at.
    virtual const int32_t* GetAimAngles() const { return m_aimAngles; }
    virtual const QvVector4* GetAimPoint() const { return &m_aimPoint; }

    // The controller of the type for the character: none yet.
    static CController* Create(int32_t type, CZp* owner);

protected:
    InputFrame m_input{};
    int32_t m_aimAngles[2] = {};
    QvVector4 m_aimPoint{0, 0, 0, 1.0f};
};
