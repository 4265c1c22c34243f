#include "tests/support/sample_data_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/support/temp_dir.h"
#include "tools/formats/sample_data.h"

namespace {

// The set in the run's shared folder, written by the first process that
// needs it (under a lock, beside the final name, then renamed into place);
// empty without a shared folder or when it cannot be written there.
std::string SharedSampleData() {
    const char* shared = std::getenv("GAME_TEST_SHARED_DIR");
    if (shared == nullptr || *shared == '\0') return "";
    const std::filesystem::path dir(shared);
    const std::filesystem::path done = dir / "sample_fs";
    std::error_code ec;
    if (std::filesystem::is_directory(done, ec)) return done.string();
    std::filesystem::create_directories(dir, ec);
    const int lock = open((dir / "sample_fs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return "";
    flock(lock, LOCK_EX);
    if (!std::filesystem::is_directory(done, ec)) {
        std::string part = (dir / "sample_fs.XXXXXX").string();
        if (mkdtemp(part.data()) != nullptr) {
            if (!SampleDataWrite(part) || rename(part.c_str(), done.c_str()) != 0) {
                std::filesystem::remove_all(part, ec);
            }
        }
    }
    close(lock);  // releases the lock
    return std::filesystem::is_directory(done, ec) ? done.string() : "";
}

// The set written for this process alone; removed at exit by the process
// that wrote it (a forked death-test child exits through the same
// destructors).
struct ProcessSampleData {
    TempDir dir;
    pid_t owner = getpid();
    bool written = false;
    ~ProcessSampleData() {
        if (getpid() != owner) dir.Release();
    }
};

std::string ProcessSampleDataPath() {
    static std::unique_ptr<ProcessSampleData> data;
    if (data == nullptr || data->owner != getpid()) {
        if (data != nullptr) data->dir.Release();
        data = std::make_unique<ProcessSampleData>();
        data->written = !data->dir.Path().empty() && SampleDataWrite(data->dir.File("fs"));
    }
    return data->written ? data->dir.File("fs") : "";
}

}  // namespace

bool SampleDataCopy(const std::string& top) {
    std::string source = SharedSampleData();
    if (source.empty()) source = ProcessSampleDataPath();
    if (source.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(top, ec);
    std::filesystem::copy(source, top,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) {
        std::fprintf(stderr, "sample data: cannot copy into %s: %s\n", top.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}
