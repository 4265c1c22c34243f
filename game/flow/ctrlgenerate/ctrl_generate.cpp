// The game-play set-up task: construction, the state machine, the stage
// tasks and characters it creates, and its destruction.
#include "game/flow/ctrlgenerate/ctrl_generate.h"

#include <cstdlib>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "board/device/mem_collector.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/flow/app/app_main.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/sprite/fight_overlay/load_task.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_handle.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/light/light_task.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/scene_fx/fog_ctrl.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "game/stage/scene_fx/scene_fx_ctrl.h"
#include "game/stage/scene_fx/shadow_ctrl.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "sound/manager/sound_manager.h"

// Set by the constructor and cleared by the destructor; users test it for null.
TCtrlGenerate* g_CtrlGenerate = nullptr;

namespace {

constexpr CZp::CreateParam kDefaultCreateParam = {21, 11, 3, 3, 4, -1, 2};
constexpr int32_t kExtraServicePasses = 5;

int32_t SetUpStatusByte(int32_t n, int32_t slot = 0) { return GameDataGetStatus(n, slot); }

// The light and fog of a set into a pass, through the set-up's controllers.
void SetUpApplyLightEnv(int32_t pass, int32_t set, float x, float y, float z) {
    // Looked up on every call rather than bound to one task, so the registered function does
    // nothing once the set-up is gone.
    TCtrlGenerate* setUp = g_CtrlGenerate;
    if (setUp == nullptr) return;
    if (setUp->light != nullptr) setUp->light->SetLightParam(pass, set, x, y, z);
    if (setUp->fog != nullptr) setUp->fog->ApplyToPass(pass, set);
}

}  // namespace

TCtrlGenerate::TCtrlGenerate(MlTask* parent) : ApTask(parent) {
    for (CZp::CreateParam& p : m_params) p = kDefaultCreateParam;
    // If this allocation fails the pointer stays null and AddCacheRef refuses every entry.
    m_cacheRefs = static_cast<CacheRef*>(std::calloc(kCacheRefs, sizeof(CacheRef)));
    g_CtrlGenerate = this;
    LightEnv_SetApplier(SetUpApplyLightEnv);
}

TCtrlGenerate* TCtrlGenerate::Create(MlTask* parent) { return new TCtrlGenerate(parent); }

TCtrlGenerate::~TCtrlGenerate() {
    // The stage subtree releases the colliders it owns: it goes before the
    // registries drop (and delete) whatever is still listed.
    DeleteChildren();
    CCollMgr::RemoveAll(31);
    CHitMgr::RemoveAll();
    CBodyMgr::RemoveAll();
    CRayTargetMgr::RemoveAll();
    SoundReleaseVoicesOfKind(5);
    SoundVoiceStreamStop();
    // One release for each acquire made by AddCacheRef, done while the list still exists.
    for (int32_t i = 0; i < m_cacheCount; ++i) ObjCache_Release(m_cacheRefs[i].bank, m_cacheRefs[i].item);
    m_cacheCount = 0;
    // A set-up created later may already have put itself here; its pointer must survive the end of
    // this one.
    if (g_CtrlGenerate == this) g_CtrlGenerate = nullptr;
    AppSetExtraServiceCount(kExtraServicePasses);
    SetSceneResultArg(-1);
    std::free(m_cacheRefs);
    m_cacheRefs = nullptr;
}

// The explanation mode counts as two-player whatever the play mode byte says. Cameras, light,
// placement files and characters all branch on this.
bool TCtrlGenerate::IsTwoPlayer() const {
    return m_mode == MODE_EXPLANATION || SetUpStatusByte(GAME_STATUS_PLAY_MODE) != 0;
}

