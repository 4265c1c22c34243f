// Header, node and mesh-group parts of a copy.
#include "graphics/lib/copy/qv_copy_parts.h"
#include "graphics/lib/model/qv_node_record.h"

QvObject* qvCopyHeader(QvCopyBlock& b, const QvObject* model) {
    // The header's address words still refer to the source's parts after this; the part functions,
    // such as qvCopyNodes, then point them at the copies.
    return reinterpret_cast<QvObject*>(
        b.CopyRecord(model, sizeof(QvObject), kQvHeaderWords, qvWordCount(kQvHeaderWords)));
}

void qvCopyNodes(QvCopyBlock& b, const QvObject* model, QvObject* out) {
    const QvNodeRecord* nodes = qvObjectNodes(model);
    uint8_t* copy = nullptr;
    if (nodes != nullptr && model->nodeCount > 0) {
        copy = b.CopyBytes(nodes, uint64_t(model->nodeCount) * sizeof(QvNodeRecord));
    }
    // Runs even without nodes, so that the word copied with the header becomes null.
    if (out != nullptr) b.Link(&out->nodes, copy);
}

void qvCopyMeshGroups(QvCopyBlock& b, const QvObject* model, QvObject* out) {
    const QvMeshGroup* groups = qvObjectMeshGroups(model);
    const int32_t count = groups != nullptr ? model->meshGroupCount : 0;
    // The group records are taken as one array first; the meshes and words of each group follow it
    // in group order. The loop also runs when copy is null, so that those bytes are counted.
    auto* copy = b.TakeRecords<QvMeshGroup>(count);
    if (out != nullptr) b.Link(&out->meshGroups, count > 0 ? copy : nullptr);
    for (int32_t g = 0; g < count; ++g) {
        const QvMeshGroup& src = groups[g];
        QvMeshGroup* dst = copy != nullptr ? &copy[g] : nullptr;
        // The two address words copied here are replaced below, by the new arrays or by null.
        if (dst != nullptr) *dst = src;
        const QvMesh* meshes = qvMeshGroupMeshes(&src);
        const auto* words = PlAddrWordGet<const uint32_t>(&src.words);
        uint8_t* meshCopy = meshes != nullptr && src.meshCount > 0
                                ? b.CopyBytes(meshes, uint64_t(src.meshCount) * sizeof(QvMesh))
                                : nullptr;
        uint8_t* wordCopy = words != nullptr && src.wordCount > 0
                                ? b.CopyBytes(words, uint64_t(src.wordCount) * 4)
                                : nullptr;
        if (dst != nullptr) {
            b.Link(&dst->meshes, meshCopy);
            b.Link(&dst->words, wordCopy);
        }
    }
}
