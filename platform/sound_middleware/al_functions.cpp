/*
 * Binds the call table to the linked OpenAL entry points and makes streaming sources through any
 * such table.
 */
#include "platform/sound_middleware/al_functions.h"

const AlFunctions& AlRealFunctions() {
    // Filled by position, so the order has to match the members of AlFunctions.
    static const AlFunctions table = {
        alGetError,         alGenSources,        alDeleteSources,        alIsSource,
        alGenBuffers,       alDeleteBuffers,     alIsBuffer,             alBufferData,
        alSourceQueueBuffers, alSourceUnqueueBuffers, alSourcePlay,     alSourceStop,
        alSourcePause,      alGetSourcei,        alSourcei,       alSourcef,              alSource3f,
        alListener3f,
    };
    return table;
}

bool AlGenStreamSource(const AlFunctions& al, ALuint* source, ALuint* buffers, ALsizei count) {
    // Clears an older error, which the check below would otherwise blame on genSources.
    al.getError();
    al.genSources(1, source);
    if (al.getError() != AL_NO_ERROR) return false;
    al.genBuffers(count, buffers);
    if (al.getError() != AL_NO_ERROR) {
        al.deleteSources(1, source);
        return false;
    }
    return true;
}
