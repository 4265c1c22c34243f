// Texture images on GL: every level uploaded equals the image's bytes, the
// compressed-chain rule, the level-size limit, the filter table with its
// switch, SetFilter and the placeholder texture.
#include "graphics/objects/texture/hy_tex_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_filter.h"
#include "tests/graphics/objects/texture/hy_tex_gl_fixture.h"

namespace {

// The target for binding and for texture parameters. Levels of a cube map are addressed by face
// target instead.
GLenum TargetOf(const DdsDesc& desc) {
    if (desc.kind == HY_DDS_VOLUME) return GL_TEXTURE_3D;
    if (desc.kind == HY_DDS_CUBE) return GL_TEXTURE_CUBE_MAP;
    return GL_TEXTURE_2D;
}

DdsDesc Desc(int32_t format, int32_t kind, uint32_t w, uint32_t h, uint32_t levels,
             uint32_t depth = 1) {
    DdsDesc d;
    d.format = format;
    d.kind = kind;
    d.width = w;
    d.height = h;
    d.levels = levels;
    d.depth = depth;
    return d;
}

uint32_t ImageSize(const std::vector<uint8_t>& b) { return uint32_t(b.size()); }

class HyTexImageTest : public HyTexGLTest {
protected:
    // The level limit and the filter switch are global, so they go back to 0 here; a value left
    // behind would change the images of the next test. Release comes first and runs while the
    // fixture's window still exists.
    void TearDown() override {
        m_image.Release();
        HyTexSetLevelSizeLimit(0);
        HySetTextureFilterSwitch(0);
    }

    HyTexImage m_image = {};
    HyTexGLRecord m_record = {};
};

}  // namespace

TEST_F(HyTexImageTest, EveryUploadedLevelReadsBackAsWritten) {
    const DdsDesc cases[] = {
        Desc(7, HY_DDS_2D, 8, 4, 4),   // RGBA8, down to 1 x 1
        Desc(2, HY_DDS_2D, 6, 3, 2),   // 5-6-5 rows of 12 bytes
        Desc(10, HY_DDS_2D, 5, 3, 3),  // luminance rows of odd length
        Desc(1, HY_DDS_2D, 3, 3, 1),   // alpha
        Desc(11, HY_DDS_2D, 4, 2, 2),  // luminance-alpha
        Desc(HY_DDS_FORMAT_DXT1, HY_DDS_2D, 16, 8, 3),
        Desc(HY_DDS_FORMAT_DXT3, HY_DDS_2D, 8, 8, 2),
        Desc(HY_DDS_FORMAT_DXT5, HY_DDS_CUBE, 8, 8, 2),
        Desc(7, HY_DDS_CUBE, 4, 4, 3),
        Desc(7, HY_DDS_VOLUME, 4, 4, 3, 4),
    };
    for (const DdsDesc& desc : cases) {
        SCOPED_TRACE(testing::Message() << "format " << desc.format << " kind " << desc.kind);
        // The seed varies with the format, so the cases do not all share one pattern.
        const DdsImage image = DdsMakeImage(desc, 7 + desc.format);
        // The same object serves all cases, so each one starts from Init and ends with Release.
        m_image.Init();
        ASSERT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, -1, 1),
                  1);
        ASSERT_NE(m_record.name, 0u);
        ASSERT_NE(m_image.record, nullptr);
        EXPECT_EQ(m_image.record->name, m_record.name);
        EXPECT_EQ(m_image.width, int32_t(desc.width));
        EXPECT_EQ(m_image.height, int32_t(desc.height));
        const GLenum target = TargetOf(desc);
        glBindTexture(target, m_record.name);
        for (const DdsLevel& level : image.levels) {
            // GL reads a cube level through the target of its face, while the binding above and
            // the parameters below use the cube target.
            const GLenum face = desc.kind == HY_DDS_CUBE ? HyTexCubeFaceTarget(level.face) : target;
            const std::vector<uint8_t> back =
                ReadLevel(face, level.level, desc.format, level.bytes);
            // level.offset counts from the start of the file, header included.
            const std::vector<uint8_t> written(image.bytes.begin() + level.offset,
                                               image.bytes.begin() + level.offset + level.bytes);
            EXPECT_EQ(back, written) << "face " << level.face << " level " << level.level;
        }
        // The writer lists the levels of all six faces, hence the division: the DXT5 cube has 12
        // entries, so 2 levels and a maximum level of 1.
        EXPECT_EQ(TexParameter(target, GL_TEXTURE_MAX_LEVEL),
                  int32_t(image.levels.size()) / (desc.kind == HY_DDS_CUBE ? 6 : 1) - 1);
        // Checked once for each case, so an error raised anywhere in its upload or its reads is
        // pinned to that case.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        m_image.Release();
    }
}

