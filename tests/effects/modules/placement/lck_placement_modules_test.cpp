// Leaf placement and light modules on one leaf of a batch: fan angles and
// offsets, line points, pose choice, places on a path, and the light records
// of the current view.
#include "effects/modules/placement/lck_placement_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_placement_blocks.h"

namespace {

// Base of the placement and light tests. A test builds one rig per leaf it wants to look at, lets
// Position or Frame run a frame, and compares the resulting leaf position, leaf matrix or light
// records with worked values. Seeding std::rand in SetUp makes tests that draw from it repeatable.
class LckPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        std::srand(11);
    }
    // A rig whose leaf is index of a batch of size, before its first frame.
    static std::unique_ptr<ModuleLeafRig> Rig(std::vector<EffectModuleDesc> modules, uint16_t size,
                                              uint16_t index) {
        auto rig = std::make_unique<ModuleLeafRig>(std::move(modules), index);
        // The rig is given only the leaf's index, so the batch size is put on the slot here,
        // before a frame can use it. A rig without a leaf is returned as it is, and the caller's
        // own checks then report it.
        if (rig->Leaf() != nullptr) rig->Leaf()->slot.batchSize = size;
        return rig;
    }

    // A member, so each test gets its own runtime, which is still up while the rigs local to the
    // test body are destroyed.
    LckRuntimeScope m_runtime;
};

void ExpectNear(const LckVec3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
    EXPECT_NEAR(v.z, z, 1e-3f) << what;
}

// Angles count 65536 to a full turn. Equal ends share the whole turn by the batch size, so the
// last leaf stops one step short of the first: 1000 to 1000 with two leaves gives 1000 + 32768 =
// 33768. Unequal ends are divided by size minus one, so the last leaf reaches the end: 0 to 16384
// with three leaves gives steps of 8192.
TEST_F(LckPlacementTest, FanAnglesDivideTheRangeAmongTheBatch) {
    struct Case {
        int32_t first, last;
        uint16_t size;
        std::vector<int32_t> angles;
    };
    const Case cases[] = {
        {0, 0, 4, {0, 16384, 32768, 49152}},
        {0, 16384, 3, {0, 8192, 16384}},
        {1000, 1000, 2, {1000, 33768}},
        {0, 16384, 1, {0}},  // a batch of one stays at 0
    };
    for (const Case& c : cases) {
        for (uint16_t i = 0; i < c.angles.size(); ++i) {
            EXPECT_EQ(LckFanAngle(c.first, c.last, c.size, i), c.angles[i]) << c.first << ".." << c.last;
            // The distance is 0 here, so only the angle matters. The module must arrive at the
            // same angle as the helper called directly above.
            auto rig = Rig({EffectBlockModule(60, LckFanBlock{1, c.first, c.last, 0.0f, 0})}, c.size, i);
            rig->Frame();
            auto* fan = static_cast<LckModMPFS60*>(rig->Module());
            ASSERT_NE(fan, nullptr);
            EXPECT_EQ(fan->Angle(), c.angles[i]);
        }
    }
}

