// Stands in for the pad server until it is built.
#include "framework/pad_server_placeholder.h"

#include "framework/debug.h"

namespace {
PlPadServer* g_server = nullptr;
// Kept apart from the server: creating, destroying or forgetting one leaves the window value as it
// was.
unsigned long g_window = 0;
}  // namespace

void PlPadServerInit() { g_server = nullptr; }
void PlPadSetWindow(unsigned long window) { g_window = window; }
unsigned long PlPadGetWindow() { return g_window; }

int PlPadServerCreate() {
    if (g_server != nullptr) {
        PlWarningPrintf("pad server already exists.");
        return 0;
    }
    g_server = new PlPadServer;
    return 1;
}

int PlPadServerDestroy() {
    if (g_server == nullptr) {
        PlWarningPrintf("pad server does not exist.");
        return 0;
    }
    delete g_server;
    // Without this reset a later destroy would delete the same object twice, and PlPadServerCreate
    // would keep refusing.
    g_server = nullptr;
    return 1;
}

int PlPadServerExecute() {
    if (g_server == nullptr) {
        PlWarningPrintf("pad server does not exist.");
        return 0;
    }
    // The answer reports only that a server exists; no work is done.
    return 1;
}

PlPadServer* PlPadGetServer() { return g_server; }
