// Boot identity headers and volume walks on arbitrary bytes. The first input
// byte chooses whether the header at the start is sealed (so that the checks
// behind the check value are reached) and which operations run; the rest is
// both a header and a source volume image.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "board/disk/am_disk.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

constexpr size_t kMaxVolume = 1 << 20;
constexpr size_t kDestination = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStateDir();
    amDiskInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    uint8_t mode = data[0];
    ++data;
    --size;
    if (size > kMaxVolume) size = kMaxVolume;

    auto header = std::make_unique<AmDiskBootId>();
    std::memset(header.get(), 0, sizeof *header);
    std::memcpy(header.get(), data, size < sizeof *header ? size : sizeof *header);
    if (mode & 1) amDiskBootIdSeal(header.get());
    amDiskBootIdIsValid(header.get());
    amDiskBootIdIsNewer(header.get(), header.get());
    if (!(mode & 2)) return 0;

    // The bytes as a source volume whose first header may be sealed.
    // Zeros behind the bytes let the last header be read whole (32 KB).
    std::string volume(reinterpret_cast<const char*>(data), size);
    volume.resize(size + AM_DISK_HEADER_MAX, '\0');
    if (mode & 1) std::memcpy(volume.data(), header.get(), 4);
    if (!PlatformWriteFileAtomic(PlatformMapPath("/dev/fuzzsrc"), volume.data(), volume.size()))
        return 0;
    std::string zeros(kDestination, mode & 4 ? '\0' : '\xE0');
    if (!PlatformWriteFileAtomic(PlatformMapPath("/dev/fuzzdst"), zeros.data(), zeros.size()))
        return 0;

    auto src = std::make_unique<AmDiskVolume>();
    auto dst = std::make_unique<AmDiskVolume>();
    amDiskVolumeInit(src.get());
    amDiskVolumeInit(dst.get());
    if (amDiskSrcVolumeOpen(src.get(), "/dev/fuzzsrc") == 0) {
        amDiskVolumeSearch(src.get(), 0);
        for (uint32_t i = 0; i < src->count; ++i) amDiskVolumeCheckDisk(src.get(), int32_t(i));
        AmDiskProgress progress;
        for (uint32_t i = 0; i < src->count; ++i)
            amDiskVolumeGetProgress(src.get(), int32_t(i), 0, &progress);
        if (amDiskDstVolumeOpen(dst.get(), "/dev/fuzzdst") == 0) {
            const char* game = src->count > 0 ? src->entries[0].header.gameId : "GDUE";
            uint8_t major = src->count > 0 ? src->entries[0].header.major : 0;
            amDiskDstVolumeSearch(src.get(), dst.get(), game, major, 0);
            for (uint32_t i = 0; i < dst->count; ++i) {
                int32_t index = int32_t(i);
                amDiskVolumeCheckDisk(dst.get(), index);
                amDiskVolumeCopyDisk(dst.get(), index);
                amDiskVolumeVerifyDisk(dst.get(), index);
                amDiskVolumeCopyBootId(dst.get(), index);
                amDiskVolumeCheckCopiedBootId(dst.get(), index);
                amDiskVolumeClearDiskPadding(dst.get(), index, 0x5A);
            }
            if (mode & 8) {
                amDiskVolumeClearBootId(dst.get(), 0);
                amDiskVolumeDelete(dst.get(), 0);
            }
        }
    }
    amDiskVolumeRelease(dst.get());
    amDiskVolumeRelease(src.get());
    if (mode & 16) {
        amDiskBootIdFileWrite(header.get());
        uint8_t sector[AM_DISK_BOOTID_FILE_SIZE];
        amDiskBootIdFileRead(sector);
    }
    return 0;
}
