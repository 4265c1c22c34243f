// Effect tasks on writer-made effect data whose emitters make leaves (no
// module moves them): when each variant ends, the mode-stack run condition,
// and where the four placement sources put the effect.
#include "game/chara/effect_task/draw_task.h"

#include <gtest/gtest.h>

#include <memory>

#include "effects/runtime/model_node/lck_object_node.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/view/mode_stack.h"
#include "tests/effects/runtime/effect/play_fixture.h"

namespace {

// LeafEffect stamps this id on its one emitter, and the tests pass the same id when they create,
// pause or query by emitter.
constexpr int32_t kEmitterId = 6;

// Leaves spawned once at time 0 that live `leafLife` frames (-1: forever),
// from an emitter of that id and life.
EffectDesc LeafEffect(float leafLife, float emitterLife = -1.0f, float spawnStart = 0.0f) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.lifeMin = leafLife;
    leaf.record.spawnStart = spawnStart;
    EffectEmitterDesc emitter = PlayEmitter({leaf});
    emitter.record.id = kEmitterId;
    emitter.record.life = emitterLife;
    return PlayEffect({emitter});
}

QvMatrix Translation(float x, float y, float z) {
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Hands out the address of its own copy, so the pointer is good only while the source lives.
class FixedSource : public IMatrixSource {
public:
    explicit FixedSource(const QvMatrix& m) : matrix(m) {}
    const QvMatrix* GetMatrix() override { return &matrix; }
    QvMatrix matrix;
};

// The two matrices differ (y = 4 against identity), so a placement taken from the user value by
// mistake would show.
class Anchor : public IEffectAnchor {
public:
    const QvMatrix* GetMatrix() override { return &matrix; }
    const QvMatrix* GetUserValue() override { return &cache; }
    QvMatrix matrix = Translation(0, 4, 0);
    QvMatrix cache = kQvMtxIdentity;
};

// Puts node n at x = n, so the resulting x tells which node was asked for.
class Nodes : public INodeMatrixSource {
public:
    void GetNodeMatrix(QvMatrix* out, int32_t node) override {
        *out = Translation(float(node), 0, 0);
    }
};

// Drives tasks under one root through the passes by hand. The data sets in m_data go only with the
// fixture itself, after TearDown has deleted the tasks that use them.
class DrawTaskTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(LckSetDefaultRegistry(m_registry), 1);
        // The mode stack is shared by all tests, and an entry left on it would keep the tasks here
        // from running.
        ModeStack_Reset(ModeStack_Get());
        m_root = new MlTask(&m_system);
    }
    void TearDown() override {
        // The tasks go first, while the registry and the base fixture they were set up with still
        // stand.
        m_system.KillAll();
        m_system.DeleteKilled();
        ModeStack_Reset(ModeStack_Get());
        LckClearDefaultRegistry();
        PlayTest::TearDown();
    }
    LckDataSet* Data(const EffectDesc& effect) {
        // Each set sits in its own heap block, so the pointers returned earlier stay valid when
        // the vector grows.
        m_data.push_back(std::make_unique<LckTestDataSet>(std::vector<EffectDesc>{effect}));
        return &m_data.back()->Set();
    }
    // One frame of the task passes, then the delete pass.
    void Frame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunDraw();
        m_system.RunFinish();
        m_system.DeleteKilled();
    }
    // Looks up by id because a task that ends is deleted within the same Frame(), after which its
    // pointer must not be used.
    bool Alive(uint32_t id) { return m_root->FindLiveTask(id, m_root) != nullptr; }
    // Frames until the task is gone (at most `limit`); -1 when it lives on.
    int FramesUntilGone(uint32_t id, int limit, bool* hadLeaves = nullptr) {
        // Counts from 1, so a positive result means the task ended and cannot be confused with -1.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (hadLeaves != nullptr && CountingQuad::Alive() > 0) *hadLeaves = true;
            if (!Alive(id)) return frame;
        }
        return -1;
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    std::vector<std::unique_ptr<LckTestDataSet>> m_data;
};

