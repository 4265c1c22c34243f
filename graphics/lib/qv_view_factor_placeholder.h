// The current view's screen factor, until the current view is built: the
// factor that scales the perspective builder's field of view.
#pragma once

float qvViewGetScreenFactor();
void qvViewSetScreenFactorValue(float factor);
