// The 32-slot voice pool: free, active and releasing lists.
#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"

namespace {

// The markers are negative because 0 is a valid file and slot id. The free list stays null until
// SoundVoicePoolReset, and until then SoundTakeVoice finds no slot.
SoundState g_state = [] {
    SoundState s{};
    s.subPlayer = kSoundNoVoice;
    s.effectPlayer = kSoundNoVoice;
    s.currentBgm = -1;
    return s;
}();

std::mutex g_mutex;

void Push(SoundVoiceSlot** list, SoundVoiceSlot* slot) {
    slot->next = *list;
    *list = slot;
}

// Unlinks the slot from the list; false when it is not there.
bool Unlink(SoundVoiceSlot** list, SoundVoiceSlot* slot) {
    // The walk holds the address of the link, so the head and a later slot are unlinked the same
    // way.
    for (SoundVoiceSlot** at = list; *at != nullptr; at = &(*at)->next) {
        if (*at != slot) continue;
        *at = slot->next;
        slot->next = nullptr;
        return true;
    }
    return false;
}

// Destroys the slot's player and sound object (mutex held).
void DestroyObjects(SoundVoiceSlot* slot) {
    // The player goes first because it was created from the sound object.
    if (slot->player != nullptr) slot->player->Destroy();
    if (slot->object != nullptr) slot->object->Destroy();
    slot->player = nullptr;
    slot->object = nullptr;
    slot->kind = SOUND_KIND_FREE;
    slot->countdown = 0;
}

// The sound object and player stay alive and count is unchanged; SoundAgeReleasingVoices destroys
// them and lowers count when the countdown ends.
void MoveToReleasing(SoundState& s, SoundVoiceSlot* slot) {
    Unlink(&s.activeList, slot);
    slot->kind = SOUND_KIND_FREE;
    slot->countdown = kSoundReleaseFrames;
    Push(&s.releasingList, slot);
}

// Destroys the objects of every slot of the list and frees the slots.
void DestroyAll(SoundVoiceSlot** list) {
    // std::mutex is not recursive, so the callers must not hold the sound mutex already.
    std::lock_guard<std::mutex> lock(g_mutex);
    while (*list != nullptr) {
        SoundVoiceSlot* slot = *list;
        *list = slot->next;
        DestroyObjects(slot);
        Push(&g_state.freeList, slot);
        if (g_state.count > 0) --g_state.count;
    }
}

}  // namespace

SoundState& SoundStateGet() { return g_state; }

std::mutex& SoundMutex() { return g_mutex; }

namespace {
SoundTraceFn g_soundTrace = nullptr;
}  // namespace

void SoundSetTrace(SoundTraceFn trace) { g_soundTrace = trace; }

void SoundTraceStart(const char* what, int32_t n) {
    if (g_soundTrace != nullptr) g_soundTrace(what, n);
}

void SoundVoicePoolReset() {
    SoundState& s = g_state;
    s.freeList = s.activeList = s.releasingList = nullptr;
    // Pushing from the last slot down leaves slot 0 at the head, so voices are first handed out as
    // 0, 1, 2 and so on. The object pointers are overwritten without Destroy, so live voices must
    // be destroyed before a reset.
    for (int32_t i = kSoundVoiceSlots - 1; i >= 0; --i) {
        s.slots[i] = SoundVoiceSlot{nullptr, nullptr, 1.0f, i, SOUND_KIND_FREE, 0, nullptr};
        Push(&s.freeList, &s.slots[i]);
    }
    s.count = 0;
}

int32_t SoundTakeVoice(int32_t kind) {
    SoundState& s = g_state;
    SoundVoiceSlot* slot = s.freeList;
    if (slot == nullptr || s.heap == nullptr) return kSoundNoVoice;
    s.freeList = slot->next;
    Push(&s.activeList, slot);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        slot->object = CriAuObj::Create(s.heap, s.renderer, "Tutorial", 20);
        slot->player = slot->object != nullptr ? CriAuPlayer::Create(slot->object) : nullptr;
        // If only the player fails, the object is destroyed and nulled too, so the one test of
        // object below covers both failures.
        if (slot->player == nullptr) DestroyObjects(slot);
        slot->volume = 1.0f;
        slot->kind = kind;
        slot->countdown = kSoundReleaseFrames;
    }
    if (slot->object == nullptr) {
        // The heap is exhausted: the slot goes back unused.
        Unlink(&s.activeList, slot);
        slot->kind = SOUND_KIND_FREE;
        Push(&s.freeList, slot);
        return kSoundNoVoice;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const SoundCueSheetEntry& e : s.sheets) {
            if (e.loaded != 0) slot->object->AttachCueSheet(e.sheet);
        }
        // A new voice starts at the effect mix last applied, not at a level or master still
        // waiting for TakeChange.
        slot->player->SetVolume(s.effect.appliedLevel * s.effect.appliedMaster);
    }
    ++s.count;
    return slot->id;
}

