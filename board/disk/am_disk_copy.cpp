// Per-image operations: check, copy and verify segments; write, check and
// clear headers; append, delete and clear padding.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "board/disk/am_disk_internal.h"
#include "framework/core/debug.h"

namespace {

// Brings the images of a volume table in line with their sources, one entry at a time. A check
// compares the segments with their digests and leaves the bad ones marked 0 in the entry's status;
// copy and verify then walk just those. Neither changes the marks, so a verify after a copy reads
// the same segments again, and a new check is needed to take them off the pending counts. Headers
// are written, compared and cleared separately from the data. Check, copy and verify return 2 once
// the table's abort flag is set.
void PrintPending(const AmDiskImageEntry& e) {
    if (amDiskDebugLevel <= 1) return;
    std::string line = "  ";
    uint32_t count = e.header.segmentCount;
    for (uint32_t i = 0; i < count;) {
        if (e.status[i] != 0) {
            ++i;
            continue;
        }
        // Runs of pending segments are joined: with status 0, 0, 0, 1, 0 the line reads "0-2, 4,
        // ".
        uint32_t last = i;
        while (last + 1 < count && e.status[last + 1] == 0) ++last;
        line += std::to_string(i);
        line += last > i ? "-" + std::to_string(last) + ", " : std::string(", ");
        i = last + 1;
    }
    line += "\n";
    PlDebugOutput(line.c_str());
}

// Walks the segments still marked 0. With a source descriptor each one is
// copied from it; without, each one is checked on the image's own volume.
int WalkPending(AmDiskVolume* table, int32_t index, AmDiskProgress* progress, bool copy,
                const char* name) {
    AmDiskImageEntry& e = table->entries[index];
    const AmDiskBootId& h = e.header;
    // A seek is needed only at the start and after a skipped segment. A copied segment fills its
    // whole slot and a verified one is read to its end, so the descriptors already stand at the
    // next segment; only the last one may be shorter than its slot.
    bool seek = true;
    for (uint32_t seg = 0; seg < h.segmentCount; ++seg) {
        if (e.status[seg] != 0) {
            seek = true;
            continue;
        }
        if (seek) {
            if (copy) {
                uint64_t from = AmDiskSegmentSector(e.source->sector, e.source->header, seg);
                if (AmDiskSeekSector(e.source->fd, from) != 0) {
                    AmDiskSay(1, "%s(fd=%d, sec=%08X): lseek failed.(err=%d)\n", name, e.source->fd,
                              uint32_t(from), errno);
                    return -2;
                }
            }
            // For an image at sector 1000 with a header of 16 sectors and segments of 1,024 KB,
            // segment 3 starts at 1000 + 16 + 3 * 2048 = 7160.
            uint64_t to = AmDiskSegmentSector(e.sector, h, seg);
            if (AmDiskSeekSector(e.fd, to) != 0) {
                AmDiskSay(1, "%s(fd=%d, sec=%08X): lseek failed.(err=%d)\n", name, e.fd,
                          uint32_t(to), errno);
                return -2;
            }
            seek = false;
        }
        if (copy) {
            int result = amDiskSegmentCopy(e.source->fd, e.fd, &h, seg);
            if (result != 0) {
                AmDiskSay(1, "%s(fd=%d): copy failed.(err=%d)\n", name, e.fd, result);
                return result;
            }
        } else if (!amDiskSegmentIsValid(e.fd, &h, seg)) {
            AmDiskSay(1, "%s(fd=%d): verify failed.(err=%d)\n", name, e.fd, -3);
            return -3;
        }
        AmDiskReportProgress(table, index, seg, progress);
        // The flag is looked at between segments, so an abort does not leave one half copied.
        if (table->abort) return 2;
    }
    return 0;
}

}  // namespace

