// The game's entry points for sound: effects from cue sheets on the shared
// effect player, cues on voice slots that callers take and release, music and
// spoken lines on the two ADX stream handles, mix levels with a BGM fade.
// Main thread only; failures are silent (-2 is "no voice" and is accepted and
// ignored by every operation that takes a slot). Start-up and shutdown are in
// sound/system/sound_system.h.
#pragma once

#include <cstdint>

// Packed cue id: bit 31 set, bits 16-30 the cue-sheet slot, bits 0-15 the cue.
constexpr uint32_t kSoundCueBit = 0x80000000u;
constexpr int32_t kSoundNoVoice = -2;

// Voice kinds: 1 the shared effect player, 2 the shared sub player, 3 to 5
// voices that callers take.
enum : int32_t {
    SOUND_KIND_FREE = 0,
    SOUND_KIND_EFFECT = 1,
    SOUND_KIND_SUB = 2,
};

// The per-frame work; nothing until the sound system is ready.
void SoundFrame();

// Plays a packed cue on the effect player; a repeat of a cue started within
// the last four frames, or a play while 64 voices sound, is dropped.
void SoundPlaySe(uint32_t cue);
// An effect id: its hundreds part selects the cue-sheet slot, the whole id
// is the cue number. Ids without a slot do nothing. The volume is not used.
void SoundPlaySeById(int32_t id, float volume);
// Plays the cue on the slot's player (never dropped as a repeat); another
// negative slot means the effect player with its drop rules; -2 does nothing.
void SoundPlayCueOn(int32_t slot, uint32_t cue, float volume);
void SoundPlayCueOnSub(uint32_t cue);
int32_t SoundGetSubPlayer();

// Takes a free voice slot of the kind: its slot id, or -2.
int32_t SoundVoiceAlloc(int32_t kind);
// 1, or 0 for the sub player and invalid slots.
int32_t SoundVoiceStop(int32_t slot);
// Stops the slot and frees it 60 frames later: 1, or 0 for -2, the shared
// players or a slot not in use.
int32_t SoundVoiceRelease(int32_t slot);
// Kinds 4 and 5: every voice of that kind is freed 60 frames later (not stopped).
void SoundReleaseVoicesOfKind(int32_t kind);

// Loads the cue sheet of a data bank (437 to 458 but 444 and 450) into its
// slot once; the data is copied. Always -1.
int32_t SoundCueSheetLoad(int32_t bank, const void* data, uint32_t size);
int32_t SoundCueSheetRelease(int32_t bank);
// The cue-sheet slot of a bank, or -1.
int32_t SoundCueSheetSlotOfBank(int32_t bank);
// The cue-sheet slot of an effect id, or -1.
int32_t SoundEffectSlotOfId(int32_t id);
int32_t SoundCueSheetIsLoaded(int32_t slot);

// Music on stream 0 (file of the BGM archive).
void SoundBgmPlay(int32_t file);
void SoundBgmStop();
// Fades the music out over that many frame-step units; lengths <= 0 do nothing.
void SoundBgmFadeOut(float length);
// 1 and the file, or 0 when no music is current.
int32_t SoundGetCurrentBgm(int32_t* file);
void SoundSetBgmVolume(float volume);
// Mode 0 to 4: the three group levels; other modes change nothing.
void SoundSetMixPreset(int32_t mode);

// Spoken lines on stream 1 (file of the voice archive).
void SoundVoiceStreamPlay(int32_t file);
void SoundPlayVoiceById(int32_t voiceId);
void SoundVoiceStreamStop();
// Stream 1 and every voice but the sub player.
void SoundStopVoices();
// Also stream 0, and forgets the current music.
void SoundStopAll();

void SoundSetEffectVolume(float volume);
void SoundSetVoiceVolume(float volume);
void SoundSetEffectEnable(int32_t flag);
void SoundSetBgmEnable(int32_t flag);
void SoundSetVoiceEnable(int32_t flag);

// Told of each sound as it starts: "cue" and the cue number, "music" and the
// music file, "line" and the voice file (the game prints them as "sound:"
// lines with GAME_TRACE_FLOW=1). Null for none.
using SoundTraceFn = void (*)(const char* what, int32_t n);
void SoundSetTrace(SoundTraceFn trace);
