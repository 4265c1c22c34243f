/*
 * Exchanges records with the other cabinet as hex text over a terminal line. Send collects records
 * in one buffer and Flush writes them as a single line; Pump reads a waiting line and Decode turns
 * it into ring entries, which Receive hands out oldest first. Flush and Pump poll with a zero
 * timeout before they touch the descriptor, so a line that is not ready does not hold up the
 * caller.
 */
#include "game/link/transport/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/core/debug.h"
#include "platform/state_paths.h"

namespace {

// Written by signal handlers, hence the type. The index is the port number, 1 or 2.
volatile sig_atomic_t g_signal[3] = {0, 0, 0};

void OnPort1Signal(int) { g_signal[1] = 1; }
void OnPort2Signal(int) { g_signal[2] = 1; }

// Upper-case digits give -1 as well, since Send writes only lower case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

CSerialPort::CSerialPort() : m_ring(kRingEntries) {}

CSerialPort::~CSerialPort() = default;

bool CSerialPort::SignalSeen(int32_t port) { return g_signal[port == 2 ? 2 : 1] != 0; }

int32_t CSerialPort::Open(int32_t port, int32_t signalMode) {
    if (signalMode != 0 && signalMode != 1) return -1;
    Close();
    m_port = port == 2 ? 2 : 1;
    const std::string path = PlatformMapPath(m_port == 2 ? "/dev/ttyS1" : "/dev/ttyS0");
    int flags = O_RDWR | O_NOCTTY | O_CLOEXEC;
    if (signalMode == 1) flags |= O_NONBLOCK;
    m_fd = open(path.c_str(), flags);
    if (m_fd < 0) return -1;
    if (isatty(m_fd) == 0) {
        PlDebugPrintf("SERIAL ERROR:%s IS NOT A TERMINAL", path.c_str());
        Close();
        return -1;
    }
    if (signalMode == 1) {
        // Cleared before O_ASYNC is switched on, so a signal that arrives during the rest of the
        // set-up is not wiped out.
        g_signal[m_port] = 0;
        struct sigaction action {};
        action.sa_handler = m_port == 2 ? OnPort2Signal : OnPort1Signal;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGIO, &action, nullptr) != 0) return 0;
        // The owner is named first, because SIGIO goes to the process set by F_SETOWN once O_ASYNC
        // is on.
        fcntl(m_fd, F_SETOWN, getpid());
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL, 0) | O_ASYNC);
    }
    tcgetattr(m_fd, &m_saved);
    std::memset(&m_settings, 0, sizeof m_settings);
    // ICRNL turns a carriage return into a newline, so either character ends a line in canonical
    // mode.
    m_settings.c_iflag = IGNPAR | ICRNL;
    m_settings.c_oflag = 0;
    m_settings.c_cflag = B115200 | CS8 | CREAD | CLOCAL | CRTSCTS;
    m_settings.c_lflag = ICANON;
    m_settings.c_cc[VMIN] = 1;
    m_settings.c_cc[VTIME] = 0;
    if (signalMode == 0) m_settings.c_cc[VEOF] = 4;
    cfsetispeed(&m_settings, B115200);
    cfsetospeed(&m_settings, B115200);
    // Discards input received before these settings, which would otherwise be decoded as part of
    // the first line.
    tcflush(m_fd, TCIFLUSH);
    if (tcsetattr(m_fd, TCSANOW, &m_settings) != 0) {
        Close();
        return -1;
    }
    return m_fd;
}

