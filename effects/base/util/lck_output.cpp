/*
 * Formats runtime messages into a fixed stack buffer before output, and forwards the fog settings
 * to the graphics library.
 */
#include "effects/base/util/lck_output.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/view/qv_fog.h"

namespace {

constexpr size_t kTextBytes = 68;

}  // namespace

void LckWarn(const char* format, ...) {
    char text[kTextBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Written as plain text, so percent signs in the result are not interpreted again; no newline
    // is added.
    std::fputs(text, stderr);
}

void LckDebugPrint(int32_t x, int32_t y, const char* format, ...) {
    char text[kTextBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qvDebugPrintAt(x, y, "%s", text);
}

void LckFogEnable(int32_t on) { qvFogEnable(on); }

void LckFogSetColor(const float rgb[3]) { qvFogSetColor(rgb[0], rgb[1], rgb[2]); }

// Signed distances are accepted: -10 and -500 give fog from 10 to 500.
void LckFogSetRange(float start, float end) { qvFogSetLinear(std::fabs(start), std::fabs(end)); }
