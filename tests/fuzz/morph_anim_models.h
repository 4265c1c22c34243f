// The writer-made models and sample inputs of the morph and animation fuzz
// target, shared with the seed writer. An input is a mode byte (0 morph
// target set, 1 light motion, 2 material motion), a variant byte (the light
// type or the instance flags), then the image in file form.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/lib/anim/qv_light_anim.h"
#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace morph_anim_fuzz {

// The fuzz target takes the mode byte modulo 3, so any byte picks one of these: 5 means a material
// motion, just as 2 does.
enum Mode : uint8_t { kMorph = 0, kLight = 1, kMaterial = 2 };

// The values' bytes in the host's order: the shorts {2, 4} become 02 00 04 00 on a little-endian
// machine. T must be trivially copyable.
template <class T>
std::vector<uint8_t> Raw(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// Two array-form buffers of packed and float attributes (one interleaved),
// materials of both kinds with textures, a vertex table.
inline ModelDesc Model() {
    ModelDesc d;
    d.nodes.resize(2);
    d.nodes[1].parent = 0;
    ModelMaterialDesc shader;
    shader.entryFlags = 6;
    shader.textures.resize(2);
    shader.textures[0].flags = 2;
    shader.textures[0].hasFilter = true;
    shader.textures[1].flags = 8 | 0x40000000;
    ModelMaterialDesc fixed;
    fixed.entryFlags = 1;
    fixed.textures.resize(1);
    fixed.textures[0].flags = 0x100 | 0x40000000;
    fixed.textures[0].combiner = std::vector<uint16_t>(14, 0x2100);
    // The order gives the materials their numbers, which the channels of the sample material
    // motion refer to.
    d.materials = {shader, fixed, ModelMaterialDesc{}};
    ModelBufferDesc packed;
    packed.vertexCount = 3;
    // The data must hold one element for each vertex: here 3 vertices of 4 shorts, 12 values. A
    // change of vertexCount has to be followed in every array of the buffer.
    packed.attribs.push_back(ModelAttrib(1, 4, 5122, Raw<int16_t>({2, 4, 6, 2, -3, 0, 3, 3, 0, 0, 8, 4})));
    packed.attribs.push_back(ModelAttrib(8, 3, 5120, {0, 0, 127, 127, 0, 0, 0, 127, 0}));
    packed.attribs.push_back(ModelAttrib(16, 4, 5121, {200, 100, 0, 255, 10, 20, 30, 255, 250, 5, 128, 255}));
    packed.attribs.push_back(ModelAttrib(0x100, 2, 5120, {100, 0, 156, 1, 0, 2}));
    packed.attribs.push_back(ModelAttrib(0x40, 3, 5122, Raw<int16_t>({0, 0, 100, 100, 0, 0, 0, 100, 0})));
    ModelBufferDesc quad;
    quad.vertexCount = 4;
    // The arrays below are still given one by one, four vertices in a row; weaving them together
    // is left to the writer.
    quad.interleave = true;
    quad.attribs.push_back(ModelAttrib(1, 3, 5126, Raw<float>({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})));
    quad.attribs.push_back(ModelAttrib(8, 3, 5126, Raw<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})));
    quad.attribs.push_back(ModelAttrib(0x200, 2, 5123, Raw<uint16_t>({0, 0, 65535, 0, 65535, 65535, 0, 65535})));
    quad.attribs.push_back(ModelAttrib(0x20, 3, 5126, Raw<float>(std::vector<float>(12, 0.5f))));
    ModelBufferDesc table;
    table.entryFlags = 0x10000;
    ModelColumnDesc pos;
    pos.kind = 1;
    // One element of 12 bytes, matching the three floats given as data.
    pos.elementSize = 12;
    pos.count = 1;
    pos.data = Raw<float>({0, 0, 0});
    table.columns = {pos};
    // The order gives the buffers their numbers: 0 packed, 1 quad, 2 table. The morph targets in
    // Samples name the first two by number.
    d.buffers = {packed, quad, table};
    ModelPrimListDesc list;
    // Indices 0 to 2 stay below the vertex counts of both array-form buffers, 3 and 4, so the
    // triangle fits either one.
    list.primitives = {{0, 1, 2}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.meshes.resize(1);
    g.words = {1};
    d.groups.push_back(g);
    return d;
}
// The number of buffers Model() builds, kept by hand. The sample builder and the fuzz target's
// relocation both take it, so it must change along with d.buffers.
inline constexpr int32_t kBuffers = 3;

// The reverse of the split in the fuzz target, which takes two bytes off the front and passes on
// the rest. With an empty image the input is under the 3 bytes it asks for and is skipped.
inline std::vector<uint8_t> Input(Mode mode, uint8_t variant, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> in = {uint8_t(mode), variant};
    in.insert(in.end(), image.begin(), image.end());
    return in;
}

