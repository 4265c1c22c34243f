// The jittered strip (type 600): strips sharing their boundary pair and
// stepping the texture index, one-segment strips, shaping once or
// periodically, the head and tail fades, control-point spaces, the node's
// colour, and blocks that disable the module.
#include "effects/modules/trail/lck_mod_mthu600.h"

#include <gtest/gtest.h>

#include "effects/runtime/resource/lck_texture_resource.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/modules/particle/particle_fixture.h"
#include "tools/formats/trail_block_writer.h"

namespace {

// The channels sit at the even indices; the odd ones between them stay 0.
LckStripStyle StripStyle(float r, float g, float b) {
    LckStripStyle s{};
    s.colour[0] = r;
    s.colour[2] = g;
    s.colour[4] = b;
    s.colour[6] = 1.0f;
    return s;
}

LckStripPoint StripPoint(float time, float x, int32_t space = 0) {
    LckStripPoint p{};
    p.time = time;
    p.space = space;
    p.x = x;
    return p;
}

// Along x from 0 to `segments`, width 1, red head, green body, blue tail,
// shaped once.
StripDesc Strip(uint32_t segments, uint32_t strips) {
    StripDesc d;
    d.block.segments = segments;
    d.block.strips = strips;
    d.block.vLength = 2;
    d.block.blendMode = 1;
    d.width = {1.0f, 0.0f};
    d.style[0] = StripStyle(1.0f, 0.0f, 0.0f);
    d.style[1] = StripStyle(0.0f, 1.0f, 0.0f);
    d.style[2] = StripStyle(0.0f, 0.0f, 1.0f);
    // With the ends at x = 0 and x = segments, sample i lies at about x = i, which the position
    // checks below use.
    d.points = {StripPoint(0.0f, 0.0f), StripPoint(1.0f, float(segments))};
    return d;
}

// A texture resource of a list of `count` textures without GL names.
class ListTexture : public LckTextureResource {
public:
    explicit ListTexture(int32_t count) {
        m_list.count = count;
        texList = &m_list;
        m_tag = PlMakeTag("TEX ");
    }
    // m_list is gone by the time the base destructor runs, so the base must not be left pointing
    // at it.
    ~ListTexture() override { texList = nullptr; }

private:
    QvTexList m_list = {0, 0};
};

struct StripRig : ParticleRigOf<LckModMTHU600> {
    explicit StripRig(const StripDesc& d) : ParticleRigOf(JitteredStripModule(d)) {}
    // Kept apart from construction, so a test can first set the texture, its index or the leaf's
    // place for the begin to see.
    void Begin() { M().OnBegin(Leaf(), 1.0f); }
    // The strip commands of the frame, in order.
    std::vector<const LckStripCommand*> Commands() const {
        std::vector<const LckStripCommand*> out;
        for (const LckQuadCommand* c = quad->commandHead; c != nullptr; c = c->next)
            out.push_back(static_cast<const LckStripCommand*>(c->data));
        return out;
    }
};

TEST(LckJitteredStripTest, TwoStripsShareTheirMiddlePair) {
    StripRig rig(Strip(8, 2));
    ListTexture textures(2);
    rig.quad->texture = &textures;
    rig.quad->SetTextureIndex(1);
    rig.Begin();
    rig.Frame(1.0f);
    const auto commands = rig.Commands();
    ASSERT_EQ(commands.size(), 2u);
    // 4 segments are 5 pairs, so 10 vertices. The two strips use 18 in all, not 20, since the pair
    // at sample 4 (vertices 8 and 9) belongs to both.
    EXPECT_EQ(commands[0]->strip.count, 10);
    EXPECT_EQ(commands[1]->strip.count, 10);
    EXPECT_EQ(commands[0]->strip.perStrip, 0);
    EXPECT_EQ(commands[1]->strip.vertices, commands[0]->strip.vertices + 8) << "sample 4 starts the second";
    // The index starts at the node's 1 and steps to 2, which the list of two textures brings back
    // to 0.
    EXPECT_EQ(commands[0]->textureIndex, 1);
    EXPECT_EQ(commands[1]->textureIndex, 0) << "wrapped at the texture count";
    EXPECT_EQ(rig.quad->blendMode, 1);
    const LckStripVertex* v = commands[0]->strip.vertices;
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f) << "v length 2 over 4 segments";
    EXPECT_EQ(v[8].v, 0.0f) << "the shared pair last written as the second strip's start";
    EXPECT_EQ(v[17].v, 2.0f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[1].u, 1.0f);
    // Along x, the sides along y by the width 1 (view (0, 0, -1) x (1, 0, 0)).
    EXPECT_NEAR(v[8].x, 4.0f, 0.05f);
    // The width goes to each side of the path, so the sides lie at y -1 and 1, 2 apart.
    EXPECT_NEAR(v[8].y + v[9].y, 0.0f, 1e-4f);
    EXPECT_NEAR(v[8].y - v[9].y, -2.0f, 1e-3f);
    // textures was declared after the rig and dies first, so the quad gets its own texture back
    // before that.
    rig.quad->texture = rig.texture;
}

