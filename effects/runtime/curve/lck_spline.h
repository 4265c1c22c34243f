// Kochanek-Bartels (tension, continuity, bias) splines over keys of three
// values with an ease in and out per key: `LckSpline` ("PLIK") and the path
// object `LckPath` ("LCIK"), the same spline under its own tag.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"

// A key as the module data lays it out (88 bytes).
struct LckSplineKey {
    float time;
    uint32_t zero;
    float value[3];
    uint32_t unused20;
    float in[3];  // incoming tangent (computed)
    uint32_t unused36;
    float out[3];  // outgoing tangent (computed)
    uint8_t unused52[16];
    float tension;
    float continuity;
    float bias;
    float easeIn;   // used when this key ends a segment
    float easeOut;  // used when this key starts a segment

    // Writes those fields, word 4 = 0 and both tangents 0; the unused words
    // stay as they are.
    static void Set(LckSplineKey* key, float time, float x, float y, float z, float tension,
                    float continuity, float bias, float easeIn, float easeOut);
};

static_assert(sizeof(LckSplineKey) == 88);

using LckPathKey = LckSplineKey;

class LckSpline : public LckObject {
public:
    LckSpline();
    // Then SetKeys.
    LckSpline(const LckSplineKey* keys, int32_t n);
    ~LckSpline() override;

    // Copies n keys (general allocator) and computes the tangents: 1, or 0
    // with the spline invalid when the copy cannot be made.
    int SetKeys(const LckSplineKey* keys, int32_t n);
    int IsValid() const { return m_valid; }
    // The first makes the ends one point for the tangents; either one wraps
    // the time into the keys' span.
    void SetLoop(int32_t loop, int32_t wrap);
    // The values at time; the outputs stay untouched without valid keys.
    void Evaluate(float time, float* x, float* y, float* z) const;

    int32_t GetCount() const { return m_count; }
    const LckSplineKey* GetKeys() const { return m_keys; }

private:
    void ComputeTangents();
    void KochanekBartels(int32_t p, int32_t k, int32_t n);

    LckSplineKey* m_keys = nullptr;
    int32_t m_count = 0;
    int32_t m_last = -1;
    int32_t m_loop = 0;
    int32_t m_wrap = 0;
    int32_t m_valid = 0;
};

class LckPath : public LckSpline {
public:
    LckPath();
    LckPath(const LckPathKey* keys, int32_t n);
    int GetValid() const { return IsValid(); }
};

// The segment parameter u eased by a (ease out of the segment's first key)
// and b (ease in of its second).
float LckSplineEase(float u, float a, float b);
