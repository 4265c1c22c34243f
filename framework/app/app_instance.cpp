// The process-wide application pointer.
#include "framework/app/app_instance.h"

#include <signal.h>

#include "framework/app/application.h"

std::atomic<PlApplication*> g_MyApp{nullptr};

void PlRequestAppQuit(int) {
    // Loaded once into a local, so the null test and the call use the same pointer even if g_MyApp
    // changes in between.
    PlApplication* app = g_MyApp.load(std::memory_order_relaxed);
    if (app != nullptr) app->RequestQuit();
}

void PlInstallQuitSignals(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
