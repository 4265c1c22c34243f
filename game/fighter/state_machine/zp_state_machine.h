// The queued state machine of characters, their effect tasks, bosses and
// link tasks. A request writes up to five states into the queue and asks for
// the first; the owner's Step, once per frame, switches to the requested
// state when the running state's lock is below its priority and then runs
// the current state's Exec. A request not taken at a Step is dropped; a
// request written after the Step (by an Exec, say) waits for the next frame.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/fighter/state_machine/zp_state_rec.h"

template <class Owner>
class CZpStateMachine {
public:
    using Rec = CZpStateRec<Owner>;
    static constexpr int32_t kQueue = 8;     // entry 0 and seven pending states
    static constexpr int32_t kSequence = 5;  // states one request may queue

    explicit CZpStateMachine(Owner* owner) : m_owner(owner) {
        for (Rec& entry : m_queue) entry = Rec::NoState();
    }

    void Step() {
        if (m_current.lock < m_requested.priority) {
            m_current.Run(m_current.exit, m_owner);
            m_previous = m_current;
            m_current = m_requested;
            m_current.Run(m_current.init, m_owner);
        }
        m_requested = Rec::NoState();
        m_current.Run(m_current.exec, m_owner);
    }

    // Switches at once, unless the running state holds a lock: Exit of the
    // running state, Init of the new one; the pending request is dropped.
    void Switch(const Rec& state) {
        if (m_current.lock < 1) {
            m_current.Run(m_current.exit, m_owner);
            m_previous = m_current;
            m_current = state;
            m_current.Run(m_current.init, m_owner);
        }
        m_requested = Rec::NoState();
    }

    // Replaces the queue by the states (one to five; more are left out) and
    // asks for the first.
    void Request(std::initializer_list<Rec> states) {
        for (Rec& entry : m_queue) entry = Rec::NoState();
        m_count = 0;
        for (const Rec& state : states) {
            if (m_count == kSequence) break;
            m_queue[++m_count] = state;
        }
        Pop();
    }
    void Request(const Rec& s1) { Request({s1}); }
    void Request(const Rec& s1, const Rec& s2) { Request({s1, s2}); }
    void Request(const Rec& s1, const Rec& s2, const Rec& s3) { Request({s1, s2, s3}); }
    void Request(const Rec& s1, const Rec& s2, const Rec& s3, const Rec& s4) {
        Request({s1, s2, s3, s4});
    }
    void Request(const Rec& s1, const Rec& s2, const Rec& s3, const Rec& s4, const Rec& s5) {
        Request({s1, s2, s3, s4, s5});
    }

    // Asks for the next queued state; one weaker than the pending request is
    // discarded. Entry 0 keeps the state moved out.
    void Pop() {
        if (m_count == 0) return;
        if (m_queue[1].priority >= m_requested.priority) m_requested = m_queue[1];
        for (int32_t k = 1; k <= m_count; ++k) m_queue[k - 1] = m_queue[k];
        m_queue[m_count] = Rec::NoState();
        --m_count;
    }

    // The next queued state, or the Null record when the queue is empty and
    // nothing of priority 2 or more is pending.
    void PopOrIdle() {
        if (m_count > 0) {
            Pop();
        } else if (m_requested.priority <= 1) {
            m_requested = Rec::Null();
        }
    }

    // Puts the state and the one last moved out (entry 0, the interrupted
    // state) in front of the pending states, then pops; with fewer than two
    // entries free it only pops.
    void InsertFront(const Rec& state) {
        if (m_count + 2 <= kQueue - 1) {
            for (int32_t k = m_count; k >= 1; --k) m_queue[k + 2] = m_queue[k];
            m_queue[2] = m_queue[0];
            m_queue[1] = state;
            m_count += 2;
        }
        Pop();
    }

    bool IsCurrent(const Rec& state) const { return m_current.SameHandlers(state); }

    Owner* GetOwner() const { return m_owner; }
    const Rec& GetPrevious() const { return m_previous; }
    const Rec& GetCurrent() const { return m_current; }
    const Rec& GetRequested() const { return m_requested; }
    int32_t GetCurrentId() const { return m_current.id; }
    int32_t GetCount() const { return m_count; }
    const Rec& GetEntry(int32_t k) const { return m_queue[k >= 0 && k < kQueue ? k : 0]; }

private:
    Owner* m_owner;
    Rec m_previous = Rec::NoState();
    Rec m_current = Rec::NoState();
    Rec m_requested = Rec::NoState();
    int32_t m_count = 0;
    Rec m_queue[kQueue];
};
