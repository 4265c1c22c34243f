// Morph blending: a working copy of a base model (made by
// qvModelCopyInstance) gets the base vertex data plus the weighted
// differences of morph targets, rebuilt every frame.
//
// Morph data are file records used in place (address words, 0 = none):
// the target set {count, targets}, per target {word (not read), table}, the
// table one list entry per vertex buffer of the base model; an entry with
// QV_MORPH_ENTRY_DATA refers to a QvMorphTargetBuffer whose attribute
// records (the QvVertexAttrib layout) give the target data: float triples
// for positions, normals, tangents and binormals; tightly packed values of
// the base attribute's type and component count for the others. Bit 31 of
// an attribute's kind word selects the delta form.
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/core/address_word.h"
#include "graphics/lib/model/qv_object.h"

struct QvMorphTargetSet {
    int32_t count;
    uint32_t targets;  // address word: QvMorphTargetRef[count]
};
struct QvMorphTargetRef {
    uint32_t word;   // not read
    uint32_t table;  // address word: QvListEntry[base vertex-buffer count]
};
// The vertex-buffer head layout, of which the target reads the first words.
struct QvMorphTargetBuffer {
    uint32_t kinds;  // attribute kinds the target changes in this buffer
    int32_t vertexCount;  // not read: the base buffer's count holds
    int32_t attribCount;
    uint32_t attribs;  // address word: QvVertexAttrib[attribCount]
};
static_assert(sizeof(QvMorphTargetSet) == 8 && sizeof(QvMorphTargetRef) == 8 &&
              sizeof(QvMorphTargetBuffer) == 16);

enum : uint32_t {
    QV_MORPH_ENTRY_DATA = 0x2,  // table entry flag: data for this vertex buffer
    QV_MORPH_DELTA = 0x80000000,  // attribute kind bit: difference to the base
};

// Attribute mask of qvMorphVertices.
enum : uint32_t {
    QV_MORPH_POSITION = 0x1,
    QV_MORPH_NORMAL = 0x2,
    QV_MORPH_TANGENT = 0x4,
    QV_MORPH_BINORMAL = 0x8,
    QV_MORPH_COLOR = 0x10,
    QV_MORPH_SECONDARY = 0x20,
    QV_MORPH_TEXCOORD0 = 0x40,  // 0x80, 0x100, 0x200: units 1..3
    QV_MORPH_ALL = 0x3FF,
    QV_MORPH_RENORMALIZE_NORMALS = 0x400,
    QV_MORPH_RENORMALIZE_TANGENTS = 0x800,
    QV_MORPH_RENORMALIZE_BINORMALS = 0x1000,
};

// The mask bit of an attribute kind (0 for kinds that are not blended).
uint32_t qvMorphMaskBit(uint32_t kind);

// Bytes before `end` that the data of one morph target set may use.
struct QvDataSpan {
    const void* begin;
    const void* end;
};

// Checks a target set against the base model and the data it came with:
// every table, record, attribute record and target array inside the span,
// every array as long as the base buffer's vertices need. 1, or 0 with a
// message naming `who`.
int qvMorphTargetSetCheck(const QvMorphTargetSet* set, const QvObject* base, QvDataSpan data,
                          const char* who);

// Rebuilds the working model's vertex data from the base (packed positions
// and vectors decoded to floats) plus, for every target with a non-zero
// weight (one weight per target, in order), its weighted difference, for the
// attributes the mask enables; then renormalises as the mask asks.
// Destination arrays that are the base's own arrays (shared with the model)
// are left alone, as are buffers whose base data lives in GL. The set must
// have passed qvMorphTargetSetCheck for this base.
void qvMorphVertices(QvObject* work, const QvObject* base, const QvMorphTargetSet* set,
                     const float* weights, uint32_t mask);

// The adders: dst += w * t (delta form) or w * (t - base) (absolute form),
// over count vertices of the base attribute's data.
void qvMorphAddPositions(float* dst, const QvVertexAttrib* base, const QvVertexAttrib* target,
                         int32_t count, float weight);
void qvMorphAddVectors(float* dst, const QvVertexAttrib* base, const QvVertexAttrib* target,
                       int32_t count, float weight);
// Colours, secondary colours and texture coordinates by the base type; dst
// steps dstStep bytes per vertex. Signed types wrap, unsigned bytes clamp,
// unsigned types always take the absolute form.
void qvMorphAddComponents(uint8_t* dst, int32_t dstStep, const QvVertexAttrib* base,
                          const QvVertexAttrib* target, int32_t count, float weight);
// Scales every float triple by the reciprocal square root of its squared length.
void qvNormalizeArray(float* vectors, int32_t count);

inline const QvMorphTargetRef* qvMorphTargets(const QvMorphTargetSet* set) {
    return PlAddrWordGet<const QvMorphTargetRef>(&set->targets);
}
inline const QvListEntry* qvMorphTargetTable(const QvMorphTargetRef* ref) {
    return PlAddrWordGet<const QvListEntry>(&ref->table);
}
