// The event actors for a test: the module object made for the scope, and
// the calls of the operations that the effect data and the camera drive,
// recorded in order.
#pragma once

#include <vector>

#include "game/stage/event_actor/event_actor.h"

class EventActorCalls {
public:
    EventActorCalls() {
        TEventActor::DestroyAll();
        TEventActor::CreateAll();
        Calls().clear();
        TEventActor::SetCallRecorder(Record);
    }
    ~EventActorCalls() {
        TEventActor::SetCallRecorder(nullptr);
        TEventActor::DestroyAll();
        Calls().clear();
    }
    EventActorCalls(const EventActorCalls&) = delete;
    EventActorCalls& operator=(const EventActorCalls&) = delete;

    // The calls so far.
    static const std::vector<TEventActorCall>& Get() { return Calls(); }
    // The calls and both busy flags dropped.
    static void Clear() {
        Calls().clear();
        TEventActor::SetFastForward(0);
        TEventActor::SetSkipped(0);
    }

private:
    static std::vector<TEventActorCall>& Calls() {
        static std::vector<TEventActorCall> calls;
        return calls;
    }
    static void Record(const TEventActorCall& call) { Calls().push_back(call); }
};
