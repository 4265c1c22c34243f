/*
 * Makes temporary directories for tests and removes them with their contents. TestProcessDir
 * shares one directory through the whole process and, by an environment variable, with programs it
 * starts, while each TempDir has its own. ScopedStateDir redirects GAME_STATE_DIR to its own
 * TempDir and puts the earlier setting back.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string MakeTempDir(const char* base, const char* name) {
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + name + ".XXXXXX";
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path(), ignored);
    // mkdtemp replaces the six X characters in place, so the returned pointer refers to pattern's
    // own buffer and is copied out on return.
    const char* made = mkdtemp(pattern.data());
    return made != nullptr ? made : "";
}

class ProcessDir {
public:
    // A death test's child re-runs this program: it keeps its parent's
    // directory (the parent reads what the child wrote there) and leaves it.
    ProcessDir() : m_owner(getpid()) {
        const char* inherited = std::getenv(kInherited);
        if (inherited != nullptr && *inherited != '\0') {
            m_path = inherited;
            // No running process sees 0 as its own pid, so the destructor leaves an inherited
            // directory alone.
            m_owner = 0;
            return;
        }
        const char* state = std::getenv("GAME_STATE_DIR");
        m_path = MakeTempDir(state != nullptr && *state != '\0' ? state : std::getenv("TMPDIR"),
                             "process");
        if (!m_path.empty()) setenv(kInherited, m_path.c_str(), 1);
    }
    ~ProcessDir() {
        // A forked child carries a copy of this object but has another pid, so only the maker
        // removes the directory.
        if (m_path.empty() || getpid() != m_owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ProcessDir(const ProcessDir&) = delete;
    ProcessDir& operator=(const ProcessDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    static constexpr const char* kInherited = "GAME_TEST_PROCESS_DIR";
    pid_t m_owner;
    std::string m_path;
};

}  // namespace

const std::string& TestProcessDir() {
    static const ProcessDir dir;
    return dir.Path();
}

TempDir::TempDir() : m_path(MakeTempDir(std::getenv("TMPDIR"), "gametest")) {}

TempDir::~TempDir() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

ScopedStateDir::ScopedStateDir() {
    const char* old = std::getenv("GAME_STATE_DIR");
    // Unset and empty are told apart, so the destructor knows whether to restore or unset.
    m_hadOld = old != nullptr;
    if (old) m_old = old;
    setenv("GAME_STATE_DIR", m_dir.Path().c_str(), 1);
}

ScopedStateDir::~ScopedStateDir() {
    if (m_hadOld) {
        setenv("GAME_STATE_DIR", m_old.c_str(), 1);
    } else {
        unsetenv("GAME_STATE_DIR");
    }
}
