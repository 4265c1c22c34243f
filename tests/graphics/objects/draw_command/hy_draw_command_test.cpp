// Queuing draw commands (no GL): stored layouts and rotated colours, the
// command's fields, the refusals and the open-pool limit.
#include <cstring>

#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"

namespace {

// Gives the bit pattern of a float, since stored vertices are compared as 32-bit words.
uint32_t F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

struct CommandV16 {
    float x, y, z;
    uint32_t colour;
};
struct V24 {
    float x, y, z, u, v;
    uint32_t colour;
};

// Four different bytes in a colour make the rotation visible: the top byte moves to the bottom,
// 0x11223344 to 0x22334411.
const CommandV16 kTri[3] = {{1, 2, 3, 0x11223344u}, {4, 5, 6, 0x55667788u}, {7, 8, 9, 0x99AABBCCu}};
const V24 kTexTri[3] = {
    {1, 2, 3, 0.25f, 0.5f, 0xA1B2C3D4u}, {4, 5, 6, 0, 0, 0}, {7, 8, 9, 0, 0, 0}};

using DrawCommandTest = HeadlessGraphics;

}  // namespace

TEST_F(DrawCommandTest, EachLayoutStoresItsFieldsAndRotatesColours) {
    struct Case {
        int (*queue)(const void*, int32_t, int32_t);
        const void* vertices;
        int32_t wordsPerVertex;
        std::vector<uint32_t> first;
    };
    // first is the stored form of vertex 0. The textured layouts move the colour ahead of u and v;
    // types 7, 9, 17 and 19 drop z, and 11 and 17 drop the colour.
    const Case cases[] = {
        {HyDrawCmd1, kTri, 4, {F(1), F(2), F(3), 0x22334411u}},
        {HyDrawCmd3, kTexTri, 6, {F(1), F(2), F(3), 0xB2C3D4A1u, F(0.25f), F(0.5f)}},
        {HyDrawCmd7, kTri, 3, {F(1), F(2), 0x22334411u}},
        {HyDrawCmd9, kTexTri, 5, {F(1), F(2), 0xB2C3D4A1u, F(0.25f), F(0.5f)}},
        {HyDrawCmd11, kTri, 3, {F(1), F(2), F(3)}},
        {HyDrawCmd17, kTri, 2, {F(1), F(2)}},
        {HyDrawCmd19, kTri, 3, {F(1), F(2), 0x22334411u}},
    };
    // n follows the packet index: each accepted call adds one packet, so Words(n) reads the
    // command just queued.
    int32_t n = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(c.queue(c.vertices, 3, 0), 1) << n;
        const std::vector<uint32_t> words = Words(n, c.wordsPerVertex);
        ASSERT_EQ(words.size(), size_t(3 * c.wordsPerVertex)) << n;
        EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + c.wordsPerVertex), c.first)
            << n;
        ++n;
    }
    // Lit forms keep position and normal and drop the caller's extra word.
    const float lit[3][7] = {
        {1, 2, 3, 0, 0, 1, 99}, {4, 5, 6, 0, 0, 1, 99}, {7, 8, 9, 0, 0, 1, 99}};
    // Input is 7 words per vertex, storage 6: word 6 is the second vertex's x, 4, and word 11 its
    // last normal component, 1.
    ASSERT_EQ(HyDrawCmd23(lit, 3, 0), 1);
    const std::vector<uint32_t> words = Words(n, 6);
    EXPECT_EQ(words[6], F(4));  // second vertex right after six words
    EXPECT_EQ(words[11], F(1));
}

