// The audio-port layer's ADX stream handles by index (0 to the set-up's
// handle count - 1). Each operation answers the value in brackets for a bad
// index or a missing handle.
#pragma once

#include <cstdint>

// Player on a new (null work) or given work area; references below 1 mean
// the middleware's maximum number of open files. 0 (-0x80003); -0x80008
// when no work area or player can be had.
int32_t ArAdxCreate(int32_t index, int32_t channels, int32_t rate, int32_t references, void* work,
                    int32_t reloadSectors);
int32_t ArAdxCreate3D(int32_t index, int32_t rate, int32_t references, void* work,
                      int32_t reloadSectors);
int32_t ArAdxDestroy(int32_t index);             // 0 (-0x80003)
int32_t ArAdxHasPlayer(int32_t index);           // 1 or 0 (0)
int32_t ArAdxFirstFree();                        // lowest index without player, or -1
// Directory is an assign letter with "+" and a sub-path. 1 or 0 (0).
int32_t ArAdxStartName(int32_t index, const char* directory, const char* name, int32_t loop);
int32_t ArAdxStartAfs(int32_t index, int32_t partition, int32_t file, int32_t loop);  // 1 or 0 (0)
int32_t ArAdxStartMem(int32_t index, const void* data);                              // 1 or 0 (0)
int32_t ArAdxStartMemIdx(int32_t index, const void* afs, int32_t entry);             // 1 or 0 (0)
void ArAdxStop(int32_t index);
int32_t ArAdxGetStatus(int32_t index);           // last update's status (0)
void ArAdxSetVolume(int32_t index, float volume);
float ArAdxGetVolume(int32_t index);             // (0)
void ArAdxSetRawVolume(int32_t index, int32_t raw);
int32_t ArAdxGetRawVolume(int32_t index);        // -960 without player (0)
void ArAdxSetPan(int32_t index, float pan);
float ArAdxGetPan(int32_t index);                // 0.5 for 2 channels (0)
void ArAdxPause(int32_t index);
void ArAdxResume(int32_t index);
void ArAdxSetPause(int32_t index, int32_t on);   // only 0 and 1
void ArAdxSetLoopFlag(int32_t index, int32_t flag);
int32_t ArAdxGetLoopFlag(int32_t index);         // (0)
int32_t ArAdxGetLoopCount(int32_t index);        // (0)
void ArAdxSeamlessSetup(int32_t index);
void ArAdxEntryName(int32_t index, const char* path);
void ArAdxEntryAfs(int32_t index, int32_t partition, int32_t file);
void ArAdxResetEntries(int32_t index);
void ArAdxAttachAhx(int32_t index);
void ArAdxDetachAhx(int32_t index);
void ArAdxFade(int32_t index, int32_t passes, int32_t stopAtEnd, float target);
int32_t ArAdxIsFading(int32_t index);            // (0)
void ArAdxCancelFade(int32_t index);
int32_t ArAdxGetLastError(int32_t index);        // (-999)
void ArAdxSetVolumeBounds(int32_t index, int16_t loudest, int16_t quietest);
void ArAdxSet3DPosition(int32_t index, float x, float y);
// The two layer-wide values the 3-D position sets.
void ArAdxGet3DPosition(int32_t* x, int32_t* y);
