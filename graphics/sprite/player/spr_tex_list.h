// The engine's sprite texture list: a 2-D texture list bound to the texture
// object whose textures its indices select.
#pragma once

#include <cstdint>

#include "graphics/sprite/data/hy_spr_tex_list.h"

class HyTexture;

class CSprTexList : public HySprTexList {
public:
    CSprTexList() = default;
    // Loaded from a "TEXC" block of size bytes (see HySprTexList::Load).
    CSprTexList(const void* data, uint32_t size);

    // Not owned.
    void SetTexture(HyTexture* texture) { m_texture = texture; }
    HyTexture* GetTexture() const { return m_texture; }

private:
    HyTexture* m_texture = nullptr;
};