// Returns 0 when the check ran to its end, even if segments are bad; the caller learns of those
// from pendingSegments and status.
int amDiskVolumeCheckDiskEx(AmDiskVolume* table, int32_t index, AmDiskProgress* progress) {
    if (!AmDiskValidIndex(table, index)) return -1;
    if (table->abort) return 2;
    AmDiskImageEntry& e = table->entries[index];
    const AmDiskBootId& h = e.header;
    AmDiskReportProgress(table, index, 0, progress);
    // Everything starts as pending and good segments are taken off, so after an abort or a failed
    // seek the segments not yet checked still count as pending.
    e.pendingSegments = h.segmentCount;
    e.pendingKb = h.dataKb;
    std::memset(e.status, 0, sizeof e.status);
    AmDiskRecomputeTotals(table);
    uint64_t first = AmDiskSegmentSector(e.sector, h, 0);
    if (AmDiskSeekSector(e.fd, first) != 0) {
        AmDiskSay(1, "amDiskVolumeCheckDiskEx(fd=%d, sec=%08X): lseek failed.(err=%d)\n", e.fd,
                  uint32_t(first), errno);
        return -2;
    }
    for (uint32_t seg = 0; seg < h.segmentCount; ++seg) {
        // A segment that cannot be read counts as invalid too and stays pending.
        if (amDiskSegmentIsValid(e.fd, &h, seg)) {
            e.status[seg] = 1;
            e.pendingSegments -= 1;
            // With 2,500 KB of data in segments of 1,024 KB, two good segments bring pendingKb
            // down to 452.
            e.pendingKb -= AmDiskSegmentKb(h, seg);
        }
        AmDiskReportProgress(table, index, seg, progress);
        if (table->abort) {
            // The totals still date from the reset above, so they must take in the segments found
            // good before the abort.
            AmDiskRecomputeTotals(table);
            return 2;
        }
    }
    AmDiskRecomputeTotals(table);
    if (e.pendingSegments > 0) PrintPending(e);
    return 0;
}

int amDiskVolumeCheckDisk(AmDiskVolume* table, int32_t index) {
    return amDiskVolumeCheckDiskEx(table, index, nullptr);
}

// Relies on the marks of an earlier check: a newly added entry has nothing pending and gives 1
// here. Only segment data is copied, not the header.
int amDiskVolumeCopyDiskEx(AmDiskVolume* table, int32_t index, AmDiskProgress* progress) {
    if (!AmDiskValidIndex(table, index)) return -1;
    if (table->abort) return 2;
    AmDiskImageEntry& e = table->entries[index];
    if (e.pendingSegments == 0) {
        // Guards the subtraction, which would wrap around for an image without segments. Reporting
        // the last segment counts the image as finished.
        uint32_t last = e.header.segmentCount > 0 ? e.header.segmentCount - 1 : 0;
        AmDiskReportProgress(table, index, last, progress);
        return 1;
    }
    // The source is an entry of another table, held by pointer; that table must stay in place with
    // its descriptor open until the copy is done.
    if (e.source == nullptr) return -4;
    AmDiskReportProgress(table, index, 0, progress);
    return WalkPending(table, index, progress, true, "amDiskVolumeCopyDiskEx");
}

int amDiskVolumeCopyDisk(AmDiskVolume* table, int32_t index) {
    return amDiskVolumeCopyDiskEx(table, index, nullptr);
}

// Reads back only the segments marked 0 and stops at the first bad one with -3. Segments an
// earlier check found good are not read again, and with none pending the result is 0.
int amDiskVolumeVerifyDiskEx(AmDiskVolume* table, int32_t index, AmDiskProgress* progress) {
    if (!AmDiskValidIndex(table, index)) return -1;
    if (table->abort) return 2;
    AmDiskReportProgress(table, index, 0, progress);
    return WalkPending(table, index, progress, false, "amDiskVolumeVerifyDiskEx");
}

int amDiskVolumeVerifyDisk(AmDiskVolume* table, int32_t index) {
    return amDiskVolumeVerifyDiskEx(table, index, nullptr);
}

// Writes the header held in the entry, which for an image with a source is the source's header.
// Returns 1, with nothing written, when the entry is not marked for copying.
int amDiskVolumeCopyBootId(AmDiskVolume* table, int32_t index) {
    if (!AmDiskValidIndex(table, index)) return -1;
    AmDiskImageEntry& e = table->entries[index];
    if (!e.copy) return 1;
    if (AmDiskSeekSector(e.fd, e.sector) != 0) {
        AmDiskSay(1, "amDiskVolumeCopyBootId: lseek failed, exit.(sec=%08X)\n", e.sector);
        return -2;
    }
    int result = amDiskBootIdWrite(e.fd, &e.header);
    if (result != 0) {
        AmDiskSay(1, "amDiskVolumeCopyBootId: write failed, exit.(sec=%08X)\n", e.sector);
        return result;
    }
    return 0;
}

int amDiskVolumeCheckCopiedBootId(AmDiskVolume* table, int32_t index) {
    if (!AmDiskValidIndex(table, index)) return -1;
    AmDiskImageEntry& e = table->entries[index];
    if (!e.copy) return 1;
    if (e.source == nullptr) return -3;
    auto written = std::make_unique<AmDiskBootId>();
    if (AmDiskSeekSector(e.fd, e.sector) != 0 || amDiskBootIdRead(e.fd, written.get()) != 0)
        return -3;
    const AmDiskBootId& src = e.source->header;
    // Only the game id and the version are compared, not the digests or sizes. A failed read and a
    // missing source give the same -3 as a mismatch.
    bool same = std::memcmp(written->gameId, src.gameId, 4) == 0 && written->major == src.major &&
                written->minor == src.minor;
    return same ? 0 : -3;
}

