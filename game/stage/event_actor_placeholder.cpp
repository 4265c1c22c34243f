// Placeholder for the event sprite actors.
#include "game/stage/event_actor_placeholder.h"

namespace {

// Records the calls made on the event sprite actors in one process-wide list instead of showing
// anything, and keeps two flags beside it. The recording methods go through EventActorNote, which
// appends to the shared state; the flag getters and setters use that state directly and leave no
// record.
struct EventActorState {
    std::vector<TEventActorCall> calls;
    int32_t fastForward = 0;
    int32_t skipped = 0;
};

EventActorState& EventActor() {
    static EventActorState state;
    return state;
}

void EventActorNote(TEventActorCall::Op op, int32_t a = 0, int32_t b = 0, float x = 0.0f,
                    float y = 0.0f) {
    EventActor().calls.push_back({op, a, b, x, y});
}

}  // namespace

void TEventActor::Reset() { EventActorNote(TEventActorCall::Reset); }
void TEventActor::SetTarget(int32_t target, int32_t ignored) {
    EventActorNote(TEventActorCall::SetTarget, target, ignored);
}
void TEventActor::StartAnimations(int32_t code, int32_t sub, float x, float y) {
    EventActorNote(TEventActorCall::StartAnimations, code, sub, x, y);
}
void TEventActor::EndAnimations(int32_t code) {
    EventActorNote(TEventActorCall::EndAnimations, code);
}
int32_t TEventActor::IsFastForward() { return EventActor().fastForward; }
int32_t TEventActor::IsSkipped() { return EventActor().skipped; }
void TEventActor::SetFastForward(int32_t value) { EventActor().fastForward = value; }
void TEventActor::SetSkipped(int32_t value) { EventActor().skipped = value; }

void TEventActor::LoadTypeSprites(int32_t count, const int32_t* types) {
    // -1 marks a type that was not passed, and types is read only as far as count allows: count 1
    // with {4} records 4 and -1, count 0 reads nothing.
    EventActorNote(TEventActorCall::LoadTypeSprites, count > 0 ? types[0] : -1, count > 1 ? types[1] : -1);
}
void TEventActor::Release() { EventActorNote(TEventActorCall::Release); }

const std::vector<TEventActorCall>& TEventActor::PlaceholderCalls() { return EventActor().calls; }

// Replacing the whole state drops the flags with the list, so copy any calls still needed
// beforehand.
void TEventActor::PlaceholderClear() { EventActor() = EventActorState{}; }
