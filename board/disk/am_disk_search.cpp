// Walks along the chain of boot identity headers of a volume.
#include <cstdint>
#include <cstring>
#include <memory>

#include "board/disk/am_disk_internal.h"

namespace {

// Follows a volume's headers from a start sector, each position worked out from the size and area
// of the header before it, and adds the images it accepts to the table. Two searches share one
// walk and differ in which headers they keep; the third also merges in a source table, so that its
// result describes the volume as it should be after copying. Step keeps a failed seek apart from
// an unreadable header because the searches answer them differently. New entries go behind those
// already in the table.
enum class Step { Read, SeekFailed, Unreadable };

// Seeks to the sector and reads a valid header there.
Step ReadHeaderAt(int fd, uint64_t sector, AmDiskBootId* header) {
    // An entry stores its sector in 32 bits, so a position beyond that is treated like a failed
    // seek.
    if (sector > UINT32_MAX || AmDiskSeekSector(fd, sector) != 0) return Step::SeekFailed;
    return amDiskBootIdRead(fd, header) == 0 ? Step::Read : Step::Unreadable;
}

bool CheckOpen(const AmDiskVolume* table, const char* name) {
    // Descriptor 0 counts as not open, matching amDiskVolumeOpen, which refuses it.
    if (table->fd < 1) {
        AmDiskSay(1, "%s: device not open.\n", name);
        return false;
    }
    return true;
}

bool TableFull(const AmDiskVolume* table, const char* name) {
    if (table->count < AM_DISK_MAX) return false;
    AmDiskSay(1, "%s: Release reached AM_DISK_MAX(=%d).\n", name, int(AM_DISK_MAX));
    return true;
}

int Finish(const AmDiskVolume* table, const char* name) {
    AmDiskSay(1, "%s: Total %d release image(s) found.\n", name, int(table->count));
    return 0;
}

// Walks the headers from the sector, adding those keep(header) accepts and
// counting the others as skipped, until the table is full (Step::Read) or a
// header cannot be reached (the step that stopped the walk).
template <typename Keep>
Step WalkHeaders(AmDiskVolume* table, const char* name, uint64_t sector, Keep keep) {
    auto header = std::make_unique<AmDiskBootId>();
    for (;;) {
        Step step = ReadHeaderAt(table->fd, sector, header.get());
        if (step == Step::SeekFailed) {
            AmDiskSay(1, "%s: lseek failed, exit.(sec=%08X)\n", name, uint32_t(sector));
            return step;
        }
        if (step == Step::Unreadable) return step;
        if (keep(*header)) {
            AmDiskAddEntry(table, table->fd, uint32_t(sector), *header, nullptr, 0);
        } else {
            ++table->skipped;
        }
        // Skipped headers are stepped over by their own size and area too, so the walk stays on
        // the chain.
        sector = AmDiskNextHeader(sector, *header);
        // AmDiskAddEntry does not check for room. The callers test the count before the walk, and
        // this test keeps a slot free for the next round.
        if (TableFull(table, name)) return Step::Read;
    }
}

// First entry of the source table holding the release's given minor version.
const AmDiskImageEntry* FindVersion(const AmDiskVolume* source, const char* gameId, uint8_t major,
                                    uint32_t minor) {
    if (source == nullptr) return nullptr;
    for (uint32_t i = 0; i < source->count && i < AM_DISK_MAX; ++i) {
        const AmDiskImageEntry& e = source->entries[i];
        if (AmDiskMatchesRelease(e.header, gameId, major) && e.header.minor == minor) return &e;
    }
    return nullptr;
}

}  // namespace

int amDiskVolumeSearch(AmDiskVolume* table, uint32_t startSector) {
    static const char kName[] = "amDiskVolumeSearch";
    if (table == nullptr) return -1;
    if (!CheckOpen(table, kName)) return -1;
    if (table->count >= AM_DISK_MAX) return 0;
    // How the walk ends does not matter here: an unreadable header or a failed seek is simply the
    // end of the chain, and the images found so far are the result.
    WalkHeaders(table, kName, startSector,
                [](const AmDiskBootId& header) { return !AmDiskIsMagic(header, "SKIP"); });
    return Finish(table, kName);
}

