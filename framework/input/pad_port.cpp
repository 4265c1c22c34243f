// Pad ports: the joystick devices and the per-frame port step.
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "framework/core/debug.h"
#include "framework/input/pad_server.h"

namespace {

// Covers exactly the bits that kDigitalBits can set: 0x3FFF is bits 0 to 13, and 0x300 shifted by
// 32 is bits 40 and 41, the L2 and R2 entries. A control added to the table needs its bit here
// too, or ports will not list it as supported.
constexpr uint64_t kDefaultSupported = 0x3FFFull | 0x300ull << 32;

// Logical control code and the port bit it sets, for the digital controls.
struct DigitalBit {
    int32_t code;
    uint64_t bit;
};
constexpr DigitalBit kDigitalBits[] = {
    {PL_PAD_UP, 0x0001},          {PL_PAD_DOWN, 0x0002},   {PL_PAD_LEFT, 0x0004},
    {PL_PAD_RIGHT, 0x0008},       {PL_PAD_A, 0x0010},      {PL_PAD_B, 0x0020},
    {PL_PAD_C, 0x0040},           {PL_PAD_X, 0x0080},      {PL_PAD_Y, 0x0100},
    {PL_PAD_Z, 0x0200},           {PL_PAD_L, 0x0400},      {PL_PAD_R, 0x0800},
    {PL_PAD_START, 0x1000},       {PL_PAD_SELECT, 0x2000}, {PL_PAD_L2, 0x0100ull << 32},
    {PL_PAD_R2, 0x0200ull << 32},
};

// The index is the port number given in the server's constructor, so port 2 with the default
// prefix yields "/dev/input/js2".
std::string DevicePath(int32_t index) { return PlPadGetDevicePrefix() + std::to_string(index); }

}  // namespace

void PlPadServer::OpenDevices() {
    for (PlPadPort& port : m_ports) OpenDevice(port);
}

// Input state and counts are reset before the open, so a port whose device is missing still starts
// with released buttons and centred axes. A failure is recorded in deviceClosed and is not
// reported to the caller.
void PlPadServer::OpenDevice(PlPadPort& port) {
    port.axisCount = 2;
    port.buttonCount = 32;
    std::memset(port.rawAxes, 0, sizeof(port.rawAxes));
    port.rawButtons = 0;
    port.eventBytes = 0;
    // Non-blocking from the start: opening a FIFO must not wait for a writer.
    const int fd = open(DevicePath(port.index).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        port.deviceClosed = 1;
        return;
    }
    port.descriptor = fd;
    // Devices without the joystick queries keep the preset counts.
    uint8_t count = 0;
    // The query writes a single byte, hence the uint8_t; the value is used only when the call
    // succeeds.
    if (ioctl(fd, JSIOCGAXES, &count) == 0) port.axisCount = count;
    if (ioctl(fd, JSIOCGBUTTONS, &count) == 0) port.buttonCount = count;
    // rawAxes has PL_JS_MAX_AXES entries, so a device with 16 axes is kept and one with 17 is
    // closed again.
    if (port.axisCount > PL_JS_MAX_AXES) {
        PlWarningPrintf("pad init error(num_axes(%d) > PL_JS_MAX_AXES(%d))", port.axisCount,
                        PL_JS_MAX_AXES);
        CloseDevice(port);
        port.deviceClosed = 1;
    }
}

// Resetting the descriptor to -1 makes a second call harmless. The destructor relies on this,
// since it closes every port, including those already lost.
void PlPadServer::CloseDevice(PlPadPort& port) {
    if (port.descriptor >= 0) close(port.descriptor);
    port.descriptor = -1;
}

