// Writes model-library chunk files ("QKIF"): chunks of any tag (models,
// texture lists, materials, motions, cameras, lights, morphs) with their
// address words listed for relocation; and model files holding one "QKOB"
// model chunk, from a short description: nodes with parents, vertex buffers with
// their attribute formats or vertex tables, primitive or tuple lists,
// materials with their colour, blend and texture records, and mesh groups.
// The result loads with qvModelFileLoad (graphics/lib/model/qv_model_file.h).
//
// File layout: the 24-byte header followed by the relocation list (together
// the header chunk), the chunks from the chunk area on, each at a multiple
// of 16 bytes with its data 16 bytes in (a model chunk's data: the model
// record, then every record it refers to), then "QEND". Header word 16
// stays 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct ModelNodeDesc {
    int16_t parent = -1;       // earlier node, -1 for the root (node 0)
    int16_t paletteSlot = -1;  // -1: none
    uint32_t flags = 0;
    float translation[3] = {0, 0, 0};
    int32_t angles[3] = {0, 0, 0};  // about X, Y, Z, 65536 per turn
    float scale[3] = {1, 1, 1};
    float inverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float boundCentre[3] = {0, 0, 0};
    float boundRadius = 0;
    float boxHalfExtents[3] = {0, 0, 0};
};

// One attribute array: `data` holds vertexCount tightly packed elements of
// `components` values of GL type `type`.
struct ModelAttribDesc {
    uint32_t kind = 0;  // QV_ATTR_* bit
    int32_t components = 3;
    uint32_t type = 5126;
    std::vector<uint8_t> data;
};

inline ModelAttribDesc ModelAttrib(uint32_t kind, int32_t components, uint32_t type,
                                   std::vector<uint8_t> data) {
    ModelAttribDesc a;
    a.kind = kind;
    a.components = components;
    a.type = type;
    a.data = std::move(data);
    return a;
}

// A vertex-table column: `count` elements of `elementSize` bytes.
struct ModelColumnDesc {
    uint32_t kind = 0;  // QV_COLUMN_*
    int32_t elementSize = 0;
    int32_t count = 0;
    std::vector<uint8_t> data;
};

// A vertex buffer: array form (entry flag 1) or a vertex table (entry flags
// in bits 16..23).
struct ModelBufferDesc {
    uint32_t entryFlags = 1;
    // Array form.
    int32_t vertexCount = 0;
    std::vector<ModelAttribDesc> attribs;
    std::vector<uint16_t> palette;  // matrix slot per local bone
    uint32_t extraFlags = 0;        // constant-frame bits
    bool interleave = false;        // one interleaved block, else arrays one after another
    // Table form: up to four columns.
    std::vector<ModelColumnDesc> columns;
};

// A primitive list: array form (entry flag 1) or a tuple list (entry flags
// 0x10000 .. 0x100000).
struct ModelPrimListDesc {
    uint32_t entryFlags = 1;
    // Array form.
    uint32_t mode = 4;          // GL_TRIANGLES
    uint32_t indexType = 5123;  // GL_UNSIGNED_SHORT
    std::vector<std::vector<uint32_t>> primitives;
    // Tuple form: tuples flattened, tupleSize indices each.
    int32_t tupleSize = 1;
    std::vector<std::vector<uint16_t>> strips;  // strip kinds
    std::vector<uint16_t> triangles;            // triangle kinds (3 tuples each)
    std::vector<uint16_t> quads;                // quad kinds (4 tuples each)
};

struct ModelColourDesc {
    uint32_t flags = 0;
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float specular[4] = {0, 0, 0, 1};
    float emission[4] = {0, 0, 0, 1};
    float shininess = 0;
    uint32_t modeOrLevel = 0;  // colour-material mode, or the bits of the specular level
};

struct ModelBlendDesc {
    uint32_t flags = 0x10;  // depth test on
    uint16_t srcRgb = 1, dstRgb = 0, srcAlpha = 1, dstAlpha = 0;
    float colour[4] = {0, 0, 0, 0};
    uint16_t equation = 0x8006;   // GL_FUNC_ADD
    uint16_t logicOp = 0x1503;    // GL_COPY
    uint16_t alphaFunc = 0x0207;  // GL_ALWAYS
    uint16_t depthFunc = 0x0203;  // GL_LEQUAL
    float alphaRef = 0;
};

