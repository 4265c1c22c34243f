// The numbered action requests, placement on the base, the ride modes and
// the lose state.
#include <array>
#include <cmath>
#include <utility>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"

namespace {

// Turns request numbers into queued action states and sets the flags, placement and ride mode that
// go with them. RequestDefault first looks for a ready list of state ids and otherwise runs its
// switch, whose cases may call it again with another number. Queue converts the ids to records
// through ActionRec and hands them to m_action. The lose cases end in SetLoseState, which also
// governs whether CheckSequence goes on running.
template <class Owner, int32_t... Ids>
constexpr auto MakeRecords(std::integer_sequence<int32_t, Ids...>) {
    // One record is made per id starting from 0, so the array index equals the id.
    return std::array<CZpStateRec<Owner>, sizeof...(Ids)>{CZpStateRec<Owner>{
        ZpAction::Name(Ids) != nullptr ? ZpAction::Name(Ids) : "CZp::Unnamed", Ids,
        &Owner::template OnCheck<Ids>, &Owner::template OnInit<Ids>,
        &Owner::template OnExec<Ids>, &Owner::template OnExit<Ids>, 1, 0}...};
}

// Angles use 65536 units per turn, so 0x4000 is a quarter turn, about 1.5708 radians.
constexpr float kAngleToRadians = 6.2831853f / 65536.0f;

}  // namespace

// The table is built once, on first use. Id 0 and ids outside the range give NoState, and kStates
// must not exceed the 61 records built here.
CZp::Rec CZp::ActionRec(int32_t id) {
    static const auto kRecords = MakeRecords<CZp>(std::make_integer_sequence<int32_t, 61>{});
    if (id <= 0 || id >= ZpAction::kStates) return Rec::NoState();
    return kRecords[static_cast<size_t>(id)];
}

// The list ends at a 0 id or after kMaxQueued entries, whichever comes first. An empty list
// requests nothing and leaves the action alone.
void CZp::Queue(const int32_t* ids) {
    Rec states[ZpAction::kMaxQueued];
    size_t count = 0;
    for (; count < ZpAction::kMaxQueued && ids[count] != 0; ++count) states[count] = ActionRec(ids[count]);
    switch (count) {
        case 1: m_action.Request(states[0]); break;
        case 2: m_action.Request(states[0], states[1]); break;
        case 3: m_action.Request(states[0], states[1], states[2]); break;
        case 4: m_action.Request(states[0], states[1], states[2], states[3]); break;
        case 5: m_action.Request(states[0], states[1], states[2], states[3], states[4]); break;
        default: break;
    }
}

