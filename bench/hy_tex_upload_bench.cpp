// One deferred texture upload by HyTexSysService, against the 16.683 ms
// frame: a 1024 x 1024 DXT5 chain and a 512 x 512 RGBA8 image (llvmpipe,
// glFinish included). Anchor: the same levels handed to GL directly.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tools/formats/dds_writer.h"

namespace {

// One window for every run (made at the first use).
bool Window(benchmark::State& state) {
    // Built by the first call and shared by the later ones. If that attempt fails, each later run
    // finds the same failed window and is skipped as well.
    static GlxTestWindow window(64, 64);
    if (!window.Ok()) {
        state.SkipWithError((window.Error() + window.Skip()).c_str());
        return false;
    }
    // The context must be current before the entry points are loaded, and BM_DirectUpload calls
    // glCompressedTexImage2D through them.
    window.MakeCurrent();
    qvGlLoadEntryPoints(0);
    return true;
}

// The DXT5 image has 11 levels because 1024 halves ten times before it reaches 1. Its top level
// holds 256 x 256 blocks of 16 bytes, 1,048,576 bytes, the same as 512 x 512 pixels of 4 bytes.
// The lower levels bring the chain to 1,398,128 bytes.
DdsImage MakeImage(bool dxt5) {
    DdsDesc desc;
    desc.format = dxt5 ? HY_DDS_FORMAT_DXT5 : 7;
    desc.width = desc.height = dxt5 ? 1024 : 512;
    desc.levels = dxt5 ? 11 : 1;
    return DdsMakeImage(desc, 5);
}

void BM_ServiceUpload(benchmark::State& state) {
    if (!Window(state)) return;
    const DdsImage image = MakeImage(state.range(0) != 0);
    const uint32_t size = uint32_t(image.bytes.size());
    HyTexSysCreate(nullptr, 0);
    // Deferred mode is set before any unit exists, so the upload is left to the timed
    // HyTexSysService call and not done in the untimed constructor.
    HyTexSysSetDeferred(1);
    HyTexSysSetMode(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The unit gets this record's address, so the record is declared first and the unit is
        // deleted before the iteration ends.
        HyTexGLRecord record = {};
        HyTexUnit* unit = new HyTexUnit(HyTexSysGet(), image.bytes.data(), size, &record);
        // Drains GL work that is still pending, so that it is not charged to the service call.
        glFinish();
        state.ResumeTiming();
        HyTexSysService();
        // GL may queue the upload and return early, so the time counts only once the work has
        // finished.
        glFinish();
        state.PauseTiming();
        delete unit;
        glFinish();
        state.ResumeTiming();
    }
    HyTexSysDestroy();
}
// Arg 1 is the DXT5 chain and 0 the RGBA8 image. Real time includes the waits in glFinish, which
// the thread's own CPU time can leave out.
BENCHMARK(BM_ServiceUpload)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: the levels straight into glCompressedTexImage2D / glTexImage2D.
void BM_DirectUpload(benchmark::State& state) {
    if (!Window(state)) return;
    const bool dxt5 = state.range(0) != 0;
    const DdsImage image = MakeImage(dxt5);
    for (auto _ : state) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        for (const DdsLevel& level : image.levels) {
            // Level offsets count from the start of the whole image's bytes.
            const uint8_t* data = image.bytes.data() + level.offset;
            if (dxt5) {
                qvgl::glCompressedTexImage2D(GL_TEXTURE_2D, level.level,
                                             GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GLsizei(level.width),
                                             GLsizei(level.height), 0, GLsizei(level.bytes), data);
            } else {
                // With this format and type GL reads each pixel as one 32-bit word with alpha in
                // the top byte and blue in the lowest.
                glTexImage2D(GL_TEXTURE_2D, level.level, GL_RGBA, GLsizei(level.width),
                             GLsizei(level.height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
            }
        }
        glFinish();
        state.PauseTiming();
        // The texture is deleted with the clock stopped, as the unit is in BM_ServiceUpload, so
        // both loops time the upload alone.
        glDeleteTextures(1, &name);
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DirectUpload)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
