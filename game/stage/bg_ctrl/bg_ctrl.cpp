// The stage background control: construction, the state machine and the
// control operations.
#include "game/stage/bg_ctrl/bg_ctrl.h"

#include <cstring>

#include "engine/light_fog/light_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/random/random64.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/zone/zone_collider.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/stage/bg_ctrl/bg_cabinet_status.h"
#include "game/stage/bg_ctrl/bg_model.h"
#include "game/stage/bg_ctrl/bg_ship_door.h"
#include "game/stage/bg_objects/bg_obj_set.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"

namespace {

// Set by the constructor and cleared by the destructor only if it still points at that object, so
// a newer control is not lost when an older one goes.
TBGCtrl* g_bgCtrl = nullptr;

constexpr uint32_t kSkipDraw = ML_TASK_SKIP_CHILDREN_DRAW;
constexpr uint32_t kSkipAll = ML_TASK_SKIP_CHILDREN_PREPARE | ML_TASK_SKIP_CHILDREN_MAIN |
                              ML_TASK_SKIP_CHILDREN_DRAW | ML_TASK_SKIP_CHILDREN_FINISH;

// The cue number must fit in 16 bits or it would run into the slot. Slot 8 with cue 30601 gives
// 0x00087789 below the cue bit.
uint32_t PackedCue(int32_t slot, int32_t cue) {
    return kSoundCueBit | (uint32_t(slot) << 16) | uint32_t(cue);
}

}  // namespace

float TBGCtrl::s_shipBobTime = 0.0f;

// A missing block counts as story play, so callers get an answer before the synchronisation is up.
int BGIsStoryPlay() {
    PlayerStatus status;
    if (PlayerSync::GetStatus(&status, 0) == 0) return 1;
    return status.byte[PLAYER_STATUS_PLAY_TYPE] == 0 ? 1 : 0;
}

TBGCtrl* TBGCtrl::Create(MlTask* parent) { return new TBGCtrl(parent); }

TBGCtrl::TBGCtrl(MlTask* parent) : ApTask(parent) {
    g_bgCtrl = this;
    // The classifier is a static function that finds its object through g_bgCtrl, which is
    // therefore set first.
    LightMgr_SetAreaClassifier(&TBGCtrl::ClassifyArea);
    for (Area& a : m_area) {
        a.position = QvVector4{0.0f, 0.0f, 0.0f, 1.0f};
        a.previous = a.position;
    }
    m_areaMatrix[0] = kQvMtxIdentity;
    m_areaMatrix[1] = kQvMtxIdentity;
    BGTable::Restore();
    // The generator starts from seed 0 until Reseed takes the seed from the status byte.
    RandomState random = {};
    Random64::SetState(&random.floatState, 0, 0);
    Random64::Seed(&random, 0, 0);
    StoreRandom(random);
    m_voice = SoundVoiceAlloc(5);
    m_voicePlaying = 0;
}

TBGCtrl::~TBGCtrl() {
    if (g_bgCtrl == this) g_bgCtrl = nullptr;
    ReleaseColliders();
    // Takes back the ready byte raised by Announce, so that it does not stay set for a control
    // that no longer exists.
    BGCabinetStatusWrite(kStatusReady, 0);
    if (m_voice != kSoundNoVoice) {
        SoundVoiceStop(m_voice);
        SoundVoiceRelease(m_voice);
        m_voice = kSoundNoVoice;
    }
    if (GimMgrGetCount() > 0) GimMgrClear();
}

// Takes every collider out of its manager before telling it that it is unregistered, then clears
// the slot, so a repeated call finds nothing to do. The mask of each list must be the one its
// colliders were registered under.
void TBGCtrl::ReleaseColliders() {
    struct MaskSlots {
        uint32_t mask;
        CCollMgr::Collider** slots;
    };
    for (const MaskSlots& m : {MaskSlots{1, m_mask1}, MaskSlots{4, m_mask4}, MaskSlots{8, m_mask8}}) {
        for (int32_t i = 0; i < BG_LIST_ITEMS_MAX; ++i) {
            if (m.slots[i] == nullptr) continue;
            CCollMgr::Remove(m.mask, m.slots[i]);
            m.slots[i]->OnUnregister();
            m.slots[i] = nullptr;
        }
    }
    for (CHitCollider*& c : m_gunHit) {
        if (c == nullptr) continue;
        CHitMgr::Remove(c);
        c->OnUnregister();
        c = nullptr;
    }
    for (CZoneCollider*& c : m_wall) {
        if (c == nullptr) continue;
        CZoneMgr::Remove(c);
        c->OnUnregister();
        c = nullptr;
    }
}

