/*
 * Keeps process-wide callback slots and words that other layers set and read through plain
 * functions. The two OpenGL state forwarders return 1 even when their slot is empty, so that
 * result does not show whether a call was passed on. The user hook answers 0 when its slot is
 * empty.
 */
#include "graphics/lib/gl/qv_hooks.h"

namespace {
QvGLStateCall g_glStateFlush = nullptr;
QvGLStateCall g_glStateReset = nullptr;
QvNodeHook g_nodeHook = nullptr;
QvUserHook g_userHook = nullptr;  // nothing in the system installs it
void* g_userHookData = nullptr;
uint32_t g_userHookFlag = 0;
uint32_t g_configWord = 1;
}  // namespace

void qvSetGLStateCalls(QvGLStateCall flush, QvGLStateCall reset) {
    g_glStateFlush = flush;
    g_glStateReset = reset;
}

int32_t qvGLStateFlush() {
    if (g_glStateFlush != nullptr) g_glStateFlush();
    return 1;
}

int32_t qvGLStateReset(int32_t) {
    if (g_glStateReset != nullptr) g_glStateReset();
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
