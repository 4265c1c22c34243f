// The graphics set-up of a 640 x 480 system started without a display, over
// memory of its own: for tests and fuzz targets of what is queued (no GL).
#pragma once

#include <cstdint>

#include "graphics/objects/system/hy_system.h"

inline HyGraphicsSetup HeadlessGraphicsSetup(uint32_t frameMemory, uint32_t openPool) {
    HyGraphicsSetup s = {};
    s.screenWidth = 640;
    s.screenHeight = 480;
    s.uniformCount = 4;
    s.objectHeapSize = 64 * 1024;
    s.textureHeapSize = 64 * 1024;
    s.frameMemorySize = frameMemory;
    s.systemHeapSize = 256 * 1024;
    s.openPoolSize = openPool;
    return s;
}
