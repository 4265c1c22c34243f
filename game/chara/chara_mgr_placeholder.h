// Placeholder for the character manager until its subsystem lands: the live
// characters and the look-up by serial handle.
#pragma once

#include <cstdint>

class CZp;

class CCharaMgr {
public:
    // The first live character whose handle equals the key, or null.
    static CZp* FindChara(int32_t key);
    // Characters enter when constructed and leave when destroyed.
    static void Enter(CZp* chara);
    static void Leave(CZp* chara);
};
