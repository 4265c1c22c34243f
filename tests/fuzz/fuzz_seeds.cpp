// Writes the seed corpus of every fuzz target into <dir>/<target>/, made by
// the project's own format writers (archives, chunk streams, model files) and
// small texts and frames, so that fuzzing starts from inputs that pass each
// parser's first checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/backup/am_sys_data.h"
#include "board/baseboard/base_board.h"
#include "board/jvs/am_jvs.h"
#include "effects/modules/builtin/lck_builtin_blocks.h"
#include "effects/modules/camera/lck_camera_modules.h"
#include "effects/modules/colour/lck_colour_blocks.h"
#include "effects/modules/common/lck_eased_channel.h"
#include "effects/modules/driver/lck_driver_blocks.h"
#include "effects/modules/game/lck_game_blocks.h"
#include "effects/modules/placement/lck_placement_blocks.h"
#include "effects/modules/rotation/lck_rotation_blocks.h"
#include "effects/modules/scale/lck_scale_blocks.h"
#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "effects/modules/trail/lck_trail_blocks.h"
#include "framework/chunk/chunk.h"
#include "framework/input/pad_server.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "game/chara/player_sync/input_frame.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/fuzz/effect_module_fuzz_ids.h"
#include "tests/fuzz/morph_anim_models.h"
#include "tests/fuzz/morph_data_samples.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/area_set_writer.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/buffer_ini_writer.h"
#include "tools/formats/camera_light_writer.h"
#include "tools/formats/chunk_archive_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/chunk_writer.h"
#include "tools/formats/csd_writer.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_builtin_blocks.h"
#include "tools/formats/effect_chunk_writer.h"
#include "tools/formats/effect_data_writer.h"
#include "tools/formats/effect_driver_blocks.h"
#include "tools/formats/effect_placement_blocks.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/hit_shape_writer.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/movie_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/glyph_table_writer.h"
#include "tools/formats/sample_factory_bank.h"
#include "tools/formats/sample_ship_deck.h"
#include "tools/formats/placement_file_writer.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/se_package_writer.h"
#include "tools/formats/sound_key_writer.h"
#include "tools/formats/spr_art.h"
#include "tools/formats/spr_scene_writer.h"
#include "tools/formats/tga_writer.h"
#include "tools/formats/trail_block_writer.h"
#include "tools/formats/utf_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Root of the corpus, with a folder per target beneath it. Seed builds its paths from it, so main
// sets it before the first Seed call; while it is still empty a path would begin at "/".
std::string g_root;
// Counts writes that failed and samples that a format writer refused. The run goes on after such a
// failure so that the remaining seeds still come out, and main turns a count above 0 into exit
// status 1.
int g_failures = 0;

// Writes one corpus file. The folder is made on demand, and create_directories accepts one that is
// already there but throws when it cannot make it. A failed file write is reported and counted
// instead. Two seeds with the same target and name share one path, so names have to differ within
// a target.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::string dir = g_root + "/" + target;
    std::filesystem::create_directories(dir);
    if (!AfsWriteBytes(dir + "/" + name, bytes)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", dir.c_str(), name.c_str());
        ++g_failures;
    }
}

// Takes the whole length of the string object, zero bytes included, and adds no terminator. A
// plain literal passed here becomes a std::string first and so ends at its first zero byte;
// literals with zeros inside go through Lit.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A literal with its zero bytes (the last one, the terminator, left out).
template <size_t N>
Bytes Lit(const char (&s)[N]) {
    // N counts the terminator the language adds, hence N - 1. A zero written out in the literal
    // stays: "IO\0" has N = 4 and gives the three bytes 'I', 'O', 0.
    return Bytes(s, s + N - 1);
}

// Joins two byte strings in order. The first is taken by value and grown, so x = Cat(x, y) is fine
// and the caller's second argument stays as it was. A braced argument is a list of byte values:
// {0} is a single zero byte, whereas Bytes(8, 1) is eight bytes of value 1.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Repeatable filler from a linear congruential generator: equal arguments give equal bytes, so a
// rebuilt corpus does not change. The unsigned arithmetic wraps by definition. With seed 1 the
// first state is 0x41C67EA6 and the first byte 0xC6. For one seed, a longer fill starts with the
// bytes of a shorter one.
Bytes Filled(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto& x : b) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 of the state are used because the low bits of such a generator repeat
        // after very short periods.
        x = uint8_t(seed >> 16);
    }
    return b;
}

// Builds an archive whose file sizes are spread over 0 to scale by the remainder. With scale 10
// the sizes run 1, 10, 8, 6 and so on, and file 6 is empty because 6 * 977 + 1 = 5863 is a
// multiple of 11. Empty files are thus part of the larger archives. The file's index is also the
// seed of its contents.
Bytes Archive(uint32_t files, size_t scale) {
    AfsWriter w;
    for (uint32_t k = 0; k < files; ++k) w.AddFile(Filled((k * 977 + 1) % (scale + 1), k));
    return w.Build();
}

// Widens plain ASCII to little-endian UTF-16 by putting a zero after each character. No terminator
// is added. It does not decode UTF-8, so a character outside ASCII would turn into wrong code
// units.
Bytes Utf16(const std::string& s) {
    Bytes b;
    for (char c : s) {
        b.push_back(uint8_t(c));
        b.push_back(0);
    }
    return b;
}

// The object's bytes as they lie in memory, padding and host byte order included, so T has to be
// trivially copyable. An array binds by reference and is copied whole: six uint32_t give 24 bytes.
template <class T>
Bytes Raw(const T& value) {
    Bytes b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

// A finished chunk stream with the tag "ITEM" three times, twice before and once after a chunk of
// another tag. A search that goes by tag and occurrence therefore has something to step over.
// "NEXT" has no payload, and the second "ITEM" passes a further block after its payload.
Bytes Stream() {
    PlChunkStreamWriter w;
    w.Add(PlChunkTag("ITEM"), Filled(40, 1));
    w.Add(PlChunkTag("ITEM"), Filled(12, 2), Filled(8, 3));
    w.Add(PlChunkTag("NEXT"), {}, {}, 1, 2);
    w.Add(PlChunkTag("ITEM"), Filled(100, 4));
    return w.Finish();
}

// Nodes in a chain with palette slots, a mesh over one vertex buffer and one
// triangle list, a material: every part the loader checks and the passes read.
Bytes Model(int nodes, bool mesh) {
    // The result is empty when the writer refuses the description; ModelSeeds checks for that
    // before it stores anything.
    ModelDesc d;
    for (int i = 0; i < nodes; ++i) {
        ModelNodeDesc n;
        // Node 0 is the root and node i hangs under (i - 1) / 2, so six nodes have the parents -1,
        // 0, 0, 1, 1, 2. A parent thus comes before its children in the list, which lets a single
        // forward pass build the world matrices.
        n.parent = int16_t(i == 0 ? -1 : (i - 1) / 2);
        n.paletteSlot = int16_t(i);
        n.translation[1] = float(i);
        n.angles[2] = i * 1000;
        d.nodes.push_back(n);
    }
    // Geometry goes in only on request: three vertices of three floats (36 bytes) and a primitive
    // over the indices 0, 1, 2, all below vertexCount. Change the vertex count and both the
    // position data and the indices have to follow. Without it the file holds nodes alone.
    if (mesh) {
        ModelBufferDesc vb;
        vb.vertexCount = 3;
        ModelAttribDesc position;
        position.kind = 1;
        const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        position.data.assign(reinterpret_cast<const uint8_t*>(xyz),
                             reinterpret_cast<const uint8_t*>(xyz) + sizeof xyz);
        vb.attribs.push_back(position);
        d.buffers.push_back(vb);
        ModelPrimListDesc list;
        list.primitives.push_back({0, 1, 2});
        d.primLists.push_back(list);
        d.materials.push_back(ModelMaterialDesc{});
        ModelGroupDesc g;
        g.meshes.push_back(ModelMeshDesc{});
        d.groups.push_back(g);
    }
    return ModelWriteFile(d);
}

// A skinned vertex buffer of two vertices over two palette slots, with
// normals, colours and (frame) tangents and binormals of packed types.
Bytes SkinnedModel(bool interleave, uint32_t extraFlags) {
    // The buffer's palette {0, 1} names the slots given to the two nodes here, so node slots and
    // palette have to be changed together. The interleave flag and the extra flags are the
    // caller's, which gives ModelSeeds three layouts of the same two vertices.
    ModelDesc d;
    d.nodes.resize(2);
    d.nodes[1].parent = 0;
    d.nodes[0].paletteSlot = 0;
    d.nodes[1].paletteSlot = 1;
    ModelBufferDesc vb;
    vb.vertexCount = 2;
    vb.palette = {0, 1};
    vb.interleave = interleave;
    vb.extraFlags = extraFlags;
    // Adds an attribute from its kind, component count, component type and raw bytes. The byte
    // count has to be vertices times components times component size: for two vertices, kind 1
    // takes 2 * 3 * 4 = 24 bytes and kind 16 takes 2 * 4 * 1 = 8.
    auto attrib = [&](uint32_t kind, int32_t n, uint32_t type, std::vector<uint8_t> bytes) {
        vb.attribs.push_back(ModelAttrib(kind, n, type, std::move(bytes)));
    };
    const float xyz[6] = {0, 1, 2, 3, 4, 5};
    attrib(1, 3, 5126,
           Bytes(reinterpret_cast<const uint8_t*>(xyz),
                 reinterpret_cast<const uint8_t*>(xyz) + sizeof xyz));
    attrib(2, 1, 5121, {100, 200});
    attrib(4, 2, 5121, {0, 1, 1, 0});
    attrib(8, 3, 5120, {127, 0, 0, 0, 127, 0});
    attrib(16, 4, 5121, {1, 2, 3, 4, 5, 6, 7, 8});
    // This attribute goes in only when no extra flags are set, so the "frame" model is written
    // without it. Its components are two bytes wide: the pair 255, 127 is 32767 in little-endian
    // order, and the twelve bytes hold (0, 32767, 0) and (0, 0, 32767).
    if (extraFlags == 0) attrib(64, 3, 5122, {0, 0, 255, 127, 0, 0, 0, 0, 0, 0, 255, 127});
    d.buffers.push_back(vb);
    ModelPrimListDesc list;
    list.mode = 3;
    list.primitives.push_back({0, 1});
    d.primLists.push_back(list);
    d.materials.push_back(ModelMaterialDesc{});
    ModelGroupDesc g;
    g.flags = 0x201;
    g.meshes.push_back(ModelMeshDesc{});
    // The mesh is put on the child node instead of the root, so its placement depends on the
    // parent chain too.
    g.meshes[0].node = 1;
    d.groups.push_back(g);
    return ModelWriteFile(d);
}

// Files of several chunks for the object layer's readers, one per reader.
void ChunkFileSeeds() {
    // One small motion is enough for all the motion chunks: MotionWriteChunk is given the tag, so
    // the same builder is written out as node, camera and light motion.
    MotionBuilder motion(QV_MOTION_NODE, 0, 10);
    motion.Add<float>({0, 0, 0}, {0, 1, 2, 3});
    const Bytes file =
        ChunkFileWrite({TextureListWriteChunk(2), ModelWriteChunk(ModelDesc{}),
                        ChunkFileRaw("QKMT", Bytes(8, 1)), MotionWriteChunk("QKMO", motion),
                        CameraWriteChunk(0, QvCameraData{}), MotionWriteChunk("QKMC", motion),
                        LightWriteChunk(1, QvLightData{}), MotionWriteChunk("QKML", motion)});
    // The selector byte in front changes and the file stays the same, so the six readers meet
    // identical bytes, with chunks meant for other readers lying before or behind their own.
    for (uint8_t reader = 0; reader < 6; ++reader) {
        Seed("chunk_file_fuzz", "reader" + std::to_string(reader), Cat({reader}, file));
    }
}

// The effect runtime's readers: selector byte (0 to 11 the finders, 12 the
// main tag, 13 a DDS image, 14 a DDM list), then the file.
// The effect runtime's resource loaders: selector byte (even: a chunk file,
// odd: a DDM list), then the record's data; chunk counts leave out the end
// chunk, as the effect tools write them.
void LckResourceSeeds() {
    const std::string t = "lck_resource_fuzz";
    // Builds the chunk file, then overwrites the 32-bit count at byte 8 with the number of chunks
    // passed in. For the model and texture-list pair that word becomes 2. The other seed groups
    // keep the count as ChunkFileWrite made it, so this step belongs to this target alone.
    const auto file = [](const std::vector<ChunkFileChunk>& chunks) {
        Bytes f = ChunkFileWrite(chunks);
        const int32_t count = int32_t(chunks.size());
        std::memcpy(&f[8], &count, 4);
        return f;
    };
    MotionBuilder motion(QV_MOTION_NODE, 0, 10);
    motion.Add<float>({0, 0, 0}, {0, 1, 2, 3});
    MorphSetBuilder set(1);
    // A set with a single target of position data: twelve floats of 0.5, enough for three
    // components on each of a quad's four vertices.
    set.Add(MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats(std::vector<float>(12, 0.5f)))}));
    ChunkFileChunk material = MorphSetWriteChunk(set);
    // The morph set's chunk is given another tag and nothing else in it changes, so a reader that
    // goes by the tag "QKMT" receives real morph data as its payload.
    std::memcpy(material.tag, "QKMT", 4);
    Seed(t, "model", Cat({0}, file({ModelWriteChunk(QuadModel(1.0f)), TextureListWriteChunk(2)})));
    Seed(t, "model_material", Cat({0}, file({ModelWriteChunk(QuadModel(1.0f)), material})));
    Seed(t, "motion", Cat({0}, file({MotionWriteChunk("QKMO", motion), MotionWriteChunk("QKMA", motion)})));
    Seed(t, "morph_motion", Cat({0}, file({MotionWriteChunk("QKMM", motion)})));
    Seed(t, "camera", Cat({0}, file({CameraWriteChunk(0, QvCameraData{}), MotionWriteChunk("QKMC", motion)})));
    Seed(t, "light", Cat({0}, file({LightWriteChunk(1, QvLightData{}), MotionWriteChunk("QKML", motion)})));
    Seed(t, "material", Cat({0}, file({material})));
    const Bytes plain = DdsMakeImage(DdsDesc{}).bytes;
    // The header announces two images but three chunks follow, the middle one under a tag that is
    // no image. A reader that took the count for the number of chunks would end before the second
    // image.
    Seed(t, "ddm", Cat({1}, DdsJoin({DdsChunkMultiHeader("DDM ", 2), DdsChunkDsck(plain),
                                     DdsChunk("XXXX", Bytes(12, 3)), DdsChunkDsck(plain)})));
}

