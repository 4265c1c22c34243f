// Background objects: what each stage kind's set holds, the factory rails,
// timed effects, the ship's lightning on a seeded generator, and the shot
// marks and sounds of a stand-in collider.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/collision/random/random64.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/ship_break/gim_ship_break.h"
#include "game/stage/bg_objects/bg_hit_marks.h"
#include "game/stage/bg_objects/bg_obj_effects.h"
#include "game/stage/bg_objects/bg_obj_set.h"
#include "game/stage/bg_objects/bg_thunder.h"
#include "game/stage/model_fx/model_fx_hit.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/game/stage/bg_ctrl/bg_ctrl_fixture.h"
#include "tests/game/stage/bg_objects/stand_in_hit_collider.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/task_frame.h"

namespace {

// Checks background objects by building them under a task tree the fixture owns, then reading back
// their children, passes, offsets and timers. The helpers here find children by dynamic type, and
// most tests call Main by hand, so a check sees exactly one step of the object. The storm byte and
// the random seed reach the lightning through the player status block, so tests write them before
// the object is made. The hit-mark tests add a sound manager and feed scripted contacts through a
// collider whose list they replace between calls.
template <class T>
std::vector<T*> ChildrenOf(const MlTask* parent) {
    std::vector<T*> out;
    for (MlTask* t = parent->GetFirstChild(); t != nullptr; t = t->GetNext()) {
        if (auto* c = dynamic_cast<T*>(t); c != nullptr && !t->IsKilled()) out.push_back(c);
    }
    return out;
}

// The set's children counted by their exact class.
std::map<std::string, int> Census(const MlTask* set) {
    // Unlike ChildrenOf, this also counts children that are killed but still linked, so it suits a
    // set that has just been made. A derived class gets an entry of its own and is not counted
    // under its base.
    std::map<std::string, int> out;
    for (MlTask* t = set->GetFirstChild(); t != nullptr; t = t->GetNext()) ++out[typeid(*t).name()];
    return out;
}

template <class T>
std::string Name() {
    // The text of a type name depends on the compiler, so it may only be compared with other
    // typeid names, as the census keys are, and never with a written string.
    return typeid(T).name();
}

// Gives the lowest scene number below 400 whose kind matches, or -1 when there is none. A caller
// must test for -1 before it sets the scene.
int32_t SceneOfKind(int32_t kind) {
    for (int32_t n = 0; n < 400; ++n)
        if (SceneGetKindAny(n) == kind) return n;
    return -1;
}

class BGObjectsTest : public BGCtrlTest {
protected:
    static void SetStorm(uint8_t on) { PlayerSync::WriteStatus(&on, TBGObjThunder::kStormByte, 1, 0); }
    // Kill only marks a task, and DeleteKilled then destroys it. Both run before the base
    // fixture's teardown, so the objects' destructors still find the state that fixture set up.
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        BGCtrlTest::TearDown();
    }
    MlTaskSystem m_system;
    MlTask* m_root = new MlTask(&m_system);
};

TEST_F(BGObjectsTest, EachStageKindMakesItsObjects) {
    const struct Case {
        int32_t kind;
        std::map<std::string, int> census;
    } cases[] = {
        {0, {{Name<TBGObjModel>(), 1}}},
        {8, {{Name<TBGObjModel>(), 1}}},
        {1, {}},
        {2, {}},
        {3, {}},
        {4, {}},
        {9, {}},
        {5, {{Name<TBGObjEffectPlaced>(), 9}}},
        {6, {{Name<TBGObjEffectRail>(), 16}}},
        {7,
         {{Name<CGimShipBreakSet>(), 1},
          {Name<TBGObjEffectStage>(), 2},
          {Name<TBGObjModelMirror>(), 1},
          {Name<TBGObjModelStage>(), 1},
          {Name<TBGObjEffectCamera>(), 1},
          {Name<TBGObjThunder>(), 1}}},
    };
    for (const Case& c : cases) {
        TBGObjSet* set = TBGObjSet::Create(m_root, c.kind);
        // Comparing whole maps fails on a missing class, a wrong count and an unexpected extra
        // class alike, so an empty map demands a set with no children.
        EXPECT_EQ(Census(set), c.census) << "stage kind " << c.kind;
        EXPECT_EQ(set->GetThunder() != nullptr, c.kind == 7) << c.kind;
        set->Kill();
    }
    // The sets were only marked killed in the loop. This one frame has to remove them before the
    // root can be seen without children.
    TaskSystemFrame(m_system);
    EXPECT_EQ(m_root->GetFirstChild(), nullptr) << "the objects die with their set";

    // The souko model draws into the shadow pass, the ship's stage model
    // into "GamePre".
    TBGObjSet* souko = TBGObjSet::Create(m_root, 0);
    EXPECT_EQ(ChildrenOf<TBGObjModel>(souko)[0]->GetPass(), 2);
    TBGObjSet* ship = TBGObjSet::Create(m_root, 7);
    std::vector<int32_t> passes;
    // The cast also accepts classes derived from TBGObjModel, so the mirror and stage models are
    // both found here though neither counts as a plain TBGObjModel in the census. The passes are
    // compared in child order, so swapping the two models in the set would fail this.
    for (TBGObjModel* m : ChildrenOf<TBGObjModel>(ship)) passes.push_back(m->GetPass());
    EXPECT_EQ(passes, (std::vector<int32_t>{4, 3}));
}