TEST_F(DrawCommandTest, TheCommandTakesColourDepthTextureAndFlagsFromItsSources) {
    m_context->WritableAttr()->commandColour = 0x80FF0000u;
    m_context->WritableAttr()->blendMode = 4;
    // Packet numbers 0 to 3 below follow the order of these four calls.
    ASSERT_EQ(HyDrawCmd11(kTri, 3, 0), 1);     // attribute colour
    ASSERT_EQ(HyDrawCmd13(kTri, 3, 0), 1);     // first vertex colour
    ASSERT_EQ(HyDrawCmd1(kTri, 3, 1), 1);      // no colour, translucent
    ASSERT_EQ(HyDrawCmd16(kTri, 3, 2, 0), 1);  // screen space

    // The rotation applies to the attribute colour too: 0x80FF0000 becomes 0xFF000080.
    EXPECT_EQ(Command(0)->colour, 0xFF000080u);
    EXPECT_EQ(Command(1)->colour, 0x22334411u);
    EXPECT_EQ(Command(2)->colour, 0u);
    EXPECT_EQ(Command(0)->blendMode, 4);
    EXPECT_EQ(Command(2)->translucent, 1);
    EXPECT_EQ(Command(2)->group, 3);  // odd types: one group
    EXPECT_EQ(Command(3)->group, 2);
    // The z of the first vertex, 3, becomes the depth of the screen-space command; the 3-D command
    // has 0.
    EXPECT_FLOAT_EQ(Command(3)->depth, 3.0f);
    EXPECT_FLOAT_EQ(Command(0)->depth, 0.0f);
    EXPECT_EQ(m_context->Packet(3)->flags, 0x800u);  // model-view = model matrix
    EXPECT_EQ(Command(0)->texture, nullptr);
    EXPECT_EQ(Command(0)->light, nullptr);
}

TEST_F(DrawCommandTest, RefusalsQueueNothing) {
    struct Case {
        const char* what;
        int result;
    };
    // The calls run while this table is built, so the packet count checked at the end covers them
    // all.
    const Case cases[] = {
        {"null vertices", HyDrawCmd0(nullptr, 3, 3, 0)},
        {"count below 3", HyDrawCmd0(kTri, 2, 2, 0)},
        {"group below 3", HyDrawCmd0(kTri, 3, 2, 0)},
        {"line count below 2", HyDrawCmd11(kTri, 1, 0)},
        {"negative count", HyDrawCmd10(kTri, -4, 2, 0)},
        {"type 26 does not exist", HyDrawCmdQueue(26, kTri, 3, 3, 0)},
        {"type 42 does not exist", HyDrawCmdQueue(42, kTri, 3, 3, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(m_context->PacketCount(), 0);
}

TEST_F(DrawCommandTest, NotImplementedTypesQueueWithoutVerticesAndReport119) {
    const uint32_t before = HyErrorLastReport().count;
    // The call succeeds and adds a packet, but with no vertices and no pool memory taken.
    ASSERT_EQ(HyDrawCmd31(kTri, 3, 0), 1);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
    EXPECT_EQ(HyErrorLastReport().count, before + 1);
    ASSERT_NE(Command(0), nullptr);
    EXPECT_EQ(Command(0)->vertices, nullptr);
    EXPECT_EQ(HyOpenPoolFree(), HyOpenPoolSize());
}

TEST_F(DrawCommandTest, ACommandLargerThanTheFreePoolIsRefusedAndTheNextSmallOneFits) {
    Restart(256 * 1024, 1024);  // 1024 bytes: 64 coloured vertices
    std::vector<CommandV16> many(65, CommandV16{0, 0, 0, 0});
    // 65 vertices of 16 bytes need 1040 bytes and are refused without taking memory; 64 need
    // exactly 1024 and empty the pool, after which even 3 are refused.
    EXPECT_EQ(HyDrawCmd1(many.data(), 65, 0), 0);
    EXPECT_EQ(HyOpenPoolFree(), 1024u);
    EXPECT_EQ(HyDrawCmd1(many.data(), 64, 0), 1);
    EXPECT_EQ(HyOpenPoolFree(), 0u);
    EXPECT_EQ(HyDrawCmd1(many.data(), 3, 0), 0);
    EXPECT_EQ(m_context->PacketCount(), 1);
}

TEST_F(DrawCommandTest, AFullPacketArrayOrNoContextAnswersZero) {
    HyDrawContextSetCurrent(nullptr);
    EXPECT_EQ(HyDrawCmd1(kTri, 3, 0), 0);
    // Room for one packet: the second call is refused.
    HyDrawContext small(1);
    HyDrawContextSetCurrent(&small);
    EXPECT_EQ(HyDrawCmd1(kTri, 3, 0), 1);
    EXPECT_EQ(HyDrawCmd1(kTri, 3, 0), 0);
    // small is destroyed when this body ends, before TearDown runs, so it must stop being the
    // current context here.
    HyDrawContextSetCurrent(m_context);
}
