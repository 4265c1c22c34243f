// The layer's one global record, shared by the layer's sources.
#pragma once

#include "sound/port/ar_port.h"
#include "sound/port/ar_system.h"

// Gathers the layer's shared state in one record, which code reaches by reference through
// ArState(). Ports, stream handles, map, bank table, packages and queue are pointers that start
// null, so they need filling before use, while the voice tables and drained packets are stored
// inside the record.
struct ArLayerState {
    int32_t flags = 0;
    int32_t* host = nullptr;  // three ints
    int32_t hostValue = 0;
    int32_t stateCount = 0;
    int32_t sampleRate = 0;
    int32_t sampleBits = 0;
    int32_t portCount = 0;
    int32_t adxCount = 0;
    ArAdxHandle* adx[kArMaxAdxHandles] = {};
    ArPort* ports[kArMaxPorts] = {};
    ArPortMap* portMap = nullptr;
    ArSeBankTable* bankTable = nullptr;
    ArList* list = nullptr;
    ArSePackageHolder* packages = nullptr;
    ArCommandQueue* queue = nullptr;
    ArVoiceTables voices;
    int32_t drainedCount = 0;
    ArCommandPacket drained[kArMaxDrained];
    int32_t masterVolume = 0;
    float step = 0.0f;
    int16_t defaultLoudest = 0;
    int16_t defaultQuietest = 0;
    int32_t portsPlaying = 0;
    int32_t position3D[2] = {};
};

ArLayerState& ArState();
