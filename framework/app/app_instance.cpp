// The process-wide application pointer.
#include "framework/app/app_instance.h"

#include "framework/app/application.h"

std::atomic<PlApplication*> g_MyApp{nullptr};

void PlRequestAppQuit(int) {
    PlApplication* app = g_MyApp.load(std::memory_order_relaxed);
    if (app != nullptr) app->RequestQuit();
}