void SoundDestroyActiveVoices() { DestroyAll(&g_state.activeList); }

void SoundDestroyReleasingVoices() { DestroyAll(&g_state.releasingList); }

SoundVoiceSlot* SoundValidSlot(int32_t id) {
    // The range test also rejects kSoundNoVoice. A releasing slot still passes, since its objects
    // live until its countdown ends.
    if (id < 0 || id >= kSoundVoiceSlots) return nullptr;
    SoundVoiceSlot* slot = &g_state.slots[id];
    if (slot->object == nullptr || slot->player == nullptr || slot->id != id) return nullptr;
    return slot;
}

// Counts down the releasing slots and frees those whose time has come
// (mutex held by the caller).
void SoundAgeReleasingVoices() {
    SoundState& s = g_state;
    SoundVoiceSlot** at = &s.releasingList;
    while (*at != nullptr) {
        SoundVoiceSlot* slot = *at;
        // A countdown of 60 falls to 59 on the first pass and the slot stays; on the 60th pass it
        // reaches 0 and the slot is freed. After a removal the cursor is not moved, because it
        // already leads to the next slot.
        if (--slot->countdown > 0) {
            at = &slot->next;
            continue;
        }
        *at = slot->next;
        DestroyObjects(slot);
        Push(&s.freeList, slot);
        if (s.count > 0) --s.count;
    }
}

int32_t SoundGetSubPlayer() { return g_state.subPlayer; }

int32_t SoundVoiceAlloc(int32_t kind) {
    if (g_state.ready == 0) return kSoundNoVoice;
    return SoundTakeVoice(kind);
}

int32_t SoundVoiceStop(int32_t slot) {
    if (slot == g_state.subPlayer) return 0;
    SoundVoiceSlot* s = SoundValidSlot(slot);
    if (s == nullptr) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    s->player->Stop();
    return 1;
}

int32_t SoundVoiceRelease(int32_t slot) {
    SoundState& s = g_state;
    if (slot == kSoundNoVoice || slot < 0 || slot >= kSoundVoiceSlots) return 0;
    if (slot == s.subPlayer || slot == s.effectPlayer) return 0;
    SoundVoiceSlot* v = &s.slots[slot];
    bool active = false;
    // The active list is searched because SoundValidSlot also accepts a releasing slot, and
    // releasing that one again would restart its countdown.
    for (SoundVoiceSlot* at = s.activeList; at != nullptr; at = at->next) active |= at == v;
    if (!active) return 0;
    SoundVoiceStop(slot);
    MoveToReleasing(s, v);
    return 1;
}

void SoundReleaseVoicesOfKind(int32_t kind) {
    if (kind != 4 && kind != 5) return;
    SoundState& s = g_state;
    SoundVoiceSlot* at = s.activeList;
    while (at != nullptr) {
        // Read first, because MoveToReleasing relinks the slot and its next then leads into the
        // releasing list.
        SoundVoiceSlot* next = at->next;
        if (at->kind == kind) MoveToReleasing(s, at);
        at = next;
    }
}

// Stops the players of every active effect-player and caller voice (kinds
// 1, 3, 4 and 5); the sub player keeps playing.
void SoundStopVoicePlayers() {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (SoundVoiceSlot* at = g_state.activeList; at != nullptr; at = at->next) {
        // The player needs no null test: SoundTakeVoice leaves a slot on the active list only when
        // both objects were built.
        if (at->kind == SOUND_KIND_EFFECT || (at->kind >= 3 && at->kind <= 5)) at->player->Stop();
    }
}
