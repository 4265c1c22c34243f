// The graphics library's start-up: its error table, its random generators,
// and its calls into the framework.
#pragma once

// Builds the error table, resets the random generators, routes the library's
// messages to the framework's debug output and gives the ADX system the
// library's user-hook-flag reset as its unthreaded idle call.
void qvLibraryStart();
