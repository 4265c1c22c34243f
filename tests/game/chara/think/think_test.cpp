// The think layer: rank tables, the table lookup by scene and slot, row
// choice, filling by rank, the reaction delay, recovery candidates and the
// expansion of templates.
#include <gtest/gtest.h>

#include <memory>

#include "game/chara/controller/controller.h"
#include "game/chara/cpu/cpu_controller.h"
#include "game/chara/think/think.h"
#include "game/chara/think/think_rank.h"
#include "game/chara/think/think_sense.h"
#include "game/chara/think/think_tables.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "tests/support/test_hide_place.h"
#include "tests/game/chara/controller/controller_fixture.h"

namespace {

using namespace ControllerFixture;
using namespace ZpAction;

// Puts two characters into chosen action states and checks what the think layer makes of them: the
// table picked, the row chosen, the candidates offered and the records templates expand to. The
// fixture places a player and an enemy, with a CPU controller on the enemy, and ThinkOn attaches a
// given table to a think for that controller. Evaluate chooses the row that FillCandidates then
// reads, so it has to run first and again after a change of table or rank. Rank is shared state,
// set per test and reset in TearDown.
class EnteringZp : public CZp {
public:
    using CZp::CZp;
    void Enter(int32_t id) {
        // Step makes the requested action current at once, so the next think call sees the state
        // without a frame being run.
        m_action.Request(ActionRec(id));
        m_action.Step();
    }
};

class Think : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Rank 0 is the common starting point; tests that depend on another rank set it
        // themselves.
        RankSetLevel(0);
        m_player = Make(0, 0, {0, 0, 0, 1});
        // The enemy stands 50 along z from the player at the origin. The controller below is built
        // on it, so it has to exist first.
        m_enemy = Make(1, 1, {0, 0, 50.0f, 1});
        m_cpu = std::make_unique<CCpuController>(m_enemy, ThinkSelector{2, 0});
    }
    void TearDown() override {
        // The level is not part of the fixture and would carry over into the next test; -1 lies
        // outside 0 to 15.
        RankSetLevel(-1);
        ControllerTest::TearDown();
    }
    EnteringZp* Make(int32_t slot, int32_t side, const QvVector4& at) {
        auto* zp = new EnteringZp(m_root, {4, 0, slot, side, 1, 0, 0}, MotionSetupRecord{}, nullptr);
        zp->SetLocalPosition(at);
        return zp;
    }
    std::unique_ptr<CThinkBase> ThinkOn(const ThinkTable* table) {
        auto think = std::make_unique<CThinkExternal>(m_cpu.get());
        // The tables passed in are static, so they outlive the think that refers to them.
        think->SetTable(table);
        return think;
    }

    EnteringZp* m_player = nullptr;
    EnteringZp* m_enemy = nullptr;
    std::unique_ptr<CCpuController> m_cpu;
    const QvVector4 kDir{0, 0, 1.0f, 1.0f};
};

TEST_F(Think, RankTables) {
    // This 125 is also what the expansion test expects at rank 6 for a template wait of 6 marked
    // THINK_WAIT_BY_RANK.
    EXPECT_EQ(ThinkRank::Wait(6, 6), 125);
    EXPECT_EQ(ThinkRank::Wait(6, 5), 140);
    EXPECT_EQ(ThinkRank::Wait(0, 0), 60);
    EXPECT_EQ(ThinkRank::Wait(7, 15), 130);
    EXPECT_EQ(ThinkRank::Wait(3, 2), 100);
    EXPECT_EQ(ThinkRank::Wait(8, 2), 0);
    EXPECT_FLOAT_EQ(ThinkRank::Accuracy(5), 0.87f);
    EXPECT_EQ(ThinkRank::Jitter(0, 15, false), 1);
    EXPECT_EQ(ThinkRank::Jitter(2, 5, true), 75);
    EXPECT_EQ(ThinkRank::Jitter(9, 0, false), 80);
    EXPECT_EQ(ThinkRank::Jitter(11, 0, false), 0);
    RankSetLevel(16);
    EXPECT_EQ(ThinkRank::Current(), 0) << "outside 0..15 counts as 0";
}