TEST_F(BGObjectsTest, TheBossStageLoopsOnlyInMissionsOfKindTen) {
    const int32_t scene = SceneOfKind(10);
    if (scene < 0) GTEST_SKIP() << "no mission of kind 10 in the scene table";
    // The scene has to be chosen before Create, because the children are counted straight
    // afterwards. The census case for kind 5 expects the same nine placed effects but no loops,
    // which covers the other half of the rule.
    SetSceneNo(scene);
    TBGObjSet* set = TBGObjSet::Create(m_root, 5);
    EXPECT_EQ(ChildrenOf<TBGObjEffectLoop>(set).size(), 2u);
    EXPECT_EQ(ChildrenOf<TBGObjEffectPlaced>(set).size(), 9u);
    const std::vector<TBGObjEffectPlaced*> placed = ChildrenOf<TBGObjEffectPlaced>(set);
    EXPECT_EQ(placed[2]->GetEffectPos(0).y, 27.7f);
    EXPECT_EQ(placed[8]->GetEffectPos(0).x, 0.0f) << "the ninth stands at the origin";
}

TEST_F(BGObjectsTest, AFactoryRailLiesItsSectionCountTimesThePeriodAlongMinusZ) {
    Story(17);  // three parts: period 1500
    // A stopped game timer with time left: the platforms run.
    MlTaskSystem timers;
    // The timer lives in a task system of its own that nothing here runs, so frames of the rig do
    // not advance it and the elapsed value set below stays put.
    TGameTimer* timer = TGameTimer::Create(new MlTask(&timers));
    GameTimerSetLimit(100.0f);
    timer->m_elapsed = 10.0f * 60.0f;
    rig.Build(6)->StartSound();
    ASSERT_EQ(TBGCtrl::GetPartCount(), 3);
    std::vector<TBGObjEffectRail*> rails = ChildrenOf<TBGObjEffectRail>(rig.control->GetObjSet());
    ASSERT_EQ(rails.size(), 16u);
    // The frame limit keeps a platform that never advances from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 20000 && TBGCtrl::GetSectionCount(2) < 2; ++i) rig.Frame();
    ASSERT_EQ(TBGCtrl::GetSectionCount(2), 2);
    for (TBGObjEffectRail* rail : rails) {
        // Running Main here brings the offset up to the section count read on the next line. For
        // rail 2 the count is 2, so the offset is -1500 * 2 = -3000.
        rail->Main();
        EXPECT_EQ(rail->GetOffsetZ(), -1500.0f * float(TBGCtrl::GetSectionCount(rail->GetRail())))
            << "rail " << rail->GetRail();
    }
    EXPECT_EQ(rails[8]->GetRail(), 2);
    EXPECT_EQ(rails[8]->GetOffsetZ(), -3000.0f);
    // The offset is held apart from the effect's own position, so it never builds up in the base:
    // z still reads -415 while the offset is -3000.
    EXPECT_EQ(rails[8]->GetEffectPos(0).z, -415.0f) << "the base position stays";
    rig.Remove();
    timers.KillAll();
    timers.DeleteKilled();
}

// Each Main takes 1 from the lifetime of 60, and the end is noticed only on a call that starts
// with nothing left. After 60 calls the lifetime is 0 and the task still lives; call 61 kills it.
TEST_F(BGObjectsTest, ATimedEffectIsAdvancedSixtyOneTimesBeforeItEnds) {
    auto* timed = new TBGObjEffectTimed(m_root, 474, 1, 4, 60.0f);
    for (int i = 1; i <= 60; ++i) {
        timed->Main();
        ASSERT_FALSE(timed->IsKilled()) << "Main " << i;
    }
    EXPECT_EQ(timed->GetLifetime(), 0.0f);
    timed->Main();
    EXPECT_TRUE(timed->IsKilled());
}

