// A TCP stream between the cabinets: the master listens on its own address
// and takes one connection from the peer's address; the slave connects from
// its own address. The stream is read as a header, then the record the
// header announces.
#pragma once

#include <cstdint>

#include "game/link/packet/link_record.h"
#include "game/link/transport/link_address.h"
#include "game/link/transport/link_transport.h"

class CTcpLink : public CLinkTransport {
public:
    ~CTcpLink() override;
    // Master: the non-blocking listening socket, bound and listening
    // (prints "BIND ERROR!!" when the bind fails). Slave: a non-blocking
    // stream socket bound to the own address. False when not made.
    bool Open(int32_t role, const LinkAddresses& addresses);
    // Slave: starts or finishes the connection; 1 once connected ("CONNECT
    // SUCCESS"), 0 while under way or after a failure ("CONNECT ERROR!!",
    // the socket closed so that the next Open starts again).
    int32_t Connect();
    // Master: takes one waiting connection from the peer's address; 1 when
    // taken ("ACCEPT"); connections from others are closed and counted.
    int32_t Accept();
    void Close();
    bool HasSocket() const { return m_data > 0 || m_listen > 0; }
    bool IsConnected() const { return m_connected; }

    int32_t Write(const uint8_t* packet, int32_t length) override;
    int32_t Read(uint8_t* buffer, int32_t capacity) override;
    int32_t WaitDescriptor() const override { return m_connected ? m_data : -1; }

private:
    int m_data = 0;
    int m_listen = 0;
    bool m_connecting = false;
    bool m_connected = false;
    LinkAddresses m_addresses;
    uint8_t m_stream[2 * LINK_PACKET_MAX_BYTES] = {};
    int32_t m_streamBytes = 0;
};
