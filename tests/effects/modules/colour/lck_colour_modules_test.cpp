// Colour modules on one leaf whose node is a recording stand-in: the node's
// colours A and B and flags after each update, keyed channels and their
// events, random colours, colours by distance and by view angle, the hold
// after the window; the model selection's resources.
#include "effects/modules/colour/lck_colour_modules.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

// Steps single colour modules on a one-leaf rig and checks what they leave on the leaf's node.
// Each test builds a ModuleLeafRig from a module description, installs a RecordingNode through
// GiveNode, then calls Frame and compares the node's colours with worked values. The node has to
// be in place before the first Frame, since the results are read from it. The effect's base
// colour, set by the same call, is what a module's operation starts from and what remains when a
// module does nothing.
class RecordingNode : public LckNode {
public:
    int32_t SetResource(LckElement* resource) override {
        shown.push_back(resource);
        return 1;
    }
    std::vector<LckElement*> shown;
};

class LckColourTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    // The rig's leaf given a node; base colour `base`.
    static RecordingNode* GiveNode(ModuleLeafRig& rig, float base = 1.0f) {
        // The node stands in as the leaf's renderer, and all four channels of the effect's colour
        // get one base value. A base such as 0.25 makes an untouched colour recognisable.
        auto* node = new RecordingNode;
        rig.Leaf()->slot.renderer = node;
        for (float& c : rig.effect.colour) c = base;
        return node;
    }
    LckRuntimeScope m_runtime;
};

void ExpectColour(const float* got, const float (&want)[4], const char* what, int frame = 0) {
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2e-3f) << what << " channel " << i << " frame " << frame;
}

using Lists = std::vector<std::vector<LckChannelKey>>;
using Tables = std::vector<std::vector<LckColourTableKey>>;

LckChannelKey Key(float value, float duration, int32_t continues, int32_t jump = -1) {
    return {value, 0, duration, 1.0f, 0, continues, jump};
}

// Takes one key list per channel, in the order R, G, B, A. Target 0 is colour A and operation 3
// replaces it, so the node shows the keyed value itself.
EffectModuleDesc Keyed(const Lists& lists, uint32_t timeKind = 0, uint32_t operation = 3) {
    return EffectListsModule(204, LckColourKeyedBlock{{}, timeKind, {0, operation}}, lists);
}

