// qvMorphVertices: the base copied into the working buffers, then the
// weighted target differences added.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "graphics/lib/model/qv_vertex_decode.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/morph/qv_morph_attribs.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// Rebuilds the working model's vertex arrays from the base and blends the weighted morph targets
// into them. For each pair of vertex buffers, qvMorphVertices maps the working buffer if it lives
// in GL, copies the base with CopyBase, adds each target with AddTarget, and lets Renormalise
// restore unit lengths. The order matters, because the adders accumulate onto the copied base. All
// three steps find their output through FindDest, so they agree on which arrays may be written.
bool IsFrameKind(uint32_t kind) {
    return kind == QV_ATTR_POSITION || kind == QV_ATTR_NORMAL || kind == QV_ATTR_TANGENT ||
           kind == QV_ATTR_BINORMAL;
}

// A destination array of the working buffer.
struct Dest {
    // Null means there is no destination, and callers then skip the attribute.
    uint8_t* data = nullptr;
    const QvVertexAttrib* attrib = nullptr;
};

// The working array of `kind` that can take the base attribute's values:
// float triples for positions and vectors, else the base's own type and
// component count. Arrays that are the base's own are never written.
Dest FindDest(const QvVertexBuffer* work, const uint8_t* mapped, const QvVertexAttrib* base) {
    const QvVertexAttrib* attribs = qvVertexBufferAttribs(work);
    for (int32_t k = 0; attribs != nullptr && k < work->attribCount; ++k) {
        const QvVertexAttrib* a = &attribs[k];
        // The first array of the kind decides: if it does not fit, the search ends without a
        // destination.
        if (a->kind != base->kind) continue;
        // The adders and qvNormalizeArray write frame vectors as packed triples, hence the step of
        // exactly 12. Other kinds may have any stride, as their adder and the copy step by it.
        const bool fits = IsFrameKind(a->kind)
                              ? a->type == QV_GL_FLOAT && a->components == 3 && qvMorphAttribStep(a) == 12
                              : a->type == base->type && a->components == base->components;
        // In a mapped buffer, a->data is a byte offset from the start of the mapping; otherwise
        // the attribute leads to client memory.
        uint8_t* data = mapped != nullptr ? const_cast<uint8_t*>(mapped) + a->data
                                          : qvVertexAttribData(a);
        // Writing to an array shared with the base would morph the base itself, and the next call
        // would start from the already morphed values.
        if (!fits || data == nullptr || data == qvVertexAttribData(base)) return {};
        return {data, a};
    }
    return {};
}

// Step 2: one base attribute copied (decoded) into its destination.
void CopyBase(const Dest& d, const QvVertexAttrib* a, int32_t n, bool mapped) {
    const uint8_t* src = qvVertexAttribData(a);
    if (src == nullptr) return;
    auto* out = reinterpret_cast<float*>(d.data);
    switch (a->kind) {
        case QV_ATTR_POSITION:
            if (a->type == QV_GL_SHORT) {
                qvDecodePositionsShort4(out, reinterpret_cast<const int16_t*>(src), n, a->stride);
            } else {
                qvDecodeFloat3(out, reinterpret_cast<const float*>(src), n, a->stride);
            }
            return;
        case QV_ATTR_NORMAL:
        case QV_ATTR_TANGENT:
        case QV_ATTR_BINORMAL:
            if (a->type == QV_GL_SHORT) {
                qvDecodeNormalsShort(out, reinterpret_cast<const int16_t*>(src), n, a->stride);
            } else if (a->type == QV_GL_FLOAT) {
                qvDecodeFloat3(out, reinterpret_cast<const float*>(src), n, a->stride);
            } else {
                qvDecodeNormalsByte(out, reinterpret_cast<const int8_t*>(src), n, a->stride);
            }
            return;
        case QV_ATTR_WEIGHTS:
        case QV_ATTR_BONES:
            // In client memory, weights and bones stay as they are. No target changes them either,
            // since qvMorphMaskBit gives 0 for both.
            if (!mapped) return;
            break;
        default:
            break;
    }
    // Source and destination may have different strides. Only the element's own bytes are copied,
    // so interleaved neighbours stay untouched.
    const int32_t srcStep = qvMorphAttribStep(a), dstStep = qvMorphAttribStep(d.attrib);
    const size_t element = size_t(a->components) * qvSkinTypeSize(a->type);
    for (int32_t v = 0; v < n; ++v) {
        std::memcpy(d.data + size_t(v) * size_t(dstStep), src + size_t(v) * size_t(srcStep), element);
    }
}

