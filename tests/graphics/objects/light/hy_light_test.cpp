// Lights: the default light, the records the setters build, clamps, light
// data of every type, and light sets: numbering, loading and enables.
#include "graphics/objects/light/hy_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/light/hy_light_set.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/graphics/objects/camera/object_manager_scope.h"

namespace {

// The manager scope is a fixture member, so it outlives the lights, which are locals of the test
// bodies. If it is not Ok, the fatal assertion ends SetUp and gtest skips the body.
class LightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok());
        HyGLStateInit();
    }
    ObjectManagerScope m_scope;
};

const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// A light data record {type, address word} followed by its parameter block.
std::vector<uint8_t> DataRecord(uint32_t type, const QvLightData& d, size_t blockBytes) {
    // The address word sits at byte 4 and holds 4, which leads to byte 8, where the block is
    // copied. blockBytes must not exceed sizeof(QvLightData), since that many bytes are read from
    // d.
    std::vector<uint8_t> bytes(8 + blockBytes);
    std::memcpy(bytes.data(), &type, 4);
    const uint32_t selfRelative = 4;  // the block starts 4 bytes after the word
    std::memcpy(bytes.data() + 4, &selfRelative, 4);
    std::memcpy(bytes.data() + 8, &d, blockBytes);
    return bytes;
}

// The range entries are the squares of the near and far distances: 10 gives 100 and 20 gives 400.
TEST_F(LightTest, TheDefaultLightIsAWhiteParallelLightWithTypeZero) {
    HyLight light;
    EXPECT_EQ(light.GetTag(), PlMakeTag("HLIT"));
    EXPECT_TRUE(light.IsValid());
    EXPECT_EQ(light.GetKind(), HY_LIGHT_PARALLEL);
    const QvLight& r = *light.GetRecord();
    EXPECT_EQ(r.typeWord, 0u);
    EXPECT_EQ(r.position[2], -1.0f);
    EXPECT_EQ(r.position[3], 1.0f);
    EXPECT_EQ(r.diffuse[0], 1.0f);
    EXPECT_EQ(r.specular[3], 1.0f);
    EXPECT_EQ(r.range[0], 100.0f);
    EXPECT_EQ(r.range[1], 400.0f);
    EXPECT_EQ(light.GetNear(), 10.0f);
    EXPECT_EQ(light.GetFar(), 20.0f);
    EXPECT_EQ(light.GetIntensity(), 1.0f);

    // The record is eight words, 32 bytes. Building from it must report code 119 and still leave a
    // valid light with the default far range.
    const uint32_t data[8] = {0, sizeof data, 0};  // a record header: its length
    HyLight fromData(data, sizeof data);
    EXPECT_EQ(HyErrorLastReport().code, 119);
    EXPECT_TRUE(fromData.IsValid());
    EXPECT_EQ(fromData.GetRecord()->range[1], 400.0f);
}

// One light goes through all the rows, so a row also shows that its setter overwrites what the row
// before left: the specular 0.5 of kind 3 has to be 0 again for kind 4. For near 2 and far 4 the
// point kinds expect the squares 4 and 16, then the distances; the spot differs in its first two
// entries, -0.5 and 2.
TEST_F(LightTest, SettersBuildTheRecordOfTheirKind) {
    HyLight light;
    const QvVector p{1, 2, 3}, t{4, 5, 6};
    const float spec[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        void (*set)(HyLight&, const QvVector&, const QvVector&, const float*);
        int32_t kind;
        uint32_t type;
        float range[4];
        float specular0;
    } cases[] = {
        {[](HyLight& l, const QvVector&, const QvVector&, const float*) { l.SetAmbient(kRed); }, 0, 0, {0, 0, 0, 1}, 0},
        {[](HyLight& l, const QvVector& v, const QvVector&, const float*) { l.SetParallel(&v, kRed); }, 2, 1, {0, 0, 0, 1}, 0},
        {[](HyLight& l, const QvVector& v, const QvVector&, const float* s) { l.SetParallelSpecular(&v, kRed, s); }, 3, 1, {0, 0, 0, 1}, 0.5f},
        {[](HyLight& l, const QvVector& v, const QvVector&, const float*) { l.SetPoint(&v, kRed, 2, 4); }, 4, 2, {4, 16, 2, 4}, 0},
        {[](HyLight& l, const QvVector& v, const QvVector&, const float* s) { l.SetPointSpecular(&v, kRed, s, 2, 4); }, 5, 2, {4, 16, 2, 4}, 0.5f},
        {[](HyLight& l, const QvVector& v, const QvVector&, const float*) { l.SetPointRange(&v, kRed, 2, 4); }, 6, 18, {4, 16, 2, 4}, 0},
        {[](HyLight& l, const QvVector& v, const QvVector& w, const float*) { l.SetSpot(&v, &w, kRed, 2, 4, 7, 9); }, 7, 7, {-0.5f, 2, 2, 4}, 0},
    };
    for (const Case& c : cases) {
        c.set(light, p, t, spec);
        const QvLight& r = *light.GetRecord();
        EXPECT_EQ(light.GetKind(), c.kind);
        // Only the low byte is compared. Kind 6 gives 18, the point type 2 with bit 16 added.
        EXPECT_EQ(r.typeWord & 0xFFu, c.type) << c.kind;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.range[i], c.range[i]) << c.kind << " " << i;
        EXPECT_EQ(r.specular[0], c.specular0) << c.kind;
        EXPECT_EQ(r.diffuse[0], 1.0f);
        EXPECT_EQ(r.param, 1.0f);
        EXPECT_EQ(r.position[3], 1.0f);
        EXPECT_EQ(r.spotA, c.kind == 7 ? 7 : 0);
        EXPECT_EQ(r.spotDirection[1], c.kind == 7 ? 5.0f : 0.0f);
    }
}

