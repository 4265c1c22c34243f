// Shapes (no GL): what each operation queues (kinds, point counts, strips),
// refusals, counts too large for the frame, colours restored and matrix
// pushes balanced.
#include "graphics/objects/shape/hy_shape.h"

#include <cstring>
#include <string>

#include "graphics/objects/render_attr/hy_render_attr.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"

namespace {

// The defaulted comparison checks the three fields together, so a whole list of queued commands
// can be matched with one EXPECT_EQ.
struct Queued {
    int32_t type, count, group;
    bool operator==(const Queued&) const = default;
};

class ShapeTest : public HeadlessGraphics {
protected:
    // Gathers the frame's commands in packet order. A packet without a command is skipped, so an
    // index into the result can be lower than the packet index that Command and Point take.
    std::vector<Queued> Commands() const {
        std::vector<Queued> out;
        for (int32_t i = 0; i < m_context->PacketCount(); ++i) {
            const HyDrawCommand* c = Command(i);
            if (c != nullptr) out.push_back({c->type, c->count, c->group});
        }
        return out;
    }
    // Point k of command n as stored (x, y, z).
    QvVector Point(int32_t n, int32_t k) const {
        const HyDrawCommand* c = Command(n);
        // Commands of type 10 and 11 hold three floats per point, the others four. Point 1 of a
        // type 1 command therefore starts at float 4, but at float 3 in type 11. The command must
        // exist and have stored vertices, because neither pointer is checked.
        const int32_t words = c->type == 10 || c->type == 11 ? 3 : 4;
        const float* f = static_cast<const float*>(c->vertices) + k * words;
        return {f[0], f[1], f[2]};
    }
};

const QvVector4 kOrigin = {0, 0, 0, 1};

}  // namespace

TEST_F(ShapeTest, PointCountsAndRefusals) {
    const HyEllipseRecord ring = {2, 1, 0xFF00FF00u, 1, 0.5f, 0xFFFF0000u, 8};
    const HyEllipseRecord badDisc = {2, 1, 0, 0, 0, 0, 2};
    const QvVector4 a = {0, 0, 0, 1}, b = {0, 0, 10, 1};
    const QvVector radii = {1, 1, 1}, flat = {1, 0, 1};
    struct Case {
        std::string what;
        // A plain function pointer accepts only lambdas that capture nothing, which is why the
        // arguments below are reached through static pointers.
        int (*draw)();
        int result;
        std::vector<Queued> queued;
    };
    static const HyEllipseRecord* ringPtr = &ring;
    static const HyEllipseRecord* badDiscPtr = &badDisc;
    static const QvVector4 *pa = &a, *pb = &b;
    static const QvVector *pr = &radii, *pf = &flat;
    // The counts follow from the geometry. A closed outline repeats its first point, so n = 3
    // gives 4. The ring has an inner and an outer point at 8 + 1 angles, 18 in all. A 2 x 3 grid
    // has 3 + 4 lines of two points, 14. In the wire box a strip of 10 points draws 9 edges and
    // three separate lines bring it to 12. The third number is the strip length: 20 points in
    // groups of 5 are four strips.
    const Case cases[] = {
        {"ellipse n = 3: closed triangle", [] { return HyDrawEllipseAt(1, 1, 3, 0); }, 1, {{11, 4, 4}}},
        {"ellipse n = 2 refused", [] { return HyDrawEllipseAt(1, 1, 2, 0); }, 0, {}},
        {"ellipse rx = 0 refused", [] { return HyDrawEllipseAt(0, 1, 8, 0); }, 0, {}},
        {"ring of 8: 18 coloured points", [] { return HyDrawDisc(ringPtr, 0); }, 1, {{1, 18, 18}}},
        {"disc n = 2 refused", [] { return HyDrawDisc(badDiscPtr, 0); }, 0, {}},
        {"grid 2 x 3: 14 points", [] { return HyDrawGridXY(&kOrigin, 2, 3, 1.0f, 0, 0); }, 1, {{10, 14, 2}}},
        {"grid 0 cells refused", [] { return HyDrawGridXZ(&kOrigin, 0, 3, 1.0f, 0, 0); }, 0, {}},
        {"grid beyond the frame refused",
         [] { return HyDrawGridYZ(&kOrigin, 0x7FFFFFFF, 0x7FFFFFFF, 1.0f, 0, 0); }, 0, {}},
        {"wire box", [] { return HyDrawBox(pa, pb, 0); }, 1, {{11, 10, 10}, {10, 6, 2}}},
        {"solid box", [] { return HyDrawSolidBox(pa, pb, 0); }, 1, {{1, 10, 10}, {1, 4, 4}, {1, 4, 4}}},
        {"ellipsoid 4 x 3: meridians and rings", [] { return HyDrawEllipsoid(pr, 4, 3, 0); }, 1,
         {{10, 20, 5}, {10, 15, 5}}},
        {"solid ellipsoid 4 x 3", [] { return HyDrawSolidEllipsoid(pr, 4, 3, 0); }, 1, {{0, 40, 10}}},
        {"ellipsoid with a zero radius refused", [] { return HyDrawEllipsoid(pf, 4, 3, 0); }, 0, {}},
        {"ellipsoid beyond the frame refused", [] { return HyDrawSolidEllipsoid(pr, 0x40000000, 0x40000000, 0); },
         0, {}},
        {"capsule of 5 stacks draws 6", [] { return HyDrawCapsule(pa, pb, pr, 5, 4, 0); }, 1,
         {{10, 20, 4}, {10, 18, 6}, {10, 20, 4}, {10, 18, 6}, {10, 10, 2}}},
        {"arrow: line and head", [] { return HyDrawArrow(pa, pb, 0); }, 1, {{11, 2, 2}, {1, 10, 10}}},
    };
    for (const Case& c : cases) {
        // Both calls are needed between cases: the packets of the previous shape must not be
        // counted again, and its frame memory has to be given back.
        m_context->ResetFrame();
        HyFrameEnd();
        EXPECT_EQ(c.draw(), c.result) << c.what;
        // For a refused shape the expected list is empty, so this also proves that nothing was
        // queued before the refusal.
        EXPECT_EQ(Commands(), c.queued) << c.what;
    }
}

