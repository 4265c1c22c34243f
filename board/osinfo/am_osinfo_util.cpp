// amOsinfo plumbing: where files are, messages, waits, commands and the
// checks on every value that goes into a command.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "board/device/am_log.h"
#include "board/osinfo/am_osinfo_internal.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "platform/command_runner.h"
#include "platform/state_paths.h"

// Holds the settings the other helpers share, namely root prefix, port name and debug level, and
// does their file reads, waits, command runs and value checks. The settings are plain globals
// without a lock, so they belong before any concurrent use. Address words carry the first octet in
// the low byte, and formatting, parsing and checks all rely on that. The parsers write their
// output only on success.
int32_t amOsinfoDebugLevel = 0;

namespace {

std::string g_root;
std::string g_interface = "eth0";

}  // namespace

void amOsinfoSetRoot(const char* root) { g_root = root != nullptr ? root : ""; }

void amOsinfoSetInterface(const char* name) {
    g_interface = name != nullptr && *name != '\0' ? name : "eth0";
}

// Joined without a separator, so the path must start with a slash. An empty root leaves it as
// written.
std::string OsinfoPath(const char* boardPath) { return g_root + boardPath; }

std::string OsinfoResolvConfPath() {
    // With a root set or on the board the usual file is used. Otherwise a copy in the state
    // directory stands in, and the host's own settings stay untouched.
    if (!g_root.empty() || PlatformOnBoard()) return OsinfoPath("/etc/resolv.conf");
    const std::string dir = PlatformStateDir() + "/etc";
    // Opening a file for writing does not create directories, so this one has to exist first.
    PlatformMakeDirs(dir);
    return dir + "/resolv.conf";
}

// Returns a reference to the global, so a later amOsinfoSetInterface changes what its holders see.
const std::string& OsinfoInterface() { return g_interface; }

void OsinfoLog(const char* format, ...) {
    if (amOsinfoDebugLevel < 1) return;
    va_list args;
    va_start(args, format);
    AmLogV("", 1024, format, args);
    va_end(args);
}

// True means the file was opened; a read error later just ends the text early. If the open fails,
// the output keeps its old content.
bool OsinfoReadFile(const std::string& path, std::string* out, size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out->clear();
    char buffer[4096];
    while (out->size() < limit) {
        // Never asks for more than the limit leaves, so the result cannot exceed it.
        const size_t want = std::min(sizeof buffer, limit - out->size());
        const ssize_t got = read(fd, buffer, want);
        // A signal can interrupt a read before any data arrives; that is not the end of the file.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        out->append(buffer, size_t(got));
    }
    close(fd);
    return true;
}

void OsinfoSleepUsec(int64_t usec) {
    if (usec <= 0) return;
    const int64_t end = PlClockNowUsec() + usec;
    // A bound on the clock reads, so a stopped test clock cannot hang the wait.
    for (int64_t reads = 0; reads < usec + 1000; ++reads) {
        const int64_t now = PlClockNowUsec();
        if (now >= end) return;
        PlClockSourceFn source = nullptr;
        void* user = nullptr;
        PlClockGetSource(&source, &user);
        if (source != nullptr) continue;  // an installed test clock moves by itself
        // Sleeps at most 10 ms before the clock is read again. A wait of 25000 takes slices of
        // about 10000, 10000 and 5000.
        const int64_t slice = std::min<int64_t>(end - now, 10000);
        struct timespec ts = {time_t(slice / 1000000), long(slice % 1000000) * 1000L};
        nanosleep(&ts, nullptr);
    }
}

// A command that was not run counts as success, so callers carry on with their next step.
int OsinfoRun(const std::vector<std::string>& argv) {
    const int result = PlatformRunCommand(argv);
    return result == PLATFORM_COMMAND_NOT_RUN ? 0 : result;
}

std::string OsinfoFormatIpv4(uint32_t word) {
    // The longest text has 15 characters, which with the terminator fills the buffer exactly.
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", word & 0xFF, word >> 8 & 0xFF, word >> 16 & 0xFF,
             word >> 24);
    return text;
}

bool OsinfoIsNetmask(uint32_t word) {
    const uint32_t host = __builtin_bswap32(word);  // most significant byte first
    return host != 0 && (~host & (~host + 1)) == 0;
}

bool OsinfoIsHostAddress(uint32_t word) {
    const uint8_t first = word & 0xFF;
    // First octets from 224 up are multicast and reserved ranges, including the broadcast address.
    return word != 0 && first < 224;
}

bool OsinfoParseHexWord(const std::string& text, uint32_t* word) {
    // Eight digits fill 32 bits, so the shift below cannot lose any. A "0x" prefix is refused.
    if (text.empty() || text.size() > 8) return false;
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return false;
        }
        value = value << 4 | uint32_t(digit);
    }
    *word = value;
    return true;
}

bool OsinfoParsePid(const std::string& text, int32_t* pid) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    // Both searches fail together on blank text, so this test covers end as well.
    if (begin == std::string::npos) return false;
    int64_t value = 0;
    for (size_t i = begin; i <= end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps the 64 bit value from overflowing on long input. The
        // largest number accepted is 2147483647.
        if (value > 0x7FFFFFFF) return false;
    }
    if (value < 1) return false;
    *pid = int32_t(value);
    return true;
}

bool OsinfoParseIpv4(const std::string& text, uint32_t* word) {
    uint32_t value = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        size_t digits = 0;
        uint32_t number = 0;
        // Stopping after a fourth digit keeps number small, and the test below then refuses the
        // part.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            number = number * 10 + uint32_t(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || number > 255) return false;
        value |= number << (8 * part);
    }
    // Trailing text, even a blank, makes the address invalid.
    if (pos != text.size()) return false;
    *word = value;
    return true;
}
