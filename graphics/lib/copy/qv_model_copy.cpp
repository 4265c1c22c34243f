// Plain and GL copies of a model.
#include "graphics/lib/copy/qv_model_copy.h"

#include "graphics/lib/copy/qv_copy_parts.h"

namespace {

// One sequence serves the size pass and the writing pass, and its order fixes the block layout.
// The header comes first because the other parts are linked from its words.
uint32_t Copy(void* block, const QvObject* model, QvCopyForm form, uint32_t copyFlags) {
    QvCopyBlock b(block);
    QvObject* out = qvCopyHeader(b, model);
    qvCopyMaterials(b, model, out);
    qvCopyVertexBuffers(b, model, out, form, copyFlags);
    qvCopyPrimLists(b, model, out, form);
    qvCopyNodes(b, model, out);
    qvCopyMeshGroups(b, model, out);
    if (out != nullptr) {
        out->flags |= QV_OBJECT_COPY | (form == QvCopyForm::kGl ? uint32_t(QV_OBJECT_GL_BUFFERS) : 0u);
    }
    return b.Result();
}

}  // namespace

// Runs the copy itself without a block, so the size follows every change to the copy.
uint32_t qvModelWorkSize(const QvObject* model) { return qvModelCopy(nullptr, model); }

uint32_t qvModelCopy(void* block, const QvObject* model) {
    return Copy(block, model, QvCopyForm::kPlain, 0);
}

uint32_t qvModelCopyToGL(void* block, const QvObject* model, uint32_t copyFlags) {
    // Sizes for a GL copy come from this function with a null block and the same flags;
    // qvModelWorkSize also counts data that a GL copy keeps out of the block.
    if (model->flags & QV_OBJECT_CLIENT_ONLY) return qvModelCopy(block, model);
    if ((model->flags & QV_OBJECT_SPLIT_ARRAYS) && !(model->flags & QV_OBJECT_COPY)) {
        copyFlags |= QV_COPY_SPLIT_ARRAYS;
    }
    return Copy(block, model, QvCopyForm::kGl, copyFlags);
}
