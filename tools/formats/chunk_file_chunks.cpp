/*
 * Turns motions, cameras, lights, morph sets and texture lists into chunks of a model-library
 * file. Each function builds the bytes of one chunk and, where those bytes refer to each other,
 * lists the positions of the words that hold offsets; both then go to ChunkFileRaw. Offsets count
 * from the start of the chunk's data, and zero stands for no reference, so zero words in motions
 * and morph sets stay off the list.
 */
#include "tools/formats/chunk_file_chunks.h"

#include <cstring>
#include <vector>

#include "tools/formats/camera_light_writer.h"

namespace {

// Copies through memcpy because the position need not be aligned for a uint32_t. There is no
// bounds check: the four bytes must lie inside the vector.
uint32_t Get32(const std::vector<uint8_t>& v, size_t at) {
    uint32_t x;
    std::memcpy(&x, &v[at], 4);
    return x;
}

void ChunkPut32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

}  // namespace

ChunkFileChunk MotionWriteChunk(const char* tag, const MotionBuilder& motion) {
    // The file form refers by offsets from the motion's start: the data
    // positions the chunk lists.
    std::vector<uint8_t> image = motion.BuildImage();
    std::vector<uint32_t> words;
    const uint32_t channels = Get32(image, offsetof(QvMotion, channels));
    if (channels != 0) {
        words.push_back(uint32_t(offsetof(QvMotion, channels)));
        const int32_t count = int32_t(Get32(image, offsetof(QvMotion, channelCount)));
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t keys =
                uint32_t(channels + i * sizeof(QvMotionChannel) + offsetof(QvMotionChannel, keys));
            // A channel without keys holds 0 here and must stay unlisted, or the null would be
            // taken for an offset.
            if (Get32(image, keys) != 0) words.push_back(keys);
        }
    }
    return ChunkFileRaw(tag, std::move(image), std::move(words));
}

ChunkFileChunk RecordWriteChunk(const char* tag, uint32_t head, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes(8 + data.size(), 0);
    ChunkPut32(bytes, 0, head);
    // The data follows the two head words, so its offset is 8; the position of this word, 4, is
    // the one listed.
    ChunkPut32(bytes, 4, 8);
    if (!data.empty()) std::memcpy(&bytes[8], data.data(), data.size());
    return ChunkFileRaw(tag, std::move(bytes), {4});
}

ChunkFileChunk CameraWriteChunk(uint32_t kind, const QvCameraData& data) {
    return RecordWriteChunk("QKCA", kind, CameraWriteData(kind, data));
}

ChunkFileChunk LightWriteChunk(uint32_t type, const QvLightData& data) {
    return RecordWriteChunk("QKLI", type, LightWriteData(type, data));
}

ChunkFileChunk MorphSetWriteChunk(const MorphSetBuilder& set) {
    // The image refers by offsets from its start; every non-zero reference
    // is listed (the layout of MorphSetBuilder::BuildImage).
    std::vector<uint8_t> image = set.BuildImage();
    std::vector<uint32_t> words;
    // Lists the reference at a position unless it is zero and returns its value, so one call both
    // records a reference and follows it.
    auto list = [&](size_t at) {
        if (Get32(image, at) != 0) words.push_back(uint32_t(at));
        return size_t(Get32(image, at));
    };
    const int32_t count = image.empty() ? 0 : int32_t(Get32(image, 0));
    if (count > 0) list(4);
    for (int32_t j = 0; j < count; ++j) {
        // Target j has two words from 8 + 8 * j, the second being its table: for j = 1 the
        // reference sits at 20.
        const size_t table = list(8 + size_t(j) * 8 + 4);
        for (int32_t b = 0; table != 0 && b < set.BufferCount(); ++b) {
            const size_t entry = table + size_t(b) * 8;
            // The second word of an entry without the data flag is neither listed nor followed.
            if (!(Get32(image, entry) & QV_MORPH_ENTRY_DATA)) continue;
            const size_t record = list(entry + 4);
            const int32_t attribs = int32_t(Get32(image, record + 8));
            const size_t first = list(record + 12);
            for (int32_t k = 0; first != 0 && k < attribs; ++k) list(first + size_t(k) * 20 + 16);
        }
    }
    return ChunkFileRaw("QKMR", std::move(image), std::move(words));
}

ChunkFileChunk TextureListWriteChunk(int32_t count) {
    // One count word plus a zero word per texture: 3 textures take 16 bytes. A negative count adds
    // no words, which keeps the size from wrapping.
    std::vector<uint8_t> bytes(4 + 4 * size_t(count > 0 ? count : 0), 0);
    ChunkPut32(bytes, 0, uint32_t(count));
    return ChunkFileRaw("QKTL", std::move(bytes));
}
