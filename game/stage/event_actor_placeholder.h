// Placeholder for the event sprite actors until their job lands: the
// operations the event effect module calls, recorded in order, and the two
// busy flags the event scene sets.
#pragma once

#include <cstdint>
#include <vector>

// One recorded call: the operation and its arguments (unused ones 0).
struct TEventActorCall {
    enum Op : int32_t { Reset, SetTarget, StartAnimations, EndAnimations, LoadTypeSprites, Release };
    Op op;
    int32_t a;
    int32_t b;
    float x;
    float y;
};

class TEventActor {
public:
    static void Reset();
    // Target 0..10 a character type, 100 player 0's, 200 player 1's.
    static void SetTarget(int32_t target, int32_t ignored);
    static void StartAnimations(int32_t code, int32_t sub, float x, float y);
    static void EndAnimations(int32_t code);
    static int32_t IsFastForward();
    static int32_t IsSkipped();
    static void SetFastForward(int32_t value);
    static void SetSkipped(int32_t value);

    // The calls since the last clear; the clear also drops both flags.
    // The ending's actors: prepared for the character types (the first two
    // recorded), and every actor released.
    static void LoadTypeSprites(int32_t count, const int32_t* types);
    static void Release();

    static const std::vector<TEventActorCall>& PlaceholderCalls();
    static void PlaceholderClear();
};
