// Stands in for the deferred primitive lists until they are built.
#pragma once

// Forgets the open-list state (graphics start-up and shut-down).
void HyPrimSystemReset();
