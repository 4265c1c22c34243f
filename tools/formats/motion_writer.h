// Writes motions (node, morph-weight and camera motions share the layout:
// a 20-byte header, 40-byte channel records sorted by node, key arrays)
// from channels added in order with their keys.
//
// Build() lays the motion out in memory with its references set as address
// words, as relocated data; BuildImage() gives the file form, references as
// byte offsets from the image start (0: none), for fuzzing and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/lib/motion/qv_motion.h"

class MotionBuilder {
public:
    // flags: QV_MOTION_NODE, QV_MOTION_MORPH, 0x2 (camera motion), play mode.
    MotionBuilder(uint32_t flags, float start, float end) : m_header{flags, start, end, 0, 0} {}

    // The channel's play mode is ORed into its type word; by default it
    // clamps to a range wide enough to leave every frame as it is.
    struct ChannelSpec {
        uint32_t kind;
        uint32_t type;
        int32_t node;
        uint32_t play = QV_MOTION_PLAY_CLAMP;
        float mapStart = -1e9f, mapEnd = 1e9f;
        float activeStart = -1e9f, activeEnd = 1e9f;
    };

    // Keys given as raw records of one layout (graphics/lib/motion/qv_motion_key.h).
    template <class Key>
    MotionBuilder& Add(const ChannelSpec& spec, const std::vector<Key>& keys) {
        std::vector<uint8_t> bytes(keys.size() * sizeof(Key));
        if (!bytes.empty()) std::memcpy(bytes.data(), keys.data(), bytes.size());
        return AddBytes(spec, int32_t(keys.size()), std::move(bytes));
    }
    MotionBuilder& AddBytes(const ChannelSpec& spec, int32_t keyCount, std::vector<uint8_t> keys);

    // The relocated motion, valid while this builder lives and until the next
    // Build; null when the layout cannot be expressed in address words.
    const QvMotion* Build();
    // The file form.
    std::vector<uint8_t> BuildImage() const;

private:
    struct Pending {
        QvMotionChannel channel;
        std::vector<uint8_t> keys;
    };
    QvMotion m_header;
    std::vector<Pending> m_pending;
    std::vector<uint64_t> m_storage;
};

// Turns the references of a motion image in file form into address words in
// place, each checked to lie inside the image (the header's channel array,
// and each channel record's key array). Answers the motion, or null when a
// reference or the channel array falls outside the image.
QvMotion* MotionRelocateImage(void* image, size_t size);