TEST_F(ShapeTest, ACentredGridStartsAtMinusHalfItsSpan) {
    // Four cells of size 1 span 4 units, so centring puts the first corner at -2 and the far one
    // at +2. The 5 + 5 lines have 20 points, which makes 19 the last index.
    ASSERT_EQ(HyDrawGridXZ(&kOrigin, 4, 4, 1.0f, 0, 1), 1);
    const QvVector first = Point(0, 0), last = Point(0, 19);
    EXPECT_FLOAT_EQ(first.x, -2.0f);
    EXPECT_FLOAT_EQ(first.z, -2.0f);
    EXPECT_FLOAT_EQ(first.y, 0.0f);
    EXPECT_FLOAT_EQ(last.x, 2.0f);
    EXPECT_FLOAT_EQ(last.z, 2.0f);
}

TEST_F(ShapeTest, AnArrowOfLengthTenHasAHeadTwoLongOfRadiusOneAndAHalf) {
    const QvVector4 start = {1, 1, 1, 1}, end = {11, 1, 1, 1};
    // The current matrix pointer moves with pushes and pops, so finding the same pointer after the
    // call shows that they balanced.
    QvMatrix* base = m_context->GetMatrix();
    ASSERT_EQ(HyDrawArrow(&start, &end, 0), 1);
    EXPECT_EQ(m_context->GetMatrix(), base);
    // Packet 0 is the line and packet 1 the head. The head's points are in its own space, with the
    // apex at the origin and the base behind it at z = -2; only the model matrix moves them to the
    // arrow's end.
    const QvVector apex = Point(1, 0), firstBase = Point(1, 1);
    EXPECT_FLOAT_EQ(apex.z, 0.0f);
    EXPECT_FLOAT_EQ(firstBase.x, 0.0f);
    EXPECT_FLOAT_EQ(firstBase.y, 1.5f);
    EXPECT_FLOAT_EQ(firstBase.z, -2.0f);
    // The head packet sits at the end, its local +Z along the arrow.
    const QvMatrix* m = m_context->Packet(1)->ModelMatrix();
    EXPECT_NEAR(m->m[12], 11.0f, 1e-5f);
    EXPECT_NEAR(m->m[8], 1.0f, 1e-4f);  // column 2 = +X
}

