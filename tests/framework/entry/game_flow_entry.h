// The game on the sample data set, run as a child process with the flow
// trace and a script of inputs: the fixture of the tests that follow the
// game through its modes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/framework/entry/game_process.h"
#include "tests/support/sample_data_copy.h"
#include "tests/support/test_slowdown.h"
#include "tools/formats/sample_data.h"

class GameFlowEntry : public GameEntry {
protected:
    // The sample data in <state>/fs, the game's ../fs, and the working
    // directory's buffer.ini, as make_sample_data writes them.
    static bool MakeSampleData(const TempDir& state) {
        const bool ok = SampleDataCopy(state.File("fs")) && SampleDataWriteWorkDir(WorkingDir(state));
        EXPECT_TRUE(ok) << "the sample data set could not be made";
        return ok;
    }
    // The warning's marker in the state, as after the game's first run: the
    // warning mode hands over at once instead of showing its screen for 610
    // frames (10 s at the game's rate). For tests of what comes after it.
    static bool MarkWarningShown(const TempDir& state) {
        std::error_code error;
        std::filesystem::create_directories(state.File("var"), error);
        const bool ok = !error && bool(std::ofstream(state.File("var/warning")));
        EXPECT_TRUE(ok) << "the warning's marker could not be made";
        return ok;
    }
    // The sample data and the warning's marker, with the DIP switches' byte
    // (the display mode: "0" the 640 x 480 one).
    static bool MakeStateAfterWarning(const TempDir& state, const char* dip) {
        if (!MakeSampleData(state) || !MarkWarningShown(state)) return false;
        std::ofstream(state.File("dipsw")) << dip << "\n";
        return true;
    }
    static std::vector<std::string> FlowEnvironment(const PrivateXServer& server, const TempDir& state,
                                                    const std::string& script) {
        return FlowEnvironment(server, state.Path(), script);
    }
    static std::vector<std::string> FlowEnvironment(const PrivateXServer& server, const std::string& stateDir,
                                                    const std::string& script) {
        std::vector<std::string> env = Environment(false, stateDir, {"GAME_TRACE_FLOW=1"});
        if (!script.empty()) env.push_back("GAME_JVS_SCRIPT=" + script);
        env.push_back("DISPLAY=" + server.Name());
        return env;
    }
    // The same for a game whose pictures the test never reads: llvmpipe bins
    // every draw as usual but shades no fragment ("no_shade" of LP_PERF), about
    // half the processor time of a frame. Other drivers ignore the setting.
    static std::vector<std::string> UnshadedFlowEnvironment(const PrivateXServer& server, const std::string& stateDir,
                                                            const std::string& script) {
        std::vector<std::string> env = FlowEnvironment(server, stateDir, script);
        SetEnvironment(env, "LP_PERF=no_shade");
        return env;
    }
    static std::vector<std::string> UnshadedFlowEnvironment(const PrivateXServer& server, const TempDir& state,
                                                            const std::string& script) {
        return UnshadedFlowEnvironment(server, state.Path(), script);
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // ms: the shader build with an empty Mesa cache at a load average of 60
    // took over four minutes.
    static inline const int kPowerOnWait = 540000 * TestSlowdown();
};
