// Stands in for the effect runtime's draw hook until effect instances are
// built: effect packets draw nothing.
#pragma once

#include "effects/runtime/object/lck_object.h"
#include "effects/runtime/view/lck_view.h"

// The effect runtime's draw hook for an effect packet: would add the effect's
// draw leaves to the queue; draws nothing here.
void LckDrawHookRun(void* packet);
