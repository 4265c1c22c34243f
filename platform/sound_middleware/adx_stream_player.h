// ADX stream players of the middleware's stream side. Each plays one stream
// (a file of a loaded archive partition, a host file, or memory) on an OpenAL
// source of its own: the stream thread reads sectors into a ring inside the
// player's work area without waiting, decodes blocks and queues 16-bit
// buffers at the stream's rate. Every call takes the kit lock.
#pragma once

#include <cstdint>

struct AfsFile;
class AdxStreamPlayer;
using ADXT = AdxStreamPlayer*;

enum : int32_t {
    ADXT_STAT_STOP = 0,
    ADXT_STAT_DECINFO = 1,
    ADXT_STAT_PREP = 2,
    ADXT_STAT_PLAYING = 3,
    ADXT_STAT_DECEND = 4,
    ADXT_STAT_PLAYEND = 5,
    ADXT_STAT_ERROR = 6,
};

enum : int32_t {
    ADXT_ERR_OK = 0,
    ADXT_ERR_FILE = -1,    // the stream could not be opened or read
    ADXT_ERR_FORMAT = -2,  // the header was refused
};

constexpr int32_t ADXT_PAN_AUTO = -128;
constexpr int32_t ADXT_MAX_ENTRIES = 16;

// Bytes a player needs at least besides its sector ring (16 sectors).
int32_t adxt_MinWorkSize();

// A player for up to maxChannels (1 or 2) on the caller's work area, or null
// when the area is too small or the stream side is not started.
ADXT adxt_Create(int32_t maxChannels, void* work, int32_t workSize);
// A 3-D (mono, positioned) player.
ADXT adxt_Create3D(void* work, int32_t workSize);
void adxt_Destroy(ADXT adxt);

void adxt_StartAfs(ADXT adxt, int32_t ptid, int32_t flid);
// The same, looping the whole file when it has no loop of its own.
void adxt_StartAfsLp(ADXT adxt, int32_t ptid, int32_t flid);
void adxt_StartFname(ADXT adxt, const char* path);
// Plays the entry list from its first entry (see adxt_SetSeamlessLp).
void adxt_StartSeamless(ADXT adxt);
// A stream held in memory (its length follows from its header).
void adxt_StartMem(ADXT adxt, const void* data);
// File `index` of an AFS archive held in memory.
void adxt_StartMemIdx(ADXT adxt, const void* afs, int32_t index);
void adxt_Stop(ADXT adxt);

int32_t adxt_GetStat(ADXT adxt);
int32_t adxt_GetErrCode(ADXT adxt);
// Output volume in 0.1 dB, clamped to -960..0.
void adxt_SetOutVol(ADXT adxt, int32_t volume);
int32_t adxt_GetOutVol(ADXT adxt);
// Pan of a channel, -15 (left) to 15 (right), or ADXT_PAN_AUTO. A mono
// stream is placed by channel 0's pan; a stereo stream keeps its channels.
void adxt_SetOutPan(ADXT adxt, int32_t channel, int32_t pan);
int32_t adxt_GetOutPan(ADXT adxt, int32_t channel);
void adxt_Pause(ADXT adxt, int32_t on);
int32_t adxt_GetStatPause(ADXT adxt);
// Loop flag: a stream's own loop is played while it is set (the default).
void adxt_SetLpFlg(ADXT adxt, int32_t flag);
int32_t adxt_GetLpCnt(ADXT adxt);
// Seamless play: the entry list starts again after its last entry.
void adxt_SetSeamlessLp(ADXT adxt, int32_t flag);
void adxt_EntryFname(ADXT adxt, const char* path);
void adxt_EntryAfs(ADXT adxt, int32_t ptid, int32_t flid);
void adxt_ResetEntry(ADXT adxt);
int32_t adxt_GetNumFiles(ADXT adxt);
// Sectors per read request (at least 1, at most the ring).
void adxt_SetReloadSct(ADXT adxt, int32_t sectors);
// AHX decoding: the work area is taken; AHX streams are still refused here.
void adxt_AttachAhx(ADXT adxt, void* work, int32_t workSize);
void adxt_DetachAhx(ADXT adxt);
// Frames queued to the source so far (0 without a device).
int64_t adxt_GetDecSmpl(ADXT adxt);
