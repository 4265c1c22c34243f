// Stands in for the render targets until they are built: only the switch back
// to the main window's GL context.
#pragma once

// Makes the graphics system's main context current on its drawable when
// another (or none) is current; nothing while the system is down.
void HyRestoreMainContext();