TEST_F(ShapeTest, ColoursAreSetForTheShapeAndRestored) {
    // An unusual colour is set first so that a shape leaving its own colour behind, or restoring a
    // default, would show.
    m_context->WritableAttr()->commandColour = 0xFF123456u;
    const HyEllipseRecord e = {1, 1, 0x80FF0000u, 0, 0, 0, 8};
    ASSERT_EQ(HyDrawEllipse(&e, 0), 1);
    // The stored colour is the record's value rotated left by 8 bits: 0x80FF0000 becomes
    // 0xFF000080.
    EXPECT_EQ(Command(0)->colour, 0xFF000080u);
    EXPECT_EQ(m_context->CurrentAttr()->commandColour, 0xFF123456u);
    ASSERT_EQ(HyDrawAxisArrows(&kOrigin, 1.0f, nullptr, 0), 1);
    // Each arrow queues a line and a head, so after the ellipse at 0 the X arrow takes packets 1
    // and 2, and the Z arrow starts at 5.
    EXPECT_EQ(Command(1)->colour, HyRotateColour(HY_SHAPE_COLOUR_X));
    EXPECT_EQ(Command(5)->colour, HyRotateColour(HY_SHAPE_COLOUR_Z));
    EXPECT_EQ(m_context->CurrentAttr()->commandColour, 0xFF123456u);
}

TEST_F(ShapeTest, CompoundShapesWithARefusedPartAnswerZeroWithTheMatrixDepthUnchanged) {
    QvMatrix* base = m_context->GetMatrix();
    const QvVector4 a = {0, 0, 0, 1}, b = {0, 5, 0, 1};
    const QvVector flat = {0, 1, 1};
    EXPECT_EQ(HyDrawBone(&a, &b, &flat, nullptr, 0), 0);
    EXPECT_EQ(m_context->GetMatrix(), base);
    EXPECT_EQ(HyDrawAxisCircles(&kOrigin, 0, 1, nullptr, 0), 0);
    EXPECT_EQ(m_context->GetMatrix(), base);
    m_context->ResetFrame();
    // With b = 0 the two grids that use it are refused. The answer is 0 even though the third was
    // queued, so a zero result does not mean an empty frame.
    EXPECT_EQ(HyDrawGrids(&kOrigin, 2, 0, 2, 1.0f, nullptr, 0, 0), 0);
    EXPECT_EQ(Commands().size(), 1u);  // XZ (a x c) still drawn
    // The whole bone when nothing is refused: two diamonds, two capsules.
    m_context->ResetFrame();
    const QvVector radii = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(HyDrawBone(&a, &b, &radii, nullptr, 0), 1);
    EXPECT_EQ(m_context->GetMatrix(), base);
    // The first diamond is a closed outline: four corners plus the repeated first one.
    EXPECT_EQ(Commands()[0], (Queued{11, 5, 5}));
}

TEST_F(ShapeTest, ScreenSpaceFormsReportNotImplementedAndQueueNoPoints) {
    const QvVector4 a = {0, 0, 0, 1}, b = {1, 1, 1, 1};
    // The result is still 1, and the counts and strip lengths match the wire box. Only the types
    // differ and no vertices are stored, so Point cannot be used on these commands.
    EXPECT_EQ(HyDrawBox2D(&a, &b, 0), 1);
    EXPECT_EQ(Commands(), (std::vector<Queued>{{31, 10, 10}, {30, 6, 2}}));
    EXPECT_EQ(Command(0)->vertices, nullptr);
}
