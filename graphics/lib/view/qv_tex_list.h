// Texture lists and texture-unit binding.
//
// A QvTexList block is an 8-byte header (count, then an address word naming
// the entries) followed in the same block by the 16-byte entries. The first
// word of an entry is the OpenGL texture name; the other three belong to the
// texture layer that fills the list. One library-wide pointer names the
// current list.
#pragma once

#include <cstdint>

struct QvTexListEntry {
    uint32_t name;  // OpenGL texture name
    uint32_t words[3];
};

struct QvTexList {
    int32_t count;
    uint32_t entries;  // self-relative address word (framework/core/address_word.h)
};

static_assert(sizeof(QvTexListEntry) == 16);
static_assert(sizeof(QvTexList) == 8);

// Bytes of a list block with count entries: count * 16 + 8.
int32_t qvTexListSize(int32_t count);
// The block becomes the list: count stored, entries at block + 8 with their
// count * 16 bytes cleared; *listOut := the list.
void qvTexListInit(QvTexList** listOut, int32_t count, void* block);
// The list's first entry (null for a list without entries).
QvTexListEntry* qvTexListEntries(const QvTexList* list);

// Answers 1.
int32_t qvTexListSetCurrent(QvTexList* list);
// -1 when listOut is null or no list is current, else 1 with the list.
int32_t qvTexListGetCurrent(QvTexList** listOut);

// Below the probed texture unit limit: makes the unit active and, with an
// entry, binds its texture name to GL_TEXTURE_2D. At or above the limit
// nothing happens. Answers 1.
int32_t qvShaderSetTexture(int32_t unit, const QvTexListEntry* entry);
// index >= 0: makes the list current and binds its entry index on the unit as
// qvShaderSetTexture does; a negative index only selects the unit (below the
// limit). Answers 1. The index comes from model data: with no list, or an
// index at or beyond the list's count, the unit is only selected.
int32_t qvTexUnitBindFromList(int32_t unit, QvTexList* list, int32_t index);
// The same with the current list.
int32_t qvTexUnitBindCurrent(int32_t unit, int32_t index);
