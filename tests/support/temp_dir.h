// A fresh temporary directory, removed with everything in it at scope end.
// ScopedStateDir also points GAME_STATE_DIR at it for the scope.
#pragma once

#include <string>

// This test process's own directory: made at the first call under
// $GAME_STATE_DIR (tools/run-tests: the run's), else $TMPDIR, else /tmp, and
// removed with everything in it when the process that made it ends (not by a
// forked child). Empty when it cannot be made.
const std::string& TestProcessDir();

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    // Path of a name inside the directory.
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Forgets the directory, which then stays.
    void Release() { m_path.clear(); }

private:
    std::string m_path;
};

class ScopedStateDir {
public:
    ScopedStateDir();
    ~ScopedStateDir();
    const std::string& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::string m_old;
    bool m_hadOld;
};