TEST_F(LightTest, ColoursAndDistancesAreClamped) {
    HyLight light;
    light.SetColor(1.5f, -0.2f, 0.5f, 2.0f);
    float c[4];
    light.GetColor(c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[2], 0.5f);
    EXPECT_EQ(c[3], 1.0f);
    // A NaN must come out as 0, so a clamp whose comparisons let NaN fall through would fail here.
    light.SetSpecular(std::numeric_limits<float>::quiet_NaN(), 0.25f, 3.0f, -1.0f);
    light.GetSpecular(c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 0.25f);
    EXPECT_EQ(c[2], 1.0f);
    EXPECT_EQ(c[3], 0.0f);
    const float raw[4] = {2.0f, -1.0f, 0.0f, 1.0f};
    light.SetColorRaw(raw);
    light.GetColor(c);
    EXPECT_EQ(c[0], 2.0f);

    light.SetRange(5.0f, 8.0f);
    // The clamp has to act before the square is taken: -3 becomes 0 and the record holds 0, not 9.
    // Setting near leaves far at 8, squared to 64.
    light.SetNear(-3.0f);
    EXPECT_EQ(light.GetNear(), 0.0f);
    EXPECT_EQ(light.GetFar(), 8.0f);
    EXPECT_EQ(light.GetRecord()->range[0], 0.0f);
    EXPECT_EQ(light.GetRecord()->range[1], 64.0f);
}

// GetDirection flips the sign back, so code that reads position straight from the record of a
// parallel light has to allow for the negation.
TEST_F(LightTest, ADirectionIsStoredNegatedAndReadBackAsGiven) {
    HyLight light;
    const QvVector d{0, 0, 1};
    light.SetParallel(&d, kRed);
    EXPECT_EQ(light.GetRecord()->position[2], -1.0f);
    QvVector back;
    light.GetDirection(&back);
    EXPECT_EQ(back.z, 1.0f);
}

TEST_F(LightTest, LightDataOfEveryType) {
    HyLight light;
    QvLightData d{};
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    std::memcpy(d.lit.colour, colour, sizeof colour);
    d.lit.intensity = 3.0f;

    d.lit.point = {{1, 2, 3}, 5.0f, 9.0f};
    auto point = DataRecord(QV_LIGHTTYPE_POINT, d, 44);
    // The size given is that of the block alone, 44, not the 52 bytes of the whole record.
    ASSERT_EQ(light.SetFromData(point.data(), 44), 1);
    EXPECT_EQ(light.GetKind(), HY_LIGHT_POINT);
    EXPECT_EQ(light.GetFar(), 9.0f);
    EXPECT_EQ(light.GetIntensity(), 3.0f);
    EXPECT_EQ(light.GetRecord()->diffuse[1], 0.5f);

    // Parallel from a position toward a target.
    d.lit.target.position = {1, 1, 1};
    // The direction is target minus position, (0, 0, 3), and it is not normalised: z reads back as
    // 3, not 1.
    d.lit.target.target = {1, 1, 4};
    auto toward = DataRecord(QV_LIGHTTYPE_PARALLEL_TARGET, d, 64);
    ASSERT_EQ(light.SetFromData(toward.data(), 64), 1);
    QvVector dir;
    light.GetDirection(&dir);
    EXPECT_EQ(light.GetKind(), HY_LIGHT_PARALLEL);
    EXPECT_FLOAT_EQ(dir.z, 3.0f);

    // Order 4 ignores the third angle: (s2 c1, -s1, c2 c1) normalised.
    for (QvAngle third : {0, 0x1234}) {
        // 0x800 is 1/32 of a turn, 11.25 degrees, and 0x2000 is 1/8, 45 degrees. Both passes
        // expect about (0.694, -0.195, 0.694), whatever the third angle.
        d.lit.rot.order = 4;
        d.lit.rot.angles[0] = 0x800;
        d.lit.rot.angles[1] = 0x2000;
        d.lit.rot.angles[2] = third;
        auto rot = DataRecord(QV_LIGHTTYPE_PARALLEL_ROT, d, 68);
        ASSERT_EQ(light.SetFromData(rot.data(), 68), 1);
        light.GetDirection(&dir);
        const double a1 = 0x800 * 2 * M_PI / 65536, a2 = 0x2000 * 2 * M_PI / 65536;
        EXPECT_NEAR(dir.x, std::sin(a2) * std::cos(a1), 1e-4) << third;
        EXPECT_NEAR(dir.y, -std::sin(a1), 1e-4) << third;
        EXPECT_NEAR(dir.z, std::cos(a2) * std::cos(a1), 1e-4) << third;
    }

    // Type 8 changes nothing; unknown types and short blocks are refused.
    const QvLight before = *light.GetRecord();
    // Type 8 is accepted with 1 although it writes nothing, while the two refusals return 0. The
    // one memcmp at the end covers all three calls.
    auto none = DataRecord(QV_LIGHTTYPE_SPOT_ROT, d, 68);
    EXPECT_EQ(light.SetFromData(none.data(), 68), 1);
    // This block is longer than those accepted above, so the refusal must come from the type. The
    // spot below is the reverse: a known type whose 60 bytes are too few.
    auto unknown = DataRecord(64, d, 100);
    EXPECT_EQ(light.SetFromData(unknown.data(), 100), 0);
    auto shortSpot = DataRecord(QV_LIGHTTYPE_SPOT, d, 60);
    EXPECT_EQ(light.SetFromData(shortSpot.data(), 60), 0);
    EXPECT_EQ(std::memcmp(&before, light.GetRecord(), sizeof before), 0);
}