TEST_F(DrawTaskTest, EachVariantEndsWhenItShould) {
    struct Case {
        const char* name;
        EffectDesc effect;
        int variant;  // 0 base, 1 emitter, 2 endless
        bool ends;
    };
    const Case cases[] = {
        {"base: leaves came and went", LeafEffect(3.0f), 0, true},
        {"base: a running effect without leaves runs on", LeafEffect(3.0f, -1.0f, 1000.0f), 0,
         false},
        {"emitter: its emitter died", LeafEffect(3.0f, 2.0f), 1, true},
        {"emitter: its emitter lives", LeafEffect(-1.0f), 1, false},
        {"endless: nothing left and still running", LeafEffect(3.0f), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LckDataSet* set = Data(c.effect);
        TDrawTask* task = c.variant == 0   ? new TDrawTask(m_root, set, 0)
                          : c.variant == 1 ? TDrawTask::CreateEmitter(m_root, set, 0, kEmitterId)
                                           : TDrawTask::CreateLoop(m_root, set, 0);
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->GetModelHolder()->GetEffect(), nullptr);
        bool hadLeaves = false;
        // 40 frames outlast the 3-frame leaves and the 2-frame emitter but stay far short of the
        // spawn start of 1000, so the second case never gets a leaf.
        const int gone = FramesUntilGone(task->GetId(), 40, &hadLeaves);
        EXPECT_EQ(gone > 0, c.ends) << gone;
        if (c.ends) {
            // Rules out a task that ended before it had spawned anything.
            EXPECT_TRUE(hadLeaves);
        }
        // Only a survivor may be killed here: a task that ended is already deleted. The frame
        // after it runs the delete pass, so the next case starts from no leaves.
        if (!c.ends) task->Kill();
        Frame();
        EXPECT_EQ(CountingQuad::Alive(), 0);
    }
}

TEST_F(DrawTaskTest, ABaseTaskEndsInTheMainPostAfterItsEffectFinished) {
    TDrawTask* task = new TDrawTask(m_root, Data(LeafEffect(3.0f)), 0);
    CSceneEffect* effect = task->GetModelHolder()->GetEffect();
    const uint32_t id = task->GetId();
    int frames = 0;
    while (Alive(id) && frames < 40) {
        // Safe to read because the loop has just found the task alive; the Frame() below may
        // delete the task and its effect.
        const int32_t finishedBefore = effect->IsFinished();
        Frame();
        ++frames;
        // Still alive: its effect had not finished at the frame's start.
        if (Alive(id)) {
            EXPECT_EQ(finishedBefore, 0) << frames;
        }
    }
    // The loop also stops at 40 frames, so this tells a real end from the limit.
    EXPECT_FALSE(Alive(id));
}

TEST_F(DrawTaskTest, NothingRunsWhileTheModeStackIsNotBelow1) {
    TDrawTask* task = TDrawTask::CreateLoop(m_root, Data(LeafEffect(-1.0f)), 0);
    CSceneEffect* effect = task->GetModelHolder()->GetEffect();
    ASSERT_EQ(ModeStack_Push(1), 1);
    for (int i = 0; i < 5; ++i) Frame();
    // Neither time, leaves nor module steps moved: the task's update is held back, not just its
    // drawing.
    EXPECT_EQ(effect->Time(), 0.0f);
    EXPECT_EQ(CountingQuad::Alive(), 0);
    EXPECT_EQ(Log().steps, 0);
    ASSERT_EQ(ModeStack_Pop(), 1);
    for (int i = 0; i < 3; ++i) Frame();
    // Exactly 3 for three frames: the five frames spent blocked are not caught up later.
    EXPECT_EQ(effect->Time(), 3.0f);
    EXPECT_GT(CountingQuad::Alive(), 0);

    // A finished base task is not ended while the condition is false.
    TDrawTask* base = new TDrawTask(m_root, nullptr, 0);  // no effect: finished
    ASSERT_EQ(base->GetModelHolder()->GetEffect(), nullptr);
    const uint32_t baseId = base->GetId();  // the frame that ends it deletes it
    ASSERT_EQ(ModeStack_Push(1), 1);
    // Without the pushed mode this one frame would end the task, as the same call does after the
    // pop below.
    Frame();
    EXPECT_TRUE(Alive(baseId));
    ASSERT_EQ(ModeStack_Pop(), 1);
    Frame();
    EXPECT_FALSE(Alive(baseId));
}

