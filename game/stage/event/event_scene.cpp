#include "game/stage/event/event_scene.h"

#include <cstring>

#include "board/backup/backup_mgr.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/scene_fx/scene_fx.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "framework/core/object.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/parts/zp_part_model.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/event_actor/event_actor.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr uint32_t kHoldBits = 0x0C000000;  // skip own Prepare and Main
constexpr int32_t kNoteNoneRequest = 83;
constexpr uint32_t kOptionOffscreen = 4;

void SetEventLights(int32_t set, float dx, float dy, float dz) {
    LightMgr_EnableLight(set, 0);
    LightMgr_EnableLight(set, 1);
    LightMgr_SetAmbient(set, 0.2f, 0.24f, 0.23f);
    LightMgr_SetParallel(set, 1, 1.0f, 1.0f, 1.0f, dx, dy, dz);
}

}  // namespace

// ---- Creation ----------------------------------------------------------------

TEventScene* TEventScene::Create(MlTask* parent, int32_t kind, int32_t row, int32_t eventNo, int32_t sceneNo,
                                 const SEventSetup* setup, int32_t closeOverlay) {
    int32_t bank = 0, abd = 0, abr = 0, on = 0;
    float skipTime = -1.0f;
    SceneGetEventSlot(sceneNo, kind, &bank, &abd, &abr, &skipTime, &on);
    int32_t sprBank = -1, sprAbd = -1, sprAbr = -1;
    SceneGetEvent2D(sceneNo, &sprBank, &sprAbd, &sprAbr);
    if (eventNo != 7 && on != 0) {
        TEventActor::Reset();
        TCtrlGenerate::SuspendPlay();
    }
    TEventScene* event = new TEventScene(parent, kind, sceneNo, skipTime, setup, on, closeOverlay);
    event->m_countdown = -1.0f;
    event->m_countdownOn = 0;
    TEventActor::EnableCamera();
    TEventActor::Setup(row, eventNo, sceneNo, kind);
    const char* name = DataBank_GetName(bank);
    PlWarningPrintf("EVENTABE BANK %d %s ABD %d ABR %d ABD(SPR)%d ABR(SPR)%d ", int(bank),
                    name != nullptr ? name : "", int(abd), int(abr), int(sprAbd), int(sprAbr));
    if (kind == 6 && sprBank != -1 && sprAbd != -1 && sprAbr != -1) {
        event->LoadScenes(bank, abd, abr, sprAbd, sprAbr);
    } else {
        event->LoadScenes(bank, abd, abr, -1, -1);
    }
    LckModelResetOptions();
    LckModelClearOptions(LCK_MODEL_OPTION_COUNT_BITS, 0);
    LckModelOrOptions(LCK_MODEL_OPTION_A_DEFAULT, on != 0 ? kOptionOffscreen : 0);
    event->CreateInstances(-1, -1);
    return event;
}

TEventScene::TEventScene(MlTask* parent, int32_t kind, int32_t sceneNo, float skipTime, const SEventSetup* setup,
                         int32_t onFlag, int32_t closeOverlay)
    : ApTask(parent) {
    const SEventSetup none = {nullptr, 0, 0, 0, 0, -1, 0};
    const SEventSetup& s = setup != nullptr ? *setup : none;
    EventSetupSetLast(s);
    m_skipTime = skipTime;
    m_flags = s.flags;
    m_kind = kind;
    m_sceneNo = sceneNo;
    m_actorIndexA = s.actorA;
    m_actorIndexB = s.actorB;

    PostEffect_ClearAfterimage();
    m_sceneA = new CAvpDiamante(1);
    m_sceneB = new CAvpDiamante(1);
    m_sceneA->SetRestart(0);
    m_sceneB->SetRestart(0);

    if (s.placement != nullptr) {
        std::memcpy(m_placement, s.placement, sizeof m_placement);
    } else {
        std::memcpy(m_placement, kQvMtxIdentity.m, sizeof m_placement);
    }
    HoldActors();
    ScreenOverlay_Play(1, 1, 0);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 0, 0.0f, 0.0f, 0.0f);

    m_offscreen = onFlag;
    if (m_offscreen != 0) {
        SceneFx_SetParam(2, 0.65f, 0.65f, 0.0f, 0.0f, 0);
        SetEventLights(kLightEventA, 0.26f, -0.148f, 0.954f);
        SetEventLights(kLightEventB, -0.4f, -0.14f, 0.9f);
        uint32_t w = 0, h = 0;
        CBackupMgr::GetScreenSize(&w, &h);
        SetupOffscreenPass(kOffscreenPass, kOffscreenSize, kOffscreenSize, kOffscreenSize, kOffscreenSize,
                           h != 0 ? float(w) / float(h) : 1.0f);
    }
    if (kind != 0) SprHolderSetVisible(0);
    TEventActor::SetFastForward(0);
    TEventActor::SetSkipped(0);
    TEventActor::SetCurrentEvent(this);
    m_ended = 0;
    m_endedByEnd = 0;
    m_closeOverlay = closeOverlay;
}