// Enabled reads the state cache and not the set, so these tests see what Load and UpdateEnables
// really switched, in ascending record order.
class LightSetTest : public LightTest {
protected:
    void SetUp() override {
        LightTest::SetUp();
        m_set.Reset();
    }
    static std::vector<int32_t> Enabled() {
        std::vector<int32_t> on;
        for (int32_t r = 1; r < HY_GL_STATE_LIGHTS; ++r) {  // record 0 is never applied
            if (HyGLStateLightEnabled(r) == 1) on.push_back(r);
        }
        return on;
    }
    HyLightSet m_set;
};

TEST_F(LightSetTest, AResetSetLoadsNothing) {
    EXPECT_EQ(m_set.enableMask, 0x3FFu);
    // Record 5 is switched on beforehand to show that loading an empty set also turns off what was
    // on.
    HyGLStateEnableLight(5, 1);
    m_set.Load(nullptr, 0xFFFFFFFFu);
    EXPECT_TRUE(Enabled().empty());
}

TEST_F(LightSetTest, AmbientGoesToRecordOneAndTheFirstParallelToThree) {
    HyLight ambient, parallel;
    ambient.SetAmbient(kRed);
    const QvVector d{0, -1, 0};
    parallel.SetParallel(&d, kRed);
    m_set.SetAmbientLight(&ambient);
    m_set.SetLight(0, &parallel);
    // Slots are given out once the lights are in place and before Load, since the numbers depend
    // on the kinds present.
    m_set.AssignSlots();
    m_set.Load(nullptr, 0xFFFFFFFFu);
    EXPECT_EQ(Enabled(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(HyGLStateGetLights()[3].position[1], 1.0f);
    EXPECT_EQ(HyGLStateGetLights()[3].specular[0], 0.0f);  // the fixed specular of kind 2
    EXPECT_EQ(HyGLStateGetLights()[1].typeWord & 0xFFu, 0u);
}

// A light of the ambient kind in an ordinary place gets slot 0 and uses up no number, so the spot
// after it gets 4 and not 5.
TEST_F(LightSetTest, NumberingSkipsUnpositionedLightsAndMaskBitsSwitchOff) {
    HyLight first, ambientKind, second;
    const QvVector p{0, 0, 0};
    first.SetPoint(&p, kRed, 1, 2);
    ambientKind.SetAmbient(kRed);
    second.SetSpot(&p, &p, kRed, 1, 2, 0, 0);
    m_set.SetLight(0, &first);
    m_set.SetLight(1, &ambientKind);
    m_set.SetLight(2, &second);
    m_set.AssignSlots();
    EXPECT_EQ(m_set.slots[0], 3);
    EXPECT_EQ(m_set.slots[1], 0);
    EXPECT_EQ(m_set.slots[2], 4);

    // Mask bit, light index and record number differ: light 0 answers to bit 2 and sits in record
    // 3. Clearing that bit leaves just record 4 on, and UpdateEnables brings 3 back without
    // another Load.
    m_set.Load(nullptr, ~4u);  // bit 2: light 0
    EXPECT_EQ(Enabled(), (std::vector<int32_t>{4}));
    m_set.UpdateEnables(0xFFFFFFFFu);
    EXPECT_EQ(Enabled(), (std::vector<int32_t>{3, 4}));
    HyLightDisableAll();
    EXPECT_TRUE(Enabled().empty());
}

}  // namespace
