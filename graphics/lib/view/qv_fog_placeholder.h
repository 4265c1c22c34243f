// The drawing core's fog switch.
#pragma once

#include <cstdint>

// On: enables fog with the stored start, end and density. Off: disables fog
// and parks start and end beyond the view's far distance, density 0.
void qvFogEnable(int32_t on);
