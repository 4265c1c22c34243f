// The uninstall operations a storage service combines. Every path they touch
// is the board's, mapped into the state directory (PlatformMapPath, the boot
// directory); host changes are argument vectors for the platform's runner.
#pragma once

#include <cstdint>

// For n from 9 to 0: when "/mnt/disk<n>" is a mount point (another device
// than its parent), "umount -r /mnt/disk<n>" and "losetup -d /dev/loop/<n>".
// The status of the last command or test (0 when none ran).
int TclUnmountImages();
// Deletes the release volume found on "/dev/hdb3": 1 deleted or none there,
// 0 on an error (with its message).
int TclDeleteReleaseVolume();
// Writes the installation record (48 bytes at EEPROM 0x140) as zeros with its CRC.
int TclClearInstallRecord();
// Stops the delivery service ("/etc/init.d/zoruzovud stop" when present) and
// deletes the files of "/mnt/fdc/deliver", "dvd", "net" and "work".
void TclDeleteDeliveredFiles();
// Unlinks every regular file and symbolic link of the (board) directory;
// subdirectories stay. The number unlinked.
int TclDeleteFilesIn(const char* boardDirectory);
// Empties the "GBID" chunk, sets *done, and unlinks "gameid", "major",
// "minor", "dipsw" and the record files 0 to 9 of the boot directory.
void TclCleanBootDirectory(int32_t* done);
