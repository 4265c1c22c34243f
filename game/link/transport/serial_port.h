// A serial line to the other cabinet. Records travel as lower-case hex text,
// each ended by '/', all records of a frame on one line ended by '\n'; the
// line is read in canonical mode, one line per read. The board's ports
// "/dev/ttyS0" and "/dev/ttyS1" map into the state directory, and only a
// terminal is opened there.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <vector>

#include "game/link/transport/fd_holder.h"

class CSerialPort : public CFdHolder {
public:
    static constexpr int32_t kRingEntries = 100;   // at most 99 held
    static constexpr int32_t kRecordBytes = 256;
    static constexpr int32_t kSendChars = 1024;    // text and its '\n'
    static constexpr int32_t kMaxSendBytes = 511;
    static constexpr int32_t kReadChars = 1024;

    CSerialPort();
    ~CSerialPort() override;

    // Port 2 is "/dev/ttyS1", any other "/dev/ttyS0"; signal mode 0 or 1
    // (1: non-blocking, SIGIO sets the port's flag). The descriptor, or -1
    // (bad mode, no such device, not a terminal, settings refused); 0 when
    // the signal handler cannot be installed.
    int32_t Open(int32_t port, int32_t signalMode);
    // Buffers the bytes as hex and a '/'; 1, or 0 with a message when more
    // than 511 bytes or more than the send buffer has room for.
    int32_t Send(const void* data, int32_t length);
    // Writes the buffered line when the line takes it at once; always
    // empties the buffer.
    void Flush();
    // Reads one waiting line and decodes its records into the ring.
    void Pump();
    // The oldest record into `buffer` (at least 256 bytes): its byte count,
    // 0 when none waits.
    int32_t Receive(void* buffer);
    // Flush, then Pump.
    void Service();
    // Decodes one line's text into the ring (what Pump does with a read).
    void Decode(const char* text, int32_t length);

    int32_t Waiting() const { return m_count; }
    // Whether SIGIO reached the port since it was opened (signal mode).
    static bool SignalSeen(int32_t port);

private:
    bool PutRecord(const uint8_t* bytes, int32_t count);

    int32_t m_port = 1;
    termios m_saved{};
    termios m_settings{};
    struct Entry {
        int32_t count;
        uint8_t bytes[kRecordBytes];
    };
    std::vector<Entry> m_ring;
    int32_t m_read = 0;
    int32_t m_write = 0;
    int32_t m_count = 0;
    char m_send[kSendChars] = {};
    int32_t m_sendLength = 0;
};
