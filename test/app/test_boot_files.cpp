/*
 * Checks the boot files and the cursor image for read access, prints a line for each that fails
 * and then the command that makes them. The answer depends on the boot files alone.
 */
#include "test/app/test_boot_files.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "platform/state_paths.h"
#include "test/draw/tcl_boot_paths.h"

namespace {

// The reason a file cannot be read, or empty.
std::string Unreadable(const std::string& path) {
    if (access(path.c_str(), R_OK) == 0) return {};
    return path + ": " + std::strerror(errno);
}

// The boot environment's files that cannot be read, as "<path>: <reason>".
std::vector<std::string> MissingBootFiles() {
    std::vector<std::string> missing;
    for (const char* boardPath : {TCL_FONT_TEXTURE_PATH, TCL_GLYPH_TABLE_PATH, TCL_LOGO_PATH}) {
        // Board paths go through the platform's path mapping first; the cursor's path is tested as
        // it stands.
        const std::string problem = Unreadable(PlatformMapPathOnly(boardPath));
        if (!problem.empty()) missing.push_back(problem);
    }
    return missing;
}

// make_boot_images beside this program (its name alone when that is unknown).
std::string BootImagesCommand() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "make_boot_images";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string dir(self, size_t(n));
    // A program at /a/b/test gives /a/b/make_boot_images. Without a slash, rfind's npos plus 1
    // wraps to 0 and the name stands alone.
    return dir.substr(0, dir.rfind('/') + 1) + "make_boot_images";
}

}  // namespace

bool TestBootFilesReady(const char* program) {
    const std::vector<std::string> missing = MissingBootFiles();
    const std::string cursor = Unreadable(TCL_CURSOR_PATH);
    if (missing.empty() && cursor.empty()) return true;
    for (const std::string& problem : missing)
        PlPrintf("%s: the test menu cannot read %s\n", program, problem.c_str());
    if (!cursor.empty())
        PlPrintf("%s: the test menu's cursor image is missing: %s\n", program, cursor.c_str());
    // Also reached when just the cursor is missing, hence the singular; the answer is then still
    // true.
    PlPrintf("%s: %s, run in this working directory with this state directory, makes %s.\n",
             program, BootImagesCommand().c_str(), missing.empty() ? "it" : "them");
    return missing.empty();
}
