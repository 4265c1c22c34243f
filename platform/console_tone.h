// The board's console tone ("/dev/console" with the tone request). This host
// has no board console: the tone is reported as absent and nothing sounds.
#pragma once

#include <cstdint>

// Sounds the tone request ((duration in ms << 16) + pitch). -1 when there is
// no console to open (always on this host), -2 when the console refuses the
// request, 0 when the tone started.
int PlatformConsoleTone(uint32_t request);
