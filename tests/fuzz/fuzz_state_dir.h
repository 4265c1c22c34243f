// A state directory of the fuzz run's own on tmpfs (flushes cost nothing),
// exported as GAME_STATE_DIR and removed with everything in it when the run
// exits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& FuzzStateDir() {
    // Kept outside any object with a destructor: the exit handler runs after
    // static objects are gone.
    static char path[] = "/dev/shm/game_fuzz.XXXXXX";
    static const std::string* dir = [] {
        if (mkdtemp(path) == nullptr) std::abort();
        setenv("GAME_STATE_DIR", path, 1);
        unsetenv("GAME_ON_BOARD");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        });
        return new std::string(path);
    }();
    return *dir;
}
