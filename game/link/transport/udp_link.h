// UDP datagrams: one packet a datagram, sent to the peer; datagrams from any
// other address or port are dropped and counted.
#pragma once

#include "game/link/transport/link_address.h"
#include "game/link/transport/link_transport.h"

class CUdpLink : public CLinkTransport {
public:
    ~CUdpLink() override;
    // A non-blocking datagram socket bound to the own address; false when
    // it cannot be made or bound (nothing left open).
    bool Open(const LinkAddresses& addresses);
    void Close();
    bool IsOpen() const { return m_fd > 0; }

    int32_t Write(const uint8_t* packet, int32_t length) override;
    int32_t Read(uint8_t* buffer, int32_t capacity) override;
    int32_t WaitDescriptor() const override { return m_fd > 0 ? m_fd : -1; }

private:
    int m_fd = 0;
    LinkAddresses m_addresses;
};