// One state is handled per frame. A new control goes straight to running, and a stage request then
// leads through announce, the wait for the other cabinet if linked, and build, back to running.
void TBGCtrl::Main() {
    switch (m_state) {
        case STATE_START:
            m_state = STATE_RUNNING;
            break;
        case STATE_ANNOUNCE:
            Announce();
            break;
        case STATE_LINK_WAIT:
            WaitForPeer();
            break;
        case STATE_BUILD:
            Build();
            break;
        case STATE_RUNNING:
            Run();
            break;
        default:
            break;
    }
}

void TBGCtrl::Prepare() {
    if (m_state == STATE_RUNNING) UpdateAreas();
}

void TBGCtrl::Announce() {
    // Raised before waiting or building, not after: two linked cabinets that each waited for the
    // other's byte first would never get past the wait.
    BGCabinetStatusWrite(kStatusReady, 1);
    PlayerStatus slot0;
    const bool linked =
        PlayerSync::GetStatus(&slot0, 0) != 0 && slot0.byte[PLAYER_STATUS_LINK_PLAY] != 0;
    if (linked) {
        m_state = STATE_LINK_WAIT;
        m_linkWait = 0;
    } else {
        m_state = STATE_BUILD;
    }
}

// Polls the other cabinet's ready byte once per frame. The byte is tested before the count, so an
// answer on the last frame still wins; the 1000th frame without one is a fatal link error.
void TBGCtrl::WaitForPeer() {
    if (CPrivateNetworkMgr::IsSynchronous() == 0 && CPrivateNetworkMgr::IsState4() != 0)
        CPrivateNetworkMgr::SetCheck();
    if (BGCabinetStatusByte(kStatusReady, 1) != 0) {
        m_state = STATE_BUILD;
        return;
    }
    if (++m_linkWait > kLinkWaitFrames)
        CPrivateNetworkMgr::FatalError(4, "game/bg_ctrl.cpp", kLinkErrorLine);
}

void TBGCtrl::Build() {
    if (m_ready != 0) {
        // A new stage: the old one's tasks go with it.
        KillChildren();
        // These pointed at tasks that were children of this one. Clearing them is also what makes
        // the tests below create new ones for the new stage.
        m_model = nullptr;
        m_objSet = nullptr;
        m_shipDoor = nullptr;
        for (TBGHitMarks*& marks : m_hitParts) marks = nullptr;
    }
    BuildColliders();
    BuildFactory();
    if (m_model == nullptr) m_model = TBGModel::Create(this, this);
    if (m_objSet == nullptr) m_objSet = TBGObjSet::Create(this, m_stage);
    m_ready = 1;
    m_state = STATE_RUNNING;
    // The ship gets mode 3, the factory mode 2 and other stages 0, for both areas alike.
    const int32_t mode = m_stage == BG_STAGE_SHIP ? 3 : m_stage == BG_STAGE_FACTORY ? 2 : 0;
    m_areaMode[0] = m_areaMode[1] = mode;
    SetScrollSchedule();
}

void TBGCtrl::Run() {
    // The port is given back along with the sound, so a later PlayStageSe returns without playing.
    // m_voicePlaying keeps this from running again on the following frames.
    if (GetSceneResultArg() > 0 && BGCabinetStatusByte(kStatusVoiceStop, 0) != 0 &&
        m_voicePlaying != 0) {
        SoundVoiceStop(m_voice);
        SoundVoiceRelease(m_voice);
        m_voice = kSoundNoVoice;
        m_voicePlaying = 0;
    }
    if (m_timer > 0.0f) {
        m_timer -= CFrameTimer::GetScaledStep();
        // Clamped so that a step larger than the rest still ends at exactly 0: 0.5 less a step of
        // 1 gives 0, not -0.5.
        if (m_timer < 0.0f) m_timer = 0.0f;
    }
    // The request is taken up in the running state alone, so a SetStage during the link wait or
    // the build stays pending until that stage is finished.
    if (m_loadRequest != 0) {
        m_loadRequest = 0;
        m_state = STATE_ANNOUNCE;
    }
}

