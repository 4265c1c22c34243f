// The parts of a model copy, shared by the model copies, the instance
// copies and the material instances. Each writes (or in the size pass only
// counts) at the block's cursor and links the copy's header word to what it
// made.
#pragma once

#include <cstdint>

#include "graphics/lib/copy/qv_copy_block.h"
#include "graphics/lib/model/qv_object.h"

// Byte offsets of the address words of the records that copies duplicate.
inline constexpr uint16_t kQvHeaderWords[] = {20, 28, 36, 48, 60};
inline constexpr uint16_t kQvHead2Words[] = {8, 12, 24};
inline constexpr uint16_t kQvHead1Words[] = {8, 12, 16, 24};
inline constexpr uint16_t kQvTex2Words[] = {40, 44, 48, 52};
inline constexpr uint16_t kQvTex1Words[] = {12, 56, 60, 64, 68};

template <size_t N>
constexpr int qvWordCount(const uint16_t (&)[N]) {
    return int(N);
}

// How vertex buffers and primitive lists are copied.
enum class QvCopyForm {
    kPlain,  // all data in the block
    kGl,     // array forms uploaded (skinned buffers kept with QV_COPY_KEEP_SKINNED)
};

// A list part: the entry array (linked from *outWord), then each entry's
// records by entry(copy entry or null, source entry) for entries with a
// record. Copied entries start as {flags (or 0 without keepFlags), 0}.
template <class Entry>
void qvCopyEntryList(QvCopyBlock& b, const QvListEntry* src, int32_t count, uint32_t* outWord,
                     bool keepFlags, Entry entry) {
    count = src != nullptr ? count : 0;
    auto* entries = b.TakeRecords<QvListEntry>(count);
    if (outWord != nullptr) b.Link(outWord, count > 0 ? entries : nullptr);
    for (int32_t i = 0; i < count; ++i) {
        QvListEntry* e = entries != nullptr ? &entries[i] : nullptr;
        if (e != nullptr) *e = QvListEntry{keepFlags ? src[i].flags : 0, 0};
        if (PlAddrWordTarget(&src[i].record) != nullptr) entry(e, &src[i]);
    }
}

// The 88-byte header; its address words still refer to the model's parts.
QvObject* qvCopyHeader(QvCopyBlock& b, const QvObject* model);
void qvCopyMaterials(QvCopyBlock& b, const QvObject* model, QvObject* out);
void qvCopyVertexBuffers(QvCopyBlock& b, const QvObject* model, QvObject* out, QvCopyForm form,
                         uint32_t copyFlags);
void qvCopyPrimLists(QvCopyBlock& b, const QvObject* model, QvObject* out, QvCopyForm form);
void qvCopyNodes(QvCopyBlock& b, const QvObject* model, QvObject* out);
void qvCopyMeshGroups(QvCopyBlock& b, const QvObject* model, QvObject* out);

// Bytes an attribute array spans: (count - 1) strides plus one element.
uint64_t qvAttribExtent(const QvVertexAttrib* a, int32_t vertexCount);
// A new GL buffer holding the first bytes of GL buffer source (0 when
// buffer objects are missing).
uint32_t qvGlBufferDuplicate(uint32_t source, uint32_t bytes);
// qvVertexBufferUpload answering whether the data went to GL.
bool qvVertexBufferUploadTo(QvVertexBuffer* vb, uint32_t copyFlags);
bool qvPrimListUploadTo(QvPrimList* list);
// A vertex buffer is skinned when it has bone weights or indices.
inline bool qvVertexBufferSkinned(const QvVertexBuffer* vb) {
    return (vb->flags & (QV_ATTR_WEIGHTS | QV_ATTR_BONES)) != 0;
}
