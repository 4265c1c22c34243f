// Feeds arbitrary bytes as a motion image (file form: references as byte
// offsets from the image start) to the motion readers. An image the
// relocation or the motion check refuses is dropped; an accepted one is
// played on a small rig with an inverse-kinematics chain (poses, the motion
// walk with visibility marks, single-node queries, blends, visibility and
// morph weights) and on a camera of each kind, at frames around its range,
// so a read outside the data shows up under the address sanitizer.
//
// Seeds: when the first corpus directory given is empty, the motion writer's
// sample motions are written into it first.
#include <dirent.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/math/qv_matrix_stack.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_check.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace {

// Must equal the number of entries in d.nodes in TheRig: it sizes the pose, visibility and matrix
// arrays in PlayNodes and bounds its single-node loop.
constexpr int kNodes = 6;
// Volatile, so the compiler has to keep the additions made in Sink, and with them the results they
// are taken from.
volatile float g_sink;

// Keeps the written bytes alive beside the model loaded from them. Returning the struct moves or
// elides the vector, which leaves its heap buffer in place, so addresses into it stay valid.
struct Rig {
    std::vector<uint8_t> image;
    const QvObject* model = nullptr;
};

const Rig& TheRig() {
    static Rig rig = [] {
        Rig r;
        ModelDesc d;
        auto node = [](int16_t parent, float x, uint32_t flags, int16_t slot) {
            ModelNodeDesc n;
            n.parent = parent;
            n.flags = flags;
            n.paletteSlot = slot;
            n.translation[0] = x;
            n.boundRadius = 1;
            n.boxHalfExtents[0] = 2;
            return n;
        };
        // The parent indices give the branch 0-1-2-3-4, with node 5 also under node 0. Nodes 1, 2
        // and 3 form the inverse-kinematics chain. Palette slots run from 0 to 4, with -1 on node
        // 4, and so fit the eight matrices of the palette in PlayNodes.
        d.nodes = {node(-1, 0, 0, 0),      node(0, 1, QV_NODE_IK_TWO_ROOT, 1),
                   node(1, 2, QV_NODE_IK_MIDDLE, 2), node(2, 2, QV_NODE_BASE_TRANSLATION, 3),
                   node(3, 1, QV_NODE_SUBTREE_HIDDEN, -1), node(0, -1, 0x200000, 4)};
        r.image = ModelWriteFile(d);
        r.model = qvModelFileLoad(r.image.data(), r.image.size());
        return r;
    }();
    return rig;
}

void Sink(const QvMatrix& m) { g_sink = g_sink + m.m[0] + m.m[13]; }

void PlayNodes(const QvMotion* motion, float frame) {
    const QvObject* model = TheRig().model;
    // A null model means the rig itself failed to load, whatever the input, so the run stops here
    // instead of dropping the input.
    if (model == nullptr) __builtin_trap();
    QvPose poses[kNodes];
    QvMatrix palette[8], stackBuffer[kNodes + 2], one;
    QvMatrixStack stack;
    // The rig's deepest branch has five nodes, against eight matrices of stack; a deeper rig
    // raises kNodes and the buffer with it.
    qvMtxStackInit(&stack, stackBuffer, kNodes + 2);
    uint32_t vis[kNodes] = {};
    qvMotionApply(poses, model, motion, frame);
    // Layers onto the same array it reads, so qvMotionApply has to fill the poses first.
    qvMotionLayerPoses(poses, poses, model, motion, frame, 2);
    qvNodeCalcFrame(palette, vis, model, motion, frame, nullptr, &stack, 0xA);
    qvNodeTraverseBlend(palette, vis, model, motion, frame, motion, frame + 3.0f, 0.25f, nullptr,
                        &stack, 0x12);
    for (int32_t i = 0; i < kNodes; ++i) {
        qvNodeCalcWorld(&one, model, i, motion, frame, nullptr);
        Sink(one);
    }
    QvMatrix matrices[kNodes];
    qvNodeCalcMotionMatrices(matrices, model, motion, frame, nullptr);
    qvMotionSampleVisibility(vis, kNodes, motion, frame);
    float weights[4];
    const int32_t targetSet[2] = {4, 0};
    qvMorphMotionSample(weights, targetSet, motion, frame);
    Sink(palette[0]);
}

void PlayCameras(const QvMotion* motion, float frame) {
    // The camera data is rebuilt for each kind, so nothing carries over from one kind to the next.
    // Only 0xC3F sets a rotation order.
    for (uint32_t kind : {0xFFu, 0x17Fu, 0x27Fu, 0xC3Fu}) {
        QvCameraData data{};
        data.fov = 0x2000;
        data.aspect = 1.0f;
        data.nearDist = 1.0f;
        data.farDist = 100.0f;
        data.eye = {0, 0, 5};
        data.aim.up = {0, 1, 0};
        if (kind == 0xC3F) data.euler.order = 4;
        const QvCamera source = {kind, &data};
        QvCameraRecord out;
        // Fills the record that both matrix calls below read, so it comes first. The projection
        // then overwrites the view matrix, and Sink takes the projection.
        qvCameraMotionApply(&out, &source, motion, frame);
        QvMatrix view;
        qvCameraViewMatrix(&view, &out.camera);
        qvCameraProjection(&view, &out.camera);
        Sink(view);
    }
}

