/*
 * Checks the QvLight record, a plain block of words that builders fill and accessors read or
 * change in place. The tests compare whole groups of words after each operation, which also
 * catches writes to neighbouring words. Two stored forms matter throughout: directions are kept
 * negated in the position words, and the range words hold the squared distances next to the plain
 * ones.
 */
#include "graphics/lib/view/qv_light.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copying into a vector lets one EXPECT_EQ compare a whole group and print all its values on
// failure.
std::vector<float> Words(const float* p, int n) { return std::vector<float>(p, p + n); }
std::vector<float> Words(const QvVector4& v) { return {v.x, v.y, v.z, v.w}; }
using V = std::vector<float>;

TEST(QvLight, TypeCodesMapBothWaysAndKeepHighBits) {
    const struct {
        int32_t code;
        uint32_t type;
    } cases[] = {{1, 5}, {2, 6}, {3, 1}, {4, 2}, {7, 18}, {9, 3}, {10, 4}, {11, 7}};
    QvLight light{};
    // The type takes the low byte and the upper bits must survive: code 7 stores 18, which gives
    // 0xABCDEF12.
    light.typeWord = 0xABCDEF00u;
    for (const auto& c : cases) {
        qvLightSetType(&light, c.code);
        EXPECT_EQ(light.typeWord, 0xABCDEF00u | c.type) << c.code;
        EXPECT_EQ(qvLightGetType(&light), c.code) << c.code;
    }
    // Codes without a mapping clear the low byte and read back as 0. The first pass starts from
    // the type left by code 11, so it shows that an old type is really removed.
    for (int32_t other : {0, 5, 6, 8, 12, -1}) {
        qvLightSetType(&light, other);
        EXPECT_EQ(light.typeWord, 0xABCDEF00u) << other;
        EXPECT_EQ(qvLightGetType(&light), 0) << other;
    }
}

TEST(QvLight, RangeAndDistances) {
    QvLight light{};
    qvLightSetRange(&light, 1.0f, 10.0f);
    qvLightSetInner(&light, 2.0f);
    // The words are inner squared, outer squared, inner, outer. Changing inner from 1 to 2 must
    // also change its square to 4 and leave the outer pair alone.
    EXPECT_EQ(Words(light.range, 4), (V{4.0f, 100.0f, 2.0f, 10.0f}));
    qvLightSetOuter(&light, 3.0f);
    EXPECT_EQ(Words(light.range, 4), (V{4.0f, 9.0f, 2.0f, 3.0f}));
    EXPECT_EQ(qvLightGetInner(&light), 2.0f);
    EXPECT_EQ(qvLightGetOuter(&light), 3.0f);
}