// Step 3: one target attribute added into its destination.
void AddTarget(const QvVertexBuffer* work, const uint8_t* mapped, const QvVertexBuffer* base,
               const QvVertexAttrib* t, float w, uint32_t mask) {
    const uint32_t kind = t->kind & ~QV_MORPH_DELTA;
    // A kind without a mask bit yields 0 here and is skipped under any mask.
    if (!(mask & qvMorphMaskBit(kind))) return;
    const QvVertexAttrib* b = qvMorphFindAttrib(base, kind);
    if (b == nullptr) return;
    const Dest d = FindDest(work, mapped, b);
    if (d.data == nullptr) return;
    // The base's vertex count drives the loop, so the target data must cover that many vertices;
    // qvMorphTargetSetCheck tests for this.
    const int32_t n = base->vertexCount;
    auto* out = reinterpret_cast<float*>(d.data);
    switch (kind) {
        case QV_ATTR_POSITION: qvMorphAddPositions(out, b, t, n, w); break;
        case QV_ATTR_NORMAL:
        case QV_ATTR_TANGENT:
        case QV_ATTR_BINORMAL: qvMorphAddVectors(out, b, t, n, w); break;
        default: qvMorphAddComponents(d.data, qvMorphAttribStep(d.attrib), b, t, n, w); break;
    }
}

void Renormalise(const QvVertexBuffer* work, const uint8_t* mapped, const QvVertexBuffer* base,
                 uint32_t mask) {
    struct Rule {
        uint32_t bits, kind;
    };
    constexpr Rule kRules[] = {
        {QV_MORPH_NORMAL | QV_MORPH_RENORMALIZE_NORMALS, QV_ATTR_NORMAL},
        {QV_MORPH_TANGENT | QV_MORPH_RENORMALIZE_TANGENTS, QV_ATTR_TANGENT},
        {QV_MORPH_BINORMAL | QV_MORPH_RENORMALIZE_BINORMALS, QV_ATTR_BINORMAL},
    };
    for (const Rule& r : kRules) {
        // Both bits of a rule must be set: a vector is renormalised only if it is also being
        // morphed. The working buffer's flags must contain the attribute kind as well.
        if ((mask & r.bits) != r.bits || !(work->flags & r.kind)) continue;
        const QvVertexAttrib* b = qvMorphFindAttrib(base, r.kind);
        if (b == nullptr) continue;
        const Dest d = FindDest(work, mapped, b);
        if (d.data != nullptr) qvNormalizeArray(reinterpret_cast<float*>(d.data), base->vertexCount);
    }
}

}  // namespace

// Zero marks a kind that is not morphed. The target set check relies on it too and skips the data
// of such kinds, so a kind added here also becomes subject to that check.
uint32_t qvMorphMaskBit(uint32_t kind) {
    switch (kind) {
        case QV_ATTR_POSITION: return QV_MORPH_POSITION;
        case QV_ATTR_NORMAL: return QV_MORPH_NORMAL;
        case QV_ATTR_TANGENT: return QV_MORPH_TANGENT;
        case QV_ATTR_BINORMAL: return QV_MORPH_BINORMAL;
        case QV_ATTR_COLOR: return QV_MORPH_COLOR;
        case QV_ATTR_SECONDARY: return QV_MORPH_SECONDARY;
        case QV_ATTR_TEXCOORD0: return QV_MORPH_TEXCOORD0;
        // The texture coordinate bits follow one another, so set 3 uses the first bit shifted left
        // by 3.
        case QV_ATTR_TEXCOORD1: return QV_MORPH_TEXCOORD0 << 1;
        case QV_ATTR_TEXCOORD2: return QV_MORPH_TEXCOORD0 << 2;
        case QV_ATTR_TEXCOORD3: return QV_MORPH_TEXCOORD0 << 3;
        default: return 0;
    }
}

