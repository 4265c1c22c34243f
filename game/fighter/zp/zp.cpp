// A fighting character: construction, creation, reset and destruction.
#include "game/fighter/zp/zp.h"

#include <algorithm>

#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/effect/zp_effect.h"
#include "game/flow/app/app_main.h"
#include "sound/manager/sound_manager.h"

namespace {

SHitShapeRef HitShapeRefOf(const CZp::TypeTable* table) {
    return {table->words[3], {table->words[4], table->words[5], table->words[6]}};
}

}  // namespace

// Virtual calls made here would reach CZp's own versions, not a derived type's, so the parts and
// effects, which depend on overrides, wait for OnCreate. m_streamer is given m_player's address
// and m_player is declared before it, so keep that member order.
CZp::CZp(MlTask* parent, const CreateParam& param, const MotionSetupRecord& setup,
         const TypeTable* table)
    : ApTask(parent),
      m_param(param),
      m_table(table),
      m_rootNode(setup.rootNode),
      m_player(setup),
      m_streamer(&m_player),
      m_notice(this),
      m_reload(this),
      m_action(this) {
    m_mover.Init(&m_player);
    // Without a table m_hitShapes stays null, and GetHitShapes then returns null.
    if (table != nullptr) {
        const SHitShapeRef ref = HitShapeRefOf(table);
        m_hitShapes = std::make_unique<CModelHitShapes>(this, &ref);
    }
    m_listeners.Init();
    m_routeRules.reserve(32);
    m_handle = AppNewObjectId();
    CCharaMgr::Register(this, m_param);
    m_soundPort = SoundVoiceAlloc(5);
    InitNotice();
}

// Parts are detached first, while the character they refer to is still whole. A sound port of -2,
// the member's initial value, stands for no port and is not released.
CZp::~CZp() {
    DetachParts();
    if (m_soundPort != -2) SoundVoiceRelease(m_soundPort);
    CCharaMgr::Unregister(this, m_param);
    m_controller.reset();
    m_listeners.DetachAll();
    m_hitShapes.reset();
}

void CZp::OnCreate() {
    // The motion set the character stands with: its player's camera runs
    // only while this word is not 0 (a win event requests sets 4 to 6).
    m_motionRequest = 1;
    m_controller.reset(CController::Create(this, m_param.controllerType));
    CreateParts();
    m_effect[0] = CZpEffect::Create(this, *GetEffectSetup());
    RequestDefault(59);
    const ZpEffectSetup* second = GetSecondEffectSetup();
    // A negative bank or effect means there is no second effect, and GetEffect(1) then stays null.
    // The record itself must not be null.
    if (second->bank >= 0 && second->effect >= 0) m_effect[1] = CZpEffect::Create(this, *second);
    RequestDefault(62);
    RequestDefault(79);
}

// Puts an existing character back to its starting state without recreating its controller, parts
// or effects. Restart passes m_start itself, so start may alias the member it is saved to.
void CZp::Reset(const StartRecord& start) {
    const CsdRecord* csd = GetCsdRecord();
    m_player.Reset();
    ResetDamage();
    ReloadToWait();
    m_mover.Reset();
    m_start = start;

    m_reloadAllowed = m_wallCollision = m_floorCollision = m_gravity = 1;
    m_hitEnable = m_vulnerable = m_routeFlag = m_baseFlag = 1;
    m_active = 0;
    m_fired = 0;
    m_ride = 0;
    m_canMove = m_idlePose = 1;
    m_hold = 0;
    m_infiniteBullets = 0;
    m_fade = 1.0f;
    m_fadeTimer = csd != nullptr ? csd->fadeFrames : 0.0f;
    m_aimThird = 0;
    m_exposure = 0;
    ResetShooting();
    m_eventFlag = 0;
    m_eventTimer = 0.0f;
    m_holdStep = 0;
    // One more than the window length: a window of 20 gives 21, and no parameter record gives 1.
    m_holdTimer = 1.0f + (csd != nullptr ? csd->quickZoomWindow : 0.0f);
    m_faceReturn = 0;
    ResetFace();

    m_coverSide = m_coverSideCopy = start.coverSide;
    m_frameIndex = start.frameIndex;
    m_baseFrameIndex = start.baseFrameIndex;
    m_baseId = start.baseId;
    QvMatrix identity;
    qvMtxIdentity(&identity);
    m_mover.SetMatrix(&identity);
    // Taken from the mover after it got the identity matrix, so that both agree on the position.
    m_localPos = *m_mover.GetPosition();

    m_reactEnable = 1;
    m_attackEnable = 1;
    m_aimPressure = 0.0f;
    m_velocity = {0, 0, 0, 1.0f};
    m_phase = 4;
    m_phaseWord = 0;
    m_routeRules.clear();
    m_poseKind = 0;
    m_result = 0;
    m_lose = 0;
    m_losePending = 1;

    ResetAttachments();
    ClearWounds();
    ReloadToWait();
    if (m_controller != nullptr) m_controller->Reset();

    // Comes last, so that what the start state sets is not overwritten by the defaults above; the
    // machine is stepped here so that the request is handled within this call.
    RequestDefault(start.request);
    m_action.Step();
}