void LckReaderSeeds() {
    const std::string t = "lck_reader_fuzz";
    MotionBuilder motion(QV_MOTION_NODE, 0, 10);
    motion.Add<float>({0, 0, 0}, {0, 1, 2, 3});
    const Bytes file = ChunkFileWrite(
        {TextureListWriteChunk(2), ModelWriteChunk(ModelDesc{}), ChunkFileRaw("QKMT", Bytes(8, 1)),
         ChunkFileRaw("QKQV", Bytes(16, 2)), MotionWriteChunk("QKMA", motion),
         MotionWriteChunk("QKMM", motion), CameraWriteChunk(0, QvCameraData{}),
         MotionWriteChunk("QKMC", motion), LightWriteChunk(1, QvLightData{}),
         MotionWriteChunk("QKML", motion)});
    // The same file is given to picks 0 to 12, so a pick also meets chunks of all the other kinds
    // and has to tell them apart by their tags.
    for (uint8_t pick = 0; pick < 13; ++pick) Seed(t, "chunks" + std::to_string(pick), Cat({pick}, file));
    // A full level chain for a compressed image that is not square: 64x16, 32x8, 16x4, 8x2, 4x1,
    // 2x1, 1x1, which makes seven. From 8x2 on a side is shorter than a 4x4 block, so sizes have
    // to be rounded up to whole blocks.
    DdsDesc dxt;
    dxt.format = HY_DDS_FORMAT_DXT1;
    dxt.width = 64;
    dxt.height = 16;
    dxt.levels = 7;
    // Sides that are not powers of two: the levels are 5x3, 2x1 and 1x1. Halving rounds down here,
    // and a row of five pixels brings out the row size arithmetic that even widths hide.
    DdsDesc odd;
    odd.format = 0;
    odd.width = 5;
    odd.height = 3;
    odd.levels = 3;
    const Bytes plain = DdsMakeImage(DdsDesc{}).bytes;
    Seed(t, "dds_dxt1", Cat({13}, DdsMakeImage(dxt).bytes));
    Seed(t, "dds_odd_rows", Cat({13}, DdsMakeImage(odd).bytes));
    // The two images differ in format and size, so the place of the second one cannot be worked
    // out from the first. The chunk between them has to be stepped over by its own length.
    Seed(t, "ddm", Cat({14}, DdsJoin({DdsChunkMultiHeader("DDM ", 2), DdsChunkDsck(plain),
                                      DdsChunk("XXXX", Bytes(12, 3)),
                                      DdsChunkDsck(DdsMakeImage(dxt).bytes)})));
}

// Camera and light motions: selector byte (0 camera, 1 light), frame byte,
// then the chunk file.
void CameraLightMotionSeeds() {
    // The up vector is filled in because the chunk is written with QV_CAMERA_UP_VECTOR. The motion
    // moves the eye's x from 0 at frame 0 to 10 at frame 10, and the seed's frame byte is 5:
    // halfway between two linear keys, where x is 5, so that interpolation runs and not just a key
    // lookup.
    QvCameraData camera{};
    camera.fov = 8191;
    camera.aspect = 1.5f;
    camera.farDist = 100.0f;
    camera.eye = {0, 0, 10};
    camera.aim.up = {0, 1, 0};
    MotionBuilder eye(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0, 10);
    eye.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0},
                               {{0, {.f = {0, 0, 10}}}, {10, {.f = {10, 0, 10}}}});
    Seed("camera_light_motion_fuzz", "camera",
         Cat({0, 5}, ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, camera),
                                     MotionWriteChunk("QKMC", eye)})));
    // One seed per light type, named after the type's number. The remaining data is alike in all
    // of them, so what differs between runs comes from the type alone.
    for (uint32_t type : {QV_LIGHTTYPE_PARALLEL, QV_LIGHTTYPE_POINT, QV_LIGHTTYPE_SPOT,
                          QV_LIGHTTYPE_PARALLEL_ROT}) {
        QvLightData light{};
        light.lit.colour[0] = 1.0f;
        light.lit.intensity = 1.0f;
        MotionBuilder colour(QV_MOTION_LIGHT | QV_MOTION_PLAY_CLAMP, 0, 10);
        // A single word track that rises from 0 to 1 over ten frames. At the seed's frame 5 linear
        // interpolation gives 0.5.
        colour.Add<QvMotionKeyWord>({0x400000, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {10, {.f = 1}}});
        Seed("camera_light_motion_fuzz", "light" + std::to_string(type),
             Cat({1, 5},
                 ChunkFileWrite({LightWriteChunk(type, light), MotionWriteChunk("QKML", colour)})));
    }
}

// A sample under three bytes is what a refusal by the writer looks like here. It is counted as a
// failure and skipped, and the counter in the names goes up only for stored samples, so the names
// stay consecutive.
void MorphAnimSeeds() {
    int n = 0;
    for (const Bytes& input : morph_anim_fuzz::Samples()) {
        if (input.size() < 3) {
            std::fprintf(stderr,
                         "fuzz_seeds: a morph or animation sample was refused by the writer\n");
            ++g_failures;
            continue;
        }
        Seed("morph_anim_fuzz", "sample_" + std::to_string(n++), input);
    }
}

// One model serves several targets, each with the lead bytes that target expects. A model that the
// writer refused is reported and skipped, since an empty file would be useless as a seed while the
// run looked complete.
void ModelSeeds() {
    for (const auto& [name, model] : {std::pair{"separate", SkinnedModel(false, 0)},
                                      std::pair{"interleaved", SkinnedModel(true, 0)},
                                      std::pair{"frame", SkinnedModel(true, 0x50000000)}}) {
        if (model.empty()) {
            std::fprintf(stderr, "fuzz_seeds: the %s skinned model was refused by the writer\n",
                         name);
            ++g_failures;
            continue;
        }
        // This target and model_data_fuzz take the file as it is, with no selector byte in front.
        Seed("skin_instance_fuzz", name, model);
        Seed("model_data_fuzz", std::string("skinned_") + name, model);
    }
    for (const auto& [name, model] :
         {std::pair{"nodes", Model(6, false)}, std::pair{"mesh", Model(3, true)},
          std::pair{"one", Model(1, true)}}) {
        if (model.empty()) {
            std::fprintf(stderr, "fuzz_seeds: the %s model was refused by the writer\n", name);
            ++g_failures;
            continue;
        }
        Seed("model_data_fuzz", name, model);
        Seed("copy_data_fuzz", std::string("chunk_file_") + name, model);
        // Bit 0 of the first byte picks the opener in data_holder_fuzz: 0 hands the model to the
        // shape opener, 1 hands the very same bytes to the morph-motion opener. The second seed
        // thus shows that opener a well-formed chunk file that was built as a model.
        Seed("data_holder_fuzz", std::string("shape_") + name, Cat({0}, model));
        Seed("data_holder_fuzz", std::string("morph_") + name, Cat({1}, model));
    }
}

// Morph target and morph motion files for their constructors.
void MorphDataSeeds() {
    // The first byte tells the two constructors apart: 0 goes with the target file, 1 with the
    // motion file.
    Seed("morph_data_fuzz", "target", Cat({0}, morph_data_fuzz::TargetFile()));
    Seed("morph_data_fuzz", "motion", Cat({1}, morph_data_fuzz::MotionFile()));
}

