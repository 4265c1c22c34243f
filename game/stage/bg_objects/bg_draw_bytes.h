// The three depth-write bytes of a pass's attribute record around a model
// draw: all cleared before it, the translucent one set again after it.
#pragma once

class HyDrawContext;

void BGDrawBytesClear(HyDrawContext* context);
void BGDrawBytesEnd(HyDrawContext* context);
