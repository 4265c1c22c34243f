// One state of a character's queued state machine: four handlers of the
// owner class (Check, Init, Exec, Exit; empty ones are skipped), the state's
// id within its machine, the priority it is requested with and the lock it
// holds while it runs.
#pragma once

#include <cstdint>

template <class Owner>
struct CZpStateRec {
    using Handler = void (Owner::*)();

    const char* name;  // "Class::State", for debugging only
    int32_t id;        // 0: no state
    Handler check;
    Handler init;
    Handler exec;
    Handler exit;
    int32_t priority;
    int32_t lock;

    // The value of every record of a new machine and of the request after
    // each step.
    static constexpr CZpStateRec NoState() {
        return {"None", 0, nullptr, nullptr, nullptr, nullptr, 0, 0};
    }
    // The idle request: taken, it leaves the machine without a state.
    static constexpr CZpStateRec Null() {
        return {"Null", 0, nullptr, nullptr, nullptr, nullptr, 1, 0};
    }

    // Same state: the four handlers name the same operations.
    bool SameHandlers(const CZpStateRec& other) const {
        return check == other.check && init == other.init && exec == other.exec &&
               exit == other.exit;
    }
    void Run(Handler handler, Owner* owner) const {
        if (handler != nullptr) (owner->*handler)();
    }
};
