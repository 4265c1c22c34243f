// The complete movie player the game creates: the output part, the work
// part and, as their shared base, the control object.
#pragma once

#include <cstdint>

#include "sound/movie/player/ml_sfd_draw.h"
#include "sound/movie/work/ml_sfd_work.h"

class PlAdxPartition;

class MlSfdPlayer : public MlSfdDraw, public MlSfdWork {
public:
    // Each adds its one file; a refused file puts the player in error.
    MlSfdPlayer(const char* directory, const char* name);
    MlSfdPlayer(PlAdxPartition* partition, int32_t fileId);
    MlSfdPlayer(void* data, uint32_t size);
    // The handle and the decoder work go first, while the work part lives;
    // then the work part, the output part and the control.
    ~MlSfdPlayer() override;

    // The base's, the work part's and the control's dumps.
    void Dump() const;
};
