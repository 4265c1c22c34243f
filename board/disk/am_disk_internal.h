// Shared steps of the amDisk sources: messages, sector I/O, header geometry
// and table bookkeeping.
#pragma once

#include <cstdint>

#include "board/disk/am_disk.h"

// Prints through the debug output when the module's verbosity is at least level.
void AmDiskSay(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- Low-level steps: 0, or -2 with errno set (a short transfer counts as failed) ----
int AmDiskSeekSector(int fd, uint64_t sector);
int AmDiskReadExact(int fd, void* data, uint64_t count);
int AmDiskWriteExact(int fd, const void* data, uint64_t count);
// Writes count bytes of one value in pieces of 2,048 bytes.
int AmDiskFill(int fd, uint8_t value, uint64_t count);

// ---- Geometry of a header (sectors from the header's own sector) ----
inline uint64_t AmDiskHeaderSectors(const AmDiskBootId& h) { return h.headerSize / AM_DISK_SECTOR; }
inline uint64_t AmDiskSegmentSectors(const AmDiskBootId& h) { return uint64_t(h.segmentKb) * 2; }
inline uint64_t AmDiskNextHeader(uint64_t sector, const AmDiskBootId& h) {
    return sector + AmDiskHeaderSectors(h) + uint64_t(h.areaKb) * 2;
}
inline uint64_t AmDiskSegmentSector(uint64_t sector, const AmDiskBootId& h, uint32_t segment) {
    return sector + AmDiskHeaderSectors(h) + uint64_t(segment) * AmDiskSegmentSectors(h);
}
// Bytes of a segment's data (the last one may be shorter than its slot).
uint64_t AmDiskSegmentBytes(const AmDiskBootId& h, uint32_t segment);
// Its size in KB.
uint32_t AmDiskSegmentKb(const AmDiskBootId& h, uint32_t segment);
// Header size to write or clear: the header's own size when it is in range, else the minimum.
uint32_t AmDiskHeaderBytes(const AmDiskBootId& h);

bool AmDiskIsMagic(const AmDiskBootId& h, const char* magic);
// "BTID" with the same game id and major version.
bool AmDiskMatchesRelease(const AmDiskBootId& h, const char* gameId, uint8_t major);

// ---- Table bookkeeping ----
void AmDiskRecomputeTotals(AmDiskVolume* table);
// Adds an image entry marked complete; the caller checks the table has room.
AmDiskImageEntry* AmDiskAddEntry(AmDiskVolume* table, int32_t fd, uint32_t sector,
                                 const AmDiskBootId& header, const AmDiskImageEntry* source,
                                 uint32_t copy);
bool AmDiskValidIndex(const AmDiskVolume* table, int32_t index);
void AmDiskReportProgress(const AmDiskVolume* table, int32_t image, uint32_t segment,
                          AmDiskProgress* progress);
