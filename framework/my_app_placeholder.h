// Placeholder for the game's application class, until it lands: the
// process-wide application pointer and the signal handler that ends the
// frame loop after the current pass.
#pragma once

#include "framework/application.h"

class MyApp {
public:
    // Sets the application's quit flag (nothing without an application).
    static void OnSignal(int signal);
};

// The process-wide application pointer (null while there is none).
extern PlApplication* g_MyApp;