// Records the object manager copies besides chunk files: {tag, payload size,
// header size} and a raw block's 16-byte header, with their payloads.
void DataRecordSeeds() {
    // The size words are little-endian and have to agree with what follows: 8 bytes of payload
    // behind a 16-byte header, 24 bytes in all. The raw block below states 16 and 16 and so comes
    // to 32.
    const Bytes record = {'G', 'I', 'M', 'G', 8, 0, 0, 0, 16, 0, 0, 0, 3, 0, 0, 0};
    Seed("copy_data_fuzz", "record", Cat(record, Bytes(8, 0x5A)));
    const Bytes raw = {'T', 'P', 'M', 'E', 16, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
    Seed("copy_data_fuzz", "raw_block", Cat(raw, Bytes(16, 0)));
}

// A request (three-byte commands) and the answer's address and reports; the
// harness frames the answer (bit 7 of the first byte).
Bytes Jvs(const Bytes& commands, const Bytes& reports) {
    // The low seven bits of the first byte carry the length of the commands, which therefore has
    // to stay below 128. Two commands are six bytes and give 0x86. The zero between commands and
    // reports is the address of the answer.
    return Cat(Cat({uint8_t(0x80 | commands.size())}, commands), Cat({0x00}, reports));
}

// Hit-data blocks: squares one- and two-sided, a box, an empty element.
void AreaSetSeeds() {
    // A polygon with three corners next to the rectangles, so that code which relies on four
    // corners is found out. It has a layer of its own, 2, beside the layers 0 and 1 of the
    // rectangles.
    AreaWriterPolygon triangle;
    triangle.identifier = 4;
    triangle.layer = 2;
    triangle.vertices = {{300, 300}, {400, 320}, {340, 400}};
    Seed("area_set_fuzz", "one", WriteAreaSet({AreaRectangle(1, 0, 10, 10, 200, 100)}));
    // The two rectangles overlap, so a point can fall into more than one area and the layer has to
    // decide. The last polygon is left at its defaults, without corners, and checks that an entry
    // with nothing in it is passed over.
    Seed("area_set_fuzz", "layers",
         WriteAreaSet({AreaRectangle(1, 0, 10, 10, 200, 100), AreaRectangle(2, 1, 50, 50, 250, 150),
                       triangle, AreaWriterPolygon{}}));
}

// A gimmick of the class in area 1 with its parameter words, and a hide
// record of area 1 when asked.
GimEntityDesc SeedGimmick(const char* name, const std::vector<int32_t>& words, bool hide = false) {
    // The hide area is filled in regardless, but hasHide decides whether the entity has a hide
    // record. An empty word list stands for an entity without a parameter record; several groups
    // below count on that. Gimmicks that need another area or a record that is not plain words set
    // those fields themselves.
    GimEntityDesc e;
    e.className = name;
    e.placement.area = 1;
    e.hasHide = hide;
    e.hide.area = 1;
    e.parameter = GimWriteParameterWords(words);
    return e;
}

void PlacementFileSeeds() {
    MxeWriterInput input;
    // Three nodes of 4, 40 and 0 bytes, and entities that list one, two or no entries. The -1
    // among the targets and the references covers the entry that points at nothing.
    input.nodes = {{1, 2, 3, 4}, Filled(40, 9), {}};
    input.entities = {{"*StaticModel", {1}}, {"CGimDrum", {0, 2}}, {"EntityMoveFloor", {}}, {"CGimVulv", {}}};
    input.targets = {0, -1, 1};
    input.references = {0, -1, 2, 1};
    Seed("placement_file_fuzz", "nodes_and_references", MxeWrite(input));
    Seed("placement_file_fuzz", "classes", MxeWriteClasses({"CGimVulve", "CGimVulvePipe", "CGimHostage"}));
    Seed("placement_file_fuzz", "empty", MxeWrite({}));
    {
        // Every gimmick class with its placement record, hiding places with
        // their hide record; then the writer-driven form.
        std::vector<GimEntityDesc> gimmicks;
        // The list's size before the push serves as the running index i: the area cycles through 0
        // to 3, each third entity has a hide record, and the sequence is i. Entity 5 gets area 1
        // and no hide record; entity 6 gets area 2, a hide record and sequence 6. A class added to
        // GIM_CLASS_NAMES is taken in without a change here.
        for (const char* name : GIM_CLASS_NAMES) {
            GimEntityDesc e;
            e.className = name;
            e.placement.area = int32_t(gimmicks.size() % 4);
            e.hasHide = gimmicks.size() % 3 == 0;
            e.hide.area = e.placement.area;
            e.hide.sequence = int32_t(gimmicks.size());
            gimmicks.push_back(e);
        }
        // Selector 0 means that a placement file follows, as in the other file seeds of this
        // target; 1 starts the form in which the remaining bytes drive the writer.
        Seed("gimmick_entity_fuzz", "all_classes", Cat({0}, GimWritePlacementFile(gimmicks)));
        Seed("gimmick_entity_fuzz", "built", Bytes{1, 4, 1, 2, 10, 2, 1, 3, 1, 1, 200, 2, 20, 60, 0, 0, 0, 5, 0, 1});
        // The cover gimmicks with their parameter records: a pump, the wall
        // with windows in its three variants and one refused, the machines.
        std::vector<GimEntityDesc> cover;
        cover.push_back(SeedGimmick("CGimPump", {5}, true));
        // The fourth value, 7, is the refused one. It stands before the machine below, so the
        // loader also has to get from a refused entity to a good one.
        for (int32_t variant : {0, 1, 2, 7}) cover.push_back(SeedGimmick("CGimWallWindow", {1, variant}, true));
        cover.push_back(SeedGimmick("CGimOutdoorMachine", {3}));
        Seed("gimmick_entity_fuzz", "cover", Cat({0}, GimWritePlacementFile(cover)));
        // A car with its hide and parameter records (life 100, a body).
        GimEntityDesc car;
        car.className = "CGimCar";
        car.placement.area = 1;
        car.hasHide = true;
        car.hide.area = 1;
        // Two little-endian words written out as bytes: 100, then 0.
        car.parameter = {100, 0, 0, 0, 0, 0, 0, 0};
        Seed("gimmick_entity_fuzz", "car", Cat({0}, GimWritePlacementFile({car})));
        // The ship deck: crates and an iron box with hide positions beside
        // them, boats of types 0 and 3, and a boat of a refused type.
        std::vector<GimEntityDesc> deck = SampleShipDeckEntities();
        // Copies the sample's last entity and replaces its parameter words, so class and placement
        // stay those of a real boat and only the type, 9, is out of place. This counts on the
        // sample deck ending with a boat. The copy is made before the push, which may move the
        // list's storage.
        GimEntityDesc stray = deck.back();
        stray.parameter = GimWriteParameterWords({10, 9});
        deck.push_back(stray);
        Seed("gimmick_entity_fuzz", "ship_deck", Cat({0}, GimWritePlacementFile(deck)));
        // The ship's two case throwers (schedules 0 and 1) and a bomb
        // dispenser with their parameter records (hit points).
        std::vector<GimEntityDesc> ship;
        for (int32_t mode : {1, 0}) {
            GimEntityDesc thrower;
            thrower.className = "CGimCase";
            thrower.placement.area = 1;
            thrower.placement.matrixMode = mode;
            thrower.parameter = GimWriteParameterWords({1});
            ship.push_back(thrower);
        }
        GimEntityDesc dispenser;
        dispenser.className = "CGimShipBomb";
        dispenser.placement.area = 1;
        dispenser.parameter = GimWriteParameterWords({30});
        ship.push_back(dispenser);
        Seed("gimmick_entity_fuzz", "ship", Cat({0}, GimWritePlacementFile(ship)));
        // The enemy crowd with its count switch on, and one without it.
        GimEntityDesc crowd;
        crowd.className = "CGimEnemys";
        crowd.parameter = GimWriteParameterWords({1});
        // Copied after the crowd's switch was set and then cleared, so the two entities differ in
        // the parameter record alone.
        GimEntityDesc bare = crowd;
        bare.parameter.clear();
        Seed("gimmick_entity_fuzz", "enemy_crowd", Cat({0}, GimWritePlacementFile({crowd, bare})));
        // The machines: the crane with its draw switch, trains of every type
        // and one refused, boards of both areas.
        std::vector<GimEntityDesc> machines;
        auto machine = [&machines](const char* name, int32_t area, const std::vector<uint8_t>& parameter) {
            GimEntityDesc e;
            e.className = name;
            e.placement.area = area;
            e.parameter = parameter;
            machines.push_back(e);
        };
        machine("CGimCrane", 1, GimWriteCraneParam(1));
        // Even types land in area 1 and odd ones in area 2, so both areas get trains. Type 9, the
        // refused one, is in area 2 with types 1, 3 and 5.
        for (int32_t type : {0, 1, 2, 3, 4, 5, 9}) machine("CGimTrain", 1 + type % 2, GimWriteTrainParam(20, type));
        machine("CGimSubwayBoard", 1, GimWriteSubwayBoardParam(3));
        machine("CGimSubwayBoard", 2, GimWriteSubwayBoardParam(0));
        Seed("gimmick_entity_fuzz", "machines", Cat({0}, GimWritePlacementFile(machines)));
        // The Japan furniture and the boss stage's statue with their
        // parameter records: tables of every set-up and one beyond, bottles,
        // dishes and chairs (one variant past the rows), a statue and one
        // without its parameter record.
        std::vector<GimEntityDesc> japan;
        // The loop runs to 6 inclusive: set-ups 0 to 5 and one beyond them. Should a set-up be
        // added, this bound has to move with it or the case past the end is lost.
        for (int32_t setup = 0; setup <= 6; ++setup) japan.push_back(SeedGimmick("CGimTable", {10, setup}));
        for (int32_t variant : {0, 5, 10, 11}) japan.push_back(SeedGimmick("CGimBottle", {1, variant}));
        for (int32_t variant : {0, 1, 3, 4}) japan.push_back(SeedGimmick("CGimDish", {1, variant}));
        for (int32_t variant : {0, 2, 3}) japan.push_back(SeedGimmick("CGimChair", {5, variant}));
        japan.push_back(SeedGimmick("CGimStatue", {10}));
        japan.push_back(SeedGimmick("CGimStatue", {}));
        Seed("gimmick_entity_fuzz", "japan", Cat({0}, GimWritePlacementFile(japan)));
        // The mission gimmicks: the bomb, a hostage group and one refused
        // for a second node.
        std::vector<GimEntityDesc> missions(3);
        // The entities are made in place with default placement. The two hostage groups are the
        // same but for the parameter record of the second, so that record alone accounts for its
        // refusal.
        missions[0].className = "CGimHongkongBomb";
        missions[1].className = missions[2].className = "CGimHostage";
        missions[2].parameter = GimWriteParameterWords({1});
        Seed("gimmick_entity_fuzz", "missions", Cat({0}, GimWritePlacementFile(missions)));
        // Signboards of every variant and one unknown, part hit points 0 and
        // 5; the background wall of both variants, one with no hit points.
        std::vector<GimEntityDesc> signs;
        // The area is 1 + variant % 3, which puts variants 0 to 4 into areas 1, 2, 3, 1, 2 and the
        // unknown variant 9 into 1. Even variants have 5 part hit points, odd ones 0, so breakable
        // and zero-life parts both turn up.
        for (int32_t variant : {0, 1, 2, 3, 4, 9}) {
            GimEntityDesc e;
            e.className = "CGimSignboard";
            e.placement.area = 1 + variant % 3;
            e.hasHide = true;
            e.hide.area = e.placement.area;
            e.parameter = GimWriteSignboardParam(variant, variant % 2 == 0 ? 5 : 0);
            signs.push_back(e);
        }
        for (int32_t variant : {0, 1}) {
            GimEntityDesc e;
            e.className = "CGimHKBgWall";
            e.placement.area = 1;
            // The loop value is used for both arguments: variant 0 has no hit points and variant 1
            // has one.
            e.parameter = GimWriteHKBgWallParam(variant, variant);
            signs.push_back(e);
        }
        Seed("gimmick_entity_fuzz", "signboards", Cat({0}, GimWritePlacementFile(signs)));
        // The warehouse props: cardboard stacks (both shapes and one out of
        // range), a valve, pipes of life 0 and 2, drums with and without a
        // life node.
        std::vector<GimEntityDesc> warehouse;
        // Cardboard shapes 0 and 1 are the known ones and 9 is out of range. In the drum pair
        // further down the hide record stays and only the life word is left out, which separates
        // the two conditions.
        for (int32_t variant : {0, 1, 9}) warehouse.push_back(SeedGimmick("CGimCardBoard", {variant}));
        warehouse.push_back(SeedGimmick("CGimVulve", {1}));
        for (int32_t life : {0, 2}) warehouse.push_back(SeedGimmick("CGimVulvePipe", {life}));
        warehouse.push_back(SeedGimmick("CGimDrum", {20}, true));
        warehouse.push_back(SeedGimmick("CGimDrum", {}, true));
        Seed("gimmick_entity_fuzz", "warehouse", Cat({0}, GimWritePlacementFile(warehouse)));
        // The factory's moving stage as the sample stage places it, and
        // belts off the eight sections, a ring and a lift board without
        // their parameter records.
        std::vector<GimEntityDesc> factory = SampleFactoryEntities();
        // The sections are numbered 0 to 7, so -1 and 8 are the nearest misses on either side and
        // 1000 is far off. A check that tests one side only lets one of them through.
        for (int32_t index : {-1, 8, 1000}) factory.push_back(SeedGimmick("CGimFactoryBelt", {1, index}));
        factory.push_back(SeedGimmick("CGimFactoryRing", {}));
        factory.push_back(SeedGimmick("CGimLiftBoard", {}));
        Seed("gimmick_entity_fuzz", "factory", Cat({0}, GimWritePlacementFile(factory)));
        // The factory's arm-trap controllers of every mode, one of an unknown
        // mode and one without its parameter record; the Japan bomb thrower
        // placed and without records.
        std::vector<GimEntityDesc> traps;
        for (int32_t mode : {0, 1, 2, 3, 9}) {
            // SeedGimmick supplies class and placement here; the empty parameter is then replaced
            // because this controller's record has a writer of its own.
            GimEntityDesc e = SeedGimmick("CGimFactoryArmTrapCtrl", {});
            e.parameter = GimWriteArmTrapCtrlParam(mode);
            traps.push_back(e);
        }
        traps.push_back(SeedGimmick("CGimFactoryArmTrapCtrl", {}));
        traps.push_back(SeedGimmick("CGimBomberMan", {}));
        Seed("gimmick_entity_fuzz", "factory_traps", Cat({0}, GimWritePlacementFile(traps)));
        // Hide positions at distance 0 and 20 and one without its distance;
        // rock walls of every variant, two outside them and one without its
        // parameter record; dummies plain, exploding as a drum, staying.
        std::vector<GimEntityDesc> hiding;
        for (int32_t d : {0, 20}) hiding.push_back(SeedGimmick("CGimHidePosition", {d}, true));
        hiding.push_back(SeedGimmick("CGimHidePosition", {}, true));
        // Variants 0 to 7 are the known walls; 9 and -2 lie outside on either side. The wall after
        // the loop has no parameter record at all, which is a different case from a bad variant.
        for (int32_t variant : {0, 1, 2, 3, 4, 5, 6, 7, 9, -2})
            hiding.push_back(SeedGimmick("CGimRockWall", {9, variant}, true));
        hiding.push_back(SeedGimmick("CGimRockWall", {}, true));
        for (const GimDummyDesc& d : {GimDummyDesc{0, 0, 0, 0, 0.0f, 0, 0}, GimDummyDesc{1, 2, 1, 1, 3.0f, 1, 0},
                                      GimDummyDesc{2, 1, 0, 1, 0.0f, 0, 1}}) {
            GimEntityDesc dummy = SeedGimmick("CGimDummy", {}, true);
            dummy.parameter = GimWriteDummyParam(d);
            hiding.push_back(dummy);
        }
        Seed("gimmick_entity_fuzz", "hiding", Cat({0}, GimWritePlacementFile(hiding)));
    }
}

void HitShapeSeeds() {
    // The tube is copied from the capsule, so it keeps node 1 and the dimensions 0.5 and 2.0 and
    // adds the third. Changes to the capsule made above that copy reach both shapes.
    HitShapeWriterShape capsule;
    capsule.node = 1;
    capsule.kind = 1;
    capsule.dims[0] = 0.5f;
    capsule.dims[1] = 2.0f;
    HitShapeWriterShape tube = capsule;
    tube.kind = 2;
    tube.dims[2] = 3.0f;
    const Bytes part = WriteHitShapes({HitShapeSphere(0, 1.0f), capsule, tube, HitShapeSphere(3, 0.5f, 0, 0, 1)});
    // The same block three times in a row, since the target takes three parts from one input. Each
    // copy has to be found from the length of the one before it.
    Seed("hit_shape_fuzz", "three_parts", Cat(Cat(part, part), part));
}

void HitMeshSeeds() {
    // The first quad lies in the plane z = 0 and the second at z = -3, with the box off to the
    // side from x = 2 to 4, so a line can meet one element and miss the others. All corners have w
    // = 1.
    const HitMeshWriterElement square =
        HitMeshQuad({-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}, 3);
    const HitMeshWriterElement twoSided =
        HitMeshQuad({-2, -2, -3, 1}, {2, -2, -3, 1}, {2, 2, -3, 1}, {-2, 2, -3, 1}, 5, 2);
    const HitMeshWriterElement box = HitMeshBox({2, -1, -1, 1}, {4, 1, 1, 1}, 7);
    Seed("hit_mesh_fuzz", "square", WriteHitMesh({square}));
    // The element left at its defaults comes last, after the one-sided quad, the two-sided quad
    // and the box, so the walk has to deal with an empty element behind full ones.
    Seed("hit_mesh_fuzz", "mixed", WriteHitMesh({square, twoSided, box, HitMeshWriterElement{}}));
}

void JvsSeeds() {
    // Switches for two players of two bytes, coins of two slots.
    Seed("jvs_answer_fuzz", "switch_coin",
         Jvs({0, 2, 2, 1, 2, 0}, {1, 0x80, 0x12, 0x34, 0x56, 0x78, 1, 0x00, 0x05, 0x40, 0x00}));
    // The identification text ends in a zero that belongs to the report. It is written out in the
    // literal because Lit drops the terminator the compiler adds.
    Seed("jvs_answer_fuzz", "identify",
         Jvs({5, 0, 0}, Cat({1}, Lit("KESTREL AMUSEMENT WORKS;GUN I/O BD;\0"))));
    Seed("jvs_answer_fuzz", "analog_screen",
         Jvs({2, 2, 0, 8, 1, 0}, {1, 0x12, 0x34, 0x56, 0x78, 1, 0x01, 0x40, 0x00, 0xF0}));
    Seed("jvs_answer_fuzz", "io_id",
         Jvs({4, 0, 0, 7, 0, 0}, Cat(Cat({1}, Lit("IO\0")), {1, 0x10})));
    // Bit 7 is clear in the first byte, so its value 3 is just the length of the command and the
    // harness adds no frame. What follows is a frame as it comes off the line, sync byte first.
    // Its last byte, 0x88, is the sum of the bytes between: 0 + 6 + 1 + 1 + 0x80 + 0.
    Seed("jvs_answer_fuzz", "unframed",
         Cat({3, 0, 2, 2}, {AM_JVS_SYNC, 0, 6, 1, 1, 0x80, 0x00, 0x88}));
}

void PadSeeds() {
    // The zero block goes in front of each assignment text: four bytes plus two for each of
    // PL_JS_MAX_AXES axes. It follows that constant, so the text still starts in the right place
    // when the axis count changes.
    const Bytes raw(4 + 2 * PL_JS_MAX_AXES, 0);
    // The texts cover buttons, an axis with a range, an axis with a threshold and direction, two
    // ports in one table, and a table that goes from port A straight to port D.
    const char* texts[] = {
        "PORTS { ASSIGN_PORT_A { PL_PAD_A(KIND=\"Btn\") { 0 }, PL_PAD_B(KIND=\"Btn\") { 1 } } }",
        ("PORTS { ASSIGN_PORT_A { PL_PAD_AKEY_X1(KIND=\"Axe\") { 0, -32767, 0, 32767 },\n"
         "  PL_PAD_UP(KIND=\"Axe\") { 1, \"<\", -16000 } },\n"
         "  ASSIGN_PORT_B { PL_PAD_START(KIND=\"Btn\") { 9 } } }"),
        ("T { ASSIGN_PORT_A { PL_PAD_A(KIND=\"Btn\") { 0 } },\n"
         "    ASSIGN_PORT_D { PL_PAD_SELECT(KIND=\"Btn\") { 9 } } }"),
    };
    int i = 0;
    for (const char* t : texts)
        Seed("pad_assign_fuzz", "assign" + std::to_string(i++), Cat(raw, Text(t)));

    // The fields add up to 4 + 2 + 1 + 1 = 8 bytes with no padding, so Raw gives a packed record.
    // Reordering or widening a field would change the input format of the target.
    struct Event {
        uint32_t time;
        int16_t value;
        uint8_t type;
        uint8_t number;
    };
    Bytes events;
    for (const Event& e : {Event{0, 0, 0x81, 0}, Event{0, 0, 0x82, 1}, Event{10, 1, 1, 3},
                           Event{20, -32767, 2, 0}, Event{30, 32767, 2, 15}, Event{40, 0, 1, 3}}) {
        events = Cat(events, Raw(e));
    }
    Seed("joystick_event_fuzz", "events", events);
    // Six events are 48 bytes. Three are cut off, which leaves five whole events and five bytes of
    // the sixth, as a short read would.
    Seed("joystick_event_fuzz", "cut", Bytes(events.begin(), events.end() - 3));
}

void BackupSeeds() {
    // Eleven mode bytes (system records, then settings, bookkeeping, rankings).
    SysMainBoardRecord board;
    // The three records are filled by the board code's own defaults, so the last seed follows any
    // change in them. They are joined as board, coin, credit, the order in which the records are
    // taken from the input.
    amSysDataInitMainBoard(&board);
    SysCoinRecord coin;
    amSysDataInitCoin(&coin);
    SysCreditRecord credit;
    amSysDataInitCredit(&credit);
    // The mode bytes are the same for all eleven records within a seed: 3 over zeros, 2 over
    // filler, 7 over the default records. A mutation of one mode byte then changes the handling of
    // one record.
    Seed("backup_records_fuzz", "checked_zeros", Cat(Bytes(11, 3), Bytes(2048, 0)));
    Seed("backup_records_fuzz", "mirror_only", Cat(Bytes(11, 2), Filled(2048, 9)));
    Seed("backup_records_fuzz", "defaults",
         Cat(Bytes(11, 7), Cat(Cat(Raw(board), Raw(coin)), Raw(credit))));
}

// Copies the words in host order, which is little-endian on the platforms this runs on. Tags are
// passed in the same way: 0x20584554 is stored as the bytes 'T', 'E', 'X', ' '.
Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes out(words.size() * 4);
    std::memcpy(out.data(), std::data(words), out.size());
    return out;
}

