// GL buffers made, filled and deleted in place.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "graphics/lib/copy/qv_copy_parts.h"
#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// The entry points are pointers that may be null. They are tested as one set so that an upload or
// duplication never starts and then finds it cannot map, unmap or delete.
bool HaveBuffers() {
    return qvgl::glGenBuffers != nullptr && qvgl::glBindBuffer != nullptr &&
           qvgl::glBufferData != nullptr && qvgl::glMapBuffer != nullptr &&
           qvgl::glUnmapBuffer != nullptr && qvgl::glDeleteBuffers != nullptr;
}

// The name is cleared even when it could not be deleted, so a second release of the same record
// does nothing.
void Delete(uint32_t* name) {
    if (*name != 0 && qvgl::glDeleteBuffers != nullptr) qvgl::glDeleteBuffers(1, name);
    *name = 0;
}

// Rounds up to a multiple of 4: 30 becomes 32, and 32 stays 32.
uint32_t Round4(uint64_t n) { return uint32_t((n + 3) & ~uint64_t(3)); }

// The byte offset of what *word refers to from base.
uint32_t OffsetFrom(const uint32_t* word, const void* base) {
    const auto* at = static_cast<const uint8_t*>(PlAddrWordTarget(word));
    return at != nullptr && base != nullptr ? uint32_t(at - static_cast<const uint8_t*>(base)) : 0;
}

}  // namespace

// Leaves no buffer bound to GL_ARRAY_BUFFER, so a caller that depends on a binding has to bind
// again afterwards.
uint32_t qvGlBufferDuplicate(uint32_t source, uint32_t bytes) {
    if (!HaveBuffers() || source == 0) return 0;
    GLuint name = 0;
    qvgl::glGenBuffers(1, &name);
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, name);
    // The data store has to exist before the buffer can be mapped.
    qvgl::glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    uint8_t* to = qvSkinMapBuffer(GL_ARRAY_BUFFER, name, GL_WRITE_ONLY);
    // In GL a mapping belongs to the buffer object and not to the binding point, so both buffers
    // can be mapped at once through the same target.
    const uint8_t* from = qvSkinMapBuffer(GL_ARRAY_BUFFER, source, GL_READ_ONLY);
    if (to != nullptr && from != nullptr) std::memcpy(to, from, bytes);
    if (from != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, source);
    if (to != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, name);
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
    return name;
}

bool qvVertexBufferUploadTo(QvVertexBuffer* vb, uint32_t copyFlags) {
    // The attribute words of an uploaded buffer are already offsets. Going on would read them as
    // addresses and spoil them.
    if (vb->glBuffer != 0) return true;
    if (!HaveBuffers()) return false;
    QvVertexAttrib* attribs = qvVertexBufferAttribs(vb);
    const int32_t count = attribs != nullptr ? vb->attribCount : 0;
    GLuint name = 0;
    qvgl::glGenBuffers(1, &name);
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, name);
    if (copyFlags & QV_COPY_SPLIT_ARRAYS) {
        // The buffer holds the arrays one after another, so it is sized by
        // them rather than by the data block.
        uint64_t total = 0;
        // Ten elements of 12 bytes packed at stride 12 span 120 bytes; ten of 3 bytes at stride 3
        // span 30 and take 32. The total is 152 and the second array starts at 120.
        for (int32_t k = 0; k < count; ++k) total += Round4(qvAttribExtent(&attribs[k], vb->vertexCount));
        qvgl::glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total), nullptr, GL_STATIC_DRAW);
        auto* mapped = static_cast<uint8_t*>(qvgl::glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
        // A null mapping matters only when there are bytes to write. On this path the attribute
        // words have not been touched yet, so the record still describes its client data.
        if (mapped == nullptr && total > 0) {
            qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
            qvgl::glDeleteBuffers(1, &name);
            return false;
        }
        uint32_t offset = 0;
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* data = qvVertexAttribData(&attribs[k]);
            // An attribute without data gets the current offset and does not advance it. The total
            // counted its extent all the same, so the offsets stay within the buffer.
            const uint64_t bytes = data != nullptr ? qvAttribExtent(&attribs[k], vb->vertexCount) : 0;
            if (bytes > 0) std::memcpy(mapped + offset, data, bytes);
            // Overwrites the address that data was read from, so it has to come after the copy.
            attribs[k].data = offset;
            offset += Round4(bytes);
        }
        if (mapped != nullptr) qvgl::glUnmapBuffer(GL_ARRAY_BUFFER);
        vb->dataSize = uint32_t(total);
    } else {
        // The whole data block goes up as it is, with any interleaving kept. An attribute that
        // began 24 bytes into the block gets offset 24.
        const uint8_t* data = qvVertexBufferData(vb);
        qvgl::glBufferData(GL_ARRAY_BUFFER, vb->dataSize, data, GL_STATIC_DRAW);
        for (int32_t k = 0; k < count; ++k) attribs[k].data = OffsetFrom(&attribs[k].data, data);
    }
    // Stored only once the offsets are in place, since a nonzero name is what marks the words as
    // offsets.
    vb->glBuffer = name;
    return true;
}

