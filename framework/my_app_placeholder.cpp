// Placeholder: the game application's signal handler.
#include "framework/my_app_placeholder.h"

PlApplication* g_MyApp = nullptr;

void MyApp::OnSignal(int) {
    if (g_MyApp != nullptr) g_MyApp->RequestQuit();
}
