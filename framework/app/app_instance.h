// The process-wide application pointer: the program's one application object
// (the game's MyApp), null while there is none. Signal handlers read it, so
// it is a lock-free atomic.
#pragma once

#include <atomic>

class PlApplication;

extern std::atomic<PlApplication*> g_MyApp;
static_assert(std::atomic<PlApplication*>::is_always_lock_free);

// Asks the application to end its frame loop: sets its quit flag, nothing when
// there is none. Async-signal-safe (one load and one store, both lock-free
// atomics), so it also serves as a signal handler; the argument is unused.
void PlRequestAppQuit(int signal = 0);

// SIGINT and SIGTERM call the handler (by default PlRequestAppQuit) from now on.
void PlInstallQuitSignals(void (*handler)(int) = PlRequestAppQuit);
