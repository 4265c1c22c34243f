// Model records (QvObject and the records it refers to), laid out as in the
// model chunk of a model file and used in place after relocation.
//
// Every field named "address word" is a 32-bit word that relocation has
// turned into a self-relative offset (framework/core/address_word.h): read it
// with PlAddrWordGet<T>(&field) or the accessors below; 0 reads as null.
// After GL upload (flags below) some data words hold byte offsets into a GL
// buffer instead. All other fields are plain little-endian values.
//
// A model accepted by qvModelFileLoad (graphics/lib/model/qv_model_file.h) has
// had every count, index and array checked against its image, so the
// accessors below need no further range tests for such a model.
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/core/address_word.h"

// 144-byte node record: graphics/lib/qv_node_record.h.
struct QvNodeRecord;

// Model header, 88 bytes.
struct QvObject {
    float sphere[4];             // bounding sphere: centre x, y, z, radius
    int32_t materialCount;       // 16
    uint32_t materials;          // 20 address word: QvListEntry[materialCount]
    int32_t vertexBufferCount;   // 24
    uint32_t vertexBuffers;      // 28 address word: QvListEntry[vertexBufferCount]
    int32_t primListCount;       // 32
    uint32_t primLists;          // 36 address word: QvListEntry[primListCount]
    int32_t nodeCount;           // 40
    uint32_t word44;             // 44 not read
    uint32_t nodes;              // 48 address word: QvNodeRecord[nodeCount]
    int32_t matrixSlotCount;     // 52 64-byte matrices in a matrix list
    int32_t meshGroupCount;      // 56
    uint32_t meshGroups;         // 60 address word: QvMeshGroup[meshGroupCount]
    int32_t textureLayerCount;   // 64 statistics only
    uint32_t flags;              // 68 QV_OBJECT_* below
    int32_t revision;            // 72 format revision
    uint32_t word76;             // 76 not read
    uint32_t words80[2];         // 80 copied
};
static_assert(sizeof(QvObject) == 88 && std::is_standard_layout_v<QvObject>);

// QvObject::flags.
enum : uint32_t {
    QV_OBJECT_SPLIT_ARRAYS = 0x40,      // attribute arrays of a buffer not in one block
    QV_OBJECT_COPY = 0x80,              // a copy laid out in one block
    QV_OBJECT_CLIENT_ONLY = 0x10000,    // keep vertex data in client memory
    QV_OBJECT_GL_BUFFERS = 0x1000000,   // GL buffers have been made
};

// First revision whose vertex buffers each belong to the meshes of one node.
constexpr int32_t QV_OBJECT_REVISION_ONE_NODE_BUFFERS = 3;

// Material, vertex-buffer and primitive-list entry, 8 bytes.
struct QvListEntry {
    uint32_t flags;
    uint32_t record;  // address word
};
static_assert(sizeof(QvListEntry) == 8);

// Material entry flags.
enum : uint32_t {
    QV_MATERIAL_FIRST_KIND = 1,
    QV_MATERIAL_SECOND_KIND = 2,
    QV_MATERIAL_USER_PROFILE = 4,  // with 2: 32-byte head
};

// Vertex-buffer entry flags.
enum : uint32_t {
    QV_VB_ENTRY_ARRAYS = 0x1,          // QvVertexBuffer
    QV_VB_ENTRY_IN_GL = 0x10,          // array data in a GL array buffer
    QV_VB_ENTRY_TABLE_MASK = 0xFF0000, // any: QvVertexTable
};

// Primitive-list entry flags.
enum : uint32_t {
    QV_PRIM_ENTRY_ARRAYS = 0x1,   // QvPrimList
    QV_PRIM_ENTRY_IN_GL = 0x2,    // indices in a GL element buffer
    QV_TUPLE_STRIPS_CW = 0x10000,
    QV_TUPLE_STRIPS_CCW = 0x20000,
    QV_TUPLE_TRIANGLES = 0x40000,
    QV_TUPLE_QUADS = 0x80000,
    QV_TUPLE_TRIANGLES_QUADS = 0x100000,
};

// Array-form vertex buffer head, 36 bytes.
struct QvVertexBuffer {
    uint32_t flags;           // QV_ATTR_* bits of the arrays present
    int32_t vertexCount;
    int32_t attribCount;
    uint32_t attribs;         // address word: QvVertexAttrib[attribCount]
    uint32_t dataSize;        // bytes of the data block
    uint32_t data;            // address word: the data block
    int32_t paletteLength;    // at most QV_PALETTE_MAX
    uint32_t palette;         // address word: uint16_t matrix slot per local bone
    uint32_t glBuffer;        // GL buffer name, 0 while none
};
static_assert(sizeof(QvVertexBuffer) == 36);

