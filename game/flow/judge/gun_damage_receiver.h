// The listener through which the game main turns the gun hits on a player's
// character into a camera shake on that player's camera.
#pragma once

#include <cstdint>

#include "game/collision/collider/hit_receiver.h"

class CGunDamageReceiver : public CHitReceiver {
public:
    // Camera state of the hit shake.
    static constexpr int32_t kShakeState = 5;

    // Entered in the listener table of the slot's character when it exists.
    explicit CGunDamageReceiver(int32_t slot);
    // Leaves the table of the slot's character when it exists.
    ~CGunDamageReceiver() override;

    void* OnHitPart(CZp* chara, CZpDamageResult* damage) override;

    int32_t GetSlot() const { return m_slot; }

private:
    int32_t m_slot;
};
