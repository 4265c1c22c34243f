// One frame of an event scene against the 16.683 ms frame ("frame_share"):
// the scene's effect with its sixteen posed objects (bank 161's quad model),
// its Main, Draw (the poses) and Finish (the effects executed), in the game
// frame's device objects on the sample data; and a frame that skips, whose
// Main advances the effect in ten sub-steps to the skip time. The frame's
// draw contexts are emptied outside the timing. No anchor library.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/frame_share.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/job_que.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/stage/event/event_objects_bank.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sample_data.h"

namespace {

// The game frame's device objects over the sample data, and bank 161 with
// the sixteen objects loaded.
class EventBench {
public:
    explicit EventBench(benchmark::State& state) {
        if (!SampleDataWrite(m_dir.File("fs"))) {
            state.SkipWithError("no sample data");
            return;
        }
        BankWriter bank = EventObjectsBank();
        if (!bank.WriteFile(m_dir.File("fs/test/" + std::string(DataBank_GetName(kCommonBank)) + ".bnk"))) {
            state.SkipWithError("no bank");
            return;
        }
        std::filesystem::create_directories(m_dir.File("run"));
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.File("run"));
        m_moved = true;
        if (PlFileServerCreate() != 1) {
            state.SkipWithError("no file server");
            return;
        }
        m_server = true;
        ScreenModeInit(0, nullptr, 1, 640);
        m_gl = std::make_unique<GlGraphics>(640, 480);
        if (!m_gl->Window().Ok() || !m_gl->Started()) {
            state.SkipWithError((m_gl->Window().Error() + m_gl->Window().Skip()).c_str());
            return;
        }
        LckRendererRegistryClear();
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);
        m_started = true;
        if (DataBank_RequestLoad("test", kCommonBank) != 1) {
            state.SkipWithError("bank not requested");
            return;
        }
        CJobQue::DoAllJobs();
        if (!DataBank_IsReady(kCommonBank)) {
            state.SkipWithError("bank not loaded");
            return;
        }
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        m_root = new MlTask(&m_tasks);
        m_ok = true;
    }
    ~EventBench() {
        m_tasks.KillAll();
        m_tasks.DeleteKilled();
        CFrameTimer::Resume();
        if (m_started) {
            HyFrameEnd();
            AppReleaseDeviceObjects();
        }
        m_gl.reset();
        if (m_server) PlFileServerDestroy();
        if (m_moved) std::filesystem::current_path(m_oldDir);
    }
    bool Ok() const { return m_ok; }

    // An event of the bank's effect with a skip time of 300, its sixteen
    // objects found; null with the run skipped otherwise.
    TEventScene* NewEvent(benchmark::State& state) {
        const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, 0};
        auto* event = new TEventScene(m_root, 6, -1, 300.0f, &setup, 0, 0);
        event->LoadScenes(kCommonBank, kDataItem, kResourceItem, -1, -1);
        event->CreateInstances(-1, -1);
        for (int32_t i = 0; i < TEventScene::kObjects; ++i) {
            if (event->GetObject(i) == nullptr) {
                state.SkipWithError("an object of the scene is missing");
                return nullptr;
            }
        }
        return event;
    }
    void Forget(TEventScene* event) {
        event->Kill();
        m_tasks.DeleteKilled();
    }

private:
    TempDir m_dir;
    std::filesystem::path m_oldDir;
    std::unique_ptr<GlGraphics> m_gl;
    MlTaskSystem m_tasks;
    MlTask* m_root = nullptr;
    bool m_moved = false, m_server = false, m_started = false, m_ok = false;
};

void Frame(TEventScene* event) {
    event->Main();
    event->Draw();
    event->Finish();
}

void BM_EventFrameWithSixteenPosedObjects(benchmark::State& state) {
    EventBench bench(state);
    if (!bench.Ok()) return;
    TEventScene* event = bench.NewEvent(state);
    if (event == nullptr) return;
    for (auto _ : state) {
        Frame(event);
        state.PauseTiming();
        HyFrameEnd();
        state.ResumeTiming();
    }
    FrameShare(state);
    bench.Forget(event);
}
BENCHMARK(BM_EventFrameWithSixteenPosedObjects)->Unit(benchmark::kMicrosecond);

void BM_EventSkipFrame(benchmark::State& state) {
    EventBench bench(state);
    if (!bench.Ok()) return;
    for (auto _ : state) {
        state.PauseTiming();
        TEventScene* event = bench.NewEvent(state);
        if (event == nullptr) return;
        TEventScene::Skip(event);
        state.ResumeTiming();
        Frame(event);
        state.PauseTiming();
        bench.Forget(event);
        HyFrameEnd();
        state.ResumeTiming();
    }
    FrameShare(state);
}
BENCHMARK(BM_EventSkipFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
