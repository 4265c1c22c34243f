// Placeholder for the character manager until its subsystem lands: the live
// characters, the look-up by serial handle, the four coordinate frames and
// the frame counter.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

class CZp;

class CCharaMgr {
public:
    // The first live character whose handle equals the key, or null.
    static CZp* FindChara(int32_t key);
    // The first live character of character slot n, or null.
    static CZp* GetPlayerChara(int32_t n);
    // Characters register when constructed and unregister when destroyed.
    static void Register(CZp* chara);
    static void Unregister(CZp* chara);
    // Coordinate frame n (0..3; frame 0 and any other n: the identity).
    static const QvMatrix* GetCharaMatrix(int32_t n);
    // Stand-in for the moving stage parts (tests): frame n = 1..3.
    static void SetPlaceholderCharaMatrix(int32_t n, const QvMatrix& m);
    // Frames counted by the manager's step.
    static uint32_t GetFrameCount();
    static void CountFrame();
};
