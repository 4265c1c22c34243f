// Stands in for the object instances' draw records until they are built.
#include "graphics/objects/hy_draw_record_placeholder.h"

bool HyDrawRecordModelSphere(const void*, float*) { return false; }