void TEventScene::LoadSceneA(int32_t bank, int32_t abd, int32_t abr, int32_t variant) {
    m_sceneA->LoadFromBank(bank, abd, abr, variant);
    m_loaded = 1;
}

int32_t TEventScene::ResourceVariant() const {
    const bool costume = GameDataGetStatus(GAME_STATUS_COSTUME, 0) == 1;
    const bool perCharacter = m_kind == 6 || m_kind == 7 || m_kind == 8;
    return costume && perCharacter && m_offscreen != 0 ? EventSetupGetLast().typeA : -1;
}

void TEventScene::LoadScenes(int32_t bank, int32_t abd, int32_t abr, int32_t sprAbd, int32_t sprAbr) {
    if (!DataBank_IsLoaded(bank) || m_loaded != 0) return;
    const int32_t variant = ResourceVariant();
    if (sprAbd != -1 && sprAbr != -1) {
        m_hasSceneB = 1;
        m_sceneB->LoadFromBank(bank, sprAbd, sprAbr, -1);
    }
    LoadSceneA(bank, abd, abr, variant);
}

namespace {

// A new instance of the scene's effect `start` (the first for a negative
// one), or null.
CSceneEffect* NewInstance(CAvpDiamante* scene, int32_t start) {
    if (scene->GetDataSet() == nullptr) return nullptr;
    auto* fx = new CSceneEffect;
    if (fx != nullptr && fx->Bind(scene->GetDataSet(), uint32_t(start < 0 ? 0 : start), nullptr, nullptr) == 0) {
        delete fx;
        return nullptr;
    }
    return fx;
}

}  // namespace

int32_t TEventScene::CreateInstances(int32_t startA, int32_t startC) {
    if (m_loaded != 1 || m_fxA != nullptr) return 0;
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    m_fxA = NewInstance(m_sceneA, startA);
    if (m_fxA == nullptr) return 0;
    if (m_offscreen != 0) {
        m_fxA->PauseEmitter(1000);
        m_fxB = NewInstance(m_sceneA, startA);
        if (m_fxB != nullptr) {
            m_fxB->PauseEmitter(-1);
            m_fxB->ResumeEmitter(1000);
        }
    }
    if (m_hasSceneB != 0) m_fxC = NewInstance(m_sceneB, startC);
    AdvanceEffects(0.0f);
    ExecuteEffects();
    const uint32_t objectTag = PlMakeTag("SBOB");
    for (int32_t i = 0; i < kObjects; ++i) {
        LckNode* node = m_fxA->GetRendererById(kFirstObjectId + i);
        m_objects[i] = node != nullptr && node->GetTag() == objectTag ? dynamic_cast<LckObjectNode*>(node) : nullptr;
    }
    return 1;
}

// ---- Actors ----------------------------------------------------------------------

CZp* TEventScene::ActorChara(int32_t area) {
    if (area == 0) return nullptr;
    return reinterpret_cast<CZp*>(CCharaMgr::GetCharaByArea(area));
}

