// Key-framed tracks of 2-D animations: float, integer and colour values,
// linear, step and cubic Hermite segments, looping key ranges, and the cell
// track that picks texture rectangles.
#pragma once

#include <cstdint>

#include "graphics/sprite/data/hy_spr_object.h"

class HySprCellRefList;
class HySprTexList;

enum : int32_t {
    HY_SPR_KEY_LINEAR = 1,
    HY_SPR_KEY_STEP = 2,
    HY_SPR_KEY_HERMITE = 3,
};

// 17 bytes in the file: s8 kind, 4-byte value, s32 frame, f32 slopes.
struct HySprTrackKey {
    uint8_t value[4];  // f32, s32 or a colour, as in the file
    int32_t kind;
    int32_t frame;
    float slopeOut;
    float slopeIn;
};

// Where a frame falls: a held key (to == null) or a segment of a kind.
struct HySprTrackSpan {
    const HySprTrackKey* from;
    const HySprTrackKey* to;
    int32_t kind;
    float offset;  // frames into the segment
    float length;  // frames of the segment
};

class HySprTrack : public HySprArray {
public:
    using HySprArray::Read;
    ~HySprTrack() override;
    // u8 loop flag, u16 key count, the keys; stops at the first short key.
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;

    bool IsLoop() const { return m_loop; }
    const HySprTrackKey* GetKey(int32_t i) const;
    // The span of frame x (looping keys folded into their range); segments
    // of kinds above maxKind (or below 1) pass the search on. False without
    // keys.
    bool Locate(float x, int32_t maxKind, HySprTrackSpan* span) const;

protected:
    bool m_loop = false;
    HySprTrackKey* m_keys = nullptr;
};

class HySprFloatTrack : public HySprTrack {
public:
    bool Evaluate(float* out, float frame) const;
};

class HySprIntTrack : public HySprTrack {
public:
    // Interpolated as floats, truncated toward zero.
    bool Evaluate(int32_t* out, float frame) const;
    // Key values are cell references of the image: the texture's position in
    // the list and the (interpolated) rectangle. A reference that does not
    // resolve gives texture -1 and leaves the rectangle.
    bool EvaluateCell(int32_t* textureIndex, float rect[4], float frame, const HySprCellRefList* refs,
                      const HySprTexList* texList) const;
};

class HySprColorTrack : public HySprTrack {
public:
    // Linear and step segments only; each channel truncated.
    bool Evaluate(uint8_t out[4], float frame) const;
};