// Each state does one part of the set-up and the next begins only when the data it needs is there:
// overlays, bank list, load, stage tasks, stage objects, gimmicks, characters. States 7 and failed
// have no case, so nothing more happens there.
void TCtrlGenerate::Main() {
    switch (m_state) {
    case 0:
        StartOverlays();
        m_state = 1;
        break;
    case 1:
        ChooseAndList();
        m_countdown = kSettleFrames;
        m_state = 2;
        break;
    case 2:
        // Tested before it is lowered: a count of 2 lets two calls pass and loads on the third,
        // which leaves time after the free in ChooseAndList.
        if (m_countdown-- < 1) {
            GameDataCtrlLoad();
            m_state = 3;
        }
        break;
    case 3:
        // The unreadable bank is tested first, since waiting for ready alone could go on without
        // end.
        if (StopOnBank(GameDataCtrlGetUnreadableBank()) || GameDataCtrlIsReady() == 0) break;
        CMemCollector::Collect();
        CreateViews();
        CreateStageTasks();
        m_state = 4;
        break;
    case 4:
        // A stage without a background does not hold the set-up up.
        if (background != nullptr && background->IsReady() == 0) break;
        CreateStageObjects();
        m_state = 5;
        break;
    case 5:
        // The break matters: without it the failed state could be overwritten by 6.
        if (StopOnBank(GimMgrGetUnreachableBank())) break;
        if (GimMgrAreAllReady() != 0) m_state = 6;
        break;
    case 6:
        if (StopOnBank(CCharaMgr::GetUnreachableBank()) || !CCharaMgr::IsDataReady()) break;
        CreateCharacters();
        SetFlags(GetFlags() | kFreezeBits);
        // Raised only here, after the characters exist, so the ready bit means the whole set-up is
        // done; a failed set-up does not get it.
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
        m_state = 7;
        break;
    default:
        break;
    }
}

// Returns true when the set-up has been stopped, and the caller must then leave its state alone. A
// negative bank means there is no trouble.
bool TCtrlGenerate::StopOnBank(int32_t bank) {
    if (bank < 0) return false;
    m_unreadableBank = bank;
    m_state = kStateFailed;
    DataBank_ReportUnreachable(bank, "[CtrlGenerate]", "the stage cannot be set up");
    return true;
}

void TCtrlGenerate::StartOverlays() {
    m_mode = TGameMain::GetMode();
    if (m_mode < 0) m_mode = MODE_NONE;
    // Outside the normal game mode no overlay is made. Within it, story gets one set, and versus
    // gets the other only when the communication mode is non-zero.
    if (m_mode != MODE_GAME) return;
    if (SetUpStatusByte(GAME_STATUS_VERSUS) == 0) {
        TLoadTask::CreateHudSprites2(this);
    } else if (CBackupMgr::GetCommunicationMode() != 0) {
        TLoadTask::CreateHudSprites(this);
    }
}

void TCtrlGenerate::ChooseAndList() {
    AppSetExtraServiceCount(kExtraServicePasses);
    // The list starts empty, and its final count is handed to the data control below.
    m_bankCount = 0;
    if (m_mode == MODE_EXPLANATION) {
        SetUpGameExplanation();
    } else if (m_mode == MODE_FIRST_GAME) {
        SetUpFirstGame();
    } else if (SetUpStatusByte(GAME_STATUS_PLAY_MODE) != 0) {
        SetUpVersus();
    } else {
        SetUpStory();
    }
    // The time limit follows the versus byte, not the play mode byte that chose the set-up above.
    if (SetUpStatusByte(GAME_STATUS_VERSUS) != 0) {
        GameTimerSetLimit(60.0f);
    } else {
        // A scene value of 3600 gives a limit of 60.
        GameTimerSetLimit(float(SceneGetTimeLimit(GetSceneNo()) / 60));
    }
    GameTimerStop();
    m_stage = SetUpStatusByte(GAME_STATUS_STAGE);
    GameDataCtrlSetList(m_banks, m_bankCount);
    GameDataCtrlFree();
}