// A record of n bytes takes 2n + 1 characters. The largest, 511 bytes, needs 1022 digits and a
// '/', and with Flush's newline fills the 1024 characters exactly, so it fits only an empty
// buffer. A refused record adds nothing, and those buffered before it stay.
int32_t CSerialPort::Send(const void* data, int32_t length) {
    if (length > kMaxSendBytes) {
        PlDebugPrintf("SERIAL ERROR:SEND DATA SIZE TOO LARGE!!");
        return 0;
    }
    if (length < 0 || data == nullptr) return 0;
    // Room for the text, its '/' and the line's '\n'.
    if (m_sendLength + 2 * length + 1 > kSendChars - 1) {
        PlDebugPrintf("SERIAL ERROR:SEND BUFFER FULL!!");
        return 0;
    }
    static const char kDigits[] = "0123456789abcdef";
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < length; ++i) {
        // High digit first, as Decode expects: 0x3a becomes "3a".
        m_send[m_sendLength++] = kDigits[bytes[i] >> 4];
        m_send[m_sendLength++] = kDigits[bytes[i] & 15];
    }
    m_send[m_sendLength++] = '/';
    return 1;
}

void CSerialPort::Flush() {
    if (m_sendLength == 0) return;
    // Send keeps one character free for this newline.
    m_send[m_sendLength++] = '\n';
    if (m_fd >= 0) {
        pollfd p{m_fd, POLLOUT, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0) {
            const ssize_t n = write(m_fd, m_send, size_t(m_sendLength));
            (void)n;  // what the line does not take now is lost
        }
    }
    // Emptied even when nothing was written, so old records are not sent late and Send has its
    // full room again.
    m_sendLength = 0;
}

void CSerialPort::Pump() {
    if (m_fd < 0) return;
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) return;
    char text[kReadChars];
    const ssize_t n = read(m_fd, text, sizeof text);
    if (n > 0) Decode(text, int32_t(n));
}

// Pairs digits into bytes and stores a record at its '/': "3a0f/" gives the two bytes 0x3a and
// 0x0f. A value of -1 in high means the next digit starts a byte. The state is local to the call,
// so a record must end within the given text; whatever follows the last '/' is dropped.
void CSerialPort::Decode(const char* text, int32_t length) {
    uint8_t record[kRecordBytes];
    int32_t count = 0;
    int32_t high = -1;
    bool tooLong = false;
    for (int32_t i = 0; i < length; ++i) {
        const char c = text[i];
        const int value = HexValue(c);
        if (value >= 0) {
            if (high < 0) {
                high = value;
            } else if (count < kRecordBytes) {
                record[count++] = uint8_t(high << 4 | value);
                high = -1;
            } else {
                // Digits beyond 256 bytes are still consumed in pairs, so the record is dropped
                // whole at its '/' and the next one starts cleanly.
                tooLong = true;
                high = -1;
            }
        } else if (c == '/' && count > 0) {
            if (tooLong)
                PlDebugPrintf("SERIAL ERROR:RECEIVE DATA TOO LARGE");
            else if (!PutRecord(record, count))
                PlDebugPrintf("PUT QUEUE ERROR");
            count = 0;
            high = -1;
            tooLong = false;
        } else if (c != '\n') {
            // A '/' with no complete byte before it ends up here too.
            PlDebugPrintf("SERIAL ERROR:RECEIVE DATA INVALID:%d", int(uint8_t(c)));
        }
    }
}

bool CSerialPort::PutRecord(const uint8_t* bytes, int32_t count) {
    // When the ring is full the new record is refused and the waiting ones are kept.
    if (m_count >= kRingEntries - 1) return false;
    Entry& e = m_ring[size_t(m_write)];
    e.count = count;
    std::memcpy(e.bytes, bytes, size_t(count));
    m_write = (m_write + 1) % kRingEntries;
    ++m_count;
    return true;
}

int32_t CSerialPort::Receive(void* buffer) {
    if (m_count == 0 || buffer == nullptr) return 0;
    const Entry& e = m_ring[size_t(m_read)];
    std::memcpy(buffer, e.bytes, size_t(e.count));
    m_read = (m_read + 1) % kRingEntries;
    --m_count;
    // The entry is still intact after the index has moved, because only a later PutRecord can
    // overwrite it.
    return e.count;
}

void CSerialPort::Service() {
    Flush();
    Pump();
}
