// The root task: the one top-level task of task system 0. It keeps the
// resident tasks, runs exactly one mode task at a time from the mode table
// (a switch kills the old task in one frame and creates the new one in the
// next), sets up the 2-D passes' cameras and lights, leaves the program on
// the test switch and turns to the I/O-board error screen when the board
// fails.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/root/app_mode.h"

class HyLight;

constexpr int32_t ROOT_PASS_LIGHTS = 10;

// What the root asks of the world each frame; tests replace them.
struct SRootProbes {
    uint32_t (*newSwitches)();  // the newly pressed raw switch word
    int (*boardReady)();        // the I/O board usable
    void (*requestQuit)();      // end the program after this loop pass
    void (*createResidents)(MlTask* root);
};

class TSystemRoot : public MlTask {
public:
    TSystemRoot(MlTaskSystem* system, const SAppMode* table, int32_t startMode);
    ~TSystemRoot() override;
    TSystemRoot(const TSystemRoot&) = delete;
    TSystemRoot& operator=(const TSystemRoot&) = delete;

    // Test switch, I/O-board watch, then the mode switch's kill or create.
    void Prepare() override;
    // The fade's cover.
    void Draw() override;
    // Frames in mode; the row's frame limit.
    void Finish() override;

    // Modes outside 0 to 7 are refused with a message.
    void RequestMode(int32_t mode);
    // The passes' cameras and screens, then the 2-D passes' cameras and lights.
    void SetupPassViews();

    int32_t GetMode() const { return m_mode; }
    // The current row's next mode.
    int32_t GetNextMode() const { return m_table[m_mode].nextMode; }
    int32_t GetRequestedMode() const { return m_requestedMode; }
    int32_t GetFramesInMode() const { return m_framesInMode; }
    int32_t GetRequestPending() const { return m_requestPending; }
    void SetRequestPending(int32_t value) { m_requestPending = value; }
    void SetModeNow(int32_t mode);
    // mode < 0: the current mode's row; above 7: 0.
    int32_t GetFrameLimit(int32_t mode) const;
    MlTask* GetModeTask() const { return m_modeTask; }
    HyLight* GetPassLight(int32_t slot) const;

    // The probes every root uses (null restores the defaults).
    static void SetProbes(const SRootProbes* probes);

private:
    // Credit display, gimmick manager, movie task, game timer, sprite holder.
    static void CreateResidentTasks(MlTask* root);

    int32_t m_mode = 0;
    int32_t m_requestedMode = 0;
    int32_t m_framesInMode = 0;
    int32_t m_requestPending = 0;
    MlTask* m_modeTask = nullptr;
    const SAppMode* m_table = nullptr;
    HyLight* m_lights[ROOT_PASS_LIGHTS] = {};
};

// Makes the root in the task system with the game's mode table, start mode 0.
TSystemRoot* AppCreateRootTask(MlTask* parent, MlTaskSystem* system);
void AppDeleteRootTask();
TSystemRoot* AppGetRootTask();
void AppRequestMode(int32_t mode);
void AppRequestNextMode();
// Through the root found as the live task with id 1 of the task's system.
void AppRequestNextModeFrom(MlTask* task);
// -1 without a root.
int32_t AppGetMode();
int32_t AppGetModeFrom(MlTask* task);
// GAME_TRACE_FLOW=1: each mode change printed as "flow: mode N".
void AppSetTraceFlow(int32_t on);
int32_t AppGetTraceFlow();
// With the trace on: "flow: <what> N".
void AppTraceFlow(const char* what, int32_t n);