int amDiskSrcVolumeSearch(AmDiskVolume* table, const char* gameId, uint8_t major,
                          uint32_t startSector) {
    static const char kName[] = "amDiskSrcVolumeSearch";
    if (table == nullptr || gameId == nullptr) return -1;
    if (!CheckOpen(table, kName)) return -1;
    if (table->count >= AM_DISK_MAX) return 0;
    // Placeholders and other games or major versions count as skipped.
    Step step = WalkHeaders(table, kName, startSector, [&](const AmDiskBootId& header) {
        return AmDiskMatchesRelease(header, gameId, major);
    });
    // Only a full table ends this walk with 0. The other stops are returned as errors, but the
    // entries added before them stay in the table.
    if (step == Step::SeekFailed) return -3;
    if (step == Step::Unreadable) return -6;
    return Finish(table, kName);
}

// Expects the minor versions 0, 1, 2 and so on in order along the volume and fills in from the
// source what is not there. With 0 and 1 on the volume, unreadable space behind them and 0 to 3 in
// the source, the table ends up with four entries, the last two marked for copying. Entries point
// into the source table, which must therefore outlive them.
int amDiskDstVolumeSearch(const AmDiskVolume* source, AmDiskVolume* table, const char* gameId,
                          uint8_t major, uint32_t startSector) {
    static const char kName[] = "amDiskDstVolumeSearch";
    if (table == nullptr || gameId == nullptr) return -1;
    if (!CheckOpen(table, kName)) return -1;
    if (table->count >= AM_DISK_MAX) return 0;
    auto header = std::make_unique<AmDiskBootId>();
    uint64_t sector = startSector;
    uint32_t added = 0;  // images added in this walk: the minor version expected next
    for (;;) {
        // Tested before the read so that running past the last sector number ends the search
        // normally instead of as a failed seek.
        if (sector > UINT32_MAX) break;
        Step step = ReadHeaderAt(table->fd, sector, header.get());
        if (step == Step::SeekFailed) {
            AmDiskSay(1, "%s: lseek failed, exit.(sec=%08X)\n", kName, uint32_t(sector));
            return -2;
        }
        // A placeholder takes up space but no version number, so added stays as it is.
        if (step == Step::Read && AmDiskIsMagic(*header, "SKIP")) {
            ++table->skipped;
            sector = AmDiskNextHeader(sector, *header);
            continue;
        }
        if (step == Step::Read && AmDiskMatchesRelease(*header, gameId, major) &&
            header->minor == added) {
            AmDiskImageEntry* e =
                AmDiskAddEntry(table, table->fd, uint32_t(sector), *header, nullptr, 0);
            const AmDiskImageEntry* src = FindVersion(source, gameId, major, added);
            if (src != nullptr) {
                e->source = src;
                if (amDiskBootIdIsNewer(header.get(), &src->header)) e->copy = 1;
                // From here on the entry carries the source's digests and sizes, so a later check
                // measures the volume against the source. The totals were summed with the old
                // header and have to be redone.
                std::memcpy(&e->header, &src->header, sizeof src->header);
                AmDiskRecomputeTotals(table);
            }
            sector = AmDiskNextHeader(sector, *header);  // behind the image on this volume
        } else {
            // Reached for an unreadable header, another release or a version out of order. The
            // source's image is planned at this very sector; if the source lacks the version, the
            // search is complete.
            const AmDiskImageEntry* src = FindVersion(source, gameId, major, added);
            if (src == nullptr) break;
            AmDiskAddEntry(table, table->fd, uint32_t(sector), src->header, src, 1);
            // The source's header sets the distance, since its image is the one that will lie
            // here.
            sector = AmDiskNextHeader(sector, src->header);
        }
        ++added;
        if (TableFull(table, kName)) break;
    }
    return Finish(table, kName);
}