// ---- Control ------------------------------------------------------------------------

void TBGCtrl::SetStage(int32_t n) {
    const BGStageRecord* record = BGTable::GetStage(n);
    // The number and bank change at once, while the old stage's tasks stay until Build. Queries
    // such as GetStageNo therefore answer for the new stage before it exists.
    m_stage = n;
    m_bank = record != nullptr ? record->bank : 0;
    m_loadRequest = 1;
}

// Stops the drawing of the child tasks; they still run. Returns 0 and changes nothing while there
// is no model.
int TBGCtrl::Hide() {
    if (m_model == nullptr) return 0;
    SetFlags(GetFlags() | kSkipDraw);
    return 1;
}

int TBGCtrl::Show() {
    if (m_model == nullptr) return 0;
    SetFlags(GetFlags() & ~kSkipDraw);
    return 1;
}

// Also sets the draw bit used by Hide, so Resume makes a hidden stage visible again. The flags
// concern the children, and this task's own state machine goes on.
int TBGCtrl::Pause() {
    if (m_model == nullptr) return 0;
    SetFlags(GetFlags() | kSkipAll);
    return 1;
}

int TBGCtrl::Resume() {
    if (m_model == nullptr) return 0;
    SetFlags(GetFlags() & ~kSkipAll);
    return 1;
}

// Restarts both streams from the same status byte, so an equal byte gives an equal sequence from
// here on.
void TBGCtrl::Reseed() {
    // With the backup records not ready no area is read: seed 0.
    const uint32_t seed = uint32_t(BGCabinetStatusByte(kStatusSeed, 0));
    RandomState random = {};
    Random64::SetState(&random.floatState, seed, seed);
    Random64::Seed(&random, seed, seed);
    StoreRandom(random);
}

RandomState TBGCtrl::LoadRandom() const {
    // The state is copied byte for byte to and from plain words, which works only while both sizes
    // agree.
    static_assert(sizeof(RandomState) == sizeof m_random);
    RandomState state;
    std::memcpy(&state, m_random, sizeof state);
    return state;
}

void TBGCtrl::StoreRandom(const RandomState& state) { std::memcpy(m_random, &state, sizeof m_random); }

void TBGCtrl::StartSound() {
    // The running mark and the new seed apply to every stage; the sound below belongs to the
    // factory alone.
    m_running = 1;
    Reseed();
    if (m_stage != BG_STAGE_FACTORY) return;
    if (m_voice < 1) {
        PlDebugPrintf("---------------------------------------------");
        PlDebugPrintf("NO REMAIN SE PORT!!!");
        PlDebugPrintf("---------------------------------------------");
        return;
    }
    SoundPlayCueOn(m_voice, PackedCue(8, 30601), 1.0f);
    m_voicePlaying = 1;
}

void TBGCtrl::StopRunning() {
    m_running = 0;
    Reseed();
}

void TBGCtrl::PlayStageSe() {
    if (m_stage != BG_STAGE_SHIP || m_voice == kSoundNoVoice) return;
    const int32_t scene = GetSceneNo();
    const bool storm = BGIsStoryPlay() != 0 && (scene == 4 || scene == 92);
    // The storm cue 30412 needs story play and scene 4 or 92; anything else on the ship gets
    // 30406.
    SoundPlayCueOn(m_voice, PackedCue(6, storm ? 30412 : 30406), 1.0f);
    m_voicePlaying = 1;
}

// Creates at most one door, on the ship and for play types 1 and 2. Without a status block there
// is no door, although BGIsStoryPlay would then answer story.
void TBGCtrl::CreateShipDoor() {
    if (m_shipDoor != nullptr || m_stage != BG_STAGE_SHIP) return;
    PlayerStatus slot0;
    if (PlayerSync::GetStatus(&slot0, 0) == 0) return;
    const int32_t type = slot0.byte[PLAYER_STATUS_PLAY_TYPE];
    if (type != 1 && type != 2) return;
    m_shipDoor = TBGShipDoor::Create(this, this);
}

