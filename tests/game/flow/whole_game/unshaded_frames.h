// The whole-game tests check what the game does, not what it draws: no pixel
// is read back. For the scope, llvmpipe bins every draw as usual but shades
// no fragment ("no_shade" of LP_PERF, read when a GL context's screen is
// made), which takes about half the processor time of a mission. Construct it
// before the GL context (a fixture member is made before SetUp); the screen
// of the next test's context reads the restored setting again. Other drivers
// ignore the setting.
#pragma once

#include <cstdlib>
#include <string>

class UnshadedFrames {
public:
    UnshadedFrames() {
        const char* old = std::getenv(kName);
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv(kName, "no_shade", 1);
    }
    ~UnshadedFrames() {
        if (m_had) {
            setenv(kName, m_old.c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    UnshadedFrames(const UnshadedFrames&) = delete;
    UnshadedFrames& operator=(const UnshadedFrames&) = delete;

private:
    static constexpr const char* kName = "LP_PERF";
    bool m_had = false;
    std::string m_old;
};
