// Pad-assignment files from arbitrary bytes: the first bytes set the raw
// buttons and axes of every port, the rest is the file's text. The walk runs
// for a few frames with a client on each port; every logical value stays in
// its range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/debug.h"
#include "framework/input/pad_client.h"
#include "framework/input/pad_server.h"

namespace {

constexpr size_t kRawBytes = 4 + 2 * PL_JS_MAX_AXES;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    PlPadSetDevicePrefix("/nonexistent/pad-assign-fuzz/js");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kRawBytes) return 0;
    uint32_t buttons;
    std::memcpy(&buttons, data, 4);
    int16_t axes[PL_JS_MAX_AXES];
    std::memcpy(axes, data + 4, sizeof(axes));
    const std::string text(reinterpret_cast<const char*>(data + kRawBytes), size - kRawBytes);

    PlPadServerInit();
    PlPadServerCreate();
    PlPad* pads[PL_PAD_PORT_MAX];
    for (int i = 0; i < PL_PAD_PORT_MAX; ++i) pads[i] = new PlPad(i);
    PlPadServerLoadAssign(text.c_str());
    PlPadServerExecute();
    for (int i = 0; i < PL_PAD_PORT_MAX; ++i) {
        PlPadPort* port = PlPadGetServer()->GetPort(i);
        port->rawButtons = buttons;
        for (int a = 0; a < PL_JS_MAX_AXES; ++a) port->rawAxes[a] = axes[a];
    }
    for (int frame = 0; frame < 3; ++frame) PlPadServerExecute();
    for (int i = 0; i < PL_PAD_PORT_MAX; ++i) {
        const PlPadPort* port = PlPadGetServer()->GetPort(i);
        for (int code = 0; code < PL_PAD_LOGICAL_VALUES; ++code) {
            if (port->logical[code] < -128 || port->logical[code] > 128) std::abort();
        }
        delete pads[i];
    }
    PlPadServerDestroy();
    return 0;
}