TEST_F(DrawTaskTest, PlacementSourcesInTheirOrder) {
    const QvMatrix offset = Translation(0, 0, 2);
    FixedSource source(Translation(1, 0, 0));
    Anchor anchor;
    Nodes nodes;
    struct Case {
        const char* name;
        TDrawTask* task;
        QvMatrix expected;
    };
    LckDataSet* set = Data(LeafEffect(-1.0f));
    // The leaves live forever, so no task ends in the single frame below and the stored pointers
    // stay valid. In the node and offset row, x = 3 comes from the node and z = 2 from the offset,
    // so losing either one shows.
    const Case cases[] = {
        {"offset alone", new TDrawTask(m_root, set, 0), kQvMtxIdentity},
        {"fixed matrix", TDrawTask::CreateLinked(m_root, set, 0, Translation(7, 8, 9)),
         Translation(7, 8, 9)},
        {"matrix source", TDrawTask::Create(m_root, set, 0, &source), Translation(1, 0, 0)},
        {"anchor", TDrawTask::CreateWithOwner(m_root, set, 0, &anchor), Translation(0, 4, 0)},
        {"node x offset", TDrawTask::CreateFromDataEx(m_root, set, 0, &nodes, 3, offset),
         Translation(3, 0, 2)},
        {"endless on a node", TDrawTask::CreateLinkedFromData(m_root, set, 0, &nodes, 5),
         Translation(5, 0, 0)},
    };
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.task->GetModelHolder()->GetEffect(), nullptr);
        const QvMatrix* world = c.task->GetModelHolder()->GetEffect()->World();
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(world->m[i], c.expected.m[i]) << i;
    }
    // The anchor's user object carries its user value to the effect.
    CEffectHolder* anchored = cases[3].task->GetModelHolder();
    ASSERT_NE(anchored->GetUserObject(), nullptr);
    // Compares addresses, since an identity matrix from elsewhere would have equal contents.
    EXPECT_EQ(anchored->GetUserObject()->matrixCache, &anchor.cache);
    EXPECT_EQ(anchored->GetEffect()->Context()->owner, anchored->GetUserObject());
}

TEST_F(DrawTaskTest, KillReleasesTheEffectAtOnce) {
    TDrawTask* task =
        TDrawTask::CreateEmitterEx(m_root, Data(LeafEffect(-1.0f)), 0, kEmitterId, nullptr);
    CEffectHolder* holder = task->GetModelHolder();
    holder->SetColor(0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_EQ(holder->GetEffect()->Colour()[1], 0.25f);
    EXPECT_EQ(holder->GetEffect()->Context()->word1, 1u);
    Frame();
    EXPECT_GT(CountingQuad::Alive(), 0);
    // Succeeds while the effect lives, so the 0 from the same call after the kill is due to the
    // released effect and not to a wrong id.
    EXPECT_EQ(holder->PauseEmitter(kEmitterId), 1);
    task->Kill();
    // No Frame() runs after Kill(), so the delete pass has not yet removed the task and its holder
    // can still be asked. The leaf count of 0 at the end therefore comes from Kill() itself.
    EXPECT_EQ(holder->GetEffect(), nullptr);
    EXPECT_EQ(holder->IsFinished(), 1);
    EXPECT_EQ(holder->IsEmitterAlive(kEmitterId), 0);
    EXPECT_EQ(holder->PauseEmitter(kEmitterId), 0);
    holder->Draw();  // nothing to draw
    EXPECT_EQ(CountingQuad::Alive(), 0);
}

}  // namespace