TEST(LckJitteredStripTest, MoreStripsThanSegments) {
    StripRig rig(Strip(3, 5));
    rig.quad->SetTextureIndex(2);
    rig.Begin();
    // 3 segments have 4 samples, and the strip count is cut from 5 to 4, one for each sample. The
    // last strip starts on the last sample and has no segment left, so it holds one pair.
    EXPECT_EQ(rig.M().StripCount(), 4u);
    EXPECT_EQ(rig.M().SegmentsPerStrip(), 1u);
    rig.Frame(1.0f);
    const auto commands = rig.Commands();
    ASSERT_EQ(commands.size(), 4u);
    const int32_t counts[4] = {4, 4, 4, 2};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(commands[s]->strip.count, counts[s]) << s;
        EXPECT_EQ(commands[s]->strip.vertices, rig.M().Vertices() + 2 * s) << s;
        EXPECT_EQ(commands[s]->textureIndex, 2 + s) << "no texture list: no wrap";
    }
    EXPECT_EQ(commands[3]->strip.vertices[0].v, 2.0f) << "the last strip's one pair ends it";
}

TEST(LckJitteredStripTest, HeadAndTailFadesShadeTheSamples) {
    StripDesc d = Strip(7, 1);
    // Two samples of fade at each end of eight: sample 1 is halfway from red to green, sample 6
    // halfway from green to blue. Sample 5 is still all green but already belongs to the tail
    // class 1.
    d.fade = {2, 2};
    StripRig rig(d);
    rig.Begin();
    rig.Frame(1.0f);
    // Samples 0, 1 from red toward green; 2 to 4 green; 5 to 7 toward blue.
    const float want[8][3] = {{1, 0, 0}, {0.5f, 0.5f, 0}, {0, 1, 0}, {0, 1, 0},
                              {0, 1, 0}, {0, 1, 0},       {0, 0.5f, 0.5f}, {0, 0, 1}};
    const int32_t classes[8] = {-1, -1, 0, 0, 0, 1, 1, 1};
    const LckStripSample* s = rig.M().Samples();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s[i].fadeClass, classes[i]) << i;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(s[i].colour[c], want[i][c], 1e-5f) << i << " channel " << c;
    }
    EXPECT_EQ(rig.M().Vertices()[14].colour, 0x0000FFFFu) << "the last sample shows the tail colour";
    EXPECT_EQ(rig.M().Vertices()[0].colour, 0xFF0000FFu);
}

