/*
 * Samples key-framed tracks at a fractional frame. Read fills the key array, Locate turns a frame
 * into a span (one held key, or a pair of keys with offset and length), and the typed tracks'
 * Evaluate methods decode the raw key bytes and blend them over that span. Locate relies on keys
 * sorted by frame and does not check the order. Evaluation changes nothing in the track, and a
 * false result means only that it has no keys.
 */
#include "graphics/sprite/data/hy_spr_track.h"

#include <cmath>
#include <cstring>
#include <new>

#include "effects/runtime/curve/lck_curve.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_stream.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"

namespace {

constexpr int32_t kTrackKeyBytes = 17;

float TrackKeyFloat(const HySprTrackKey* key) {
    float v;
    std::memcpy(&v, key->value, sizeof v);
    return v;
}

int32_t TrackKeyInt(const HySprTrackKey* key) {
    int32_t v;
    std::memcpy(&v, key->value, sizeof v);
    return v;
}

// One value of a segment of kind 1 or 3.
float TrackSegmentValue(const HySprTrackSpan& s, float a, float b) {
    // Both slopes come from the key that starts the segment; those of the key that ends it are not
    // used here.
    if (s.kind == HY_SPR_KEY_HERMITE) return LckHermite(s.offset, s.length, b, a, s.from->slopeOut, s.from->slopeIn);
    return LckLinear(s.offset, s.length, b, a);
}

// The bounds are tested first because casting a float outside the int32_t range is undefined. The
// negated test also catches NaN, which gives 0; -2.7 gives -2 and 3e9 gives INT32_MAX.
int32_t TrackTruncInt(float v) {
    if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    return int32_t(v);
}

uint8_t TrackTruncChannel(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : uint8_t(v);
}

// The texture id and rectangle of cell reference v; false when any part of
// it is missing.
bool TrackCellOf(int32_t v, const HySprCellRefList* refs, const HySprTexList* list, int32_t* textureId,
                 const float** rect) {
    const HySprCellRef* ref = refs != nullptr ? refs->GetRef(v) : nullptr;
    if (ref == nullptr || list == nullptr) return false;
    const HySprTexture* texture = list->GetTextureById(ref->textureId);
    if (texture == nullptr) return false;
    *rect = texture->GetCellRectById(uint32_t(ref->cellId));
    *textureId = ref->textureId;
    return *rect != nullptr;
}

}  // namespace

HySprTrack::~HySprTrack() { Release(); }

void HySprTrack::Release() {
    delete[] m_keys;
    m_keys = nullptr;
    m_count = 0;
}

// Old keys are dropped, not carried over. The new ones are zeroed, and m_count is set only once
// the array exists, so a failed allocation leaves an empty track.
bool HySprTrack::Resize(int32_t n) {
    Release();
    if (n <= 0) return true;
    m_keys = new (std::nothrow) HySprTrackKey[size_t(n)]();
    if (m_keys == nullptr) return false;
    m_count = n;
    return true;
}

const HySprTrackKey* HySprTrack::GetKey(int32_t i) const {
    return i >= 0 && i < m_count ? &m_keys[i] : nullptr;
}

bool HySprTrack::Read(HySprStream* stream) {
    Release();
    uint8_t loop = 0;
    uint16_t count = 0;
    const bool head = stream->Read8(&loop);
    if (!stream->Read16(&count) || !head) return false;
    // Testing the size before allocating keeps a count larger than the data from reserving memory:
    // 3 keys need 51 bytes left.
    if (int64_t(count) * kTrackKeyBytes > stream->Left() || !Resize(count)) return false;
    m_loop = loop != 0;
    for (int32_t i = 0; i < m_count; ++i) {
        HySprTrackKey* key = &m_keys[i];
        int8_t kind = 0;
        bool ok = stream->Read8(&kind);
        key->kind = kind;
        ok = stream->Read8(key->value, 4) && ok;
        ok = stream->Read32(&key->frame) && ok;
        ok = stream->Read32(&key->slopeOut) && ok;
        ok = stream->Read32(&key->slopeIn) && ok;
        if (!ok) return false;
    }
    return true;
}

