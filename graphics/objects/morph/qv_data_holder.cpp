/*
 * Opens loaded chunk-file images in place and hands out pointers to the data inside them. Both
 * open functions test the tag, let HyRelocateData rewrite the image and write to the holder only
 * on success. The morph-motion path also measures the room behind the data start first, because
 * later reads take fields from there. The holders own nothing: closing one only clears its fields,
 * and the image stays with the caller.
 */
#include "graphics/objects/morph/qv_data_holder.h"

#include <cstring>

#include "graphics/lib/debug/qv_error.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"

namespace {

constexpr int32_t kBadShapeData = 55;
constexpr int32_t kBadMorphData = 56;
constexpr int32_t kHolderErrorLevel = 3;
constexpr size_t kMorphMotionMinBytes = 12;

// The size test comes before the compare, so an image shorter than the tag is not read past its
// end.
bool HasChunkFileTag(const void* file, size_t size) {
    return file != nullptr && size >= 4 && std::memcmp(file, "QKIF", 4) == 0;
}

// Copying the bytes lets the word sit at any alignment, since the chunk offset comes from the
// file.
uint32_t HolderRead32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// True when the first chunk's data (offset at byte 12 of the file, data
// offset at byte 8 of the chunk) leaves at least bytes bytes in the image.
bool DataHasRoom(const void* file, size_t size, size_t bytes) {
    const uint8_t* image = static_cast<const uint8_t*>(file);
    if (size < 16) return false;
    // The sums are 64-bit so that two large 32-bit offsets cannot wrap round and pass. With size
    // 64 and base 16, the data offset is read at byte 24; an offset of 32 puts the data at 48, and
    // 48 + 12 = 60 fits, while an offset of 40 gives 68 and is refused.
    const uint64_t base = HolderRead32(image + 12);
    if (base + 12 > size) return false;
    const uint64_t data = base + HolderRead32(image + base + 8);
    return data + bytes <= size;
}

}  // namespace

int32_t qvShapeOpen(QvShapeHolder* holder, void* file, size_t size) {
    void* data = HasChunkFileTag(file, size) ? HyRelocateData(file, size) : nullptr;
    if (data == nullptr) {
        qvReportError(kHolderErrorLevel, kBadShapeData);
        return 0;
    }
    holder->data = data;
    return 1;
}

void qvShapeClose(QvShapeHolder* holder) { holder->data = nullptr; }

int32_t qvMorphMotionOpen(QvMorphMotionHolder* holder, void* file, size_t size) {
    // The room for the fields read later is checked before relocating, so a
    // refused image stays as it was.
    void* data = nullptr;
    if (HasChunkFileTag(file, size) && DataHasRoom(file, size, kMorphMotionMinBytes)) {
        data = HyRelocateData(file, size);
    }
    if (data == nullptr) {
        qvReportError(kHolderErrorLevel, kBadMorphData);
        return 0;
    }
    // Clearing has to come before the store, or it would wipe the data pointer. It also drops any
    // weight array, so weights are attached after opening.
    qvMorphMotionInit(holder);
    holder->data = data;
    return 1;
}

int32_t qvMorphMotionInit(QvMorphMotionHolder* holder) {
    *holder = QvMorphMotionHolder{};
    return 1;
}

void qvMorphMotionClose(QvMorphMotionHolder* holder) { *holder = QvMorphMotionHolder{}; }

float qvMorphMotionLastFrame(const QvMorphMotionHolder* holder) {
    if (holder->data == nullptr) return 0.0f;
    float frame;
    // This reads bytes 8 to 11, the last of the 12 bytes that opening made sure of.
    std::memcpy(&frame, static_cast<const uint8_t*>(holder->data) + 8, sizeof frame);
    return frame;
}

float qvMorphSetWeight(QvMorphMotionHolder* holder, int32_t, int32_t i, float value) {
    if (holder->weights == nullptr) return 0.0f;
    const float old = holder->weights[i];
    holder->weights[i] = value;
    return old;
}

// An answer of 0 can mean either a zero weight or no weight array.
float qvMorphGetWeight(const QvMorphMotionHolder* holder, int32_t, int32_t i) {
    if (holder->weights == nullptr) return 0.0f;
    return holder->weights[i];
}
