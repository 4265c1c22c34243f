/*
 * Opens the default device while descriptor 2 points at an in-memory file, then restores the
 * descriptor and replays the captured text line by line through a filter. Working on the
 * descriptor also catches output that does not go through this program's stderr stream. Whatever
 * other threads print in that interval is captured and replayed as well.
 */
#include "platform/sound_middleware/al_device_open.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Writes what fd 2 took in while held, without the library's lines unless
// they are kept.
void PassOn(int held, bool keepLibraryLines) {
    std::string text;
    char buffer[4096];
    // The writes left the file offset at the end.
    if (lseek(held, 0, SEEK_SET) == 0) {
        for (ssize_t n; (n = read(held, buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
    }
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (keepLibraryLines || !AlIsLibraryLine(line)) std::fputs(line.c_str(), stderr);
        at = end;
    }
    std::fflush(stderr);
}

}  // namespace

bool AlIsLibraryLine(const std::string& line) {
    return line.rfind("ALSA lib ", 0) == 0 || line.rfind("AL lib: ", 0) == 0 ||
           line.rfind("[ALSOFT] ", 0) == 0;
}

ALCdevice* AlOpenDefaultDevice() {
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return alcOpenDevice(nullptr);
    // Text buffered so far has to reach the real stderr, not the capture.
    std::fflush(stderr);
    const int saved = dup(2);
    const int held = memfd_create("al-open", MFD_CLOEXEC);
    // Without a complete redirection the device opens unfiltered.
    if (saved < 0 || held < 0 || dup2(held, 2) < 0) {
        if (saved >= 0) close(saved);
        if (held >= 0) close(held);
        return alcOpenDevice(nullptr);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    // PassOn writes to stderr, so the descriptor is restored first.
    dup2(saved, 2);
    close(saved);
    PassOn(held, device != nullptr);
    close(held);
    return device;
}
