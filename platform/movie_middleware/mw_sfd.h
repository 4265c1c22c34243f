// The movie middleware stand-in: the calls the movie layer makes, over our
// movie file form (movie_file_form.h). Video is decoded by libavcodec into
// YCC 4:2:0 planes, ADX sound is played on an OpenAL source of the handle.
// Decoding runs on the calling (main) thread inside these calls; files are
// read through the kit's sector reader without waiting. Pictures are due by
// the program's clock: picture n at n / rate seconds of play time, pauses
// left out; each is handed out once, and pictures passed over are dropped.
#pragma once

#include <cstdint>

class MoviePlayer;
using MWPLY = MoviePlayer*;

// What mwPlyGetHdrInf reads from a movie's first bytes.
struct MlSfdHeaderInfo {
    int32_t playable;
    int32_t fileType;
    int32_t width;
    int32_t height;
    int32_t frameRate1000;
    int32_t frameCount;
    int32_t middleware[4];
    int32_t audioFrequency;
    int32_t audioChannels;
};

// Creation parameters of a handle.
struct MlSfdHandleParam {
    int32_t fileType;
    int32_t maxBitRate;
    int32_t maxWidth;
    int32_t maxHeight;
    int32_t framePool;
    int32_t maxStreams;
    void* work;
    int32_t workSize;
    int32_t compositionMode;
    int32_t bufferFormat;
    int32_t reserved[5];
};

// The current picture; buffer is null when none is handed out.
struct MlSfdFrameInfo {
    uint8_t* buffer;
    int32_t bufferFormat;
    int32_t width;
    int32_t height;
    int32_t mbWidth;
    int32_t mbHeight;
    int32_t pictureType;  // 1 I, 2 P, 3 B, 4 D
    int32_t frameRate1000;
    uint32_t frameNumber;
    int32_t time;
    int32_t timeUnit;
    int32_t concatCount;  // file changes and loops so far
    uint32_t frameInFile;
    int32_t timeInFile;
    int32_t errorCount;
    int32_t errorRecoveryCount;
    void* userData;
    int32_t userDataSize;
    int32_t frameType;  // 0 not given, 1 progressive, 2 interlaced
};

// The three planes of a picture buffer and their line pitches.
struct MlSfdPlaneLayout {
    uint8_t* y;
    uint8_t* cb;
    uint8_t* cr;
    int32_t yWidth;
    int32_t cbWidth;
    int32_t crWidth;
};

struct MlSfdInitParam {
    float vsyncHz;
    int32_t vsyncCycle;
    int32_t renderLatency;
    int32_t one;
    int32_t reserved[4];
};

enum : int32_t {
    MWSFD_STAT_STOP = 0,
    MWSFD_STAT_PREP = 1,
    MWSFD_STAT_PLAYING = 2,
    MWSFD_STAT_PLAYEND = 3,
    MWSFD_STAT_ERROR = 4,
};

// Start-up and shut-down (the sound device is shared with the ADX streams).
void mwPlySfdInit(const MlSfdInitParam* param);
void mwPlySfdFinish();
void mwPlySetTimerCh(int32_t channel);
int32_t mwPlyGetTimerCh();

// Parses a movie's first bytes; playable 0 without a valid header in them.
void mwPlyGetHdrInf(const void* buffer, int32_t size, MlSfdHeaderInfo* info);

// Work bytes a handle of these parameters needs (its picture buffer).
int32_t mwPlyCalcWorkCprmSfd(const MlSfdHandleParam* param);
// Allocator for handles created without a work area: allocate(user, size)
// answers 64-byte aligned memory or 0; free(user, address).
using MwsfdAllocFn = void* (*)(void* user, uint32_t size);
using MwsfdFreeFn = void (*)(void* user, void* address);
void mwPlySetAllocator(MwsfdAllocFn allocate, MwsfdFreeFn free, void* user);
// A handle, or null (bad sizes, a work area too small, no memory).
MWPLY mwPlyCreateSofdec(const MlSfdHandleParam* param);
void mwPlyDestroy(MWPLY ply);

// Starts. Paths are host paths (resolved by the caller).
void mwPlyStartFname(MWPLY ply, const char* path);
void mwPlyStartFnameLp(MWPLY ply, const char* path);
void mwPlyStartAfs(MWPLY ply, int32_t partitionId, int32_t fileId);
void mwPlyStartAfsLp(MWPLY ply, int32_t partitionId, int32_t fileId);
void mwPlyStartMem(MWPLY ply, const void* data, int32_t size);
// Seamless play of the entered list (at most 16 files).
void mwPlyEntryFname(MWPLY ply, const char* path);
void mwPlyEntryAfs(MWPLY ply, int32_t partitionId, int32_t fileId);
void mwPlySetLpFlg(MWPLY ply, int32_t flag);
void mwPlyStartSeamless(MWPLY ply);
// End looping: the list or file plays to its end.
void mwPlyReleaseSeamless(MWPLY ply);
void mwPlyReleaseLp(MWPLY ply);

int32_t mwPlyGetStat(MWPLY ply);
void mwSfdStop(MWPLY ply);
void mwPlyPause(MWPLY ply, int32_t flag);
int32_t mwPlyIsPause(MWPLY ply);
// -960 (silence) to 0 (full), in 0.1 dB.
void mwPlySetOutVol(MWPLY ply, int32_t volume);
int32_t mwPlyGetOutVol(MWPLY ply);
void mwPlySetAudioCh(MWPLY ply, int32_t channel);
void mwPlySetVideoCh(MWPLY ply, int32_t channel);
int32_t mwPlyGetNumAudioCh(MWPLY ply);
int32_t mwPlyGetNumVideoCh(MWPLY ply);

void mwPlyGetCurFrm(MWPLY ply, MlSfdFrameInfo* frame);
void mwPlyRelCurFrm(MWPLY ply);
int32_t mwPlyIsNextFrmReady(MWPLY ply);
// Plane addresses of a picture buffer (0: only the pitches) of width x height.
void mwPlyCalcYccPlane(void* buffer, int32_t width, int32_t height, MlSfdPlaneLayout* layout);
// The current file's frame count from its header; 0 while unknown.
int32_t mwPlyGetTotalFrmNum(MWPLY ply);
// Play time as time / unit seconds; 0 and 1 when none.
void mwPlyGetTime(MWPLY ply, int32_t* time, int32_t* unit);

// Queries of the debug displays.
int32_t mwPlyGetOutPan(MWPLY ply, int32_t channel);
int32_t mwPlyGetSyncMode(MWPLY ply);
int32_t mwPlyGetFrmSync(MWPLY ply);
int32_t mwPlyGetNumDecPool(MWPLY ply);
int32_t mwPlyGetNumDropFrm(MWPLY ply);
int32_t mwPlyGetNumSkipDec(MWPLY ply);
int32_t mwPlyGetNumSkipDisp(MWPLY ply);
int32_t mwPlyFxGetCompoMode(MWPLY ply);
void mwPlyFxSetLumiKey(MWPLY ply, int32_t in, int32_t out, int32_t key);
void mwPlyFxGetLumiPrm(MWPLY ply, int32_t* in, int32_t* out, int32_t* key);
void mwPlyFxGet3ValPrm(MWPLY ply, int32_t* zero, int32_t* half, int32_t* full);
