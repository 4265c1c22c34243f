/*
 * Queues motion channels with their raw key bytes, lays them out as one block with byte offsets,
 * and turns those offsets into address words. AddBytes only stores; BuildImage works out order and
 * offsets without changing the queue. Build copies that image into m_storage and has
 * MotionRelocateImage rewrite it in place, so the result points into m_storage and the next Build
 * replaces it. A relocated image no longer holds offsets and must not be relocated again.
 */
#include "tools/formats/motion_writer.h"

#include <algorithm>
#include <numeric>

#include "framework/core/address_word.h"

namespace {

constexpr size_t kChannelsAt = 24;  // header 20 bytes, padded to 8

// Rounds up to a multiple of 8, so 12 key bytes take 16. Since the channels start at 24 and are 40
// bytes each, every key array then starts on a multiple of 8.
size_t MotionPadded(size_t bytes) { return (bytes + 7) & ~size_t(7); }

}  // namespace

MotionBuilder& MotionBuilder::AddBytes(const ChannelSpec& spec, int32_t keyCount,
                                       std::vector<uint8_t> keys) {
    Pending p;
    // The initializer is positional: the active range comes before the map range here, the reverse
    // of ChannelSpec. The keys offset is not known yet; BuildImage fills it in. keyCount is stored
    // as given, without comparing it to the byte count.
    p.channel = {spec.kind,      spec.type | spec.play, spec.node, spec.activeStart,
                 spec.activeEnd, spec.mapStart,         spec.mapEnd, keyCount,
                 0,              0};
    p.keys = std::move(keys);
    m_pending.push_back(std::move(p));
    return *this;
}

std::vector<uint8_t> MotionBuilder::BuildImage() const {
    // The sampler scans channels once in node order, so they are written
    // sorted by node; channels of one node keep the order they were added in.
    std::vector<size_t> order(m_pending.size());
    // Sorts indexes instead of the queue, so this const method can run again after more channels
    // are added. Nodes 5, 2, 5 give the order 1, 0, 2.
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_pending[a].channel.node < m_pending[b].channel.node;
    });
    size_t bytes = kChannelsAt + m_pending.size() * sizeof(QvMotionChannel);
    for (const Pending& p : m_pending) bytes += MotionPadded(p.keys.size());
    std::vector<uint8_t> image(bytes, 0);
    QvMotion header = m_header;
    header.channelCount = int32_t(m_pending.size());
    header.channels = m_pending.empty() ? 0 : uint32_t(kChannelsAt);
    std::memcpy(image.data(), &header, sizeof header);
    // Must advance by the same padded sizes that were summed for the allocation, or the last keys
    // would run past the image.
    size_t keysAt = kChannelsAt + m_pending.size() * sizeof(QvMotionChannel);
    for (size_t i = 0; i < order.size(); ++i) {
        const Pending& p = m_pending[order[i]];
        QvMotionChannel c = p.channel;
        // A channel without keys gets offset 0, which the relocation leaves as null.
        c.keys = p.keys.empty() ? 0 : uint32_t(keysAt);
        std::memcpy(&image[kChannelsAt + i * sizeof c], &c, sizeof c);
        if (!p.keys.empty()) std::memcpy(&image[keysAt], p.keys.data(), p.keys.size());
        keysAt += MotionPadded(p.keys.size());
    }
    return image;
}

const QvMotion* MotionBuilder::Build() {
    const std::vector<uint8_t> image = BuildImage();
    m_storage.assign(image.size() / 8 + 1, 0);
    std::memcpy(m_storage.data(), image.data(), image.size());
    return MotionRelocateImage(m_storage.data(), image.size());
}

QvMotion* MotionRelocateImage(void* image, size_t size) {
    auto* base = static_cast<uint8_t*>(image);
    if (image == nullptr || size < sizeof(QvMotion) || reinterpret_cast<uintptr_t>(image) % 4) {
        return nullptr;
    }
    // An offset word naming `bytes` bytes inside the image becomes an address
    // word; 0 stays null.
    auto relocate = [&](uint32_t* word, uint64_t bytes) {
        const uint32_t offset = *word;
        if (offset == 0) return true;
        if (offset % 4 != 0 || offset > size || bytes > size - offset) return false;
        return PlAddrWordSet(word, base + offset);
    };
    auto* motion = reinterpret_cast<QvMotion*>(base);
    if (motion->channelCount < 0) return nullptr;
    const uint64_t channelBytes = uint64_t(motion->channelCount) * sizeof(QvMotionChannel);
    // Saved before relocate overwrites the word, since the channel array is located from the
    // offset below.
    const uint32_t channelsAt = motion->channels;
    // Offset 0 is valid only for a motion without channels.
    if (channelsAt == 0) return motion->channelCount == 0 ? motion : nullptr;
    if (!relocate(&motion->channels, channelBytes)) return nullptr;
    auto* channels = reinterpret_cast<QvMotionChannel*>(base + channelsAt);
    for (int32_t i = 0; i < motion->channelCount; ++i) {
        // The key array's extent is for the motion check to judge.
        uint32_t* word = &channels[i].keys;
        if (reinterpret_cast<uint8_t*>(word) < base + channelsAt) return nullptr;
        if (!relocate(word, 0)) return nullptr;
    }
    return motion;
}
