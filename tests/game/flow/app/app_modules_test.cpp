// The game frame's hook lists through the recording seam, the service
// cycles, the object serial counter and the task passes without systems.
#include "game/flow/app/app_modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/app/app_main.h"
#include "game/flow/app/app_task_system.h"

namespace {

// Checks the application's hook lists, service cycles, task passes and object ids by running the
// app functions and comparing what they leave behind. The fixture installs a recorder that appends
// each hook's name to a shared list, so order, omissions and repeats all show up in one vector
// comparison. The recording lambdas capture nothing and therefore write to file-level state, which
// has to be reset before each measured run. The task pass test registers two small task systems of
// its own and must unregister them before they go out of scope.
std::vector<std::string> g_hooks;
int g_services = 0;

class AppModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hooks.clear();
        // Each name is copied into a std::string, so the pointer need only be valid during the
        // call.
        AppModulesSetRecorder([](const char* name) { g_hooks.push_back(name); });
    }
    // Without this, app calls made by later tests in the same process would go on filling g_hooks.
    void TearDown() override { AppModulesSetRecorder(nullptr); }
};

// Whole vectors are compared, so a hook added to a list must be entered here at its exact
// position. The destroy list is not the create list backwards: the job queue is drained third,
// after the object cache and data banks have been released, and is deleted only ninth.
TEST_F(AppModulesTest, EachListKeepsItsOrder) {
    struct Case {
        const char* list;
        // A plain function pointer accepts both the bare functions and the lambda around
        // AppModulesCreateAll, since that lambda has no captures.
        void (*run)();
        std::vector<std::string> hooks;
    } cases[] = {
        {"create-all",
         [] { AppModulesCreateAll(); },
         {"CCreditCtrl::Create()",
          "GameEffectModules_Register()",
          "EffectModules_Create()",
          "RenderPassMgr_Create()",
          "ViewMgr_CreatePassTable()",
          "MirrorViewCreate()",
          "LightMgr_Create()",
          "ShadowMgr_Create()",
          "SceneFog_Create()",
          "SceneFx_Create()",
          "ObjCache_Create()",
          "ShaderVariantCreate()",
          "PostEffect_Create()",
          "SceneTableCreate()",
          "ScoreModuleCreate()",
          "RankModuleCreate()",
          "TEventActor::CreateAll()",
          "ScreenOverlay_Create()",
          "SceneFx_AllocSlot(0)",
          "AfsMountProgress_Create()",
          "DataBank_Create()",
          "CJobQue_Create()",
          "SoundInit()",
          "Shader_Init()",
          "CFrameTimer::SetGameRate()",
          "Fade_Create()",
          "CHitMgr::Create()",
          "CCollMgr::Create()",
          "CRayTargetMgr::Create()",
          "CBodyMgr::Create()",
          "PlayerSync::Create()",
          "CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP)",
          "LampModuleCreate()",
          "SpareModuleCreate()",
          "g_appCollectorCreated = CMemCollector::Create()"}},
        {"per-frame",
         AppModulesFrame,
         {"ViewMgr_UpdateAll()", "SoundFrame()", "Fade_Update()", "PlayerSync::Exchange()",
          "CPrivateNetworkMgr::Exec()", "PlayerSync::SampleAll()", "MirrorViewUpdate()",
          "LightMgr_Apply()", "ShadowMgr_Update()", "SceneTickTimer()", "CBoard::UpdateOutputs()",
          "CCreditCtrl::Update()", "LampUpdate()"}},
        {"mid-frame", AppModulesMidFrame, {"CPrivateNetworkMgr::SendSynchValue()"}},
        {"late",
         AppModulesLateFrame,
         {"SceneFx_Apply()", "RenderPassMgr_Render(-1)",
          "CHitMgr::ClearHits()", "CBodyMgr::Update()"}},
        {"end-of-frame",
         AppModulesEndFrame,
         {"CJobQue::DoAJob()", "StdShader_BuildNext()", "CBackupMgr::Save()",
          "CPrivateNetworkMgr::WaitSynch()"}},
        {"destroy-all",
         AppModulesDestroyAll,
         {"ObjCache_Clear()",
          "DataBank_FreeAllNow()",
          "CJobQue::DoAllJobs()",
          "CPrivateNetworkMgr::Destroy()",
          "PlayerSync::Destroy()",
          "Fade_Destroy()",
          "Shader_Shutdown()",
          "SoundShutdown()",
          "CJobQue_Delete()",
          "DataBank_Destroy()",
          "AfsMountProgress_Delete()",
          "ViewMgr_DestroyPassTable()",
          "LightMgr_Destroy()",
          "ShadowMgr_Destroy()",
          "SceneFog_Destroy()",
          "SceneFx_Destroy()",
          "ObjCache_Delete()",
          "PostEffect_Destroy()",
          "SceneTableRelease()",
          "TEventActor::DestroyAll()",
          "ScreenOverlay_Destroy()",
          "MirrorViewDestroy()",
          "RenderPassMgr_Destroy()",
          "SceneFx_FreeSlot(0)",
          "CHitMgr::Destroy()",
          "CCollMgr::Destroy()",
          "CRayTargetMgr::Destroy()",
          "CBodyMgr::Destroy()",
          "EffectModules_Destroy()",
          "ShaderVariantDestroy()",
          "CFrameTimer::Destroy()",
          "RankModuleDestroy()",
          "ScoreModuleDestroy()",
          "LampModuleDestroy()",
          "SpareModuleDestroy()",
          "CMemCollector::Destroy()"}},
    };
    for (const Case& c : cases) {
        // The recorder only appends, so without clearing, the per-frame result would begin with
        // the create-all names.
        g_hooks.clear();
        c.run();
        EXPECT_EQ(g_hooks, c.hooks) << c.list;
    }
}

