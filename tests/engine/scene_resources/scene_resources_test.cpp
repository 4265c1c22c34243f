// Scene-resource lists over writer-made effects: the list a name joins, an
// entry replaced in place, list 2 following list 1's first instance, the
// restart of finished instances and the steering of whole lists.
#include "engine/scene_resources/scene_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "tests/effects/runtime/effect/play_fixture.h"
#include "tests/support/lck_small_heap.h"
#include "tools/formats/effect_data_writer.h"

namespace {

// SceneRes_Add is given malloc blocks because the writer's vectors end with the helper that made
// them; the test keeps no pointer to the copies. Answers null when the allocation fails.
void* Block(const std::vector<uint8_t>& bytes) {
    void* block = std::malloc(bytes.size());
    if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// One emitter with one leaf and the default life, which the tests rely on to be still playing
// after several frames.
EffectDesc Endless() { return PlayEffect({PlayEmitter({PlayLeaf()})}); }

// Time advances by 1 a frame in these tests, so the life can be read as a number of frames.
EffectDesc WithLife(float life) {
    EffectDesc effect = Endless();
    effect.record.life = life;
    return effect;
}

class SceneResourcesTest : public PlayTest {
protected:
    // The base fixture goes first because it provides the registry that the scene is bound to.
    void SetUp() override {
        PlayTest::SetUp();
        SceneRes_Init(&m_scene, m_registry);
    }
    // The instances are released while the runtime they were made on still exists.
    void TearDown() override {
        SceneRes_ReleaseAll(&m_scene);
        PlayTest::TearDown();
    }

    // With create at 0 the entry is added but its instances stay null. A failed assertion leaves
    // only this helper, not the test that called it.
    void Add(const char* name, const std::vector<EffectDesc>& effects, int32_t create = 1) {
        const std::vector<uint8_t> data = WriteEffectData(effects);
        const std::vector<uint8_t> resources = WriteEffectResources({});
        ASSERT_EQ(SceneRes_Add(&m_scene, Block(data), data.size(), Block(resources),
                               resources.size(), name, create),
                  1);
    }
    // One frame is an update by 1.0 followed by an execute; restart is handed to the update, which
    // replaces finished instances when it is set.
    void Frames(int32_t n, int32_t restart = 0) {
        for (int32_t i = 0; i < n; ++i) {
            SceneRes_UpdateAll(&m_scene, 1.0f, restart);
            SceneRes_ExecuteAll(&m_scene);
        }
    }

    SceneResources m_scene{};
};

// The last four characters are dropped unread and the two before them decide. "a_c.ef_" leaves
// "a_c" and joins list 2, "a_c.effx" leaves "a_c." which ends in "c.", and "_o.ef" leaves only
// "_", so both of those fall to list 0.
TEST(SceneResListOf, TheSuffixBeforeAFourCharacterExtensionPicksTheList) {
    struct Case {
        const char* name;
        int32_t list;
    } const cases[] = {
        {"smoke_o.eff", 1}, {"smoke_c.eff", 2}, {"smokeo.eff", 0}, {"smoke_x.eff", 0},
        {"_o.eff", 1},      {"_o.ef", 0},       {"o.eff", 0},      {"", 0},
        {"smoke_o", 0},     {"a_c.effx", 0},    {"a_c.ef_", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneRes_ListOf(c.name), c.list) << c.name;
}

TEST_F(SceneResourcesTest, ANameAddedTwiceReplacesItsEntryInPlace) {
    Add("fire.eff", {Endless()});
    SceneResourceEntry* first = m_scene.lists[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count, 1u);
    Add("fire.eff", {Endless(), Endless()});
    // The same entry pointer with the count gone from 1 to 2: the contents were exchanged, and the
    // entry kept its address and its place in the list.
    EXPECT_EQ(m_scene.lists[0], first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->count, 2u);
    EXPECT_STREQ(first->name, "fire.eff");
    Add("smoke.eff", {Endless()}, 0);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->count, 1u);
    EXPECT_EQ(first->next->instances[0], nullptr);  // no instances without the flag

    ASSERT_NE(SceneRes_GetInstance(&m_scene, 0, 1), nullptr);
    // Null is the answer for an index past the two instances, a negative index, a list without
    // entries and a list number out of range.
    EXPECT_EQ(SceneRes_GetInstance(&m_scene, 0, 2), nullptr);
    EXPECT_EQ(SceneRes_GetInstance(&m_scene, 0, -1), nullptr);
    EXPECT_EQ(SceneRes_GetInstance(&m_scene, 1, 0), nullptr);
    EXPECT_EQ(SceneRes_GetInstance(&m_scene, 3, 0), nullptr);
}

// List 2 takes the owner and placement of list 1's first instance: both
// when list 1 has one (the owner may be null), neither when it has none.
TEST_F(SceneResourcesTest, ListTwoFollowsListOnesFirstInstance) {
    // The two owners are compared only by address. The matrices differ in elements 12 and 13, so
    // what the follower ends up with shows whether it took over the leader's values or kept its
    // own.
    LckQuadNode leaderOwner, followerOwner;
    LckMatrix placement, own;
    LckMtxIdentity(&placement);
    placement.m[12] = 7.0f;
    LckMtxIdentity(&own);
    own.m[13] = -2.0f;
    struct Case {
        const char* name;
        bool leader;       // list 1 has an instance
        bool leaderOwned;  // it has an owner
        LckNode* owner;    // the follower's owner afterwards
        const LckMatrix* world;
    } const cases[] = {
        {"owner and placement", true, true, &leaderOwner, &placement},
        {"placement only", true, false, nullptr, &placement},
        {"no instance in list 1", false, false, nullptr, &own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRes_ReleaseAll(&m_scene);
        Add("flash_c.eff", {Endless()});
        // The entry is added even without a leader, so list 1 is then not empty but has no
        // instance. It also comes after the follower's entry, as the name and not the order of
        // adding picks the list.
        Add("flash_o.eff", {Endless()}, c.leader ? 1 : 0);
        LckEffect* follower = SceneRes_GetInstance(&m_scene, 2, 0);
        ASSERT_NE(follower, nullptr);
        follower->SetUserValue(&followerOwner);
        LckMtxCopy(follower->World(), &own);
        if (c.leader) {
            LckEffect* leader = SceneRes_GetInstance(&m_scene, 1, 0);
            ASSERT_NE(leader, nullptr);
            // A leader without an owner must still replace the follower's owner, with null.
            leader->SetUserValue(c.leaderOwned ? &leaderOwner : nullptr);
            LckMtxCopy(leader->World(), &placement);
        }
        // The owner and placement are taken over during the update; setting them on the leader
        // alone does not change the follower.
        SceneRes_UpdateAll(&m_scene, 1.0f, 0);
        EXPECT_EQ(follower->Context()->owner, c.owner);
        EXPECT_EQ(std::memcmp(follower->World(), c.world, sizeof(LckMatrix)), 0);
    }
}

// A list entry whose instances outgrow the heap: those that fit are made,
// from the first refusal on they stay empty, with the heap's message once
// rather than once an instance.
TEST_F(SceneResourcesTest, InstancesAreMadeUpToTheFirstRefusal) {
    constexpr int32_t kEffects = 200;
    // The heap holds 48 * 1024 = 49152 bytes, meant to be enough for some of the 200 instances but
    // not for all of them.
    LckSmallHeapScope heap(48u << 10);
    ASSERT_TRUE(heap.Ok());
    // The capture starts before the add because the heap reports its refusal on stderr while the
    // instances are being made.
    testing::internal::CaptureStderr();
    Add("many_o.eff", std::vector<EffectDesc>(kEffects, Endless()));
    const std::string said = testing::internal::GetCapturedStderr();
    int32_t made = 0;
    while (made < kEffects && SceneRes_GetInstance(&m_scene, 1, made) != nullptr) ++made;
    // Both bounds are needed: with none or all of the instances made, the checks below would not
    // show a stop part of the way.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, kEffects);
    for (int32_t i = made; i < kEffects; ++i) EXPECT_EQ(SceneRes_GetInstance(&m_scene, 1, i), nullptr) << i;
    EXPECT_EQ(LckSmallHeapScope::Refusals(said), 1) << said;
    // The small heap ends with this test body, before TearDown runs, so its instances must be
    // released here.
    SceneRes_ReleaseAll(&m_scene);
}

// The short effect lives for 3, so five frames of 1.0 take it past its end. It must stay in its
// slot, finished, through a further frame without the restart flag.
TEST_F(SceneResourcesTest, FinishedInstancesAreReplacedOnlyWhenAsked) {
    Add("short.eff", {WithLife(3.0f)});
    Add("long_o.eff", {Endless()});
    Frames(5);
    LckEffect* finished = SceneRes_GetInstance(&m_scene, 0, 0);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->IsFinished(), 1);
    EXPECT_EQ(SceneRes_AllFinished(&m_scene), 0);  // list 1 plays on
    Frames(1);
    EXPECT_EQ(SceneRes_GetInstance(&m_scene, 0, 0)->IsFinished(), 1);

    Frames(1, 1);
    // Fetched again because the restart puts a new instance in the slot. Its time of 1.0 shows
    // that the replacement is advanced in the same frame and does not wait for the next one.
    LckEffect* fresh = SceneRes_GetInstance(&m_scene, 0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->IsFinished(), 0);
    EXPECT_EQ(fresh->Time(), 1.0f);

    // The endless effect of list 1 would keep AllFinished at 0 for good, so its list is released
    // before the short one runs out again.
    SceneRes_ReleaseList(&m_scene, 1);
    EXPECT_EQ(m_scene.lists[1], nullptr);
    Frames(5);
    EXPECT_EQ(SceneRes_AllFinished(&m_scene), 1);
    SceneRes_ResetAll(&m_scene);
    EXPECT_EQ(SceneRes_AllFinished(&m_scene), 0);
}

// Emitters are started by the id in their record and not by their position: 8 matches nothing and
// leaves slot 0 empty, while 7 fills it.
TEST_F(SceneResourcesTest, EmitterOpStartsAnEmitterNotMadeAtBind) {
    EffectDesc effect = Endless();
    effect.emitters[0].record.flags = LCK_EMITTER_REPORT;  // not made at bind
    effect.emitters[0].record.id = 7;
    Add("late.eff", {effect});
    LckEffect* instance = SceneRes_GetInstance(&m_scene, 0, 0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Slot(0), nullptr);
    SceneRes_EmitterOp(m_scene.lists[0], 8);
    EXPECT_EQ(instance->Slot(0), nullptr);
    SceneRes_EmitterOp(m_scene.lists[0], 7);
    EXPECT_NE(instance->Slot(0), nullptr);
}

TEST_F(SceneResourcesTest, EventsAndMatricesReachEveryInstanceOfTheirLists) {
    Add("a.eff", {Endless(), Endless()});
    Add("b_o.eff", {Endless()});
    // Events are logged by modules, which exist only after the effects have played; sent earlier,
    // the event would reach none.
    Frames(2);  // the leaves and their modules are made
    ASSERT_GT(Log().modulesAlive, 0);
    // Sent to the list 0 entry alone, so 42 is logged twice, once for each of its two instances,
    // and not by the instance in list 1.
    SceneRes_SendEvent(m_scene.lists[0], -1, 0, 42, 0);
    EXPECT_EQ(Log().events, (std::vector<uint32_t>{42, 42}));

    LckMatrix m;
    LckMtxIdentity(&m);
    m.m[14] = 3.0f;
    SceneRes_SetMatrixAll(&m_scene, &m);
    for (int32_t list : {0, 1}) {
        EXPECT_EQ(std::memcmp(SceneRes_GetInstance(&m_scene, list, 0)->World(), &m, sizeof m), 0);
    }
}

}  // namespace