// The other cabinet's well-formed packets for link_packet_fuzz: each one an
// operation with the sequence in front (0x20), its byte count / 4, the
// length word and the record; then a frame of the manager (3).
Bytes LinkSeedPacket(int32_t type, std::vector<uint32_t> words) {
    // The length covers the type and the words but not itself, and it has to be worked out before
    // the insert below makes the list longer. For type 13 with one word it is 8, the list becomes
    // {8, 13, 1}, and the count byte is (4 + 8) / 4 = 3. The count is one byte, so a packet may
    // have at most 255 words.
    const uint32_t size = uint32_t(4 * (words.size() + 1));
    words.insert(words.begin(), {size, uint32_t(type)});
    Bytes b = {0x20, uint8_t((4 + size) / 4)};
    // Shifts, not a memory copy, lay the words out low byte first whatever the host's byte order
    // is.
    for (uint32_t w : words) b = Cat(b, {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)});
    return Cat(b, {3});
}

void LinkSeeds() {
    // Check (state 4): the class, its answer, probes and their answers.
    Bytes check = {4};
    check = Cat(check, LinkSeedPacket(13, {1}));
    check = Cat(check, LinkSeedPacket(14, {1}));
    // A probe and its answer carry the same number n, and n rises from 0 to 3, so answers can be
    // matched to their probes and none looks like a repeat.
    for (uint32_t n = 0; n < 4; ++n) {
        check = Cat(check, LinkSeedPacket(11, {n}));
        check = Cat(check, LinkSeedPacket(12, {n, 1, 0, 0, 0, 0, 0, 0, 0}));
    }
    Seed("link_packet_fuzz", "check", check);
    // SynchOn (state 6) as the slave: inputs, values, status, the lockstep wait.
    Bytes synch = {0x86};
    // The number v leads the inputs, the values and the status of a round alike, so the three
    // belong to the same step; it rises by one per round. In the input record, 0x00640032 holds
    // the halves 50 and 100, and 0x3F800000 is the float 1.0.
    for (uint32_t v = 1; v < 4; ++v) {
        synch = Cat(synch, LinkSeedPacket(1, {v, 0x00640032u, 0x01000001u, 0, 0, 0x3F800000u}));
        synch = Cat(synch, LinkSeedPacket(2, {v, 1, 2, 3, 4}));
        synch = Cat(synch, LinkSeedPacket(5, {v}));
        synch = Cat(synch, {5, 4, 6});
    }
    synch = Cat(synch, LinkSeedPacket(6, std::vector<uint32_t>(10, 0x01010101u)));
    // A packet without words: its length is 4, for the type alone, and its count byte is 2.
    synch = Cat(synch, LinkSeedPacket(3, {}));
    Seed("link_packet_fuzz", "synch", synch);
    // WaitGameAssign (state 9): a request and the assignments.
    const Bytes assign = Cat({9}, LinkSeedPacket(16, {}));
    // The request goes first and has no words of its own; the assignments follow in the same seed,
    // so both are handled in state 9 one after the other.
    Seed("link_packet_fuzz", "assign", Cat(assign, LinkSeedPacket(17, {0x01020202u, 0x00000103u})));
    // The serial line: records in hexadecimal, each closed by '/'.
    Seed("serial_line_fuzz", "records", Text("0100/0c00000008000000050000000100000000/ff/"));
    // Three kinds of bad line: records with nothing between the slashes, a character that is no
    // hexadecimal digit, and a last record that is not closed by '/'.
    Seed("serial_line_fuzz", "bad", Text("//0g/0100"));
}

