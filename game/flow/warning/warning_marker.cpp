/*
 * Answers from the file system alone whether the warning's marker is there, and makes it when
 * asked.
 */
#include "game/flow/warning/warning_marker.h"

#include <sys/stat.h>

#include "board/disk/boot_dir.h"
#include "platform/state_paths.h"

bool WarningMarkerExists() {
    struct stat st;
    return lstat(PlatformMapPath(WARNING_MARKER_PATH).c_str(), &st) == 0;
}

bool WarningMarkerCreate() { return AmBootDirTouchMarker(WARNING_MARKER_PATH, "TWarningDisp"); }
