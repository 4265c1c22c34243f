/*
 * Keeps the hooks of the game modules in six constant tables and runs one table for each public
 * entry point. A table row pairs the text of a call with a function that makes it, and the rows
 * run from top to bottom, so the position of a row is its place in the calling order. The tables
 * share one runner and one optional recorder, which takes the names in place of the calls.
 * Create-all also passes a result back through a file variable, because hooks themselves return
 * nothing.
 */
#include "game/flow/app/app_modules.h"

#include "board/backup/backup_mgr.h"
#include "game/flow/credit/credit_ctrl.h"
#include "board/io/board.h"
#include "engine/archive/afs_mount_progress.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/light_fog/scene_fog.h"
#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/scene_fx/scene_fx.h"
#include "engine/scene_resources/effect_modules.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "engine/shader_startup/shader_startup.h"
#include "engine/shader_startup/std_shader_build.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "engine/view/view_mgr.h"
#include "framework/core/frame_timer.h"
#include "board/device/mem_collector.h"
#include "game/stage/mirror_view/mirror_view.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/flow/lamp/lamp.h"
#include "game/flow/rank/rank.h"
#include "game/flow/score/score.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/stage/effect_commands/game_effect_modules.h"
#include "game/stage/event_actor/event_actor.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/shader_variant/shader_variant.h"
#include "sound/system/sound_system.h"

namespace {

// While this is null the hooks really run. It applies to all six lists, create and destroy
// included, until it is set back to null.
void (*g_appHookRecorder)(const char* name) = nullptr;
// A hook has the signature void(), so the last row of the create list leaves the collector's
// result here for AppModulesCreateAll to return.
int32_t g_appCollectorCreated = 0;

// Builds one SAppHook from a call. The name is the source text with its arguments, such as
// "SceneFx_AllocSlot(0)", so a changed spelling also changes what a recorder receives. The lambda
// must capture nothing, or it could not convert to a plain function pointer, and it drops the
// value the call returns.
#define APP_HOOK(call)      \
    {                       \
#call, [] { call; } \
    }

// Hooks that exist and do nothing are left out; the order of the rest is fixed.
const SAppHook kAppCreateAll[] = {
    APP_HOOK(CCreditCtrl::Create()),
    APP_HOOK(GameEffectModules_Register()),
    APP_HOOK(EffectModules_Create()),
    APP_HOOK(RenderPassMgr_Create()),
    APP_HOOK(ViewMgr_CreatePassTable()),
    APP_HOOK(MirrorViewCreate()),
    APP_HOOK(LightMgr_Create()),
    APP_HOOK(ShadowMgr_Create()),
    APP_HOOK(SceneFog_Create()),
    APP_HOOK(SceneFx_Create()),
    APP_HOOK(ObjCache_Create()),
    APP_HOOK(ShaderVariantCreate()),
    APP_HOOK(PostEffect_Create()),
    APP_HOOK(SceneTableCreate()),
    APP_HOOK(ScoreModuleCreate()),
    APP_HOOK(RankModuleCreate()),
    APP_HOOK(TEventActor::CreateAll()),
    APP_HOOK(ScreenOverlay_Create()),
    APP_HOOK(SceneFx_AllocSlot(0)),
    APP_HOOK(AfsMountProgress_Create()),
    APP_HOOK(DataBank_Create()),
    APP_HOOK(CJobQue_Create()),
    APP_HOOK(SoundInit()),
    APP_HOOK(Shader_Init()),
    APP_HOOK(CFrameTimer::SetGameRate()),
    APP_HOOK(Fade_Create()),
    APP_HOOK(CHitMgr::Create()),
    APP_HOOK(CCollMgr::Create()),
    APP_HOOK(CRayTargetMgr::Create()),
    APP_HOOK(CBodyMgr::Create()),
    APP_HOOK(PlayerSync::Create()),
    APP_HOOK(CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP)),
    APP_HOOK(LampModuleCreate()),
    APP_HOOK(SpareModuleCreate()),
    APP_HOOK(g_appCollectorCreated = CMemCollector::Create()),
};

// The order matters for the link: the player block is exchanged first, then the network manager
// runs its step, and only then is play sampled.
const SAppHook kAppFrame[] = {
    APP_HOOK(ViewMgr_UpdateAll()),
    APP_HOOK(SoundFrame()),
    APP_HOOK(Fade_Update()),
    APP_HOOK(PlayerSync::Exchange()),
    APP_HOOK(CPrivateNetworkMgr::Exec()),
    APP_HOOK(PlayerSync::SampleAll()),
    APP_HOOK(MirrorViewUpdate()),
    APP_HOOK(LightMgr_Apply()),
    APP_HOOK(ShadowMgr_Update()),
    APP_HOOK(SceneTickTimer()),
    APP_HOOK(CBoard::UpdateOutputs()),
    APP_HOOK(CCreditCtrl::Update()),
    APP_HOOK(LampUpdate()),
};

