/*
 * Blends bone matrices per vertex and writes skinned positions and vectors as packed floats.
 * qvSkinPickKernel chooses a kernel from the vectors present on both sides; the kernel goes
 * through Dispatch, or straight to Run for the general case. Run is one template whose parameters
 * settle at compile time which vectors are written, how many bones are blended and whether data
 * needs decoding. Nothing is kept between calls.
 */
#include "graphics/lib/skin/qv_skin_kernels.h"

#include <cstring>

#include "graphics/lib/model/qv_vertex_decode.h"

namespace {

// Which vectors a kernel writes.
enum class Frame { kConst, kNormal, kFull, kGeneral };

// Rows follow the order of QvSkinOutput::vectors, so index j serves both.
constexpr float kDefaultVectors[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};

// Constant-frame source: output vector j is column kFrameColumn[j] of N.
constexpr int kFrameColumn[3] = {2, 0, 1};

// Copying bytes lets p have any alignment, which interleaved vertex data may need.
inline void Load3(float out[3], const uint8_t* p) { std::memcpy(out, p, 12); }

// Bones > 0 and Float: unrolled for that bone count and float data;
// Bones == 0: any bone count and data type.
template <Frame F, int Bones, bool Float>
void Run(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out) {
    const int32_t n = Bones > 0 ? Bones : src->boneCount;
    bool write[3];
    for (int j = 0; j < 3; ++j) {
        // A null output is skipped in every mode; kNormal also ignores tangent and binormal.
        write[j] = out->vectors[j] != nullptr &&
                   (F == Frame::kFull || F == Frame::kConst || F == Frame::kGeneral ||
                    (F == Frame::kNormal && j == 0));
    }
    const bool anyVector = write[0] || write[1] || write[2];
    for (int32_t v = 0; v < src->vertexCount; ++v) {
        uint8_t bones[4];
        float weights[4];
        // Widening v first keeps the byte offset from overflowing 32 bits on large buffers.
        const uint8_t* b = src->bones.data + int64_t(v) * src->bones.step;
        if constexpr (Bones > 0) {
            const uint8_t* w = src->weights.data + int64_t(v) * src->weights.step;
            // The last weight is what the others leave of 1, so its stored byte is not read and
            // the sum stays 1 despite rounding. Weights 0.5 and 0.25 with three bones leave 0.25;
            // with one bone the weight is simply 1.
            float rest = 1.0f;
            for (int k = 0; k < Bones; ++k) bones[k] = b[k];
            for (int k = 0; k < Bones - 1; ++k) {
                weights[k] = float(w[k]) * kQvSkinWeightScale;
                rest -= weights[k];
            }
            weights[Bones - 1] = rest;
        } else {
            qvSkinVertexWeights(src, v, bones, weights);
        }
        QvSkinBlend blend;
        qvSkinBlendMatrices(&blend, pal, bones, weights, n, anyVector);
        float p[3];
        const uint8_t* pp = src->position.data + int64_t(v) * src->position.step;
        if constexpr (Float) {
            Load3(p, pp);
        } else {
            qvDecodePosition(p, pp, src->position.type);
        }
        qvSkinApplyPoint(out->position + 3 * int64_t(v), &blend, p);
        for (int j = 0; j < 3; ++j) {
            if (!write[j]) continue;
            float* o = out->vectors[j] + 3 * int64_t(v);
            // The vector comes from the blended matrix alone, so the source vector arrays are not
            // read.
            if constexpr (F == Frame::kConst) {
                qvSkinApplyColumn(o, &blend, kFrameColumn[j]);
                continue;
            }
            const QvSkinArray& a = src->vectors[j];
            float d[3];
            // Through qvSkinPickKernel this happens just in the general kernel, as the normal and
            // full-frame kernels are chosen when their source vectors exist.
            if (a.data == nullptr) {
                std::memcpy(d, kDefaultVectors[j], sizeof d);
            } else if constexpr (Float) {
                Load3(d, a.data + int64_t(v) * a.step);
            } else {
                qvDecodeVector(d, a.data + int64_t(v) * a.step, a.type);
            }
            qvSkinApplyVector(o, &blend, d);
        }
    }
}

// A missing vector does not count against the fast path; one present in another type does.
bool AllFloat(const QvSkinSource* src) {
    if (src->position.type != QV_GL_FLOAT) return false;
    for (const QvSkinArray& a : src->vectors) {
        if (a.data != nullptr && a.type != QV_GL_FLOAT) return false;
    }
    return true;
}

// Turns the run-time bone count into a template argument. Five bones, or a position in a non-float
// type, reach the decoding loop at the end.
template <Frame F>
void Dispatch(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out) {
    if (AllFloat(src)) {
        switch (src->boneCount) {
            case 1: return Run<F, 1, true>(src, pal, out);
            case 2: return Run<F, 2, true>(src, pal, out);
            case 3: return Run<F, 3, true>(src, pal, out);
            case 4: return Run<F, 4, true>(src, pal, out);
            default: break;
        }
    }
    Run<F, 0, false>(src, pal, out);
}

}  // namespace

void qvSkinConstFrame(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out) {
    Dispatch<Frame::kConst>(src, pal, out);
}

void qvSkinPosNormal(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out) {
    Dispatch<Frame::kNormal>(src, pal, out);
}

void qvSkinFullFrame(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out) {
    Dispatch<Frame::kFull>(src, pal, out);
}

void qvSkinGeneral(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out) {
    Run<Frame::kGeneral, 0, false>(src, pal, out);
}

// The constant-frame flag is tested first because it overrides whatever vectors the source has.
// Normal plus tangent on both sides matches neither special case and goes to the general kernel,
// as does an output with positions alone.
QvSkinKernel qvSkinPickKernel(const QvSkinSource* src, const QvSkinOutput* out) {
    const bool srcN = src->vectors[0].data != nullptr;
    const bool srcT = src->vectors[1].data != nullptr;
    const bool srcB = src->vectors[2].data != nullptr;
    const bool outN = out->vectors[0] != nullptr;
    const bool outT = out->vectors[1] != nullptr;
    const bool outB = out->vectors[2] != nullptr;
    if (src->flags & QV_VB_CONSTANT_FRAME) return qvSkinConstFrame;
    if (srcN && outN && !outT && !outB) return qvSkinPosNormal;
    if (srcN && srcT && srcB && outN && outT && outB) return qvSkinFullFrame;
    return qvSkinGeneral;
}
