// Stands in for the engine sprite player until the sprite layer is built on
// the 2-D animation data and player below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/runtime/maths/lck_maths_types.h"
#include "game/sprite/anim/hy_spr_anim_player.h"
#include "game/sprite/data/hy_spr_scene.h"
#include "game/sprite/data/hy_spr_tex_list.h"
