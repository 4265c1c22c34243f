// Framework-wide start and stop, called by the application base around the
// window's life.
#pragma once

// Initialises the debug output and the heap defaults, makes the one address
// reservation (framework/memory/address_reservation.h) and starts the frame
// clock. Answers 1 when the frame clock was started (always).
int PlFrameworkStart();
// Resets the heap defaults and stops the debug output; answers 1.
int PlFrameworkStop();