CZpPartModel* TEventScene::Attachment(CZp* chara, int32_t n) {
    return chara != nullptr ? dynamic_cast<CZpPartModel*>(chara->GetAttachment(n)) : nullptr;
}


void TEventScene::HoldActors() {
    if (CCharaMgr* mgr = CCharaMgr::Get()) mgr->Pause();
    for (int32_t area : {m_actorIndexA, m_actorIndexB}) {
        CZp* chara = ActorChara(area);
        if (chara == nullptr) continue;
        chara->SetFlags(chara->GetFlags() | kHoldBits);
        chara->RequestDefault(kNoteNoneRequest);
        for (int32_t n = 0; n < 2; ++n) {
            if (CZpPartModel* part = Attachment(chara, n)) part->SetMode(0);
        }
    }
}

void TEventScene::ReleaseActors() {
    m_flags |= kFlagReleased;
    if (CCharaMgr* mgr = CCharaMgr::Get()) mgr->Resume();
    for (int32_t area : {m_actorIndexA, m_actorIndexB}) {
        CZp* chara = ActorChara(area);
        if (chara == nullptr) continue;
        chara->SetFlags(chara->GetFlags() & ~kHoldBits);
        for (int32_t n = 0; n < 2; ++n) {
            if (CZpPartModel* part = Attachment(chara, n)) part->SetMode(1);
        }
    }
}

// ---- Control ---------------------------------------------------------------------

int TEventScene::CanSkip(const TEventScene* event) {
    if (event == nullptr) return 0;
    return event->m_skipTime >= event->m_elapsed + 2.0f * CFrameTimer::GetScaledStep() ? 1 : 0;
}

TEventScene* TEventScene::Skip(TEventScene* event) {
    if (CanSkip(event) == 0) return nullptr;
    SoundStopVoices();
    event->m_skipRequested = 1;
    return event;
}

void TEventScene::Stop(TEventScene* event) {
    if (event == nullptr) return;
    SoundStopVoices();
    event->m_stopRequested = 1;
}

void TEventScene::ClearFlag(TEventScene* event) {
    if (event != nullptr) event->m_closeOverlay = 0;
}

int32_t TEventScene::GetState(const TEventScene* event) { return event != nullptr ? event->m_ended : 0; }

void TEventScene::End(TEventScene* event) {
    if (event == nullptr || event->m_ended != 0) return;
    event->m_ended = 1;
    if (event->m_offscreen != 0) TCtrlGenerate::ResumePlay();
    GimMgrMarkAll();
    event->m_endedByEnd = 1;
    event->m_flags |= kFlagEnded;
    event->ReleaseActors();
    for (int32_t slot = 0; slot < 3; ++slot) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(slot)) chara->Restart();
    }
}

TEventScene::~TEventScene() {
    if (TEventActor::GetCurrentEvent() == this) TEventActor::SetCurrentEvent(nullptr);
    delete m_fxA;
    delete m_fxB;
    delete m_fxC;
    delete m_sceneA;
    delete m_sceneB;
    if (m_closeOverlay != 0) ScreenOverlay_Play(0, 1, 0);
    if (m_kind == 2 || m_kind == 3) {
        LightMgr_SetAmbient(kLightEvent, 0.1f, 0.1f, 0.1f);
        LightMgr_SetParallel(kLightEvent, 1, 1.5f, 1.5f, 1.4f, -0.007f, 0.304f, 0.953f);
    }
    if (m_sceneNo >= 0) {
        TEventActor::Release();
    } else if (m_kind == 2 || m_kind == 3) {
        TEventActor::ReleaseTypeSprites();
    }
    LckModelResetOptions();
    if (m_offscreen != 0) ReleaseOffscreenPass(kOffscreenPass);
    if (m_kind != 7) {
        ReleaseActors();
        if (m_endedByEnd == 0) {
            if (m_offscreen != 0) TCtrlGenerate::ResumePlay();
            GimMgrMarkAll();
        }
    }
}