TEST_F(BGObjectsTest, LightningFollowsTheSeededGeneratorWithOneFlashInFive) {
    const uint32_t seed = 0x13572468u;
    // The status block takes the seed as bytes with the lowest first: 0x13572468 is stored as 68
    // 24 57 13. Byte offset 32 is word 8, since each word has 4 bytes.
    const uint8_t bytes[4] = {uint8_t(seed), uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24)};
    PlayerSync::WriteStatus(bytes, 32, 4, 0);  // this cabinet (0), status word 8
    SetStorm(1);
    auto* thunder = new TBGObjThunder(m_root);
    // The mirror generator must make the same draws in the same order as the object. One draw too
    // many or too few shifts all later values, and the flash check then fails at some frame soon
    // after.
    RandomState mirror{};
    Random64::Seed(&mirror, seed, 0);
    EXPECT_EQ(std::memcmp(&mirror, &thunder->GetRandom(), sizeof mirror), 0);

    int periods = 0, flashes = 0, lightningFrames = 0, starts[9] = {};
    for (int frame = 0; frame < 20000; ++frame) {
        bool started = false;
        // The object draws from 900 only while no period is running. Nine values, 0, 100 and so on
        // up to 800, start a period, which is a chance of 1 in 100 per idle frame; r / 100 says
        // which of the nine it was.
        if (thunder->GetTimer() <= 0.0f) {
            const uint32_t r = Random64::Next(&mirror, 900);
            started = r % 100 == 0;
            if (started) ++starts[r / 100];
        }
        const bool lit = started || thunder->GetTimer() > 0.0f;
        // The short circuit matters: a frame without lightning must not take the draw from 5. This
        // is worked out before Main because Main changes the timer that it depends on.
        const bool flash = lit && Random64::Next(&mirror, 5) == 1;
        const int before = thunder->GetFlashes();
        thunder->Main();
        ASSERT_EQ(thunder->GetFlashes() - before, flash ? 1 : 0) << "frame " << frame;
        if (started) {
            ++periods;
            // The starting frame already counts as part of the period, so the timer reads one less
            // than kPeriod after the same Main that set it.
            ASSERT_EQ(thunder->GetTimer(), TBGObjThunder::kPeriod - 1.0f) << "frame " << frame;
        }
        lightningFrames += lit ? 1 : 0;
        flashes += flash ? 1 : 0;
    }
    ASSERT_GT(periods, 50);
    // This equality needs the last period to be over when the run stops. Another seed or frame
    // count could cut a period short and break it without any change in the object.
    EXPECT_EQ(lightningFrames, periods * 30) << "each period lasts 30 frames";
    for (int k = 0; k < 9; ++k) EXPECT_GT(starts[k], 0) << "start on " << k * 100;
    // One in five, within a wide margin.
    EXPECT_GT(flashes * 5, lightningFrames * 7 / 10);
    EXPECT_LT(flashes * 5, lightningFrames * 13 / 10);
    // Only the lightning's own Main is called, never that of its children, so no flash effect runs
    // out and all of them can still be counted.
    EXPECT_EQ(ChildrenOf<TBGObjEffectTimed>(thunder).size(), size_t(flashes)) << "one flash effect each";
    ChildrenOf<TBGObjEffectTimed>(thunder)[0]->Kill();

    // Without the storm byte: lightning periods but no flash.
    SetStorm(0);
    const int before = thunder->GetFlashes();
    for (int frame = 0; frame < 3000; ++frame) thunder->Main();
    EXPECT_EQ(thunder->GetFlashes(), before);

    // Re-seeding starts the sequence again.
    TBGObjSet* set = TBGObjSet::Create(m_root, 7);
    for (int frame = 0; frame < 100; ++frame) set->GetThunder()->Main();
    // The 100 calls have moved the generator on from its start. The status block still holds the
    // same seed, so the state must again equal that of a freshly seeded generator.
    TBGObjSet::Reseed(set);
    RandomState fresh{};
    Random64::Seed(&fresh, seed, 0);
    EXPECT_EQ(std::memcmp(&fresh, &set->GetThunder()->GetRandom(), sizeof fresh), 0);
}

class BGHitMarksTest : public BGObjectsTest {
protected:
    void SetUp() override {
        BGObjectsTest::SetUp();
        m_sound = std::make_unique<SoundTestManager>();
        m_sound->LoadCommonSheet({0x80002776, 0x80002777, 0x80002778, 0x80002779, 0x8000277a, 0x8000277b,
                                  0x8000277c, 0x8000277d, 0x8000277e});
    }
    void TearDown() override {
        // The tasks are destroyed first and the sound manager last, so no hit-mark task outlives
        // the manager it plays its cues through.
        BGObjectsTest::TearDown();
        m_sound.reset();
    }
    std::vector<uint32_t> TakeCues() { return m_sound->TakeCues(SoundStateGet().effectPlayer); }
    std::unique_ptr<SoundTestManager> m_sound;
};