// Both ends are 0, so a batch of four is spaced by quarter turns and index 1 stands at 16384. On
// the y circle that is sine 1 and cosine 0, hence x = 10 and z = 0. The offset is multiplied by
// the frame's step, so a step of 0.5 gives 5. An axis code of 3 gives no offset at all.
TEST_F(LckPlacementTest, FanOffsetsLieOnACircleOrAlongTheTurnedAxisScaledByTheStep) {
    struct Case {
        const char* name;
        uint32_t axis, turn;
        float step;
        LckVec3 at;  // index 1 of 4: a quarter turn
    };
    const Case cases[] = {
        {"y circle", 1, 0, 1.0f, {10.0f, 0.0f, 0.0f, 0.0f}},
        {"y circle at half step", 1, 0, 0.5f, {5.0f, 0.0f, 0.0f, 0.0f}},
        {"x circle", 0, 0, 1.0f, {0.0f, 10.0f, 0.0f, 0.0f}},
        {"z circle", 2, 0, 1.0f, {0.0f, 10.0f, 0.0f, 0.0f}},
        {"z turned, then along x", 2, 1, 1.0f, {0.0f, 10.0f, 0.0f, 0.0f}},
        {"y turned, then along z", 1, 1, 1.0f, {10.0f, 0.0f, 0.0f, 0.0f}},
        {"other axis", 3, 0, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto rig = Rig({EffectBlockModule(60, LckFanBlock{c.axis, 0, 0, 10.0f, c.turn})}, 4, 1);
        ExpectNear(rig->Position(c.step), c.at.x, c.at.y, c.at.z, c.name);
    }
    // Leaf 0 of the same fan on the y circle sits on +z.
    auto rig = Rig({EffectBlockModule(60, LckFanBlock{1, 0, 0, 10.0f, 0})}, 4, 0);
    // At angle 0 the cosine is 1, so the whole distance of 10 falls on z.
    ExpectNear(rig->Position(), 0.0f, 0.0f, 10.0f, "index 0");
}

TEST_F(LckPlacementTest, LinePointsRunFromAToBOrSitAtTheMidpoint) {
    const LckLineBlock line = {{0.0f, 0.0f, 0.0f}, {8.0f, 4.0f, -4.0f}};
    // A batch of one has no spacing to divide by, so it takes the mean of the ends, for example (0
    // + 8) / 2 = 4.
    ExpectNear(Rig({EffectBlockModule(61, line)}, 1, 0)->Position(), 4.0f, 2.0f, -2.0f, "batch of one");
    for (uint16_t i = 0; i < 5; ++i) {
        // Five leaves make four gaps, so index 1 sits at (2, 1, -1) and index 4 exactly on the
        // second end.
        const float f = float(i) / 4.0f;
        ExpectNear(Rig({EffectBlockModule(61, line)}, 5, i)->Position(), 8.0f * f, 4.0f * f, -4.0f * f, "batch of 5");
    }
}

// Pose k stands at x = k with no turn and unit scale, so a leaf's x tells which pose was chosen.
std::vector<LckPoseRecord> PosesAlongX(int n) {
    std::vector<LckPoseRecord> poses;
    for (int k = 0; k < n; ++k) poses.push_back({{float(k), 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    return poses;
}

TEST_F(LckPlacementTest, PoseModesChooseByIndexOnceOrEveryUpdate) {
    // Mode 0: the batch index modulo the count.
    for (uint16_t i = 0; i < 5; ++i) {
        auto rig = Rig({EffectKeyedModule(62, LckPoseListBlock{{0}, 0}, PosesAlongX(3))}, 5, i);
        // With three poses, leaves 3 and 4 wrap round to poses 0 and 1.
        EXPECT_FLOAT_EQ(rig->Position().x, float(i % 3));
    }
    // Mode 3 keeps the pose it drew; mode 4 draws again after the first frame.
    for (uint32_t mode : {3u, 4u}) {
        auto rig = Rig({EffectKeyedModule(62, LckPoseListBlock{{0}, mode}, PosesAlongX(16))}, 1, 0);
        std::set<float> seen;
        // Each Position call runs another frame, so the set gathers the poses chosen over twelve
        // frames.
        for (int frame = 0; frame < 12; ++frame) seen.insert(rig->Position().x);
        if (mode == 3) {
            EXPECT_EQ(seen.size(), 1u);
        } else {
            // Draws may repeat, so the bound is well below the twelve frames and sixteen poses.
            EXPECT_GT(seen.size(), 3u);
        }
    }
    // A frame of step 0 keeps the mode-4 pose.
    auto rig = Rig({EffectKeyedModule(62, LckPoseListBlock{{0}, 4}, PosesAlongX(16))}, 1, 0);
    rig->Frame();
    const float before = rig->Position().x;
    // With a step of 0 no new pose may be drawn, even in the mode that otherwise draws again on
    // every update.
    EXPECT_FLOAT_EQ(rig->Position(0.0f).x, before);
}

// The pose's scale comes first, then its turn, then its translation, and the parent last. Scaling
// after the turn would leave the x axis at length 1, because it would already lie on y. Applying
// the parent before the pose would double and turn its 10 as well, whereas the expected x is
// simply 1 + 10 = 11.
TEST_F(LckPlacementTest, APoseTurnsAndScalesTheLeafBeforeItsParent) {
    const LckPoseRecord pose = {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 90.0f}, {2.0f, 1.0f, 1.0f}};
    auto rig = Rig({EffectKeyedModule(62, LckPoseListBlock{{0}, 0}, std::vector<LckPoseRecord>{pose})}, 1, 0);
    LckMtxTranslateXyz(&rig->parent, 10.0f, 0.0f, 0.0f, nullptr);
    const LckMatrix m = rig->Frame();
    // x axis: doubled, then a quarter turn about z onto +y.
    EXPECT_NEAR(m.m[0], 0.0f, 1e-4f);
    EXPECT_NEAR(m.m[1], 2.0f, 1e-4f);
    EXPECT_NEAR(m.m[12], 11.0f, 1e-4f);
    EXPECT_NEAR(m.m[13], 2.0f, 1e-4f);
    EXPECT_NEAR(m.m[14], 3.0f, 1e-4f);
}

TEST_F(LckPlacementTest, AnEmptyPoseListStopsTheModule) {
    auto rig = Rig({EffectKeyedModule(62, LckPoseListBlock{{0}, 0}, std::vector<LckPoseRecord>{})}, 1, 0);
    // Reading the position runs the frame in which the module meets the empty list; the stop can
    // only be checked after it.
    ExpectNear(rig->Position(), 0.0f, 0.0f, 0.0f, "empty list");
    auto* pose = static_cast<LckModMPSL62*>(rig->Module());
    ASSERT_NE(pose, nullptr);
    EXPECT_TRUE(pose->IsStopped());
}

// The pose is active for a window of one step from time 0. Afterwards the leaf falls back to x = 0
// with no flags and with hold alone; only both flags together keep it at 5.
TEST_F(LckPlacementTest, PoseStaysAfterTheWindowOnlyWithHoldAndFlag2) {
    const std::vector<LckPoseRecord> poses = {{{5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}};
    struct Case {
        uint32_t flags;
        float after;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{LCK_MODULE_HOLD, 0.0f}, Case{LCK_MODULE_HOLD | LCK_MODULE_DATA_FLAG2, 5.0f}}) {
        auto rig = Rig({EffectKeyedModule(62, LckPoseListBlock{{0}, 0}, poses, 0.0f, 1.0f, c.flags)}, 1, 0);
        EXPECT_FLOAT_EQ(rig->Position().x, 5.0f);
        // Lets time run past the window, so the next reading is taken outside it.
        rig->Frame();
        EXPECT_FLOAT_EQ(rig->Position().x, c.after) << c.flags;
    }
}

// Lays the points on the x axis, all with the same turn code. Counts must have at least as many
// entries as xs, since it is indexed without a check.
std::vector<LckPathPointRecord> Path(std::vector<float> xs, std::vector<uint32_t> counts, uint32_t turn) {
    std::vector<LckPathPointRecord> points;
    for (size_t i = 0; i < xs.size(); ++i) points.push_back({{xs[i], 0.0f, 0.0f}, counts[i], turn});
    return points;
}

// Spaced evenly on an open path, three leaves divide the length of 40 by two, giving 0, 20 and 40.
// By counts, a point's count divides the segment that starts there: a count of 2 on the segment
// from 10 to 40 puts its leaves at the start and at 10 + 30 / 2 = 25. A leaf at distance 0 of its
// segment is expected 0.1 along it, not on the point itself.
TEST_F(LckPlacementTest, PathPlacesLeavesEvenlyOrByCounts) {
    struct Case {
        const char* name;
        uint32_t closed, byCounts;
        std::vector<float> xs;
        std::vector<uint32_t> counts;
        uint16_t size;
        std::vector<float> along;
    };
    const Case cases[] = {
        {"even, open", 0, 0, {0.0f, 10.0f, 40.0f}, {0, 0, 0}, 3, {0.1f, 20.0f, 40.0f}},
        {"by counts", 0, 1, {0.0f, 10.0f, 40.0f}, {1, 2, 0}, 3, {0.1f, 10.1f, 25.0f}},
        {"by counts, beyond: segment 0", 0, 1, {0.0f, 10.0f, 40.0f}, {1, 1, 0}, 4, {0.1f, 10.1f, 0.1f, 10.0f}},
        {"by counts, none counted", 0, 1, {0.0f, 10.0f}, {0, 0}, 2, {0.1f, 0.1f}},
        {"too few points", 0, 0, {0.0f}, {0}, 3, {0.0f, 0.0f, 0.0f}},
        {"closed needs three", 1, 0, {0.0f, 10.0f}, {0, 0}, 3, {0.0f, 0.0f, 0.0f}},
        {"one leaf", 0, 0, {0.0f, 10.0f}, {0, 0}, 1, {0.0f}},
    };
    for (const Case& c : cases) {
        for (uint16_t i = 0; i < c.along.size(); ++i) {
            const LckPathBlock block = {c.closed, c.byCounts, 2, {0}};
            auto rig = Rig({EffectPathModule(block, Path(c.xs, c.counts, 0))}, c.size, i);
            ExpectNear(rig->Position(), c.along[i], 0.0f, 0.0f, c.name);
        }
    }
}

TEST_F(LckPlacementTest, AClosedPathWalksBackToItsFirstPoint) {
    // A square of side 10: four leaves at its corners' first steps.
    std::vector<LckPathPointRecord> square = {{{0.0f, 0.0f, 0.0f}, 0, 0}, {{10.0f, 0.0f, 0.0f}, 0, 0},
                                              {{10.0f, 0.0f, 10.0f}, 0, 0}, {{0.0f, 0.0f, 10.0f}, 0, 0}};
    // The closing side counts too, so the length is 40 and the spacing 40 / 4 = 10. Dividing by
    // three, as on an open path, would bring the last leaf back to the first corner.
    const float expect[4][3] = {{0.1f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}};
    for (uint16_t i = 0; i < 4; ++i) {
        auto rig = Rig({EffectPathModule({1, 0, 2, {0}}, square)}, 4, i);
        ExpectNear(rig->Position(), expect[i][0], expect[i][1], expect[i][2], "closed square");
    }
}

TEST_F(LckPlacementTest, PathTurnOneFacesTheLeafAlongThePathWithItsUpAxisUp) {
    // Along +x with the facing axis +y: the leaf's y axis stays up, its z
    // axis points along the path.
    auto rig = Rig({EffectPathModule({0, 0, 2, {0}}, Path({0.0f, 10.0f}, {0, 0}, 1))}, 2, 1);
    const LckMatrix m = rig->Frame();
    auto* path = static_cast<LckModMPPS63*>(rig->Module());
    ASSERT_NE(path, nullptr);
    // The up vector is not of unit length: it is 10 here, as long as the segment. The y axis of
    // the leaf's matrix must still come out with length 1.
    ExpectNear(path->Placement().up, 0.0f, 10.0f, 0.0f, "up");
    EXPECT_NEAR(m.m[5], 1.0f, 1e-3f);
    // The z axis must lie along the path; its sign is left open.
    EXPECT_NEAR(std::fabs(m.m[8]), 1.0f, 1e-3f);
    EXPECT_NEAR(m.m[12], 10.0f, 1e-3f);
    // Any other turn code places the leaf without turning it.
    auto plain = Rig({EffectPathModule({0, 0, 2, {0}}, Path({0.0f, 10.0f}, {0, 0}, 0))}, 2, 1);
    const LckMatrix p = plain->Frame();
    EXPECT_FLOAT_EQ(p.m[0], 1.0f);
    EXPECT_FLOAT_EQ(p.m[5], 1.0f);
}

// Word w of a light record.
template <class T>
T LightWord(const LckLightRecord* record, uint32_t w) {
    // Copies the four bytes unconverted, so T must be a four-byte type and the caller must know
    // whether the word holds an integer or a float.
    T v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(record) + 4 * w, 4);
    return v;
}

// The block's three values appear in words 3 to 5 and the leaf's position from word 6 on. Word 2
// is 1 for this kind of light.
TEST_F(LckPlacementTest, APointLightFollowsItsLeafAndItsOverridesForOneFrame) {
    LckView* view = LckGetCurrentView();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->GetLightCount(), 0);
    auto rig = Rig({EffectBlockModule(370, LckPointLightBlock{0, {100.0f, 2.0f, 3.0f}})}, 1, 0);
    LckModule* light = rig->Module();
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->State() & LCK_MODULE_DRAWS, 0u);
    // More frames than the view has records: the view's side frees them.
    for (int frame = 0; frame < view->GetLightCount() + 3; ++frame) {
        // Freed before each frame, so the light takes record 0 every time. Without this the
        // records would run out, as there are more frames than records.
        view->ReleaseLights();
        // Starting from the identity makes the parent's x equal the frame number, whatever the
        // frame before left there.
        LckMtxIdentity(&rig->parent);
        LckMtxTranslateXyz(&rig->parent, float(frame), 5.0f, 0.0f, nullptr);
        if (frame == 1) light->OnParam(0, 50.0f);
        if (frame == 1) light->OnParam(7, 9.0f);  // not a light value
        rig->Frame();
        const LckLightRecord* r = view->GetLight(0);
        EXPECT_EQ(LightWord<int32_t>(r, 0), 1);
        EXPECT_EQ(LightWord<int32_t>(r, 2), 1);
        // The override given before frame 1 replaces 100 with 50 for that frame only; frame 2 must
        // show 100 again.
        EXPECT_FLOAT_EQ(LightWord<float>(r, 3), frame == 1 ? 50.0f : 100.0f) << frame;
        EXPECT_FLOAT_EQ(LightWord<float>(r, 4), 2.0f);
        EXPECT_FLOAT_EQ(LightWord<float>(r, 5), 3.0f);
        EXPECT_FLOAT_EQ(LightWord<float>(r, 6), float(frame));
        EXPECT_FLOAT_EQ(LightWord<float>(r, 7), 5.0f);
        EXPECT_EQ(view->GetLight(1)->inUse, 0);
    }
}

