// Track evaluation at a frame: looping folds, held ends, the three segment
// kinds and unsupported ones, integer truncation, colour channels and the
// cell track's rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_stream.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "graphics/sprite/data/hy_spr_track.h"
#include "tests/game/sprite/spr_test_scene.h"

namespace {

// The runtime scope is a member, so it is built before SetUp and lives until the test object is
// destroyed. A failed ASSERT in SetUp makes gtest skip the test body, so no track is read without
// a working runtime.
class HySprTrackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    LckRuntimeScope m_runtime;
};

// Sends the description through its serialised bytes, so the tests exercise Read as well as
// Evaluate. The ASSERT in here only returns from this helper: the calling test is marked failed
// but carries on with its next statement.
template <typename Track>
void LoadTrack(Track* track, const SprTrackDesc& desc) {
    const std::vector<uint8_t> bytes = SprTrackBytes(desc);
    HySprBufferStream stream(int32_t(bytes.size()), false);
    std::memcpy(stream.GetBuffer(), bytes.data(), bytes.size());
    ASSERT_TRUE(track->Read(&stream));
}

// The keys are taken by value and then moved, so passing ramp.keys on to a second track copies
// them and leaves ramp usable.
SprTrackDesc Keys(std::vector<SprKeyDesc> keys, uint8_t loop = 0) {
    SprTrackDesc t;
    t.loop = loop;
    t.keys = std::move(keys);
    return t;
}

TEST_F(HySprTrackTest, FloatAndIntegerValuesAtFrames) {
    const SprTrackDesc ramp = Keys({SprFloatKey(0, 0.0f), SprFloatKey(10, 10.0f)});
    const SprTrackDesc loop = Keys(ramp.keys, 1);
    // The only key sits at frame 5 and has the Hermite kind 3 but no following key to form a
    // segment, so its value 7 must come back both before it (-3) and after it (300).
    const SprTrackDesc single = Keys({SprFloatKey(5, 7.0f, 3)});
    // Kind 2 is the step: frame 19 is nine tenths of the way to the second key and still reads 1,
    // where a linear segment would give 1.9.
    const SprTrackDesc held = Keys({SprFloatKey(10, 1.0f, 2), SprFloatKey(20, 2.0f)});
    // Hermite 0 -> 10 over 10 frames, slopes 2 and 0: at t = 0.5,
    // 0 + 0.5 (20 + 0.5 ((30 - 40) + 0.5 (-20 + 20))) = 7.5.
    const SprTrackDesc hermite = Keys({SprFloatKey(0, 0.0f, 3, 2.0f, 0.0f), SprFloatKey(10, 10.0f)});
    // Kind 7 at key 0 passes the search on to the segment from key 1.
    const SprTrackDesc unknown = Keys({SprFloatKey(0, 0.0f, 7), SprFloatKey(10, 10.0f), SprFloatKey(20, 30.0f)});
    // Both keys are at frame 10, so the loop has a length of 10 - 10 = 0 and there is nothing to
    // fold by. Frame 25 has to fall through to the last key's value, 2.
    const SprTrackDesc shared = Keys({SprFloatKey(10, 1.0f), SprFloatKey(10, 2.0f)}, 1);
    const struct {
        const char* what;
        const SprTrackDesc* track;
        float frame;
        float want;
    } cases[] = {
        {"linear half-way", &ramp, 5.0f, 5.0f},
        {"looping 0..10 at 25.5 folds to 5.5", &loop, 25.5f, 5.5f},
        {"looping at the last key gives its value", &loop, 10.0f, 10.0f},
        {"not looping past the end holds", &ramp, 25.5f, 10.0f},
        {"a single key at any frame", &single, -3.0f, 7.0f},
        {"a single key later", &single, 300.0f, 7.0f},
        {"before the first key", &held, 2.0f, 1.0f},
        {"step holds the segment's start", &held, 19.0f, 1.0f},
        {"after the last key", &held, 21.0f, 2.0f},
        {"Hermite by hand", &hermite, 5.0f, 7.5f},
        {"unknown kind continues the search", &unknown, 15.0f, 20.0f},
        {"shared first and last frame: no fold", &shared, 25.0f, 2.0f},
    };
    for (const auto& c : cases) {
        HySprFloatTrack track;
        LoadTrack(&track, *c.track);
        // No case expects -99, so an Evaluate that returns true without writing its result is
        // caught.
        float out = -99.0f;
        EXPECT_TRUE(track.Evaluate(&out, c.frame)) << c.what;
        EXPECT_NEAR(out, c.want, 1e-4f) << c.what;
    }

    HySprIntTrack steps;
    LoadTrack(&steps, Keys({SprIntKey(0, 0), SprIntKey(4, 3)}));
    // The ramp from 0 to 3 over 4 frames gives 0, 0.75, 1.5, 2.25 and 3, then holds. Cut to
    // integers that is 0, 0, 1, 2, 3, 3; rounding would already give 1 at frame 1.
    const int32_t want[] = {0, 0, 1, 2, 3, 3};
    for (int frame = 0; frame < 6; ++frame) {
        int32_t out = -1;
        EXPECT_TRUE(steps.Evaluate(&out, float(frame)));
        EXPECT_EQ(out, want[frame]) << "frame " << frame;
    }
    // A track that was never read has no keys: Evaluate reports false and must leave the caller's
    // value as it was.
    HySprFloatTrack empty;
    float untouched = 4.0f;
    EXPECT_FALSE(empty.Evaluate(&untouched, 1.0f));
    EXPECT_EQ(untouched, 4.0f);
}

