/*
 * Filters file error messages through one mutex-guarded set of paths, so both report calls count
 * against the same entry whatever the kind of problem. Clearing a path erases that entry and
 * re-arms it. The lock is released before anything is printed.
 */
#include "platform/open_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "framework/core/debug.h"

namespace {

std::mutex g_lock;
std::set<std::string> g_reported;

// True the first time since the last clear.
bool FirstReport(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_reported.insert(path).second;
}

}  // namespace

void PlatformReportOpenFailure(const char* module, const std::string& path, int error) {
    if (!FirstReport(path)) return;
    PlErrorPrintf("%s: cannot open %s: %s", module, path.c_str(), std::strerror(error));
}

void PlatformReportFileProblem(const std::string& path, const char* format, ...) {
    if (!FirstReport(path)) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Passed as an argument, so a percent sign in the finished text is not read as a format.
    PlErrorPrintf("%s", text);
}

void PlatformClearOpenFailure(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_reported.erase(path);
}
