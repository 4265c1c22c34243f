// The writer-made model, morph target file and morph motion file that the
// morph data fuzz target binds against and seeds its corpus with.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/graphics/objects/model/quad_model.h"

namespace morph_data_fuzz {

inline std::vector<uint8_t> ModelFile() { return ChunkFileWrite({ModelWriteChunk(QuadModel(1.0f))}); }

// Two targets: positions (delta form), then normals (absolute form).
inline std::vector<uint8_t> TargetFile() {
    MorphSetBuilder set(1);
    set.Add(QuadShift(0.5f, 0.5f));
    set.Add(MorphTarget(0, {MorphAttrib(QV_ATTR_NORMAL, false, QuadFloats({1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}))}));
    return ChunkFileWrite({MorphSetWriteChunk(set)});
}

inline std::vector<uint8_t> MotionFile() {
    MotionBuilder b(QV_MOTION_MORPH | QV_MOTION_PLAY_LOOP, 0, 20);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {20, {.f = 1}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_STEP, 1}, {{0, {.f = 1}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

}  // namespace morph_data_fuzz
