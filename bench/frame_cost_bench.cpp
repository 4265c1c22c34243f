// The cost of a play frame: heavy sample scenes (a versus fight, the mission
// of the enemy crowd, the boss) set up by the game-play set-up on the sample
// data set and played through the game's frame at 640x480 and 1280x768, on a
// GLX window (Xvfb is enough). Per frame: the whole frame (the game frame,
// glFinish and the swap), the main thread's processor time outside the
// render passes (tasks, hooks, building the draw lists: the game's own
// share), its processor time inside the passes (executing the draw lists:
// state, uniforms, draw calls, the driver's work on this thread) and the wait
// in glFinish (the driver's rasteriser threads). A second run of the frames
// finishes every pass on its own for the table of pass times.
//
//   frame_cost_bench [--frames N] [--scene versus|crowd|boss] [--size 640|1280]
//
// Ends with one line per scene and size:
//   scene=NAME size=WxH median_ms=X game_ms=Y
#include <GL/gl.h>
#include <GL/glx.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/file/file_server.h"
#include "game/flow/app/app_main.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/scene_runner.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sample_data.h"

namespace {

constexpr int32_t kPasses = RENDER_PASS_COUNT;
constexpr int32_t kCrowdScene = 16;  // the kind-17 mission of "enemys.mxe"
constexpr int32_t kBossStage = 5;
constexpr int kWarmFrames = 30;

double Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// What the pass observer adds up over one frame.
struct PassClock {
    bool finishEach = false;
    double wallStart = 0, cpuStart = 0;
    double cpuInPasses = 0;
    double wall[kPasses] = {};
};
PassClock g_clock;
std::vector<std::string> g_summary;

void ObservePass(int32_t pass, int32_t phase) {
    if (g_clock.finishEach) glFinish();
    const double wall = Now(CLOCK_MONOTONIC), cpu = Now(CLOCK_THREAD_CPUTIME_ID);
    if (phase == 0) {
        g_clock.wallStart = wall;
        g_clock.cpuStart = cpu;
    } else {
        g_clock.cpuInPasses += cpu - g_clock.cpuStart;
        g_clock.wall[pass] += wall - g_clock.wallStart;
    }
}

struct FrameFigures {
    double frame, game, passCpu, finish, swap;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shared effect scenes the power-on caches (the scene runner's set-up
// does not): hit marks, sparks and the units' effects play.
class CommonScenes {
public:
    CommonScenes() {
        for (int32_t bank : kBanks) DataBank_RequestLoad(kRequester, bank);
        DataBank_RequestLoad(kRequester, CGimEnemys::kModelBank);
        CJobQue::DoAllJobs();
        for (int32_t bank : kBanks) ObjCache_Acquire(bank, 0, 1);
    }
    ~CommonScenes() {
        for (int32_t bank : kBanks) {
            ObjCache_Release(bank, 0);
            DataBank_RequestRelease(kRequester, bank);
        }
        DataBank_RequestRelease(kRequester, CGimEnemys::kModelBank);
        CJobQue::DoAllJobs();
    }

private:
    static constexpr int32_t kBanks[2] = {466, 320};
    static constexpr const char* kRequester = "frame cost bench";
};

bool StartScene(SceneRunner& runner, const std::string& name) {
    if (name == "versus") return runner.StartVersus(0, 0);
    if (name == "crowd") return runner.StartStory(kCrowdScene);
    // The boss: the last story scene on the boss stage with a rival.
    for (int32_t n = 255; n >= 0; --n) {
        if (SceneGetStageNo(n) != kBossStage || SceneGetRivalCount(n) < 1) continue;
        if (runner.StartStory(n)) return true;
    }
    return false;
}

// Plays the scene for `frames` frames after the warm-up; false when it does
// not stand up.
bool RunScene(const std::string& name, int width, int height, int frames) {
    CommonScenes common;
    SceneRunner runner;
    if (!StartScene(runner, name) || !runner.RunToReady(1200)) {
        std::fprintf(stderr, "%s: the set-up did not become ready\n", name.c_str());
        return false;
    }
    THudMgr::Create(runner.Root());
    THudMgr::Build();
    runner.Release();
    SetSceneResultArg(1);  // the fight has begun
    runner.Frames(kWarmFrames);

    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    std::vector<FrameFigures> figures;
    std::vector<double> passSum(kPasses, 0.0);
    for (int round = 0; round < 2; ++round) {
        g_clock.finishEach = round == 1;
        for (int f = 0; f < frames; ++f) {
            g_clock.cpuInPasses = 0;
            std::fill(std::begin(g_clock.wall), std::end(g_clock.wall), 0.0);
            const double w0 = Now(CLOCK_MONOTONIC), c0 = Now(CLOCK_THREAD_CPUTIME_ID);
            AppFrame();
            const double c1 = Now(CLOCK_THREAD_CPUTIME_ID), w1 = Now(CLOCK_MONOTONIC);
            glFinish();
            const double w2 = Now(CLOCK_MONOTONIC);
            HyFrameEnd();
            glXSwapBuffers(display, drawable);
            const double w3 = Now(CLOCK_MONOTONIC);
            (void)w1;
            if (round == 0) {
                const double cpu = c1 - c0;
                figures.push_back({w3 - w0, cpu - g_clock.cpuInPasses, g_clock.cpuInPasses, w2 - w1, w3 - w2});
                std::printf("frame %d: %.2f ms, game %.2f ms, passes %.2f ms (cpu), finish %.2f ms, swap %.2f ms\n",
                            f, w3 - w0, cpu - g_clock.cpuInPasses, g_clock.cpuInPasses, w2 - w1, w3 - w2);
            } else {
                for (int32_t p = 0; p < kPasses; ++p) passSum[size_t(p)] += g_clock.wall[p];
            }
        }
    }
    auto column = [&](double FrameFigures::*field) {
        std::vector<double> v;
        for (const FrameFigures& f : figures) v.push_back(f.*field);
        return Median(v);
    };
    const double frame = column(&FrameFigures::frame), game = column(&FrameFigures::game);
    std::printf("%s %dx%d medians: frame %.2f ms, game %.2f ms (%.1f %% of 16.683 ms), passes %.2f ms (cpu), "
                "finish %.2f ms (GL driver share %.0f %%), swap %.2f ms\n",
                name.c_str(), width, height, frame, game, game / 16.683 * 100.0, column(&FrameFigures::passCpu),
                column(&FrameFigures::finish),
                (column(&FrameFigures::passCpu) + column(&FrameFigures::finish)) / frame * 100.0,
                column(&FrameFigures::swap));
    std::printf("%s %dx%d pass times (each pass finished, mean ms):", name.c_str(), width, height);
    for (int32_t p = 0; p < kPasses; ++p) {
        if (passSum[size_t(p)] / frames >= 0.005) std::printf(" %d=%.2f", p, passSum[size_t(p)] / frames);
    }
    std::printf("\n");
    char line[256];
    std::snprintf(line, sizeof line, "scene=%s size=%dx%d median_ms=%.2f game_ms=%.2f", name.c_str(), width,
                  height, frame, game);
    g_summary.push_back(line);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    std::vector<std::string> scenes = {"versus", "crowd", "boss"};
    std::vector<int> sizes = {640, 1280};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--scene") == 0) {
            scenes = {argv[i + 1]};
        } else if (std::strcmp(argv[i], "--size") == 0) {
            sizes = {std::atoi(argv[i + 1])};
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--scene versus|crowd|boss] [--size 640|1280]\n", argv[0]);
            return 2;
        }
    }
    TempDir dir;
    if (!SampleDataWrite(dir.File("fs"))) {
        std::fprintf(stderr, "the sample data could not be written\n");
        return 1;
    }
    std::filesystem::create_directories(dir.File("run"));
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.File("run"));
    if (PlFileServerCreate() != 1) return 1;
    RenderPassMgr_SetPassObserver(ObservePass);
    int failed = 0;
    for (int width : sizes) {
        const int height = width == 640 ? 480 : 768;
        ScreenModeInit(0, nullptr, width == 640 ? 1 : 7, width == 640 ? 640 : 800);
        HyGraphicsSetup game;
        AppFillGraphicsSetup(&game, width, height);
        auto gl = std::make_unique<GlGraphics>(width, height, game.frameMemorySize, game.openPoolSize,
                                               game.objectHeapSize);
        if (!gl->Window().Ok() || !gl->Started()) {
            std::fprintf(stderr, "no GL window: %s%s\n", gl->Window().Error().c_str(), gl->Window().Skip().c_str());
            return 1;
        }
        LckRendererRegistryClear();
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);
        for (const std::string& scene : scenes) failed += RunScene(scene, width, height, frames) ? 0 : 1;
        HyFrameEnd();
        AppReleaseDeviceObjects();
    }
    RenderPassMgr_SetPassObserver(nullptr);
    PlFileServerDestroy();
    std::filesystem::current_path(old);
    for (const std::string& line : g_summary) std::printf("%s\n", line.c_str());
    return failed == 0 ? 0 : 1;
}
