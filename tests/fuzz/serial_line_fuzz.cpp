// Text of the serial line through the decoder: every record that comes out
// holds 1 to 256 bytes and the ring never holds more than 99. The same text
// is then sent back in pieces: a piece is taken whole or refused whole.
#include <cstdint>
#include <cstdlib>

#include "framework/core/debug.h"
#include "game/link/transport/serial_port.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSerialPort port;
    size_t at = 0;
    while (at < size) {
        const size_t n = std::min<size_t>(size - at, CSerialPort::kReadChars);
        port.Decode(reinterpret_cast<const char*>(data + at), int32_t(n));
        at += n;
        if (port.Waiting() > CSerialPort::kRingEntries - 1) std::abort();
    }
    uint8_t record[CSerialPort::kRecordBytes];
    for (int32_t n; (n = port.Receive(record)) != 0;)
        if (n < 1 || n > CSerialPort::kRecordBytes) std::abort();
    for (size_t i = 0; i + 2 <= size; i += 2) {
        const int32_t length = (data[i] | data[i + 1] << 8) % 600;
        if (i + 2 + size_t(length) > size) break;
        port.Send(data + i + 2, length);
    }
    port.Flush();
    return 0;
}
