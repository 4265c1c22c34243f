// One frame of 1,000 live particles: the particle emitter (type 101: update,
// then the draw pass moving, colouring and building 4,000 strip vertices)
// and the billboard emitter (type 103: update moving them and writing 1,000
// billboards, then the draw pass's command), as a share of the 16.683 ms
// frame. No anchor library.
#include <benchmark/benchmark.h>

#include "bench/frame_share.h"
#include "effects/modules/particle/lck_mod_mpbe101.h"
#include "effects/modules/particle/lck_mod_mpbp103.h"
#include "tests/effects/modules/particle/particle_fixture.h"

namespace {

constexpr uint32_t kParticles = 1000;
const std::vector<std::vector<float>> kKeys = {{0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
                                               {30.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                                               {30.0f, 0.0f, 0.0f, 1.0f, 0.0f}};

// A full pool spawned by the first update, drifting, never dying, colour
// keys looping.
ParticleBlock Block(uint32_t type) {
    const bool is101 = type == 101;
    const LckParticleLayout& o = *LckParticleLayoutOf(type);
    ParticleBlock b(o.bytes);
    b.U(o.shape, 2).Pair(o.box, 10.0f, 10.0f).F(o.box + 8, 10.0f);
    b.Pair(o.width, 1.0f, 2.0f)
        .Pair(o.height, 1.0f, 2.0f)
        .U(o.poolSize, kParticles)
        .F(o.spawnInterval, 0.0f);
    b.U(o.burst, kParticles)
        .Pair(o.angle, 0.0f, 360.0f)
        .Pair(o.velocity, -0.1f, 0.1f)
        .Pair(o.velocity + 8, 0.0f, 0.2f);
    b.U(o.deathMode, 3).U(o.colourLoop, 1).Keys(o.colourKeys, kKeys);
    if (is101) b.U(o.rotationMode, 0);
    return b;
}

template <class Module>
void RunFrames(benchmark::State& state, uint32_t type) {
    ParticleRigOf<Module> rig(Block(type));
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    if (rig.M().LiveCount() != kParticles) state.SkipWithError("the pool did not fill");
    for (auto _ : state) {
        rig.Frame(1.0f);
        benchmark::ClobberMemory();
    }
    FrameShare(state);
}

void BM_ParticleEmitter101(benchmark::State& state) { RunFrames<LckModMPBE101>(state, 101); }
void BM_BillboardEmitter103(benchmark::State& state) { RunFrames<LckModMPBP103>(state, 103); }

BENCHMARK(BM_ParticleEmitter101)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BillboardEmitter103)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
