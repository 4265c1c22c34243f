// A character's controller: once per frame, before the character's own
// update, it hands the character one input frame (keeping the previous one),
// works out the point the character aims at with yaw and pitch towards it and
// tests whether the rival is in sight. The base reads no input and aims at
// the rival; derived controllers read a cabinet's player, random presses, the
// computer player or a mission's fixed aim.
#pragma once

#include <cstdint>

#include "game/chara/player_sync/input_frame.h"
#include "graphics/lib/math/qv_vector.h"

class CZp;

class CController {
public:
    explicit CController(CZp* owner) : m_owner(owner) {}
    virtual ~CController() = default;
    CController(const CController&) = delete;
    CController& operator=(const CController&) = delete;

    // The frame step: previous := current, current cleared; aim, input,
    // sight; then the aim angles from the owner's world position.
    virtual void Update();
    virtual void DebugDraw() {}
    // Both frames and the aim angles cleared, aim point (0, 0, 0, 1), not
    // in sight.
    virtual void Reset();
    // Aims at the rival's world position; without one at the character
    // manager's default point ((0, 0, 0, 1) without a manager).
    virtual void UpdateAim();
    // Fills the current frame; the base leaves it all zero.
    virtual void ReadInput() {}
    virtual const InputFrame* GetInputFrame() const { return &m_current; }
    // Asks for the gun's recoil pulse; 1 when done.
    virtual int RequestKnock() { return 1; }
    // The yaw and pitch pair, the aim point and the in-sight word.
    virtual const int32_t* GetAimAngles() const { return m_aimAngles; }
    virtual const QvVector4* GetAimPoint() const { return &m_aimPoint; }
    virtual int32_t GetVisibility() const { return m_inSight; }
    // 1 without a rival; 0 when the rival has faded away or the ray from the
    // eye of the owner's slot camera to it hits a collider of kind 16.
    virtual int32_t CheckLineOfSight();

    // The controller of the type for the owner (the character's creation
    // word 0); null when memory runs out.
    static CController* Create(CZp* owner, int32_t type);
    // The controller of a special mission's type; null for other types.
    static CController* CreateFurther(CZp* owner, int32_t type);

    CZp* GetOwner() const { return m_owner; }
    const InputFrame* GetPreviousFrame() const { return &m_previous; }
    // The rival of the owner's side: side 0 the character of side 1, sides
    // 1 and 2 that of side 0; null for other sides or an empty slot.
    CZp* GetRival() const;

protected:
    CZp* m_owner;
    InputFrame m_current{};
    InputFrame m_previous{};
    int32_t m_aimAngles[2] = {};
    QvVector4 m_aimPoint{0, 0, 0, 1.0f};
    int32_t m_inSight = 0;
};