TEST_F(Think, TablesBySceneSlotAndType) {
    const ThinkTable* def = ThinkTables::Default();
    // These codes have no table of their own for slot 1 and fall back to the default instead of
    // null.
    for (int32_t code : {5, 10001, 35, 20001, 1000}) EXPECT_EQ(ThinkTables::Scene(1, code), def) << code;
    // Here slots 1 and 2 each have their own table, while slot 0 still gets the default.
    for (int32_t code : {7, 12, 100}) {
        const ThinkTable* one = ThinkTables::Scene(1, code);
        const ThinkTable* two = ThinkTables::Scene(2, code);
        EXPECT_NE(one, def);
        EXPECT_NE(two, def);
        EXPECT_NE(one, two);
        EXPECT_EQ(ThinkTables::Scene(0, code), def);
    }
    EXPECT_NE(ThinkTables::Scene(1, 2), ThinkTables::Scene(1, 3)) << "a table of its own";
    EXPECT_EQ(ThinkTables::Scene(2, 20003), ThinkTables::Scene(1, 75));
    EXPECT_EQ(ThinkTables::Versus(8), ThinkTables::Versus(0));
    EXPECT_EQ(ThinkTables::ListEntry(8), ThinkTables::ListEntry(0));
    // An index without an entry gives null, unlike index 8, which shares the table of index 0.
    EXPECT_EQ(ThinkTables::ListEntry(25), nullptr);
    EXPECT_EQ(CCpuController::GetThinkTable(0), ThinkTables::ListEntry(9));
    EXPECT_EQ(ThinkTables::UseEntry(3, 1), ThinkTables::ListEntry(24));
    EXPECT_EQ(ThinkTables::UseEntry(5, 0), ThinkTables::ListEntry(21));
    EXPECT_EQ(ThinkTables::UseEntry(4, 0), nullptr);

    // The factory's kinds and their tables.
    const struct {
        ThinkSelector selector;
        const ThinkTable* table;
    } cases[] = {{{-1, 0}, ThinkTables::Versus(0)}, {{7, 2}, ThinkTables::Scene(1, 7)}, {{5, 1}, nullptr}};
    for (const auto& c : cases) {
        std::unique_ptr<CThinkBase> think(CThinkBase::Create(m_cpu.get(), c.selector));
        // For the last selector the think object exists and only its table is null.
        EXPECT_EQ(think->GetTable(), c.table);
    }
}

TEST_F(Think, RowChoiceTakesTheHighestPriorityAndTheFirstOnTies) {
    static constexpr ThinkTemplate kWait[] = {{ACT_WAIT, 0, 0, 0, 0, 15, 0}};
    static constexpr ThinkEntry kEntry[] = {{THINK_ENTRY_ALWAYS, 0, kWait, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}};
    static constexpr ThinkRow kRows[] = {
        {THINK_ROW_STAGE, 9, 9, 1, kEntry},       // 0: another stage
        {THINK_ROW_ALWAYS, 0, 2, 1, kEntry},      // 1
        {THINK_ROW_RIVAL_TYPE, 0, 2, 1, kEntry},  // 2: ties with 1
        {THINK_ROW_OWN_LIFE, 0, 1, 1, kEntry},    // 3: lower priority
    };
    static constexpr ThinkTable kTable = {4, kRows};
    std::unique_ptr<CThinkBase> think = ThinkOn(&kTable);
    // Row 0 has the highest priority, 9, but its stage condition fails. Rows 1 and 2 both hold
    // with priority 2, and the earlier one is kept.
    EXPECT_EQ(think->Evaluate(), 1);
    EXPECT_EQ(think->GetRowIndex(), 1);
    EXPECT_EQ(think->Evaluate(), 0) << "unchanged";
    static constexpr ThinkRow kNone[] = {{THINK_ROW_STAGE, 9, 1, 1, kEntry}};
    static constexpr ThinkTable kNoRow = {1, kNone};
    think->SetTable(&kNoRow);
    // The return value reports a change of row, and going from row 1 to no row (-1) counts as one.
    EXPECT_EQ(think->Evaluate(), 1);
    EXPECT_EQ(think->GetRowIndex(), -1);
    ThinkCandidateList list{};
    think->FillCandidates(&list);
    EXPECT_EQ(list.count, 0);
}