void CZp::RequestDefault(int32_t n) {
    // The unsigned comparison also rejects negative numbers: -1 becomes 4294967295.
    if (static_cast<uint32_t>(n) >= static_cast<uint32_t>(ZpAction::kRequests)) return;
    if (const int32_t* ids = ZpAction::QueuedStates(n)) {
        Queue(ids);
        return;
    }
    using namespace ZpAction;
    static constexpr int32_t kBaseStart[] = {BaseStart, 0};
    static constexpr int32_t kTurnSoon[] = {MoveTurnSoon, MoveLoop, 0};
    static constexpr int32_t kTurn[] = {MoveTurn, MoveLoop, 0};
    switch (n) {
        case 5: Queue(m_moveMode == 1 ? kTurnSoon : kTurn); break;
        case 7: OnStartRequest(); PlaceOnBase(); Queue(kBaseStart); break;
        case 29:
        case 30: {
            static constexpr int32_t kSide[] = {SideStep, 0};
            static constexpr int32_t kSideMove[] = {SideStep, MoveCurrent, MoveLoop, 0};
            m_sideStep = *(n == 29 ? GetSideStepRecord() : GetSideStepRecordAlt());
            Queue(n == 29 ? kSide : kSideMove);
            break;
        }
        case 31: m_action.InsertFront(ActionRec(Zoom)); break;
        case 33: EnterCrane(); break;
        case 34:
            LeaveRideFlags();
            ToWorldFrame();
            ResetMotionBlend();
            m_knockKind = 6;
            m_knockVector = {-40.0f, 0.0f, -156.0f, 1.0f};
            m_knockFactor = 0.5f;
            RequestDefault(48);
            break;
        case 35: RequestDefault(CraneDefends() ? 37 : 36); break;
        case 39: m_fallOnHit = 1; RequestDefault(7); break;
        case 40: EnterCar(); break;
        case 43:
            LeaveRideFlags();
            ToWorldFrame();
            m_player.SetRootMode(2);
            RequestDefault(47);
            LifeBullet::SetLife(m_param.charaSlot, 0);
            break;
        // The flags are cleared after request 7, so nothing done by that request can override
        // them.
        case 44: RequestDefault(7); m_routeFlag = 0; m_active = 0; break;
        // Unlike request 7, this puts the character exactly on the base position, without probing
        // for walls or changing the facing.
        case 45: {
            ResetMotionBlend();
            const CGimBase* base = GimMgrFindInArea(m_param.areaNo, m_baseId);
            if (base != nullptr) {
                m_moveMode = GimHideTypeInSetB(base->GetHideType()) ? 1 : 0;
                m_basePoint = *base->GetPosition();
                SetLocalPosition(m_basePoint);
                GetWorldPosition(&m_baseWorldPoint);
            }
            m_gravity = m_baseFlag = m_reactEnable = m_keepOnBase = 0;
            Queue(kBaseStart);
            break;
        }
        case 46:
            // The list type is spelled out because bare braces could also mean a single default
            // record.
            m_action.Request(std::initializer_list<Rec>{});
            break;
        case 47: {
            static constexpr int32_t kLose[] = {LoseNormal, LoseFaceUp, 0};
            // A character that has already lost is not restarted; requests 51 and 52 have no such
            // test and replace what is running.
            if (m_lose != 0) break;
            Queue(kLose);
            SetLoseState(false);
            break;
        }
        case 48: {
            static constexpr int32_t kLose[] = {GoOffStart, GoOffEnd, LoseFaceUp, 0};
            if (m_lose != 0) break;
            Queue(kLose);
            SetLoseState(false);
            break;
        }
        case 51: {
            static constexpr int32_t kLose[] = {HeadShot, LoseFaceUp, 0};
            Queue(kLose);
            SetLoseState(false);
            break;
        }
        case 52: {
            static constexpr int32_t kLose[] = {LoseTimeOut, 0};
            Queue(kLose);
            SetLoseState(false);
            break;
        }
        case 53: {
            static constexpr int32_t kLose[] = {LoseFall, GoOffEnd, LoseFix, 0};
            if (m_lose != 0) break;
            LifeBullet::SetLife(m_param.charaSlot, 0);
            // With both flags off, PassesContactFilter refuses every contact, whatever its normal.
            m_wallCollision = m_floorCollision = 0;
            Queue(kLose);
            SetLoseState(false);
            break;
        }
        // The pending flag is kept, so CheckSequence goes on running the ordinary checks, while
        // m_lose keeps it out of the link play branch.
        case 54: SetLoseState(true); break;
        case 56: StartReload(m_moveMode); break;
        case 57: EffectSet(0, 0); break;
        case 58: EffectSet(0, 1); break;
        case 59: EffectSet(0, 2); break;
        case 60: EffectSet(1, 0); break;
        case 61: EffectSet(1, 1); break;
        case 62: EffectSet(1, 2); break;
        case 63: SetBase(m_baseId); break;
        // An occupied slot is left as it is, so repeating this request does not create a second
        // attachment.
        case 64: if (m_attachSlot[0] == nullptr) AttachmentCreate(0); break;
        case 65: AttachmentKill(0); break;
        case 66: {
            static constexpr int32_t kTutorial[] = {Tutorial, BaseWait, 0};
            QvMatrix m;
            qvMtxIdentity(&m);
            // Element 14 is the z translation, so the character is placed at world z 500 with no
            // rotation.
            m.m[14] = 500.0f;
            SetWorldTransform(&m);
            m_gravity = 0;
            Queue(kTutorial);
            break;
        }
        case 67: RequestDefault(7); m_routeFlag = 0; break;
        case 68: RequestDefault(7); RequestDefault(64); break;
        case 69: {
            // Turns the yaw into a unit direction on the ground plane: 0 gives +z and 0x4000 gives
            // +x.
            const float a = static_cast<float>(m_mover.GetYaw() & 0xFFFF) * kAngleToRadians;
            m_velocity = {std::sin(a), 0.0f, std::cos(a), 1.0f};
            break;
        }
        case 73: EnterRope(); break;
        case 76:
            m_baseFlag = m_keepOnBase = m_reactEnable = m_canMove = m_idlePose = 0;
            RequestDefault(7);
            break;
        case 79: AttachmentKill(1); AttachmentCreate(1); break;
        case 80: AttachmentKill(1); break;
        case 81: OnDisplayPartRequest(); RequestDefault(7); break;
        case 82: RequestDefault(7); m_hold = 1; break;
        case 83: NoticeNone(); break;
        default: break;  // 0, 70, 71, 72
    }
}