// The number of cycles is one plus the extra count, and a negative count adds nothing: 5 gives 6,
// while 0 and -1 both give 1.
TEST_F(AppModulesTest, AFrameRunsOneServiceCyclePlusTheExtraCount) {
    AppSetServiceRecorder([] { ++g_services; });
    struct Case {
        int32_t extra;
        int cycles;
    } cases[] = {{0, 1}, {-1, 1}, {5, 6}};
    for (const Case& c : cases) {
        AppSetExtraServiceCount(c.extra);
        g_services = 0;
        g_hooks.clear();
        AppFrame();
        EXPECT_EQ(g_services, c.cycles) << c.extra;
        // Without task systems the hooks still run.
        EXPECT_EQ(g_hooks.front(), "ViewMgr_UpdateAll()");
        // The first name opens the per-frame list and this one closes the end-of-frame list, so
        // the frame ran from one end to the other.
        EXPECT_EQ(g_hooks.back(), "CPrivateNetworkMgr::WaitSynch()");
    }
    // The fixture's teardown removes only the hook recorder, so the service recorder and the extra
    // count are put back by hand.
    AppSetServiceRecorder(nullptr);
    AppSetExtraServiceCount(0);
}

TEST(AppTaskPasses, RunWithoutSystemsAndInOrderWithThem) {
    // The mask 31 selects the five lowest bits. Passes with no system registered still report 1.
    EXPECT_EQ(AppRunTaskPasses(31), 1);
    std::vector<std::string> order;
    struct Recorded : ApTask {
        Recorded(MlTask* parent, std::vector<std::string>* out, const char* name)
            : ApTask(parent), out(out), name(name) {}
        void Prepare() override { out->push_back(name + std::string(" prepare")); }
        void Main() override { out->push_back(name + std::string(" main")); }
        std::vector<std::string>* out;
        const char* name;
    };
    // The systems are declared before their tasks, so the tasks are destroyed first, while their
    // systems still exist.
    CAppTaskSystem first, second;
    MlTask a(&first), b(&second);
    new Recorded(&a, &order, "0");
    new Recorded(&b, &order, "1");
    AppSetTaskSystem(0, &first);
    AppSetTaskSystem(1, &second);
    EXPECT_EQ(AppRunTaskPasses(1 | 2), 1);
    // The slots were given the addresses of local objects, which must not stay registered once the
    // test returns.
    AppSetTaskSystem(0, nullptr);
    AppSetTaskSystem(1, nullptr);
    // System 0 completes both prepare and main before system 1 begins; the prepares are not
    // gathered into one pass.
    EXPECT_EQ(order, (std::vector<std::string>{"0 prepare", "0 main", "1 prepare", "1 main"}));
}

TEST(AppObjectId, CountsUpFromOne) {
    // The counter is shared by the whole process and earlier tests may have taken ids, so only the
    // lower bound and the step of one can be checked.
    const int32_t first = AppNewObjectId();
    EXPECT_GE(first, 1);
    EXPECT_EQ(AppNewObjectId(), first + 1);
}

}  // namespace
