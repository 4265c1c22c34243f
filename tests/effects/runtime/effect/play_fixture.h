// Playing writer-made effects in the runtime's tests: a module registry of
// recording modules, a counting quad node registered for kind 8, and plays
// over the effects of play_desc.h. Random draws are seeded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/module/lck_module_registry.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/support/lck_runtime_scope.h"

// Test modules count their calls into one shared log, while the fixture registers their factories,
// binds effects over written data and plays them frame by frame. SetUp clears the log and fills
// the registries before a test calls Play, whose callback appends the effect's reports to the same
// log. Run then repeats Advance and Execute, in that order. Data sets, effects and the module
// registry are kept until TearDown, so the counts of several plays in one test add up unless the
// test resets the log.
struct PlayLog {
    int32_t modulesMade = 0;
    int32_t modulesAlive = 0;
    int32_t updates = 0;
    int32_t steps = 0;
    std::vector<uint32_t> events;  // value 1 of each event
    // The callback's reports: kind, time, values.
    struct Report {
        int32_t kind;
        float time;
        uint32_t value1, value2;
    };
    std::vector<Report> reports;

    int32_t Reports(int32_t kind) const {
        int32_t n = 0;
        for (const Report& r : reports) n += r.kind == kind ? 1 : 0;
        return n;
    }
};

// One object for the whole test program. The callback in Play captures nothing, so it can reach
// the log only through a function like this.
inline PlayLog& Log() {
    static PlayLog log;
    return log;
}

// modulesMade only grows, while modulesAlive falls again in the destructor; comparing the two
// shows whether replaced modules were destroyed.
class PlainModule : public LckModule {
public:
    PlainModule(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : LckModule(e, m, s) {
        ++Log().modulesMade;
        ++Log().modulesAlive;
    }
    ~PlainModule() override { --Log().modulesAlive; }
    void OnUpdate(LckMatrix*, float) override { ++Log().updates; }
    void OnStep() override { ++Log().steps; }
    void OnEvent(int32_t value1, uintptr_t) override { Log().events.push_back(uint32_t(value1)); }
};

class HalfTimeModule : public PlainModule {
public:
    using PlainModule::PlainModule;
    // The scale is set before the leaf's first step, so 8 steps of 1 bring the leaf to exactly 4.
    void OnBegin(LckMatrix*, float) override { SetLeafTimeScale(0.5f); }
};

// A quad node that counts instead of drawing.
class CountingQuad : public LckQuadNode {
public:
    CountingQuad() { ++Alive(); }
    ~CountingQuad() override { --Alive(); }
    void Update() override { ++updates; }
    void Draw(int32_t pass) override {
        ++draws;
        lastPass = pass;
    }
    void Step() override { ++steps; }
    // Counted for each node; a lastPass of -1 means the node has not been drawn.
    int32_t updates = 0, draws = 0, steps = 0, lastPass = -1;

    static int32_t& Alive() {
        static int32_t alive = 0;
        return alive;
    }
    static int32_t& Draws() {
        static int32_t draws = 0;
        return draws;
    }
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but still runs TearDown, where the null
        // m_registry can be deleted without effect.
        ASSERT_TRUE(m_runtime.Ok());
        std::srand(7);
        Log() = PlayLog{};
        CountingQuad::Alive() = 0;
        m_registry = new LckModuleRegistry();
        m_registry->Insert([](LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) -> LckModule* {
            return new PlainModule(e, m, s);
        }, [] { return uint32_t(kPlainModule); });
        m_registry->Insert([](LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) -> LckModule* {
            return new HalfTimeModule(e, m, s);
        }, [] { return uint32_t(kHalfTimeModule); });
        m_registry->Insert([](LckEffectContext*, LckEmitterContext*, LckRenderSlot*) -> LckModule* { return nullptr; },
                           [] { return uint32_t(kNullModule); });
        LckRendererRegistry* renderers = LckRendererRegistryGet();
        ASSERT_NE(renderers, nullptr);
        renderers->Insert([]() -> LckNode* { return new CountingQuad(); }, [] { return uint32_t(LCK_RENDERER_QUAD); });
    }
    void TearDown() override {
        // Effects go first, because Bind gave them pointers to their data set and to the module
        // registry.
        for (LckEffect* e : m_effects) delete e;
        m_sets.clear();
        delete m_registry;
    }

    // The data set over the effects and a bound instance of effect 0
    // reporting to the log.
    LckEffect* Play(const std::vector<EffectDesc>& effects, float baseStep = 1.0f) {
        // Held by pointer, so the address given to Bind stays valid when a later Play makes the
        // vector grow.
        m_sets.push_back(std::make_unique<LckTestDataSet>(effects));
        auto* effect = new LckEffect(baseStep);
        m_effects.push_back(effect);
        effect->SetCallback([](int32_t kind, float time, uint32_t v1, uint32_t v2) {
            Log().reports.push_back({kind, time, v1, v2});
        });
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(effect->Bind(&m_sets.back()->Set(), 0, nullptr, m_registry), 1);
        return effect;
    }
    // frames of advance and execute by step.
    static void Run(LckEffect* effect, int32_t frames, float step = 1.0f) {
        for (int32_t i = 0; i < frames; ++i) {
            effect->Advance(step);
            effect->Execute();
        }
    }

    LckRuntimeScope m_runtime;
    LckModuleRegistry* m_registry = nullptr;
    std::vector<std::unique_ptr<LckTestDataSet>> m_sets;
    std::vector<LckEffect*> m_effects;
};
