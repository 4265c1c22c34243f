// The boss: construction, creation of its units, reset, the Prepare pass
// and the operations its units use. Its Finish pass is the character's.
#include "game/bosses/boss/boss.h"

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "framework/core/frame_timer.h"
#include "game/bosses/funnel/boss_helper.h"
#include "game/bosses/funnel/funnel.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kModelPartItem = 11;  // variant C's model part, bank 104

// The effect scene of the loaded common bank: its first effect data and the
// first resource list after it; false when the bank holds none.
bool BossCommonSceneItems(int32_t* data, int32_t* resources) {
    // Order matters: a resource list counts only after an effect data item. For the kinds list,
    // data, list the result is data 1 and resources 2. On failure data may already be set, so
    // callers go by the return value.
    const int32_t bank = BossData::kCommonBank;
    const int32_t count = DataBank_GetItemCount(bank);
    *data = *resources = -1;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t kind = DataBank_GetItemKind(bank, i);
        if (*data < 0 && kind == DATA_BANK_KIND_LBDA) *data = i;
        if (*data >= 0 && kind == DATA_BANK_KIND_LBRS) {
            *resources = i;
            return true;
        }
    }
    return false;
}

}  // namespace

CBoss::CBoss(MlTask* parent, const CreateParam& param, int32_t variant)
    : CZp(parent, param, BossData::SetupRow(variant), BossData::TypeTable()),
      m_machine(this),
      m_variant(variant) {
    m_voice = SoundVoiceAlloc(5);
}

CBoss::~CBoss() {
    // The units leave their slots while the boss is whole.
    DeleteChildren();
    // Gives back only a scene that OnCreate confirmed in the cache; m_sceneItem stays -1
    // otherwise.
    if (m_sceneItem >= 0) ObjCache_Release(BossData::kCommonBank, m_sceneItem);
    if (m_voice >= 0) SoundVoiceRelease(m_voice);
}

CZp* BossCreate(int32_t variantWord, MlTask* parent, const CZp::CreateParam& param) {
    switch (variantWord) {
        case 1: return CBossB::Create(parent, param);
        case 2: return CBossC::Create(parent, param);
        default: return CBossA::Create(parent, param);
    }
}

// Looked up on each call, so the values follow the current rank level.
const BossLevelParam& CBoss::GetLevelParam() const { return BossData::LevelParam(RankGetLevel()); }

// Fills one slot from the variant's launch table. The record is copied so that the states and slot
// can be set for this launch alone. A slot outside the table gives null, and the live count is
// left to the caller.
CFunnel* CBoss::LaunchUnit(int32_t slot, int32_t firstState, int32_t homeState) {
    int32_t count = 0;
    const FunnelLaunchRecord* records = BossData::LaunchRecords(m_variant, &count);
    if (slot < 0 || slot >= count) return nullptr;
    FunnelLaunchRecord record = records[slot];
    record.firstState = firstState;
    record.homeState = homeState;
    record.slot = slot;
    m_units[slot] = CFunnel::Create(this, record);
    return m_units[slot];
}

void CBoss::OnCreate() {
    // The units' and the boss's own effects are items of the common bank's
    // scene, which no shared-scene record of the game names.
    int32_t data = -1, resources = -1;
    if (m_sceneItem < 0 && BossCommonSceneItems(&data, &resources)) {
        ObjCache_Acquire(BossData::kCommonBank, data, resources);
        // The acquire call's outcome is read from the cache itself, and only a scene found there
        // is recorded for the destructor to release.
        if (ObjCache_Find(BossData::kCommonBank, data) != nullptr) m_sceneItem = data;
    }
    const CsdRecord* csd = GetCsdRecord();
    // Replaces the variant given to the constructor: the character's record decides, and a missing
    // record or a value outside 0 to 2 means variant 0. The switch and the launch table below
    // depend on it.
    m_variant = csd != nullptr && csd->bossVariant >= 0 && csd->bossVariant <= 2 ? csd->bossVariant : 0;
    int32_t firstState = 0;
    switch (m_variant) {
        case 1:
            m_unitLimit = 2;
            m_anchorCount = 6;
            CBossHelper::Create(this);
            firstState = 1;
            break;
        case 2:
            m_unitLimit = 4;
            m_anchorCount = 4;
            if (LckDataSet* set = CachedDataSet(BossData::kCommonBank)) {
                TDrawTask::CreateFromData(this, set, kModelPartItem, this, 1);
            }
            break;
        default:
            m_unitLimit = 2;
            m_anchorCount = 0;
            CBossHelper::Create(this);
            break;
    }
    // A unit that could not be made is not counted: its slot is filled
    // again by a later relaunch.
    int32_t count = 0;
    // Called for the count alone; LaunchUnit fetches the records itself.
    BossData::LaunchRecords(m_variant, &count);
    m_liveUnits = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (LaunchUnit(i, firstState, firstState) != nullptr) ++m_liveUnits;
    }
    m_anchorMask[0] = m_anchorMask[1] = 0;
}

