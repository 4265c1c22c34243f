/*
 * Builds animated instances of a model's materials and applies motions to them. The build step
 * copies just the records that the motion's channels will write and lets the instance share the
 * rest with the model, so the tests compare both record addresses and exact block sizes. Applying
 * a frame then writes into the copies, and the model must keep its own values. The order is fixed:
 * measure, allocate, build, and then apply as often as needed, with the same model and motion
 * throughout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/graphics/lib/copy/copy_models.h"
#include "tools/formats/motion_writer.h"

namespace {

using Spec = MotionBuilder::ChannelSpec;

// Material 0: second kind, two textures; 1: first kind, two textures whose
// offsets are switched off; 2: second kind without textures.
ModelDesc Materials() {
    ModelDesc d = MaterialsModel();
    // Both textures start with offsets off, so a cleared flag in an instance can only come from
    // building it with an offset channel.
    for (ModelTextureDesc& t : d.materials[1].textures) t.flags |= QV_TEX1_NO_OFFSET;
    return d;
}

// A material channel has no node to animate, so the node field carries the material and texture
// indices packed together.
Spec Channel(uint32_t kind, uint32_t type, int16_t material, int16_t texture = 0) {
    return Spec{kind, type, MaterialChannelNode(material, texture)};
}

// Loads the model, sizes and builds the instance in one heap, and keeps the results for the
// checks. When the model does not load, `work` stays null, which is why tests assert it before
// going on. Just the pointer to the motion is kept, so the motion must stay alive until the last
// Apply.
struct Instance {
    Instance(const QvMotion* motion, const ModelDesc& d = Materials()) : motion(motion) {
        model = heap.Load(d);
        if (model == nullptr) return;
        bytes = qvMaterialAnimSize(model, motion);
        block = heap.Block(bytes);
        written = qvMaterialAnimBuild(block, model, motion);
        // The instance's object header sits at the very start of the block, so the block address
        // is also the object.
        work = reinterpret_cast<QvObject*>(block);
    }
    const QvListEntry* Entry(const QvObject* m, int i) const { return &qvObjectMaterials(m)[i]; }
    // The word at byte 8 of a material head leads to its colour record and the one at byte 24 to
    // its textures. The tests rely on these offsets for both kinds of material.
    QvColourRecord* Colour(const QvObject* m, int i) const {
        return PlAddrWordGet<QvColourRecord>(reinterpret_cast<const uint32_t*>(qvEntryRecord<uint8_t>(Entry(m, i)) + 8));
    }
    const uint8_t* Textures(const QvObject* m, int i) const {
        return PlAddrWordGet<const uint8_t>(reinterpret_cast<const uint32_t*>(qvEntryRecord<uint8_t>(Entry(m, i)) + 24));
    }
    void Apply(float frame) { qvMaterialAnimApply(work, model, motion, frame); }

    CopyHeap heap;
    const QvMotion* motion;
    QvObject* model = nullptr;
    uint32_t bytes = 0, written = 0;
    uint8_t* block = nullptr;
    QvObject* work = nullptr;
};

// Played once, the motion has no effect outside frames 0 to 10, which the restore test depends on.
constexpr uint32_t kMaterialMotion = QV_MOTION_MATERIAL | QV_MOTION_PLAY_ONCE;

TEST(MaterialAnim, ShininessAndEnvironmentColourFromTheirChannels) {
    MotionBuilder b(kMaterialMotion, 0, 10);
    b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_SHININESS, QV_KEY_STEP, 0), {{0, {.f = 0.5f}}});
    b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_LEVEL, QV_KEY_STEP, 1, 1), {{0, {.f = 0.25f}}});
    Instance in(b.Build());
    ASSERT_NE(in.work, nullptr);
    EXPECT_EQ(in.written, in.bytes);
    // Together with the equal sizes above, the intact guard shows that the build filled exactly
    // what was measured and did not run past the end.
    EXPECT_TRUE(CopyHeap::GuardIntact(in.block, in.bytes));
    // Header, 3 entries, second-kind head of 32 with its colour, first-kind
    // head with its two textures.
    EXPECT_EQ(in.bytes, 88u + 24 + 32 + 76 + 28 + 2 * 80);
    in.Apply(5);
    // Shininess keys are on another scale than the record: a key of 0.5 arrives as 128, while the
    // model keeps its 9.
    EXPECT_FLOAT_EQ(in.Colour(in.work, 0)->shininess, 128.0f);
    EXPECT_FLOAT_EQ(in.Colour(in.model, 0)->shininess, 9.0f);
    const auto* tex = reinterpret_cast<const QvTexEntry1*>(in.Textures(in.work, 1));
    // On a first-kind texture the level channel sets red, green and blue of the environment colour
    // to the key. The fourth component keeps the model's 0.75, and texture 0, copied along in the
    // same array, is not animated.
    EXPECT_FLOAT_EQ(tex[1].envColour[0], 0.25f);
    EXPECT_FLOAT_EQ(tex[1].envColour[1], 0.25f);
    EXPECT_FLOAT_EQ(tex[1].envColour[2], 0.25f);
    EXPECT_FLOAT_EQ(tex[1].envColour[3], 0.75f);
    EXPECT_FLOAT_EQ(tex[0].envColour[0], 0.0f);
    // The first-kind material's colour record stays the model's.
    EXPECT_EQ(in.Colour(in.work, 1), in.Colour(in.model, 1));
}

TEST(MaterialAnim, UserWordChannelCopiesOnlyTheHead) {
    MotionBuilder b(kMaterialMotion, 0, 10);
    b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_USER | 0x7F, QV_KEY_STEP, 2), {{0, {.u = 0x300}}});
    Instance in(b.Build());
    ASSERT_NE(in.work, nullptr);
    // Header 88, three entries of 8 and the 28-byte head make 140. The colour record is not
    // counted, because this channel writes to the head alone.
    EXPECT_EQ(in.bytes, 88u + 24 + 28);
    EXPECT_NE(qvEntryRecord<void>(in.Entry(in.work, 2)), qvEntryRecord<void>(in.Entry(in.model, 2)));
    EXPECT_EQ(in.Colour(in.work, 2), in.Colour(in.model, 2));
    EXPECT_EQ(qvEntryRecord<void>(in.Entry(in.work, 0)), qvEntryRecord<void>(in.Entry(in.model, 0)));
    in.Apply(5);
    EXPECT_EQ(qvMaterialHead2(in.Entry(in.work, 2))->userFlags, 0x300u);
    EXPECT_EQ(qvMaterialHead2(in.Entry(in.model, 2))->userFlags, 0u);
}

TEST(MaterialAnim, OffsetChannelSwitchesOffsetsOnForItsTextureInTheInstanceOnly) {
    MotionBuilder b(kMaterialMotion, 0, 10);
    b.Add<QvMotionKeyPair>(Channel(QV_MAT_CHANNEL_OFFSET, QV_KEY_LINEAR, 1, 1), {{0, {0, 0}}, {10, {1, 2}}});
    Instance in(b.Build());
    ASSERT_NE(in.work, nullptr);
    const auto* own = reinterpret_cast<const QvTexEntry1*>(in.Textures(in.work, 1));
    const auto* model = reinterpret_cast<const QvTexEntry1*>(in.Textures(in.model, 1));
    // The flag is already cleared by the build, before a frame is applied, and just for the
    // texture that the channel names.
    EXPECT_EQ(own[1].flags & QV_TEX1_NO_OFFSET, 0u);
    EXPECT_EQ(own[0].flags & QV_TEX1_NO_OFFSET, QV_TEX1_NO_OFFSET);
    EXPECT_EQ(model[1].flags & QV_TEX1_NO_OFFSET, QV_TEX1_NO_OFFSET);
    // The copied entries still share the model's sub-records.
    EXPECT_EQ(qvTexCombiner(&own[1]), qvTexCombiner(&model[1]));
    in.Apply(5);
    // Frame 5 lies halfway between (0, 0) and (1, 2). `own` points into the live instance, so it
    // sees the new values without being fetched again.
    EXPECT_FLOAT_EQ(own[1].offset[0], 0.5f);
    EXPECT_FLOAT_EQ(own[1].offset[1], 1.0f);
    EXPECT_FLOAT_EQ(model[1].offset[1], 0.0f);
}

TEST(MaterialAnim, FrameOutsideTheRangeRestoresTheModelsValues) {
    MotionBuilder b(kMaterialMotion, 0, 10);
    b.Add<QvMotionKeyTriple>(Channel(QV_MAT_CHANNEL_DIFFUSE, QV_KEY_STEP, 0), {{0, {.f = {1, 1, 0}}}});
    b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_TEXTURE, QV_KEY_STEP, 0, 1), {{0, {.i = 9}}});
    b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_LEVEL, QV_KEY_STEP, 0, 1), {{0, {.f = 0.1f}}});
    Instance in(b.Build());
    ASSERT_NE(in.work, nullptr);
    const auto* tex = reinterpret_cast<const QvTexEntry2*>(in.Textures(in.work, 0));
    // The frame inside the range has to come first: without changed values in the copies, the
    // restore at frame 12 would prove nothing.
    in.Apply(5);
    EXPECT_FLOAT_EQ(in.Colour(in.work, 0)->diffuse[0], 1.0f);
    EXPECT_EQ(tex[1].index, 9);
    EXPECT_FLOAT_EQ(tex[1].level, 0.1f);
    in.Apply(12);
    EXPECT_EQ(std::memcmp(in.Colour(in.work, 0), in.Colour(in.model, 0), sizeof(QvColourRecord)), 0);
    EXPECT_EQ(tex[1].index, 0);
    // 0.5 is the level that the model gives its second texture, so the value comes from the model
    // and not from a default.
    EXPECT_FLOAT_EQ(tex[1].level, 0.5f);
}

// The model has materials 0 to 2, so 3 and -1 miss it; material 0 has textures 0 and 1, so texture
// 2 misses; material 2 has no textures at all. With nothing to copy, the block is the header and
// entries: 88 + 24 = 112 bytes.
TEST(MaterialAnim, ChannelsOutsideTheModelAndOtherMotionKindsShareEveryRecord) {
    const uint32_t kinds[] = {kMaterialMotion, QV_MOTION_NODE | QV_MOTION_PLAY_ONCE};
    for (uint32_t flags : kinds) {
        SCOPED_TRACE(flags);
        MotionBuilder b(flags, 0, 10);
        b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_ALPHA, QV_KEY_STEP, 3), {{0, {.f = 0}}});
        b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_ALPHA, QV_KEY_STEP, -1), {{0, {.f = 0}}});
        b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_LEVEL, QV_KEY_STEP, 0, 2), {{0, {.f = 0}}});
        b.Add<QvMotionKeyWord>(Channel(QV_MAT_CHANNEL_OFFSET_U, QV_KEY_STEP, 2, 0), {{0, {.f = 0}}});
        Instance in(b.Build());
        ASSERT_NE(in.work, nullptr);
        EXPECT_EQ(in.bytes, 88u + 24);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(qvEntryRecord<void>(in.Entry(in.work, i)), qvEntryRecord<void>(in.Entry(in.model, i)));
        }
        in.Apply(5);
        // The records are shared here, so a stray write of the alpha key 0 would reach the model
        // itself.
        EXPECT_FLOAT_EQ(in.Colour(in.model, 0)->diffuse[3], 1.0f);
    }
}

// A null motion asks for a full set of copies: 112 + 236 + 264 + 104 = 716 bytes. Second-kind
// texture entries take 64 bytes each and first-kind ones 80. Vertex buffers stay shared even so.
TEST(MaterialAnim, WithoutAMotionEveryMaterialIsCopied) {
    Instance in(nullptr);
    ASSERT_NE(in.work, nullptr);
    EXPECT_EQ(in.written, in.bytes);
    EXPECT_EQ(in.bytes, 88u + 24 + (32 + 76 + 2 * 64) + (28 + 76 + 2 * 80) + (28 + 76));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(in.Colour(in.work, i), in.Colour(in.model, i));
        EXPECT_EQ(std::memcmp(in.Colour(in.work, i), in.Colour(in.model, i), sizeof(QvColourRecord)), 0);
    }
    EXPECT_EQ(qvObjectVertexBuffers(in.work), qvObjectVertexBuffers(in.model));
}

}  // namespace
