// A started and set-up audio-port layer for a test's scope, on a test heap
// so that the test can check that shutdown gives every block back.
#pragma once

#include <memory>

#include "framework/file/adx_system.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "sound/port/ar_system.h"
#include "tests/support/test_heap.h"

class ArTestLayer {
public:
    ArTestLayer(int32_t ports, int32_t handles, int32_t stateCount = 0, int32_t maxOpenFiles = 16)
        : heap(new TestHeap(32u << 20)) {
        PlAdxSystemConfig config{};
        config.maxHandles = maxOpenFiles;
        PlAdxSystemInit(&config, 0);
        AdxStreamSystemInit();
        const ArInitSettings settings{7, stateCount};
        initResult = ArInit(&settings);
        const ArSetupConfig setup{ports, handles};
        setupResult = ArSystemSetup(&setup);
    }
    ~ArTestLayer() { Shutdown(); }
    ArTestLayer(const ArTestLayer&) = delete;
    ArTestLayer& operator=(const ArTestLayer&) = delete;

    // The game's teardown order; afterwards no heap block is left.
    void Shutdown() {
        if (down) return;
        down = true;
        ArFinish();
        PlAdxSystemFinish();
        ArRelease();
        AdxStreamSystemFinish();
        usedAfterShutdown = heap->UsedBlocks();
        heap.reset();
    }

    std::unique_ptr<TestHeap> heap;
    int32_t initResult = 0;
    int32_t setupResult = 0;
    uint32_t usedAfterShutdown = 0;
    bool down = false;
};
