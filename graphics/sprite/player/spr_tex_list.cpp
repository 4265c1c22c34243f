#include "graphics/sprite/player/spr_tex_list.h"

CSprTexList::CSprTexList(const void* data, uint32_t size) { Load(data, size); }