void qvVertexBufferUpload(QvVertexBuffer* vb, uint32_t copyFlags) {
    qvVertexBufferUploadTo(vb, copyFlags);
}

bool qvPrimListUploadTo(QvPrimList* list) {
    // As with vertex buffers, a nonzero name means the starts are offsets already. The caller sets
    // the entry's flag from the answer.
    if (list->glBuffer != 0) return true;
    if (!HaveBuffers()) return false;
    GLuint name = 0;
    qvgl::glGenBuffers(1, &name);
    qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    const uint8_t* indices = qvPrimListIndices(list);
    qvgl::glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->indexBytes, indices, GL_STATIC_DRAW);
    // Client-array draws elsewhere take their indices from memory.
    qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    auto* starts = PlAddrWordGet<uint32_t>(&list->starts);
    for (int32_t i = 0; starts != nullptr && i < list->primCount; ++i) {
        // A primitive that began 36 bytes into the indices gets 36. The base was read before the
        // loop and the indices word itself is left alone.
        starts[i] = OffsetFrom(&starts[i], indices);
    }
    list->glBuffer = name;
    return true;
}

void qvPrimListUpload(QvPrimList* list) { qvPrimListUploadTo(list); }

void qvModelPrepareGL(QvObject* model, uint32_t copyFlags) {
    if (model->flags & QV_OBJECT_CLIENT_ONLY) return;
    // The header flag asks for split arrays only on a model that is not itself a copy; for a copy,
    // splitting happens only when the caller's copyFlags ask for it.
    if ((model->flags & QV_OBJECT_SPLIT_ARRAYS) && !(model->flags & QV_OBJECT_COPY)) {
        copyFlags |= QV_COPY_SPLIT_ARRAYS;
    }
    QvListEntry* buffers = qvObjectVertexBuffers(model);
    for (int32_t i = 0; buffers != nullptr && i < model->vertexBufferCount; ++i) {
        QvListEntry& e = buffers[i];
        // Entries already in GL hold offsets, never read again as addresses.
        if (!(e.flags & QV_VB_ENTRY_ARRAYS) || (e.flags & QV_VB_ENTRY_IN_GL)) continue;
        // An entry whose upload failed keeps its flags, so it still reads as client data and is
        // tried again by a later call.
        if (qvVertexBufferUploadTo(qvEntryRecord<QvVertexBuffer>(&e), copyFlags)) {
            e.flags |= QV_VB_ENTRY_IN_GL;
        }
    }
    QvListEntry* lists = qvObjectPrimLists(model);
    for (int32_t i = 0; lists != nullptr && i < model->primListCount; ++i) {
        QvListEntry& e = lists[i];
        if (!(e.flags & QV_PRIM_ENTRY_ARRAYS) || (e.flags & QV_PRIM_ENTRY_IN_GL)) continue;
        if (qvPrimListUploadTo(qvEntryRecord<QvPrimList>(&e))) e.flags |= QV_PRIM_ENTRY_IN_GL;
    }
    // Set whatever the single uploads answered; the entry flags tell which parts really are in GL.
    model->flags |= QV_OBJECT_GL_BUFFERS;
}

// Calling this twice is harmless because the names become 0. It does not lead back to client
// memory: the entries stay flagged, so qvModelPrepareGL skips them afterwards.
void qvModelReleaseGL(QvObject* model) {
    QvListEntry* buffers = qvObjectVertexBuffers(model);
    for (int32_t i = 0; buffers != nullptr && i < model->vertexBufferCount; ++i) {
        if ((buffers[i].flags & QV_VB_ENTRY_IN_GL) && qvEntryRecord<void>(&buffers[i]) != nullptr) {
            Delete(&qvEntryRecord<QvVertexBuffer>(&buffers[i])->glBuffer);
        }
    }
    QvListEntry* lists = qvObjectPrimLists(model);
    for (int32_t i = 0; lists != nullptr && i < model->primListCount; ++i) {
        if ((lists[i].flags & QV_PRIM_ENTRY_IN_GL) && qvEntryRecord<void>(&lists[i]) != nullptr) {
            Delete(&qvEntryRecord<QvPrimList>(&lists[i])->glBuffer);
        }
    }
}