TEST(BGHitMarkTables, RowsByCharacterTypeAndItemsByKind) {
    // The row equals the type only up to 6. Types 7 to 10 map to 8, 11, 7 and 11, while 11, 12 and
    // negative types fall back to row 0.
    const int32_t rows[] = {0, 1, 2, 3, 4, 5, 6, 8, 11, 7, 11, 0, 0};
    for (int32_t type = 0; type <= 12; ++type) EXPECT_EQ(BGHitMarkRow(type), rows[type]) << "type " << type;
    EXPECT_EQ(BGHitMarkRow(-1), 0);
    // An item of -1 means that no mark is made. Row 99 lies outside the table and gives item 16
    // for kind 1, the same as row 0.
    const struct {
        int32_t row, kind, item;
    } cases[] = {
        {0, 1, 16}, {0, 2, 13}, {0, 10, 13}, {0, 7, 10}, {0, 3, 13},  {0, 11, -1},
        {2, 1, 15}, {2, 2, 12}, {2, 7, 9},   {3, 1, 14}, {3, 10, 11}, {3, 7, 8},
        {11, 1, 16}, {7, 7, 10}, {99, 1, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(BGHitMarkItem(c.row, c.kind), c.item) << c.row << " " << c.kind;
    // The cues do not rise with the material: material 4 has 0x8000277c and material 5 has
    // 0x80002779, so the cue cannot be computed by adding to a base. Material 0 and numbers
    // outside the table give 0, no cue.
    const uint32_t cues[] = {0,          0x80002776, 0x80002777, 0x80002778, 0x8000277c,
                             0x80002779, 0x8000277a, 0x8000277b, 0x8000277d, 0x8000277e};
    for (int32_t m = 0; m < 10; ++m) EXPECT_EQ(BGHitMaterialCue(m), cues[m]) << m;
    EXPECT_EQ(BGHitMaterialCue(10), 0u);
    EXPECT_EQ(BGHitMaterialCue(-1), 0u);
}

TEST_F(BGHitMarksTest, EveryContactLeavesAMarkAndKindTenASpark) {
    StandInHitCollider collider;
    auto* marks = TBGHitMarks::Create(m_root, &collider);
    marks->Main();
    EXPECT_EQ(marks->GetFirstChild(), nullptr) << "no contact, no mark";

    collider.contacts = {{{1, 2, 3, 1}, {0, 0, 1, 0}, 1},
                         {{4, 5, 6, 1}, {0, 1, 0, 0}, 10},
                         {{7, 8, 9, 1}, {1, 0, 0, 0}, 11},
                         {{0, 0, 0, 1}, {0, 0, 1, 0}, 7}};
    marks->Main();
    const std::vector<TGimEffectTask*> made = ChildrenOf<TGimEffectTask>(marks);
    // Contact 11 is skipped, so the third mark comes from the fourth contact, and the expected
    // items below are indexed by mark, not by contact.
    ASSERT_EQ(made.size(), 3u) << "kind 11 leaves nothing";
    // Without a character the contacts use row 0.
    const int32_t items[] = {16, 13, 10};
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->GetBank(), TBGHitMarks::kMarkBank);
        EXPECT_EQ(made[i]->GetNumber(), items[i]);
        EXPECT_EQ(made[i]->GetLife(), -1.0f);
        EXPECT_EQ(made[i]->GetAutoKill(), 1);
    }
    EXPECT_EQ(made[0]->GetPos().z, 3.0f);
    EXPECT_EQ(made[0]->GetDir().z, 1.0f);
    EXPECT_EQ(made[1]->GetDir().y, 40.0f) << "kind 10 aims by the collider's extent";
    const std::vector<TModelFxHit*> sparks = ChildrenOf<TModelFxHit>(marks);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->GetPosition().y, 5.0f);
    EXPECT_EQ(sparks[0]->GetLifetime(), 1000.0f);
}

TEST_F(BGHitMarksTest, MaterialSoundsUnlessElementZeroIsOfTypeEight) {
    StandInHitCollider collider;
    auto* marks = TBGHitMarks::Create(m_root, &collider);
    // Discards cues left from the set-up, so that the first case sees only its own.
    TakeCues();
    const struct {
        int32_t kind;
        uint16_t firstType;
        std::vector<uint32_t> cues;
    } cases[] = {
        {1, 0, {0x80002776}},
        {2, 3, {0x80002777}},
        {7, 0, {0x8000277b}},
        {1, 8, {}},   // element 0 of type 8: quiet
        {10, 0, {}},  // material 10: no sound
    };
    for (const auto& c : cases) {
        // Assigning replaces the whole list, so each Main sees one contact, which is also element
        // 0. The first and fourth cases differ only in the type word, so that word alone silences
        // the sound.
        collider.contacts = {{{0, 0, 0, 1}, {0, 0, 1, 0}, c.kind, c.firstType}};
        marks->Main();
        EXPECT_EQ(TakeCues(), c.cues) << "kind " << c.kind << " type " << c.firstType;
        for (int i = 0; i < 5; ++i) SoundFrame();  // past the repeat window
    }
}

}  // namespace
