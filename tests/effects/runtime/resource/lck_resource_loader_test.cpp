// The resource loaders over writer-made files bound through a data set: the
// class each main chunk makes and what its read takes, the model's working
// and material copies, DDS and DDM textures with their filters, and the
// refusals (the data set then fails with status 4).
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>

#include "effects/runtime/chunk/lck_chunk.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "framework/core/object.h"
#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/runtime/reader/reader_gl_test.h"
#include "tests/effects/runtime/resource/resource_fixture.h"

namespace {

// Without a material the texture list is the last chunk, yet the file still makes a model, while a
// texture list on its own makes nothing. The optional material chunk is what decides between the
// two model layouts tested further down.
ResourceBytes ModelFile(bool withMaterial) {
    std::vector<ChunkFileChunk> chunks{ModelWriteChunk(QuadModel(1.0f)), TextureListWriteChunk(2)};
    if (withMaterial) chunks.push_back(QuadMaterial());
    return ResourceFile(chunks);
}

struct LoaderCase {
    const char* name;
    const char* type;
    ResourceBytes file;
    const char* tag;      // the tag the read writes; null: no object, status 4
    uint32_t typeId = 0;  // what GetTypeId answers
};

class ResourceLoaderTest : public ReaderGlTest {
protected:
    void SetUp() override {
        ReaderGlTest::SetUp();
        // The binder is left null when the base fixture skips, and the reset in TearDown accepts
        // that.
        if (IsSkipped()) return;
        m_binder = std::make_unique<ResourceBinder>();
        ASSERT_TRUE(m_binder->Ok());
    }
    void TearDown() override { m_binder.reset(); }

    std::unique_ptr<ResourceBinder> m_binder;
};

TEST_F(ResourceLoaderTest, EachFileMakesItsClassAndTag) {
    ResourceBytes wrongMagic = ModelFile(false);
    // Only the first byte is changed, so the rest of the file stays a valid model and the refusal
    // can come only from the magic.
    wrongMagic[0] = 'X';
    ResourceBytes ddm = DdsJoin({DdsChunkMultiHeader("DDM ", 1), DdsChunkDsck(DdsImageOf(4, 1))});
    ResourceBytes ddmWrong = ddm;
    const ResourceBytes dds = DdsImageOf(8, 1);
    ddmWrong[1] = 'X';
    // The first two entries hold the same two chunks in opposite order, which shows that order and
    // not mere presence picks the class. The short DDS ends at byte 100, inside the 128 bytes that
    // the magic and header of a DDS file take, so it fails before there is a pixel to read.
    LoaderCase cases[] = {
        {"camera by its last chunk", "QKIF",
         ResourceFile({CameraWriteChunk(255, QvCameraData{}), EmptyMotion("QKMC", 0x2)}), "QXMC", LckTypeKey("QXIF")},
        {"no camera when QKCA is last", "QKIF",
         ResourceFile({EmptyMotion("QKMC", 0x2), CameraWriteChunk(255, QvCameraData{})}), nullptr},
        {"model", "QKIF", ModelFile(false), "QXOB", LckTypeKey("QXIF")},
        {"node motion", "QKIF", ResourceFile({EmptyMotion("QKMO", QV_MOTION_NODE)}), "QXMO", LckTypeKey("QXIF")},
        {"morph motion", "QKIF", ResourceFile({EmptyMotion("QKMM", QV_MOTION_MORPH)}), "QXMO", LckTypeKey("QXIF")},
        {"material motion", "QKIF", ResourceFile({EmptyMotion("QKMA", 0x10)}), "QXMO", LckTypeKey("QXIF")},
        {"light", "QKIF", ResourceFile({LightWriteChunk(0, QvLightData{}), EmptyMotion("QKML", 0x4)}), "QXLD", LckTypeKey("QXIF")},
        {"material", "QKIF", ResourceFile({QuadMaterial()}), "QXMT", LckTypeKey("QXIF")},
        {"texture list alone", "QKIF", ResourceFile({TextureListWriteChunk(1)}), nullptr},
        {"wrong magic", "QKIF", wrongMagic, nullptr},
        {"DDS", "DDS ", DdsImageOf(8, 1), "TEX ", LckTypeKey("DDS ")},
        {"DDS cut short", "DDS ", ResourceBytes(dds.begin(), dds.begin() + 100), nullptr},
        {"DDM", "DDM ", ddm, "TEX ", LckTypeKey("DDM ")},
        {"DDM wrong magic", "DDM ", ddmWrong, nullptr},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        LckDataSet& set = m_binder->Bind({{c.type, c.file}});
        LckElement* object = set.GetResource(0);
        if (c.tag == nullptr) {
            EXPECT_EQ(object, nullptr);
            // A failure is tested as one bit, since other status bits may be set with it. A
            // success below has to equal the ready value exactly, which also rules out a failure
            // bit left beside it.
            EXPECT_NE(set.GetStatus() & LCK_SET_RESOURCE_FAILED, 0u);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
        // The tag is a 32-bit word compared by its bytes in memory, which spell the four
        // characters.
        const uint32_t tag = object->GetTag();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), c.tag);
        EXPECT_EQ(object->GetTypeId(), c.typeId);
    }
}

