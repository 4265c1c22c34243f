// The enemy crowd: construction, the squad's state machine and its counts.
#include "game/gimmick/enemys/gim_enemys.h"

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/memory/heap.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/app/app_main.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"

namespace {

constexpr int32_t kSelectedCharacterByte = 9;
constexpr int32_t kStartKind0 = 4, kStartKind3 = 6;
constexpr int32_t kWaveEvery = 30, kWavePeriod = 150, kWaveAliveLimit = 15;
constexpr float kResultPos[4] = {-1000.0f, 18.0f, 0.0f, 1.0f};
constexpr float kClearDelay = 120.0f;

}  // namespace

CGimEnemys::CGimEnemys(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    for (int32_t i = 0; i < CROWD_MEMBERS; ++i) m_bodyMatrices[i] = m_muzzleMatrices[i] = kQvMtxIdentity;
    m_placed = 1;
    m_frameCounter = 0;
    ChooseParams();
    m_killLimit = 30;
    m_crowdId = AppNewObjectId();
    m_type = GIM_TYPE_ENEMYS;
    // The count switch is taken before the placement and tested after it. On both early exits the
    // cache and bank flags are not yet set, so the destructor gives back neither.
    m_countSwitch = reinterpret_cast<const int32_t*>(TakeRecord(1, sizeof(int32_t)));
    if (TakePlacement() == 0) return;
    if (m_countSwitch == nullptr) {
        BecomeInert();
        return;
    }
    SetUp();
    ObjCache_Acquire(kMotionBank, 0, 1);
    m_cacheHeld = 1;
    // The soldier's bank is on no load list of the crowd's missions: the
    // squad asks for it itself rather than wait for it forever.
    m_bankHeld = DataBank_RequestLoad("CGimEnemys", kModelBank) != 0 ? 1 : 0;
}

CGimEnemys::~CGimEnemys() {
    // The members' effects are made of the cached scene held here: they end
    // before it is released.
    DeleteChildren();
    // Active members are removed while the shared models and pose data still exist.
    for (SCrowdMember& m : m_members)
        if (m.active != 0) Remove(m);
    // Each resource goes back the way it came: work blocks to PlHeapFree, objects through Release,
    // the point array through delete[]. The bank is given up last, after the objects made from it.
    if (m_nodeMatrices != nullptr) PlHeapFree(m_nodeMatrices, 0);
    if (m_pose != nullptr) PlHeapFree(m_pose, 0);
    for (HyObject* o : {m_crowdModel, m_poseModel, m_markers[0], m_markers[1], m_markers[2]})
        if (o != nullptr) o->Release();
    delete[] m_pointTaken;
    if (m_cacheHeld != 0) ObjCache_Release(kMotionBank, 0);
    if (m_bankHeld != 0) DataBank_RequestRelease("CGimEnemys", kModelBank);
}

void CGimEnemys::SetUp() {
    m_activeCount = 0;
    m_squadState = 0;
    m_type = GIM_TYPE_ENEMYS;
    m_spawnedCount = 0;
    // The array is made once and zeroed by the empty parentheses; a repeated SetUp would keep it
    // with its contents.
    if (m_pointTaken == nullptr) m_pointTaken = new int32_t[CROWD_SPAWN_POINT_COUNT]();
    for (SCrowdMember& m : m_members) {
        m = SCrowdMember{};
    }
    for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
        m_bodyMatrices[i] = m_muzzleMatrices[i] = kQvMtxIdentity;
        m_motions[i] = nullptr;
        m_frames[i] = 0.0f;
    }
    m_killCount = 0;
    m_shotRequest = 0;
    m_shotFrom = {0.0f, 0.0f, 0.0f, 1.0f};
    m_shotTo = {10.0f, 10.0f, 10.0f, 1.0f};
    m_visibleCount = 0;
    m_lookFirst = 1;
    SceneSetTargetPos(kResultPos);
}

