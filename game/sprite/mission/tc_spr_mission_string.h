// One animated mission text, kinds 0 to 3 (bank 211), played once with its
// set-up sounds and left on its last frame. It is a hit receiver that nothing
// attaches.
#pragma once

#include <cstdint>

#include "game/collision/collider/hit_receiver.h"
#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_MISSION_STRING_KINDS = 4;

class TCSprMissionString : public TCSpr, public CHitReceiver {
public:
    // placement: x, y, z and the fourth word; record: kind, spare (ignored).
    TCSprMissionString(MlTask* parent, const float placement[4], const int32_t record[2]);

    void Main() override;
    void Draw() override;

    int32_t GetKind() const { return m_kind; }

private:
    int32_t m_kind;
};