TEST_F(ResourceLoaderTest, WhatEachChunkResourceTakes) {
    // The slots follow the order of the files, 0 to 4. Each motion chunk within a file has its own
    // end time, so the end found in the resource tells which chunk was taken.
    LckDataSet& set = m_binder->Bind({
        {"QKIF", ResourceFile({CameraWriteChunk(255, QvCameraData{}), EmptyMotion("QKMC", 0x2)})},
        {"QKIF", ResourceFile({EmptyMotion("QKMM", QV_MOTION_MORPH, 5), EmptyMotion("QKMA", 0x10, 7),
                                 EmptyMotion("QKMO", QV_MOTION_NODE, 9)})},
        {"QKIF", ResourceFile({EmptyMotion("QKMA", 0x10, 3), EmptyMotion("QKMM", QV_MOTION_MORPH, 6),
                                 EmptyMotion("QKMA", 0x10, 4)})},
        {"QKIF", ResourceFile({LightWriteChunk(0, QvLightData{}), EmptyMotion("QKML", 0x4)})},
        {"QKIF", ResourceFile({EmptyMotion("QKMM", QV_MOTION_MORPH, 5), EmptyMotion("QKMO", QV_MOTION_NODE, 7),
                                 EmptyMotion("QKMM", QV_MOTION_MORPH, 8)})},
    });
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    // These casts are unchecked and rely on the file's chunks having made the expected class, so a
    // change to a file's chunks above needs the matching cast looked at too.
    auto* camera = static_cast<LckCameraResource*>(set.GetResource(0));
    EXPECT_NE(camera->camera, nullptr);
    EXPECT_NE(camera->motion, nullptr);
    // kind 0 (main chunk "QKMO"): the last of any motion chunk; kind 2
    // ("QKMA"): the first "QKMA"; kind 1 ("QKMM"): the last "QKMM".
    const struct {
        int slot, kind;
        float end;
    } motions[] = {{1, 0, 9.0f}, {2, 2, 3.0f}, {4, 1, 8.0f}};
    // Slot 1 holds ends 5, 7 and 9 and takes 9, though only that last chunk is a "QKMO". Slot 2
    // holds two "QKMA" chunks with ends 3 and 4 and keeps 3. Slot 4 holds "QKMM" chunks with ends
    // 5 and 8 and takes 8, passing over the 7 between them.
    for (const auto& m : motions) {
        auto* motion = static_cast<LckMotionResource*>(set.GetResource(m.slot));
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->kind, m.kind);
        ASSERT_NE(motion->motion, nullptr);
        EXPECT_EQ(motion->motion->end, m.end);
    }
    auto* light = static_cast<LckLightResource*>(set.GetResource(3));
    EXPECT_NE(light->light, nullptr);
    EXPECT_NE(light->motion, nullptr);
}

TEST_F(ResourceLoaderTest, ModelWithoutMaterialGetsAWorkingCopyWithMaterialTheFileModel) {
    LckDataSet& set = m_binder->Bind({{"QKIF", ModelFile(false)}, {"QKIF", ModelFile(true)}});
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    auto* plain = static_cast<LckModelResource*>(set.GetResource(0));
    ASSERT_NE(plain->fileModel, nullptr);
    ASSERT_NE(plain->model, nullptr);
    // Without a material the resource works on a copy, so the model from the file and the working
    // model must be two objects, and the copy flag must be set.
    EXPECT_NE(plain->model, plain->fileModel);
    EXPECT_NE(plain->model->flags & QV_OBJECT_COPY, 0u);
    EXPECT_EQ(plain->material, nullptr);
    EXPECT_EQ(plain->materialModel, nullptr);
    EXPECT_NE(plain->texList, nullptr);
    EXPECT_NE(plain->poses[2], nullptr);
    EXPECT_NE(plain->nodeMatrices, nullptr);
    EXPECT_NE(plain->nodeWords, nullptr);
    EXPECT_NE(plain->GetFlags() & LCK_RESOURCE_READ, 0);

    auto* withMaterial = static_cast<LckModelResource*>(set.GetResource(1));
    // With a material it is the other way round: the working model is the file's own, and a
    // separate instance is made for the material.
    EXPECT_EQ(withMaterial->model, withMaterial->fileModel);
    EXPECT_NE(withMaterial->material, nullptr);
    ASSERT_NE(withMaterial->materialModel, nullptr);
    EXPECT_NE(withMaterial->materialModel->flags & QV_OBJECT_INSTANCE, 0u);
    EXPECT_NE(withMaterial->materialWords, nullptr);
}

