// The serial line as the manager's transport: packets go through
// CSerialPort::Send and come from CSerialPort::Receive.
#pragma once

#include "game/link/transport/link_transport.h"
#include "game/link/transport/serial_port.h"

class CSerialLink : public CLinkTransport {
public:
    explicit CSerialLink(CSerialPort* port) : m_port(port) {}
    int32_t Write(const uint8_t* packet, int32_t length) override {
        return m_port->Send(packet, length);
    }
    int32_t Read(uint8_t* buffer, int32_t capacity) override {
        if (capacity < CSerialPort::kRecordBytes) return 0;
        return m_port->Receive(buffer);
    }
    int32_t WaitDescriptor() const override { return m_port->GetFd(); }

private:
    CSerialPort* m_port;
};