TEST_F(Think, FillingWeighsByRankAndSkipsWeightZero) {
    // The place shares the enemy's position and has value 1, matching the base set below; the base
    // flags checked later depend on that situation.
    TestHidePlace base(1, 1, 0, {0, 0, 50.0f, 1.0f}, kDir);
    m_enemy->Enter(BaseWait);
    m_enemy->SetBase(1);  // hiding or waiting at value 1: flags 0 and 1
    std::unique_ptr<CThinkBase> think = ThinkOn(ThinkTables::Default());
    const struct {
        int32_t rank;
        int32_t weights[4];  // the offered candidates, in order
        int32_t count;
    } cases[] = {{0, {500, 1500, 3000, 500}, 6}, {15, {4000, 1000, 1000, 500}, 5}};
    for (const auto& c : cases) {
        RankSetLevel(c.rank);
        // Run again for each rank before the flags and candidates are read.
        think->Evaluate();
        EXPECT_NE(think->GetFlags(1) & 0x3u, 0u);
        ThinkCandidateList list{};
        think->FillCandidates(&list);
        // An entry whose weight is 0 at the current rank is left out entirely, which is why rank 0
        // offers six candidates and rank 15 only five. The loop below compares the first four
        // weights.
        ASSERT_EQ(list.count, c.count) << c.rank;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list.items[i].weight, c.weights[i]) << c.rank << " " << i;
        EXPECT_EQ(list.items[0].templates[0].act, ACT_SHOT_ENEMY);
        EXPECT_EQ(list.items[0].count, 2);
    }
}

TEST_F(Think, TheReactionDelayFollowsTheRank) {
    std::unique_ptr<CThinkBase> think = ThinkOn(ThinkTables::Default());
    for (const auto& c : {std::pair<int32_t, int32_t>{0, 60}, {15, 25}}) {
        RankSetLevel(c.first);
        // Starts each rank from a state that does not arm the delay, so the check after GoOffDown
        // is the one that arms it.
        m_enemy->Enter(BaseWait);
        EXPECT_EQ(think->CheckInterrupt(), 0);
        EXPECT_EQ(think->IsArmed(), 0);
        m_enemy->Enter(GoOffDown);  // down
        // Counts the checks that return 0 after the arming one. At rank 0 there are 59 of them and
        // the 60th fires, hence frames + 1. The limit of 200 keeps a delay that never ends from
        // hanging the test.
        int32_t frames = 0;
        EXPECT_EQ(think->CheckInterrupt(), 0) << "armed";
        while (think->CheckInterrupt() == 0 && frames < 200) ++frames;
        EXPECT_EQ(frames + 1, c.second) << c.first;
        EXPECT_EQ(think->IsArmed(), 0);
    }
    // The scene kind is not armed by damage.
    m_enemy->Enter(BaseDamage);
    // The same damage state is shown to both kinds: the scene think stays unarmed, while the
    // external one arms on its first check and still returns 0.
    CThinkScene scene(m_cpu.get(), ThinkTables::Default());
    EXPECT_EQ(scene.CheckInterrupt(), 0);
    EXPECT_EQ(scene.IsArmed(), 0);
    EXPECT_EQ(think->CheckInterrupt(), 0);
    EXPECT_EQ(think->IsArmed(), 1);
}

TEST_F(Think, RecoveryCandidates) {
    std::unique_ptr<CThinkBase> think = ThinkOn(ThinkTables::Default());
    const struct {
        int32_t state, act, moveCode;
    } cases[] = {{GoOffDown, ACT_STANDUP, 0}, {BaseDamage, ACT_RECOVER, 2}, {BaseWait, -1, 0}};
    for (const auto& c : cases) {
        // Being down offers standing up and being hit offers a recovery with move code 2; plain
        // waiting adds nothing to the list.
        m_enemy->Enter(c.state);
        ThinkCandidateList list{};
        think->AddRecoveryCandidates(&list);
        if (c.act < 0) {
            EXPECT_EQ(list.count, 0);
            continue;
        }
        ASSERT_EQ(list.count, 1);
        EXPECT_EQ(list.items[0].templates[0].act, c.act);
        EXPECT_EQ(list.items[0].templates[0].moveCode, c.moveCode);
        // Far above the table weights checked in the filling test, which reach 4000 at most.
        EXPECT_EQ(list.items[0].weight, 100000);
    }
}

