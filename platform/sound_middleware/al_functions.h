// The OpenAL calls of the sound output and the stream players, through one
// table, so that a test can put a scripted fake in place of OpenAL Soft.
#pragma once

#include <AL/al.h>

struct AlFunctions {
    ALenum (*getError)();
    void (*genSources)(ALsizei n, ALuint* sources);
    void (*deleteSources)(ALsizei n, const ALuint* sources);
    ALboolean (*isSource)(ALuint source);
    void (*genBuffers)(ALsizei n, ALuint* buffers);
    void (*deleteBuffers)(ALsizei n, const ALuint* buffers);
    ALboolean (*isBuffer)(ALuint buffer);
    void (*bufferData)(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq);
    void (*sourceQueueBuffers)(ALuint source, ALsizei n, const ALuint* buffers);
    void (*sourceUnqueueBuffers)(ALuint source, ALsizei n, ALuint* buffers);
    void (*sourcePlay)(ALuint source);
    void (*sourceStop)(ALuint source);
    void (*sourcePause)(ALuint source);
    void (*getSourcei)(ALuint source, ALenum param, ALint* value);
    void (*sourcei)(ALuint source, ALenum param, ALint value);
    void (*sourcef)(ALuint source, ALenum param, ALfloat value);
    void (*source3f)(ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z);
    void (*listener3f)(ALenum param, ALfloat x, ALfloat y, ALfloat z);
};

// The table of OpenAL Soft's entry points.
const AlFunctions& AlRealFunctions();

// A source with `count` buffers for streaming; false (nothing left made)
// when OpenAL refuses either.
bool AlGenStreamSource(const AlFunctions& al, ALuint* source, ALuint* buffers, ALsizei count);
