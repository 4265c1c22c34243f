/*
 * Builds, refreshes and releases skinned copies of a model's vertex buffers, described by one
 * caller-supplied block. Build is meant to run twice with the same arguments: a null block yields
 * the byte count, then a block of that size receives the instance, entry list, node table and one
 * output per skinned buffer. Update skins the source arrays into those outputs, passing over
 * buffers whose meshes are hidden, and Release gives back the GL buffers. The instance points at
 * the model and into its own block, so the model must outlive it and the block must not move.
 */
#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/skin/qv_skin.h"
#include "graphics/lib/skin/qv_skin_blend.h"
#include "graphics/lib/skin/qv_skin_kernels.h"

namespace {

// Keeps bits 0 and 3 to 11 of the source flags; bits 1 and 2 and those from 12 up do not reach the
// output head.
constexpr uint32_t kHeadFlagMask = 0xFF9;
constexpr uint32_t kFrameBits = QV_ATTR_NORMAL | QV_ATTR_TANGENT | QV_ATTR_BINORMAL;
constexpr uint32_t kVectorKinds[3] = {QV_ATTR_NORMAL, QV_ATTR_TANGENT, QV_ATTR_BINORMAL};

// Rounds n up to a multiple of a, which must be a power of two for the mask to work: Align(13, 4)
// is 16 & ~3 = 16.
uint32_t Align(uint32_t n, uint32_t a) { return (n + a - 1) & ~(a - 1); }

// These four kinds come out as three floats, 12 bytes a vertex, whatever type the source stores,
// because the kernels write floats.
bool IsFrameKind(uint32_t kind) {
    return kind == QV_ATTR_POSITION || kind == QV_ATTR_NORMAL || kind == QV_ATTR_TANGENT ||
           kind == QV_ATTR_BINORMAL;
}

// The entry flags are tested before the record is read as a vertex buffer. Either weights or bones
// is enough to count as skinned.
bool IsSkinned(const QvListEntry* e) {
    if (!(e->flags & 0xFFFF) || !(e->flags & QV_VB_ENTRY_ARRAYS)) return false;
    const QvVertexBuffer* vb = qvEntryRecord<QvVertexBuffer>(e);
    return (vb->flags & (QV_ATTR_WEIGHTS | QV_ATTR_BONES)) != 0;
}

// Lays out (with a non-null head, writes) the output of one skinned vertex
// buffer at `at`; returns the bytes it takes in the block.
class OutputWriter {
public:
    OutputWriter(const QvListEntry* srcEntry, bool glOutput)
        : src_(qvEntryRecord<QvVertexBuffer>(srcEntry)),
          srcInGl_((srcEntry->flags & QV_VB_ENTRY_IN_GL) != 0),
          glOutput_(glOutput) {}