TEST_F(LckPlacementTest, LightsWriteNothingWhenEveryRecordIsInUse) {
    LckView* view = LckGetCurrentView();
    ASSERT_NE(view, nullptr);
    view->ReleaseLights();
    while (LckLightRecord* r = view->FindFreeLight()) {
        *r = LckLightRecord{};
        // Must follow the clearing of the record: a record not marked in use would be found again
        // and the loop would not end.
        r->inUse = 1;
    }
    auto rig = Rig({EffectBlockModule(370, LckPointLightBlock{0, {1.0f, 2.0f, 3.0f}}),
                    EffectBlockModule(373, LckSecondLightBlock{0, 0, {1.0f, 1.0f, 1.0f}})},
                   1, 0);
    rig->Frame();
    // Word 2, where a light writes its kind, was cleared above, so a value other than 0 would mean
    // a module had overwritten a taken record.
    for (int32_t i = 0; i < view->GetLightCount(); ++i) EXPECT_EQ(LightWord<int32_t>(view->GetLight(i), 2), 0) << i;
    view->ReleaseLights();
}

TEST_F(LckPlacementTest, ALightOfTheSecondKindTakesItsOwnColourAtTheLeaf) {
    LckView* view = LckGetCurrentView();
    ASSERT_NE(view, nullptr);
    view->ReleaseLights();
    auto rig = Rig({EffectBlockModule(373, LckSecondLightBlock{0, 0, {0.25f, 0.5f, 0.75f}}),
                    EffectBlockModule(374, uint32_t(0))},
                   1, 0);
    LckMtxTranslateXyz(&rig->parent, 1.0f, 2.0f, 3.0f, nullptr);
    rig->Frame();
    const LckLightRecord* r = view->GetLight(0);
    EXPECT_EQ(LightWord<int32_t>(r, 0), 1);
    EXPECT_EQ(LightWord<int32_t>(r, 2), 2);
    // Words 10 to 17 hold the leaf's position with a 1 behind it, then the block's colour with a 0
    // behind it; word 14, for instance, is the 0.25.
    const float words[] = {1.0f, 2.0f, 3.0f, 1.0f, 0.25f, 0.5f, 0.75f, 0.0f};
    for (uint32_t w = 0; w < 8; ++w) EXPECT_FLOAT_EQ(LightWord<float>(r, 10 + w), words[w]) << w;
    EXPECT_EQ(view->GetLight(1)->inUse, 0) << "374 takes no record";
    view->ReleaseLights();
}

}  // namespace
