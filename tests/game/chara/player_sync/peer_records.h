// Records of a peer cabinet, as the test peer plays them into the link: the type
// word, then the payload, 32-bit little-endian words.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/chara/player_sync/input_frame.h"
#include "tests/support/link_peer.h"

inline std::vector<uint8_t> PeerRecord(int32_t type, const int32_t* value, const void* payload,
                                       size_t bytes) {
    std::vector<uint8_t> record;
    auto word = [&record](int32_t w) {
        for (int i = 0; i < 4; ++i) record.push_back(uint8_t(uint32_t(w) >> (8 * i)));
    };
    word(type);
    if (value != nullptr) word(*value);
    const uint8_t* p = static_cast<const uint8_t*>(payload);
    record.insert(record.end(), p, p + bytes);
    return record;
}

inline bool PlayPeerSynch(int32_t value) {
    const std::vector<uint8_t> synch = PeerRecord(LINK_RECORD_SYNCH, &value, nullptr, 0);
    return LinkPeer::Get().Receive(synch.data(), int32_t(synch.size())) == 1;
}

// The peer's input sampled under the synchronisation value, then its
// synchronisation value: what arrives before this cabinet takes the frame.
inline bool PlayPeerFrame(int32_t value, const InputFrame& frame) {
    const std::vector<uint8_t> input = PeerRecord(LINK_RECORD_INPUT, &value, &frame, sizeof frame);
    return LinkPeer::Get().Receive(input.data(), int32_t(input.size())) == 1 &&
           PlayPeerSynch(value);
}

inline bool PlayPeerStatus(const uint8_t status[LINK_STATUS_BYTES]) {
    const std::vector<uint8_t> record =
        PeerRecord(LINK_RECORD_STATUS, nullptr, status, LINK_STATUS_BYTES);
    return LinkPeer::Get().Receive(record.data(), int32_t(record.size())) == 1;
}

inline bool PlayPeerShared(int32_t value, const uint8_t block[LINK_SHARED_BYTES]) {
    const std::vector<uint8_t> record =
        PeerRecord(LINK_RECORD_SHARED, &value, block, LINK_SHARED_BYTES);
    return LinkPeer::Get().Receive(record.data(), int32_t(record.size())) == 1;
}
