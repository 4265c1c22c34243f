// Model copies and GL buffers: a model copied into one block, with its
// vertex and index data kept in the block (plain copy) or moved into GL
// buffer objects (GL copy), and the uploads and releases of GL buffers in
// place.
//
// Block layout: the 88-byte header, the material entries and their records,
// the vertex-buffer entries and their records and data, the primitive-list
// entries and their records and data, the node records, the mesh groups with
// their meshes and words. Byte arrays are rounded up to 4 bytes.
//
// Every copy function answers the bytes it used (with a null block only
// counting them; the block must then be at least that big). A copy whose
// address words cannot reach their targets (more than 2 GiB away) fails with
// a message and answers 0: its GL buffers are deleted again and the bytes it
// wrote are cleared. Uploads and GL copies need the GL context's thread.
#pragma once

#include <cstdint>

#include "graphics/lib/model/qv_object.h"

// Copy flags.
enum : uint32_t {
    QV_COPY_KEEP_SKINNED = 0x1,  // skinned vertex buffers stay in client memory
    QV_COPY_SPLIT_ARRAYS = 0x2,  // attribute arrays handled one by one
};

// Bytes of a plain copy.
uint32_t qvModelWorkSize(const QvObject* model);
// Plain copy: header flags |= 0x80; all data in the block.
uint32_t qvModelCopy(void* block, const QvObject* model);
// GL copy: header flags |= 0x1000080; array-form vertex buffers and
// primitive lists go to GL buffers (skinned buffers stay in the block with
// QV_COPY_KEEP_SKINNED); entries of other forms are left empty. A model with
// QV_OBJECT_CLIENT_ONLY is copied with qvModelCopy.
uint32_t qvModelCopyToGL(void* block, const QvObject* model, uint32_t copyFlags);

// Uploads the array-form vertex buffers and primitive lists in place
// (entries not yet in GL only) and sets QV_OBJECT_GL_BUFFERS. Nothing for a
// model with QV_OBJECT_CLIENT_ONLY.
void qvModelPrepareGL(QvObject* model, uint32_t copyFlags);
// Deletes the GL buffers of entries flagged as in GL; the flags stay.
void qvModelReleaseGL(QvObject* model);

// One record each; nothing when the record already has a GL buffer. After
// the upload the attribute data words (start words) hold byte offsets into
// the buffer. The vertex buffer's GL buffer is left bound.
void qvVertexBufferUpload(QvVertexBuffer* vb, uint32_t copyFlags);
void qvPrimListUpload(QvPrimList* list);
