// Vertex-buffer part of a copy: entries, then per entry its record and data
// (plain copies), or its record with the data uploaded (GL copies).
#include <cstring>

#include "graphics/lib/copy/qv_copy_parts.h"
#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// Byte offsets of the address words inside QvVertexBuffer, which CopyRecord relinks; they must
// follow the record's layout.
constexpr uint16_t kBufferWords[] = {12, 20, 28};
// One elements word for each of the four columns, 16 bytes apart.
constexpr uint16_t kTableWords[] = {12, 28, 44, 60};

// Head and attribute records; attribute data words refer to the source's
// data (or keep their offsets when the source is in GL).
QvVertexBuffer* Head(QvCopyBlock& b, QvListEntry* entry, const QvVertexBuffer* vb, bool inGl) {
    auto* head = reinterpret_cast<QvVertexBuffer*>(
        b.CopyRecord(vb, sizeof *vb, kBufferWords, qvWordCount(kBufferWords)));
    const QvVertexAttrib* srcAttribs = qvVertexBufferAttribs(vb);
    const int32_t count = srcAttribs != nullptr ? vb->attribCount : 0;
    auto* attribs = b.TakeRecords<QvVertexAttrib>(count);
    // Both takes above come before this return, so a pass that writes nothing still counts the
    // head and its attributes.
    if (head == nullptr) return nullptr;
    b.Link(&entry->record, head);
    b.Link(&head->attribs, count > 0 ? attribs : nullptr);
    // A pass that failed on the way hands out no more records.
    for (int32_t k = 0; attribs != nullptr && k < count; ++k) {
        attribs[k] = srcAttribs[k];
        if (!inGl) b.Relink(&attribs[k].data, &srcAttribs[k].data);
    }
    return head;
}

// Every attribute array one after another; data words point at the copies.
void Arrays(QvCopyBlock& b, QvVertexBuffer* head, const QvVertexBuffer* vb) {
    const QvVertexAttrib* src = qvVertexBufferAttribs(vb);
    QvVertexAttrib* dst = head != nullptr ? qvVertexBufferAttribs(head) : nullptr;
    uint8_t* first = nullptr;
    uint64_t total = 0;
    for (int32_t k = 0; src != nullptr && k < vb->attribCount; ++k) {
        const uint8_t* data = qvVertexAttribData(&src[k]);
        // An attribute without data counts as 0 bytes, and its word in the copy becomes null
        // below.
        const uint64_t bytes = data != nullptr ? qvAttribExtent(&src[k], vb->vertexCount) : 0;
        uint8_t* copy = b.CopyBytes(data, bytes);
        // An empty array in front does no harm: it gets the cursor position without moving it,
        // which is where the next array starts.
        if (first == nullptr) first = copy;
        // Rounds as Take does, so dataSize covers the padding between arrays: an 18-byte array
        // adds 20.
        total += (bytes + 3) & ~uint64_t(3);
        if (dst != nullptr) b.Link(&dst[k].data, bytes > 0 ? copy : nullptr);
    }
    if (head != nullptr) {
        b.Link(&head->data, total > 0 ? first : nullptr);
        head->dataSize = uint32_t(total);
    }
}

// The data block of dataSize bytes, with every attribute rebased onto it.
void OneBlock(QvCopyBlock& b, QvVertexBuffer* head, const QvVertexBuffer* vb) {
    const uint8_t* data = qvVertexBufferData(vb);
    // The size comes from the source alone and the bytes are taken before head is tested, so both
    // passes move the cursor equally.
    uint8_t* copy = data != nullptr ? b.CopyBytes(data, vb->dataSize) : nullptr;
    if (head == nullptr) return;
    b.Link(&head->data, copy);
    const QvVertexAttrib* src = qvVertexBufferAttribs(vb);
    QvVertexAttrib* dst = qvVertexBufferAttribs(head);
    for (int32_t k = 0; dst != nullptr && k < head->attribCount; ++k) {
        const uint8_t* at = qvVertexAttribData(&src[k]);
        // Each attribute keeps its distance from the start of the block, so interleaved data and
        // its strides stay valid: one 12 bytes into the source data ends up 12 bytes into the
        // copy. This needs attribute data that lies inside the source block.
        b.Link(&dst[k].data, at != nullptr && copy != nullptr ? copy + (at - data) : nullptr);
    }
}

void Palette(QvCopyBlock& b, QvVertexBuffer* head, const QvVertexBuffer* vb) {
    const uint16_t* palette = qvVertexBufferPalette(vb);
    if (palette == nullptr || vb->paletteLength <= 0) return;
    // Entries are 16-bit, so a palette of 5 takes 10 bytes and moves the cursor by 12.
    uint8_t* copy = b.CopyBytes(palette, uint64_t(vb->paletteLength) * 2);
    if (head != nullptr) b.Link(&head->palette, copy);
}

// A new GL buffer with the source buffer's data; offsets stay.
void DuplicateGl(QvCopyBlock& b, QvVertexBuffer* head, const QvVertexBuffer* vb) {
    // The data goes to GL and takes no room in the block, so there is nothing to count. Writing
    // also guarantees a non-null head, because a failed take earlier in the pass would have turned
    // it off.
    if (!b.Writing()) return;
    head->glBuffer = qvGlBufferDuplicate(vb->glBuffer, vb->dataSize);
    b.OwnBuffer(head->glBuffer);
}