// No door counts as ready, so a caller waiting for it is not held up on stages or play types that
// have none.
int TBGCtrl::IsShipDoorReady() const {
    return m_shipDoor == nullptr || m_shipDoor->GetState() >= TBGShipDoor::STATE_IDLE;
}

void TBGCtrl::OpenShipDoor() {
    if (m_shipDoor != nullptr) m_shipDoor->Open();
}

void TBGCtrl::RemoveShipDoor() {
    if (m_shipDoor == nullptr) return;
    m_shipDoor->Kill();
    // Cleared so that no later call reaches the killed task and CreateShipDoor can make a new one.
    m_shipDoor = nullptr;
}

void TBGCtrl::StopBgObject() {
    if (m_objSet != nullptr) TBGObjSet::Reseed(m_objSet);
}

CCollMgr::Collider* TBGCtrl::GetCollider(int32_t list, int32_t slot) const {
    if (slot < 0 || slot >= BG_LIST_ITEMS_MAX) return nullptr;
    switch (list) {
        case BG_LIST_MASK1:
            return m_mask1[slot];
        case BG_LIST_MASK4:
            return m_mask4[slot];
        case BG_LIST_MASK8:
            return m_mask8[slot];
        default:
            return nullptr;
    }
}

// Null when the stage table has no record for the number, as callers must expect before a stage is
// chosen.
const BGPartRecord* TBGCtrl::GetParts() const {
    const BGStageRecord* record = BGTable::GetStage(m_stage);
    return record != nullptr ? record->parts : nullptr;
}

// ---- Queries ------------------------------------------------------------------------

TBGCtrl* TBGCtrl::GetInstance() { return g_bgCtrl; }

// -1 stands both for no control and for a control whose stage has not been set.
int32_t TBGCtrl::GetStageNo() { return g_bgCtrl != nullptr ? g_bgCtrl->m_stage : -1; }
int TBGCtrl::IsShip() { return GetStageNo() == BG_STAGE_SHIP ? 1 : 0; }
// Not the plain opposite of IsShip: without a control both return 0.
int TBGCtrl::IsNotShip() { return g_bgCtrl != nullptr && g_bgCtrl->m_stage != BG_STAGE_SHIP ? 1 : 0; }

const QvMatrix* TBGCtrl::GetMatrix(int32_t n) {
    if (n < 1 || n > 3) return &kQvMtxIdentity;
    if (g_bgCtrl == nullptr) return nullptr;
    return GetAreaMatrix(g_bgCtrl, n);
}

const QvMatrix* TBGCtrl::GetAreaMatrix(const TBGCtrl* control, int32_t n) {
    if (control == nullptr || n < 1 || n > 2) return &kQvMtxIdentity;
    return &control->m_areaMatrix[n - 1];
}

// Here n counts from 0, whereas GetAreaMatrix counts from 1. The result points into the control,
// so writes through it change the live angles.
BGAreaAngles* TBGCtrl::GetAreaAngles(TBGCtrl* control, int32_t n) {
    if (control == nullptr || n < 0 || n > 1) return nullptr;
    return &control->m_area[n].angles;
}

int32_t TBGCtrl::GetPartCount() { return g_bgCtrl != nullptr ? g_bgCtrl->m_partCount : 0; }
float TBGCtrl::GetScrollSpeed() { return g_bgCtrl != nullptr ? g_bgCtrl->m_scrollSpeed : 0.0f; }
int32_t TBGCtrl::IsRunning() { return g_bgCtrl != nullptr ? g_bgCtrl->m_running : 0; }
float TBGCtrl::GetTimer() { return g_bgCtrl != nullptr ? g_bgCtrl->m_timer : 0.0f; }

void TBGCtrl::SetTimer(float t) {
    if (g_bgCtrl != nullptr) g_bgCtrl->m_timer = t;
}

// Hands out a copy: drawing numbers from it does not advance the control's own generator.
int TBGCtrl::GetRandomBlock(RandomState* out) {
    if (g_bgCtrl == nullptr || out == nullptr) return 0;
    *out = g_bgCtrl->LoadRandom();
    return 1;
}

int32_t TBGCtrl::GetSectionCount(int32_t k) {
    if (g_bgCtrl == nullptr || k < 0 || k > 3) return 0;
    return g_bgCtrl->m_section[k];
}
