// The game modules' hooks, called in fixed lists: create-all at start-up,
// per-frame before the task passes, mid-frame between Main and Draw, late
// after Draw (the render passes), end-of-frame last, destroy-all at release.
#pragma once

#include <cstdint>

struct SAppHook {
    const char* name;
    void (*hook)();
};

// The create-all list answers the memory collector's create step.
int32_t AppModulesCreateAll();
void AppModulesFrame();
void AppModulesMidFrame();
void AppModulesLateFrame();
void AppModulesEndFrame();
void AppModulesDestroyAll();

// Tests: while set, a list records each hook's name instead of calling it.
void AppModulesSetRecorder(void (*recorder)(const char* name));