// Drains all waiting events and returns when the device has no more. This depends on the
// O_NONBLOCK set in OpenDevice; with a blocking descriptor the frame would stall here.
void PlPadServer::ReadEvents(PlPadPort& port) {
    for (;;) {
        // Asks only for the bytes still needed to complete one event: with 3 of 8 bytes held, it
        // reads at most 5 and stores them behind those 3.
        const ssize_t n = read(port.descriptor, port.event + port.eventBytes,
                               sizeof(port.event) - size_t(port.eventBytes));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            // Unplugged (an error) or the far end closed (end of file): the
            // port stays set up with no input and the game goes on.
            PlErrorPrintf("PlPadServer: joystick device %s lost (port %d).",
                          DevicePath(port.index).c_str(), int(port.index));
            // The descriptor is now -1, so StepPort skips reading on later frames. Devices are
            // opened only on the server's first step, so the port stays without one.
            CloseDevice(port);
            port.deviceClosed = 1;
            port.rawButtons = 0;
            std::memset(port.rawAxes, 0, sizeof(port.rawAxes));
            port.eventBytes = 0;
            return;
        }
        port.eventBytes += int32_t(n);
        if (port.eventBytes < int32_t(sizeof(port.event))) continue;
        port.eventBytes = 0;
        PlJsEvent event;
        std::memcpy(&event, port.event, sizeof(event));
        // Events describing the initial state carry an extra flag bit. Removing it turns 0x81 into
        // 0x01, so controls already held at opening are handled like later changes.
        const uint8_t type = event.type & uint8_t(~JS_EVENT_INIT);
        if (type == JS_EVENT_BUTTON) {
            // The remainder keeps the shift below 32, the width of rawButtons; a larger shift
            // would be undefined. Button 33 therefore shares bit 1.
            const uint32_t bit = 1u << (event.number % 32u);
            if (event.value != 0) {
                port.rawButtons |= bit;
            } else {
                port.rawButtons &= ~bit;
            }
        } else if (type == JS_EVENT_AXIS && event.number < PL_JS_MAX_AXES) {
            port.rawAxes[event.number] = float(event.value);
        }
    }
}

// The cases fall through on purpose: a new port is reset, given its defaults, set up and run
// within a single call. Later calls enter at PL_PAD_PORT_RUNNING directly.
bool PlPadServer::StepPort(PlPadPort& port) {
    switch (port.state) {
        case PL_PAD_PORT_NEW:
        case 1002:
        case 1003:
            port.flags &= uint8_t(~PL_PAD_PORT_SETUP);
            port.bits = 0;
            port.supported = 0;
            port.defaultSupported = 0;
            port.supportLevel = 0;
            std::memset(port.analogSupported, 0, sizeof(port.analogSupported));
            std::memset(port.defaultAnalogSupported, 0, sizeof(port.defaultAnalogSupported));
            [[fallthrough]];
        case PL_PAD_PORT_DEFAULTS:
            port.defaultSupported = kDefaultSupported;
            // Each channel's entry is one byte, so filling with 1 marks every channel as
            // supported.
            std::memset(port.defaultAnalogSupported, 1, sizeof(port.defaultAnalogSupported));
            port.supportLevel = 1;
            [[fallthrough]];
        case PL_PAD_PORT_SET_UP:
        case 501:
            port.flags |= PL_PAD_PORT_SETUP | PL_PAD_PORT_CHANGED;
            port.supported = port.defaultSupported;
            std::memcpy(port.analogSupported, port.defaultAnalogSupported,
                        sizeof(port.analogSupported));
            port.state = PL_PAD_PORT_RUNNING;
            [[fallthrough]];
        case PL_PAD_PORT_RUNNING:
            if ((port.flags & PL_PAD_PORT_SETUP) == 0) return true;
            if (port.descriptor >= 0) ReadEvents(port);
            // The bits are rebuilt from the logical values on every step, so a released control
            // drops out without separate handling. Ports without a device go through this as well.
            port.bits = 0;
            for (const DigitalBit& d : kDigitalBits) {
                if (port.logical[d.code] != 0) port.bits |= d.bit;
            }
            std::memset(port.analog, 0, sizeof(port.analog));
            // The two Y values change sign and the X values do not: a logical Y1 of 100 is stored
            // as -100. Channels 4 to 14 keep the zero from the clearing above.
            port.analog[0] = int16_t(-port.logical[PL_PAD_AKEY_Y1]);
            port.analog[1] = int16_t(port.logical[PL_PAD_AKEY_X1]);
            port.analog[2] = int16_t(-port.logical[PL_PAD_AKEY_Y2]);
            port.analog[3] = int16_t(port.logical[PL_PAD_AKEY_X2]);
            return true;
        default:
            // The failed state has no case of its own, so the port lands here again on every later
            // step and keeps returning false.
            port.state = PL_PAD_PORT_FAILED;
            return false;
    }
}
