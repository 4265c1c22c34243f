// Volume tables: open, close, release, totals and progress.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "board/disk/am_disk_internal.h"
#include "platform/command_runner.h"
#include "platform/state_paths.h"

namespace {

// Manages the descriptors, entries and totals that a volume table holds. A table and its entries
// often share one descriptor, so opening and releasing first look for other users before closing
// it. Totals are derived from the entries and serve as the base of the progress percentage. A
// table must go through amDiskVolumeInit before it is opened, since opening already looks at its
// descriptor and count.
bool EntryUses(const AmDiskVolume* table, int32_t fd, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (table->entries[i].fd == fd) return true;
    }
    return false;
}

// A device path on the board; an image file of the state directory elsewhere.
std::string VolumePath(const char* path) {
    return PlatformOnBoard() ? std::string(path) : PlatformMapPath(path);
}

}  // namespace

bool AmDiskValidIndex(const AmDiskVolume* table, int32_t index) {
    // A count larger than the array makes any index invalid, so callers can use the entry without
    // a further test.
    return table != nullptr && index >= 0 && uint32_t(index) < table->count &&
           table->count <= AM_DISK_MAX;
}

// Sums afresh instead of adjusting, so it must be called after a change to the count, a header or
// an entry's pending values.
void AmDiskRecomputeTotals(AmDiskVolume* table) {
    table->totalSegments = table->totalKb = table->totalPendingSegments = table->totalPendingKb = 0;
    for (uint32_t i = 0; i < table->count && i < AM_DISK_MAX; ++i) {
        const AmDiskImageEntry& e = table->entries[i];
        table->totalSegments += e.header.segmentCount;
        table->totalKb += e.header.dataKb;
        table->totalPendingSegments += e.pendingSegments;
        table->totalPendingKb += e.pendingKb;
    }
}

AmDiskImageEntry* AmDiskAddEntry(AmDiskVolume* table, int32_t fd, uint32_t sector,
                                 const AmDiskBootId& header, const AmDiskImageEntry* source,
                                 uint32_t copy) {
    AmDiskImageEntry* e = &table->entries[table->count++];
    e->fd = fd;
    e->sector = sector;
    std::memcpy(&e->header, &header, sizeof header);
    e->source = source;
    e->copy = copy;
    e->pendingSegments = 0;
    e->pendingKb = 0;
    std::memset(e->status, 1, sizeof e->status);
    AmDiskRecomputeTotals(table);
    return e;
}

// Counts the images before this one plus this one up to and including the segment. With two images
// of 1,000 KB, segment 0 of 256 KB in the second gives 1,256 of 2,000 KB, or 62.8 percent.
void AmDiskReportProgress(const AmDiskVolume* table, int32_t image, uint32_t segment,
                          AmDiskProgress* progress) {
    if (progress == nullptr) return;
    uint64_t done = 0;
    for (int32_t i = 0; i < image; ++i) done += table->entries[i].header.dataKb;
    const AmDiskBootId& h = table->entries[image].header;
    // The last segment may be shorter than its slot, so the image's own data size is used there to
    // end exactly at its total.
    if (h.segmentCount == 0 || segment + 1 >= h.segmentCount) {
        done += h.dataKb;
    } else {
        done += uint64_t(segment + 1) * h.segmentKb;
    }
    progress->image = uint32_t(image);
    progress->segment = segment;
    progress->percent =
        table->totalKb == 0 ? 0.0f : float(double(done) * 100.0 / double(table->totalKb));
}

int amDiskVolumeInit(AmDiskVolume* table) {
    if (table == nullptr) return -1;
    std::memset(table, 0, sizeof *table);
    // Zero would be a valid descriptor number, so -1 stands for closed. Nothing is closed here; a
    // table in use has to be released first.
    table->fd = -1;
    return 0;
}

int amDiskVolumeOpen(AmDiskVolume* table, const char* path, int flags) {
    if (table == nullptr || path == nullptr) return -1;
    // A descriptor still held by entries is left open for them, and amDiskVolumeRelease closes it
    // through those entries later.
    if (table->fd > 0 && !EntryUses(table, table->fd, table->count)) amDiskVolumeClose(&table->fd);
    int fd = open(VolumePath(path).c_str(), flags);
    // Values below 1 mean "not open" elsewhere, so a descriptor 0 is given back and reported as
    // EBADF.
    if (fd < 1) {
        int error = fd == 0 ? EBADF : errno;
        if (fd == 0) close(fd);
        AmDiskSay(1, "amDiskVolumeOpen: open failed.(err=%d / %s)\n", error, std::strerror(error));
        return -2;
    }
    table->fd = fd;
    return 0;
}

int amDiskDstVolumeOpen(AmDiskVolume* table, const char* path) {
    return amDiskVolumeOpen(table, path, O_RDWR | O_LARGEFILE);
}

int amDiskSrcVolumeOpen(AmDiskVolume* table, const char* path) {
    return amDiskVolumeOpen(table, path, O_RDONLY | O_LARGEFILE);
}

// Flushes written data before closing. Failures are only logged, and the caller's variable becomes
// -1, so a second call does nothing.
void amDiskVolumeClose(int32_t* fd) {
    if (fd == nullptr || *fd < 0) return;
    if (fsync(*fd) != 0) AmDiskSay(1, "amDiskVolumeClose: fsync failed.(ignored, err=%d)\n", errno);
    if (close(*fd) != 0) AmDiskSay(1, "amDiskVolumeClose: close failed.(ignored, err=%d)\n", errno);
    *fd = -1;
}

int amDiskVolumeRelease(AmDiskVolume* table) {
    if (table == nullptr) return -1;
    uint32_t count = table->count <= AM_DISK_MAX ? table->count : AM_DISK_MAX;
    if (table->fd > 0 && !EntryUses(table, table->fd, count)) amDiskVolumeClose(&table->fd);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t fd = table->entries[i].fd;
        if (fd <= 0) continue;
        bool later = false;
        // A shared descriptor is closed at the last entry holding it: with 5, 5 and 7, the first
        // entry is passed over, the second closes 5 and the third closes 7.
        for (uint32_t j = i + 1; j < count; ++j) later = later || table->entries[j].fd == fd;
        if (later) continue;
        amDiskVolumeClose(&table->entries[i].fd);
        // A closed descriptor is forgotten everywhere, so that no later close hits a reused number.
        for (uint32_t j = 0; j < count; ++j) {
            if (table->entries[j].fd == fd) table->entries[j].fd = -1;
        }
        if (table->fd == fd) table->fd = -1;
    }
    return 0;
}

// Only sets the flag; a running check, copy or verify sees it after its current segment. It stays
// set, so later calls return 2 as well, until amDiskVolumeInit zeroes the table.
int amDiskVolumeAbort(AmDiskVolume* table) {
    if (table == nullptr) return -1;
    table->abort = 1;
    return 0;
}

int amDiskVolumeGetProgress(const AmDiskVolume* table, int32_t image, int32_t segment,
                            AmDiskProgress* progress) {
    if (!AmDiskValidIndex(table, image) || progress == nullptr) return -1;
    // Stricter than AmDiskReportProgress: an image without segments is refused here.
    if (segment < 0 || uint32_t(segment) >= table->entries[image].header.segmentCount) return -1;
    AmDiskReportProgress(table, image, uint32_t(segment), progress);
    return 0;
}
