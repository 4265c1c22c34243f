// The queued state machine: switching at Step by lock and priority, dropped
// requests, requests made by Exec waiting a frame, sequences ending in the
// Null record, PopOrIdle keeping a stronger request, the front insertion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/fighter/state_machine/zp_state_machine.h"

namespace {

// Exercises the queued state machine through an owner whose handlers append short marks to a log,
// so a test reads the order of Exit, Init and Exec as a string. A, B and C build records with ids
// 1, 2 and 3 and a chosen priority and lock. Request or PopOrIdle names the next state, and Frame
// performs one Step, where the switch is decided, and returns what ran.
class Owner {
public:
    using Rec = CZpStateRec<Owner>;
    // Bound to this object's address, because Step calls the handlers on it. An Owner therefore
    // has to stay where it was built; a copy's machine would still drive the first one.
    CZpStateMachine<Owner> machine{this};
    std::string log;
    // Lets a script make a request from inside ExecA. Left empty it does nothing: calling an empty
    // std::function throws, so ExecA tests it first.
    std::function<void(Owner&)> onExecA;

    virtual ~Owner() = default;
    virtual void InitA() { log += "iA "; }
    virtual void ExecA() {
        log += "xA ";
        if (onExecA) onExecA(*this);
    }
    virtual void ExitA() { log += "eA "; }
    virtual void InitB() { log += "iB "; }
    virtual void ExecB() { log += "xB "; }
    virtual void ExitB() { log += "eB "; }
    virtual void ExecC() { log += "xC "; }
    virtual void ExitC() { log += "eC "; }

    // The defaults are the weakest pair that still switches: priority 1 passes lock 0, is dropped
    // under lock 1, and priority 2 passes again.
    static Rec A(int32_t priority = 1, int32_t lock = 0) {
        return {"Owner::A", 1, nullptr, &Owner::InitA, &Owner::ExecA, &Owner::ExitA, priority, lock};
    }
    static Rec B(int32_t priority = 1, int32_t lock = 0) {
        return {"Owner::B", 2, nullptr, &Owner::InitB, &Owner::ExecB, &Owner::ExitB, priority, lock};
    }
    // No Init: the switch still happens.
    static Rec C(int32_t priority = 1, int32_t lock = 0) {
        return {"Owner::C", 3, nullptr, nullptr, &Owner::ExecC, &Owner::ExitC, priority, lock};
    }
    // A class whose states are overridden: the records stay the same.
    std::string Frame() {
        // Cleared first, so the result covers a single Step.
        log.clear();
        machine.Step();
        return log;
    }
};

class Derived : public Owner {
public:
    // Shows whether a record holding &Owner::ExecA reaches the override; a call through a pointer
    // to a virtual member is dispatched by the object's type.
    void ExecA() override { log += "xA' "; }
};

struct Case {
    const char* name;
    std::function<void(Owner&)> script;  // steps and checks
};

void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    // A new owner per case, so no state, queue or hook carries over.
    Owner owner;
    c.script(owner);
}

