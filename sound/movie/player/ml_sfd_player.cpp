/*
 * Completes a player from its base parts: each constructor replaces the tag set by the output
 * part, then turns a zero from its Add call into the error state.
 */
#include "sound/movie/player/ml_sfd_player.h"

#include "sound/movie/ml_sfd_system.h"

MlSfdPlayer::MlSfdPlayer(const char* directory, const char* name) {
    m_tag = MLSFD_TAG_WORK;
    if (AddFile(directory, name) == 0) SetError();
}

MlSfdPlayer::MlSfdPlayer(PlAdxPartition* partition, int32_t fileId) {
    m_tag = MLSFD_TAG_WORK;
    if (AddAfs(partition, fileId) == 0) SetError();
}

MlSfdPlayer::MlSfdPlayer(void* data, uint32_t size) {
    m_tag = MLSFD_TAG_WORK;
    if (AddMemory(data, size) == 0) SetError();
}

MlSfdPlayer::~MlSfdPlayer() { ReleaseHandle(); }
