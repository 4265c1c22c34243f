// The gimmick base: construction, the placement record and the plain queries.
#include "game/gimmick/base/gim_base.h"

#include <cstdlib>

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/flow/app/app_main.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_random.h"

CGimBase::CGimBase(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CEntity(parent, root, record) {
    SetUpBase();
}

CGimBase::CGimBase(MlTask* parent) : CEntity(parent) {
    SetUpBase();
    m_placed = 0;
    m_placement = static_cast<uint8_t*>(std::calloc(1, GIM_PLACEMENT_BYTES));
    // Only a block allocated here may be freed by the destructor; a placed gimmick's record lies
    // inside the loader's buffer and leaves this flag false.
    m_ownsPlacement = m_placement != nullptr;
    // Three draws in x, y, z order.
    const float x = float(qvRandomInt(50));
    const float y = float(qvRandomInt(50));
    const float z = float(qvRandomInt(50));
    m_pos = {x, y, z, 1.0f};
    m_rotX = m_rotY = m_rotZ = 0;
    m_scale = {1.0f, 1.0f, 1.0f, 1.0f};
}

CGimBase::~CGimBase() {
    m_drawObj = nullptr;
    // Killed without a break request, it is still listed and still a hide
    // position's holder or partner.
    GimMgrForget(this);
    CGimHidePosition::ForgetGimmick(this);
    ReleaseAll();
    if (m_ownsPlacement) std::free(m_placement);
    m_placement = nullptr;
}

// Gives both constructors the same starting state before a derived class adds its own. m_type and
// m_bank are left at their initial 0, and m_alive holds 1 only until TakePlacement reads the
// record's word.
void CGimBase::SetUpBase() {
    m_lastBodyHit = 0;
    m_voice = -2;
    m_paused = 0;
    m_drawObj = nullptr;
    m_seeThrough = 0;
    m_seeThroughAlpha = 1.0f;
    m_holdsHide = 0;
    m_attachedHide = nullptr;
    qvMtxIdentity(&m_matrix);
    m_hitDir = {0.0f, 0.0f, 0.0f, 0.0f};
    m_lightPass = 0;
    m_maxHp = -1;
    m_hp = -1;
    m_ready = 0;
    m_breakRequest = 0;
    m_damageable = 1;
    m_hitColl = nullptr;
    m_bodyColl = nullptr;
    m_wallColl = nullptr;
    m_sightColl = nullptr;
    m_visible = 1;
    m_state = 0;
    m_classWord1 = 0;
    m_keepTask = 0;
    m_id = AppNewObjectId();
    m_alive = 1;
}

// The pointer leads into the loader's buffer, so the caller does not own it; the const is cast
// away because SetActive writes to the placement record.
uint8_t* CGimBase::TakeRecord(uint32_t n, uint32_t bytes) const {
    // The loader's buffer is the loader's own writable block.
    return const_cast<uint8_t*>(GetNodeSized(n, bytes));
}

void CGimBase::BecomeInert() {
    PlErrorPrintf("%s: entity without its records", GetClassName());
    // Also drops a placement that was found when only the parameter record is missing, so
    // GetPlacement then answers null.
    m_placement = nullptr;
    m_ready = 1;
    m_visible = 0;
}

int CGimBase::TakePlacement() {
    m_placed = 1;
    m_placement = TakeRecord(0, GIM_PLACEMENT_BYTES);
    if (m_placement == nullptr) {
        BecomeInert();
        return 0;
    }
    const uint8_t* r = m_placement;
    m_pos = {GimRecordFloat(r, GIM_PLACEMENT_POS), GimRecordFloat(r, GIM_PLACEMENT_POS + 4),
             GimRecordFloat(r, GIM_PLACEMENT_POS + 8), 1.0f};
    // This loop only reports; the conversions below run for all three angles either way.
    for (uint32_t i = 0; i < 3; ++i) {
        if (!GimAngleIsValid(GimRecordFloat(r, GIM_PLACEMENT_ROTATION + 4 * i)))
            PlErrorPrintf("%s: placement rotation %u is not a number; 0 is used", GetClassName(), i);
    }
    m_rotX = GimDegreesToAngle(GimRecordFloat(r, GIM_PLACEMENT_ROTATION));
    m_rotY = GimDegreesToAngle(GimRecordFloat(r, GIM_PLACEMENT_ROTATION + 4));
    m_rotZ = GimDegreesToAngle(GimRecordFloat(r, GIM_PLACEMENT_ROTATION + 8));
    m_scale = {GimRecordFloat(r, GIM_PLACEMENT_SCALE), GimRecordFloat(r, GIM_PLACEMENT_SCALE + 4),
               GimRecordFloat(r, GIM_PLACEMENT_SCALE + 8), 1.0f};
    // Replaces the 1 from SetUpBase: a record holding 0 makes a gimmick that starts out not alive,
    // for which TestState answers 1.
    m_alive = GimRecordWord(r, GIM_PLACEMENT_ALIVE);
    return 1;
}

uint8_t* CGimBase::TakePlacementAndParam(uint32_t bytes) {
    uint8_t* param = TakeRecord(1, bytes);
    // TakePlacement has already printed the message on failure, so returning here keeps it to one
    // even when both records are missing.
    if (TakePlacement() == 0) return nullptr;
    if (param == nullptr) BecomeInert();
    return param;
}

bool CGimBase::OwnsCollider(int32_t owner) const {
    if (m_hitColl != nullptr && m_hitColl->GetOwner() == owner) return true;
    if (m_bodyColl != nullptr && m_bodyColl->GetOwner() == owner) return true;
    if (m_wallColl != nullptr && m_wallColl->GetOwner() == owner) return true;
    return m_sightColl != nullptr && m_sightColl->GetOwner() == owner;
}

bool CGimBase::IsWeakCover() const {
    switch (m_type) {
    case GIM_TYPE_ROCK_WALL:
    case GIM_TYPE_DRUM:
    // Of the car parts, whose types run from 12 to 17, only 12 is listed, so 13 to 17 fall to the
    // default.
    case GIM_TYPE_CAR_PART_FIRST:
    case GIM_TYPE_PUMP:
    case GIM_TYPE_SIGN_PART: {
        if (m_state == 2) return true;
        // GetHp is virtual, so a class that overrides it is judged by its own answer. 30 counts
        // and 31 does not; 0 counts only through state 2.
        const int32_t hp = GetHp();
        return hp >= 1 && hp <= 30;
    }
    default:
        return false;
    }
}

int32_t CGimBase::GetAreaNo() const { return GimRecordWord(m_placement, GIM_PLACEMENT_AREA); }

int32_t CGimBase::GetRouteKind() const { return GimRecordWord(m_placement, GIM_PLACEMENT_ROUTE_KIND); }

void CGimBase::RequestBreak() {
    m_breakRequest = 1;
    GimMgrSetBreakFlag();
}

bool CGimBase::IsActive() const { return GimRecordWord(m_placement, GIM_PLACEMENT_ACTIVE) != 0; }

// The active word lives in the record itself, not in a member: for a placed gimmick this writes
// into the loader's buffer, and IsActive reads it back from there.
void CGimBase::SetActive(int32_t value) { GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, value); }

int32_t CGimBase::GetBlastDamage() const { return GimRecordWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE); }

HyResource* CGimBase::GetBankItem(int32_t n) const { return DataBank_GetItem(m_bank, n); }

bool CGimBase::AwaitBank(int32_t bank) {
    const bool ready = DataBank_IsReady(bank);
    m_awaitedBank = ready ? -1 : bank;
    return ready;
}

int32_t CGimBase::CheckDataReady() {
    // While the bank is not ready, m_loadState is left as it was and AwaitBank notes the bank, so
    // the call can be repeated until it answers 2.
    if (!AwaitBank(m_bank)) return 4;
    m_loadState = 2;
    return 2;
}
