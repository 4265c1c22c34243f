// The test that refuses an offensive name before it is stored: a word of
// the region's list, or a listed letter pair at positions 0-1, 1-2, or 0-2
// around a separator.
#pragma once

#include <cstdint>

// 1 when the three characters may be stored, 0 when refused. The region
// comes from the backup manager (0 home, otherwise overseas).
int32_t NameEntryCheckName(const char* name);
// The same with the region given.
int32_t NameCheckForRegion(const char* name, int32_t region);
