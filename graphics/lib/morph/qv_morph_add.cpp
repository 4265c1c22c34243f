// The per-attribute adders of morph blending.
#include <cmath>
#include <cstring>

#include "graphics/lib/math/qv_scalar.h"
#include "graphics/lib/model/qv_vertex_decode.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/morph/qv_morph_attribs.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// Adds one morph target's weighted change to a destination array. Positions and vectors go through
// AddTriples, which sums in floats whatever type the base has; other attributes go through
// qvMorphAddComponents, which keeps the base's own type. The adders accumulate onto what dst
// already holds, so the base values must be there first, and one call per target then builds the
// blend. qvNormalizeArray belongs after the last target, since it rescales the finished sums.
bool IsDelta(const QvVertexAttrib* target) { return (target->kind & QV_MORPH_DELTA) != 0; }

// Float triples: delta dst += t*w, absolute dst += (t - base)*w with the
// base decoded by `decode`; `types` the base types that can be decoded.
template <class Decode>
void AddTriples(float* dst, const QvVertexAttrib* base, const QvVertexAttrib* target,
                int32_t count, float w, Decode decode) {
    const uint8_t* t = qvVertexAttribData(target);
    const uint8_t* b = qvVertexAttribData(base);
    // A delta target never reads the base data, so a null base array only stops an absolute one.
    if (dst == nullptr || t == nullptr) return;
    const bool delta = IsDelta(target);
    if (!delta && b == nullptr) return;
    const int32_t step = qvMorphAttribStep(base);
    // A negative count would become huge as a size_t, so it is clamped to 0 before the
    // multiplication.
    const size_t values = size_t(count > 0 ? count : 0) * 3;
    // Float triples, tightly packed: one straight loop the compiler widens.
    if (delta) {
        const auto* tf = reinterpret_cast<const float*>(t);
        for (size_t i = 0; i < values; ++i) dst[i] += tf[i] * w;
        return;
    }
    // A step of 12 means three floats with no gap, so base and target can share one index. A base
    // with stride 16 takes the loop below.
    if (base->type == QV_GL_FLOAT && step == 12) {
        const auto* tf = reinterpret_cast<const float*>(t);
        const auto* bf = reinterpret_cast<const float*>(b);
        for (size_t i = 0; i < values; ++i) dst[i] += (tf[i] - bf[i]) * w;
        return;
    }
    // Only absolute targets get this far. The base advances by its own step while the target stays
    // at 12 bytes per vertex: with a base step of 8, vertex 2 pairs b + 16 with t + 24.
    for (int32_t v = 0; v < count; ++v) {
        float tv[3], bv[3] = {0, 0, 0};
        std::memcpy(tv, t + size_t(v) * 12, sizeof tv);
        if (!delta) decode(bv, b + size_t(v) * size_t(step));
        for (int c = 0; c < 3; ++c) dst[3 * v + c] += (tv[c] - bv[c]) * w;
    }
}

template <class T>
T LoadMorphValue(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
template <class T>
void Store(uint8_t* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// One value of an integer type: delta dst += trunc(t*w), absolute
// dst += trunc((t - base)*w), wrapping in the type's width.
template <class T>
void AddWrapping(uint8_t* d, const uint8_t* t, const uint8_t* b, bool delta, float w) {
    const float diff = delta ? float(LoadMorphValue<T>(t)) : float(LoadMorphValue<T>(t)) - float(LoadMorphValue<T>(b));
    // Truncation is toward zero and happens per target: a difference of 10 at weight 0.25 adds 2,
    // and two such targets add 4, not 5.
    const auto add = int64_t(std::trunc(diff * w));
    // The sum is cut to the low bits of T instead of being clamped: as int8_t, 120 + 10 becomes
    // -126.
    Store<T>(d, T(uint64_t(int64_t(LoadMorphValue<T>(d)) + add)));
}

}  // namespace

void qvMorphAddPositions(float* dst, const QvVertexAttrib* base, const QvVertexAttrib* target,
                         int32_t count, float weight) {
    // An absolute target needs the base decoded, which is done here for float and short bases
    // only; a delta target passes with any base type.
    if (base->type != QV_GL_FLOAT && base->type != QV_GL_SHORT && !IsDelta(target)) return;
    AddTriples(dst, base, target, count, weight,
               [&](float out[3], const uint8_t* in) { qvDecodePosition(out, in, base->type); });
}

void qvMorphAddVectors(float* dst, const QvVertexAttrib* base, const QvVertexAttrib* target,
                       int32_t count, float weight) {
    AddTriples(dst, base, target, count, weight,
               [&](float out[3], const uint8_t* in) { qvDecodeVector(out, in, base->type); });
}

void qvMorphAddComponents(uint8_t* dst, int32_t dstStep, const QvVertexAttrib* base,
                          const QvVertexAttrib* target, int32_t count, float weight) {
    const uint8_t* t = qvVertexAttribData(target);
    const uint8_t* b = qvVertexAttribData(base);
    const uint32_t size = qvSkinTypeSize(base->type);
    // The base array is required even for a delta target, because the unsigned cases below
    // subtract it whatever the flag says.
    if (dst == nullptr || t == nullptr || b == nullptr || size == 0) return;
    const bool delta = IsDelta(target);
    const int32_t comps = base->components;
    const int32_t step = qvMorphAttribStep(base);
    for (int32_t v = 0; v < count; ++v) {
        uint8_t* d = dst + size_t(v) * size_t(dstStep);
        const uint8_t* bv = b + size_t(v) * size_t(step);
        // Target values are packed in the base's type and component count, without the base's
        // stride: for four unsigned bytes, vertex 3 starts at t + 12.
        const uint8_t* tv = t + size_t(v) * size_t(comps) * size;
        for (int32_t c = 0; c < comps; ++c) {
            uint8_t* dc = d + c * size;
            const uint8_t* bc = bv + c * size;
            const uint8_t* tc = tv + c * size;
            switch (base->type) {
                case QV_GL_FLOAT: {
                    const float diff = delta ? LoadMorphValue<float>(tc) : LoadMorphValue<float>(tc) - LoadMorphValue<float>(bc);
                    Store<float>(dc, LoadMorphValue<float>(dc) + diff * weight);
                    break;
                }
                case QV_GL_BYTE: AddWrapping<int8_t>(dc, tc, bc, delta, weight); break;
                case QV_GL_SHORT: AddWrapping<int16_t>(dc, tc, bc, delta, weight); break;
                case QV_GL_UNSIGNED_BYTE: {
                    // Unsigned bytes saturate instead of wrapping: 250 + (100 - 50) * 0.5 is 275
                    // and is stored as 255. The clamp applies after each target, so the order of
                    // targets can change the result.
                    float v8 = float(*dc) + (float(*tc) - float(*bc)) * weight;
                    v8 = v8 < 0 ? 0 : v8 > 255 ? 255 : v8;
                    *dc = uint8_t(std::trunc(v8));
                    break;
                }
                case QV_GL_UNSIGNED_SHORT: AddWrapping<uint16_t>(dc, tc, bc, false, weight); break;
                default: break;
            }
        }
    }
}

void qvNormalizeArray(float* vectors, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        float* v = vectors + 3 * i;
        // The squared length gives the scale: (3, 0, 4) has 25, hence about 0.2 and (0.6, 0, 0.8).
        // The array must be packed float triples.
        const float s = qvRsqrtCore(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        v[0] *= s, v[1] *= s, v[2] *= s;
    }
}
