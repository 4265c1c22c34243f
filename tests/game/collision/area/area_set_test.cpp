// Screen area sets: the crossing test, point in polygon, the layer rule,
// relocation and the checks of corrupted sets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/collision/area/area_shape.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/area_set_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The four bytes from at must lie inside b; nothing here checks that. The word is written in the
// machine's own byte order.
void Put32(Bytes& b, uint32_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

TEST(Area2D, SegmentsCrossOnlyWhenProperlyCrossing) {
    struct Case {
        const char* what;
        SAreaPoint p, q, e1, e2;
        bool cross;
    } cases[] = {
        {"proper crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, true},
        {"end point on the other segment", {0, 0}, {10, 0}, {5, 0}, {5, 5}, false},
        {"touching at end points", {0, 0}, {10, 0}, {10, 0}, {10, 5}, false},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"lines cross beyond the segment", {0, 0}, {10, 0}, {12, -5}, {12, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cross, Area2D::SegmentsCross(c.p, c.q, c.e1, c.e2)) << c.what;
        // The array overload takes a segment as x, y, x, y and must agree with the point overload
        // on every row.
        const float a[4] = {c.p.x, c.p.y, c.q.x, c.q.y}, b[4] = {c.e1.x, c.e1.y, c.e2.x, c.e2.y};
        EXPECT_EQ(c.cross, Area2D::SegmentsCross(a, b)) << c.what;
    }
    EXPECT_FLOAT_EQ(5.0f, Area2D::Distance({1, 1}, {4, 5}));
}

// Relocated copies of written sets, kept alive for the test.
struct Sets {
    // Prepare works on the bytes in place, so a block must outlive the sets made from it. Growing
    // the outer vector moves the inner ones without moving their bytes, so sets returned earlier
    // stay valid.
    std::vector<Bytes> blocks;
    // The result is null when Prepare refuses the set, so callers assert on it before use.
    const SAreaSet* Make(const std::vector<AreaWriterPolygon>& polygons) {
        blocks.push_back(WriteAreaSet(polygons));
        Bytes& b = blocks.back();
        return AreaSet::Prepare(b.data(), uint32_t(b.size()));
    }
};

TEST(AreaSetTest, HighestLayerWinsEarliestAmongEquals) {
    Sets sets;
    AreaWriterPolygon diamond;
    diamond.identifier = 7;
    // The vertex (420, 310) is level with the diamond's middle, so the two diamond rows below
    // differ in whether the probe meets a vertex.
    diamond.vertices = {{410, 300}, {420, 310}, {410, 320}, {400, 310}};
    // The rectangle arguments are identifier, layer, then the two corners. Point (190, 190) lies
    // in the first three, and layer 1 beats the two on layer 0, giving 3. Point (460, 160) lies in
    // 4 and 5, and layer 5 beats layer 2 although it comes first.
    const SAreaSet* set = sets.Make({
        AreaRectangle(1, 0, 100, 100, 200, 200),
        AreaRectangle(2, 0, 150, 150, 250, 250),
        AreaRectangle(3, 1, 180, 180, 220, 220),
        AreaRectangle(4, 5, 400, 100, 500, 200),
        AreaRectangle(5, 2, 450, 150, 550, 250),
        diamond,
    });
    ASSERT_NE(set, nullptr);
    struct Case {
        const char* what;
        float x, y;
        int answer;
        int32_t identifier;
    } cases[] = {
        {"only the first", 120, 120, 1, 1},
        {"equal layers: the earlier", 170, 170, 1, 1},
        {"a later, higher layer", 190, 190, 1, 3},
        {"only the second", 240, 240, 1, 2},
        {"an earlier higher layer beats a later lower one", 460, 160, 1, 4},
        {"only the lower one", 530, 230, 1, 5},
        {"between the polygons", 300, 120, 0, -1},
        {"outside the set's circle", 2000, 2000, 0, -1},
        {"probe through a vertex counts no crossing", 410, 310, 0, -1},
        {"probe clear of the vertices", 410, 305, 1, 7},
    };
    for (const Case& c : cases) {
        // Starting from -1 lets the rows without a hit pass whether the identifier is left alone
        // or set to -1.
        int32_t id = -1;
        EXPECT_EQ(c.answer, AreaSet::Test(set, c.x, c.y, &id)) << c.what;
        EXPECT_EQ(c.identifier, id) << c.what;
    }
    // The identifier output is optional.
    EXPECT_EQ(1, AreaSet::Test(set, 120, 120, nullptr));
}

TEST(AreaSetTest, OnlyADistanceAboveTheRadiusRejects) {
    Sets sets;
    // The probe runs from the point to the right of the polygon's circle,
    // (11, 0); the apex reaches past the circle.
    AreaWriterPolygon tall;
    tall.identifier = 9;
    tall.vertices = {{-5, 5}, {5, 5}, {0, 15}};
    // Centre and radius are set by hand to make the circle smaller than the triangle, whose apex
    // is 15 from the centre. At height 10 the triangle spans x from -2.5 to 2.5, so both points
    // tested are inside it and only the circle check can tell them apart.
    tall.centre = {0, 0};
    tall.radius = 10.0f;
    // This polygon has no vertices, yet its circle covers both points and its layer is the higher
    // one. If it ever counted as containing a point, the answer would be 8 instead of 9.
    AreaWriterPolygon none;
    none.identifier = 8;
    none.layer = 3;
    none.radius = 100.0f;
    const SAreaSet* set = sets.Make({tall, none});
    ASSERT_NE(set, nullptr);
    int32_t id = 0;
    EXPECT_EQ(1, AreaSet::Test(set, 0.0f, 10.0f, &id)) << "on the circle";
    EXPECT_EQ(9, id);
    EXPECT_EQ(0, AreaSet::Test(set, 0.0f, 10.01f, &id)) << "inside the triangle, outside its circle";
    EXPECT_EQ(0, AreaSet::PolygonContains(AreaSet::GetPolygon(set, 1), {0, 0}));
    // A set without polygons is valid: it is prepared like any other and contains no point.
    const SAreaSet* empty = sets.Make({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(0, AreaSet::Test(empty, 0.0f, 0.0f, &id));
}

// Relocate answers 1 when it did the work and 0 when the set was already relocated. Whole blocks
// are compared, so a change to any byte by the second call, or by Prepare after it, shows up.
TEST(AreaSetTest, ASecondRelocationChangesNothing) {
    Bytes b = WriteAreaSet({AreaRectangle(1, 0, 0, 0, 10, 10)});
    const uint32_t size = uint32_t(b.size());
    EXPECT_EQ(1, AreaSet::Relocate(b.data(), size));
    const Bytes once = b;
    EXPECT_EQ(0, AreaSet::Relocate(b.data(), size));
    EXPECT_EQ(once, b);
    const SAreaSet* set = AreaSet::Prepare(b.data(), size);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(once, b);
    EXPECT_EQ(1, AreaSet::Test(set, 5, 5, nullptr));
}

TEST(AreaSetTest, EachCorruptedFieldIsRefusedAndChangesNothing) {
    AreaSetLayout layout;
    const Bytes good = WriteAreaSet(
        {AreaRectangle(1, 0, 0, 0, 10, 10), AreaRectangle(2, 1, 5, 5, 20, 20)}, &layout);
    const uint32_t size = uint32_t(good.size());
    // Word 36 refers to the second polygon. The relocation table starts with its count, followed
    // by the offsets of the words to relocate.
    const uint32_t table = layout.relocTable, second = layout.polygons[1];
    struct Case {
        const char* what;
        // The word at this offset is overwritten with value, and size is what Init is told. Some
        // rows sit just at a limit: size - 16 starts inside the set but leaves only 16 bytes for
        // the polygon, and a relocated word at size - 2 would run two bytes past the end.
        uint32_t at, value;
        uint32_t size;
    } cases[] = {
        {"shorter than the header", 0, 0, 28},
        {"polygon table past the end", 4, 0x10000000u, size},
        {"polygon outside the set", 36, size - 16, size},
        {"polygon not aligned", 36, second + 2, size},
        {"null polygon", 36, 0, size},
        {"vertices past the end", second + 12, 1000, size},
        {"relocation table outside", 24, size, size},
        {"relocation count past the end", table, 1000, size},
        {"relocated word outside", table + 4, size - 2, size},
        {"relocated word refers outside", 32, size + 4, size},
        {"word relocated twice", table + 8, 32, size},
        {"polygon word left out of the table", table, 1, size},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        Put32(b, c.at, c.value);
        // Taken after the corruption, because a refused set must keep the bytes it was handed,
        // including the bad word. A set relocated halfway before the refusal would differ here.
        const Bytes before = b;
        DebugCapture capture;
        CAreaShape holder;
        EXPECT_EQ(0, CAreaShape::Init(&holder, b.data(), c.size)) << c.what;
        EXPECT_EQ(nullptr, holder.GetSet()) << c.what;
        EXPECT_TRUE(capture.Contains("AreaSet: ")) << c.what;
        // Both rectangles of the good set contain (6, 6), so an answer of 0 can only come from the
        // refusal. Draw must likewise cope with a holder that has no set.
        const SAreaPoint p = {6, 6};
        EXPECT_EQ(0, holder.Test(&p, nullptr)) << c.what;
        holder.Draw();
        EXPECT_EQ(before, b) << c.what << ": a refused set is left as it was";
    }
}

TEST(AreaShapeTest, HolderAnswersOverItsSet) {
    Bytes b = WriteAreaSet({AreaRectangle(11, 0, 0, 0, 10, 10)});
    CAreaShape holder;
    const SAreaPoint in = {5, 5}, out = {15, 5};
    int32_t id = 0;
    // A holder that was never given a set answers 0 instead of failing.
    EXPECT_EQ(0, holder.Test(&in, &id));
    ASSERT_EQ(1, CAreaShape::Init(&holder, b.data(), uint32_t(b.size())));
    EXPECT_EQ(1, holder.Test(&in, &id));
    EXPECT_EQ(11, id);
    EXPECT_EQ(0, holder.Test(&out, &id));
    // Both holders now work on the same bytes, so b has to outlive the two of them.
    CAreaShape second;
    EXPECT_EQ(1, CAreaShape::Init(&second, b.data(), uint32_t(b.size())))
        << "a set already relocated is taken as it is";
    EXPECT_EQ(1, second.Test(&in, nullptr));
}

}  // namespace
