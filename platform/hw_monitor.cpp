/*
 * Opens sensor files read-only, with a settable root, empty at first, prefixed to the path.
 */
#include "platform/hw_monitor.h"

namespace {
std::string g_root;
}

FILE* PlatformHwMonitorOpen(const char* path) {
    if (path == nullptr) return nullptr;
    return std::fopen((g_root + path).c_str(), "r");
}

void PlatformHwMonitorSetRoot(const std::string& root) { g_root = root; }
