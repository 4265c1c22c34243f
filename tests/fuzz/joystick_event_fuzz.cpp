// Joystick event streams from arbitrary bytes: the input is what the first
// port's device gives (8-byte events, possibly cut short), read through the
// pad server for a few frames with a client on every port; the raw and
// logical values stay in their ranges and a device at its end is let go.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/debug.h"
#include "framework/input/pad_client.h"
#include "framework/input/pad_server.h"
#include "platform/atomic_file.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

std::string g_prefix;

void Require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    g_prefix = FuzzStateDir() + "/js";
    PlPadSetDevicePrefix(g_prefix.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!PlatformWriteFileAtomic(g_prefix + "0", data, size)) return 0;
    PlPadServerInit();
    PlPadServerCreate();
    PlPad* pads[PL_PAD_PORT_MAX];
    for (int i = 0; i < PL_PAD_PORT_MAX; ++i) pads[i] = new PlPad(i);
    for (int frame = 0; frame < 4; ++frame) PlPadServerExecute();
    for (int i = 0; i < PL_PAD_PORT_MAX; ++i) {
        const PlPadPort* port = PlPadGetServer()->GetPort(i);
        for (float axis : port->rawAxes) Require(axis >= -32768.0f && axis <= 32767.0f);
        for (int code = 0; code < PL_PAD_LOGICAL_VALUES; ++code) {
            Require(port->logical[code] >= -128 && port->logical[code] <= 128);
        }
        delete pads[i];
    }
    PlPadServerDestroy();
    return 0;
}
