// The archive table: one archive, "data.afs", whose entries are the data
// banks, with lookups by name and by index. Banks are read as plain files,
// so nothing in the game mounts it.
#pragma once

#include <cstdint>

struct AfsArchiveRow {
    const char* fileName;
    int32_t entryCount;
    int32_t reserved;
};

inline constexpr int32_t AFS_ARCHIVE_COUNT = 1;
extern const AfsArchiveRow AfsArchiveTable[AFS_ARCHIVE_COUNT];

// The entry count of an archive row; 0 outside the table.
int32_t AfsArchive_GetCount(int32_t archive);
// The index of the name in the archive's name list (exact comparison), or -1
// when the archive is outside the table, has no list or no entries, or the
// name is absent or null.
int32_t AfsArchive_FindName(int32_t archive, const char* name);
// The name of an entry of the bank archive; null outside its entries.
const char* AfsArchive_GetName(int32_t index);
