// Where the sample banks put the mission gimmicks' pieces, in the gimmick's
// own frame (x across, y up, the front facing +z): the Hong Kong time bomb
// (bank 470: body, timer cells, nine parts in a 3 x 3 grid, detonator) and
// the seven hostages (bank 472). Models are boxes; colliders are hit-mesh
// boxes of the same extent.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/sample_cover_layout.h"

inline constexpr int SAMPLE_BOMB_PARTS = 9;
inline constexpr int SAMPLE_HOSTAGES = 7;

// The bomb's casing (also its body model), part p's box (its cut look is
// the lower half), the detonator zone and timer cell c (0..4).
SampleBox SampleBombBodyBox();
SampleBox SampleBombPartBox(int part);
SampleBox SampleBombDetonatorBox();
SampleBox SampleBombTimerBox(int cell);
// The box of a bomb collider item (633..643); false for another item.
bool SampleBombColliderBox(int32_t item, SampleBox* out);

// The timer cells' digit sheet (bank 470, a texture of its own list with a
// texture list for each object up to the last cell): 256 x 16 texels, two
// rows of five 45-texel cells (the display's cell steps of 0.17578125 and
// 0.5), the cell of index i filled with digit (i + 1) mod 10's colour
// (0xRRGGBB), the rest black. The cells' models show it unlit.
inline constexpr int32_t SAMPLE_BOMB_DIGIT_SHEET_ITEM = 652;
inline constexpr int32_t SAMPLE_BOMB_TIMER_LAST_OBJECT = 71;
uint32_t SampleBombDigitColour(int digit);
// The sheet's DDS file (RGBA8).
std::vector<uint8_t> SampleBombDigitSheet();

// Hostage i kneeling.
SampleBox SampleHostageBox(int hostage);
