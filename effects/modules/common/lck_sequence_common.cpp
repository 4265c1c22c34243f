/*
 * Reads a count out of a resource whose concrete type is found by dynamic cast, and gives 0 when
 * the type or its data does not fit.
 */
#include "effects/modules/common/lck_sequence_common.h"

#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_tex_list.h"

int32_t LckModTextureCount(const LckElement* resource) {
    const auto* texture = dynamic_cast<const LckTextureResource*>(resource);
    return texture != nullptr && texture->texList != nullptr ? texture->texList->count : 0;
}

float LckModFrameCount(const LckElement* resource) {
    const QvMotion* motion = nullptr;
    // A null resource fails both casts, so motion stays null.
    if (const auto* m = dynamic_cast<const LckMotionResource*>(resource)) motion = m->motion;
    if (const auto* c = dynamic_cast<const LckCameraResource*>(resource)) motion = c->motion;
    return motion != nullptr ? motion->end : 0.0f;
}
