// Forwarders to the object layer's cached OpenGL state (which the object
// layer registers when its system starts) and the library's hook and
// configuration slots.
#pragma once

#include <cstdint>

struct QvMatrix;

// Node hook: node index, the node's matrix, the node's item.
using QvNodeHook = void (*)(int32_t node, QvMatrix* matrix, void* item);
// Second user hook: a 32-bit value and the hook's user data.
using QvUserHook = int32_t (*)(int32_t value, void* data);

// The object layer's calls that apply its deferred OpenGL state and reset its
// cached state to the defaults; null: none.
using QvGLStateCall = void (*)();
void qvSetGLStateCalls(QvGLStateCall flush, QvGLStateCall reset);

// Applies the object layer's deferred OpenGL state; returns 1.
int32_t qvGLStateFlush();
// Resets the object layer's cached OpenGL state to its defaults; x is not
// used. Returns 1.
int32_t qvGLStateReset(int32_t x);

// Installs the node hook unless fn is null (which keeps the old one); 1.
int32_t qvSetNodeHook(QvNodeHook fn);
QvNodeHook qvGetNodeHook();
// Calls the user hook with (1, its user data) when one is set and answers
// its result; 0 otherwise.
int32_t qvCallUserHook();
// Hook flag word := 0.
void qvClearUserHookFlag();
// The configuration word (1 at start).
void qvSetConfigWord(uint32_t x);
uint32_t qvGetConfigWord();
