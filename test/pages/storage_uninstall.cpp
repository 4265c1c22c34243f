/*
 * Carries out the separate steps of removing an installed program: unmounting images, deleting the
 * release volume, zeroing the installation record, deleting delivered files and cleaning the boot
 * directory. The steps do not call one another, except that TclDeleteDeliveredFiles passes its
 * directories to TclDeleteFilesIn, so their order is the caller's choice. Host commands go through
 * Run. The registered service pointer is the only state kept between calls.
 */
#include "test/pages/storage_uninstall.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/backup/am_backup.h"
#include "board/backup/am_sys_data.h"
#include "board/disk/am_chunk_data.h"
#include "board/disk/am_disk.h"
#include "board/disk/boot_dir.h"
#include "framework/core/debug.h"
#include "platform/command_runner.h"
#include "platform/state_paths.h"
#include "test/pages/tcl_storage.h"

namespace {

// Borrowed: the service is not deleted here, so whoever registers one must set null before
// destroying it.
TCL_STORAGE* g_storage = nullptr;

const char kBootFile[] = "/tmp/vexaboot/vexaboot";

// A runner status as the operations count it: logged-only is not a failure.
int Run(const std::vector<std::string>& argv) {
    int status = PlatformRunCommand(argv);
    return status == PLATFORM_COMMAND_NOT_RUN ? 0 : status;
}

}  // namespace

TCL_STORAGE* TclGetStorage() { return g_storage; }
void TclSetStorage(TCL_STORAGE* storage) { g_storage = storage; }

int TclUnmountImages() {
    int status = 0;
    // status keeps the latest outcome only: -1 from a missing directory at n = 5 becomes 0 once
    // disk 4 is unmounted and its loop device detached.
    for (int n = 9; n >= 0; --n) {
        const std::string board = "/mnt/disk" + std::to_string(n);
        const std::string mapped = PlatformMapPath(board);
        struct stat point, parent;
        if (stat(mapped.c_str(), &point) != 0) {
            status = -1;
            continue;
        }
        // stat on a mount point reports the mounted file system's device, so an unused directory
        // has the same st_dev as its parent.
        if (stat(PlatformMapPath("/mnt").c_str(), &parent) != 0 || point.st_dev == parent.st_dev) {
            continue;  // nothing mounted there
        }
        // The unmount comes first, since a loop device is busy while its file system is mounted.
        status = Run({"umount", "-r", board});
        status = Run({"losetup", "-d", "/dev/loop/" + std::to_string(n)});
    }
    return status;
}

int TclDeleteReleaseVolume() {
    AmDiskVolume table;
    amDiskVolumeInit(&table);
    int result = amDiskDstVolumeOpen(&table, "/dev/hdb3");
    if (result < 0) {
        PlPrintf("ERROR: amDiskDstVolumeOpen: %d\n", result);
        return 0;
    }
    result = amDiskVolumeSearch(&table, 0);
    if (result < 0) {
        PlPrintf("ERROR: amDiskVolumeSearch: %d\n", result);
        amDiskVolumeRelease(&table);
        return 0;
    }
    if (table.count > 0) {
        result = amDiskVolumeDelete(&table, 0);
        amDiskVolumeRelease(&table);
        if (result < 0) {
            PlPrintf("ERROR: amDiskVolumeDelete: %d\n", result);
            return 0;
        }
        return 1;
    }
    amDiskVolumeRelease(&table);
    // Finding no volume counts as success, so repeating the step after a deletion does not fail.
    PlPrintf("INFO: No release image fount on destination device\n");
    return 1;
}

int TclClearInstallRecord() {
    SysStorageRecord record{};
    return amBackupRecordWrite(&record, AmSystemRecordTable[AM_SYSREC_STORAGE]);
}

void TclDeleteDeliveredFiles() {
    const char script[] = "/etc/init.d/zoruzovud";
    struct stat st;
    // Stopped first, since a running service could put new files into a directory already emptied.
    if (stat(script, &st) == 0 && S_ISREG(st.st_mode)) Run({script, "stop"});
    for (const char* dir : {"/mnt/fdc/deliver", "/mnt/fdc/dvd", "/mnt/fdc/net", "/mnt/fdc/work"}) {
        TclDeleteFilesIn(dir);
    }
}

int TclDeleteFilesIn(const char* boardDirectory) {
    const std::string dir = PlatformMapPath(boardDirectory);
    // An unchanged path means that no mapping took place; going on would delete the host's own
    // files of that name.
    if (dir == boardDirectory) return 0;  // only paths inside the state directory
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string path = dir + "/" + entry->d_name;
        // lstat looks at the link itself, so a link is removed and its target stays; "." and ".."
        // drop out as directories.
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        if ((S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && unlink(path.c_str()) == 0) ++removed;
    }
    closedir(listing);
    return removed;
}

void TclCleanBootDirectory(int32_t* done) {
    amChunkDataSet(kBootFile, "GBID", nullptr, 0);
    // Set before the unlinks, whose results are ignored, so a file that is already missing does
    // not hold back completion.
    if (done != nullptr) *done = 1;
    for (const char* name : {"gameid", "major", "minor", "dipsw"}) {
        unlink(AmBootDirPath((std::string("/tmp/vexaboot/") + name).c_str()).c_str());
    }
    for (int n = 0; n <= 9; ++n) {
        unlink(AmBootDirPath(("/tmp/vexaboot/" + std::to_string(n)).c_str()).c_str());
    }
}
