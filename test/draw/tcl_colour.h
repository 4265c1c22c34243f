// Colours of the test menu: 0xRRGGBBAA words; the alpha byte is ignored.
#pragma once

#include <cstdint>

constexpr uint32_t TCL_COLOUR_WHITE = 0xFFFFFFFF;
constexpr uint32_t TCL_COLOUR_GREY = 0x808080FF;
constexpr uint32_t TCL_COLOUR_BLACK = 0x000000FF;