// Overwrites the header on the volume but keeps the entry in the table, unlike amDiskVolumeDelete.
int amDiskVolumeClearBootId(AmDiskVolume* table, int32_t index) {
    if (!AmDiskValidIndex(table, index)) return -1;
    AmDiskImageEntry& e = table->entries[index];
    if (AmDiskSeekSector(e.fd, e.sector) != 0) {
        AmDiskSay(1, "amDiskVolumeClearBootId: lseek failed, exit.(sec=%08X)\n", e.sector);
        return -2;
    }
    // Only the header itself: whatever follows it is data.
    if (AmDiskFill(e.fd, 0xE0, AmDiskHeaderBytes(e.header)) != 0) {
        AmDiskSay(1, "amDiskVolumeClearBootId: clear failed, exit.(sec=%08X)\n", e.sector);
        return -2;
    }
    return 0;
}

int amDiskVolumeAppend(AmDiskVolume* table, const AmDiskImageEntry* source) {
    if (table == nullptr || source == nullptr) return -1;
    if (table->count > AM_DISK_MAX - 1) return 1;
    uint64_t sector = 0;
    if (table->count > 0) {
        const AmDiskImageEntry& previous = table->entries[table->count - 1];
        // The new header goes right behind the last image's area: after an image at sector 0 with
        // a 16-sector header and an area of 1,000 KB, that is sector 2016. An empty table starts
        // at sector 0.
        sector = AmDiskNextHeader(previous.sector, previous.header);
        if (sector > UINT32_MAX) return -2;
    }
    // The entry starts with nothing pending, so a check must run before amDiskVolumeCopyDisk finds
    // segments to copy.
    AmDiskImageEntry* e =
        AmDiskAddEntry(table, table->fd, uint32_t(sector), source->header, source, 1);
    if (AmDiskSeekSector(e->fd, e->sector) == 0) (void)amDiskBootIdWrite(e->fd, &e->header);
    return 0;
}

// Removes the image and those behind it, last one first: index 2 of 5 images clears 4, 3 and then
// 2. A header is found through the one before it, so if a step fails, the images still in the
// table can still be reached.
int amDiskVolumeDelete(AmDiskVolume* table, int32_t index) {
    if (!AmDiskValidIndex(table, index)) return -1;
    while (table->count > uint32_t(index)) {
        AmDiskImageEntry& e = table->entries[table->count - 1];
        // The entry leaves the table before its header is cleared, so it is gone from the table
        // even when the seek or the clear fails. Its slot stays readable through e.
        table->count -= 1;
        AmDiskRecomputeTotals(table);
        if (AmDiskSeekSector(e.fd, e.sector) != 0) {
            AmDiskSay(1, "amDiskVolumeDelete: lseek failed, exit.(sec=%08X)\n", e.sector);
            return -2;
        }
        if (AmDiskFill(e.fd, 0, AmDiskHeaderBytes(e.header)) != 0) {
            AmDiskSay(1, "amDiskVolumeDelete: clear failed, exit.(sec=%08X)\n", e.sector);
            return -2;
        }
        // Entries may share one descriptor; it is closed only when neither the table nor a
        // remaining entry holds it.
        bool used = e.fd == table->fd;
        for (uint32_t i = 0; i < table->count; ++i) used = used || table->entries[i].fd == e.fd;
        if (!used) amDiskVolumeClose(&e.fd);
    }
    return 0;
}

int amDiskVolumeClearDiskPadding(AmDiskVolume* table, int32_t index, uint8_t fill) {
    if (!AmDiskValidIndex(table, index)) return -1;
    AmDiskImageEntry& e = table->entries[index];
    const AmDiskBootId& h = e.header;
    // The slot one past the last segment is where the padding starts. With an area of 1,000 KB and
    // three segments of 256 KB, 232 KB or 464 sectors are filled.
    uint64_t from = AmDiskSegmentSector(e.sector, h, h.segmentCount);
    uint64_t to = AmDiskNextHeader(e.sector, h);
    if (from == to) return 1;
    if (from > to) return -3;  // slots beyond the area: never valid
    if (AmDiskSeekSector(e.fd, from) != 0) {
        AmDiskSay(1, "amDiskVolumeClearDiskPadding: lseek failed, exit.(sec=%08X)\n",
                  uint32_t(from));
        return -2;
    }
    if (AmDiskFill(e.fd, fill, (to - from) * AM_DISK_SECTOR) != 0) {
        AmDiskSay(1, "amDiskVolumeClearDiskPadding: clear failed, exit.(sec=%08X)\n",
                  uint32_t(from));
        return -2;
    }
    return 0;
}
