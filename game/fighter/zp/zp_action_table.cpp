// The action-state table and the plain queuing requests.
#include "game/fighter/zp/zp_action_table.h"

namespace ZpAction {

namespace {

// Gives the action machine its static data: an attribute word and a name for each state id, and
// the states a numbered request puts in the queue. The first two tables are indexed by the id
// itself, so their order must match the enum in the header. The request table is searched by
// number instead. The accessors at the end check their argument, so a bad id or request yields 0
// or null and reads nothing outside a table.
constexpr uint32_t kAttributes[kStates] = {
    0,        0x821,    0x821,    0x4081,   0x1381,   0x4481,   0x306,    0x306,    0x306,
    0x306,    0x306,    0x304,    0x4401,   0x304,    0x4,      0x100050, 0x50,     0x4010,
    0x104010, 0x104010, 0x50,     0x100010, 0x104010, 0x104010, 0x104010, 0x8,      0x8,
    0x4304,   0x4200,   0x4200,   0xc200,   0x2000,   0x4c000,  0x4c000,  0x1381,   0x4000,
    0x300,    0x2100,   0x30000,  0x30000,  0x30000,  0x20000,  0x20000,  0,        0,
    0x100000, 0,        0x100000, 0,        0,        0,        0x4401,   0x4200,   0x4300,
    0x4400,   0x20000,  0x20000,  0x21,     0x81,     0x81,     0x4481,
};

// Indexed by state id, with null at 0 and at the shared ids 6, 16, 43 and 57. Dropping an entry
// would still compile, because the array is padded with nulls at the end, but every later name
// would move down one id.
constexpr const char* kNames[kStates] = {
    nullptr,
    "CZp::BaseStart", "CZp::BaseWait", "CZp::BaseAppear", "CZp::BaseAttack", "CZp::BaseHide",
    nullptr, "CZp::MoveCurrent", "CZp::MoveNext", "CZp::MoveNear", "CZp::MoveRecover",
    "CZp::MoveLoop", "CZp::MoveHide", "CZp::MoveTurn", "CZp::MoveTurnSoon", "CZp::HeadShot",
    nullptr, "CZp::GoOffGuard", "CZp::GoOffStart", "CZp::GoOffEnd", "CZp::GoOffDown",
    "CZp::GoOffRecover", "CZp::GoOffWall", "CZp::GoOffSmall", "CZp::GoOffSpin", "CZp::BaseDamage",
    "CZp::MoveDamage", "CZp::Step", "CZp::SideStep", "CZp::JumpAttack", "CZp::CounterAttack",
    "CZp::JumpAttackEnd", "CZp::JumpDefense", "CZp::CounterDefense", "CZp::Zoom",
    "CZp::QuickZoomStart", "CZp::QuickZoomLoop", "CZp::QuickZoomEnd", "CZp::CraneAttack",
    "CZp::CraneDefense", "CZp::CraneDamage", "CZp::CarWait", "CZp::CarDamage", nullptr,
    "CZp::LoseFix", "CZp::LoseNormal", "CZp::LoseTimeOut", "CZp::LoseFall", "CZp::LoseFaceUp",
    "CZp::Tutorial", "CZp::Vanish", "CZp::HideTable", "CZp::SlideStart", "CZp::SlideLoop",
    "CZp::SlideEnd", "CZp::RopeWait", "CZp::RopeDamage", nullptr, "CZp::KibakuStart",
    "CZp::KibakuLoop", "CZp::KibakuEnd",
};

// The extra element keeps a 0 after the longest permitted list, since unlisted elements are zero
// and 0 is no state. Request 13 uses all five places and ends at states[5]; a sixth state would
// still compile but leave no end mark.
struct Queued {
    int32_t request;
    int32_t states[kMaxQueued + 1];
};

// Requests whose whole effect is a queue of states.
constexpr Queued kQueued[] = {
    {1, {MoveCurrent, MoveLoop}},
    {2, {MoveNear, MoveLoop}},
    {3, {MoveNext, MoveLoop}},
    {4, {MoveLoop}},
    {6, {MoveHide, BaseWait}},
    {8, {BaseAppear, BaseAttack, BaseHide, BaseWait}},
    {9, {BaseAttack, BaseHide, BaseWait}},
    {10, {BaseHide, BaseWait}},
    {11, {BaseAppear, BaseAttack, BaseHide, BaseWait}},
    {12, {BaseWait}},
    {13, {BaseDamage, BaseAppear, BaseAttack, BaseHide, BaseWait}},
    {14, {MoveDamage, MoveCurrent, MoveLoop}},
    {15, {HideTable, BaseWait}},
    {16, {SlideStart, SlideLoop, SlideEnd, BaseWait}},
    {17, {GoOffGuard, MoveCurrent, MoveLoop}},
    {18, {GoOffStart, GoOffEnd, GoOffDown, MoveRecover, MoveLoop}},
    {19, {GoOffRecover, MoveRecover, MoveLoop}},
    {20, {GoOffSmall, MoveRecover, MoveLoop}},
    {21, {GoOffSpin, MoveRecover, MoveLoop}},
    {22, {GoOffWall, GoOffDown, MoveRecover, MoveLoop}},
    {23, {HeadShot, MoveRecover, MoveLoop}},
    {24, {JumpAttack, JumpAttackEnd, MoveNear, MoveLoop}},
    {25, {JumpDefense, MoveNear, MoveLoop}},
    {26, {CounterAttack, JumpAttackEnd, MoveNear, MoveLoop}},
    {27, {CounterDefense, MoveNear, MoveLoop}},
    {28, {Step, MoveLoop}},
    {32, {QuickZoomStart, QuickZoomLoop, QuickZoomEnd, MoveNear, MoveLoop}},
    {36, {CraneAttack}},
    {37, {CraneDefense}},
    {38, {CraneDamage}},
    {41, {CarWait}},
    {42, {CarDamage}},
    {49, {GoOffWall, LoseFaceUp}},
    {50, {GoOffWall, LoseFix}},
    {55, {Vanish, MoveNear, MoveLoop}},
    {74, {RopeWait}},
    {75, {RopeDamage}},
    {77, {KibakuStart, KibakuLoop, KibakuEnd, BaseWait}},
    {78, {KibakuEnd, BaseWait}},
};

}  // namespace

// A result of 0 does not prove the id is bad: LoseFix and several other valid states have an empty
// word too.
uint32_t Attributes(int32_t id) {
    return id >= 0 && id < kStates ? kAttributes[id] : 0;
}

// Null also comes back for the shared ids, so test the result before printing it.
const char* Name(int32_t id) { return id >= 0 && id < kStates ? kNames[id] : nullptr; }

// The result points into the static table and must not be freed. Request 10 gives 5, 2, 0; request
// 5 has no row and gives null.
const int32_t* QueuedStates(int32_t n) {
    for (const Queued& q : kQueued) {
        if (q.request == n) return q.states;
    }
    return nullptr;
}

}  // namespace ZpAction
