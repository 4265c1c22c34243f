// Start-up and shutdown of the sound system behind the sound manager: the
// two stream archives on ADX handles 0 (music) and 1 (spoken lines), the
// middleware heap and renderer with the two shared players, the OpenAL
// output and the real-time sound thread, and the switch of the voice
// archive to the operator's language.
#pragma once

#include <cstdint>

// Needs the audio-port layer set up with at least two ADX handles and the
// framework's sound-file system started. Blocks until both archives' tables
// are loaded.
void SoundInit();
void SoundShutdown();
// One service pass: data banks, the sound-file system, the audio-port layer.
void SoundServer();

// Open an archive (loader, load, ADX handle) and reset the group's mix.
// The voice archive is English for a nonzero flag.
void SoundBgmBankOpen();
void SoundVoiceBankOpen(int32_t english);
void SoundBgmBankClose();
void SoundVoiceBankClose();

// Once the backup data is ready, reopens the voice archive for the region
// (once for the life of the sound system). Run by SoundFrame.
void SoundLanguageSwitchStep();

// The voice archive's file name ("voice_jp.afs", "voice_en.afs"; null when
// closed) and the number of opens since SoundInit.
const char* SoundVoiceArchiveName();
int32_t SoundVoiceArchiveOpens();
// 1 between SoundInit and SoundShutdown.
int32_t SoundIsReady();
