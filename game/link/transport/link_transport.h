// One way of carrying the link's packets to the other cabinet.
#pragma once

#include <cstdint>

class CLinkTransport {
public:
    virtual ~CLinkTransport() = default;
    // Sends one packet (header and record); 1, or 0 when it could not go.
    virtual int32_t Write(const uint8_t* packet, int32_t length) = 0;
    // One packet of the peer into `buffer`: its length (more than `capacity`
    // when it did not fit: only `capacity` bytes are then there), or 0 when
    // none is waiting or the read failed. What comes from anyone but the
    // peer is dropped and counted.
    virtual int32_t Read(uint8_t* buffer, int32_t capacity) = 0;
    // The descriptor to wait on for input, -1 for none.
    virtual int32_t WaitDescriptor() const = 0;
    // Packets or connections from others than the peer, dropped so far.
    int32_t ForeignDropped() const { return m_foreign; }

protected:
    int32_t m_foreign = 0;
};