// The writer's sample motions: node channels of every layout, camera
// channels of every rule.
std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    {
        // The last number of each channel below is its target, kept under kNodes so that the keys
        // meet nodes of the rig.
        MotionBuilder b(QV_MOTION_NODE | QV_MOTION_MORPH | QV_MOTION_PLAY_LOOP, 0, 30);
        b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                                 {{0, {.f = {0, 0, 0}}}, {30, {.f = {1, 2, 3}}}});
        b.Add<QvMotionKeyShort3>({QV_CHANNEL_ROTATE | QV_CHANNEL_FORMAT_SHORT, QV_KEY_ROT_SQUAD, 1},
                                 {{0, {0, 0, 0}}, {10, {100, 0, 0}}, {20, {0, 900, 0}},
                                  {30, {0, 0, 0}}});
        b.Add<QvMotionKeyBezier>({QV_CHANNEL_SCALE_Y, QV_KEY_BEZIER, 2},
                                 {{0, {.f = 1}, 0, 0, 3, 0}, {30, {.f = 2}, -3, 0, 0, 0}});
        b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_STEP, 3},
                                 {{0, {.f = {2, 1, 0}}}, {15, {.f = {1, 3, 0}}}});
        // From the identity to a quarter turn about y: 0.7071 is both the sine and the cosine of
        // 45 degrees, half the turn.
        b.Add<QvMotionKeyQuat>({QV_CHANNEL_QUATERNION, QV_KEY_ROT_SLERP, 4},
                               {{0, {0, 0, 0, 1}}, {30, {0, 0.7071f, 0, 0.7071f}}});
        // Visibility keys hold integers, not floats. With step keys, the middle frame 15 is past
        // the key at 12 and gets 1, while frame 0 gets 0.
        b.Add<QvMotionKeyWord>({QV_CHANNEL_VISIBILITY, QV_KEY_STEP, 5},
                               {{0, {.i = 0}}, {12, {.i = 1}}});
        b.Add<QvMotionKeyHermite>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_HERMITE, 2},
                                  {{0, {.f = 0}, 0, 1}, {30, {.f = 1}, 1, 0}});
        seeds.push_back(b.BuildImage());
    }
    {
        MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_PINGPONG, 0, 20);
        // Camera channels are bit masks, and a triple key goes with three adjacent bits: 0x700 is
        // bits 8 to 10, 0x3800 bits 11 to 13 and 0x1C0000 bits 18 to 20.
        b.Add<QvMotionKeyTriple>({0x700, QV_KEY_LINEAR, 0},
                                 {{0, {.f = {0, 0, 5}}}, {20, {.f = {3, 1, 5}}}});
        b.Add<QvMotionKeyTriple>({0x3800, QV_KEY_LINEAR, 0},
                                 {{0, {.i = {0, 0, 0}}}, {20, {.i = {0x400, 0x800, 0}}}});
        b.Add<QvMotionKeyTriple>({0x1C0000, QV_KEY_STEP, 0}, {{0, {.f = {0, 0, 0}}}});
        b.Add<QvMotionKeyShort>({0x200000 | 0x10, QV_KEY_LINEAR, 0}, {{0, 0}, {20, 4000}});
        b.Add<QvMotionKeyBezier>({0x10000000 | 0x8, QV_KEY_BEZIER, 0},
                                 {{0, {.i = 0x2000}, 0, 0, 5, 0}, {20, {.i = 0x3000}, -5, 0, 0, 0}});
        b.Add<QvMotionKeyWord>({0x2000000, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {20, {.f = 1}}});
        b.Add<QvMotionKeyWord>({0x40000000, QV_KEY_STEP, 0}, {{0, {.f = 500}}});
        seeds.push_back(b.BuildImage());
    }
    return seeds;
}

// A path that cannot be opened counts as not empty, so LLVMFuzzerInitialize writes no seeds for
// it.
bool EmptyDirectory(const char* path) {
    DIR* dir = opendir(path);
    if (dir == nullptr) return false;
    bool empty = true;
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) empty = false;
    }
    closedir(dir);
    return empty;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    PlDebugSetLevel(0);
    // libFuzzer calls this before it reads the corpus, so seeds written here are part of the same
    // run. Options are skipped, and the loop ends at the first other argument, leaving later
    // directories untouched.
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] == '-') continue;
        if (!EmptyDirectory(arg)) break;
        int n = 0;
        for (const std::vector<uint8_t>& seed : Seeds()) {
            const std::string path = std::string(arg) + "/writer_seed_" + std::to_string(n++);
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(seed.data(), 1, seed.size(), f);
                std::fclose(f);
            }
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size == 0 || size > (1u << 20)) return 0;
    // Copied because relocation needs writable memory and the fuzzer's bytes must not change. The
    // 64-bit words give eight-byte alignment; 13 input bytes take two words, the last three bytes
    // staying zero.
    std::vector<uint64_t> storage((size + 7) / 8, 0);
    std::memcpy(storage.data(), data, size);
    QvMotion* motion = MotionRelocateImage(storage.data(), size);
    if (motion == nullptr) return 0;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(storage.data());
    // Runs on the relocated image and before any playing. The limit is the input's true size, not
    // the rounded-up storage.
    if (!qvMotionCheck(motion, begin, begin + size, "motion_fuzz")) return 0;
    const float span = motion->end - motion->start;
    // For a motion from 0 to 30 these are 0, 30, 15, -3 and 37.5; the last two lie outside the
    // range and reach the loop and ping-pong handling.
    const float frames[] = {motion->start, motion->end, motion->start + span * 0.5f,
                            motion->start - 3.0f, motion->end + 7.5f};
    for (float frame : frames) {
        // Extreme limits can overflow: from -3e38 to 3e38 the span is infinite, and so is the
        // middle frame, while the other frames remain usable.
        if (!std::isfinite(frame)) continue;
        PlayNodes(motion, frame);
        PlayCameras(motion, frame);
    }
    return 0;
}
