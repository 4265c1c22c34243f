// The sound manager's process-wide state, shared by the manager's operations
// and the sound system's start-up and shutdown. The voice and recent-cue
// lists are changed on the main thread only; every call into the cue-sheet
// side holds the sound mutex.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/sound_middleware/cri_heap.h"

class CriAuObj;
class CriAuPlayer;
class CriAuCueSheet;
class CriSoundRendererBasic;

constexpr int32_t kSoundVoiceSlots = 32;
constexpr int32_t kSoundRecentCues = 32;
constexpr int32_t kSoundCueSheetSlots = 20;
constexpr int32_t kSoundReleaseFrames = 60;
constexpr int32_t kSoundMaxSounding = 64;
constexpr int64_t kSoundRecentCueUsec = 66664;
constexpr float kSoundGroupScale = 0.97f;

struct SoundVoiceSlot {
    CriAuObj* object;
    CriAuPlayer* player;
    float volume;
    int32_t id;
    int32_t kind;
    int32_t countdown;
    SoundVoiceSlot* next;
};

struct SoundRecentCue {
    uint32_t cue;
    float volume;
    int64_t start;
    SoundRecentCue* next;
};

struct SoundCueSheetEntry {
    int32_t loaded;
    CriAuCueSheet* sheet;
};

// A group's level (mix preset), master (volume setter) and the pair last
// applied to the output.
struct SoundMix {
    float level;
    float master;
    float appliedLevel;
    float appliedMaster;

    void Reset() { *this = SoundMix{kSoundGroupScale, 1.0f, 0.0f, 0.0f}; }
    // Copies level and master to the applied pair when either differs.
    bool TakeChange() {
        if (level == appliedLevel && master == appliedMaster) return false;
        appliedLevel = level;
        appliedMaster = master;
        return true;
    }
};

struct SoundState {
    SoundVoiceSlot slots[kSoundVoiceSlots];
    SoundVoiceSlot* freeList;
    SoundVoiceSlot* activeList;
    SoundVoiceSlot* releasingList;
    int32_t count;  // slots not on the free list

    SoundRecentCue recent[kSoundRecentCues];
    SoundRecentCue* recentFree;
    SoundRecentCue* recentUsed;
    int32_t recentCount;

    SoundCueSheetEntry sheets[kSoundCueSheetSlots];

    SoundMix bgm, voice, effect;
    int32_t fadeActive;
    float fadeLength;
    float fadeElapsed;
    int32_t currentBgm;

    int32_t effectEnable, voiceEnable, bgmEnable;
    int32_t ready;
    int32_t languageSwitched;

    int32_t subPlayer;
    int32_t effectPlayer;

    CriHeap heap;
    CriSoundRendererBasic* renderer;
};

SoundState& SoundStateGet();
// Passes a start to the trace set with SoundSetTrace, if any.
void SoundTraceStart(const char* what, int32_t n);
// The sound mutex: initialised statically, once for the process.
std::mutex& SoundMutex();

// Start-up and shutdown steps of the pool (sound system only).
void SoundCueSheetsClear();
void SoundVoicePoolReset();
void SoundRecentCuesReset();
// Takes a free slot of the kind and builds its sound object and player on
// the heap and renderer: the slot id, or -2.
int32_t SoundTakeVoice(int32_t kind);
// Destroys the objects of every active (or releasing) slot and frees the slots.
void SoundDestroyActiveVoices();
void SoundDestroyReleasingVoices();
// Destroys every loaded cue sheet and marks the slots unloaded.
void SoundCueSheetsDestroy();
// The slot with that id when it holds a sound object and player, else null.
SoundVoiceSlot* SoundValidSlot(int32_t id);
// Counts down the releasing slots and frees those whose time has come
// (sound mutex held by the caller).
void SoundAgeReleasingVoices();
// Frees the recent-cue entries older than 66664 us.
void SoundAgeRecentCues();
// Stops the players of the active slots of kinds 1, 3, 4 and 5.
void SoundStopVoicePlayers();
// Lets the next cue that cannot play for want of data be reported again.
void SoundMissingCueReportReset();