void TCtrlGenerate::CreateViews() {
    if (IsTwoPlayer()) {
        // Role 1 in a link battle creates player 1's tasks first. The slots stay the same; only
        // the order of creation changes.
        if (SetUpStatusByte(GAME_STATUS_LINK_BATTLE) != 0 && CPrivateNetworkMgr::GetRole() == 1) {
            CreateCamera(1, 1);
            CreateCamera(0, 0);
            CreateZoomCtrl(1, 1);
            CreateZoomCtrl(0, 0);
        } else {
            CreateCamera(0, 0);
            CreateCamera(1, 1);
            CreateZoomCtrl(0, 0);
            CreateZoomCtrl(1, 1);
        }
        return;
    }
    CreateCamera(0, 0);
    CreateZoomCtrl(0, 0);
    const int32_t rivals = SceneGetRivalCount(GetSceneNo());
    // Slot 0 is the player and there are three slots, so a scene with more than two rivals still
    // gets views for the first two only.
    for (int32_t i = 1; i <= rivals && i < 3; ++i) {
        CreateCamera(i, i);
        CreateZoomCtrl(i, i);
    }
    const float* view = SceneGetMissionEntry(0);
    if (view != nullptr) TCameraHandle::SetViewParam(nullptr, reinterpret_cast<const QvVector4*>(view));
}

void TCtrlGenerate::CreateStageTasks() {
    light = TLight::Create(this);
    shadow = TShadowCtrl::Create(this);
    fog = TFogCtrl::Create(this);
    sceneFx = TSceneFxCtrl::Create(this);
    sceneEffect = TSceneEffectCtrl::Create(this);
    background = TBGCtrl::Create(this);
    // Story play takes light and fog from the scene, two-player play from the stage.
    if (!IsTwoPlayer()) {
        TLight::LoadStageDefault(light, GetSceneNo());
        TFogCtrl::SetFromScene(fog, GetSceneNo());
    } else {
        TLight::LoadStageSet(light, m_stage, -1);
        TFogCtrl::SetFromStage(fog, m_stage);
    }
    TSceneFxCtrl::SetFromStage(sceneFx, m_stage);
    if (const SharedEffectScene* model = StageGetEffectScene(m_stage))
        AddCacheRef({model->bank, model->dataItem, model->resourceItem});
    // Starts the background on its stage; state 4 of Main then waits until it is ready.
    if (background != nullptr) background->SetStage(m_stage);
}

// Chooses the placement files: up to two from the scene in story play, otherwise one from the
// stage, or the gimmick manager's name when a stage is selected there.
void TCtrlGenerate::CreateStageObjects() {
    GimMgrCreate(this);
    const char* names[2] = {nullptr, nullptr};
    int32_t count = 0;
    const bool story = !IsTwoPlayer();
    if (story) {
        const int32_t scene = SceneNoLookup(SetUpStatusByte(GAME_STATUS_CHARACTER),
                                            SetUpStatusByte(GAME_STATUS_MISSION_COLUMN));
        SceneGetPlacementFiles(scene, 2, &count, names);
    } else if (GimMgrIsStageSelected() == 0 || m_mode == MODE_EXPLANATION) {
        StageGetPlacementFiles(SetUpStatusByte(GAME_STATUS_STAGE), 1, &count, names);
    } else {
        names[0] = GimMgrGetStageFirstName();
        // Without a name the loader list is still created, with a count of 0.
        count = names[0] != nullptr ? 1 : 0;
    }
    loaderList = TEntityLoaderList::Create(this, names, count);
    if (story) {
        // Comes after the loader list exists, so the hook can add files through LoadPlacementFile,
        // which does nothing without one.
        SceneRunStartHook(this, GetSceneNo());
        if (SceneGetKindAny(GetSceneNo()) == 17) missionSprites = TCSprSet::Create(this);
    }
    CCharaMgr::Create(this);
}

