// A texture list that shares the textures of another (type "GBIX", tag
// "TEX " once complete): its own list block with the source's 16-byte
// entries, widths and heights, so that one entry can be replaced without
// touching the source. The textures stay the source's: destroying the copy
// frees its blocks only.
#pragma once

#include <cstdint>

#include "effects/runtime/resource/lck_texture_resource.h"

struct QvTexListEntry;

class LckTextureListCopy : public LckTextureResource {
public:
    // The copy from the runtime heap; null without a source list or when an
    // allocation fails.
    static LckTextureListCopy* Create(const LckTextureResource* source);
    ~LckTextureListCopy() override;

    int32_t Count() const;
    // Entry i of the copy, or null outside the list.
    QvTexListEntry* Entry(int32_t i);

private:
    LckTextureListCopy() = default;
    // The blocks and the source's entries and sizes; false when an
    // allocation fails.
    bool CopyFrom(const LckTextureResource* source);
};

// The first texture entry of the runtime resource table's texture list under
// id (a Buffer texture: value 1 to 3), or null.
const QvTexListEntry* LckResourceTextureEntry(uint32_t id);
