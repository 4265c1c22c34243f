// The boss as a character: the variant by record word 105, what creation
// makes (units, model part), the reset at hover point 0, the tuning record
// by level, the voice map and probe points, and the units kept at the
// variant's limit: one relaunch per frame, a failed one tried again.
#include "tests/game/bosses/boss/boss_fixture.h"

#include "game/bosses/funnel/boss_helper.h"

#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/types/zp_type_info.h"

namespace {

using namespace BossFixture;

int32_t CountChildren(MlTask* parent, bool (*match)(MlTask*)) {
    int32_t n = 0;
    for (MlTask* child = parent->GetFirstChild(); child != nullptr; child = child->GetNext()) n += !child->IsKilled() && match(child) ? 1 : 0;
    return n;
}
bool IsUnit(MlTask* task) { return dynamic_cast<CFunnel*>(task) != nullptr; }
bool IsHelper(MlTask* task) { return dynamic_cast<CBossHelper*>(task) != nullptr; }

TEST_F(BossTest, EachVariantMakesItsUnitsAndModelPartAndStartsAtHoverPointZero) {
    const struct {
        int32_t variant, units, anchors, helpers, firstState;
        QvVector4 home;
    } cases[] = {
        {0, 2, 0, 1, 0, {0, 30, 110, 1}},
        {1, 2, 6, 1, 1, {-80, 25, 10, 1}},
        {2, 4, 4, 0, 0, {0, 55, -165, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        CBoss* boss = Make(c.variant);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetVariantNo(), c.variant);
        EXPECT_EQ(boss->GetCharaType(), 10);
        EXPECT_EQ(boss->GetUnitLimit(), c.units);
        EXPECT_EQ(boss->GetLiveUnitCount(), c.units);
        EXPECT_EQ(boss->GetAnchorCount(), c.anchors);
        EXPECT_EQ(CountChildren(boss, IsUnit), c.units);
        EXPECT_EQ(CountChildren(boss, IsHelper), c.helpers);
        for (int32_t slot = 0; slot < c.units; ++slot) {
            ASSERT_NE(boss->GetUnit(slot), nullptr);
            const CFunnel* unit = boss->GetUnit(slot);
            EXPECT_EQ(unit->GetSlot(), slot);
            EXPECT_EQ(unit->GetRequestNo(), c.firstState);
            EXPECT_EQ(unit->GetHomeState(), c.firstState);
        }
        // Reset: at hover point 0 with its random height, reported 29, the
        // router asked for a flight to another point.
        QvVector4 at;
        boss->GetWorldPosition(&at);
        EXPECT_FLOAT_EQ(at.x, c.home.x);
        EXPECT_FLOAT_EQ(at.z, c.home.z);
        EXPECT_GE(at.y, c.home.y);
        EXPECT_LT(at.y, c.home.y + 10.0f);
        EXPECT_EQ(boss->GetActionState(), CBoss::kReportNormal);
        EXPECT_EQ(boss->GetRequestNo(), CBoss::kMove);
        EXPECT_EQ(boss->GetMachine().GetRequested().id, 2);
        EXPECT_NE(boss->GetHomeIndex(), 0);
        EXPECT_NE(boss->GetMotionPlayer()->GetModel(), nullptr) << "model bank " << 101 + c.variant;
        boss->Kill();
        Frame();
    }
}

TEST_F(BossTest, TheTuningRecordFollowsTheDifficultyLevel) {
    CBoss* boss = Make(1);
    ASSERT_NE(boss, nullptr);
    const struct {
        int32_t level;
        float pathSpeed, amplitude, shortStep, longStep, unitSpeedB, homingStop, charge, chargeWait;
        int32_t burst;
    } cases[] = {
        {0, 0.4f, 10, 15, 20, 0.8f, 30, 180, 60, 5},
        {4, 0.4f, 10, 15, 20, 0.8f, 19, 90, 48, 6},
        {9, 0.4f, 10, 15, 20, 0.8f, 18, 60, 48, 7},
        {10, 0.5f, 14, 19, 24, 0.9f, 17, 54, 42, 8},
        {12, 0.5f, 14, 19, 24, 0.9f, 17, 42, 42, 8},
        {15, 0.5f, 14, 19, 24, 0.9f, 17, 42, 42, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        RankSetLevel(c.level);
        const BossLevelParam& p = boss->GetLevelParam();
        for (int32_t v = 0; v < 3; ++v) {
            EXPECT_FLOAT_EQ(p.Word(4 * v), c.pathSpeed);
            EXPECT_FLOAT_EQ(p.Word(4 * v + 1), c.amplitude);
            EXPECT_FLOAT_EQ(p.Word(4 * v + 2), c.shortStep);
            EXPECT_FLOAT_EQ(p.Word(4 * v + 3), c.longStep);
        }
        EXPECT_FLOAT_EQ(p.Word(16), c.unitSpeedB);
        EXPECT_FLOAT_EQ(p.Word(25), c.homingStop);
        EXPECT_FLOAT_EQ(p.Word(26) + p.Word(27), 100.0f);
        EXPECT_EQ(p.Word(31), float(c.burst));
        EXPECT_FLOAT_EQ(p.Word(36), c.chargeWait);
        EXPECT_FLOAT_EQ(p.Word(37), 0.0f);
        EXPECT_FLOAT_EQ(p.Word(38), c.charge);
    }
}

TEST_F(BossTest, VoicesProbePointsAndAnchors) {
    CBoss* boss = Make(1);
    ASSERT_NE(boss, nullptr);
    const int32_t cues[6] = {21003, 21004, 21005, 21006, 21009, 21008};
    for (int32_t kind = 0; kind < 6; ++kind) EXPECT_EQ(boss->GetVoiceId(kind), ZpCueId(19, cues[kind]));
    EXPECT_EQ(boss->GetVoiceId(6), 0);
    const ZpContactPoint* points = nullptr;
    ASSERT_EQ(boss->GetContactPoints(&points), 16);
    EXPECT_EQ(points[3].node, 34);
    EXPECT_FLOAT_EQ(points[1].offset.z, 2.3f);
    EXPECT_EQ(points[15].node, 0);

    // Anchors 1..6: any after none; after anchor p one of p .. p + 4 (mod
    // 6), never the one before p.
    std::vector<int32_t> seen(7, 0);
    for (int i = 0; i < 200; ++i) {
        const int32_t first = boss->PickAnchor(0);
        ASSERT_GE(first, 1);
        ASSERT_LE(first, 6);
        ++seen[size_t(first)];
        const int32_t next = boss->PickAnchor(first);
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 6);
        EXPECT_NE(next, (first + 4) % 6 + 1) << "after " << first;
    }
    for (int32_t a = 1; a <= 6; ++a) EXPECT_GT(seen[size_t(a)], 0) << "anchor " << a;
    CBoss* a = Make(0);
    EXPECT_EQ(a->PickAnchor(0), 0);
    EXPECT_EQ(a->PickAnchor(3), 0);
}

TEST_F(BossTest, UnitsAreRelaunchedOnePerFrameAndAFailedOneIsTriedAgain) {
    // A unit that cannot be made at creation is not counted.
    CFunnel::FailNextCreations(1);
    CBoss* boss = Make(2);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetLiveUnitCount(), 3);
    EXPECT_EQ(boss->GetUnit(0), nullptr);
    Frame();
    ASSERT_NE(boss->GetUnit(0), nullptr);
    EXPECT_EQ(boss->GetUnit(0)->GetRequestNo(), 10);  // FunnelRecruital
    EXPECT_EQ(boss->GetUnit(0)->GetHomeState(), 0);
    EXPECT_EQ(boss->GetLiveUnitCount(), 4);

    // Two units destroyed as a crash ends them (slot released, then killed):
    // one new unit per frame, the first empty slot first.
    for (int32_t slot : {3, 1}) {
        CFunnel* unit = boss->GetUnit(slot);
        boss->ReleaseUnit(slot);
        unit->Kill();
    }
    EXPECT_EQ(boss->GetLiveUnitCount(), 2);
    CFunnel::FailNextCreations(1);
    Frame();  // the relaunch fails: nothing counted
    EXPECT_EQ(boss->GetLiveUnitCount(), 2);
    EXPECT_EQ(boss->GetUnit(1), nullptr);
    Frame();
    EXPECT_EQ(boss->GetLiveUnitCount(), 3);
    ASSERT_NE(boss->GetUnit(1), nullptr);
    EXPECT_EQ(boss->GetUnit(1)->GetSlot(), 1);
    EXPECT_EQ(boss->GetUnit(3), nullptr);
    Frame();
    EXPECT_EQ(boss->GetLiveUnitCount(), 4);
    ASSERT_NE(boss->GetUnit(3), nullptr);
    EXPECT_FLOAT_EQ(boss->GetUnit(3)->GetMount().x, -2.5f);
    Frame();
    EXPECT_EQ(CountChildren(boss, IsUnit), 4);

    // Variant B's relaunched units go home to state 1.
    CBoss* b = Make(1);
    CFunnel* first = b->GetUnit(0);
    b->ReleaseUnit(0);
    first->Kill();
    Frame();
    ASSERT_NE(b->GetUnit(0), nullptr);
    EXPECT_EQ(b->GetUnit(0)->GetHomeState(), 1);
}

}  // namespace