void TCtrlGenerate::CreateCharacters() {
    const int32_t rivals = IsTwoPlayer() ? 1 : SceneGetRivalCount(GetSceneNo());
    // Comes first because the loops below read the parameters, start records and character count.
    BuildCreateParams(rivals);
    // All effect scenes are referenced before the first character is entered.
    for (int32_t i = 0; i < m_charaCount; ++i) {
        if (const SharedEffectScene* info = CharaGetEffectScene(m_params[i].charaType))
            AddCacheRef({info->bank, info->dataItem, info->resourceItem});
    }
    for (int32_t i = 0; i < m_charaCount; ++i) {
        CCharaMgr::EntryChara(m_params[i]);
        // Looked up by side after the entry; when none is found, its creation call and reset are
        // skipped.
        if (CZp* chara = CCharaMgr::GetRivalChara(m_params[i].side)) {
            chara->OnCreate();
            chara->Reset(m_starts[i]);
        }
    }
    // Reorders the indexes from entry order to character slots. Slot 1 with index 4 entered before
    // slot 0 with index 7 gives 7, 4, 0; a slot nobody uses stays 0.
    int32_t csd[3] = {0, 0, 0};
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < m_charaCount; ++i) {
            if (m_params[i].charaSlot == k) csd[k] = m_params[i].csdIndex;
        }
    }
    LifeBullet::Init(csd, m_charaCount);
    // The late hook runs with the characters in place, unlike the start hook in
    // CreateStageObjects.
    if (!IsTwoPlayer()) SceneRunLateHook(this, GetSceneNo());
}

// ---- Play suspended by event scenes -----------------------------------------------

void TCtrlGenerate::SuspendPlay() { SuspendPlay(g_CtrlGenerate); }

// Holds the loader list, characters and background. Each may be missing, so this can be called
// while the set-up is still under way.
void TCtrlGenerate::SuspendPlay(TCtrlGenerate* setUp) {
    if (setUp == nullptr) return;
    if (setUp->loaderList != nullptr) setUp->loaderList->SetFlags(setUp->loaderList->GetFlags() | kStopBits);
    if (CCharaMgr* mgr = CCharaMgr::Get()) mgr->Pause();
    if (setUp->background != nullptr) setUp->background->Pause();
}

// Counterpart of SuspendPlay, over the same three parts in the same order.
void TCtrlGenerate::ResumePlay() {
    TCtrlGenerate* setUp = g_CtrlGenerate;
    if (setUp == nullptr) return;
    if (setUp->loaderList != nullptr) setUp->loaderList->SetFlags(setUp->loaderList->GetFlags() & kResumeMask);
    if (CCharaMgr* mgr = CCharaMgr::Get()) mgr->Resume();
    if (setUp->background != nullptr) setUp->background->Resume();
}

// ---- Children and references ------------------------------------------------------------

void TCtrlGenerate::CreateCamera(int32_t slot, int32_t player) {
    if (slot < 0 || slot >= 3) return;
    cameras[slot] = TCamera::Create(this, player);
}

void TCtrlGenerate::CreateZoomCtrl(int32_t slot, int32_t player) {
    // A slot outside 0 to 2 creates nothing, which keeps the write inside the array.
    if (slot < 0 || slot >= 3) return;
    zoomCtrls[slot] = TZoomCtrl::Create(this, player);
}

// Stores and acquires together, or does neither, so the destructor's releases match. Equal
// references are not merged: one added twice is acquired twice and released twice.
int32_t TCtrlGenerate::AddCacheRef(const CacheRef& ref) {
    if (m_cacheRefs == nullptr || m_cacheCount >= kCacheRefs) {
        PlErrorPrintf("[CtrlGenerate] cache reference list full: bank %d item %d refused", ref.bank, ref.item);
        return 0;
    }
    m_cacheRefs[m_cacheCount++] = ref;
    ObjCache_Acquire(ref.bank, ref.item, ref.secondItem);
    return 1;
}

const TCtrlGenerate::CacheRef* TCtrlGenerate::GetCacheRef(int32_t i) const {
    // Null for an index outside the stored references, so a caller can walk the list until null.
    return i >= 0 && i < m_cacheCount ? &m_cacheRefs[i] : nullptr;
}

void TCtrlGenerate::LoadPlacementFile(const char* directory, const char* name) {
    if (loaderList != nullptr) loaderList->LoadNow(directory, name);
}

// The target needs room for three records; all three are copied even when fewer characters take
// part.
void TCtrlGenerate::GetStartRecords(CZp::StartRecord* out) const {
    for (int32_t i = 0; i < 3; ++i) out[i] = m_starts[i];
}
