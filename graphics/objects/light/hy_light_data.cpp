// Lights set from light data: {type word, address word of the parameter
// block} with the block laid out as the library's light data.
#include <cstring>

#include "framework/core/address_word.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/objects/light/hy_light.h"

namespace {

// Turns a light data record into a light by checking the type word, then the block's address and
// length, and handing a local copy of the block to the matching setter. All rejections come before
// the first setter call, which is what leaves the light unchanged on failure.
bool KnownType(uint32_t type) {
    return type == QV_LIGHTTYPE_PARALLEL || type == QV_LIGHTTYPE_POINT || type == QV_LIGHTTYPE_SPOT ||
           type == QV_LIGHTTYPE_SPOT_ROT || type == QV_LIGHTTYPE_PARALLEL_TARGET ||
           type == QV_LIGHTTYPE_PARALLEL_ROT;
}

}  // namespace

int HyLightDataBytesNeeded(uint32_t type) {
    if (!KnownType(type)) return -1;
    return type == QV_LIGHTTYPE_SPOT_ROT ? 0 : qvLightDataSize(type);
}

int HyLight::SetFromData(const void* record, uint32_t bytes) {
    if (record == nullptr) return 0;
    const uint32_t* words = static_cast<const uint32_t*>(record);
    const uint32_t type = words[0];
    const int needed = HyLightDataBytesNeeded(type);
    if (needed < 0) return 0;
    // This returns before the address word is read, so the type succeeds even without a block.
    if (type == QV_LIGHTTYPE_SPOT_ROT) return 1;  // no light
    const uint8_t* block = PlAddrWordGet<const uint8_t>(&words[1]);
    if (block == nullptr || bytes < uint32_t(needed)) return 0;
    QvLightData d;
    // Copying avoids any alignment demand on the block. Only the needed bytes of d are filled, so
    // each case may read only its own type's fields.
    std::memcpy(&d, block, size_t(needed));
    const QvLightDataLit& lit = d.lit;
    switch (type) {
        case QV_LIGHTTYPE_PARALLEL:
            SetParallel(&lit.parallel.direction, lit.colour);
            break;
        case QV_LIGHTTYPE_POINT:
            SetPoint(&lit.point.position, lit.colour, lit.point.innerDist, lit.point.outerDist);
            break;
        case QV_LIGHTTYPE_SPOT:
            SetSpot(&lit.spot.position, &lit.spot.target, lit.colour, lit.spot.innerDist,
                    lit.spot.outerDist, lit.spot.innerAngle, lit.spot.outerAngle);
            break;
        case QV_LIGHTTYPE_PARALLEL_TARGET: {
            QvVector direction;
            // The two points serve only to give a direction; the light keeps neither.
            qvPointDiff(&direction, &lit.target.target, &lit.target.position);
            SetParallel(&direction, lit.colour);
            break;
        }
        case QV_LIGHTTYPE_PARALLEL_ROT: {
            // The library gives the direction the light comes from.
            const QvVector from = qvLightDirectionFromRotation(lit.rot.order, lit.rot.angles[0],
                                                               lit.rot.angles[1], lit.rot.angles[2]);
            // SetParallel wants the direction the light travels, so a light coming from (0, 1, 0)
            // is passed as (0, -1, 0).
            QvVector direction = {-from.x, -from.y, -from.z};
            QvVector unit;
            // When normalizing reports failure, the direction is used as it is.
            if (qvPointNormalize(&unit, &direction)) direction = unit;
            SetParallel(&direction, lit.colour);
            break;
        }
    }
    // This must follow the setters, because Begin resets the intensity to 1.
    SetIntensity(lit.intensity);
    return 1;
}