void CsdAndPlayerSyncSeeds() {
    const Bytes table = CsdWrite(CsdSampleTable());
    Seed("csd_table_fuzz", "sample", table);
    // The table cut after two whole records, so the cut falls on a record boundary and the table
    // is short without being torn.
    Seed("csd_table_fuzz", "two_records", Bytes(table.begin(), table.begin() + 2 * CSD_RECORD_BYTES));
    // Record 0, then three aims, three distances and two hits.
    Bytes drive;
    // The layout matters to the seeds further down, which cut it at fixed places. Three aims of
    // two int16_t fill bytes 0 to 11 and three floats bytes 12 to 23. Byte 24 is the number of
    // hits, and each hit is two bytes and a float, so the whole comes to 37 bytes.
    for (int16_t v : {320, 240, -32768, 32767, 0, 0}) drive = Cat(drive, Raw(v));
    for (float d : {0.0f, 5.0f, 1.0e6f}) drive = Cat(drive, Raw(d));
    drive = Cat(drive, {2, 3, 1});
    drive = Cat(drive, Raw(12.5f));
    drive = Cat(drive, {5, 9});
    drive = Cat(drive, Raw(400.0f));
    std::vector<CsdRecord> records = CsdSampleTable();
    // These changes are made on a second copy of the sample table, so the seeds written above keep
    // its original numbers. The records derived below all start from this changed record 0.
    records[0].weapon2Pellets = 8;
    records[0].weapon2SpreadMin = 20;
    records[0].weapon2SpreadMax = 60;
    records[0].nearDistance = 10.0f;
    Seed("csd_record_fuzz", "sample", Cat(Raw(records[0]), drive));
    CsdRecord beyond = records[0];
    beyond.weapon2Pellets = INT32_MAX;
    // With these bounds the width of the spread is 4294967295, which does not fit a signed 32-bit
    // word. A plain max - min would overflow, and the pellet count and the magazine sit at their
    // upper limit as well.
    beyond.weapon2SpreadMin = INT32_MIN;
    beyond.weapon2SpreadMax = INT32_MAX;
    beyond.magazine = INT32_MAX;
    for (int32_t& life : beyond.maxLife) life = INT32_MIN;
    Seed("csd_record_fuzz", "words_beyond_any_table", Cat(Raw(beyond), drive));
    // Turn words past what an angle holds, and not finite.
    CsdRecord turns = records[0];
    // These two are finite but near the largest float, about 3.4e38, so doubling one gives
    // infinity. The next two fields are infinite and not a number from the start, and converting
    // such values straight to an integer is undefined.
    turns.turnSpeedFar = 3.0e38f;
    turns.turnSpeedNear = -3.0e38f;
    turns.approachTurn = std::numeric_limits<float>::infinity();
    turns.jumpTurn = std::numeric_limits<float>::quiet_NaN();
    Seed("csd_record_fuzz", "turns_past_an_angle", Cat(Raw(turns), drive));
    // The hide routes' turn word not finite, and past an angle.
    const std::pair<const char*, float> hides[] = {
        {"hide_turn_not_finite", std::numeric_limits<float>::quiet_NaN()}, {"hide_turn_past_an_angle", 1.0e30f}};
    for (const auto& [name, hide] : hides) {
        CsdRecord hideTurn = records[0];
        hideTurn.hideTurn = hide;
        Seed("csd_record_fuzz", name, Cat(Raw(hideTurn), drive));
    }
    // The run's turn speed far below distance 0 (found by the target).
    Bytes below = Bytes(drive.begin(), drive.begin() + 12);
    for (float d : {-1.0e30f, -1.0f, 9.99f}) below = Cat(below, Raw(d));
    Seed("csd_record_fuzz", "distance_below_0", Cat(Raw(records[0]), below));
    // A hit of damage beyond any life (found by the target).
    Bytes huge = Bytes(drive.begin(), drive.begin() + 24);
    huge = Cat(huge, {1, 0, 0});
    huge = Cat(huge, Raw(-1.5e14f));
    Seed("csd_record_fuzz", "hit_beyond_any_life", Cat(Raw(records[0]), huge));
    // Lockstep on the master: a frame, the peer's frame, value and shared
    // values for it, a frame, the peer's status, a frame.
    InputFrame peer = {};
    // The frame starts out as all zeros, so the fields not set here have known values before Raw
    // copies the structure into the input.
    peer.x = 100;
    peer.y = 200;
    peer.onScreen = 1;
    peer.triggerPressed = 1;
    peer.stamp = 1.5f;
    Bytes ops = {1, 0, 1, 0};
    ops = Cat(ops, Raw(peer));
    ops = Cat(ops, {3, 0, 2, 0});
    ops = Cat(ops, Filled(16, 4));
    ops = Cat(ops, {0, 4});
    ops = Cat(ops, Filled(40, 6));
    ops.push_back(0);
    Seed("player_sync_fuzz", "lockstep_master", ops);
    // Byte 0 is the mode, and the rest of the script is reused unchanged. Both cabinets thus go
    // through the same operations, and the seeds differ in that byte alone.
    ops[0] = 3;  // the second cabinet
    Seed("player_sync_fuzz", "lockstep_slave", ops);
    Seed("player_sync_fuzz", "single", Cat({0, 7, 4, 2, 5}, Cat(Filled(64, 1), {0, 0})));
}

void EffectChunkSeeds() {
    // The first number of each link is a byte offset into the item's own data, and the word there
    // is left 0 for the pointer: byte 4 of {1, 0, 3}, bytes 8 and 12 of the next item. The third
    // item has no data and is marked absent, so the walk meets an empty entry. The lead byte 1 in
    // the seeds picks the "LBDA" reader, 0 the "LBRS" one.
    const std::vector<EffectChunkRecord> items = {
        {Words({1, 0, 3}), 0xAAAA0001, true, {{4, 1, 4}}},
        {Words({0x10, 0x20, 0, 0}), 2, true, {{8, 0, 0}, {12, 1, 0}}},
        {{}, 3, false, {}}};
    Seed("effect_chunk_fuzz", "data", Cat({1}, WriteEffectChunk("LBDA", items)));
    const std::vector<EffectChunkRecord> resources = {{Words({0x20584554, 1}), 100, true, {}},
                                                      {Words({0x204C444D, 0}), 200, true, {{4, 0, 0}}}};
    Seed("effect_chunk_fuzz", "resources", Cat({0}, WriteEffectChunk("LBRS", resources)));
    Seed("effect_chunk_fuzz", "empty", Cat({1}, WriteEffectChunk("LBDA", {})));

    EffectModuleDesc module;
    module.record.typeId = 101;
    module.record.windowEnd = -1.0f;
    module.data = Words({8, 0, 7});  // a pointer word to the block's third word
    module.dataLinks = {{4, 8}};
    EffectGroupDesc group;
    group.record.key = 3;
    group.modules = {module, module};
    EffectLeafDesc leaf;
    leaf.resourceLists[0] = {0, 1};
    leaf.resourceLists[3] = {1};
    leaf.groups = {group};
    EffectEmitterDesc emitter;
    emitter.nodeName = "Hand_R";
    emitter.links = {{1, 0, 0}};
    // Leaves, modules and effects are entered twice so that the data set's walk gets past index 0.
    // Two effects with one emitter, two leaves and two modules in the leaf's group make eight
    // module visits.
    emitter.leaves = {leaf, leaf};
    EffectDesc effect;
    effect.timeKeys = {{1.0f, 2, 3}};
    effect.emitters = {emitter};
    Seed("effect_chunk_fuzz", "data_set", Cat({1}, WriteEffectData({effect, effect})));
    // Both tags used here have a factory in the target's registry. The first three entries share
    // the tag "STUB" but have different keys, and one of them is absent, with no data, so binding
    // has to cope with a slot that stays empty.
    EffectResourceDesc shared = {"STUB", 0x40, {1, 2, 3, 4}, 11, true};
    EffectResourceDesc absent = {"STUB", 0, {}, 12, false};
    Seed("effect_chunk_fuzz", "bound_resources",
         Cat({0}, WriteEffectResources({{"STUB", 0, {5, 6, 7, 8}, 10, true}, shared, absent,
                                        {"TEX ", 0, {9}, 13, true}})));
}

// The mode byte, the effect data chunk's length in two bytes, both chunks.
void EffectSceneSeeds() {
    const Bytes data = SampleEffectData();
    const Bytes pair = Cat(data, SampleEffectResources());
    // The target splits the two chunks at this 16-bit number, low byte first, so the sample's data
    // chunk has to stay under 65536 bytes. A chunk of 700 bytes would give 0xBC and 0x02.
    const auto lo = uint8_t(data.size()), hi = uint8_t(data.size() >> 8);
    Seed("effect_scene_fuzz", "sample", Cat({0, lo, hi}, pair));
    // Mode 9 is bits 0 and 3: the size words are made to fit and the scene restarts. The next
    // seed's 6 is bits 1 and 2: the scene is built with 0 instead of 1 and loaded with variant 0
    // instead of -1.
    Seed("effect_scene_fuzz", "sample_fitted_restarting", Cat({9, lo, hi}, pair));
    Seed("effect_scene_fuzz", "sample_variant_no_instances", Cat({6, lo, hi}, pair));
}

// The type id's index in the target's list, a mode, the link count and
// links, the block (see effect_module_block_fuzz.cpp).
void EffectModuleBlockSeed(uint8_t mode, const EffectModuleDesc& m, const char* name) {
    // The target picks its type by this index modulo the list's length. An id that is missing
    // gives the length itself, which would wrap to 0 and quietly test the first type. That is a
    // mistake in the table and not a failed write, so the program ends at once.
    const size_t index = EffectModuleFuzzIndex(m.record.typeId);
    if (index == kEffectModuleFuzzIdCount) {
        std::fprintf(stderr, "fuzz_seeds: type %u is not in the module fuzz list\n", unsigned(m.record.typeId));
        std::exit(1);
    }
    Bytes bytes = {uint8_t(index), mode, uint8_t(m.dataLinks.size())};
    // Offsets are stored as word numbers, low byte first: dividing by 1024 gives the high byte of
    // offset / 4. Offset 2052 is word 513 and becomes 1, 2. They have to be multiples of four to
    // survive this, and the target takes no more than 15 links, as it masks the count with 15.
    for (const EffectBlockLink& link : m.dataLinks) {
        bytes = Cat(bytes, {uint8_t(link.field / 4), uint8_t(link.field / 1024), uint8_t(link.target / 4),
                            uint8_t(link.target / 1024)});
    }
    Seed("effect_module_block_fuzz", name, Cat(bytes, m.data));
}