TEST_F(HyTexImageTest, ADxt1ChainOfFiveLevelsUploadsThreeWithMaximumLevelTwo) {
    const DdsImage image = DdsMakeImage(Desc(HY_DDS_FORMAT_DXT1, HY_DDS_2D, 16, 16, 5));
    m_image.Init();
    ASSERT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, -1, 1), 1);
    // 16x16, 8x8 and 4x4 remain of the five levels in the header.
    EXPECT_EQ(m_image.levelCount, 3);
    glBindTexture(GL_TEXTURE_2D, m_record.name);
    // Without this maximum GL would also expect the 2x2 and 1x1 levels, and the texture would be
    // incomplete for mipmap filters.
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL), 2);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH), 4);
}

TEST_F(HyTexImageTest, TheLevelSizeLimitDropsLargeLevelsButNeverTheLast) {
    const DdsImage image = DdsMakeImage(Desc(7, HY_DDS_2D, 8, 8, 4));  // 256, 64, 16, 4 bytes
    // Of 256, 64, 16 and 4 bytes only the first exceeds 100, so three levels remain.
    HyTexSetLevelSizeLimit(100);
    m_image.Init();
    ASSERT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, -1, 1), 1);
    EXPECT_EQ(m_image.levelCount, 3);
    glBindTexture(GL_TEXTURE_2D, m_record.name);
    // The first level that is kept becomes GL level 0. The texture is then 4 texels wide, although
    // the file says 8.
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 4);
    const DdsLevel& second = image.levels[1];
    EXPECT_EQ(ReadLevel(GL_TEXTURE_2D, 0, 7, second.bytes),
              std::vector<uint8_t>(image.bytes.begin() + second.offset,
                                   image.bytes.begin() + second.offset + second.bytes));
    m_image.Release();

    // A limit below every level keeps only the last one.
    HyTexSetLevelSizeLimit(1);
    m_image.Init();
    ASSERT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, -1, 1), 1);
    EXPECT_EQ(m_image.levelCount, 1);
}

TEST_F(HyTexImageTest, TheFilterTableFollowsLevelsAndTheSwitch) {
    struct Case {
        int32_t mode;
        bool levels;
        intptr_t filterSwitch;
        // The mode after it has been adjusted to the image and the switch.
        int32_t expectMode;
        GLint minFilter;
        float anisotropy;
    };
    // On a chain mode 1 becomes 4 with the switch at 0 and 5 with it at 1, which is nearest or
    // linear between levels. On a single level it stays 1 even with the switch at 1, and the
    // mipmap modes 13 and 14 fall back to 9. Mode 40 lies outside the table: it is kept as it is
    // and filters with nearest.
    const Case cases[] = {
        {1, true, 0, 4, GL_LINEAR_MIPMAP_NEAREST, 1.0f},
        {1, true, 1, 5, GL_LINEAR_MIPMAP_LINEAR, 1.0f},
        {1, false, 1, 1, GL_LINEAR, 1.0f},
        {0, true, 0, 2, GL_NEAREST_MIPMAP_NEAREST, 1.0f},
        {6, true, 1, 8, GL_LINEAR_MIPMAP_LINEAR, 2.0f},
        {9, true, 0, 10, GL_LINEAR_MIPMAP_NEAREST, 4.0f},
        {12, true, 0, 13, GL_LINEAR_MIPMAP_NEAREST, 8.0f},
        {12, false, 0, 12, GL_LINEAR, 8.0f},
        {13, false, 0, 9, GL_LINEAR, 4.0f},  // not 12
        {14, false, 1, 9, GL_LINEAR, 4.0f},
        {14, true, 0, 14, GL_LINEAR_MIPMAP_LINEAR, 8.0f},
        {40, false, 0, 40, GL_NEAREST, 1.0f},
    };
    const DdsImage withLevels = DdsMakeImage(Desc(7, HY_DDS_2D, 8, 8, 4));
    const DdsImage single = DdsMakeImage(Desc(7, HY_DDS_2D, 8, 8, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " switch " << c.filterSwitch);
        // Has to be set before the image is created, because the mode is adjusted during creation.
        HySetTextureFilterSwitch(c.filterSwitch);
        const DdsImage& image = c.levels ? withLevels : single;
        m_image.Init();
        ASSERT_EQ(
            m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, c.mode, 0), 1);
        EXPECT_EQ(m_image.filterMode, c.expectMode);
        // Creation leaves both fields equal. A later SetFilter moves only appliedFilter.
        EXPECT_EQ(m_image.appliedFilter, c.expectMode);
        glBindTexture(GL_TEXTURE_2D, m_record.name);
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.minFilter);
        // The last argument of CreateFromData is 0 here, which gives nearest magnification in all
        // these modes.
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        // GL's anisotropy is at least 1, so a query that wrote nothing would show up as 0.
        GLfloat anisotropy = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        EXPECT_FLOAT_EQ(anisotropy, c.anisotropy);
        m_image.Release();
    }
}