// Clearing m_losePending makes CheckSequence return at once, so no later check can replace the
// lose states.
void CZp::SetLoseState(bool keepPending) {
    m_lose = 1;
    m_hitEnable = 0;
    m_active = 0;
    if (!keepPending) m_losePending = 0;
}

bool CZp::PassesContactFilter(const QvVector4* normal) const {
    // A normal whose vertical part exceeds 0.5 counts as floor. The sign is dropped, so a ceiling
    // with normal y of -1 obeys m_floorCollision too.
    const bool floor = std::fabs(normal->y) > 0.5f;
    return floor ? m_floorCollision != 0 : m_wallCollision != 0;
}

// The character faces along the line from the base's position to its base point, and is then
// pushed clear of nearby walls before the position is stored.
void CZp::PlaceOnBase() {
    ResetMotionBlend();
    const CGimBase* base = GimMgrFindInArea(m_param.areaNo, m_baseId);
    if (base == nullptr) return;  // no base: the position stays
    m_moveMode = GimHideTypeInSetB(base->GetHideType()) ? 1 : 0;
    GetBaseTransform(&m_look, base);
    int32_t yaw = Math::YawTo(base->GetPosition(), base->GetBasePos()) & 0xFFFF;
    // Half a turn, wrapped to 16 bits: 0x4000 becomes 0xC000.
    if (GimHideTypeInSetA(base->GetHideType()) && CanTurnAside()) yaw = (yaw + 0x8000) & 0xFFFF;
    m_facingYaw = yaw;
    m_mover.SetAngles(0, yaw, 0, 0);

    QvVector4 point = *base->GetPosition();
    point.w = 1.0f;
    ProbePlacement(&point, yaw, m_moveMode);
    SetLocalPosition(point);
    m_basePoint = point;
    // This reads m_localPos, so it must come after SetLocalPosition.
    GetWorldPosition(&m_baseWorldPoint);
}

// On entry out holds the starting point and on return the corrected one. Only x and z change; the
// raised height is used for the probes alone.
void CZp::ProbePlacement(QvVector4* out, int32_t yaw, int32_t recordMode, bool withOffset) {
    const float* placement = GetPlacementRecord(recordMode);
    const float a = static_cast<float>(yaw & 0xFFFF) * kAngleToRadians;
    QvVector4 point = *out;
    if (withOffset) {
        point.x += std::sin(a) * placement[0];
        point.z += std::cos(a) * placement[0];
    }
    // The probes run at the route height above the base: level with the
    // floor they would meet the ground itself and push the point along it.
    const float probeY = point.y + placement[0];
    // Five probes fan out in steps of 45 degrees, from -90 to +90 around the yaw. Each starts from
    // the point as already corrected, so the order affects the result.
    for (int32_t i = -2; i <= 2; ++i) {
        const float b = static_cast<float>((yaw + i * 0x2000) & 0xFFFF) * kAngleToRadians;
        SCollSegment segment;
        segment.a = {point.x, probeY, point.z, 1.0f};
        segment.b = {point.x + std::sin(b) * placement[1], probeY,
                     point.z + std::cos(b) * placement[1], 1.0f};
        SHitResult hit{};
        if (CCollMgr::NearestSegment(3, &segment, &hit) == 0) continue;
        if (!PassesContactFilter(&hit.normal)) continue;
        // Moves the point back by the part of the probe beyond the wall. With a reach of 100 and a
        // wall 70 ahead along z, the end is at 100 and the hit at 70, so the point moves by -30.
        point.x += hit.point.x - segment.b.x;
        point.z += hit.point.z - segment.b.z;
    }
    *out = point;
}

