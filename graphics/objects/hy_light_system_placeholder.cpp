// Stands in for the object layer's light system until it is built: there are
// no light records to switch off yet.
#include "graphics/objects/hy_light_system_placeholder.h"

int HyLightSystemInit() { return 1; }

int HyLightSystemEnd() { return 1; }
