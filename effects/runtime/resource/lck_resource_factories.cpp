/*
 * Picks the resource class to construct for a record and supplies the type tag that each factory
 * serves. The factories do not call Read on the new object; that step is left to the caller.
 */
#include "effects/runtime/resource/lck_resource_factories.h"

#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "effects/runtime/reader/lck_chunk_walk.h"

// The main chunk can only be seen through the current resource chunk scope, so a call outside one
// gives null.
LckElement* LckChunkFileFactory(const LckResourceRecord* record) {
    uint32_t bytes = 0;
    const uint8_t* file = LckResourceRecordData(record, &bytes);
    if (file == nullptr) return nullptr;
    switch (LckChunkMainTag(file, bytes)) {
        case LckTypeKey("QKOB"): return new LckModelResource;
        // One class serves three main chunks, told apart by the constructor argument 0, 1 or 2.
        case LckTypeKey("QKMO"): return new LckMotionResource(0);
        case LckTypeKey("QKMM"): return new LckMotionResource(1);
        case LckTypeKey("QKMA"): return new LckMotionResource(2);
        case LckTypeKey("QKMC"): return new LckCameraResource;
        case LckTypeKey("QKLI"):
        case LckTypeKey("QKML"): return new LckLightResource;
        case LckTypeKey("QKMT"): return new LckMaterialResource;
        default: return nullptr;
    }
}

// The record is not looked at here; a bad image shows only when Read returns 0.
LckElement* LckDdsFactory(const LckResourceRecord*) { return new LckDdsTexture; }

LckElement* LckDdmFactory(const LckResourceRecord*) { return new LckDdmTexture; }

uint32_t LckChunkFileTag() { return LckTypeKey("QKIF"); }

uint32_t LckDdsTag() { return LckTypeKey("DDS "); }

uint32_t LckDdmTag() { return LckTypeKey("DDM "); }
