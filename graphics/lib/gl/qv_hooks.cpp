#include "graphics/lib/gl/qv_hooks.h"

#include "graphics/objects/gl_state/hy_gl_state.h"

namespace {
QvNodeHook g_nodeHook = nullptr;
QvUserHook g_userHook = nullptr;  // nothing in the system installs it
void* g_userHookData = nullptr;
uint32_t g_userHookFlag = 0;
uint32_t g_configWord = 1;
}  // namespace

int32_t qvGLStateFlush() {
    HyGLStateApply();
    return 1;
}

int32_t qvGLStateReset(int32_t) {
    HyGLStateInit();
    return 1;
}

int32_t qvSetNodeHook(QvNodeHook fn) {
    if (fn != nullptr) g_nodeHook = fn;
    return 1;
}

QvNodeHook qvGetNodeHook() { return g_nodeHook; }

int32_t qvCallUserHook() {
    if (g_userHook == nullptr) return 0;
    return g_userHook(1, g_userHookData);
}

void qvClearUserHookFlag() { g_userHookFlag = 0; }
void qvSetConfigWord(uint32_t x) { g_configWord = x; }
uint32_t qvGetConfigWord() { return g_configWord; }