TEST_F(HySprTrackTest, ColourChannelsAndTheSkippedHermiteKind) {
    HySprColorTrack track;
    LoadTrack(&track, Keys({SprColourKey(0, {0, 0, 0, 0}, 3), SprColourKey(10, {100, 200, 50, 255}),
                            SprColourKey(20, {200, 0, 150, 255})}));
    uint8_t out[4];
    ASSERT_TRUE(track.Evaluate(out, 15.0f));
    // Frame 15 is half-way through 10..20: red (100 + 200) / 2 = 150, green (200 + 0) / 2 = 100,
    // blue (50 + 150) / 2 = 100.
    EXPECT_EQ(out[0], 150);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 100);
    EXPECT_EQ(out[3], 255);
    // Kind 3 in colour tracks: the search goes on to the segment 10..20, read
    // before its start (extrapolated, each channel clamped into its byte).
    ASSERT_TRUE(track.Evaluate(out, 5.0f));
    // Frame 5 in the segment 10..20 is t = -0.5. Red is 100 - 0.5 * 100 = 50, green is 200 + 0.5 *
    // 200 = 300, clamped to 255, and blue is 50 - 0.5 * 100 = 0.
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 0);
}

TEST_F(HySprTrackTest, CellTrackPicksAndInterpolatesRectangles) {
    const std::vector<uint8_t> texBlock = SprWriteTexList(SprTestTextures());
    HySprTexList list;
    ASSERT_TRUE(list.Load(texBlock.data(), uint32_t(texBlock.size())));
    SprImageDesc imageDesc = SprTestImage(1, 1, 1, -1, -1);
    imageDesc.cellRefs = {{7, 1}, {7, 2}, {9, 1}, {9, 5}};
    const std::vector<uint8_t> imageBytes = SprImageBytes(imageDesc);
    HySprBufferStream stream(int32_t(imageBytes.size()), false);
    std::memcpy(stream.GetBuffer(), imageBytes.data(), imageBytes.size());
    HySprImage image;
    ASSERT_TRUE(image.Read(&stream));

    HySprIntTrack linear;
    // The key values are positions in cellRefs, not cell numbers. The third key has the step kind,
    // so frames from 20 up to 30 stay on reference 1.
    LoadTrack(&linear, Keys({SprIntKey(0, 0), SprIntKey(10, 2), SprIntKey(20, 1, 2), SprIntKey(30, 3)}));
    // At frame 12, t is 0.2 between reference 2 (0, 0.5, 1, 1) and reference 1 (0.5, 0, 1, 0.5),
    // which gives (0.1, 0.4, 1, 0.9). The rectangle is blended, while the texture stays that of
    // the segment's starting key.
    const struct {
        float frame;
        int32_t texture;
        float rect[4];
    } cases[] = {
        {-1.0f, 0, {0.0f, 0.0f, 0.5f, 0.5f}},     // before the first key: its cell
        {5.0f, 0, {0.0f, 0.25f, 0.75f, 0.75f}},   // half-way to texture 9's cell, texture of key 0
        {12.0f, 1, {0.1f, 0.4f, 1.0f, 0.9f}},     // linear from reference 2 towards 1
        {25.0f, 0, {0.5f, 0.0f, 1.0f, 0.5f}},     // step: reference 1's cell
        {35.0f, -1, {0.0f, 0.5f, 1.0f, 1.0f}},    // reference 3 names no cell: unresolved, rectangle kept
    };
    for (const auto& c : cases) {
        int32_t texture = 99;
        // This starting rectangle is what the frame 35 case expects back, because an unresolved
        // reference sets the texture to -1 and leaves the rectangle alone.
        float rect[4] = {0.0f, 0.5f, 1.0f, 1.0f};
        ASSERT_TRUE(linear.EvaluateCell(&texture, rect, c.frame, &image.cellRefs, &list)) << c.frame;
        EXPECT_EQ(texture, c.texture) << c.frame;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(rect[k], c.rect[k], 1e-5f) << c.frame << " " << k;
    }
    int32_t texture = 5;
    float rect[4] = {};
    HySprIntTrack outside;
    // Position 9 is beyond the four references. The call still succeeds, and the texture changes
    // from 5 to -1 to show that nothing was resolved.
    LoadTrack(&outside, Keys({SprIntKey(0, 9)}));
    ASSERT_TRUE(outside.EvaluateCell(&texture, rect, 0.0f, &image.cellRefs, &list));
    EXPECT_EQ(texture, -1) << "a key outside the reference list";
}

}  // namespace
