/*
 * Loads motions, cameras, lights and materials out of the chunk file held in a resource record.
 * Each Read gets the file through ChunkFileOf, has a chunk finder look up the pointers, passes
 * motions through CheckedMotion and sets the tag by which users tell the resources apart. The
 * pointers refer into the file's memory, so the record's data must outlive the resource; the
 * exception is the camera head that SetFromRecord builds and owns. Cameras, lights and materials
 * also keep the span within which their data may be read, for bounds tests made later.
 */
#include "effects/runtime/resource/lck_chunk_resources.h"

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/util/lck_output.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/reader/lck_chunk_walk.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "framework/core/address_word.h"
#include "framework/core/object.h"
#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_check.h"

namespace {

constexpr char kChunkResourceWho[] = "LckResource";
constexpr uint32_t kCameraHeadBytes = 8;

// The record's chunk file, or null.
uint8_t* ChunkFileOf(const void* record, uint32_t* bytes) {
    uint8_t* file = LckResourceRecordData(static_cast<const LckResourceRecord*>(record), bytes);
    // The file must start on a 4-byte boundary; an address ending in 6 leaves 2 and is refused.
    // Null passes the mask and comes back as null, so callers need only the one test.
    return (reinterpret_cast<uintptr_t>(file) & 3) == 0 ? file : nullptr;
}

// The motion when it passes the motion check inside the file, else null.
QvMotion* CheckedMotion(void* motion, const uint8_t* file, uint32_t bytes) {
    // A motion that is simply absent gives null without a warning; only a broken one is logged.
    if (motion == nullptr) return nullptr;
    auto* m = static_cast<QvMotion*>(motion);
    if (qvMotionCheck(m, file, file + bytes, kChunkResourceWho) != 0) return m;
    LckWarn("[Lck][Err]motion resource: broken motion.\n");
    return nullptr;
}

}  // namespace

// Compares the size with the room left instead of adding it to the address, which could wrap. With
// a span of 100 to 140 and p at 132, 8 bytes fit and 9 do not. Testing at <= end first keeps the
// subtraction from going below zero.
bool LckDataHolds(QvDataSpan span, const void* p, size_t bytes) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(span.begin);
    const auto end = reinterpret_cast<uintptr_t>(span.end);
    return p != nullptr && begin <= at && at <= end && bytes <= end - at;
}

LckMotionResource::LckMotionResource(int32_t motionKind) : kind(motionKind) {}

uint32_t LckMotionResource::GetTypeId() const { return LckTypeKey("QXIF"); }

int32_t LckMotionResource::Read(const void* record) {
    uint32_t bytes = 0;
    uint8_t* file = ChunkFileOf(record, &bytes);
    void* found = nullptr;
    if (file != nullptr) {
        // A kind other than 1 or 2 is looked up as a node motion.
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
    // A head built earlier by SetFromRecord is released before the pointer is replaced. The new
    // camera lies in the file, so ownership is dropped as well.
    if (ownsCamera != 0 && camera != nullptr) LckHeapFree(camera, 0);
    ownsCamera = 0;
    camera = cam;
    cameraData = {file, file != nullptr ? file + bytes : nullptr};
    m_tag = PlMakeTag("QXMC");
    return 1;
}

int32_t LckCameraResource::SetFromRecord(QvMotion* cameraMotion, const void* cameraRecord) {
    motion = cameraMotion;
    auto* block = static_cast<uint32_t*>(LckHeapAlloc(kCameraHeadBytes, 0));
    if (block == nullptr) return 0;
    block[0] = cameraRecord != nullptr ? static_cast<const uint32_t*>(cameraRecord)[0] : 0;
    // The body is resolved from the source word and the copy's word is set afresh, since the new
    // block sits at another address.
    const void* body = cameraRecord != nullptr
                           ? PlAddrWordTarget(static_cast<const uint32_t*>(cameraRecord) + 1)
                           : nullptr;
    if (!PlAddrWordSet(&block[1], body)) {
        LckHeapFree(block, 0);
        return 0;
    }
    // The old head goes only now, when the new one is complete, so a failure above leaves the
    // previous camera in place.
    if (ownsCamera != 0 && camera != nullptr) LckHeapFree(camera, 0);
    camera = block;
    ownsCamera = 1;
    const auto* start = static_cast<const uint8_t*>(body);
    // Covers the body alone: the head is the resource's own block, and Body skips the span test
    // for it.
    cameraData = {start, start != nullptr ? start + qvCameraDataSize(block[0]) : nullptr};
    m_tag = PlMakeTag("QXMC");
    return 1;
}

const uint8_t* LckCameraResource::Body(uint32_t* format) const {
    if (camera == nullptr) return nullptr;
    // An engine-made head is the resource's own block.
    if (ownsCamera == 0 && !LckDataHolds(cameraData, camera, kCameraHeadBytes)) return nullptr;
    uint32_t head[2];
    std::memcpy(head, camera, sizeof head);
    // Resolved from the word in its place in the record, not from the local copy in head. The
    // format is written only once the body has passed the span test.
    const auto* body = static_cast<const uint8_t*>(PlAddrWordTarget(static_cast<const uint32_t*>(camera) + 1));
    if (!LckDataHolds(cameraData, body, size_t(qvCameraDataSize(head[0])))) return nullptr;
    *format = head[0];
    return body;
}

LckLightResource::LckLightResource() = default;

uint32_t LckLightResource::GetTypeId() const { return LckTypeKey("QXIF"); }

int32_t LckLightResource::Read(const void* record) {
    uint32_t bytes = 0;
    uint8_t* file = ChunkFileOf(record, &bytes);
    void* found = nullptr;
    void* lit = nullptr;
    if (file != nullptr) LckChunkFindLightAndMotion(&lit, &found, file, bytes);
    // Stored without a check of the entry; lightData goes with it so that the reader can test its
    // bounds.
    light = lit;
    lightData = {file, file != nullptr ? file + bytes : nullptr};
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