// The second byte of each seed is the target's mode. Bits 0, 1 and 3 become the module's flags,
// 0x10 and 0x20 give a window from 1 and to 3, 0x40 keeps the rotation, and 0x80 starts the time
// at 1000.5. Bits 0 and 1 also pick the step of even frames and bits 2 and 3 that of odd ones:
// 0x0C means a step of 1.0 on even frames and 2.0 on odd ones.
void EffectModuleBlockSeeds() {
    EffectModuleBlockSeed(0x41, EffectBlockModule(0, LckMtnoBlock{{1, 2, 3}, 5, 0}), "mtno");
    EffectModuleBlockSeed(0x05, EffectBlockModule(1, LckMtadBlock{{1, 0, 2}, 1, 3, 0}), "mtad");
    EffectModuleBlockSeed(0x0C, EffectBlockModule(3, LckTrnoBlock{{0, 0, 0}, {4, 4, 4}, 3, 1, 0}), "trno");
    EffectModuleBlockSeed(0x80, EffectBlockModule(5, LckTradBlock{{0, 0, 0}, {4, 4, 4}, 1, 1, 0, 0}), "trax");
    EffectModuleBlockSeed(0x31, EffectBlockModule(6, LckMtsiBlock{60, 0, 1, 0, 10, 2, 3, 45, 0, 2, 0}), "mtsi");
    EffectModuleBlockSeed(0x02, EffectBlockModule(7, LckTrsiBlock{{0, 60}, {0, 1}, {1, 2}, {0, 0}, {5, 5}, {1, 1},
                                                                      {2, 2}, {0, 90}, 0, 1, 4, 0}), "trsi");
    EffectModuleBlockSeed(0x40, EffectBlockModule(810001, LckTrsrBlock{{10, 0, 4}, 5}), "trsr");
    // Three keys of different kinds and lengths, one of them with a time of 0, so the run moves
    // from key to key and also meets a key with no duration.
    const std::vector<LckMtgoKey> goals = {{{1, 2, 3}, 1, 2.0f, 2.0f, 1, 0, 0, 1, 2},
                                           {{4, 0, 0}, 2, 0.0f, 3.0f, 0, 1, 0, 1, 0},
                                           {{0, 5, 0}, 0, 3.0f, 1.0f, 0, 2, 0, 0, 1}};
    EffectModuleBlockSeed(0x04, EffectKeyedModule(8, LckMtgoBlock{{0}, 0}, goals), "mtgo_goals");
    // These keys are used again for the rotation and scale modules below, 28 and 50, which take
    // the same key record. A change to them changes all three seeds.
    const std::vector<LckMtagKey> rates = {{{1, 0, 0}, 1, 2.0f, 1.0f, 0, 1, 1}, {{0, 2, 0}, 0, 0.0f, 1.0f, 0, 0, 0}};
    EffectModuleBlockSeed(0x0E, EffectKeyedModule(10, LckMtgoBlock{{0}, 1}, rates), "mtag_rates");
    const std::vector<LckMtspKey> points = {{1, {0, 0, 0}, 0, 0, 0, 0, 0}, {2, {3, 1, 0}, 0.5f, 0, 0, 1, 0},
                                            {2, {0, 4, 2}, 0, 1, -1, 0, 1}};
    EffectModuleBlockSeed(0x00, EffectKeyedModule(9, LckMtspBlock{{0}, 0, -1, 0}, points), "mtsp_points");
    const std::vector<LckMtgoRandomKey> drawn = {{{0, 4}, {1, 2}, {0, 0}, 2, {1, 3}, {1, 3}, 1, 0, 0, 1, 1},
                                                 {{-4, 0}, {0, 0}, {2, 5}, 1, {0, 0}, {1, 1}, 0, 1, 0, 1, 0}};
    EffectModuleBlockSeed(0xC3, EffectKeyedModule(11, LckMtgoRandomBlock{{0}, 3, 0}, drawn), "mtgo_drawn");
    // Rotation, scale, placement and lights (indices into the fuzz target's ids).
    EffectModuleBlockSeed(0x01, EffectBlockModule(21, LckRateBlock{{0, 90, 10}, 0}), "mrad");
    EffectModuleBlockSeed(0x03, EffectBlockModule(27, LckRotRandomSineBlock{{0, 40}, {{0, 90}, {0, 0}, {1, 2}, {3, 4},
                                                                                 {0, 0}, {5, 9}}, {0, 90}, 3, 1}), "rrsi");
    EffectModuleBlockSeed(0x05, EffectKeyedModule(28, LckMtgoBlock{{0}, 0}, rates), "mrgo_keys");
    EffectModuleBlockSeed(0x42, EffectKeyedModule(29, LckRotRandomKeyedBlock{{0}, 3, 1},
                                                      std::vector<LckRandomTripleKey>{{{{0, 90}, {0, 0}, {-90, 90}}, 2,
                                                                                       {0, 4}, {1, 3}, 1, 1, 0}}), "mrgo_drawn");
    EffectModuleBlockSeed(0x00, EffectBlockModule(47, LckScaleRandomSineBlock{{0, 40}, {{1, 2}, {0, 1}, {1, 1}, {1, 1},
                                                                                   {2, 2}, {0, 0}}, {0, 90}, 0, 0, 1}), "srsi");
    EffectModuleBlockSeed(0x0E, EffectKeyedModule(50, LckMtgoBlock{{0}, 1}, rates), "msag_rates");
    // The smallest block in this group: a single word of 0. Any field read beyond its first four
    // bytes lies outside the block.
    EffectModuleBlockSeed(0x00, EffectBlockModule(550, uint32_t(0)), "mscp");
    EffectModuleBlockSeed(0x40, EffectBlockModule(60, LckFanBlock{2, 0, 16384, 3.0f, 1}), "mpfs");
    const std::vector<LckPoseRecord> poses = {{{1, 2, 3}, {0, 90, 0}, {1, 2, 1}}, {{0, 0, 0}, {45, 0, 30}, {0, 0, 0}}};
    EffectModuleBlockSeed(0x03, EffectKeyedModule(62, LckPoseListBlock{{0}, 4}, poses), "mpsl");
    const std::vector<LckPathPointRecord> path = {{{0, 0, 0}, 2, 1}, {{10, 0, 0}, 0, 2}, {{10, 5, 5}, 3, 3}};
    EffectModuleBlockSeed(0x00, EffectPathModule({1, 1, 4, {0}}, path), "mpps");
    EffectModuleBlockSeed(0x01, EffectBlockModule(370, LckPointLightBlock{0, {100, 1, 0}}), "mpld");
    // Colour, parameter drivers and camera.
    const std::vector<LckChannelKey> channel = {{0.5f, 0, 4.0f, 1.0f, 0, 1, 1}, {1.0f, 2, 0.0f, 2.0f, 1, 1, 0}};
    // The same two keys serve all four channels. Mode 0x4B sets the three flags and keeps the
    // rotation; its steps are 2.0 on even frames and 0.0 on odd ones, so the module is also run
    // with time standing still.
    EffectModuleBlockSeed(0x4B, EffectListsModule(204, LckColourKeyedBlock{{}, 1, {0, 2}},
                                                      std::vector<std::vector<LckChannelKey>>{channel, channel, channel, channel}), "mmcg");
    EffectModuleBlockSeed(0x00, EffectListsModule(206, LckColourDistanceBlock{{1, 0}, {}},
                                                      std::vector<std::vector<LckColourTableKey>>{
                                                          {{1, {1, 0, 0, 1}}, {20, {0, 1, 0, 1}}}}, 8), "mccd");
    EffectModuleBlockSeed(0x03, EffectDriverModule(701, LckDriverLawBlock{{}, 2.0f, 0, {2, 0.0f, 10.0f}}, {0}),
                          "spad");
    EffectModuleBlockSeed(0x90, EffectDriverModule(708, LckDriverKeyedBlock{{}, {}, 1}, {0, 1}, channel), "spgl");
    EffectModuleBlockSeed(0x40, EffectBlockModule(150, LckFaceCameraBlock{0, 2.0f, 1}), "mtcm");
    // Other built-in and game-made modules.
    EffectModuleBlockSeed(0x00, EffectBlockModule(401, LckFogBlock{1, -10, 100, {1, 0.5f, 0}}), "mfgs");
    EffectModuleBlockSeed(0x10, EffectBlockModule(602, LckDetachBlock{1.0f, 0}), "mdec");
    EffectModuleBlockSeed(0x00, EffectBlockModule(612, LckCameraPlaceBlock{2, 4.0f, {1, 5, 2}, -1, 3}), "mtno612");
    const LckFlareElementRecord flare = {0, 0.5f, 0.1f, 1.0f, {0, 1}, {1, 3}, 0.9f, 0.2f, 0.5f, 0.5f, 0.1f, 1.0f,
                                         {1, 1}, {0, 1}, {0, 0.5f}};
    EffectModuleBlockSeed(0x01, EffectLensFlareModule({0.5f, 0.8f, 0, 0, 1, 1000, 2, 30, 1, {}}, {flare, flare}),
                          "mlfl");
    EffectModuleBlockSeed(0x23, EffectBlockModule(42, LckAccelScaleBlock{{2, 0, 1}, 0}), "msax");
    EffectModuleBlockSeed(0x00, EffectBlockModule(5200, LckEventCommandBlock{20, 3, 1, 0, {4, 5}}), "mprd5200");
    EffectModuleBlockSeed(0x00, EffectBlockModule(5400, LckCharaCommandBlock{0, 10004, 30}), "mprd5400");
    // The target gives the leaf a quad node for this type and for 810004 below, because both work
    // on it. Another type that needs one has to be added to NeedsQuadNode there, or its seed runs
    // without the node.
    EffectModuleBlockSeed(0x20, EffectBlockModule(810003, LckTextureSwapBlock{0, 0, 1, 70}), "trsr810003");
    EffectModuleBlockSeed(0x00, EffectBlockModule(810004, LckCaptureBlock{70, 1, 2.0f, 6, 1.5f}), "trsr810004");
    // Trails and strips.
    EffectModuleBlockSeed(0x01, RibbonTrailModule(LckRibbonBlock{1, 4, 1, {0, 0, 0}, 0, 2, {1, 1, 1}, 0.5f, 0, 1,
                                                                      -1, 0.5f, 3, 2, 2, 1, {}, {1, 2}, {}, -0.5f, 1,
                                                                      {0}, 1},
                                                       {{0, 1, 0, 0, 1}, {2, 0, 0, 1, 1}}), "mpbe102");
    // One corner record is used for all four corners, so colours and times agree around the quad
    // and its shape is degenerate.
    LckCornerRecord corner{{0, 0}, {100, 50}, 0, 3, {255, 255, 0, 0}, {0, 0, 0, 255}, 1, 2};
    EffectModuleBlockSeed(0x00, CornerQuadModule(LckCornerQuadBlock{0, 0, 1, 0, 0, {0.3f, 0}, 0, -1, 0, {0, 0, 1, 1},
                                                                        {}, 0},
                                                     {corner, corner, corner, corner}), "mpbe611");
    LckFacingRibbonBlock facing{};
    facing = {0, 0, 3, 2, 4, 4, 0.1f, 1, 0, -1, 2, 0, 1, 1, {}, {1, 1, 1}, 1, 0, {}, 2};
    // For this type the target passes the event's argument as a pointer to three floats and not as
    // a number, so the event in frame 3 follows a path of its own.
    EffectModuleBlockSeed(0x00, EffectBlockModule(122, facing), "mbbt122");
    StripDesc strip;
    strip.block = {8, 0, 2, 2, 1, 0, {}, {}, {}, {}, {}};
    strip.width = {1, 0.5f};
    strip.style[0] = strip.style[1] = strip.style[2] = {{0, 1, 0}, {0.5f, 0.5f, 1, 0, 1, 0, 1, 0}};
    strip.period = {2, 1};
    strip.fade = {2, 2};
    // Two points are the fewest that span a segment. They differ in position and in several of the
    // later fields, so there is something to blend between them.
    strip.points = {{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    EffectModuleBlockSeed(0x00, JitteredStripModule(strip), "mthu600");
}

void TextureSeeds() {
    const std::string t = "dds_texture_fuzz";
    // This target has no selector byte: it tries the whole input as an image first and then as a
    // container. The seeds are therefore plain files. Four levels are the full chain of an 8x8
    // image: 8, 4, 2, 1.
    DdsDesc rgba;
    rgba.width = rgba.height = 8;
    rgba.levels = 4;
    const Bytes plain = DdsMakeImage(rgba).bytes;
    DdsDesc dxt;
    dxt.format = HY_DDS_FORMAT_DXT5;
    dxt.kind = HY_DDS_CUBE;
    dxt.width = dxt.height = 8;
    // Six faces with two levels each. DXT5 takes 16 bytes per 4x4 block, so a face needs 64 bytes
    // for 8x8 and 16 for 4x4, and the cube 6 * 80 = 480.
    dxt.levels = 2;
    DdsDesc volume;
    volume.format = 1;
    volume.kind = HY_DDS_VOLUME;
    volume.width = volume.height = volume.depth = 4;
    // In a volume the depth halves along with the sides: 64, 8 and 1 texels, 73 in all. Code that
    // kept the depth constant would reach past the image.
    volume.levels = 3;
    Seed(t, "rgba_chain", plain);
    Seed(t, "dxt5_cube", DdsMakeImage(dxt).bytes);
    Seed(t, "volume", DdsMakeImage(volume).bytes);
    // A single image chunk with no container around it. The target then keeps its count of one and
    // starts its search at the first byte.
    Seed(t, "dsck", DdsChunkDsck(plain));
    Seed(t, "gbix", DdsJoin({DdsChunkGbix(3), DdsChunkPvrt(plain)}));
    // The two images are wrapped in different kinds of chunk and follow a name chunk, so both
    // wrappers and the step over a chunk without an image are taken in one pass.
    Seed(t, "pvmh",
         DdsJoin({DdsChunkMultiHeader("PVMH", 2), DdsChunkDsfn("a"), DdsChunkPvrt(plain),
                  DdsChunkDsck(plain)}));
    Seed(t, "ddm", DdsJoin({DdsChunkMultiHeader("DDM ", 1), DdsChunkDsck(plain)}));
    Seed(t, "btth", DdsChunkTextureList({0, 1, 0x01020003}));
}

}  // namespace

// A u32 scene size, the scene block, the texture-list block.
void SprDataSeeds() {
    SprArtDesc art;
    art.pieces = {{"", 4.0f, 4.0f, 20.0f, 10.0f, 1.0f, {0, 128, 255, 255}}, {"12AB", 0.0f, 30.0f, 0, 0, 2.0f, SPR_WHITE}};
    const Bytes scene = SprWriteScene(SprArtScene(art));
    const Bytes list = SprWriteTexList(SprArtTexList());
    Bytes size(4);
    // The length covers the scene block alone. It tells the target where the texture list starts,
    // so it has to be the size of the scene exactly as it was written.
    const uint32_t n = uint32_t(scene.size());
    std::memcpy(size.data(), &n, 4);
    Seed("spr_data_fuzz", "art", Cat(Cat(size, scene), list));
    Seed("spr_loader_fuzz", "art", Cat(Cat(size, scene), list));
    // Starts from the good scene and spoils single places, so the file is well formed and its
    // errors lie in the references. This needs at least three elements in the first part and a
    // second animation in the sample.
    SprSceneDesc tree = SprArtScene(art);
    tree.parts[0].elements[1].firstChild = 0;  // a cycle
    tree.parts[0].elements[2].imageId = 99;    // a missing image
    // Both keys stand at position 10, so the distance between them is 0. Interpolation that
    // divides by this distance without a check would divide by zero.
    tree.animations[1].elements[0].tracks[SPR_TRACK_X] = {1, {SprFloatKey(10, 1.0f), SprFloatKey(10, 3.0f, 3)}};
    const Bytes bad = SprWriteScene(tree);
    const uint32_t m = uint32_t(bad.size());
    // The length word is written again because the changed scene need not have the size of the
    // first one.
    std::memcpy(size.data(), &m, 4);
    Seed("spr_data_fuzz", "bad_tree", Cat(Cat(size, bad), list));
    Seed("spr_loader_fuzz", "bad_tree", Cat(Cat(size, bad), list));
}

// ADX streams (mono version 3; stereo version 4 with a loop and an "AINF"
// block), a cue sheet holding two of them, and the test menu's TGA images
// and glyph table.
void SoundAndMenuSeeds() {
    AdxEncodeOptions mono;
    mono.sampleRate = 16000;
    // 160 frames at 16000 Hz are 10 ms, which holds ten whole periods of the 1000 Hz tone at 16
    // samples each.
    const std::vector<int16_t> tone = AdxTestSine(1000.0, 8000.0, 16000, 160, 1);
    const Bytes monoAdx = AdxEncode(tone.data(), 160, mono);
    AdxEncodeOptions stereo;
    stereo.channels = 2;
    stereo.version = 4;
    stereo.loop = true;
    // The loop runs from frame 32 to 96 and lies inside the 128 frames, so there is sound both
    // before and after it.
    stereo.loopStart = 32;
    stereo.loopEnd = 96;
    stereo.info = true;
    const std::vector<int16_t> pair = AdxTestSine(440.0, 12000.0, 48000, 128, 2);
    const Bytes stereoAdx = AdxEncode(pair.data(), 128, stereo);
    if (monoAdx.empty() || stereoAdx.empty()) ++g_failures;
    Seed("adx_stream_fuzz", "mono_v3", monoAdx);
    Seed("adx_stream_fuzz", "stereo_v4_loop", stereoAdx);

    // A cue leads to its data through names: cue to synth, synth to element. The names have to
    // match letter for letter, or the lookup ends early and the streams inside are not reached.
    // The second cue has one more string, so the two rows are not alike.
    CueSheetBuilder sheet;
    sheet.AddCue(10100, "se10100", "se10100_synth");
    sheet.AddSynth("se10100_synth", "se10100_wave");
    sheet.AddElement("se10100_wave", monoAdx);
    sheet.AddCue(10101, "se10101", "se10101_synth", "extra");
    sheet.AddSynth("se10101_synth", "se10101_wave");
    sheet.AddElement("se10101_wave", stereoAdx);
    Seed("utf_cue_sheet_fuzz", "two_cues", sheet.Build());

    Bytes pixels;
    // Twelve pixels of three bytes. The largest index, 11, gives 220 and 35, so the colours stay
    // in a byte without wrapping and no two pixels are the same.
    for (int i = 0; i < 4 * 3; ++i) pixels.insert(pixels.end(), {uint8_t(i * 20), uint8_t(255 - i * 20), 7});
    Seed("tga_reader_fuzz", "plain_24", TgaWriteImage(4, 3, 24, pixels, false));
    Bytes runs;
    // The first six pixels are equal and the other ten all differ, so the run-length writer has
    // material for repeated and for literal packets. The row is eight pixels wide, and the change
    // falls inside it.
    for (int i = 0; i < 8 * 2; ++i) runs.insert(runs.end(), {uint8_t(i < 6 ? 200 : i * 9), 40, 90, 255});
    Seed("tga_reader_fuzz", "runs_32", TgaWriteImage(8, 2, 32, runs, true));

    std::vector<GlyphTableEntry> glyphs;
    // The glyphs lie in a grid of 16 columns and 8 rows, each cell 1/16 wide and 1/8 high. 'A' is
    // 65: column 1, row 4, so its cell runs from (0.0625, 0.5) to (0.125, 0.625), and its width is
    // 6 + 65 % 5 = 6.
    for (int code = 32; code < 128; ++code) {
        const float s = float(code % 16) / 16.0f, t = float(code / 16) / 8.0f;
        glyphs.push_back({s, t, s + 1.0f / 16.0f, t + 1.0f / 8.0f, 1, int16_t(6 + code % 5), 1});
    }
    Seed("glyph_table_fuzz", "ascii", GlyphTableWrite(glyphs, "boot font"));
}

// Two-byte little-endian length, then the bytes (a file of a list that is
// not its last).
Bytes Sized(const Bytes& file) { return Cat({uint8_t(file.size()), uint8_t(file.size() >> 8)}, file); }

// The loop end is set to the last frame whether or not looping is asked for. An empty result means
// that the encoder refused the input.
Bytes AdxSine(size_t frames, uint8_t channels, bool loop, uint8_t version) {
    const std::vector<int16_t> pcm = AdxTestSine(440.0, 8000.0, 48000, frames, channels);
    AdxEncodeOptions o;
    o.channels = channels;
    o.version = version;
    o.loop = loop;
    o.loopEnd = uint32_t(frames);
    return AdxEncode(pcm.data(), frames, o);
}

// Streams from files, movies from files, the name-server file and the flash
// boot sector.
void OutsideFileSeeds() {
    // In the lead byte of these seeds the low two bits are the number of files and the higher bits
    // are switches. In a list, all files but the last go through Sized; the last has no length and
    // takes the rest of the input.
    const Bytes mono = AdxSine(3000, 1, false, 3), stereo = AdxSine(5000, 2, true, 4);
    Seed("adx_stream_player_fuzz", "mono", Cat({1, 2}, mono));
    Seed("adx_stream_player_fuzz", "stereo_loop", Cat({1 | 4, 1}, stereo));
    Seed("adx_stream_player_fuzz", "list_of_two", Cat({2, 4}, Cat(Sized(mono), mono)));
    Seed("adx_stream_player_fuzz", "list_of_three_looping",
         Cat({3 | 8 | 16, 16}, Cat(Sized(AdxSine(600, 1, false, 3)), Cat(Sized(mono), AdxSine(700, 2, false, 3)))));

    MovieTestOptions o;
    o.width = 64;
    o.height = 48;
    o.frames = 4;
    const Bytes movie = MovieMakeTest(o);
    o.toneHz = 0;
    o.frames = 2;
    const Bytes silent = MovieMakeTest(o);
    // The silent movie is put through Sized below, which has two bytes for the length. A larger
    // file would be cut to its low 16 bits and split in the wrong place, so that counts as a
    // failure. The movie with sound stands last in its list and needs no such limit.
    if (movie.empty() || silent.empty() || silent.size() > 0xFFFF) ++g_failures;
    Seed("movie_file_fuzz", "one", Cat({1}, movie));
    Seed("movie_file_fuzz", "one_looping", Cat({1 | 4}, silent));
    Seed("movie_file_fuzz", "list_of_two", Cat({2}, Cat(Sized(silent), movie)));
    // A second file that ends before its header: the end code alone.
    Seed("movie_file_fuzz", "second_ends_before_its_header", Cat({2}, Cat(Sized(silent), {0, 0, 1, 0xB9})));
    std::vector<uint8_t> video;
    // The callback fills whole planes: luma at 64x48 and both chroma planes at half that size each
    // way. The luma goes 40, 70, 100 over the three frames, so successive pictures differ.
    if (!MovieEncodeVideo(64, 48, 30000, 3, [](int32_t n, uint8_t* y, uint8_t* cb, uint8_t* cr) {
            std::memset(y, 40 + 30 * n, 64 * 48);
            std::memset(cb, 100, 32 * 24);
            std::memset(cr, 200, 32 * 24);
        }, &video))
        ++g_failures;
    Seed("movie_file_fuzz", "wrapped_video", Cat({1 | 8}, video));

    // Settings (flag, address, mask, gateway, two servers), the old file, the
    // route table.
    const std::string routes =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
        "lo\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\nlo\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\n";
    // The words are in network order as a little-endian host sees them, so the lowest byte is the
    // first part of an address and the mask 0x00FFFFFF covers the first three. The text after them
    // holds the old file and the route table, parted by two 0xFF bytes.
    const uint32_t two[6] = {0, 0x0A01A8C0, 0x00FFFFFF, 0x0101A8C0, 0x08080808, 0x04040808};
    Seed("resolv_conf_fuzz", "two_servers",
         Cat(Raw(two), Text("nameserver 10.0.0.1\nnameserver 10.0.0.2\n\xff\xff" + routes)));
    // The first server word is 0 and the second is set, so code that stops at an empty first entry
    // would lose the second. The old file has a comment line and a line with trailing text.
    const uint32_t second[6] = {1, 0x0A01A8C0, 0x00FFFFFF, 0, 0, 0x01010101};
    Seed("resolv_conf_fuzz", "second_server_only", Cat(Raw(second), Text("# by hand\nnameserver 1.2.3.4 x\n")));
    // Several things are out of order at once: an address that ends in 255, a mask with a gap
    // between its set bits, and the same server given twice.
    const uint32_t refused[6] = {0, 0xFF01A8C0, 0x00FF00FF, 0x0101A8C0, 0x08080808, 0x08080808};
    Seed("resolv_conf_fuzz", "refused", Cat(Raw(refused), Text("nameserver 9.9.9.9\n")));

    // Head: the boot line at 0, the Ethernet address at 256, the name at 272,
    // the network word at 304, the settings at 320; the two version areas.
    BcNetworkSettings settings{};
    settings.word = 0x12345678;
    const uint8_t address[4] = {192, 168, 10, 42}, mask[4] = {255, 255, 255, 0};
    std::memcpy(settings.address, address, 4);
    std::memcpy(settings.mask, mask, 4);
    settings.extra[0] = 1;
    Bytes head(1024, 0);
    char line[256];
    if (bcMakeBootLine(line, &settings) < 0) ++g_failures;
    std::memcpy(head.data(), line, 256);
    const uint8_t ether[6] = {0x00, 0xD0, 0xF1, 0x12, 0x34, 0x56};
    std::memcpy(head.data() + 256, ether, 6);
    // Nine characters without a terminator; the zero that ends the name comes from the zero-filled
    // head.
    std::memcpy(head.data() + 272, "CABINET-A", 9);
    std::memcpy(head.data() + 304, &settings.word, 4);
    // Copies twenty bytes starting at the address, so the address and what follows it in the
    // settings go out in one piece. The order of those fields is thereby part of the sector's
    // format.
    std::memcpy(head.data() + 320, settings.address, 20);
    const uint32_t versions[4] = {0x01020304, 0x00000105, 0x02000001, 0x00000203};
    // Two words for each version area, at bytes 704 and 960; the second copy ends at 968, inside
    // the 1024-byte head.
    std::memcpy(head.data() + 512 + 192, versions, 8);
    std::memcpy(head.data() + 768 + 192, versions + 2, 8);
    Seed("boot_sector_fuzz", "settings", head);
    Bytes high = head;
    // Forty bytes with no zero among them. They run from 272 to 311 and so go over the network
    // word at 304. From i = 13 on the values are above 0x7F, which a signed char shows as
    // negative, and the last one wraps from 260 to 4.
    for (int i = 0; i < 40; ++i) high[272 + size_t(i)] = uint8_t(0x41 + i * 5);
    Seed("boot_sector_fuzz", "long_name_high_bytes", Cat(high, Filled(2048, 9)));
}

// Exit status 2 means a wrong command line, 1 that at least one seed failed, 0 that all were
// written. The groups below do not depend on each other, so their order matters only for the
// messages.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus directory>\n");
        return 2;
    }
    g_root = argv[1];

    for (const auto& [name, files, scale] :
         {std::tuple{"three", 3u, size_t(5000)}, std::tuple{"forty", 40u, size_t(300)},
          std::tuple{"three_hundred", 300u, size_t(10)}}) {
        Bytes a = Archive(files, scale);
        Seed("afs_stream_fuzz", name, Cat({1}, a));
        // The archive is changed in place, so this has to come after the stream seed above has
        // taken its unchanged copy.
        a[3] = 5;  // the reader's options: 32-bit sizes, a two-sector buffer
        Seed("afs_directory_fuzz", name, a);
    }

    {
        MovieTestOptions o;
        o.width = 64;
        o.height = 48;
        o.frames = 6;
        const Bytes movie = MovieMakeTest(o);
        // A refusal is counted but the seed is still written, so an empty file in the corpus comes
        // with a failing exit status.
        if (movie.empty()) ++g_failures;
        Seed("movie_header_fuzz", "movie", movie);
        // Byte 0 stands before a whole movie file and byte 1, further down, before bare video
        // data.
        Seed("movie_stream_fuzz", "movie", Cat({0}, movie));
        o.toneHz = 0;
        std::vector<uint8_t> video;
        if (!MovieEncodeVideo(64, 48, 30000, 6, [](int32_t n, uint8_t* y, uint8_t* cb, uint8_t* cr) {
                std::memset(y, 16 + 20 * n, 64 * 48);
                std::memset(cb, 90, 32 * 24);
                std::memset(cr, 240, 32 * 24);
            }, &video))
            ++g_failures;
        Seed("movie_stream_fuzz", "video_only", Cat({1}, video));
    }
    Seed("sound_keys_fuzz", "keys",
         Cat({8}, SoundKeyTableWrite({{0.0f, 0, 10105}, {0.5f, 1, 100001}, {1.0f, 0, 20101}})));
    // The table states 500 keys and holds one. A reader that trusts the count would run far past
    // the end, so the count has to be held against the bytes that are there.
    Seed("sound_keys_fuzz", "count_past_the_end", Cat({16}, SoundKeyTableWrite({{0.25f, 1, 110000}}, 500)));
    Seed("chunk_stream_fuzz", "fixed", Cat({1}, Stream()));
    Seed("chunk_stream_fuzz", "raw", Cat({0}, Stream()));
    {
        PlChunkArchiveWriter w;
        // A complete chunk that is entered twice by pointer. It lives to the end of the block,
        // past WriteToVector, so the pointers stay valid until the image is made. Group 0 also
        // gets a null entry and group 1 is skipped, which leaves gaps for the reader to handle.
        const Bytes item = PlMakeChunk(PlChunkTag("ITEM"), Filled(24, 5));
        w.AddChunk(0, item.data());
        w.AddChunk(0, nullptr);
        w.AddChunk(2, item.data());
        const Bytes image = w.WriteToVector();
        if (image.empty()) ++g_failures;
        Seed("chunk_archive_fuzz", "archive", image);
    }
    {
        BankWriter w;
        // Group 0 mixes models with a texture list and group 1 mixes raw blocks with an empty
        // entry between them. The texture goes into a bank of its own, so a failure in one bank
        // does not hide behind the other.
        w.AddModel(0, QuadModel(1.0f));
        w.AddTexList(0, {0});
        w.AddModel(0, QuadModel(0.5f));
        w.AddRaw(1, "HCCL", Filled(24, 3));
        w.AddEmpty(1);
        w.AddRaw(1, "HSND", Filled(8, 1));
        const Bytes models = w.Write();
        BankWriter t;
        t.AddTexture(0, DdsDesc{}, 1);
        t.AddTexList(0, {0});
        const Bytes texture = t.Write();
        if (models.empty() || texture.empty()) ++g_failures;
        Seed("data_bank_fuzz", "models", models);
        Seed("data_bank_fuzz", "texture", texture);
    }
    // The tag in front is the one that occurs three times in the stream, so a search for it can
    // succeed at more than one place.
    Seed("chunk_data_fuzz", "stream", Cat(Cat(Text("ITEM"), {16, 8}), Stream()));
    // Twelve bytes of head and 2036 zeros make 2048. Bytes 4 to 7 of the head, read little-endian,
    // hold that same number, 0x800, so the two have to change together. Lit is needed because Text
    // would end at the first zero.
    Seed("boot_id_fuzz", "sealed", Cat({1}, Cat(Lit("\0\0\0\0\0\x08\0\0BTID"), Bytes(2036, 0))));

    {
        SePackageWriter w("seed");
        SePackageSlotSpec slot;
        slot.id = 1;
        slot.bankKey = 7;
        slot.entries = {{1, 0x10000000u, 0, 0}, {0x21, 0x20000000u, 0, 0}, {2, 0x05000000u, 0, 0}};
        slot.hasExtra = true;
        slot.extra = {1, 2};
        w.AddSlot(slot);
        // The slot is used again with a new id and without its extra part. The extra values stay
        // in the description and the flag alone drops them, so the second slot shows whether that
        // flag is respected.
        slot.id = 2;
        slot.hasExtra = false;
        w.AddSlot(slot);
        const Bytes package = w.Build();
        Seed("se_package_fuzz", "two_slots", package);
        Seed("ar_se_package_holder_fuzz", "one", Cat({2, 0, 1, 0}, package));
        // Two packages back to back after a four-byte lead, so the second one starts where the
        // first ends.
        Seed("ar_se_package_holder_fuzz", "two", Cat({3, 1, 2, 1}, Cat(package, package)));
    }
    ModelSeeds();
    ChunkFileSeeds();
    CameraLightMotionSeeds();
    DataRecordSeeds();
    MorphDataSeeds();
    MorphAnimSeeds();
    JvsSeeds();
    HitMeshSeeds();
    AreaSetSeeds();
    PlacementFileSeeds();
    HitShapeSeeds();
    PadSeeds();
    BackupSeeds();
    TextureSeeds();
    LckReaderSeeds();
    LckResourceSeeds();
    SprDataSeeds();
    SoundAndMenuSeeds();
    OutsideFileSeeds();

    // 640 x 480, then the text.
    Seed("buffer_ini_fuzz", "sample", Cat({0x80, 0x02, 0xE0, 0x01}, Text(BufferIniWrite(BufferIniSample()))));
    // The size is 0x0320 by 0x01E0, that is 800 x 480. The texture "1" is opened twice, the second
    // time empty, and the text has one more #end than it has openings.
    Seed("buffer_ini_fuzz", "inherited",
         Cat({0x20, 0x03, 0xE0, 0x01},
             Text("#texture \"1\"\nsize_w \"&0.5\"\n#end\n#texture \"1\"\n#end\n#shader \"2\"\nfx \"a\"\n#end\n#end\n")));
    // The number is read from text with something around it: a line end here, blanks on both sides
    // in the decimal one. The boot text ends one line with CR LF and the other with LF alone.
    Seed("board_settings_fuzz", "dip_hex", Cat({1}, Text("0x60\n")));
    Seed("board_settings_fuzz", "dip_decimal", Cat({1}, Text(" 255 ")));
    Seed("board_settings_fuzz", "boot", Cat({0}, Text("login=operator\r\npassword=s3cret\n")));
    // 640 x 480, then the script.
    Seed("jvs_script_fuzz", "versus",
         Cat({0x80, 0x02, 0xE0, 0x01}, Text("# pay, then fire\naim=300,630\n1 coin1\n2\n1 coin1 coin2\n10\n1 start\n"
                                           "10 trigger pedala\n3 - \nfollow\n2 test service\n1 offscreen pedalb\n")));
    {
        // The board-information files in the target's order, "\xff\xff" between them.
        const std::vector<std::string> files = {
            "processor\t: 0\nmodel name\t: Kestrel(R) Celeron(R) CPU 2.40GHz\n",
            "MemTotal:       515580 kB\nMemFree:         20000 kB\n",
            "2.4.30\n",
            "01020304\n",
            "78165360\n",
            "KD40-B\n",
            "basebd 12000 0\nsnd 1 0\n",
            "PCI devices found:\n  Bus  1, device   0, function  0:\n    VGA compatible controller: Kestrel "
            "Corporation Vidra FX 5200 (rev 161).\n",
            "Model: \t\t Vidra FX 5200\nVideo BIOS: \t 04.34.20.56.00\n",
            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
            "lo\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\nlo\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n",
            "nameserver 192.168.1.1\nnameserver 192.168.1.2\n",
            "4242\n",
            std::string("/sbin/dhcpcd-bin\0lo\0", 20),
            "10de  Kestrel Corporation\n\t0322  KG34 [Vidra FX 5200]\n1102  Kestrel Audio\n",
            "0x030000\n",
            "0x10de\n",
            "0x0322\n",
        };
        // Joins the files with a separator before each but the first, so 17 files have 16
        // separators. ASCII text cannot contain 0xFF, so the marker does not clash with the
        // contents. The file with zero bytes inside keeps them, since both the joining and Text go
        // by the string's length.
        std::string all;
        for (size_t i = 0; i < files.size(); ++i) all += (i == 0 ? "" : "\xff\xff") + files[i];
        Seed("osinfo_files_fuzz", "board", Text(all));
        Seed("osinfo_files_fuzz", "empty", Text(""));
    }
    {
        // UDP: one datagram of each sender, the peer's at a capacity that fits
        // and at one that does not; TCP: a stream of two packets in pieces.
        Bytes udp = {0, 0x80, 3};
        // The counts before the first two blocks and the last are in units of four bytes: 3 stands
        // for these 12 bytes, 2 for the next 8, and 40 for the final 160.
        udp.resize(udp.size() + 12, 0x11);
        udp.insert(udp.end(), {1, 2});
        udp.resize(udp.size() + 8, 0x22);
        udp.insert(udp.end(), {2, 1, 0, 4});
        udp.resize(udp.size() + 4, 0x33);
        udp.insert(udp.end(), {0, 40});
        udp.resize(udp.size() + 160, 0x44);
        Seed("link_transport_fuzz", "udp", udp);
        Bytes tcp = {1};
        // The packets are 8 bytes of head, the payload and 4 bytes at the end: 16 bytes for a
        // payload of 4 and 12 for an empty one. The length word at byte 4 counts the payload
        // alone. The piece-size byte in front is 1 for both, from 15 / 8 and 11 / 8.
        for (uint32_t length : {4u, 0u}) {
            Bytes packet(8 + length + 4, 0x5A);
            for (int i = 0; i < 4; ++i) packet[4 + i] = uint8_t(length >> (8 * i));
            tcp.push_back(uint8_t((packet.size() - 1) / 8));
            tcp.insert(tcp.end(), packet.begin(), packet.end());
            tcp.push_back(64);
        }
        Seed("link_transport_fuzz", "tcp", tcp);
        // Only the two connections: the stranger's and the peer's.
        Seed("link_transport_fuzz", "tcp-connections", {1});
    }
    Seed("jvs_script_fuzz", "refused", Cat({0x80, 0x02, 0xE0, 0x01}, Text("2 start\n100001 trigger\naim=1,x\n")));

    // After C++ has read the literal, the text still has its backslashes: a newline, a tab, a
    // backslash and a quote escape, and at the very end a "\x" with nothing after it.
    Seed("text_number_fuzz", "escapes", Cat({10}, Utf16("a\\n\\t\\\\\\\"b\\x")));
    // The smallest 32-bit integer: its magnitude is one more than the largest positive value, so a
    // reader that builds the number first and negates it afterwards overflows. The hexadecimal
    // seed below is the largest positive value, 2147483647, in mixed case.
    Seed("text_number_fuzz", "integer", Cat({10}, Utf16("  -2147483648")));
    Seed("text_number_fuzz", "float", Cat({0x52}, Utf16(" +3.25e-2")));
    Seed("text_number_fuzz", "hex", Cat({16}, Utf16("7fFFffFF")));

    Seed("tree_format_fuzz", "nodes",
         Text("n(k = 1, j = \"s\", f = -2.5) { a, 2.5, m { } }, /* c */ o(x = 0x10) // e\n"));
    EffectChunkSeeds();
    EffectSceneSeeds();
    EffectModuleBlockSeeds();
    CsdAndPlayerSyncSeeds();
    LinkSeeds();
    // Nodes three deep with a parameter list on the innermost, for the recursion; the seed above
    // covers the kinds of value and both comment styles.
    Seed("tree_format_fuzz", "nested", Text("a { b { c(p = 1) { d, \"e\" } } }"));
    return g_failures == 0 ? 0 : 1;
}
