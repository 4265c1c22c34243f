/*
 * Builds a morph motion and its matching target set in memory, each wrapped as a one-chunk file,
 * and writes both under fixed names.
 */
#include "tools/formats/poster_test_files.h"

#include <cstdio>
#include <fstream>

#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"

std::vector<uint8_t> PosterTestMotionFile() {
    const float frames = SAMPLE_POSTER_MORPH_FRAMES;
    MotionBuilder b(QV_MOTION_MORPH | QV_MOTION_PLAY_CLAMP, 0, frames);
    // Two linear keys make the ramp: with 20 frames the weight is 0.5 at frame 10.
    b.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {frames, {.f = 1}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

std::vector<uint8_t> PosterTestTargetFile() {
    const float s = SAMPLE_POSTER_SHIFT;
    MorphSetBuilder set(1);
    // One (s, s, 0) triple for each of the quad's four vertices, in its vertex order.
    set.Add(MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats({s, s, 0, s, s, 0, s, s, 0, s, s, 0}))}));
    return ChunkFileWrite({MorphSetWriteChunk(set)});
}

bool PosterTestFilesWrite(const std::string& dir) {
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"st06_poster_test.lnf", PosterTestMotionFile()},
        {"st06_poster_test.lng", PosterTestTargetFile()},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed open also sets the stream's fail state, so this one test covers opening and
        // writing. The first failure ends the loop, and a file already written stays.
        if (!out) {
            std::fprintf(stderr, "sample data: cannot write %s\n", name);
            return false;
        }
    }
    return true;
}