TEST_F(HyTexImageTest, SetFilterChangesGLOnlyWhenThePairDiffers) {
    const DdsImage image = DdsMakeImage(Desc(7, HY_DDS_2D, 8, 8, 4));
    m_image.Init();
    ASSERT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, 5, 1), 1);
    glBindTexture(GL_TEXTURE_2D, m_record.name);
    // A change behind the image's back shows whether SetFilter touches GL.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // -1 keeps that half of the pair. Nothing differs from what was applied last, so the call
    // succeeds without touching GL and the filter set by hand survives.
    EXPECT_EQ(m_image.SetFilter(-1, -1), 1);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    EXPECT_EQ(m_image.SetFilter(0, -1), 1);  // adjusted to 2 on a chain
    EXPECT_EQ(m_image.appliedFilter, 2);
    EXPECT_EQ(m_image.filterMode, 5);  // the kept mode does not change
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    // The image was created with magnification 1, so this changes the second half of the pair
    // while -1 leaves the first alone.
    EXPECT_EQ(m_image.SetFilter(-1, 0), 1);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

TEST_F(HyTexImageTest, ThePlaceholderSurvivesTheReleaseOfImagesThatShowIt) {
    HyTexCreatePlaceholder();
    const GLuint placeholder = HyTexGetPlaceholderName();
    ASSERT_NE(placeholder, 0u);
    m_image.Init();
    // The image only borrows the shared name, so releasing it must not delete the texture that
    // other images may be showing.
    ASSERT_EQ(m_image.UsePlaceholder(&m_record, -1, 1), 1);
    EXPECT_EQ(m_record.name, placeholder);
    // Release clears the image's record and reports success, but the GL texture stays.
    EXPECT_EQ(m_image.Release(), 1);
    EXPECT_EQ(m_image.record, nullptr);
    EXPECT_TRUE(glIsTexture(placeholder));
    glBindTexture(GL_TEXTURE_2D, placeholder);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // Only this call ends the placeholder's life.
    HyTexDeletePlaceholder();
    EXPECT_FALSE(glIsTexture(placeholder));
}

TEST_F(HyTexImageTest, RefusedImagesMakeNoTexture) {
    DdsImage image = DdsMakeImage(Desc(7, HY_DDS_2D, 8, 8, 4));
    m_image.Init();
    // A marker value: a refused image must leave the caller's record as it was.
    m_record.name = 77;
    // Four bytes less remove exactly the 1x1 level.
    EXPECT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes) - 4, &m_record, -1, 1),
              0);
    EXPECT_EQ(m_record.name, 77u);
    EXPECT_EQ(m_image.record, nullptr);
    // 100 bytes do not even hold the header. The upload reports a refusal as -1, not as the 0 that
    // the image methods return.
    EXPECT_EQ(HyDdsUpload(image.bytes.data(), 100, 0), -1);

    // Replacing needs an own record and a given one; then it keeps the name.
    EXPECT_EQ(m_image.ReplaceFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, -1, 1), 0);
    ASSERT_EQ(m_image.CreateFromData(image.bytes.data(), ImageSize(image.bytes), &m_record, -1, 1), 1);
    const GLuint name = m_record.name;
    // The same shape with another seed, so that old and new contents can be told apart.
    const DdsImage other = DdsMakeImage(Desc(7, HY_DDS_2D, 8, 8, 4), 99);
    // Refused because of the null record, before the call below succeeds with the same bytes.
    EXPECT_EQ(m_image.ReplaceFromData(other.bytes.data(), ImageSize(other.bytes), nullptr, -1, 1), 0);
    ASSERT_EQ(m_image.ReplaceFromData(other.bytes.data(), ImageSize(other.bytes), &m_record, -1, 1), 1);
    // The name has to stay, because copies of the record elsewhere would otherwise point at a
    // texture that is gone.
    EXPECT_EQ(m_record.name, name);
    glBindTexture(GL_TEXTURE_2D, name);
    EXPECT_EQ(ReadLevel(GL_TEXTURE_2D, 0, 7, 256),
              std::vector<uint8_t>(other.bytes.begin() + 128, other.bytes.begin() + 128 + 256));
}