const CsdRecord* CZp::GetCsdRecord() const { return CsdGetRecord(m_param.csdIndex); }

int32_t CZp::GetAreaSubNo() const {
    return m_param.areaNo == 2 ? 1 : m_param.areaNo == 3 ? 2 : 0;
}

// The result is either 0 or above 1: a count of 30 with a unit of 20 gives 1 + 1.5 = 2.5, but a
// count of 0 gives 0. Testing the unit also keeps a zero out of the division.
float CZp::GetRemainCount() const {
    const CsdRecord* csd = GetCsdRecord();
    if (m_damageCount <= 0.0f || csd == nullptr || !(csd->damageCountUnit > 0.0f)) return 0.0f;
    return 1.0f + m_damageCount / csd->damageCountUnit;
}

void CZp::CopyZoomParams(float out[12]) const {
    const CsdRecord* csd = GetCsdRecord();
    // Copies in storage order, so out[4] to out[7] hold row 1, which GetZoomParams returns as kind
    // 2; i = 6 reads row 1, column 2.
    for (int32_t i = 0; i < 12; ++i) out[i] = csd != nullptr ? csd->partOffset[i / 4][i % 4] : 0.0f;
}

const float* CZp::GetZoomParams(int32_t kind) const {
    static const float kNone[4] = {};
    const CsdRecord* csd = GetCsdRecord();
    if (csd == nullptr) return kNone;
    static constexpr int32_t kRow[3] = {0, 2, 1};  // the words lie in the order 0, 2, 1
    return csd->partOffset[kRow[kind >= 0 && kind <= 2 ? kind : 0]];
}

void CZp::SetDisp(int32_t value) {
    m_disp = value;
    // Only exactly 1 lets the children draw; any other value, not just 0, sets the skip flag.
    if (value == 1) {
        SetFlags(GetFlags() & ~ML_TASK_SKIP_CHILDREN_DRAW);
    } else {
        SetFlags(GetFlags() | ML_TASK_SKIP_CHILDREN_DRAW);
    }
}

void CZp::AddListener(CListenerLink* listener) { m_listeners.Register(m_handle, listener); }

void CZp::RemoveListener(CListenerLink* listener) { m_listeners.Unregister(m_handle, listener); }

int32_t CZp::GetSituationOf(int32_t handle) const {
    const CZp* other = CCharaMgr::FindChara(handle);
    return other != nullptr ? other->GetSituation() : 0;
}

int CZp::HoldRef() {
    ++m_refs;
    return 1;
}

int CZp::DropRef() {
    --m_refs;
    return 1;
}

void CZp::GetRouteState(int32_t* x, int32_t* y) const {
    *x = m_input.x;
    *y = m_input.y;
}

int32_t CZp::MapEventType(int32_t code) {
    if (code >= 1 && code <= 6) return code;
    switch (code) {
        case 7: return 8;
        case 8: case 10: return 11;
        case 9: return 7;
        default: return 0;
    }
}

void CZp::TickTimer() {
    const float advance = CFrameTimer::GetScaledStep();
    m_eventTimer -= advance;
    // The flag outlives a timer of exactly 0 until a later tick takes it below; the combo timer,
    // in contrast, already clears at 0.
    if (m_eventTimer < 0.0f) {
        m_eventTimer = 0.0f;
        m_eventFlag = 0;
    }
    m_comboTimer -= advance;
    if (m_comboTimer <= 0.0f) ClearCombo();
}

const float* CZp::GetPlacementRecord(int32_t moveMode) const {
    static const float kModes[2][2] = {{2.0f, 10.0f}, {2.0f, 6.5f}};
    return kModes[moveMode == 1 ? 1 : 0];
}

// Types answer their own voices and contact points; the character itself
// has none.
int32_t CZp::GetVoiceId(int32_t) const { return 0; }

int32_t CZp::GetContactPoints(const ZpContactPoint** points) const {
    *points = nullptr;
    return 0;
}

const int32_t* CZp::GetAttachmentRecord() const {
    static const int32_t kRecord[4] = {320, 22, 320, 23};
    return kRecord;
}

void CZp::SetRouteRules(const std::vector<int32_t>& rules) {
    // Keeps at most the first 32 rules, matching the space reserved in the constructor: 40 given
    // leave 32, and an empty list makes HasRoute false.
    m_routeRules.assign(rules.begin(), rules.begin() + std::min<size_t>(rules.size(), 32));
}