// Runs at construction and again on every active frame, so the parameters follow a change of
// character. If the player status cannot be read, character 0 is used.
void CGimEnemys::ChooseParams() {
    PlayerStatus status{};
    const int32_t character = PlayerSync::GetStatus(&status, 0) != 0 ? status.byte[kSelectedCharacterByte] : 0;
    m_params = CrowdParamFor(character);
}

void CGimEnemys::GetCounts(int32_t* kills, int32_t* limit) const {
    if (kills != nullptr) *kills = m_killCount;
    if (limit != nullptr) *limit = m_killLimit;
}

void CGimEnemys::Main() {
    if (m_breakRequest != 0 || m_placement == nullptr) return;
    ChooseParams();
    switch (m_squadState) {
        case 0:
            // Both banks must be loaded, since StartLoaded makes its objects without waiting.
            if (DataBank_IsLoaded(kModelBank) && DataBank_IsLoaded(kCommonMotionBank)) StartLoaded();
            break;
        case 1:
            // A negative value holds the squad back. At 0 or more the first ten are requested,
            // four of kind 0 and six of kind 3; later waves need a value above 0.
            if (GetSceneResultArg() < 0) break;
            for (int32_t i = 0; i < kStartKind0; ++i) Spawn(0, true);
            for (int32_t i = 0; i < kStartKind3; ++i) Spawn(3, true);
            m_squadState = 2;
            break;
        default:
            Play();
            break;
    }
    // Counts frames, not scaled time, and includes those spent waiting in states 0 and 1. The wave
    // that comes first in Play therefore depends on how long loading took.
    ++m_frameCounter;
}

void CGimEnemys::StartLoaded() {
    m_crowdModel = DataBank_NewObject(kModelBank, kModelItem);
    // A second object from the same item, so that pose and node data are built from a model of
    // their own.
    m_poseModel = DataBank_NewObject(kModelBank, kModelItem);
    for (int32_t i = 0; i < 3; ++i) m_markers[i] = DataBank_NewObject(kModelBank, kMarkerItems[i]);
    const HyModel* model = m_poseModel != nullptr ? m_poseModel->GetModel() : nullptr;
    if (model != nullptr) {
        // The heap gives raw memory of a size that depends on the model, and Init prepares it in
        // place of a constructor. A missing model or a failed allocation leaves the pointer null,
        // yet the squad still moves on to state 1, so users of these pointers must allow for null.
        m_pose = static_cast<HyPose*>(PlHeapAlloc(HyPose::GetWorkSize(model), 0));
        if (m_pose != nullptr) {
            m_pose->Init(model);
            m_pose->SetFromModel(model);
        }
        m_nodeMatrices = static_cast<HyNodeMatrices*>(PlHeapAlloc(HyNodeMatrices::GetWorkSize(model), 0));
        if (m_nodeMatrices != nullptr) {
            m_nodeMatrices->Init(model);
            m_nodeMatrices->CalcBasePose(model, nullptr);
        }
    }
    for (SCrowdMember& m : m_members) m = SCrowdMember{};
    m_ready = 1;
    m_squadState = 1;
}

void CGimEnemys::Play() {
    // Every 30 frames a wave is due, and its make-up alternates every 150. Frames 30 to 120 each
    // ask for one of kind 0 and one of kind 1; frames 150 to 270 each ask for one of kind 3. The
    // limit is tested once before the wave, so with 14 active a pair is still requested.
    if (GetSceneResultArg() > 0 && m_frameCounter % kWaveEvery == 0 && m_activeCount < kWaveAliveLimit) {
        if ((m_frameCounter / kWavePeriod) % 2 == 1) {
            Spawn(3, false);
        } else {
            Spawn(0, false);
            Spawn(1, false);
        }
    }
    // Updating comes after spawning, so a member that becomes active in this frame also gets its
    // first update in it. The look point is published after all members have been updated.
    for (SCrowdMember& m : m_members)
        if (m.active != 0) UpdateMember(m);
    PublishLookPoint();
    // The test is repeated every frame, so the clear check is called again for as long as the
    // kills stay at or above the limit of 30.
    if (m_killCount >= m_killLimit) SceneCheckClear(kKillCondition, kClearDelay);
}
