// Under AddressSanitizer, the GL driver that the X display loaded is kept
// loaded until the process ends: closing the display unloads it, and the
// leak check at exit could then neither walk to nor name the allocations
// the driver keeps for the life of the process (its stacks end in code that
// is gone). Nothing in other builds.
#pragma once

// Called once a GL context exists (the driver is loaded by then).
void PlKeepGlDriverLoaded();