// Even a single call goes through a list, so that a recorder sees it at its place in the frame.
const SAppHook kAppMidFrame[] = {
    APP_HOOK(CPrivateNetworkMgr::SendSynchValue()),
};

// Hits and the bodies' hit marks are cleared at the end of this list, so code that reads this
// frame's hits has to run earlier.
const SAppHook kAppLateFrame[] = {
    // The post effects are queued by the screen-effect task's draw.
    APP_HOOK(SceneFx_Apply()),
    APP_HOOK(RenderPassMgr_Render(-1)),
    APP_HOOK(CHitMgr::ClearHits()),
    APP_HOOK(CBodyMgr::Update()),
};

// WaitSynch stays last, so the job step, the shader step and the backup save are done before the
// frame waits on the link.
const SAppHook kAppEndFrame[] = {
    APP_HOOK(CJobQue::DoAJob()),
    APP_HOOK(StdShader_BuildNext()),
    APP_HOOK(CBackupMgr::Save()),
    APP_HOOK(CPrivateNetworkMgr::WaitSynch()),
};

// This is not the create list reversed. The cached scenes are cleared before the banks they use
// are freed, and the queue is run dry while the queue and the banks still exist. Only later do
// CJobQue_Delete, DataBank_Destroy and ObjCache_Delete remove the modules themselves.
const SAppHook kAppDestroyAll[] = {
    APP_HOOK(ObjCache_Clear()),
    APP_HOOK(DataBank_FreeAllNow()),
    APP_HOOK(CJobQue::DoAllJobs()),
    APP_HOOK(CPrivateNetworkMgr::Destroy()),
    APP_HOOK(PlayerSync::Destroy()),
    APP_HOOK(Fade_Destroy()),
    APP_HOOK(Shader_Shutdown()),
    APP_HOOK(SoundShutdown()),
    APP_HOOK(CJobQue_Delete()),
    APP_HOOK(DataBank_Destroy()),
    APP_HOOK(AfsMountProgress_Delete()),
    APP_HOOK(ViewMgr_DestroyPassTable()),
    APP_HOOK(LightMgr_Destroy()),
    APP_HOOK(ShadowMgr_Destroy()),
    APP_HOOK(SceneFog_Destroy()),
    APP_HOOK(SceneFx_Destroy()),
    APP_HOOK(ObjCache_Delete()),
    APP_HOOK(PostEffect_Destroy()),
    APP_HOOK(SceneTableRelease()),
    APP_HOOK(TEventActor::DestroyAll()),
    APP_HOOK(ScreenOverlay_Destroy()),
    APP_HOOK(MirrorViewDestroy()),
    APP_HOOK(RenderPassMgr_Destroy()),
    APP_HOOK(SceneFx_FreeSlot(0)),
    APP_HOOK(CHitMgr::Destroy()),
    APP_HOOK(CCollMgr::Destroy()),
    APP_HOOK(CRayTargetMgr::Destroy()),
    APP_HOOK(CBodyMgr::Destroy()),
    APP_HOOK(EffectModules_Destroy()),
    APP_HOOK(ShaderVariantDestroy()),
    APP_HOOK(CFrameTimer::Destroy()),
    APP_HOOK(RankModuleDestroy()),
    APP_HOOK(ScoreModuleDestroy()),
    APP_HOOK(LampModuleDestroy()),
    APP_HOOK(SpareModuleDestroy()),
    APP_HOOK(CMemCollector::Destroy()),
};

#undef APP_HOOK

// Taking the array by reference lets the compiler deduce N, so a row can be added to a table
// without a count to keep in step.
template <size_t N>
void AppRunHooks(const SAppHook (&list)[N]) {
    for (const SAppHook& h : list) {
        // An empty row is skipped before the recorder is looked at, so it is neither called nor
        // recorded.
        if (h.hook == nullptr) continue;
        if (g_appHookRecorder != nullptr) {
            g_appHookRecorder(h.name);
        } else {
            h.hook();
        }
    }
}

}  // namespace

int32_t AppModulesCreateAll() {
    // Cleared first, so that a recorded run, which calls no hook, answers 0 and not the result of
    // an earlier start-up.
    g_appCollectorCreated = 0;
    AppRunHooks(kAppCreateAll);
    return g_appCollectorCreated;
}

void AppModulesFrame() { AppRunHooks(kAppFrame); }
void AppModulesMidFrame() { AppRunHooks(kAppMidFrame); }
void AppModulesLateFrame() { AppRunHooks(kAppLateFrame); }
void AppModulesEndFrame() { AppRunHooks(kAppEndFrame); }
void AppModulesDestroyAll() { AppRunHooks(kAppDestroyAll); }

void AppModulesSetRecorder(void (*recorder)(const char* name)) { g_appHookRecorder = recorder; }