void Table(QvCopyBlock& b, QvListEntry* entry, const QvVertexTable* table) {
    // The copied column words refer to the source's elements at first; the loop below replaces
    // each one with null or with the copied elements.
    auto* copy = reinterpret_cast<QvVertexTable*>(
        b.CopyRecord(table, sizeof *table, kTableWords, qvWordCount(kTableWords)));
    if (copy != nullptr) b.Link(&entry->record, copy);
    for (int c = 0; c < 4; ++c) {
        const QvVertexColumn& col = table->columns[c];
        const void* elements = PlAddrWordTarget(&col.elements);
        // Unused columns are not read, nor copied.
        if (elements == nullptr || col.kind == 0 || col.elementSize <= 0 || col.count <= 0) {
            if (copy != nullptr) copy->columns[c].elements = 0;
            continue;
        }
        uint8_t* data = b.CopyBytes(elements, uint64_t(col.elementSize) * uint64_t(col.count));
        if (copy != nullptr) b.Link(&copy->columns[c].elements, data);
    }
}

void PlainEntry(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src) {
    // The arrays bit is tested first, so an entry that also has a table bit is copied as a vertex
    // buffer.
    if (src->flags & QV_VB_ENTRY_ARRAYS) {
        const auto* vb = qvEntryRecord<const QvVertexBuffer>(src);
        const bool inGl = (src->flags & QV_VB_ENTRY_IN_GL) != 0;
        QvVertexBuffer* head = Head(b, entry, vb, inGl);
        if (inGl) {
            DuplicateGl(b, head, vb);
        } else {
            // The source is not in GL here, so the copied record must not carry a buffer name
            // over.
            if (head != nullptr) head->glBuffer = 0;
            Arrays(b, head, vb);
        }
        Palette(b, head, vb);
    } else if (src->flags & QV_VB_ENTRY_TABLE_MASK) {
        Table(b, entry, qvEntryRecord<const QvVertexTable>(src));
    }
}

void GlEntry(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src, uint32_t copyFlags) {
    if (!(src->flags & QV_VB_ENTRY_ARRAYS)) {
        // Tables have no GL form: the entry stays in the list with no flags, and no record is
        // copied for it.
        if (entry != nullptr) entry->flags = 0;
        return;
    }
    const auto* vb = qvEntryRecord<const QvVertexBuffer>(src);
    const bool inGl = (src->flags & QV_VB_ENTRY_IN_GL) != 0;
    QvVertexBuffer* head = Head(b, entry, vb, inGl);
    if (inGl) {
        // Already in GL: the copy gets a buffer of its own.
        DuplicateGl(b, head, vb);
    } else if (!(copyFlags & QV_COPY_KEEP_SKINNED) || !qvVertexBufferSkinned(vb)) {
        // Head linked the attributes to the source's data, so the upload can work from the copied
        // record and no array bytes go into the block. The size pass therefore has nothing to add
        // here.
        if (b.Writing()) {
            head->glBuffer = 0;
            // The buffer is owned and the entry marked as in GL only after the upload succeeds.
            if (qvVertexBufferUploadTo(head, copyFlags)) {
                b.OwnBuffer(head->glBuffer);
                entry->flags |= QV_VB_ENTRY_IN_GL;
            }
        }
    } else {
        // Skinned buffers that the flags ask to keep stay in ordinary memory, either with one
        // array per attribute or as the source's single block.
        if (head != nullptr) head->glBuffer = 0;
        if (copyFlags & QV_COPY_SPLIT_ARRAYS) {
            Arrays(b, head, vb);
        } else {
            OneBlock(b, head, vb);
        }
    }
    Palette(b, head, vb);
}

}  // namespace

// The last vertex adds just its element, not a whole stride: 10 vertices of three 4-byte
// components at stride 32 span 9 * 32 + 12 = 300 bytes. A stride of 0 or less means tightly
// packed, which gives 120. No vertices give 0.
uint64_t qvAttribExtent(const QvVertexAttrib* a, int32_t vertexCount) {
    const uint64_t element = uint64_t(a->components > 0 ? a->components : 0) * qvSkinTypeSize(a->type);
    const uint64_t step = a->stride > 0 ? uint64_t(a->stride) : element;
    return vertexCount > 0 ? (uint64_t(vertexCount) - 1) * step + element : 0;
}

void qvCopyVertexBuffers(QvCopyBlock& b, const QvObject* model, QvObject* out, QvCopyForm form,
                         uint32_t copyFlags) {
    // The callback also runs in the size pass, so the helpers write to an entry only once they
    // know there is something to write to.
    qvCopyEntryList(b, qvObjectVertexBuffers(model), model->vertexBufferCount,
                    out != nullptr ? &out->vertexBuffers : nullptr, true,
                    [&](QvListEntry* entry, const QvListEntry* src) {
                        if (form == QvCopyForm::kPlain) {
                            PlainEntry(b, entry, src);
                        } else {
                            GlEntry(b, entry, src, copyFlags);
                        }
                    });
}
