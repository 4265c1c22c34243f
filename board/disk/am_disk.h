// Storage volumes and boot identity (amDisk): release images laid one behind
// the other on a volume, each with a boot identity header carrying an MD5
// digest per segment; finding, checking, copying and verifying images, and the
// boot id file of the boot directory.
//
// Volumes are device files on the board; on any other host a device path such
// as "/dev/hdb3" names an image file in the state directory (PlatformMapPath).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t AM_DISK_MAX = 10;
constexpr uint32_t AM_DISK_SECTOR = 512;
constexpr uint32_t AM_DISK_HEADER_MAX = 32768;
constexpr uint32_t AM_DISK_HEADER_MIN = 2048;
constexpr uint32_t AM_DISK_MAX_SEGMENTS = 2016;
constexpr uint32_t AM_DISK_BOOTID_FILE_SIZE = 512;

// Verbosity of the module (0 at start): messages at 1 or more, the pending
// segment list at 2 or more, digest dumps at 4 or more.
extern int32_t amDiskDebugLevel;

// Boot identity header, little-endian, stored at an image's first sector.
struct AmDiskBootId {
    uint32_t crc;         // CRC-32/JAMCRC over headerSize - 4 bytes from offset 4
    uint32_t headerSize;  // 2,048 to 32,768, a multiple of 2,048
    char magic[4];        // "BTID" image, "SKIP" placeholder
    uint8_t format;       // 0
    uint8_t major;
    uint8_t minor;
    uint8_t reserved0;
    char gameId[4];
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved1[5];
    uint32_t areaKb;  // image area after the header; the next header follows it
    uint32_t dataKb;  // all segments together
    uint32_t segmentCount;
    uint32_t segmentKb;  // size of a segment's slot
    uint8_t reserved2[464];
    uint8_t md5[AM_DISK_MAX_SEGMENTS][16];
};
static_assert(sizeof(AmDiskBootId) == AM_DISK_HEADER_MAX);
static_assert(offsetof(AmDiskBootId, gameId) == 16);
static_assert(offsetof(AmDiskBootId, year) == 20);
static_assert(offsetof(AmDiskBootId, second) == 26);
static_assert(offsetof(AmDiskBootId, areaKb) == 32);
static_assert(offsetof(AmDiskBootId, segmentKb) == 44);
static_assert(offsetof(AmDiskBootId, md5) == 512);

struct AmDiskImageEntry {
    int32_t fd;                      // volume that holds the image
    uint32_t sector;                 // start sector of its header
    AmDiskBootId header;             // its header (for an image to copy: the source's)
    const AmDiskImageEntry* source;  // matched source entry, or null
    uint32_t copy;                   // 1: to be written from the source
    uint32_t pendingSegments;
    uint32_t pendingKb;
    uint8_t status[AM_DISK_MAX_SEGMENTS];  // 1 present and valid, 0 to be copied
};

struct AmDiskVolume {
    int32_t fd;  // -1 when none
    uint32_t count;
    AmDiskImageEntry entries[AM_DISK_MAX];
    uint32_t skipped;
    uint32_t abort;
    uint32_t totalSegments;
    uint32_t totalKb;
    uint32_t totalPendingSegments;
    uint32_t totalPendingKb;
};

struct AmDiskProgress {
    uint32_t image;
    uint32_t segment;
    float percent;
};

// ---- Module ----
int amDiskInit();
int amDiskExit();

// ---- Volume tables ----
int amDiskVolumeInit(AmDiskVolume* table);
int amDiskVolumeOpen(AmDiskVolume* table, const char* path, int flags);
int amDiskDstVolumeOpen(AmDiskVolume* table, const char* path);
int amDiskSrcVolumeOpen(AmDiskVolume* table, const char* path);
void amDiskVolumeClose(int32_t* fd);
int amDiskVolumeRelease(AmDiskVolume* table);
int amDiskVolumeSearch(AmDiskVolume* table, uint32_t startSector);
int amDiskSrcVolumeSearch(AmDiskVolume* table, const char* gameId, uint8_t major,
                          uint32_t startSector);
int amDiskDstVolumeSearch(const AmDiskVolume* source, AmDiskVolume* table, const char* gameId,
                          uint8_t major, uint32_t startSector);
int amDiskVolumeCheckDiskEx(AmDiskVolume* table, int32_t index, AmDiskProgress* progress);
int amDiskVolumeCheckDisk(AmDiskVolume* table, int32_t index);
int amDiskVolumeCopyDiskEx(AmDiskVolume* table, int32_t index, AmDiskProgress* progress);
int amDiskVolumeCopyDisk(AmDiskVolume* table, int32_t index);
int amDiskVolumeVerifyDiskEx(AmDiskVolume* table, int32_t index, AmDiskProgress* progress);
int amDiskVolumeVerifyDisk(AmDiskVolume* table, int32_t index);
int amDiskVolumeCopyBootId(AmDiskVolume* table, int32_t index);
int amDiskVolumeCheckCopiedBootId(AmDiskVolume* table, int32_t index);
int amDiskVolumeClearBootId(AmDiskVolume* table, int32_t index);
int amDiskVolumeAppend(AmDiskVolume* table, const AmDiskImageEntry* source);
int amDiskVolumeDelete(AmDiskVolume* table, int32_t index);
int amDiskVolumeClearDiskPadding(AmDiskVolume* table, int32_t index, uint8_t fill);
int amDiskVolumeAbort(AmDiskVolume* table);
int amDiskVolumeGetProgress(const AmDiskVolume* table, int32_t image, int32_t segment,
                            AmDiskProgress* progress);

// ---- Boot id file "/tmp/vexaboot/bootid" (a header's first sector) ----
int amDiskBootIdFileWrite(const AmDiskBootId* header);
int amDiskBootIdFileRead(void* buffer);
int amDiskBootIdFileRemove();

// ---- Headers and segments ----
// 1 when valid: size, check value, magic and format; for a "BTID" image also a
// segment count within the tables, a data size that its segments need, and
// segment slots within the image area.
int amDiskBootIdIsValid(const AmDiskBootId* header);
uint32_t amDiskBootIdSeal(AmDiskBootId* header);
int amDiskBootIdRead(int fd, AmDiskBootId* header);
int amDiskBootIdWrite(int fd, const AmDiskBootId* header);
int amDiskBootIdIsNewer(const AmDiskBootId* a, const AmDiskBootId* b);
int amDiskSegmentIsValid(int fd, const AmDiskBootId* header, uint32_t segment);
int amDiskSegmentCopy(int sourceFd, int destinationFd, const AmDiskBootId* header,
                      uint32_t segment);
int amDiskSegmentCopyVerify(int sourceFd, int destinationFd, const AmDiskBootId* header,
                            uint32_t segment);
