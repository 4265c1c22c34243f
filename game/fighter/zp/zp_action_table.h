// The action machine's vocabulary: the sixty action-state ids with their
// names and attribute words, and which states each numbered request queues.
#pragma once

#include <cstdint>

namespace ZpAction {

constexpr int32_t kStates = 61;    // ids 1..60; 0 is no state
constexpr int32_t kRequests = 84;  // requests 0..83
constexpr int32_t kMaxQueued = 5;

enum : int32_t {
    BaseStart = 1, BaseWait, BaseAppear, BaseAttack, BaseHide, MoveShared, MoveCurrent, MoveNext,
    MoveNear, MoveRecover, MoveLoop, MoveHide, MoveTurn, MoveTurnSoon, HeadShot, GoOffShared,
    GoOffGuard, GoOffStart, GoOffEnd, GoOffDown, GoOffRecover, GoOffWall, GoOffSmall, GoOffSpin,
    BaseDamage, MoveDamage, Step, SideStep, JumpAttack, CounterAttack, JumpAttackEnd, JumpDefense,
    CounterDefense, Zoom, QuickZoomStart, QuickZoomLoop, QuickZoomEnd, CraneAttack, CraneDefense,
    CraneDamage, CarWait, CarDamage, CarShared, LoseFix, LoseNormal, LoseTimeOut, LoseFall,
    LoseFaceUp, Tutorial, Vanish, HideTable, SlideStart, SlideLoop, SlideEnd, RopeWait, RopeDamage,
    BaseShared, KibakuStart, KibakuLoop, KibakuEnd,
};

// Attribute bits of the states.
enum : uint32_t {
    kAttrBaseStance = 0x1,
    kAttrMoveStart = 0x2,
    kAttrMoving = 0x4,
    kAttrDamaged = 0x8,
    kAttrBlownOff = 0x10,
    kAttrWaiting = 0x20,
    kAttrDown = 0x40,
    kAttrBaseAction = 0x80,
    kAttrExposed = 0x100,
    kAttrShoot = 0x200,
    kAttrHiding = 0x400,
    kAttrIdlePose = 0x800,
    kAttrAttacking = 0x1000,
    kAttrExposureDropped = 0x2000,
    kAttrTransition = 0x4000,
    kAttrCountering = 0x8000,
    kAttrCrane = 0x10000,
    kAttrRiding = 0x20000,
    kAttrDefenseJump = 0x40000,
    kAttrFlying = 0x100000,
};

// The attribute word of id 0..60; 0 outside.
uint32_t Attributes(int32_t id);
// "CZp::<name>", or null for ids that no record names.
const char* Name(int32_t id);

// The states request n queues, in order, ending at the first 0; null for
// requests that queue nothing of their own (they do something else).
const int32_t* QueuedStates(int32_t n);

}  // namespace ZpAction
