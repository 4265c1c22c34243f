// Writes motions (node, morph-weight, camera, light and material motions
// share the layout: a 20-byte header, 40-byte channel records sorted by
// node, key arrays) from channels added in any order with their keys (written
// sorted by node, stable); and morph target sets.
//
// Build() lays the motion out in memory with its references set as address
// words, as relocated data; BuildImage() gives the file form, references as
// byte offsets from the image start (0: none), for fuzzing and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/motion/qv_motion.h"

class MotionBuilder {
public:
    // flags: QV_MOTION_NODE, QV_MOTION_MORPH, 0x2 (camera motion), 0x4
    // (light motion) or the kind 0x10 (material motion), and the play mode.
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

// The node word of a material channel: material index (low 16 bits) and
// texture index (high 16 bits).
inline int32_t MaterialChannelNode(int16_t material, int16_t texture) {
    return int32_t(uint32_t(uint16_t(material)) | uint32_t(uint16_t(texture)) << 16);
}

// One attribute of a morph target: the base attribute's kind, the form and
// the data (float triples for positions and vectors, else values of the base
// attribute's type).
struct MorphAttribDesc {
    uint32_t kind = 0;
    bool delta = false;
    std::vector<uint8_t> data;
};
// The target's data for one vertex buffer; kinds 0 means the OR of the
// attribute kinds.
struct MorphBufferDesc {
    int32_t buffer = 0;
    uint32_t kinds = 0;
    std::vector<MorphAttribDesc> attribs;
};
struct MorphTargetDesc {
    std::vector<MorphBufferDesc> buffers;
};

inline MorphAttribDesc MorphAttrib(uint32_t kind, bool delta, std::vector<uint8_t> data) {
    MorphAttribDesc a;
    a.kind = kind;
    a.delta = delta;
    a.data = std::move(data);
    return a;
}
// A target with data for one vertex buffer.
inline MorphTargetDesc MorphTarget(int32_t buffer, std::vector<MorphAttribDesc> attribs) {
    MorphBufferDesc b;
    b.buffer = buffer;
    b.attribs = std::move(attribs);
    MorphTargetDesc t;
    t.buffers.push_back(std::move(b));
    return t;
}

// Morph target sets for a base model with bufferCount vertex buffers.
// File form: the set {count, offset of the target references}, the
// references {0, offset of the table}, per target its table (one entry per
// vertex buffer: {2, offset of the record} or {0, 0}), then per buffer the
// 16-byte record, its attribute records and their data; offsets from the
// image start.
class MorphSetBuilder {
public:
    explicit MorphSetBuilder(int32_t bufferCount) : m_buffers(bufferCount) {}
    MorphSetBuilder& Add(MorphTargetDesc target) {
        m_targets.push_back(std::move(target));
        return *this;
    }
    // The relocated set, valid while this builder lives and until the next
    // Build; null when the description names a buffer outside the count.
    const QvMorphTargetSet* Build();
    // The bytes the built set occupies.
    QvDataSpan Span() const {
        const auto* p = reinterpret_cast<const uint8_t*>(m_storage.data());
        return {p, p + m_size};
    }
    std::vector<uint8_t> BuildImage() const;
    int32_t BufferCount() const { return m_buffers; }

private:
    int32_t m_buffers;
    std::vector<MorphTargetDesc> m_targets;
    std::vector<uint64_t> m_storage;
    size_t m_size = 0;
};

// Turns a morph target set image for bufferCount vertex buffers into
// address words in place, every reference checked to lie inside the image
// and every record read to lie inside it; a word referred to twice is
// relocated once. The set, or null when the image does not hold one.
QvMorphTargetSet* MorphSetRelocateImage(void* image, size_t size, int32_t bufferCount);