constexpr int32_t QV_PALETTE_MAX = 16;

// Vertex-buffer flag bits, also the attribute kinds.
enum : uint32_t {
    QV_ATTR_POSITION = 0x1,
    QV_ATTR_WEIGHTS = 0x2,
    QV_ATTR_BONES = 0x4,
    QV_ATTR_NORMAL = 0x8,
    QV_ATTR_COLOR = 0x10,
    QV_ATTR_SECONDARY = 0x20,
    QV_ATTR_TANGENT = 0x40,
    QV_ATTR_BINORMAL = 0x80,
    QV_ATTR_TEXCOORD0 = 0x100,
    QV_ATTR_TEXCOORD1 = 0x200,
    QV_ATTR_TEXCOORD2 = 0x400,
    QV_ATTR_TEXCOORD3 = 0x800,
    QV_ATTR_ARRAY_MASK = 0xFFF,
    QV_VB_NEGATIVE_TANGENT = 0x10000000,  // with QV_VB_CONSTANT_FRAME
    QV_VB_CONSTANT_FRAME = 0x40000000,
};

// GL component and index types.
enum : uint32_t {
    QV_GL_BYTE = 5120,
    QV_GL_UNSIGNED_BYTE = 5121,
    QV_GL_SHORT = 5122,
    QV_GL_UNSIGNED_SHORT = 5123,
    QV_GL_UNSIGNED_INT = 5125,
    QV_GL_FLOAT = 5126,
};

// Vertex attribute record, 20 bytes.
struct QvVertexAttrib {
    uint32_t kind;        // one QV_ATTR_* array bit
    int32_t components;
    uint32_t type;        // QV_GL_* component type
    int32_t stride;       // bytes; 0 = tightly packed
    uint32_t data;        // address word (after upload: byte offset into the GL buffer)
};
static_assert(sizeof(QvVertexAttrib) == 20);

// Array-form primitive list, 32 bytes.
struct QvPrimList {
    uint32_t mode;        // GL primitive mode
    uint32_t counts;      // address word: int32_t index count per primitive
    uint32_t indexType;   // QV_GL_UNSIGNED_BYTE / _SHORT / _INT
    uint32_t starts;      // address word: one address word per primitive into the
                          // index data (after upload: byte offsets)
    int32_t primCount;
    uint32_t indexBytes;
    uint32_t indices;     // address word
    uint32_t glBuffer;    // GL element buffer name, 0 while none
};
static_assert(sizeof(QvPrimList) == 32);

// Immediate-form vertex table: four columns.
struct QvVertexColumn {
    uint32_t kind;         // QV_COLUMN_* (0: unused)
    int32_t elementSize;   // bytes
    int32_t count;
    uint32_t elements;     // address word
};
struct QvVertexTable {
    QvVertexColumn columns[4];
};
static_assert(sizeof(QvVertexColumn) == 16 && sizeof(QvVertexTable) == 64);

enum : uint32_t {
    QV_COLUMN_POSITION = 1,
    QV_COLUMN_NORMAL = 2,
    QV_COLUMN_POSITION_NORMAL = 3,
    QV_COLUMN_COLOR = 8,
    QV_COLUMN_SECONDARY = 16,
    QV_COLUMN_TEXCOORD0 = 32,
    QV_COLUMN_TEXCOORD1 = 64,
    QV_COLUMN_TEXCOORD01 = 96,
    QV_COLUMN_BLEND2 = 1025,           // position, slot A, slot B, weight of A
    QV_COLUMN_BLEND2_NORMAL = 1027,    // position, normal, slot A, slot B, weight of A
    QV_COLUMN_BLEND4 = 4097,           // position, four {slot, weight}
    QV_COLUMN_BLEND4_NORMAL = 4099,    // position, normal, four {slot, weight}
    QV_COLUMN_BLENDED_MASK = 0x3E00,   // any bit in column 0: blended vertices
};