TEST_F(ResourceLoaderTest, ASecondModelReadIsRefusedAndARebindFixesUpOnce) {
    LckDataSet& set = m_binder->Bind({{"QKIF", ModelFile(false)}});
    auto* model = static_cast<LckModelResource*>(set.GetResource(0));
    ASSERT_NE(model, nullptr);
    // The record is taken from the chunk memory that was bound, not from a new file image, because
    // the rebind has to meet words that the first read already relocated.
    const auto* record = static_cast<const LckResourceRecord*>(LckLbrsGetEntry(m_binder->LastChunk(), 0));
    {
        // Reading needs a current resource chunk, so the scope is opened here to make sure that
        // the 0 means the model was already read, not that the chunk was absent.
        LckResourceChunkScope scope(m_binder->LastChunk());
        EXPECT_EQ(model->Read(record), 0);
    }
    // The address is saved before the rebind, which may replace the object that model points to;
    // from there on the test uses only what it fetches again.
    const QvObject* fileModel = model->fileModel;
    ASSERT_EQ(set.RebindResource(record, 0), 1);
    auto* again = static_cast<LckModelResource*>(set.GetResource(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fileModel, fileModel);  // the same words, not relocated twice
    // Reading the node count goes through the file model's address and gives the 1 node of the
    // quad, so the words there still make sense after the second pass.
    EXPECT_EQ(again->fileModel->nodeCount, 1);
    EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
}

TEST_F(ResourceLoaderTest, OutsideAResourceChunkNothingIsRead) {
    const ResourceBytes file = ModelFile(false);
    // The record is built by hand: a 16-byte head with the type at 0 and the offset of the file
    // data, 16, at byte 8, then the file itself. The same model bytes load when bound through a
    // data set, so the null result comes from the missing resource chunk and not from the content.
    ResourceBytes record(16 + file.size());
    std::memcpy(record.data(), "QKIF", 4);
    record[8] = 16;
    std::memcpy(record.data() + 16, file.data(), file.size());
    EXPECT_EQ(LckChunkFileFactory(reinterpret_cast<const LckResourceRecord*>(record.data())), nullptr);
}

TEST_F(ResourceLoaderTest, DdsFiltersByLevelCount) {
    // A 16-pixel image with 5 levels has the full chain 16, 8, 4, 2, 1, while the other has its
    // base level only. The expected minifying filters below stand in the same order.
    LckDataSet& set = m_binder->Bind({{"DDS ", DdsImageOf(16, 1)}, {"DDS ", DdsImageOf(16, 5)}});
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    const GLint expected[] = {GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    for (int i = 0; i < 2; ++i) {
        auto* dds = static_cast<LckDdsTexture*>(set.GetResource(i));
        ASSERT_NE(dds, nullptr);
        // A DDS resource holds one texture and gives its size whatever the index, here 7, unlike
        // the DDM list below.
        EXPECT_EQ(dds->GetWidth(7), 16);
        EXPECT_EQ(dds->GetHeight(0), 16);
        ASSERT_EQ(dds->texList->count, 1);
        // The filter values are read from the bound texture, so each texture must be bound before
        // its checks.
        glBindTexture(GL_TEXTURE_2D, qvTexListEntries(dds->texList)[0].name);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), expected[i]);
        EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(ParamF(GL_TEXTURE_MAX_ANISOTROPY_EXT), 1.0f);
    }
}

TEST_F(ResourceLoaderTest, DdmLoadsItsCountSkippingForeignChunks) {
    // The header's count of 3 covers the images and leaves out the "XXXX" chunk. That chunk lies
    // between the first and second image, so a loader that counted it or stopped at it would lose
    // an image. The sizes 4, 8 and 16 differ so that a swapped position shows.
    const ResourceBytes ddm = DdsJoin({DdsChunkMultiHeader("DDM ", 3), DdsChunkDsck(DdsImageOf(4, 1, 1)),
                                       DdsChunk("XXXX", {1, 2, 3, 4}), DdsChunkDsck(DdsImageOf(8, 1, 2)),
                                       DdsChunkDsck(DdsImageOf(16, 1, 3))});
    LckDataSet& set = m_binder->Bind({{"DDM ", ddm}});
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    auto* list = static_cast<LckDdmTexture*>(set.GetResource(0));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->texList->count, 3);
    const int32_t sizes[] = {4, 8, 16};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->GetWidth(i), sizes[i]);
        EXPECT_EQ(list->GetHeight(i), sizes[i]);
        const GLuint name = qvTexListEntries(list->texList)[i].name;
        EXPECT_NE(name, 0u);
        glBindTexture(GL_TEXTURE_2D, name);
        // The width is also read back from GL, so the size the list reports is checked against the
        // texture really uploaded.
        EXPECT_EQ(Level(0, GL_TEXTURE_WIDTH), sizes[i]);
    }
    // Index 3 is one past the last of the three textures and gives a width of 0.
    EXPECT_EQ(list->GetWidth(3), 0);
}

}  // namespace
