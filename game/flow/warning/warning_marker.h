// The marker left once the warning screen has been shown ("/var/tmp/warning"
// on the board, under the state directory here): existence only.
#pragma once

constexpr const char* WARNING_MARKER_PATH = "/var/tmp/warning";

// Whether the marker exists (a symbolic link counts as itself, unfollowed).
bool WarningMarkerExists();
// Creates it as the boot directory's markers are made: never through a
// symbolic link, mode 0644. False, with a message, when it cannot.
bool WarningMarkerCreate();