// A texture entry of either material kind.
struct ModelTextureDesc {
    uint32_t flags = 0;       // role word (second kind) or flags (first kind)
    int32_t index = 0;        // index in the current texture list
    int32_t source = 0;       // second kind: coordinate source; first kind: env mode
    float level = 1;          // second kind
    float envColour[4] = {0, 0, 0, 0};  // first kind
    float offset[2] = {0, 0};
    float scale[2] = {1, 1};
    int32_t wrap[2] = {0x2901, 0x2901};  // GL_REPEAT
    std::optional<std::vector<float>> border;  // 4 floats
    bool hasFilter = false;
    uint16_t magFilter = 0x2601, minFilter = 0x2703;
    float maxAnisotropy = 1;
    bool hasLod = false;
    int32_t baseLevel = 0, maxLevel = 1000;
    float minLod = -1000, maxLod = 1000, bias = 0;
    std::optional<std::vector<uint16_t>> combiner;  // first kind, 14 values
};

struct ModelMaterialDesc {
    uint32_t entryFlags = 2;  // 1 first kind, 2 second kind, 6 second kind with user profile
    uint32_t flags = 0;
    uint32_t userFlags = 0;
    int32_t userProfile = 0;
    ModelColourDesc colour;
    std::optional<ModelColourDesc> back;  // first kind
    ModelBlendDesc blend;
    std::vector<ModelTextureDesc> textures;  // second kind: usage bits = OR of the roles
};

struct ModelMeshDesc {
    int32_t node = 0;
    int32_t matrixSlot = 0;
    int32_t material = 0;
    int32_t vertexBuffer = 0;
    int32_t primList = 0;
};

struct ModelGroupDesc {
    uint32_t flags = 0x101;  // pass bit 0, rigid
    std::vector<ModelMeshDesc> meshes;
    std::vector<uint32_t> words;
};

struct ModelDesc {
    float sphere[4] = {0, 0, 0, 1};
    int32_t matrixSlotCount = -1;  // -1: one more than the largest slot used
    uint32_t flags = 0;
    int32_t revision = 3;
    int32_t textureLayerCount = 0;
    std::vector<ModelNodeDesc> nodes;  // links (first child, next sibling) derived from parents
    std::vector<ModelMaterialDesc> materials;
    std::vector<ModelBufferDesc> buffers;
    std::vector<ModelPrimListDesc> primLists;
    std::vector<ModelGroupDesc> groups;
};

// Where the writer put things (byte offsets from the file start), for
// tools and tests that patch a written file.
struct ModelFileLayout {
    size_t chunkArea = 0;
    size_t model = 0;
    size_t nodes = 0;
    std::vector<size_t> materialHeads;
    std::vector<size_t> buffers;                   // QvVertexBuffer or QvVertexTable
    std::vector<std::vector<size_t>> attribs;      // per buffer, per attribute record
    std::vector<std::vector<size_t>> attribData;   // per buffer, per attribute: first element
    std::vector<size_t> palettes;                  // per buffer (0 when none)
    std::vector<size_t> primLists;                 // QvPrimList or tuple-list record
    std::vector<size_t> indexData;                 // per list: indices or first tuple
    std::vector<size_t> groups;
    std::vector<size_t> meshes;                    // per group: first mesh
};

// The model file, or an empty vector when the description does not fit
// (attribute or column data of the wrong size, more than four columns, a
// parent that is not an earlier node).
std::vector<uint8_t> ModelWriteFile(const ModelDesc& desc, ModelFileLayout* layout = nullptr);

// One chunk: its tag, its data and the positions in the data of its
// address words, each of which holds the data position it refers to.
struct ChunkFileChunk {
    char tag[4] = {0, 0, 0, 0};
    std::vector<uint8_t> data;
    std::vector<uint32_t> words;
};

// The chunk file of these chunks in order (the chunk count includes the
// end chunk); dataOffsets gets each chunk's data offset in the file.
std::vector<uint8_t> ChunkFileWrite(const std::vector<ChunkFileChunk>& chunks,
                                    std::vector<size_t>* dataOffsets = nullptr);
// A chunk of raw data.
ChunkFileChunk ChunkFileRaw(const char* tag, std::vector<uint8_t> data,
                            std::vector<uint32_t> words = {});
// The model chunk of a description; a tag of zeros when it does not fit.
// The layout's offsets are data positions until ModelLayoutToFile.
ChunkFileChunk ModelWriteChunk(const ModelDesc& desc, ModelFileLayout* layout = nullptr);
// Turns a chunk's layout into file offsets: base is the chunk's data offset.
void ModelLayoutToFile(ModelFileLayout* layout, const std::vector<uint8_t>& file, size_t base);
