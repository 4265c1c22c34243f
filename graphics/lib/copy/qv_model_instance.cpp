// Instance copies for morphing.
#include "graphics/lib/copy/qv_model_instance.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "framework/core/debug.h"
#include "graphics/lib/copy/qv_copy_parts.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// The index is the request bit, so the order must stay that of the low ten copy flags: entry 6,
// for example, answers bit 6, texture coordinate 0.
constexpr uint32_t kRequestKinds[10] = {QV_ATTR_POSITION,  QV_ATTR_NORMAL,    QV_ATTR_TANGENT,
                                        QV_ATTR_BINORMAL,  QV_ATTR_COLOR,     QV_ATTR_SECONDARY,
                                        QV_ATTR_TEXCOORD0, QV_ATTR_TEXCOORD1, QV_ATTR_TEXCOORD2,
                                        QV_ATTR_TEXCOORD3};

// Attributes of these kinds are stored as three floats, 12 bytes, in a private buffer; the others
// keep their own format.
bool IsFrameKind(uint32_t kind) {
    return kind == QV_ATTR_POSITION || kind == QV_ATTR_NORMAL || kind == QV_ATTR_TANGENT ||
           kind == QV_ATTR_BINORMAL;
}

// A stride of 0 means tightly packed elements: two floats give a step of 8 bytes.
uint64_t Step(const QvVertexAttrib* a) {
    return a->stride > 0 ? uint64_t(a->stride) : uint64_t(a->components) * qvSkinTypeSize(a->type);
}

// Kinds of buffer i that the targets write and the flags request.
uint32_t MorphedKinds(const QvMorphTargetSet* set, const QvVertexBuffer* vb, int32_t i,
                      uint32_t requested) {
    const QvMorphTargetRef* targets = set != nullptr ? qvMorphTargets(set) : nullptr;
    uint32_t kinds = 0;
    for (int32_t j = 0; targets != nullptr && j < set->count; ++j) {
        const QvListEntry* table = qvMorphTargetTable(&targets[j]);
        // A target's table is indexed by vertex buffer without a bounds test here. Instance runs
        // qvMorphTargetSetCheck before any table is read.
        if (table == nullptr || !(table[i].flags & QV_MORPH_ENTRY_DATA)) continue;
        const auto* tb = qvEntryRecord<const QvMorphTargetBuffer>(&table[i]);
        // A kind counts when the buffer has it, the flags request it and at least one target
        // writes it. If a target writes positions and normals but only positions are requested,
        // the normals stay shared.
        kinds |= vb->flags & requested & tb->kinds;
    }
    return kinds & QV_ATTR_ARRAY_MASK;
}

// A private head and attribute records for a morphed buffer, with its
// storage in one GL buffer or, for the morphed attributes only, in the block.
void PrivateBuffer(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src, uint32_t morphed,
                   bool gl) {
    const auto* vb = qvEntryRecord<const QvVertexBuffer>(src);
    auto* head = b.TakeRecords<QvVertexBuffer>(1);
    const QvVertexAttrib* srcAttribs = qvVertexBufferAttribs(vb);
    const int32_t count = srcAttribs != nullptr ? vb->attribCount : 0;
    auto* attribs = b.TakeRecords<QvVertexAttrib>(count);
    if (head != nullptr) {
        *head = *vb;
        // The name copied from the model is dropped, so the instance never owns the model's
        // buffer.
        head->glBuffer = 0;
        b.Link(&entry->record, head);
        b.Link(&head->attribs, count > 0 ? attribs : nullptr);
        // The palette is not duplicated; the private head goes on referring to the model's.
        b.Relink(&head->palette, &vb->palette);
        head->data = 0;
        entry->flags = gl ? QV_VB_ENTRY_ARRAYS | QV_VB_ENTRY_IN_GL : src->flags;
    }
    const uint64_t n = vb->vertexCount > 0 ? uint64_t(vb->vertexCount) : 0;
    uint64_t offset = 0;
    uint8_t* first = nullptr;
    for (int32_t k = 0; k < count; ++k) {
        const QvVertexAttrib& s = srcAttribs[k];
        QvVertexAttrib* d = attribs != nullptr ? &attribs[k] : nullptr;
        if (d != nullptr) *d = s;
        const bool frame = IsFrameKind(s.kind);
        // A GL buffer holds every attribute anew, so all frame kinds change to floats there. In
        // the block only the morphed ones may change, because the others still read the model's
        // data in its own format.
        if (frame && (gl || (morphed & s.kind)) && d != nullptr) {
            d->components = 3;
            d->type = QV_GL_FLOAT;
            d->stride = 12;
        }
        // Uses the source's step, not the converted record. Ten normals take 120 bytes, and ten
        // 3-byte colours take 30, rounded up to 32.
        const uint64_t bytes = ((frame ? 12 : Step(&s)) * n + 3) & ~uint64_t(3);
        if (gl) {
            // In GL the attribute word is an offset and no block bytes are taken, so the size pass
            // counts only the records.
            if (d != nullptr) d->data = uint32_t(offset);
            offset += bytes;
        } else if (morphed & s.kind) {
            uint8_t* storage = b.Take(bytes);
            // The morphed storage starts as zeros; the source's values are not copied into it
            // here.
            if (storage != nullptr) std::memset(storage, 0, bytes);
            if (first == nullptr) first = storage;
            offset += bytes;
            if (d != nullptr) b.Link(&d->data, storage);
        } else if (d != nullptr) {
            // An attribute that is not morphed goes on reading the model's vertex data, one reason
            // the model has to outlive the instance.
            b.Relink(&d->data, &s.data);
        }
    }
    if (head == nullptr) return;
    head->dataSize = uint32_t(offset);
    if (!gl) {
        // The data word refers to the first morphed array, and dataSize is the sum of the morphed
        // arrays alone.
        b.Link(&head->data, first);
        return;
    }
    if (!b.Writing() || qvgl::glGenBuffers == nullptr || qvgl::glBindBuffer == nullptr ||
        qvgl::glBufferData == nullptr) {
        return;
    }
    qvgl::glGenBuffers(1, &head->glBuffer);
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, head->glBuffer);
    // Only allocates: the contents are undefined until something writes them. The buffer is left
    // bound to GL_ARRAY_BUFFER.
    qvgl::glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(offset), nullptr, GL_STATIC_DRAW);
    b.OwnBuffer(head->glBuffer);
}