void qvMorphVertices(QvObject* work, const QvObject* base, const QvMorphTargetSet* set,
                     const float* weights, uint32_t mask) {
    const QvListEntry* baseEntries = qvObjectVertexBuffers(base);
    const QvListEntry* workEntries = qvObjectVertexBuffers(work);
    if (baseEntries == nullptr || workEntries == nullptr) return;
    // Only buffers present in both models are paired, by index.
    const int32_t count = base->vertexBufferCount < work->vertexBufferCount
                              ? base->vertexBufferCount
                              : work->vertexBufferCount;
    // Without a target set the base is still copied, so the working model returns to its unmorphed
    // state. With one, weights must hold a value for each target.
    const QvMorphTargetRef* targets = set != nullptr ? qvMorphTargets(set) : nullptr;
    const int32_t targetCount = targets != nullptr ? set->count : 0;
    for (int32_t i = 0; i < count; ++i) {
        const QvListEntry& be = baseEntries[i];
        const QvListEntry& we = workEntries[i];
        // The base must be in client memory, as it is read through pointers; the working buffer
        // may be in GL, where it gets mapped below.
        if (!(be.flags & QV_VB_ENTRY_ARRAYS) || (be.flags & QV_VB_ENTRY_IN_GL) ||
            !(we.flags & QV_VB_ENTRY_ARRAYS)) {
            continue;
        }
        const auto* bvb = qvEntryRecord<const QvVertexBuffer>(&be);
        const auto* wvb = qvEntryRecord<const QvVertexBuffer>(&we);
        // The base's vertex count bounds the writes into the working arrays, so differing counts
        // would run past an array or leave part of it stale.
        if (bvb == nullptr || wvb == nullptr || wvb->vertexCount != bvb->vertexCount) continue;
        const bool inGl = (we.flags & QV_VB_ENTRY_IN_GL) != 0;
        const uint8_t* mapped = nullptr;
        if (inGl) {
            // Mapped for reading as well as writing, because the adders read back the sums so far.
            mapped = qvSkinMapBuffer(GL_ARRAY_BUFFER, wvb->glBuffer, GL_READ_WRITE);
            // Nothing is mapped at this point, so leaving is fine. Any later exit from this pass
            // of the loop would have to unmap the buffer first.
            if (mapped == nullptr) continue;
        }
        const QvVertexAttrib* attribs = qvVertexBufferAttribs(bvb);
        // All base attributes are copied, whatever the mask, before the first target is added.
        // This makes each call start afresh instead of building on the previous result.
        for (int32_t k = 0; attribs != nullptr && k < bvb->attribCount; ++k) {
            const Dest d = FindDest(wvb, mapped, &attribs[k]);
            if (d.data != nullptr) CopyBase(d, &attribs[k], bvb->vertexCount, inGl);
        }
        for (int32_t j = 0; j < targetCount; ++j) {
            // Each target adds its own weighted difference from the base, so the weights need not
            // sum to 1. With a float base value of 10, targets of 14 at 0.5 and 6 at 0.25 give 10
            // + 2 - 1 = 11.
            if (weights[j] == 0.0f) continue;
            const QvListEntry* table = qvMorphTargetTable(&targets[j]);
            // The table runs parallel to the base's vertex buffers, so the same i selects this
            // buffer's target data.
            if (table == nullptr || !(table[i].flags & QV_MORPH_ENTRY_DATA)) continue;
            const auto* tb = qvEntryRecord<const QvMorphTargetBuffer>(&table[i]);
            const QvVertexAttrib* ta = tb != nullptr ? PlAddrWordGet<const QvVertexAttrib>(&tb->attribs) : nullptr;
            for (int32_t k = 0; ta != nullptr && k < tb->attribCount; ++k) {
                AddTarget(wvb, mapped, bvb, &ta[k], weights[j], mask);
            }
        }
        // Done once after all targets, since normalising between them would change the proportions
        // of the blend.
        Renormalise(wvb, mapped, bvb, mask);
        if (inGl) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, wvb->glBuffer);
    }
}