bool HySprTrack::Locate(float frame, int32_t maxKind, HySprTrackSpan* span) const {
    if (m_count <= 0) return false;
    double x = frame;
    if (m_loop && m_count >= 2) {
        const int32_t first = m_keys[0].frame, last = m_keys[m_count - 1].frame;
        // Keys sharing one frame have no range to fold into.
        if (x > last && last > 0 && last != first) {
            // Whole ranges are taken off: with keys from 0 to 30, frame 75 gives trunc(75 / 30) =
            // 2 and becomes 15, and frame 60 becomes 0. Frame 30 is not above last, so it stays
            // and holds the last key.
            const double range = double(last) - double(first);
            x -= std::trunc(std::trunc(x - first) / range) * range;
        }
    }
    for (int32_t i = 0; i < m_count; ++i) {
        if (x >= m_keys[i].frame) continue;
        if (i == 0) break;
        const HySprTrackKey* a = &m_keys[i - 1];
        // A segment of an unwanted kind is passed over for a later one; if none fits, the last key
        // is held.
        if (a->kind < 1 || a->kind > maxKind) continue;
        *span = {a, &m_keys[i], a->kind, float(x - a->frame), float(double(m_keys[i].frame) - a->frame)};
        return true;
    }
    const HySprTrackKey* held = x < m_keys[0].frame ? &m_keys[0] : &m_keys[m_count - 1];
    *span = {held, nullptr, HY_SPR_KEY_STEP, 0.0f, 0.0f};
    return true;
}

bool HySprFloatTrack::Evaluate(float* out, float frame) const {
    HySprTrackSpan s;
    if (!Locate(frame, HY_SPR_KEY_HERMITE, &s)) return false;
    const float a = TrackKeyFloat(s.from);
    *out = s.to == nullptr || s.kind == HY_SPR_KEY_STEP ? a : TrackSegmentValue(s, a, TrackKeyFloat(s.to));
    return true;
}

bool HySprIntTrack::Evaluate(int32_t* out, float frame) const {
    HySprTrackSpan s;
    if (!Locate(frame, HY_SPR_KEY_HERMITE, &s)) return false;
    const int32_t a = TrackKeyInt(s.from);
    // Held and step values stay exact integers; the other branch goes through float, which can
    // round values beyond 16777216.
    if (s.to == nullptr || s.kind == HY_SPR_KEY_STEP) {
        *out = a;
    } else {
        *out = TrackTruncInt(TrackSegmentValue(s, float(a), float(TrackKeyInt(s.to))));
    }
    return true;
}

bool HySprColorTrack::Evaluate(uint8_t out[4], float frame) const {
    HySprTrackSpan s;
    // The limit of 2 keeps Hermite segments out, so the loop below blends linear ones only.
    if (!Locate(frame, HY_SPR_KEY_STEP, &s)) return false;
    if (s.to == nullptr || s.kind == HY_SPR_KEY_STEP) {
        std::memcpy(out, s.from->value, 4);
        return true;
    }
    for (int c = 0; c < 4; ++c) {
        out[c] = TrackTruncChannel(TrackSegmentValue(s, s.from->value[c], s.to->value[c]));
    }
    return true;
}

// The texture comes from the starting key alone; the ending key adds only its rectangle to the
// blend. An unresolved reference still returns true, so callers must test textureIndex for -1
// before using rect.
bool HySprIntTrack::EvaluateCell(int32_t* textureIndex, float rect[4], float frame, const HySprCellRefList* refs,
                                 const HySprTexList* texList) const {
    HySprTrackSpan s;
    if (!Locate(frame, HY_SPR_KEY_HERMITE, &s)) return false;
    int32_t textureId = 0, unusedId = 0;
    const float* a = nullptr;
    const float* b = nullptr;
    if (!TrackCellOf(TrackKeyInt(s.from), refs, texList, &textureId, &a)) {
        *textureIndex = -1;
        return true;
    }
    if (s.to == nullptr || s.kind == HY_SPR_KEY_STEP) {
        std::memcpy(rect, a, 4 * sizeof(float));
    } else if (TrackCellOf(TrackKeyInt(s.to), refs, texList, &unusedId, &b)) {
        for (int c = 0; c < 4; ++c) rect[c] = TrackSegmentValue(s, a[c], b[c]);
    } else {
        *textureIndex = -1;
        return true;
    }
    *textureIndex = texList->GetTextureIndexById(textureId);
    return true;
}
