// The event slots and casts of a scene: the default event, the kind-7 and
// the kind-8 event, and the 2-D variant of the default event.
#include <cstring>

#include "game/stage/scene/scene_table.h"

namespace {

// Any kind other than 7 or 8 means the default event.
const EventSlot* SceneEventSlot(const SceneRecord* r, int32_t kind) {
    if (kind == 7) return &r->slot7;
    if (kind == 8) return &r->slot8;
    return &r->slot;
}

// Rows lie 15 words apart, so row 2 starts at out[30].
void SceneCastCopy(int32_t* out, int32_t row, const EventCastRow& cast) {
    std::memcpy(out + row * 15, cast.word, sizeof cast.word);
}

}  // namespace

// An abd of -1 marks an empty slot.
int32_t SceneHasEvent(int32_t n, int32_t kind) {
    const SceneRecord* r = SceneGetRecord(n);
    return r != nullptr && SceneEventSlot(r, kind)->abd != -1 ? 1 : 0;
}

// A bad scene number and an empty slot both give zeros, so SceneHasEvent is needed to tell an
// event from none. The length is -1 for kinds 7 and 8 or a bad scene; a default event reports it
// even when its slot is empty. Each output pointer may be null.
void SceneGetEventSlot(int32_t n, int32_t kind, int32_t* bank, int32_t* abd, int32_t* abr,
                       float* frames, int32_t* on) {
    const SceneRecord* r = SceneGetRecord(n);
    EventSlot slot = {0, 0, 0, 0};
    float length = -1.0f;
    if (r != nullptr) {
        const EventSlot* s = SceneEventSlot(r, kind);
        if (kind != 7 && kind != 8) length = float(r->eventFrames);
        if (s->abd != -1) slot = {s->on == 1 ? 1 : 0, s->bank, s->abd, s->abr};
    }
    if (bank != nullptr) *bank = slot.bank;
    if (abd != nullptr) *abd = slot.abd;
    if (abr != nullptr) *abr = slot.abr;
    if (frames != nullptr) *frames = length;
    if (on != nullptr) *on = slot.on;
}

// Here a missing scene reads as -1, not as the zeros of SceneGetEventSlot.
void SceneGetEvent2D(int32_t n, int32_t* bank, int32_t* abd, int32_t* abr) {
    const SceneRecord* r = SceneGetRecord(n);
    if (bank != nullptr) *bank = r != nullptr ? r->event2D[0] : -1;
    if (abd != nullptr) *abd = r != nullptr ? r->event2D[1] : -1;
    if (abr != nullptr) *abr = r != nullptr ? r->event2D[2] : -1;
}

// Returns how many rows count. Kinds 7 and 8 use one cast for both of the first rows and write all
// three even when the answer is 0, so out needs room for three rows. The default event gives one
// row unless its slot is on.
int32_t SceneGetEventCast(int32_t* out, int32_t n, int32_t kind) {
    const SceneRecord* r = SceneGetRecord(n);
    if (r == nullptr || out == nullptr) return 0;
    if (kind == 7 || kind == 8) {
        const EventCastRow& own = kind == 7 ? r->cast7 : r->cast8;
        SceneCastCopy(out, 0, own);
        SceneCastCopy(out, 1, own);
        SceneCastCopy(out, 2, ThirdCastRow);
        return own.word[0] < 0 ? 0 : 3;
    }
    SceneCastCopy(out, 0, r->castA);
    if (r->slot.on != 1) return 1;
    SceneCastCopy(out, 1, r->castB);
    SceneCastCopy(out, 2, ThirdCastRow);
    return 3;
}