TEST(LckJitteredStripTest, NodeColourAppliedWhenAColourModuleChangedIt) {
    StripDesc d = Strip(2, 1);
    d.block.colourOp = 1;  // add
    StripRig rig(d);
    rig.Begin();
    const float blue[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) rig.quad->colour[i] = blue[i];
    // The flag makes the node colour count in this frame; red plus blue then gives 0xFF00FFFF.
    rig.slot.flags |= LCK_LEAF_FRAME_B;
    rig.Frame(1.0f);
    EXPECT_EQ(rig.M().Vertices()[0].colour, 0xFF00FFFFu);
    // The node is still blue here and only the flag has gone, so plain red shows that the flag
    // gates the colour and that the earlier sum was not kept.
    rig.slot.flags = 0;
    rig.Frame(1.0f);
    EXPECT_EQ(rig.M().Vertices()[0].colour, 0xFF0000FFu);
}

TEST(LckJitteredStripTest, PeriodsZeroShapeOnce) {
    StripDesc d = Strip(4, 1);
    d.points[0].jitterY = 1.0f;
    d.points[1].jitterY = 1.0f;
    d.style[1].jitter[2] = 0.5f;
    StripRig once(d);
    once.Begin();
    once.Frame(1.0f);
    // Sample 2 is the middle one, away from both ends; y carries the control points' jitter and z
    // the style's, so the two kinds can be told apart.
    const float y = once.M().Samples()[2].path.y, z = once.M().Samples()[2].jitter.z;
    for (int i = 0; i < 5; ++i) once.Frame(1.0f);
    EXPECT_EQ(once.M().Samples()[2].path.y, y);
    EXPECT_EQ(once.M().Samples()[2].jitter.z, z);
    EXPECT_EQ(once.M().Bits() & (LCK_STRIP_POINTS_PERIODIC | LCK_STRIP_DETAILS_PERIODIC), 0);

    // Points are shaped again every 2 time units, details every 1, so frames 0 and 1 share a path
    // and frame 2 gets a new one.
    d.period = {2.0f, 1.0f};
    StripRig periodic(d);
    periodic.Begin();
    EXPECT_NE(periodic.M().Bits() & LCK_STRIP_POINTS_PERIODIC, 0);
    std::vector<float> ys, zs;
    for (int i = 0; i < 6; ++i) {
        periodic.Frame(1.0f);
        ys.push_back(periodic.M().Samples()[2].path.y);
        zs.push_back(periodic.M().Samples()[2].jitter.z);
    }
    EXPECT_EQ(ys[0], ys[1]) << "held between periods";
    EXPECT_NE(ys[1], ys[2]) << "re-jittered every 2 frames";
    EXPECT_NE(zs[0], zs[1]) << "details every frame";
}

TEST(LckJitteredStripTest, ControlPointSpaces) {
    // A leaf at (10, 0, 0): world points come back into its frame; a space
    // outside -1..2 is taken as the leaf's own.
    struct Case {
        int32_t space;
        float x;
    };
    // Space 1 is the world: 4 - 10 = -6 in the leaf's frame.
    const Case cases[] = {{0, 4.0f}, {1, -6.0f}, {2, 4.0f}, {7, 4.0f}, {-1, 4.0f}};
    for (const Case& c : cases) {
        StripDesc d = Strip(4, 1);
        d.points[1] = StripPoint(1.0f, 4.0f, c.space);
        StripRig rig(d);
        rig.MoveLeaf(10.0f, 0.0f, 0.0f);
        rig.Begin();
        rig.Frame(1.0f);
        EXPECT_NEAR(rig.M().Samples()[4].path.x, c.x, 0.01f) << "space " << c.space;
    }
}

TEST(LckJitteredStripTest, BlocksThatDisable) {
    StripDesc one = Strip(4, 1);
    // One point gives no path to follow; the two that Strip sets are enough.
    one.points.resize(1);
    StripDesc noSegments = Strip(0, 1);
    StripDesc noStrips = Strip(4, 0);
    for (const StripDesc* d : {&one, &noSegments, &noStrips}) {
        StripRig rig(*d);
        rig.Begin();
        // A frame is run after the begin to show that a disabled module draws nothing either.
        rig.Frame(1.0f);
        EXPECT_TRUE(rig.M().IsDisabled());
        EXPECT_EQ(rig.quad->CommandCount(), 0);
    }
}

}  // namespace
