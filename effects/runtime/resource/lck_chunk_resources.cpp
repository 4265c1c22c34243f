#include "effects/runtime/resource/lck_chunk_resources.h"

#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/lck_heap.h"
#include "effects/runtime/reader/lck_chunk_walk.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "effects/runtime/util/lck_output.h"
#include "framework/core/address_word.h"
#include "framework/core/object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_check.h"

namespace {

constexpr char kChunkResourceWho[] = "LckResource";
constexpr uint32_t kCameraHeadBytes = 8;

// The record's chunk file, or null.
uint8_t* ChunkFileOf(const void* record, uint32_t* bytes) {
    uint8_t* file = LckResourceRecordData(static_cast<const LckResourceRecord*>(record), bytes);
    return (reinterpret_cast<uintptr_t>(file) & 3) == 0 ? file : nullptr;
}

// The motion when it passes the motion check inside the file, else null.
QvMotion* CheckedMotion(void* motion, const uint8_t* file, uint32_t bytes) {
    if (motion == nullptr) return nullptr;
    auto* m = static_cast<QvMotion*>(motion);
    if (qvMotionCheck(m, file, file + bytes, kChunkResourceWho) != 0) return m;
    LckWarn("[Lck][Err]motion resource: broken motion.\n");
    return nullptr;
}

}  // namespace

LckMotionResource::LckMotionResource(int32_t motionKind) : kind(motionKind) {}

uint32_t LckMotionResource::GetTypeId() const { return LckTypeKey("QXIF"); }

int32_t LckMotionResource::Read(const void* record) {
    uint32_t bytes = 0;
    uint8_t* file = ChunkFileOf(record, &bytes);
    void* found = nullptr;
    if (file != nullptr) {
        if (kind == 1) LckChunkFindMorphMotion(&found, file, bytes);
        else if (kind == 2) LckChunkFindMaterialMotion(&found, file, bytes);
        else LckChunkFindMotion(&found, file, bytes);
    }
    motion = CheckedMotion(found, file, bytes);
    m_tag = PlMakeTag("QXMO");
    return 1;
}

LckCameraResource::LckCameraResource() = default;

LckCameraResource::~LckCameraResource() {
    if (ownsCamera != 0 && camera != nullptr) LckHeapFree(camera, 0);
}

uint32_t LckCameraResource::GetTypeId() const { return LckTypeKey("QXIF"); }

int32_t LckCameraResource::Read(const void* record) {
    uint32_t bytes = 0;
    uint8_t* file = ChunkFileOf(record, &bytes);
    void* cam = nullptr;
    void* found = nullptr;
    if (file != nullptr) LckChunkFindCameraAndMotion(&cam, &found, file, bytes);
    motion = CheckedMotion(found, file, bytes);
    camera = cam;
    m_tag = PlMakeTag("QXMC");
    return 1;
}

int32_t LckCameraResource::SetFromRecord(QvMotion* cameraMotion, const void* cameraRecord) {
    motion = cameraMotion;
    auto* block = static_cast<uint32_t*>(LckHeapAlloc(kCameraHeadBytes, 0));
    if (block == nullptr) return 0;
    block[0] = cameraRecord != nullptr ? static_cast<const uint32_t*>(cameraRecord)[0] : 0;
    const void* body = cameraRecord != nullptr
                           ? PlAddrWordTarget(static_cast<const uint32_t*>(cameraRecord) + 1)
                           : nullptr;
    if (!PlAddrWordSet(&block[1], body)) {
        LckHeapFree(block, 0);
        return 0;
    }
    if (ownsCamera != 0 && camera != nullptr) LckHeapFree(camera, 0);
    camera = block;
    ownsCamera = 1;
    m_tag = PlMakeTag("QXMC");
    return 1;
}

LckLightResource::LckLightResource() = default;

uint32_t LckLightResource::GetTypeId() const { return LckTypeKey("QXIF"); }

int32_t LckLightResource::Read(const void* record) {
    uint32_t bytes = 0;
    uint8_t* file = ChunkFileOf(record, &bytes);
    void* found = nullptr;
    void* lit = nullptr;
    if (file != nullptr) LckChunkFindLightAndMotion(&lit, &found, file, bytes);
    light = lit;
    motion = CheckedMotion(found, file, bytes);
    m_tag = PlMakeTag("QXLD");
    return 1;
}

LckMaterialResource::LckMaterialResource() = default;

uint32_t LckMaterialResource::GetTypeId() const { return LckTypeKey("QXIF"); }

int32_t LckMaterialResource::Read(const void* record) {
    uint32_t bytes = 0;
    uint8_t* file = ChunkFileOf(record, &bytes);
    void* found = nullptr;
    if (file != nullptr) LckChunkFindMaterial(&found, file, bytes);
    material = static_cast<QvMorphTargetSet*>(found);
    if (material != nullptr) materialData = {file, file + bytes};
    m_tag = PlMakeTag("QXMT");
    return 1;
}
