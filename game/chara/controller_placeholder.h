// Placeholder for the controllers until they are built: the interface a
// character drives, and a factory that makes none (the character runs
// without a controller).
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"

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

    // The controller of the type for the character: none yet.
    static CController* Create(int32_t type, CZp* owner);

protected:
    InputFrame m_input{};
};