// Immediate-form index tuples (one uint16_t per used column, column 0 first).
// Strips (QV_TUPLE_STRIPS_CW / _CCW):
struct QvTupleStrips {
    uint32_t word0;
    int32_t tupleSize;
    int32_t stripCount;
    uint32_t lengths;   // address word: uint16_t vertices per strip
    uint32_t tuples;    // address word
};
// Triangles or quads (QV_TUPLE_TRIANGLES / _QUADS):
struct QvTupleFaces {
    uint32_t word0;
    int32_t tupleSize;
    int32_t faceCount;
    uint32_t tuples;    // address word: 3 or 4 tuples per face
};
// Triangles then quads (QV_TUPLE_TRIANGLES_QUADS):
struct QvTupleMixed {
    uint32_t word0;
    int32_t tupleSize;
    int32_t triangleCount;
    uint32_t triangles;  // address word
    int32_t quadCount;
    uint32_t quads;      // address word
};
static_assert(sizeof(QvTupleStrips) == 20 && sizeof(QvTupleFaces) == 16 &&
              sizeof(QvTupleMixed) == 24);
// Any tuple list: the primitive-list entry's kind says which member holds.
union QvTupleList {
    struct {
        uint32_t word0;
        int32_t tupleSize;
    } head;
    QvTupleStrips strips;
    QvTupleFaces faces;
    QvTupleMixed mixed;
};
static_assert(sizeof(QvTupleList) == 24);

// Mesh group, 20 bytes.
struct QvMeshGroup {
    uint32_t flags;       // bits 0..2 pass bits; QV_GROUP_RIGID / QV_GROUP_SKINNED
    int32_t meshCount;
    uint32_t meshes;      // address word: QvMesh[meshCount]
    int32_t wordCount;
    uint32_t words;       // address word: uint32_t[wordCount], kept with the group
};
static_assert(sizeof(QvMeshGroup) == 20);

enum : uint32_t {
    QV_GROUP_PASS_MASK = 0x7,
    QV_GROUP_RIGID = 0x100,
    QV_GROUP_SKINNED = 0x200,
};

// Mesh, 48 bytes.
struct QvMesh {
    uint32_t words0[4];     // not read by drawing
    int32_t node;           // node index (visibility word)
    int32_t matrixSlot;     // rigid groups
    int32_t material;
    int32_t vertexBuffer;
    int32_t primList;
    uint32_t words9[3];     // not read by drawing
};
static_assert(sizeof(QvMesh) == 48);

// Typed views of the address words.
inline QvListEntry* qvObjectMaterials(const QvObject* m) {
    return PlAddrWordGet<QvListEntry>(&m->materials);
}
inline QvListEntry* qvObjectVertexBuffers(const QvObject* m) {
    return PlAddrWordGet<QvListEntry>(&m->vertexBuffers);
}
inline QvListEntry* qvObjectPrimLists(const QvObject* m) {
    return PlAddrWordGet<QvListEntry>(&m->primLists);
}
inline QvNodeRecord* qvObjectNodes(const QvObject* m) {
    return PlAddrWordGet<QvNodeRecord>(&m->nodes);
}
inline QvMeshGroup* qvObjectMeshGroups(const QvObject* m) {
    return PlAddrWordGet<QvMeshGroup>(&m->meshGroups);
}
template <class T>
T* qvEntryRecord(const QvListEntry* e) {
    return PlAddrWordGet<T>(&e->record);
}
inline QvVertexAttrib* qvVertexBufferAttribs(const QvVertexBuffer* vb) {
    return PlAddrWordGet<QvVertexAttrib>(&vb->attribs);
}
inline uint8_t* qvVertexBufferData(const QvVertexBuffer* vb) {
    return PlAddrWordGet<uint8_t>(&vb->data);
}
inline uint16_t* qvVertexBufferPalette(const QvVertexBuffer* vb) {
    return PlAddrWordGet<uint16_t>(&vb->palette);
}
inline uint8_t* qvVertexAttribData(const QvVertexAttrib* a) {
    return PlAddrWordGet<uint8_t>(&a->data);
}
inline int32_t* qvPrimListCounts(const QvPrimList* p) {
    return PlAddrWordGet<int32_t>(&p->counts);
}
// The start word of primitive i (an address word into the index data).
inline const uint32_t* qvPrimListStartWord(const QvPrimList* p, int32_t i) {
    return PlAddrWordGet<const uint32_t>(&p->starts) + i;
}
inline uint8_t* qvPrimListIndices(const QvPrimList* p) {
    return PlAddrWordGet<uint8_t>(&p->indices);
}
inline QvMesh* qvMeshGroupMeshes(const QvMeshGroup* g) {
    return PlAddrWordGet<QvMesh>(&g->meshes);
}
