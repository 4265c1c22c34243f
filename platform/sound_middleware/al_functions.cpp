#include "platform/sound_middleware/al_functions.h"

const AlFunctions& AlRealFunctions() {
    static const AlFunctions table = {
        alGetError,         alGenSources,        alDeleteSources,        alIsSource,
        alGenBuffers,       alDeleteBuffers,     alIsBuffer,             alBufferData,
        alSourceQueueBuffers, alSourceUnqueueBuffers, alSourcePlay,     alSourceStop,
        alSourcePause,      alGetSourcei,        alSourcei,       alSourcef,              alSource3f,
        alListener3f,
    };
    return table;
}
