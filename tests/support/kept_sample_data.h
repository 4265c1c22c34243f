// The sample data set written once for a test run and copied for each test.
// Writing the set syncs about a thousand files, seconds on a loaded disk,
// where a copy takes a fraction of one. The kept copy lives in the run's
// state directory (the GAME_STATE_DIR the test program started with, which
// tools/run-tests gives every test of the run), in a folder named after the
// executable whose writer made it, so a rebuilt writer writes anew. Without
// a state directory every test writes its own.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "tools/formats/sample_data.h"

// The state directory at program start, before a test points GAME_STATE_DIR
// at its own.
inline const std::string g_keptSampleDataRun = [] {
    const char* run = std::getenv("GAME_STATE_DIR");
    return std::string(run != nullptr ? run : "");
}();

// The folder `write` filled once for the run and the file `writer` (the
// executable that writes), or empty when there is no run directory, the
// folder cannot be made or `write` failed. Tests that start together may
// both write it: the first rename wins, the other copy is dropped.
inline std::string KeptSampleData(const std::string& writer, const std::function<bool(const std::string&)>& write) {
    struct stat built {};
    if (g_keptSampleDataRun.empty() || stat(writer.c_str(), &built) != 0) return {};
    const std::string kept = g_keptSampleDataRun + "/sample-data-" + std::to_string(built.st_ino) + "-" +
                             std::to_string(built.st_mtim.tv_sec) + "." + std::to_string(built.st_mtim.tv_nsec) +
                             "-" + std::to_string(built.st_size);
    if (access(kept.c_str(), F_OK) == 0) return kept;
    std::error_code error;
    std::filesystem::create_directories(g_keptSampleDataRun, error);
    std::string making = g_keptSampleDataRun + "/sample-data-making.XXXXXX";
    if (error || mkdtemp(making.data()) == nullptr) return {};
    const bool ok = write(making);
    if (!ok || rename(making.c_str(), kept.c_str()) != 0) std::filesystem::remove_all(making, error);
    return ok && access(kept.c_str(), F_OK) == 0 ? kept : std::string();
}

// Copies a folder of the kept set to `to`; false with the reason in `why`.
inline bool CopyKeptSampleData(const std::string& from, const std::string& to, std::string* why) {
    std::error_code error;
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    if (error && why != nullptr) *why = "copying " + from + " to " + to + ": " + error.message();
    return !error;
}

// The sample data set in `fs` as SampleDataWrite writes it: the kept set of
// this test program copied there, or written there when none can be kept.
inline bool SampleDataWriteOnce(const std::string& fs) {
    const std::string kept = KeptSampleData("/proc/self/exe", [](const std::string& folder) {
        return SampleDataWrite(folder + "/fs");
    });
    if (kept.empty()) return SampleDataWrite(fs);
    std::string why;
    if (CopyKeptSampleData(kept + "/fs", fs, &why)) return true;
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
}
