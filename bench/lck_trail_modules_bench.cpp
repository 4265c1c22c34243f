// One frame of the trail modules, update then draw pass, as a share of the
// 16.683 ms frame: 64 live ribbon trails of 16 points (type 102), one blade
// trail of 32 rows sampled from a moving owner (type 120), one jittered
// strip of 64 samples re-jittered every frame (type 600). No anchor library.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/frame_share.h"
#include "effects/modules/trail/lck_blade_trails.h"
#include "effects/modules/trail/lck_mod_mpbe102.h"
#include "effects/modules/trail/lck_mod_mthu600.h"
#include "tests/effects/modules/particle/particle_fixture.h"
#include "tests/effects/modules/trail/trail_owner.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/trail_block_writer.h"

namespace {

void BM_RibbonTrails102(benchmark::State& state) {
    LckRibbonBlock b{};
    b.ribbon = 1;
    b.points = 16;
    b.shape = 1;
    b.radius = 2.0f;
    b.width = 0.2f;
    b.spawnDuration = -1.0f;
    // The interval and the life are far longer than the run, so that the 64 trails spawned by the
    // first frame are the ones timed.
    b.spawnInterval = 1.0e6f;
    b.life = 1.0e6f;
    b.perSpawn = 64;
    b.velocityMode = 1;
    b.speed[0] = 0.05f;
    b.speed[1] = 0.1f;
    b.accel[2] = b.accel[3] = -0.001f;
    ParticleRigOf<LckModMPBE102> rig(
        RibbonTrailModule(b, {{0.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {30.0f, 1.0f, 0.0f, 0.0f, 0.0f}}));
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    // Checked after one untimed frame, because an emitter without its trails would give a
    // meaninglessly small time. SkipWithError marks the run as failed and the timing loop then
    // ends at once.
    if (rig.M().TrailCount() != 64) state.SkipWithError("the trails did not spawn");
    for (auto _ : state) {
        rig.Frame(1.0f);
        // Makes the compiler treat the frame's writes to memory as observed, so they cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
    FrameShare(state);
}

void BM_BladeTrail120(benchmark::State& state) {
    LckBladeBlock b{};
    b.end = -1.0f;
    b.history = 16;
    // 31 segments are bounded by 32 rows.
    b.segments = 31;
    b.nodeB = 1;
    b.colourMode = 3;
    b.edgeA = {{1.0f, 0.5f, 0.0f}, 1.0f, 1, 0.2f, 0.0f};
    b.edgeB = {{1.0f, 1.0f, 1.0f}, 0.5f, 2, 0.1f, 0.0f};
    b.alphaStep = 0.02f;
    b.pull = 0.1f;
    ParticleRigOf<LckModMBBT120> rig(EffectBlockModule(120, b));
    TrailOwner owner;
    // The emitter holds a plain pointer to a local. The owner is declared after the rig and so is
    // destroyed before it, which is why the pointer is cleared at the end.
    rig.emitter.attachSource = &owner;
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    float frame = 0.0f;
    // Moves the owner and sets the module's time before running the frame, so both belong to the
    // same moment. The owner advances 0.1 a call: frame 0 is at x = 0 and the first timed frame,
    // number 20, at x = 2.
    const auto step = [&] {
        owner.x = frame * 0.1f;
        rig.M().SetTime(frame);
        rig.Frame(1.0f);
        frame += 1.0f;
    };
    // The history filled first: every timed frame shifts it and rebuilds the
    // splines.
    for (int i = 0; i < 20; ++i) step();
    if (rig.M().History().ValidCount() < 2) state.SkipWithError("the trail did not record");
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
    // Must come before the function returns, while the owner still exists; otherwise the rig would
    // be torn down with a dangling pointer.
    rig.emitter.attachSource = nullptr;
    FrameShare(state);
}

void BM_JitteredStrip600(benchmark::State& state) {
    StripDesc d;
    // 63 segments give the strip its 64 samples.
    d.block.segments = 63;
    d.block.strips = 4;
    d.block.vLength = 1;
    d.width = {0.2f, 0.05f};
    for (LckStripStyle& s : d.style) s = {{0.1f, 0.1f, 0.0f}, {0.8f, 0.1f, 0.8f, 0.1f, 1.0f, 0.0f, 1.0f, 0.0f}};
    // Both ends of the period are one frame, matching the rig's step of 1, so the jitter is
    // renewed in every timed frame.
    d.period = {1.0f, 1.0f};
    d.fade = {4, 8};
    for (int i = 0; i < 6; ++i) {
        LckStripPoint p{};
        // Six points spread evenly over the times 0 to 1; point 2 is at time 0.4 and x = 2.
        p.time = float(i) / 5.0f;
        p.x = float(i);
        p.jitterY = 0.3f;
        d.points.push_back(p);
    }
    ParticleRigOf<LckModMTHU600> rig(JitteredStripModule(d));
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    // Asked after OnBegin, so that a module which turned itself off there is reported instead of
    // being timed doing nothing.
    if (rig.M().IsDisabled()) state.SkipWithError("the strip was disabled");
    for (auto _ : state) {
        rig.Frame(1.0f);
        benchmark::ClobberMemory();
    }
    FrameShare(state);
}

BENCHMARK(BM_RibbonTrails102)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BladeTrail120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JitteredStrip600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
