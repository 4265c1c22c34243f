// Picture check: a quad textured through a unit's GL record, read back from
// GL_BACK before any swap, shows the image's texels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "tests/graphics/objects/texture/hy_tex_gl_fixture.h"

namespace {

using HyTexPictureTest = HyTexSysGLTest;

// Draws the texture over the whole 64 x 64 window: each of the 8 x 8 texels
// covers 8 x 8 pixels, row 0 at the bottom.
void DrawQuad(const HyTexGLRecord& record) {
    qvShaderSetTexture(0, &record);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

TEST_F(HyTexPictureTest, AQuadDrawnWithTheUnitsRecordShowsTheImage) {
    for (int32_t format : {7, HY_DDS_FORMAT_DXT1}) {
        SCOPED_TRACE(format);
        DdsDesc desc;
        desc.format = format;
        desc.width = desc.height = 8;
        const DdsImage image = DdsMakeImage(desc, 11);
        const std::vector<uint8_t> chunk = DdsChunkDsck(image.bytes);
        HyTexGLRecord record = {};
        HyTexUnit unit(HyTexSysGet(), chunk.data(), uint32_t(chunk.size()), &record);
        ASSERT_FALSE(unit.IsFailed());
        unit.SetFilter(0, 0);  // nearest: texel centres are exact either way
        DrawQuad(record);
        std::vector<uint8_t> pixels(64 * 64 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        // The expected texels: for DXT1 the GL's own decoding of the level.
        glBindTexture(GL_TEXTURE_2D, record.name);
        std::vector<uint8_t> texels(8 * 8 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        if (format == 7) {
            // BGRA in the file.
            const uint8_t* level = image.bytes.data() + 128;
            for (int i = 0; i < 64; ++i) {
                EXPECT_EQ(texels[i * 4 + 0], level[i * 4 + 2]);
                EXPECT_EQ(texels[i * 4 + 1], level[i * 4 + 1]);
                EXPECT_EQ(texels[i * 4 + 2], level[i * 4 + 0]);
            }
        }
        int worst = 0;
        for (int ty = 0; ty < 8; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                const uint8_t* p = &pixels[((ty * 8 + 4) * 64 + tx * 8 + 4) * 4];
                const uint8_t* t = &texels[(ty * 8 + tx) * 4];
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(p[c]) - int(t[c])));
            }
        }
        EXPECT_LE(worst, 2);
    }
}
