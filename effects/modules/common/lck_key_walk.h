// The walk over a key list that the keyed modules share (goal points, keyed
// rates; the rotation and scale families' keyed types too): each key has a
// duration and a continue flag; the walk moves through the keys as its
// clock passes their durations, holds at a key without continue, wraps
// after the last key and stops when it comes back round without progress.
//
// How a family plugs in: derive from LckKeyWalk beside LckModFrame and give
//  - KeyCount(): the keys of the checked list (LckModFrame::CheckedKeys);
//  - SelectKey(i): make key i current, moving the family's to value (goal,
//    rate, angles, scale) into its from value and the key's value into the
//    to value; a key without time sets the family's value to it at once.
//    Answer its duration (the walk's remaining time) and whether it is
//    timed;
//  - KeyContinues() and KeyJumpIndex(): the current key's continue flag and
//    jump index.
// Each update the family calls Advance (its stopped flag set on kStopped),
// then works out its value: kMoving, eased over the current key by Progress;
// kHolding, at the current key's value. The apply step stays the family's
// own OnApply. An event whose JumpTarget is a key sets the family's to
// value to where it stands, then JumpTo selects the key.
#pragma once

#include <cstdint>

struct LckKeyChoice {
    float duration;  // becomes the remaining time
    bool timed;
};

class LckKeyWalk {
public:
    enum Step { kMoving, kHolding, kStopped };
    // How the walk stops on coming back to the key it started the update at:
    // goal walks only when no key on the way had time, rate walks always.
    enum Rule { kStopWithoutTime, kStopWhenBack };

    virtual ~LckKeyWalk() = default;

    // The constructor's start: index 0, no time elapsed, key 0 selected.
    void StartWalk();
    // The clock the first update runs on (read at OnBegin).
    void SetElapsed(float elapsed) { m_elapsed = elapsed; }
    // Passes the keys whose time is over, then spends the elapsed time on the
    // current key and makes nextElapsed the next update's (the step, or 1.0
    // for a key clock).
    Step Advance(Rule rule, float nextElapsed);
    // The key an event jumps to: kind 0 the current key's jump index, kind
    // 1 the argument; -1 for another kind or an index outside the keys.
    int64_t JumpTarget(int32_t kind, int64_t argument) const;
    // Selects the key; the family has set its to value to where it stands.
    void JumpTo(uint32_t key) { Select(key); }

    uint32_t KeyIndex() const { return m_index; }
    float Remaining() const { return m_remaining; }
    // Time spent on the current key: duration - remaining.
    float Spent(float duration) const { return duration - m_remaining; }

protected:
    virtual uint32_t KeyCount() const = 0;
    virtual LckKeyChoice SelectKey(uint32_t i) = 0;
    virtual bool KeyContinues() const = 0;
    virtual int32_t KeyJumpIndex() const = 0;

private:
    void Select(uint32_t i);

    uint32_t m_index = 0;
    float m_remaining = 0.0f;
    float m_elapsed = 0.0f;
};
