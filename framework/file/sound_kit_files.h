// The sound kit's platform side under the AFS reader
// (framework/file/afs_reader.h, which holds the kit's streams, file handles and
// partition loader): the kit's lock, its host file layer over POSIX files
// (with the root directory and the read-retry limit given at start-up), the
// thread model with its wait function, and the player start-up/shut-down
// calls. The framework's ADX system (framework/file/adx_system.h) plugs the lock
// and the host file layer into the reader at start-up.
//
// The players are not part of this layer: their calls keep the start-up and
// shut-down balance, and the player start-up clears the reader's tables.
// Threaded mode starts no server threads here: the reader's streams advance
// in its server pass, which its status polls and the frame services run.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Kit lock: one recursive lock (a framework mutex) around every kit call.
void SkLock();
void SkUnlock();
// The same with the argument word the reader's lock hook passes.
void SkLockHook(void* argument);
void SkUnlockHook(void* argument);

// ---------------------------------------------------------------------------
// Host file layer. Names that do not start with "/" are taken relative to the
// root directory given at start-up ("/" appended when missing; none: the
// working directory).
void SkHostFilesInit(const char* rootDirectory);
void SkHostFilesFinish();
// The root directory in use ("" when none).
const char* SkHostFilesRoot();

// Retries of a sector read that failed with an I/O error (EIO): -1 without
// limit. Other read errors fail at once.
void SkSetReadRetryLimit(int32_t limit);
int32_t SkGetReadRetryLimit();

// Host file operations in the shape of the reader's host layer hooks
// (AfsHostIo): only regular files open; read answers the bytes read (fewer
// only at the end of the file) or -1.
void* SkHostOpen(void* user, const char* path);
int64_t SkHostSize(void* user, void* file);
int64_t SkHostRead(void* user, void* file, uint64_t offset, void* destination, uint32_t bytes);
void SkHostClose(void* user, void* file);
// Host files open through this layer (for leak checks).
int32_t SkHostOpenCount();

// ---------------------------------------------------------------------------
// Thread model (threaded mode) and wait function.
void SkThreadModelInit(int32_t model);
void SkThreadModelFinish();
// -1 when no thread model is set up.
int32_t SkThreadModel();
// Gives the kit's servers a chance to run (yields the processor).
void SkWait();

// Player start-up (clears the reader's handle pool and partition slots) and
// shut-down; an unbalanced shut-down reports "E2006100201: ADXT_Finish
// function has been executed before initialization." through the kit's error
// function.
void SkPlayerInit();
void SkPlayerFinish();
void SkAixpInit();
void SkAixpFinish();