// Puts the boss at its starting place and requests the first state. The base supplies look and
// facing, while the position it sets is replaced further down by the first home point.
void CBoss::Reset(const StartRecord& start) {
    m_start = start;
    m_baseId = start.baseId;
    QvVector4 position;
    GetWorldPosition(&position);
    if (const CGimBase* base = GimMgrFindInArea(m_param.areaNo, start.baseId)) {
        CZpLookRecord look{};
        GetBaseTransform(&look, base);
        m_look = look;
        SetLocalPosition(look.a);
        const float dx = look.b.x - look.a.x, dy = look.b.y - look.a.y, dz = look.b.z - look.a.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Unit vector from look point a to b: a difference of (3, 0, 4) has length 5 and gives
        // (0.6, 0, 0.8). When the points coincide the earlier facing stays, which avoids a
        // division by zero.
        if (length > 0.0f) m_facing = {dx / length, dy / length, dz / length, 0.0f};
    }
    PlayBossMotion(BossData::kIdleMotion);
    ResetMotionBlend();

    // Also fills m_homeCount. Point 0 is read straight after, so each variant's table needs at
    // least one entry.
    m_home = BossData::HomePoints(m_variant, &m_homeCount);
    m_homeIndex = 0;
    const BossHomePoint& home = m_home[0];
    SetLocalPosition({home.x, home.y + qvRandomFloat(home.range), home.z, 1.0f});

    m_reported = kReportNormal;
    m_inactiveRequest = 1;
    // Must be set before RequestState, which routes by this number.
    m_requestNo = kMove;
    RequestState();
}

void CBoss::Prepare() {
    // The timer moves first, so the state's check handler sees this frame's time.
    TickTimer();
    const BossRec& current = m_machine.GetCurrent();
    current.Run(current.check, this);
}

int32_t CBoss::PickAnchor(int32_t previous) const {
    if (m_anchorCount < 1) return 0;
    if (previous < 1) return int32_t(qvRandomInt(uint32_t(m_anchorCount))) + 1;
    const int32_t r = m_anchorCount > 1 ? int32_t(qvRandomInt(uint32_t(m_anchorCount - 1))) : 0;
    return (previous - 1 + r) % m_anchorCount + 1;
}

void CBoss::ReleaseUnit(int32_t slot) {
    // The null test also keeps a second release of the same slot from lowering the live count
    // twice.
    if (slot < 0 || slot >= kUnitSlots || m_units[slot] == nullptr) return;
    m_units[slot] = nullptr;
    --m_liveUnits;
}

// As the live count stays, RelaunchUnit still counts this unit against the limit, although its
// slot is free.
void CBoss::ForgetUnit(const CFunnel* unit) {
    for (CFunnel*& held : m_units) {
        if (held == unit) held = nullptr;
    }
}

void CBoss::PlayOwnCue(int32_t cue) {
    // Tries again for a voice if none is held, as when the constructor's allocation failed;
    // without one the cue is dropped.
    if (m_voice < 0) m_voice = SoundVoiceAlloc(5);
    if (m_voice < 0) return;
    SoundPlayCueOn(m_voice, static_cast<uint32_t>(cue), 1.0f);
}

// Makes at most one unit per call, in the lowest empty slot. If the launch fails, the count stays
// and a later call tries that slot again.
void CBoss::RelaunchUnit() {
    if (m_liveUnits >= m_unitLimit) return;
    for (int32_t slot = 0; slot < kUnitSlots; ++slot) {
        if (m_units[slot] != nullptr) continue;
        // Relaunched units begin in state 10, unlike those from OnCreate, which begin in their
        // home state. The home state is the same in both cases: 1 for variant 1, else 0.
        if (LaunchUnit(slot, 10, m_variant == 1 ? 1 : 0) != nullptr) ++m_liveUnits;
        return;
    }
}

void CBoss::PlayBossMotion(int32_t motion, float blend) {
    const MotionRequest request = BossData::Motion(motion);
    PlayTrack0(&request, blend);
}

// Builds the same request as PlayBossMotion, so the player can be asked by motion number; the
// state handlers use this to tell which step they are in.
bool CBoss::IsBossMotion(int32_t motion, int32_t track) const {
    const MotionRequest request = BossData::Motion(motion);
    return m_player.IsPlaying(&request, track) != 0;
}
