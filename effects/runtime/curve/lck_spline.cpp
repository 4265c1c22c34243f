/*
 * Keys are copied in, their tangents are derived from them, and values are then read by time.
 * SetKeys and SetLoop both end in ComputeTangents, which fills `in` and `out` of the copied keys;
 * Evaluate only reads them. Evaluate limits the time, finds the segment around it, eases the
 * segment parameter and blends the two keys' values and tangents with a Hermite curve. The keys
 * must come in ascending time, because the segment search walks them in order.
 */
#include "effects/runtime/curve/lck_spline.h"

#include <cmath>
#include <cstring>
#include <new>

#include "effects/runtime/curve/lck_curve.h"

namespace {

// The quadratic end condition: the tangent at the end key e, from the keys
// e, m (next inward) and f (farthest), scaled by (1 - tension of e).
void EndTangent(float out[3], const LckSplineKey& e, const LckSplineKey& m, const LckSplineKey& f,
                float sign) {
    // At the last key, sign -1 turns both value differences to point forward in time; the time
    // ratio needs no sign, as both its parts are negative there. Evenly spaced keys give b = 0,
    // and values 0, 1, 2 with tension 0 give d = 2, step = 1 and a tangent of 1.
    const float span = f.time - e.time;
    const float b = span != 0.0f ? 0.25f - (m.time - e.time) / (2.0f * span) : 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float d = sign * (f.value[c] - e.value[c]);
        const float step = sign * (m.value[c] - e.value[c]);
        out[c] = (1.0f - e.tension) * (d * b + 0.5f * d + 1.5f * (step - 0.5f * d));
    }
}

}  // namespace

void LckSplineKey::Set(LckSplineKey* key, float time, float x, float y, float z, float tension,
                       float continuity, float bias, float easeIn, float easeOut) {
    key->time = time;
    key->zero = 0;
    key->value[0] = x;
    key->value[1] = y;
    key->value[2] = z;
    std::memset(key->in, 0, sizeof key->in);
    std::memset(key->out, 0, sizeof key->out);
    key->tension = tension;
    key->continuity = continuity;
    key->bias = bias;
    key->easeIn = easeIn;
    key->easeOut = easeOut;
}

LckSpline::LckSpline() { m_tag = PlMakeTag("PLIK"); }

LckSpline::LckSpline(const LckSplineKey* keys, int32_t n) : LckSpline() { SetKeys(keys, n); }

LckSpline::~LckSpline() { ::delete[] m_keys; }

// The old array is freed before the new keys are read, so `keys` must not point into this spline's
// own array. A count of 0 is accepted: the spline is valid, but Evaluate leaves its outputs alone.
int LckSpline::SetKeys(const LckSplineKey* keys, int32_t n) {
    ::delete[] m_keys;
    m_keys = nullptr;
    m_count = 0;
    m_last = -1;
    m_valid = 0;
    if (n < 0 || (n > 0 && keys == nullptr)) return 0;
    m_keys = ::new (std::nothrow) LckSplineKey[size_t(n)];
    if (m_keys == nullptr) return 0;
    if (n > 0) std::memcpy(m_keys, keys, size_t(n) * sizeof(LckSplineKey));
    m_count = n;
    m_last = n - 1;
    m_valid = 1;
    ComputeTangents();
    return 1;
}

void LckSpline::SetLoop(int32_t loop, int32_t wrap) {
    m_loop = loop;
    m_wrap = wrap;
    if (m_valid != 0) ComputeTangents();
}

void LckSpline::ComputeTangents() {
    LckSplineKey* k = m_keys;
    if (m_count < 2) return;
    // Two keys make a single segment, so both tangents are its chord scaled by (1 - tension);
    // loop, continuity and bias play no part.
    if (m_count == 2) {
        for (int c = 0; c < 3; ++c) {
            const float d = k[1].value[c] - k[0].value[c];
            k[0].out[c] = d * (1.0f - k[0].tension);
            k[1].in[c] = d * (1.0f - k[1].tension);
        }
        return;
    }
    for (int32_t i = 1; i < m_last; ++i) KochanekBartels(i - 1, i, i + 1);
    // Both ends take m_last - 1 as the key before and 1 as the key after, so the curve passes the
    // joint as it would an inner key.
    if (m_loop != 0) {
        KochanekBartels(m_last - 1, 0, 1);
        KochanekBartels(m_last - 1, m_last, 1);
    } else {
        EndTangent(k[0].out, k[0], k[1], k[2], 1.0f);
        EndTangent(k[m_last].in, k[m_last], k[m_last - 1], k[m_last - 2], -1.0f);
    }
}

