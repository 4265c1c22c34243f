// Primitive-list part of a copy: entries, then per entry its record, counts,
// starts and indices (plain copies; GL copies upload the indices), or the
// tuple list with its tuples.
#include <cstring>

#include "graphics/lib/copy/qv_copy_parts.h"
#include "graphics/lib/copy/qv_model_copy.h"

namespace {

// Byte offsets of the address words in each record type, given to CopyRecord with the record.
// Tuples uses the strip, face and mixed offsets again as plain numbers, so a change of record
// layout has to reach both places.
constexpr uint16_t kListWords[] = {4, 12, 24};
constexpr uint16_t kStripWords[] = {12, 16};
constexpr uint16_t kFaceWords[] = {12};
constexpr uint16_t kMixedWords[] = {12, 20};

// Negative counts become 0 before widening; otherwise a count of -1 would turn into an enormous
// unsigned loop bound or byte size.
uint64_t Count(int32_t n) { return n > 0 ? uint64_t(n) : 0; }

// Head, counts and starts; start words refer to the source's indices (or
// keep their offsets when the source is in GL).
QvPrimList* Head(QvCopyBlock& b, QvListEntry* entry, const QvPrimList* list, bool inGl) {
    // The takes below run in the size pass too, where head is null. They come before the null test
    // so that both passes count the same bytes: with 5 primitives, 20 for the counts and 20 for
    // the starts.
    auto* head = reinterpret_cast<QvPrimList*>(
        b.CopyRecord(list, sizeof *list, kListWords, qvWordCount(kListWords)));
    const int32_t* counts = qvPrimListCounts(list);
    const uint32_t* starts = PlAddrWordGet<const uint32_t>(&list->starts);
    const uint64_t n = Count(list->primCount);
    uint8_t* countCopy = counts != nullptr ? b.CopyBytes(counts, n * 4) : nullptr;
    // Space is only taken here, not filled, because the start words cannot always be copied as raw
    // bits; the loop below sets them one by one.
    auto* startCopy = starts != nullptr ? reinterpret_cast<uint32_t*>(b.Take(n * 4)) : nullptr;
    if (head == nullptr) return nullptr;
    b.Link(&entry->record, head);
    b.Link(&head->counts, countCopy);
    b.Link(&head->starts, startCopy);
    for (uint64_t i = 0; startCopy != nullptr && i < n; ++i) {
        if (inGl) {
            // For a source in GL a start is a byte offset into the index buffer, which is equally
            // right for a duplicate of that buffer. Relinking it would treat the offset as an
            // address.
            startCopy[i] = starts[i];
        } else {
            // The start still refers to the source's indices after this. Indices or the GL upload
            // turns it into its final form, so one of them has to follow.
            b.Relink(&startCopy[i], &starts[i]);
        }
    }
    return head;
}

// Uses no block bytes, so the size pass, which has no head, can leave at once. The new buffer is
// handed to the block so that a failing copy can delete it again.
void DuplicateGl(QvCopyBlock& b, QvPrimList* head, const QvPrimList* list) {
    if (!b.Writing()) return;
    head->glBuffer = qvGlBufferDuplicate(list->glBuffer, list->indexBytes);
    b.OwnBuffer(head->glBuffer);
}

// Indices after the starts, every start rebased onto the copy.
void Indices(QvCopyBlock& b, QvPrimList* head, const QvPrimList* list) {
    // Runs after Head and relies on the start words it left, which refer to the source's indices.
    const uint8_t* indices = qvPrimListIndices(list);
    uint8_t* copy = indices != nullptr ? b.CopyBytes(indices, list->indexBytes) : nullptr;
    if (head == nullptr) return;
    // The record was copied with the source's buffer name in it. The copy must not keep a name
    // that belongs to the source.
    head->glBuffer = 0;
    b.Link(&head->indices, copy);
    auto* starts = PlAddrWordGet<uint32_t>(&head->starts);
    for (uint64_t i = 0; starts != nullptr && i < Count(head->primCount); ++i) {
        const auto* at = static_cast<const uint8_t*>(PlAddrWordTarget(&starts[i]));
        // The old target is read before the same word is overwritten. A start 12 bytes into the
        // source's indices ends up 12 bytes into the copy; a null start stays null.
        b.Link(&starts[i], at != nullptr && copy != nullptr ? copy + (at - indices) : nullptr);
    }
}

// A copied tuple record and its arrays of 16-bit tuples.
void Tuples(QvCopyBlock& b, QvListEntry* entry, uint32_t kind, const uint8_t* record) {
    // Only the kinds the model check knows have a checked record; an entry
    // of any other flags is not drawn and its record is not read.
    if (kind != QV_TUPLE_STRIPS_CW && kind != QV_TUPLE_STRIPS_CCW && kind != QV_TUPLE_TRIANGLES &&
        kind != QV_TUPLE_QUADS && kind != QV_TUPLE_TRIANGLES_QUADS) {
        // The copied entry keeps its flags, but its record word stays 0 as qvCopyEntryList set it.
        return;
    }
    const auto* head = reinterpret_cast<const QvTupleList*>(record);
    // Bytes of one tuple: a tupleSize of 3 gives 6, as the values are 16-bit.
    const uint64_t tuple = 2 * Count(head->head.tupleSize);
    // The offset finds the address word in the source record and in the copy alike. The data bytes
    // are counted even when copy is null, which keeps the size pass right; a null source array
    // takes no bytes.
    auto array = [&](uint8_t* copy, uint16_t at, uint64_t bytes) {
        const auto* word = reinterpret_cast<const uint32_t*>(record + at);
        const void* src = PlAddrWordTarget(word);
        uint8_t* data = src != nullptr ? b.CopyBytes(src, bytes) : nullptr;
        if (copy != nullptr) b.Link(reinterpret_cast<uint32_t*>(copy + at), data);
    };
    uint8_t* copy = nullptr;
    switch (kind) {
        case QV_TUPLE_STRIPS_CW:
        case QV_TUPLE_STRIPS_CCW: {
            copy = b.CopyRecord(record, sizeof(QvTupleStrips), kStripWords, qvWordCount(kStripWords));
            const QvTupleStrips& s = head->strips;
            const auto* lengths = PlAddrWordGet<const uint16_t>(&s.lengths);
            uint64_t vertices = 0;
            // The tuple array has no length of its own, so it is summed from the strip lengths.
            // Strips of 4 and 5 vertices with 6-byte tuples give 4 bytes of lengths and 54 bytes
            // of tuples.
            for (uint64_t i = 0; lengths != nullptr && i < Count(s.stripCount); ++i) vertices += lengths[i];
            array(copy, 12, 2 * Count(s.stripCount));
            array(copy, 16, tuple * vertices);
            break;
        }
        case QV_TUPLE_TRIANGLES:
        case QV_TUPLE_QUADS: {
            copy = b.CopyRecord(record, sizeof(QvTupleFaces), kFaceWords, qvWordCount(kFaceWords));
            // Ten triangles with 6-byte tuples take 6 * 3 * 10 = 180 bytes, ten quads 240.
            const uint64_t corners = kind == QV_TUPLE_TRIANGLES ? 3 : 4;
            array(copy, 12, tuple * corners * Count(head->faces.faceCount));
            break;
        }
        case QV_TUPLE_TRIANGLES_QUADS:
            copy = b.CopyRecord(record, sizeof(QvTupleMixed), kMixedWords, qvWordCount(kMixedWords));
            // Triangles and quads have separate arrays in one record. With 4-byte tuples, 2
            // triangles take 24 bytes and 3 quads take 48.
            array(copy, 12, tuple * 3 * Count(head->mixed.triangleCount));
            array(copy, 20, tuple * 4 * Count(head->mixed.quadCount));
            break;
        default:
            return;
    }
    if (copy != nullptr) b.Link(&entry->record, copy);
}

// A plain copy does not pull GL data back into memory: a list whose indices are in GL gets a
// duplicate buffer, and only lists in client memory get their indices in the block.
void PrimListPlainEntry(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src) {
    if (src->flags & QV_PRIM_ENTRY_ARRAYS) {
        const auto* list = qvEntryRecord<const QvPrimList>(src);
        const bool inGl = (src->flags & QV_PRIM_ENTRY_IN_GL) != 0;
        QvPrimList* head = Head(b, entry, list, inGl);
        if (inGl) {
            DuplicateGl(b, head, list);
        } else {
            Indices(b, head, list);
        }
    } else {
        Tuples(b, entry, src->flags, qvEntryRecord<const uint8_t>(src));
    }
}

void GlEntry(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src) {
    if (!(src->flags & QV_PRIM_ENTRY_ARRAYS)) {
        // Tuple records are not taken into a GL copy, so the flags are cleared too; a kept kind
        // would announce a record that is not there.
        if (entry != nullptr) entry->flags = 0;
        return;
    }
    const auto* list = qvEntryRecord<const QvPrimList>(src);
    const bool inGl = (src->flags & QV_PRIM_ENTRY_IN_GL) != 0;
    // Only the record, counts and starts use block bytes in a GL copy. The indices go straight
    // from the source to GL, which is why the size pass can stop after this call.
    QvPrimList* head = Head(b, entry, list, inGl);
    if (!b.Writing()) return;
    if (inGl) {
        DuplicateGl(b, head, list);
    } else {
        // Must be cleared before the upload, which answers true at once for a nonzero name. The
        // block would then own, and on failure delete, a buffer of the source.
        head->glBuffer = 0;
        if (qvPrimListUploadTo(head)) b.OwnBuffer(head->glBuffer);
    }
    // An upload that failed leaves the name at 0 and adds no flag here, so the starts of such a
    // list still refer to the source's indices in client memory.
    if (head->glBuffer != 0) entry->flags |= QV_PRIM_ENTRY_IN_GL;
}

}  // namespace

void qvCopyPrimLists(QvCopyBlock& b, const QvObject* model, QvObject* out, QvCopyForm form) {
    // Flags are kept because they tell array lists from the tuple kinds and client data from GL
    // data. The same callback serves the size pass, with a null entry.
    qvCopyEntryList(b, qvObjectPrimLists(model), model->primListCount,
                    out != nullptr ? &out->primLists : nullptr, true,
                    [&](QvListEntry* entry, const QvListEntry* src) {
                        if (form == QvCopyForm::kPlain) {
                            PrimListPlainEntry(b, entry, src);
                        } else {
                            GlEntry(b, entry, src);
                        }
                    });
}
