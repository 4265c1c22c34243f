// The file server's assign table.
#include <cstring>
#include <new>

#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"

namespace {

constexpr size_t kMaxLetter = 16;  // with its "+"

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

const char* TypeName(uint32_t type) {
    return type == PLFS_DEVICE_MEMORY ? "PLFS_DEVICE_MEMORY" : "PLFS_DEVICE_HOST";
}

// Upper-cases the letter into key without a final "+"; false when too long.
bool MakeKey(const char* letter, char (&key)[kMaxLetter + 1]) {
    // The key has one byte more than the longest letter, because the copy below runs through the
    // terminator. A final "+" is optional in lookups: "rom+" and "ROM" both become "ROM".
    const size_t length = std::strlen(letter);
    if (length > kMaxLetter) {
        PlWarningPrintf("assign letter is too long.");
        return false;
    }
    for (size_t i = 0; i <= length; ++i) key[i] = Upper(letter[i]);
    if (length > 0 && key[length - 1] == '+') key[length - 1] = '\0';
    return true;
}

// The directory requests answer only for ROFS letters, which are not supported yet.
int RofsDirectoryRequest(const PlFileAssign* record, const char* notRofs, const char* function) {
    if (record->openMode != PLFS_MODE_ROFS) {
        PlWarningPrintf("%s", notRofs);
        return 0;
    }
    PlWarningPrintf("PlFileServer::%s(): ROFS is not support yet...", function);
    return 1;
}

}  // namespace

// Compares exactly, so the name must already be upper case and without its "+". On a hit, link
// receives the address of the pointer that leads to the record; on a miss, that of the null
// pointer at the tail. Callers can thus replace, unlink or append without treating the head of the
// list specially.
PlFileAssign* PlFileServer::Find(const char* letter, PlFileAssign*** link) {
    PlFileAssign** at = &m_assigns;
    for (; *at != nullptr; at = &(*at)->next) {
        if (std::strcmp((*at)->name, letter) == 0) {
            if (link != nullptr) *link = at;
            return *at;
        }
    }
    if (link != nullptr) *link = at;
    return nullptr;
}

// A null or too long letter returns before link is written, so a caller may use link only after a
// non-null result.
PlFileAssign* PlFileServer::FindLetter(const char* letter, PlFileAssign*** link) {
    char key[kMaxLetter + 1];
    if (letter == nullptr || !MakeKey(letter, key)) return nullptr;
    PlFileAssign* record = Find(key, link);
    if (record == nullptr) PlWarningPrintf("assign is not found.");
    return record;
}

int PlFileServer::Assign(const char* letter, uint32_t deviceType, const char* directory,
                         uint32_t openMode) {
    const size_t letterLength = letter != nullptr ? std::strlen(letter) : 0;
    if (letterLength > kMaxLetter) {
        PlWarningPrintf("assign letter is too long.");
        return 0;
    }
    // A null letter has length 0 and is refused here too; testing the length first keeps the index
    // from going below zero.
    if (letterLength == 0 || letter[letterLength - 1] != '+') {
        PlWarningPrintf("Illegal letter delimitation.");
        return 0;
    }
    if (deviceType != PLFS_DEVICE_HOST && deviceType != PLFS_DEVICE_MEMORY) {
        PlWarningPrintf("illegal device type.");
        return 0;
    }
    // A memory device keeps its directory only in ROFS mode; otherwise an empty string is stored.
    const bool keepDirectory =
        directory != nullptr && (deviceType == PLFS_DEVICE_HOST || openMode == PLFS_MODE_ROFS);
    const size_t dirLength = keepDirectory ? std::strlen(directory) : 0;
    // One block holds the record and both strings, so one free releases them. For "ROM+" and
    // "data/" the strings get 4 + 5 + 2 = 11 bytes: 5 for the name part and 6 for the directory
    // with its terminator.
    const size_t size = sizeof(PlFileAssign) + letterLength + dirLength + 2;
    // Allocation comes before any change to the table, so a failure leaves an earlier assign of
    // the same letter in force.
    void* block = PlHeapAlloc(uint32_t(size), 0);
    if (block == nullptr) {
        PlWarningPrintf("assign allocation error.");
        return 0;
    }
    PlFileAssign* record = new (block) PlFileAssign{};
    record->name = reinterpret_cast<char*>(record + 1);
    record->directory = record->name + letterLength + 1;
    record->deviceType = deviceType;
    record->openMode = openMode;
    // The loop stops before the "+", and the terminator takes its place.
    for (size_t i = 0; i + 1 < letterLength; ++i) record->name[i] = Upper(letter[i]);
    record->name[letterLength - 1] = '\0';
    for (size_t i = 0; i < dirLength; ++i) {
        record->directory[i] = directory[i] == '\\' ? '/' : directory[i];
    }
    size_t stored = dirLength;
    // One trailing slash is dropped, after the backslashes were converted: "data\" is stored as
    // "data".
    if (stored > 0 && record->directory[stored - 1] == '/') --stored;
    record->directory[stored] = '\0';

    PlFileAssign** link = nullptr;
    // The search uses the stored, normalized name, so "rom+" replaces an earlier "ROM+".
    // Afterwards link is the slot to fill, either the old record's or the tail's.
    PlFileAssign* old = Find(record->name, &link);
    if (old != nullptr) {
        PlWarningPrintf("assign already exists, replacing.");
        if (old->openMode == PLFS_MODE_ROFS) {
            PlWarningPrintf("PlFileServer::Assign(): ROFS is not support yet...");
        }
        // The new record takes over the successor before the old one is freed, which keeps the
        // rest of the list reachable and the position unchanged.
        record->next = old->next;
        *link = record;
        PlHeapFree(old, 0);
    } else {
        *link = record;
    }
    if (openMode == PLFS_MODE_ROFS) {
        PlWarningPrintf("PlFileServer::Assign(): ROFS is not support yet...");
    }
    PlWarningPrintf("assigned: %s as %s.", record->name, TypeName(deviceType));
    return 1;
}

int PlFileServer::Unassign(const char* letter) {
    PlFileAssign** link = nullptr;
    PlFileAssign* record = FindLetter(letter, &link);
    if (record == nullptr) return 0;
    *link = record->next;
    // The record is already unlinked but not yet freed; its strings lie in the same block, so they
    // must be printed before the free.
    PlWarningPrintf("unassigned: %s as %s.", record->name, record->directory);
    if (record->openMode == PLFS_MODE_ROFS) {
        PlWarningPrintf("PlFileServer::Unassign(): ROFS is not support yet...");
    }
    PlHeapFree(record, 0);
    return 1;
}

int PlFileServer::VolumeChange(const char* letter) {
    PlFileAssign* record = FindLetter(letter);
    if (record == nullptr) return 0;
    if (record->openMode == PLFS_MODE_ROFS) {
        PlWarningPrintf("PlFileServer::VolumeChange(): ROFS is not support yet...");
    }
    return 1;
}

int PlFileServer::DirectoryGet(const char* letter) {
    PlFileAssign* record = FindLetter(letter);
    if (record == nullptr) return 0;
    return RofsDirectoryRequest(record, "not rofs letter..", "DirectoryGet");
}

int PlFileServer::DirectorySet(const char* letter) {
    PlFileAssign* record = FindLetter(letter);
    if (record == nullptr) return 0;
    return RofsDirectoryRequest(record, "not rofs letter.", "DirectorySet");
}

// A null, too long or unassigned letter gives 0.
uint32_t PlFileServer::GetAssignMode(const char* letter) {
    PlFileAssign* record = FindLetter(letter);
    if (record == nullptr) return 0;
    return record->openMode;
}