TEST_F(Think, ExpansionOfTemplates) {
    TestHidePlace own2(1, 2, 0, {0, 0, 50.0f, 1.0f}, kDir);
    TestHidePlace rival3(1, 3, 0, {5.0f, 0, 0, 1.0f}, kDir);
    // The enemy is based at value 2 and the player at value 3, the values of the two places just
    // made. The first case's destination is 2, the enemy's own base, so it expects mode 2.
    m_enemy->SetBase(2);
    m_player->SetBase(3);
    std::unique_ptr<CThinkBase> think = ThinkOn(ThinkTables::Default());
    // Matters to the first case only: its wait of 6 is looked up by rank and becomes 125, while
    // the plain 30 of the second is taken as it is.
    RankSetLevel(6);
    const struct {
        ThinkTemplate t;
        int32_t mode, destination, part, gimmick, wait;
        float offsetX, offsetY;
    } cases[] = {
        {{ACT_MOVE_DEFENSE, 5, 1, 0, 0, 6, THINK_WAIT_BY_RANK}, 2, 2, 2, -2, 125, 0, 0},  // already there
        {{ACT_MOVE_DEFENSE, 4, 2, 0, 0, 30, 0}, 1, 1, 11, -2, 30, 0, 0},
        {{ACT_MOVE_DEFENSE, 6, 5, 0, 0, 0, 0}, 0, 3, 11, -2, 0, 10.0f, 3.0f},
        {{ACT_SHOT_GIMMICK, 0, 11, 2, 15, 0, 0}, 0, 0, 11, GimMgrIndexOf(&rival3), 0, 0, 0},
        {{ACT_SHOT_GIMMICK, 0, 8, 2, 15, 0, 0}, 0, 0, 11, GimMgrIndexOf(&rival3), 0, 0, 35.0f},
        {{ACT_SHOT_GIMMICK, 0, 12, 2, 15, 0, 0}, 0, 0, 11, -1, 0, 0, 0},  // no value 4
    };
    for (const auto& c : cases) {
        ThinkActRecord r{};
        think->Expand(c.t, &r);
        EXPECT_EQ(r.act, c.t.act);
        EXPECT_EQ(r.mode, c.mode) << c.t.moveCode;
        EXPECT_EQ(r.destination, c.destination);
        EXPECT_EQ(r.part, c.part) << c.t.targetCode;
        // In the cases -2 means the gimmick is not checked, whereas -1 is a real result: no
        // gimmick was found for the target.
        if (c.gimmick != -2) {
            EXPECT_EQ(r.gimmick, c.gimmick) << c.t.targetCode;
        }
        EXPECT_EQ(r.finalWait, c.wait);
        EXPECT_FLOAT_EQ(r.aimOffset[0], c.offsetX);
        EXPECT_FLOAT_EQ(r.aimOffset[1], c.offsetY);
        EXPECT_EQ(r.repeat, c.t.repeat);
        EXPECT_EQ(r.interval, c.t.interval);
    }
    // Random parts stay in their sets.
    for (int i = 0; i < 50; ++i) {
        ThinkActRecord r{};
        think->Expand({ACT_SHOT_ENEMY, 0, 0, 1, 0, 0, 0}, &r);
        EXPECT_GE(r.part, 1);
        EXPECT_LE(r.part, 14);
        think->Expand({ACT_SHOT_ENEMY, 0, 4, 1, 0, 0, 0}, &r);
        EXPECT_TRUE(r.part == 7 || r.part == 8);
        think->Expand({ACT_SHOT_GIMMICK, 0, 6, 1, 0, 0, 0}, &r);
        EXPECT_TRUE(r.gimmick == GimMgrIndexOf(&own2) || r.gimmick == GimMgrIndexOf(&rival3));
    }
}

}  // namespace

namespace {

// The "few gimmicks left" rows count the own area's gimmicks whose state
// value (hit points) is above 0, whatever their active flag says.
TEST_F(Think, LiveGimmicksCountThoseWithHitPointsLeft) {
    // Taken from the enemy, because the count covers its own area only.
    const int32_t area = m_enemy->GetAreaNo();
    TestHidePlace standing(area, 1, 0, {0, 0, 10.0f, 1.0f}, kDir);
    TestHidePlace broken(area, 2, 0, {0, 0, 20.0f, 1.0f}, kDir);
    TestHidePlace noLife(area, 3, 0, {0, 0, 30.0f, 1.0f}, kDir);
    TestHidePlace idle(area, 4, 0, {0, 0, 40.0f, 1.0f}, kDir);
    standing.SetHp(10, 10);
    broken.SetHp(0, 10);
    // A negative value must not count either, so a test for merely non-zero hit points would give
    // 3 instead of 2.
    noLife.SetHp(-1, 0);
    idle.SetHp(5, 10);
    // Inactive but with 5 points left, so it still counts, together with the standing one.
    idle.SetActive(0);
    // Confirms that all four places are registered in the area, so the 2 below comes from the hit
    // points and not from missing places.
    ASSERT_EQ(4, GimMgrGetAreaCount(area));
    EXPECT_EQ(2, ThinkSense::Situation(m_enemy, m_player).liveGimmicks);
}

}  // namespace