void LckSpline::KochanekBartels(int32_t p, int32_t k, int32_t n) {
    LckSplineKey& key = m_keys[k];
    const float lastTime = m_keys[m_last].time;
    float tp = m_keys[p].time, tk = key.time, tn = m_keys[n].time;
    // A neighbour from across the joint has a time out of order, so the later times move up by the
    // last key's time. With keys at 0, 1, 2, 3, the call (2, 0, 1) turns times 2, 0, 1 into 2, 3,
    // 4.
    if (tp > tk) {
        tk += lastTime;
        tn += lastTime;
    } else if (tk > tn) {
        tn += lastTime;
    }
    const float span = tn - tp;
    // Each tangent is scaled by its own segment's share of the span, since u runs from 0 to 1 in
    // short and long segments alike. Times 0, 1, 4 give 0.25 in and 0.75 out.
    const float inScale = span != 0.0f ? (tk - tp) / span : 0.0f;
    const float outScale = span != 0.0f ? (tn - tk) / span : 0.0f;
    const float t = 1.0f - key.tension, c = key.continuity, b = key.bias;
    for (int i = 0; i < 3; ++i) {
        const float h = key.value[i] - m_keys[p].value[i];
        const float g = m_keys[n].value[i] - key.value[i];
        key.in[i] = (t * (1.0f - c) * (1.0f + b) * h + t * (1.0f + c) * (1.0f - b) * g) * inScale;
        key.out[i] = (t * (1.0f + c) * (1.0f + b) * h + t * (1.0f - c) * (1.0f - b) * g) * outScale;
    }
}

float LckSplineEase(float u, float a, float b) {
    const float s = a + b;
    if (s == 0.0f) return u;
    // Ease parts that overlap are shrunk in proportion until they just meet.
    if (s > 1.0f) {
        a /= s;
        b /= s;
    }
    // g makes the three pieces join. With a = b = 0.25 it is 2/3: the first two both give 1/6 at u
    // = 0.25, the last two both give 5/6 at u = 0.75.
    const float g = 1.0f / (2.0f - a - b);
    if (u < a) return g / a * u * u;
    if (u >= 1.0f - b && b > 0.0f) return 1.0f - g / b * (1.0f - u) * (1.0f - u);
    return g * (2.0f * u - a);
}

void LckSpline::Evaluate(float time, float* x, float* y, float* z) const {
    if (m_valid == 0 || m_count < 1) return;
    const LckSplineKey* k = m_keys;
    const float first = k[0].time, last = k[m_last].time;
    if (time < 0.0f) time = 0.0f;
    if (time >= last) time = last - 0.0001f;
    if ((m_loop != 0 || m_wrap != 0) && last - first > 0.0f) {
        time = std::fmod(time, last - first) + first;
    }
    const float* v = nullptr;
    if (time < first || m_count == 1) v = k[0].value;
    if (time > last) v = k[m_last].value;
    if (v != nullptr) {
        *x = v[0];
        *y = v[1];
        *z = v[2];
        return;
    }
    // The search stops at m_last - 1 so that k[i + 1] exists. A time equal to an inner key's stays
    // in the segment ending there, with u = 1.
    int32_t i = 0;
    while (i < m_last - 1 && k[i + 1].time < time) ++i;
    const LckSplineKey& a = k[i];
    const LckSplineKey& b = k[i + 1];
    const float span = b.time - a.time;
    // Two keys at the same time have no span to divide by; u = 0 then picks the first one's value.
    const float u = LckSplineEase(span != 0.0f ? (time - a.time) / span : 0.0f, a.easeOut, b.easeIn);
    float out[3];
    for (int c = 0; c < 3; ++c) out[c] = LckHermite1(a.value[c], b.value[c], a.out[c], b.in[c], u);
    *x = out[0];
    *y = out[1];
    *z = out[2];
}

// The base constructor has already set its own tag, which is replaced here.
LckPath::LckPath() { m_tag = PlMakeTag("LCIK"); }

LckPath::LckPath(const LckPathKey* keys, int32_t n) : LckPath() { SetKeys(keys, n); }
