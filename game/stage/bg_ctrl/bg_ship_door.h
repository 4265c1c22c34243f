// The ship's door in versus play: two models of the ship bank, loaded on the
// first frame, idle until told to open, then played through their opening
// motions with the door sound once.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/model_obj/model_obj.h"

class TBGCtrl;

class TBGShipDoor : public ApTask {
public:
    enum : int32_t { STATE_LOAD = 0, STATE_IDLE = 1, STATE_OPENING = 2 };
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kItems[2] = {7, 8};
    static constexpr int32_t kMotions[2] = {102, 103};
    static constexpr int32_t kVoiceStream = 210;

    static TBGShipDoor* Create(MlTask* parent, TBGCtrl* owner);
    TBGShipDoor(MlTask* parent, TBGCtrl* owner);

    void Main() override;
    void Draw() override;
    // Binds the opening motions at frame 0 and starts them.
    void Open();
    void SetMatrix(const QvMatrix& m) { m_matrix = m; }

    int32_t GetState() const { return m_state; }
    float GetFrame() const { return m_frame; }
    int32_t HasPlayedSound() const { return m_soundPlayed; }
    const CModelObj& GetModel(int32_t i) const { return m_models[i]; }
    TBGCtrl* GetOwner() const { return m_owner; }

private:
    CModelObj m_models[2];
    int32_t m_state = STATE_LOAD;
    float m_frame = 0.0f;
    int32_t m_soundPlayed = 0;
    QvMatrix m_matrix = kQvMtxIdentity;
    TBGCtrl* m_owner = nullptr;
};