TEST_F(LckColourTest, OperationsCombineIntoColourAOrB) {
    struct Case {
        uint32_t target, operation;
        float a[4], b[4];
        bool marked;
    };
    // With base 0.5 and the module's second channel 0.2, operation 0 multiplies (0.1), 1 adds
    // (0.7), 2 subtracts the module's value from the base (0.3) and 3 replaces (0.2). The unknown
    // operation 9 leaves the colour alone yet still marks the node. Target 1 changes colour B only
    // and sets no mark.
    const Case cases[] = {
        {0, 0, {0.25f, 0.1f, 0.15f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
        {0, 1, {1.0f, 0.7f, 0.8f, 0.9f}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
        {0, 2, {0.0f, 0.3f, 0.2f, 0.1f}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
        {0, 3, {0.5f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
        {0, 9, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
        {1, 2, {0.5f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.3f, 0.2f, 0.1f}, false},
    };
    for (const Case& c : cases) {
        ModuleLeafRig rig({EffectBlockModule(200, LckColourConstBlock{{0.5f, 0.2f, 0.3f, 0.4f}, {c.target, c.operation}})});
        RecordingNode* node = GiveNode(rig, 0.5f);
        rig.Frame();
        ExpectColour(node->colour, c.a, "colour A", int(c.operation));
        ExpectColour(node->colour2, c.b, "colour B", int(c.operation));
        EXPECT_EQ((node->renderFlags & LCK_NODE_COLOUR_SET) != 0, c.marked) << c.operation;
    }
}

TEST_F(LckColourTest, AKeyMovesFromOneAndHolds) {
    const std::vector<LckChannelKey> key = {Key(0.5f, 10.0f, 0)};
    ModuleLeafRig rig({Keyed({key, key, key, key})});
    RecordingNode* node = GiveNode(rig);
    // The first frame shows the start value, so frame 4 gives 1 - 0.05 * 4 = 0.8. From frame 10
    // the key has run out and, as it does not continue, 0.5 stays.
    for (int i = 0; i <= 12; ++i) {
        rig.Frame();
        const float v = i < 10 ? 1.0f - 0.05f * float(i) : 0.5f;
        ExpectColour(node->colour, {v, v, v, v}, "hold", i);
    }
}

TEST_F(LckColourTest, ALateStartCatchesUp) {
    const std::vector<LckChannelKey> key = {Key(0.0f, 10.0f, 0)};
    ModuleLeafRig rig({Keyed({key, key, key, key}, 1)});
    RecordingNode* node = GiveNode(rig);
    // Time kind 1 counts the emitter's time: 5 of the key's 10 units are over, half-way from 1 to
    // 0. The step of 2 later brings it to 7 of 10, hence 0.3.
    rig.emitter.time = 5.0f;
    rig.Frame(2.0f);
    ExpectColour(node->colour, {0.5f, 0.5f, 0.5f, 0.5f}, "half-way at the first update");
    rig.Frame(1.0f);  // the first update's step of 2 is consumed now
    ExpectColour(node->colour, {0.3f, 0.3f, 0.3f, 0.3f}, "the step consumed at the next");
}

TEST_F(LckColourTest, ContinuingKeysEaseBackToTheFirst) {
    // Each key eases from the value the channel holds. When the list starts again it does so from
    // 0.5, not from 1, so the last two values are 0.25 and 0.
    const std::vector<LckChannelKey> keys = {Key(0.0f, 2.0f, 1), Key(1.0f, 2.0f, 1), Key(0.5f, 2.0f, 1)};
    ModuleLeafRig rig({Keyed({keys, keys, keys, keys})});
    RecordingNode* node = GiveNode(rig);
    const float want[] = {1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 9; ++i) {
        rig.Frame();
        EXPECT_NEAR(node->colour[0], want[i], 1e-4f) << i;
    }
}

TEST_F(LckColourTest, EventsJumpFlaggedChannelsFromWhereTheyStand) {
    const std::vector<LckChannelKey> keys = {Key(0.0f, 10.0f, 0, 2), Key(0.2f, 10.0f, 0), Key(1.0f, 4.0f, 0)};
    ModuleLeafRig rig({Keyed({keys, keys, keys, keys})});
    RecordingNode* node = GiveNode(rig);
    for (int i = 0; i < 5; ++i) rig.Frame();  // 0.6 on every channel
    // The high half of the parameter is the key index, 2; the low bits choose channels, 0x5 being
    // R and B. These go from 0.6 toward 1.0 over 4 units and stand at 0.6 + 0.4 / 4 = 0.7 after
    // one, while G and A continue down to 0.5.
    rig.Module()->OnEvent(1, (2u << 16) | 0x5u);
    rig.Frame(0.0f);  // the last step of 1 is spent on the new key
    ExpectColour(node->colour, {0.7f, 0.5f, 0.7f, 0.5f}, "R and B toward key 2");
    rig.Module()->OnEvent(1, (7u << 16) | 0xFu);  // no key 7
    rig.Module()->OnEvent(0, 0x2u);               // G to its key's jump index 2
    // This frame spends the zero step of the one before, so only the next moves the channels. G
    // covers a quarter of the way from 0.5 to 1.0; A, untouched by the event for key 7, reaches
    // 0.4.
    rig.Frame(1.0f);
    rig.Frame(1.0f);
    EXPECT_NEAR(node->colour[1], 0.5f + 0.5f * 0.25f, 1e-4f);
    EXPECT_NEAR(node->colour[3], 0.4f, 1e-4f);
}

TEST_F(LckColourTest, AnEmptyChannelStopsTheModule) {
    const std::vector<LckChannelKey> key = {Key(0.5f, 1.0f, 0)};
    // One empty list is enough: the three channels that do have keys keep the base colour too.
    ModuleLeafRig rig({Keyed({key, {}, key, key})});
    RecordingNode* node = GiveNode(rig, 0.25f);
    rig.Frame();
    EXPECT_TRUE(dynamic_cast<LckModFrame*>(rig.Module())->IsStopped());
    ExpectColour(node->colour, {0.25f, 0.25f, 0.25f, 0.25f}, "unchanged");
}

TEST_F(LckColourTest, RandomColoursRepeatPerBatchIndex) {
    const LckColourRandomBlock block = {{{0, 1}, {0, 1}, {0, 1}, {0, 1}}, 0, {0, 3}};
    float first[2][4];
    for (uint16_t index = 0; index < 2; ++index) {
        // The second run builds a fresh rig with the same batch index and must draw the colour the
        // first one stored.
        for (int run = 0; run < 2; ++run) {
            ModuleLeafRig rig({EffectBlockModule(202, block)}, index);
            RecordingNode* node = GiveNode(rig);
            rig.Frame();
            if (run == 0) {
                for (int32_t c = 0; c < 4; ++c) first[index][c] = node->colour[c];
            } else {
                ExpectColour(node->colour, first[index], "same seed");
            }
        }
    }
    EXPECT_NE(first[0][0], first[1][0]);
}

TEST_F(LckColourTest, ASineRunsFromTroughToCrest) {
    // Period 4, phase -90: the trough at t 0, the middle at 1, the crest at 2.
    const LckColourSineBlock block = {4.0f, {{1, 0}, {0.5f, 0.5f}, {0, 1}, {1, 1}}, -90.0f, 0, {0, 3}};
    ModuleLeafRig rig({EffectBlockModule(201, block)});
    RecordingNode* node = GiveNode(rig);
    // A channel's pair holds the crest value first and the trough value second: {1, 0} climbs
    // through 0, 0.5, 1 while {0, 1} falls.
    const float want[3][4] = {{0, 0.5f, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        rig.Frame();
        ExpectColour(node->colour, want[i], "sine", i);
    }
    ModuleLeafRig flat({EffectBlockModule(201, LckColourSineBlock{0.0f, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 90.0f, 0, {0, 3}})});
    RecordingNode* still = GiveNode(flat);
    flat.Frame();
    flat.Frame();
    ExpectColour(still->colour, {1, 1, 1, 1}, "no period: stands at the phase");
}

TEST_F(LckColourTest, ColoursByDistanceAndByViewAngle) {
    LckCamera* camera = LckCurrentCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetEye(0.0f, 0.0f, 100.0f);
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    const std::vector<LckColourTableKey> table = {{50.0f, {1, 0, 0, 1}}, {150.0f, {0, 0, 1, 1}}};
    struct Case {
        float z;  // the leaf's position; the eye stands at 100
        float want[4];
    };
    // The distances to the eye are 20, 100 and 200. The table spans 50 to 150, so the outer two
    // are clamped to its end keys and 100 mixes red and blue equally.
    const Case cases[] = {{80.0f, {1, 0, 0, 1}}, {0.0f, {0.5f, 0, 0.5f, 1}}, {-100.0f, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        ModuleLeafRig rig({EffectListsModule(206, LckColourDistanceBlock{{0, 3}, {}}, Tables{table}, 8)});
        RecordingNode* node = GiveNode(rig);
        LckMtxTranslateXyz(&rig.parent, 0.0f, 0.0f, c.z, LckMtxIdentityConst());
        rig.Frame();
        ExpectColour(node->colour, c.want, "distance", int(c.z));
    }
    ModuleLeafRig empty({EffectListsModule(206, LckColourDistanceBlock{{0, 3}, {}}, Tables{{}}, 8)});
    RecordingNode* unchanged = GiveNode(empty, 0.25f);
    empty.Frame();
    ExpectColour(unchanged->colour, {0.25f, 0.25f, 0.25f, 0.25f}, "empty table");

    // Viewing along -z: a reference along -z is at 0 degrees, along x at 90.
    const std::vector<LckColourTableKey> angles = {{0.0f, {0, 1, 0, 1}}, {180.0f, {1, 0, 0, 1}}};
    struct AngleCase {
        float direction[3];
        float want[4];
    };
    // The first reference has length 3 and still counts as 0 degrees, so only its direction
    // matters. At 90 degrees, half-way through the table, the two colours mix evenly.
    const AngleCase angleCases[] = {{{0, 0, -3}, {0, 1, 0, 1}}, {{1, 0, 0}, {0.5f, 0.5f, 0, 1}}, {{0, 0, 1}, {1, 0, 0, 1}}};
    for (const AngleCase& c : angleCases) {
        ModuleLeafRig rig({EffectListsModule(207, LckColourAngleBlock{{c.direction[0], c.direction[1], c.direction[2]}, {0, 3}, {}}, Tables{angles}, 20)});
        RecordingNode* node = GiveNode(rig);
        rig.Frame();
        for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(node->colour[i], c.want[i], 2e-3f) << c.direction[0];
    }
}

TEST_F(LckColourTest, AfterTheWindowTheColourIsHeldOnlyWithFlag2) {
    for (uint32_t flags : {1u, 3u}) {
        const LckColourConstBlock block = {{0.2f, 0.2f, 0.2f, 0.2f}, {0, 3}};
        ModuleLeafRig rig({EffectBlockModule(200, block, 0.0f, 5.0f, flags)});
        RecordingNode* node = GiveNode(rig, 0.75f);
        for (int i = 0; i < 3; ++i) rig.Frame();
        ExpectColour(node->colour, {0.2f, 0.2f, 0.2f, 0.2f}, "inside the window");
        for (int i = 0; i < 5; ++i) rig.Frame();
        // Eight frames have run, past the window's 5 units. Without flag 2 the node is back at the
        // effect's base of 0.75.
        const float v = flags == 3 ? 0.2f : 0.75f;
        ExpectColour(node->colour, {v, v, v, v}, "after the window", int(flags));
    }
}

}  // namespace