TEST(ZpStateMachine, SwitchesAtStepByLockAndPriority) {
    const Case cases[] = {
        {"a new machine's first Step runs nothing",
         [](Owner& o) {
             EXPECT_EQ(o.machine.GetCurrentId(), 0);
             EXPECT_EQ(o.Frame(), "");
             EXPECT_EQ(o.machine.GetCurrentId(), 0);
         }},
        {"a request is taken at the next Step: Exit, Init, Exec",
         [](Owner& o) {
             o.machine.Request(Owner::A());
             EXPECT_EQ(o.Frame(), "iA xA ");
             o.machine.Request(Owner::B());
             EXPECT_EQ(o.Frame(), "eA iB xB ");
             EXPECT_EQ(o.machine.GetPrevious().id, 1);
             // Taking a request clears it back to id 0.
             EXPECT_EQ(o.machine.GetRequested().id, 0);
         }},
        {"priority 1 under lock 1 is dropped; the state runs on",
         [](Owner& o) {
             o.machine.Request(Owner::A(1, 1));
             o.Frame();
             o.machine.Request(Owner::B());
             // The lock is weighed at Step, not at Request, and the loser is thrown away: the next
             // frame shows A running on alone.
             EXPECT_EQ(o.Frame(), "xA ");
             EXPECT_EQ(o.Frame(), "xA ");  // not retried
             o.machine.Request(Owner::B(2));
             EXPECT_EQ(o.Frame(), "eA iB xB ");
         }},
        {"an Exec's request starts a frame later",
         [](Owner& o) {
             // ExecA runs within Step, after the switch has been decided, so B stays pending until
             // the next Step.
             o.onExecA = [](Owner& self) { self.machine.Request(Owner::B()); };
             o.machine.Request(Owner::A());
             EXPECT_EQ(o.Frame(), "iA xA ");
             EXPECT_EQ(o.machine.GetRequested().id, 2);
             o.onExecA = nullptr;
             EXPECT_EQ(o.Frame(), "eA iB xB ");
         }},
        {"a second request before Step replaces the pending one only when as strong",
         [](Owner& o) {
             o.machine.Request(Owner::A(2), Owner::C());
             // Priority 1 loses to the pending 2, yet the states listed behind it still become the
             // queue. An equal priority, as in the B(2) below, does replace the request.
             o.machine.Request(Owner::B(1), Owner::C());
             EXPECT_EQ(o.machine.GetRequested().id, 1);
             EXPECT_EQ(o.machine.GetCount(), 1);  // the queue was replaced
             o.machine.Request(Owner::B(2));
             EXPECT_EQ(o.machine.GetRequested().id, 2);
         }},
        {"three states end in Null, then id 0",
         [](Owner& o) {
             o.machine.Request(Owner::A(), Owner::B(), Owner::C());
             EXPECT_EQ(o.Frame(), "iA xA ");
             o.machine.PopOrIdle();
             EXPECT_EQ(o.Frame(), "eA iB xB ");
             o.machine.PopOrIdle();
             EXPECT_EQ(o.Frame(), "eB xC ");  // C has no Init
             // The queue is empty by now, so Null is asked for. Stepping into it runs C's Exit and
             // nothing else, and the machine is back at id 0.
             o.machine.PopOrIdle();
             EXPECT_STREQ(o.machine.GetRequested().name, "Null");
             EXPECT_EQ(o.Frame(), "eC ");
             EXPECT_EQ(o.machine.GetCurrentId(), 0);
             EXPECT_EQ(o.Frame(), "");
         }},
        {"PopOrIdle keeps a pending priority 2",
         [](Owner& o) {
             o.machine.Request(Owner::B(2));
             // With nothing queued this would ask for Null, which is too weak to displace the
             // pending B.
             o.machine.PopOrIdle();
             EXPECT_EQ(o.machine.GetRequested().id, 2);
             EXPECT_EQ(o.machine.GetRequested().priority, 2);
         }},
        {"a popped state weaker than the pending request is discarded",
         [](Owner& o) {
             o.machine.Request(Owner::A(), Owner::C(1));
             o.Frame();
             o.machine.Request(Owner::B(3));  // the queue is replaced
             // A(1) loses to the pending B(3), but its C enters the queue. Pop then takes C out,
             // finds it weaker as well and drops it, leaving the count at 0 and B still requested.
             o.machine.Request(Owner::A(1), Owner::C(1));
             EXPECT_EQ(o.machine.GetRequested().id, 2);
             o.machine.Pop();
             EXPECT_EQ(o.machine.GetRequested().id, 2);
             EXPECT_EQ(o.machine.GetCount(), 0);
         }},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST(ZpStateMachine, FrontInsertionNeedsTwoFreeEntries) {
    struct Insert {
        int32_t queued;     // pending states when C is inserted
        int32_t after;      // pending states afterwards
        int32_t requested;  // id asked for
    } const cases[] = {
        {5, 6, 3},  // C in front, then the interrupted state
        {6, 5, 1},  // refused: only the next pending state (A) is asked for
    };
    for (const Insert& c : cases) {
        SCOPED_TRACE(c.queued);
        Owner o;
        o.machine.Request(Owner::A(), Owner::B(), Owner::B(), Owner::B(), Owner::B());
        // An accepted insertion puts two entries in front and takes one straight out as the
        // request, a net gain of one. From the four queued B this gives 5 after one pass and 6
        // after two.
        for (int32_t n = 4; n < c.queued; ++n) o.machine.InsertFront(Owner::A());
        o.Frame();  // takes the pending A and clears the request
        ASSERT_EQ(o.machine.GetCount(), c.queued);
        o.machine.InsertFront(Owner::C());
        EXPECT_EQ(o.machine.GetCount(), c.after);
        EXPECT_EQ(o.machine.GetRequested().id, c.requested);
        EXPECT_EQ(o.machine.GetEntry(1).id, 1);  // the interrupted A follows
        // Entries count from 1, so this is the last pending one, a B from the first Request, and
        // the entry after it must be blank.
        EXPECT_EQ(o.machine.GetEntry(c.after).id, 2);
        EXPECT_EQ(o.machine.GetEntry(c.after + 1).id, 0);
    }
}

TEST(ZpStateMachine, IsCurrentComparesHandlersAndOverridesKeepTheRecords) {
    Derived d;
    d.machine.Request(Owner::A(1, 0));
    d.Frame();
    EXPECT_TRUE(d.machine.IsCurrent(Owner::A(5, 5)));  // priority and lock not compared
    EXPECT_FALSE(d.machine.IsCurrent(Owner::B()));
    // The log mark comes from Derived although the record names Owner's handler.
    EXPECT_EQ(d.Frame(), "xA' ");
    const CZpStateRec<Owner> none = CZpStateRec<Owner>::NoState();
    // Null and NoState have the same handlers, so this comparison cannot tell them apart.
    EXPECT_TRUE(none.SameHandlers(CZpStateRec<Owner>::Null()));
}

}  // namespace