void CZp::LeaveRideFlags() {
    m_hitEnable = m_wallCollision = m_floorCollision = m_gravity = 1;
    m_attackEnable = m_vulnerable = m_routeFlag = m_baseFlag = 1;
}

// The world matrix is read while the old frame still applies, then stored as the local one with no
// inverse. The character therefore keeps its place only if the matrix of frame 0 is the identity,
// whereas SetFrameIndex converts for any frame.
void CZp::ToWorldFrame() {
    QvMatrix world;
    GetWorldMatrix(&world);
    m_mover.SetMatrix(&world);
    m_localPos = *m_mover.GetPosition();
    m_frameIndex = 0;
}

void CZp::EnterCrane() {
    m_hitEnable = m_wallCollision = m_floorCollision = m_gravity = 0;
    m_attackEnable = m_vulnerable = m_routeFlag = m_baseFlag = 0;
    m_player.SetRootMode(0);
    m_hitEnable = m_vulnerable = 1;
    m_player.ClearLinks();
    m_player.AddLink(0, 1);
    m_player.AddLink(0, 2);
    m_player.AddLink(0, 5);
    m_player.AddLink(0, 6);
    m_player.AddFadeLink();
    m_player.SetTrackBlendMode(1, 1);
    m_player.SetTrackBlendMode(1, 2);
    // From here GetWorldMatrix applies the frame's rotation as well, so the character turns with
    // what it rides.
    m_ride = 1;
    // No state is queued here; Main falls back to request 35 once the action is empty, and that
    // picks 36 or 37 by CraneDefends.
    m_defaultRequest = 35;
    m_damageRequest = 38;
}

// Unlike the crane, the car also clears m_active, so Prepare leaves the input blank, and it
// requests its first state at once.
void CZp::EnterCar() {
    m_wallCollision = m_floorCollision = m_gravity = 0;
    m_attackEnable = m_routeFlag = m_baseFlag = m_active = 0;
    m_hitEnable = m_vulnerable = 1;
    m_player.SetRootMode(0);
    m_ride = 1;
    m_defaultRequest = 41;
    m_damageRequest = 42;
    RequestDefault(41);
}

// Does not set m_ride, so only the position follows the frame. If the base is not found, the
// character keeps its position and yaw but still enters the rope state.
void CZp::EnterRope() {
    using namespace ZpAction;
    static constexpr int32_t kRope[] = {RopeWait, 0};
    m_player.SetRootMode(0);
    m_wallCollision = m_floorCollision = m_gravity = 0;
    m_attackEnable = m_routeFlag = m_baseFlag = 0;
    m_hitEnable = m_vulnerable = 1;
    const CGimBase* base = GimMgrFindInArea(m_param.areaNo, m_baseId);
    if (base != nullptr) {
        // Stands at the base point itself, not at the base's position as PlaceOnBase does, and
        // skips the wall probes.
        SetLocalPosition(*base->GetBasePos());
        m_facingYaw = Math::YawTo(base->GetPosition(), base->GetBasePos()) & 0xFFFF;
        m_mover.SetAngles(0, m_facingYaw, 0, 0);
    }
    Queue(kRope);
    m_defaultRequest = 74;
    m_damageRequest = 75;
}