TEST(QvLight, DirectionalBuilderStoresTheNegatedDirection) {
    const QvLight light =
        qvLightMakeDirectional(0.0f, -1.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f);
    EXPECT_EQ(light.typeWord, QV_LIGHT_DIRECTIONAL);
    // Negating 0 gives -0, which compares equal to 0, so the zero components pass.
    EXPECT_EQ(Words(light.position, 4), (V{0.0f, 1.0f, 0.0f, 1.0f}));
    QvVector4 dir;
    // The getter negates again, so the caller gets back the direction it passed in.
    qvLightGetDirection(&dir, &light);
    EXPECT_EQ(Words(dir), (V{0.0f, -1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Words(light.diffuse, 4), (V{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Words(light.specular, 4), (V{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(light.param, 0.0f);
    EXPECT_EQ(Words(light.range, 4), (V{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Words(light.spotDirection, 4), (V{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(QvLight, OtherBuilders) {
    const QvLight amb = qvLightMakeAmbient(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(amb.typeWord, QV_LIGHT_AMBIENT);
    EXPECT_EQ(Words(amb.diffuse, 4), (V{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Words(amb.position, 4), (V{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Words(amb.specular, 4), (V{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Words(amb.range, 4), (V{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(amb.spotA, 0);

    const QvLight dir = qvLightMakeAmbientDir(1.0f, 2.0f, 3.0f, 0.5f, 0.6f, 0.7f);
    EXPECT_EQ(dir.typeWord, QV_LIGHT_AMBIENT);
    EXPECT_EQ(Words(dir.position, 4), (V{-1.0f, -2.0f, -3.0f, 1.0f}));
    // This builder takes no alpha, so the fourth word is 1.
    EXPECT_EQ(Words(dir.diffuse, 4), (V{0.5f, 0.6f, 0.7f, 1.0f}));

    const QvLight pt = qvLightMakePoint(1.0f, 2.0f, 3.0f, 2.0f, 5.0f, 1, 1, 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(pt.typeWord, QV_LIGHT_POINT);
    EXPECT_EQ(Words(pt.position, 4), (V{1.0f, 2.0f, 3.0f, 1.0f}));
    // The squares come first: 2 x 2 = 4 and 5 x 5 = 25, then the distances themselves.
    EXPECT_EQ(Words(pt.range, 4), (V{4.0f, 25.0f, 2.0f, 5.0f}));
    EXPECT_EQ(Words(pt.specular, 4), (V{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(QvLight, AccessorsWriteTheirWordsOnly) {
    QvLight light;
    // A non-zero pattern makes a stray write visible in the words that no setter here should
    // touch.
    std::memset(&light, 0x5A, sizeof light);
    QvLight before = light;
    const QvVector v = {1.0f, 2.0f, 3.0f};
    const QvVector4 colour = {0.1f, 0.2f, 0.3f, 0.4f};
    QvVector4 out;

    qvLightSetPosition(&light, &v);
    qvLightGetPosition(&out, &light);
    // The input has three components; the fourth reads back as 1.
    EXPECT_EQ(Words(out), (V{1.0f, 2.0f, 3.0f, 1.0f}));
    qvLightSetSpotDirection(&light, &v);
    qvLightGetSpotDirection(&out, &light);
    EXPECT_EQ(Words(out), (V{1.0f, 2.0f, 3.0f, 1.0f}));
    qvLightSetColor(&light, &colour);
    qvLightGetColor(&out, &light);
    EXPECT_EQ(Words(out), Words(colour));
    qvLightSetSpecular(&light, &colour);
    qvLightGetSpecular(&out, &light);
    EXPECT_EQ(Words(out), Words(colour));
    qvLightSetParam(&light, 1.5f);
    EXPECT_EQ(qvLightGetParam(&light), 1.5f);
    qvLightSetSpotA(&light, -7);
    qvLightSetSpotB(&light, 9);
    EXPECT_EQ(qvLightGetSpotA(&light), -7);
    EXPECT_EQ(qvLightGetSpotB(&light), 9);
    // Word 0 and the range words were not touched.
    EXPECT_EQ(light.typeWord, before.typeWord);
    EXPECT_EQ(std::memcmp(light.range, before.range, sizeof light.range), 0);

    // Direction and position share the same words, so this replaces the position set earlier, with
    // the signs turned.
    qvLightSetDirection(&light, &v);
    EXPECT_EQ(Words(light.position, 4), (V{-1.0f, -2.0f, -3.0f, 1.0f}));
}

TEST(QvLight, CopyAndClear) {
    QvLight src = qvLightMakePoint(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
    // Setting the upper bits checks that the copy takes the entire type word and not just the type
    // byte.
    src.typeWord |= 0x12345600u;
    QvLight dst;
    std::memset(&dst, 0xFF, sizeof dst);
    EXPECT_EQ(qvLightCopy(&dst, &src), 1);
    EXPECT_EQ(std::memcmp(&dst, &src, sizeof dst), 0);
    // A null source clears the destination and still reports 1.
    EXPECT_EQ(qvLightCopy(&dst, nullptr), 1);
    const QvLight zero{};
    EXPECT_EQ(std::memcmp(&dst, &zero, sizeof dst), 0);
    qvLightClear(&src);
    EXPECT_EQ(std::memcmp(&src, &zero, sizeof src), 0);
}

}  // namespace