    // With a null `at` this returns after the size sums and touches neither the entry nor OpenGL,
    // so sizing and writing share one calculation. Weights and bones are left out because the
    // output is already blended.
    uint32_t Write(uint8_t* at, QvListEntry* entry) {
        const QvVertexAttrib* srcAttribs = qvVertexBufferAttribs(src_);
        const bool constFrame = (src_->flags & QV_VB_CONSTANT_FRAME) != 0;
        int32_t count = 0;
        uint32_t present = 0;
        for (int32_t i = 0; i < src_->attribCount; ++i) {
            const uint32_t kind = srcAttribs[i].kind;
            if (kind == QV_ATTR_WEIGHTS || kind == QV_ATTR_BONES) continue;
            ++count;
            present |= kind;
        }
        // A constant-frame source gets an array for each of normal, tangent and binormal that it
        // lacks. With position and normal present, tangent and binormal are added and count goes
        // from 2 to 4.
        const uint32_t appended = constFrame ? kFrameBits & ~present : 0;
        for (uint32_t kind : kVectorKinds) count += (appended & kind) != 0;

        const uint32_t headBytes = sizeof(QvVertexBuffer) + uint32_t(count) * sizeof(QvVertexAttrib);
        uint32_t dataBytes = 0;
        const int32_t n = src_->vertexCount;
        // Padding keeps each array's offset a multiple of 4: 5 vertices of 3 bytes take 15,
        // rounded to 16. The sums below must match the offset steps in the writing part, or arrays
        // would overlap or pass the end.
        auto arrayBytes = [&](uint32_t element) { return Align(element * uint32_t(n), 4); };
        for (int32_t i = 0; i < src_->attribCount; ++i) {
            const QvVertexAttrib& a = srcAttribs[i];
            if (a.kind == QV_ATTR_WEIGHTS || a.kind == QV_ATTR_BONES) continue;
            dataBytes += arrayBytes(IsFrameKind(a.kind) ? 12 : a.components * qvSkinTypeSize(a.type));
        }
        for (uint32_t kind : kVectorKinds) {
            if (appended & kind) dataBytes += arrayBytes(12);
        }
        // A GL output has just its head and attribute records in the block; its vertex data lives
        // in the buffer object.
        const uint32_t blockBytes = headBytes + (glOutput_ ? 0 : dataBytes);
        if (at == nullptr) return blockBytes;

        auto* head = reinterpret_cast<QvVertexBuffer*>(at);
        auto* attribs = reinterpret_cast<QvVertexAttrib*>(at + sizeof(QvVertexBuffer));
        std::memset(at, 0, headBytes);
        head->flags = (src_->flags & kHeadFlagMask) | (constFrame ? kFrameBits : 0);
        head->vertexCount = n;
        head->attribCount = count;
        PlAddrWordSet(&head->attribs, attribs);
        head->dataSize = dataBytes;
        entry->flags = QV_VB_ENTRY_ARRAYS;
        PlAddrWordSet(&entry->record, head);

        const uint8_t* srcMapped = nullptr;
        if (srcInGl_) srcMapped = qvSkinMapBuffer(GL_ARRAY_BUFFER, src_->glBuffer, GL_READ_ONLY);
        uint8_t* data = at + headBytes;
        GLuint name = 0;
        if (glOutput_) {
            // Stays null when an entry point is missing or the mapping fails. The head and
            // attributes are then still written, but no vertex bytes.
            data = nullptr;
            if (qvgl::glGenBuffers != nullptr && qvgl::glBufferData != nullptr &&
                qvgl::glBindBuffer != nullptr) {
                qvgl::glGenBuffers(1, &name);
                qvgl::glBindBuffer(GL_ARRAY_BUFFER, name);
                qvgl::glBufferData(GL_ARRAY_BUFFER, dataBytes, nullptr, GL_STATIC_DRAW);
                data = qvSkinMapBuffer(GL_ARRAY_BUFFER, name, GL_WRITE_ONLY);
            }
            head->glBuffer = name;
            entry->flags |= QV_VB_ENTRY_IN_GL;
        } else {
            PlAddrWordSet(&head->data, data);
        }
        // A GL source that could not be mapped leaves the copied arrays unfilled, while their
        // place in the layout stays the same.
        const bool canRead = !srcInGl_ || srcMapped != nullptr;
        uint32_t offset = 0;
        int32_t k = 0;
        // Fills the next attribute record and returns where its bytes go, or null without writable
        // memory. The data field is a byte offset for GL outputs and an address otherwise. It
        // reads offset by reference, so the caller advances offset after the call, not before.
        auto add = [&](uint32_t kind, int32_t comps, uint32_t type, int32_t stride) {
            QvVertexAttrib& o = attribs[k++];
            o.kind = kind;
            o.components = comps;
            o.type = type;
            o.stride = stride;
            if (glOutput_) {
                o.data = offset;
            } else {
                PlAddrWordSet(&o.data, data + offset);
            }
            return data != nullptr ? data + offset : nullptr;
        };
        for (int32_t i = 0; i < src_->attribCount; ++i) {
            const QvVertexAttrib& a = srcAttribs[i];
            if (a.kind == QV_ATTR_WEIGHTS || a.kind == QV_ATTR_BONES) continue;
            if (IsFrameKind(a.kind)) {
                // Zeros stand here until qvSkinInstanceUpdate writes the skinned values.
                if (uint8_t* d = add(a.kind, 3, QV_GL_FLOAT, 12)) std::memset(d, 0, 12 * size_t(n));
                offset += arrayBytes(12);
                continue;
            }
            // Copied arrays are packed: a source stride is kept only when it is
            // the element size.
            const uint32_t element = a.components * qvSkinTypeSize(a.type);
            // A stride of 0 stays 0, and the copy then steps by the element size. With stride 32
            // and 8-byte elements, reads advance by 32 and writes by 8.
            uint8_t* d = add(a.kind, a.components, a.type, a.stride != 0 ? int32_t(element) : 0);
            if (d != nullptr && canRead) {
                const uint8_t* s = qvSkinAttribData(&a, srcMapped);
                const uint32_t step = a.stride != 0 ? uint32_t(a.stride) : element;
                for (int32_t v = 0; v < n; ++v) std::memcpy(d + v * element, s + v * step, element);
            }
            offset += arrayBytes(element);
        }
        for (uint32_t kind : kVectorKinds) {
            if (!(appended & kind)) continue;
            if (uint8_t* d = add(kind, 3, QV_GL_FLOAT, 12)) std::memset(d, 0, 12 * size_t(n));
            offset += arrayBytes(12);
        }
        if (glOutput_ && data != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, name);
        if (srcMapped != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, src_->glBuffer);
        // Unbinds the array buffer, so later pointer calls do not take client addresses as offsets
        // into it.
        if (qvgl::glBindBuffer != nullptr && (glOutput_ || srcInGl_)) {
            qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        return blockBytes;
    }

private:
    const QvVertexBuffer* src_;
    bool srcInGl_;
    bool glOutput_;
};

template <class F>
void ForEachMesh(const QvObject* model, F f) {
    const QvMeshGroup* groups = qvObjectMeshGroups(model);
    for (int32_t g = 0; g < model->meshGroupCount; ++g) {
        const QvMesh* meshes = qvMeshGroupMeshes(&groups[g]);
        for (int32_t i = 0; i < groups[g].meshCount; ++i) f(meshes[i]);
    }
}

// Bit 0 set means hidden; the other bits are ignored.
bool Hidden(const uint32_t* visibility, int32_t node) { return (visibility[node] & 1) != 0; }

}  // namespace

// The block holds the instance, then the entries from a multiple of 8, the node table at 4 bytes
// per buffer, and the outputs in buffer order. With 3 buffers the table takes 12 bytes and the
// first output starts right behind it.
uint32_t qvSkinInstanceBuild(void* block, const QvObject* model, uint32_t buildFlags) {
    const int32_t vbCount = model->vertexBufferCount;
    uint8_t* base = static_cast<uint8_t*>(block);
    const uint32_t entriesAt = Align(sizeof(QvSkinInstance), 8);
    const uint32_t tableAt = entriesAt + uint32_t(vbCount) * sizeof(QvListEntry);
    uint32_t total = tableAt + uint32_t(vbCount) * 4;
    auto* entries = base != nullptr ? reinterpret_cast<QvListEntry*>(base + entriesAt) : nullptr;
    auto* table = base != nullptr ? reinterpret_cast<int32_t*>(base + tableAt) : nullptr;

    if (table != nullptr) {
        // -1 marks a buffer that no mesh uses; Update skips it when given a visibility array.
        for (int32_t i = 0; i < vbCount; ++i) table[i] = -1;
        if (model->revision >= QV_OBJECT_REVISION_ONE_NODE_BUFFERS) {
            // If several meshes share a buffer, the last one visited sets its node, so this relies
            // on them all naming the same node.
            ForEachMesh(model, [&](const QvMesh& m) { table[m.vertexBuffer] = m.node; });
        }
    }
    const QvListEntry* srcEntries = qvObjectVertexBuffers(model);
    const bool glOutputs = (buildFlags & QV_SKIN_GL_OUTPUTS) != 0;
    for (int32_t i = 0; i < vbCount; ++i) {
        if (!IsSkinned(&srcEntries[i])) {
            // The zeroed entry keeps its index aligned with the model's list, and Update and
            // Release pass over it because its flags are clear.
            if (entries != nullptr) entries[i] = QvListEntry{0, 0};
            continue;
        }
        OutputWriter w(&srcEntries[i], glOutputs);
        total += w.Write(base != nullptr ? base + total : nullptr,
                         entries != nullptr ? &entries[i] : nullptr);
    }
    if (base != nullptr) {
        auto* inst = reinterpret_cast<QvSkinInstance*>(base);
        inst->buildFlags = buildFlags;
        inst->model = model;
        inst->totalBytes = total;
        inst->entries = entries;
        inst->nodeTable = table;
    }
    return total;
}

// A null visibility array skins every output. A skipped buffer keeps the vertices of its last
// update.
void qvSkinInstanceUpdate(QvSkinInstance* instance, const QvMatrix* matrices,
                          const uint32_t* visibility) {
    const QvObject* model = instance->model;
    const int32_t vbCount = model->vertexBufferCount;
    int32_t* table = instance->nodeTable;
    const bool oneNodeBuffers = model->revision >= QV_OBJECT_REVISION_ONE_NODE_BUFFERS;
    if (visibility != nullptr && !oneNodeBuffers) {
        // Without the one-node guarantee the table is rebuilt on each call as a used mark: one
        // visible mesh is enough to have the buffer skinned, even if its other meshes are hidden.
        for (int32_t i = 0; i < vbCount; ++i) table[i] = 0;
        ForEachMesh(model, [&](const QvMesh& m) {
            if (!Hidden(visibility, m.node)) table[m.vertexBuffer] = 1;
        });
    }
    const QvListEntry* srcEntries = qvObjectVertexBuffers(model);
    for (int32_t i = 0; i < vbCount; ++i) {
        const QvListEntry* entry = &instance->entries[i];
        if (!(entry->flags & QV_VB_ENTRY_ARRAYS)) continue;
        if (visibility != nullptr) {
            // The table means a node index in the first case and a 0 or 1 mark in the second. The
            // negative test must come first, as -1 would index before the visibility array.
            if (oneNodeBuffers ? table[i] < 0 || Hidden(visibility, table[i]) : table[i] == 0) {
                continue;
            }
        }
        const QvVertexBuffer* src = qvEntryRecord<QvVertexBuffer>(&srcEntries[i]);
        const QvVertexBuffer* dst = qvEntryRecord<QvVertexBuffer>(entry);
        const uint8_t* srcMapped = nullptr;
        uint8_t* dstMapped = nullptr;
        const bool srcInGl = (srcEntries[i].flags & QV_VB_ENTRY_IN_GL) != 0;
        const bool dstInGl = (entry->flags & QV_VB_ENTRY_IN_GL) != 0;
        if (srcInGl) srcMapped = qvSkinMapBuffer(GL_ARRAY_BUFFER, src->glBuffer, GL_READ_ONLY);
        if (dstInGl) dstMapped = qvSkinMapBuffer(GL_ARRAY_BUFFER, dst->glBuffer, GL_READ_WRITE);
        // Either mapping may fail; the buffer is then left unskinned for this call, and whichever
        // side did map is still unmapped below.
        if ((!srcInGl || srcMapped != nullptr) && (!dstInGl || dstMapped != nullptr)) {
            QvSkinSource source;
            qvSkinSourceFind(&source, src, srcMapped);
            QvSkinOutput out;
            const QvVertexAttrib* attribs = qvVertexBufferAttribs(dst);
            for (int32_t k = 0; k < dst->attribCount; ++k) {
                auto* d = reinterpret_cast<float*>(
                    const_cast<uint8_t*>(qvSkinAttribData(&attribs[k], dstMapped)));
                switch (attribs[k].kind) {
                    case QV_ATTR_POSITION: out.position = d; break;
                    case QV_ATTR_NORMAL: out.vectors[0] = d; break;
                    case QV_ATTR_TANGENT: out.vectors[1] = d; break;
                    case QV_ATTR_BINORMAL: out.vectors[2] = d; break;
                    default: break;
                }
            }
            if (source.position.data != nullptr && source.boneCount > 0 &&
                out.position != nullptr) {
                QvSkinPalette palette;
                // Both bits must be set for the last palette argument to be true; one alone gives
                // false.
                const uint32_t negate = QV_VB_CONSTANT_FRAME | QV_VB_NEGATIVE_TANGENT;
                qvSkinPaletteBuild(&palette, src, matrices, (src->flags & negate) == negate);
                qvSkinPickKernel(&source, &out)(&source, &palette, &out);
            }
        }
        // Unmapping waits until the kernel has run, because source and out point into the mapped
        // memory.
        if (dstMapped != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, dst->glBuffer);
        if (srcMapped != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, src->glBuffer);
        if ((srcInGl || dstInGl) && qvgl::glBindBuffer != nullptr) {
            qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
}

// Frees the GL buffers but not the block. It reads the buffer count from the model, so call it
// while the model still exists and the context that owns the buffers is current.
void qvSkinInstanceRelease(QvSkinInstance* instance) {
    if (qvgl::glBindBuffer == nullptr || qvgl::glBufferData == nullptr ||
        qvgl::glDeleteBuffers == nullptr) {
        return;
    }
    for (int32_t i = 0; i < instance->model->vertexBufferCount; ++i) {
        QvListEntry* entry = &instance->entries[i];
        if (!(entry->flags & QV_VB_ENTRY_IN_GL)) continue;
        auto* head = qvEntryRecord<QvVertexBuffer>(entry);
        if (head->glBuffer == 0) continue;
        GLuint name = head->glBuffer;
        qvgl::glBindBuffer(GL_ARRAY_BUFFER, name);
        qvgl::glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        qvgl::glDeleteBuffers(1, &name);
        // With the name cleared, a second call skips this buffer.
        head->glBuffer = 0;
    }
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
}