// Sample inputs of each mode.
inline std::vector<std::vector<uint8_t>> Samples() {
    std::vector<std::vector<uint8_t>> out;
    {
        MorphSetBuilder b(kBuffers);
        MorphTargetDesc t;
        MorphBufferDesc b0;
        b0.buffer = 0;
        // The kinds are those of the packed buffer, with data for its 3 vertices: 9 floats are 3
        // for each, 12 bytes are 4 and 6 bytes are 2.
        b0.attribs = {MorphAttrib(1, false, Raw<float>(std::vector<float>(9, 1.0f))),
                      MorphAttrib(8, true, Raw<float>(std::vector<float>(9, 0.5f))),
                      MorphAttrib(16, false, std::vector<uint8_t>(12, 7)),
                      MorphAttrib(0x100, true, {1, 2, 3, 4, 5, 6}),
                      MorphAttrib(0x40, false, Raw<float>(std::vector<float>(9, 0.25f)))};
        MorphBufferDesc b1;
        b1.buffer = 1;
        // Sized for the quad's 4 vertices: 12 floats and 8 shorts. Its kinds 8 and 0x20 get no
        // data, so the buffer has both morphed and untouched attributes.
        b1.attribs = {MorphAttrib(1, true, Raw<float>(std::vector<float>(12, 0.1f))),
                      MorphAttrib(0x200, false, Raw<uint16_t>(std::vector<uint16_t>(8, 9)))};
        t.buffers = {b0, b1};
        MorphTargetDesc t2;
        // Leaves buffer 0 out, so the two targets of the set cover different buffers.
        t2.buffers = {b1};
        b.Add(t).Add(t2);
        // One image under two sets of instance flags: 0xFF has bit 0x80 set, which makes the fuzz
        // target add QV_INSTANCE_PRIVATE_PARTS, while 0x01 does not.
        out.push_back(Input(kMorph, 0xFF, b.BuildImage()));
        out.push_back(Input(kMorph, 0x01, b.BuildImage()));
    }
    {
        // For a range of 0 to 20 the fuzz target animates at frames 0, 20, 10, -3 and 27.5, so
        // both ends are overrun as well.
        MotionBuilder b(QV_MOTION_LIGHT | QV_MOTION_PLAY_LOOP, 0, 20);
        b.Add<QvMotionKeyTriple>({0xE00000, QV_KEY_LINEAR, 0}, {{0, {.f = {0, 0, 0}}}, {20, {.f = {1, 1, 1}}}});
        b.Add<QvMotionKeyWord>({0x2000000, QV_KEY_STEP, 0}, {{0, {.f = 2}}});
        b.Add<QvMotionKeyWord>({0x200, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {20, {.f = 5}}});
        b.Add<QvMotionKeyShort>({0x20000000 | 0x10, QV_KEY_LINEAR, 0}, {{0, 0x100}, {20, 0x2000}});
        b.Add<QvMotionKeyTriple>({0x3800, QV_KEY_LINEAR, 0}, {{0, {.i = {0, 0, 0}}}, {20, {.i = {0x400, 0, 0}}}});
        b.Add<QvMotionKeyWord>({0x40000000, QV_KEY_STEP, 0}, {{0, {.f = 3}}});
        for (uint8_t type : {2, 4, 8, 32}) out.push_back(Input(kLight, type, b.BuildImage()));
    }
    {
        MotionBuilder b(0x10 | QV_MOTION_PLAY_PINGPONG, 0, 20);
        b.Add<QvMotionKeyWord>({0x20000, QV_KEY_LINEAR, MaterialChannelNode(0, 0)}, {{0, {.f = 0}}, {20, {.f = 1}}});
        b.Add<QvMotionKeyTriple>({0xE00, QV_KEY_STEP, MaterialChannelNode(0, 0)}, {{0, {.f = {1, 0, 0}}}});
        b.Add<QvMotionKeyPair>({0x1800000, QV_KEY_LINEAR, MaterialChannelNode(0, 1)}, {{0, {0, 0}}, {20, {1, 1}}});
        b.Add<QvMotionKeyWord>({0x400000, QV_KEY_STEP, MaterialChannelNode(1, 0)}, {{0, {.f = 0.5f}}});
        b.Add<QvMotionKeyWord>({0x10000, QV_KEY_STEP, MaterialChannelNode(1, 0)}, {{0, {.f = 0.5f}}});
        b.Add<QvMotionKeyWord>({0x200000, QV_KEY_STEP, MaterialChannelNode(1, 0)}, {{0, {.i = 3}}});
        b.Add<QvMotionKeyWord>({0x2000000, QV_KEY_EVENT, MaterialChannelNode(2, 0)}, {{5, {.u = 0x100}}});
        // The variant is a filler here, as the material mode doesn't read it.
        out.push_back(Input(kMaterial, 0, b.BuildImage()));
    }
    return out;
}

}  // namespace morph_anim_fuzz
