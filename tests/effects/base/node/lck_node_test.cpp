// The scene-node base: defaults, colour operations and the default answers
// of the operations a subclass does not override.
#include "effects/base/node/lck_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Overrides SetResource alone, so each other call in these tests reaches the base's own answer.
class PlainNode : public LckNode {
public:
    int32_t SetResource(LckElement*) override { return 1; }
};

void ExpectIdentity(const LckMatrix& m) {
    // The diagonal of a 4 by 4 array sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
}

// Writes a value that no identity element has, so a query that leaves its output alone cannot pass
// for one that stores the identity.
void Garbage(LckMatrix* m) {
    for (float& f : m->m) f = 7.0f;
}

TEST(LckNodeTest, DefaultsAndDefaultAnswers) {
    PlainNode node;
    const uint32_t tag = node.GetTag();
    // The tag is compared as four bytes in memory order. The length is given because no terminator
    // follows them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), "SPSB");
    EXPECT_EQ(node.GetFlags(), 0);
    ExpectIdentity(node.matrix);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node.colour[i], 0.0f);
        EXPECT_EQ(node.colour2[i], 0.0f);
    }
    EXPECT_EQ(node.blendMode, 3);
    EXPECT_EQ(node.owner, 0u);
    EXPECT_EQ(node.renderClass, 1);
    EXPECT_EQ(node.renderFlags, 0u);
    EXPECT_EQ(node.drawOrder, 0);

    // Distance, depth and texture index answer -1, since 0 could be a real value there; frames and
    // counts answer 0.
    EXPECT_EQ(node.GetCameraDistance(nullptr), -1.0f);
    EXPECT_EQ(node.GetViewDepth(nullptr), -1.0f);
    EXPECT_EQ(node.GetTextureIndex(), -1);
    EXPECT_EQ(node.GetTexture(), nullptr);
    EXPECT_EQ(node.GetChannelFrame(2), 0.0f);
    EXPECT_EQ(node.GetFrameCount(), 0.0f);
    EXPECT_EQ(node.ResetTexOffsets(), 0);
    EXPECT_EQ(node.AllocInstances(2, &node.matrix), 0);

    LckMatrix out;
    Garbage(&out);
    // This query returns 1 without writing, so a caller cannot take 1 as proof that out was filled
    // and should initialise it first.
    EXPECT_EQ(node.GetNodePositionMatrix(&out, 1, 2), 1);
    EXPECT_EQ(out.m[5], 7.0f);  // left untouched
}

// These queries return 0 but still store the identity, so the output is usable even if the result
// is ignored. The garbage in base would show if a Mul variant multiplied it in.
TEST(LckNodeTest, NodeMatrixQueriesLeaveTheIdentity) {
    PlainNode node;
    LckMatrix base;
    Garbage(&base);
    LckMatrix out;
    Garbage(&out);
    EXPECT_EQ(node.GetNamedNodeMatrix(&out, "Hips"), 0);
    ExpectIdentity(out);
    Garbage(&out);
    EXPECT_EQ(node.GetNamedNodeMatrixMul(&out, &base, "Hips"), 0);
    ExpectIdentity(out);
    Garbage(&out);
    EXPECT_EQ(node.GetNodeMatrix(&out, 3), 0);
    ExpectIdentity(out);
    Garbage(&out);
    EXPECT_EQ(node.GetNodeMatrixMul(&out, &base, 3), 0);
    ExpectIdentity(out);
}

TEST(LckNodeTest, ColourOperationsByMode) {
    const float start[4] = {0.5f, 0.25f, 1.0f, 2.0f};
    const float value[4] = {2.0f, 0.5f, 0.25f, 3.0f};
    struct Case {
        int32_t mode;
        float expected[4];
    };
    // The stored colour is the left operand: mode 2 gives 0.5 - 2 = -1.5. The fourth component is
    // treated like the rest, 2 * 3 = 6 in mode 0. The inputs are binary fractions, so the results
    // are exact and can be compared with ==.
    const Case cases[] = {
        {0, {1.0f, 0.125f, 0.25f, 6.0f}},   // multiply
        {1, {2.5f, 0.75f, 1.25f, 5.0f}},    // add
        {2, {-1.5f, -0.25f, 0.75f, -1.0f}}, // subtract, no clamping
        {3, {2.0f, 0.5f, 0.25f, 3.0f}},     // replace
        {4, {0.5f, 0.25f, 1.0f, 2.0f}},     // unchanged
        {-1, {0.5f, 0.25f, 1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        // Each mode gets a fresh node, because an operation builds on the colour already stored.
        PlainNode node;
        std::memcpy(node.colour, start, sizeof start);
        std::memcpy(node.colour2, start, sizeof start);
        node.OpColor(c.mode, value);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(node.colour[i], c.expected[i]) << "mode " << c.mode << " component " << i;
            EXPECT_EQ(node.colour2[i], start[i]) << "colour B stays";
        }
        // Here only colour2 is filled and colour keeps its zeros, so a write to the wrong one is
        // noticed.
        PlainNode second;
        std::memcpy(second.colour2, start, sizeof start);
        second.OpColor2(c.mode, value);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(second.colour2[i], c.expected[i]) << "mode " << c.mode;
            EXPECT_EQ(second.colour[i], 0.0f);
        }
    }
    PlainNode node;
    const float half[4] = {0.5f, 0.5f, 0.5f, 2.0f};
    node.OpColor(3, half);
    EXPECT_EQ(std::memcmp(node.colour, half, sizeof half), 0);
}

TEST(LckNodeTest, DistanceSquaredIsSummedInDouble) {
    PlainNode node;
    node.matrix.m[12] = 4097.0f;  // 4097^2 needs 25 bits: a float sum would round it
    node.matrix.m[13] = 3.0f;
    node.matrix.m[14] = -4.0f;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(node.GetDistanceSq(origin), 16785409.0 + 25.0);
    // A point at the same x cancels the large term and leaves 3 * 3 + 4 * 4 = 25.
    const float point[3] = {4097.0f, 0.0f, 0.0f};
    EXPECT_EQ(node.GetDistanceSq(point), 25.0);
}

}  // namespace
