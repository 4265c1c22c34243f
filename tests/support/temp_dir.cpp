#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gametest.XXXXXX";
    char* made = mkdtemp(pattern.data());
    m_path = made ? made : "";
}

TempDir::~TempDir() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

ScopedStateDir::ScopedStateDir() {
    const char* old = std::getenv("GAME_STATE_DIR");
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
