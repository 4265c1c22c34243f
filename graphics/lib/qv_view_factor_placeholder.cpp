// Stands in for the current view's screen-factor accessors: reads and writes
// the factor of the view record.
#include "graphics/lib/qv_view_factor_placeholder.h"

#include "graphics/lib/qv_view_placeholder.h"

float qvViewGetScreenFactor() { return qvViewCurrent()->screenFactor; }

void qvViewSetScreenFactorValue(float factor) { qvViewCurrent()->screenFactor = factor; }
