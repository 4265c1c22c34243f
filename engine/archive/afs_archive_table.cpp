/*
 * Answers count and name lookups over a constant archive table. Rows pair by position with the
 * functions in kNameLists, which turn an entry index into a name, so a new row needs its list at
 * the same position.
 */
#include "engine/archive/afs_archive_table.h"

#include <cstring>

#include "engine/archive/bank_stems.h"

const AfsArchiveRow AfsArchiveTable[AFS_ARCHIVE_COUNT] = {
    {"data.afs", DATA_BANK_COUNT, 0},
};

namespace {

using NameOf = const char* (*)(int32_t index);

// One name list per archive row; the bank archive's names are the bank stems.
const NameOf kNameLists[AFS_ARCHIVE_COUNT] = {DataBankStem};

// Both arrays have AFS_ARCHIVE_COUNT elements, so this one check covers indexing either of them.
bool InTable(int32_t archive) { return archive >= 0 && archive < AFS_ARCHIVE_COUNT; }

}  // namespace

int32_t AfsArchive_GetCount(int32_t archive) {
    return InTable(archive) ? AfsArchiveTable[archive].entryCount : 0;
}

int32_t AfsArchive_FindName(int32_t archive, const char* name) {
    if (!InTable(archive) || name == nullptr) return -1;
    const NameOf list = kNameLists[archive];
    const int32_t count = AfsArchiveTable[archive].entryCount;
    if (list == nullptr || count <= 0) return -1;
    // The scan is linear and the first match wins; an entry without a name is skipped.
    for (int32_t i = 0; i < count; ++i) {
        const char* entry = list(i);
        if (entry != nullptr && std::strcmp(entry, name) == 0) return i;
    }
    return -1;
}

const char* AfsArchive_GetName(int32_t index) { return DataBankStem(index); }
