// The game on the sample data set, run as a child process with the flow
// trace and a script of inputs: the fixture of the tests that follow the
// game through its modes.
#pragma once

#include <string>
#include <vector>

#include "tests/framework/entry/game_process.h"
#include "tests/support/kept_sample_data.h"

class GameFlowEntry : public GameEntry {
protected:
    // The sample data in <state>/fs, the game's ../fs, and its work files in
    // the working directory: make_sample_data's output, kept for the run.
    static bool MakeSampleData(const TempDir& state) {
        const std::string kept = KeptSampleData(ToolPath("make_sample_data"), [](const std::string& folder) {
            const std::string work = folder + "/game";
            mkdir(work.c_str(), 0755);
            return RunMakeSampleData(folder + "/fs", work, folder);
        });
        if (kept.empty()) return RunMakeSampleData(state.File("fs"), WorkingDir(state), state.Path());
        std::string why;
        const bool ok = CopyKeptSampleData(kept + "/fs", state.File("fs"), &why) &&
                        CopyKeptSampleData(kept + "/game", WorkingDir(state), &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    static bool RunMakeSampleData(const std::string& fs, const std::string& workDir, const std::string& stateDir) {
        GameProcess tool(ToolPath("make_sample_data"), {fs, workDir}, Environment(false, stateDir), uid_t(-1),
                         workDir);
        int status = 0;
        const bool ok = tool.Wait(kWait, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(ok) << tool.Output();
        return ok;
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
        // Faster code generation of llvmpipe for the power-on shader build.
        env.push_back("GALLIVM_PERF=nopt");
        env.push_back("LP_NATIVE_VECTOR_WIDTH=128");
        return env;
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // ms: the shader build with an empty Mesa cache at a load average of 60
    // took over four minutes.
    static constexpr int kPowerOnWait = 540000;
};