uint32_t Instance(void* dst, const QvObject* model, const QvMorphTargetSet* set, uint32_t flags,
                  QvDataSpan morphData) {
    if (set != nullptr && !qvMorphTargetSetCheck(set, model, morphData, "qvModelCopyInstance")) {
        return 0;
    }
    QvCopyBlock b(dst);
    // The header's words still refer to the model's parts. Each part copied below relinks its own
    // word, and the rest stay shared.
    QvObject* out = qvCopyHeader(b, model);
    if (out != nullptr) out->flags |= QV_OBJECT_INSTANCE;
    if (flags & QV_INSTANCE_PRIVATE_PARTS) {
        if (out != nullptr) out->flags |= QV_OBJECT_COPY;
        qvCopyMaterials(b, model, out);
        qvCopyNodes(b, model, out);
        qvCopyMeshGroups(b, model, out);
    }
    const bool gl = (flags & QV_INSTANCE_GL) != 0;
    if (gl) {
        if (out != nullptr) out->flags |= QV_OBJECT_GL_BUFFERS;
        // Asking for GL copies the primitive lists even without QV_INSTANCE_PRIVATE_PARTS.
        qvCopyPrimLists(b, model, out, QvCopyForm::kGl);
    } else if (flags & QV_INSTANCE_PRIVATE_PARTS) {
        qvCopyPrimLists(b, model, out, QvCopyForm::kPlain);
    }

    const QvListEntry* src = qvObjectVertexBuffers(model);
    const int32_t count = src != nullptr ? model->vertexBufferCount : 0;
    // The entry array is private in each instance, so single entries can be redirected without
    // touching the model's array.
    auto* entries = b.TakeRecords<QvListEntry>(count);
    if (out != nullptr) b.Link(&out->vertexBuffers, count > 0 ? entries : nullptr);
    const uint32_t requested = qvInstanceRequestedKinds(flags);
    for (int32_t i = 0; i < count; ++i) {
        QvListEntry* entry = entries != nullptr ? &entries[i] : nullptr;
        const auto* vb = qvEntryRecord<const QvVertexBuffer>(&src[i]);
        const uint32_t morphed = (src[i].flags & QV_VB_ENTRY_ARRAYS) && vb != nullptr
                                     ? MorphedKinds(set, vb, i, requested)
                                     : 0;
        if (morphed == 0) {
            if (entry != nullptr) {
                entry->flags = src[i].flags;
                // The record is shared with the model here, including its data and any GL buffer.
                b.Relink(&entry->record, &src[i].record);
            }
            continue;
        }
        // The attribute words of a buffer in GL are offsets, so the unmorphed ones could not be
        // relinked as addresses. The loop goes on after the failure, so every such buffer is
        // reported before the result becomes 0.
        if ((src[i].flags & QV_VB_ENTRY_IN_GL) && !gl) {
            PlErrorPrintf("qvModelCopyInstance: vertex buffer %d of the model is in GL", int(i));
            b.Fail();
            continue;
        }
        PrivateBuffer(b, entry, &src[i], morphed, gl);
    }
    return b.Result();
}

}  // namespace

uint32_t qvInstanceRequestedKinds(uint32_t flags) {
    uint32_t kinds = 0;
    // Bits above the low ten are ignored, so the other copy flags can stay in the value. Flags of
    // 0x41 give position and texture coordinate 0.
    for (int bit = 0; bit < 10; ++bit) {
        if (flags & (1u << bit)) kinds |= kRequestKinds[bit];
    }
    return kinds;
}

uint32_t qvModelCopyInstance(void* dst, const QvObject* model, const QvMorphTargetSet* set,
                             uint32_t flags, QvDataSpan morphData) {
    return Instance(dst, model, set, flags, morphData);
}

uint32_t qvModelCopyInstanceSize(const QvObject* model, const QvMorphTargetSet* set,
                                 uint32_t flags, QvDataSpan morphData) {
    // The size holds only for the same set and flags, since they decide which buffers become
    // private.
    return Instance(nullptr, model, set, flags, morphData);
}
