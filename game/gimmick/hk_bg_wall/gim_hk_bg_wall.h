// The Hong Kong background wall: two drawn objects with a stage collider
// each, drawn translucent (alpha 0.3) while it stands between the first
// player's camera and character; it takes no damage, and a wall placed
// without hit points removes itself on its 360th running frame.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

// The parameter record (node 1): hit points and variant (0 or 1).
inline constexpr uint32_t GIM_HK_BG_WALL_PARAM_BYTES = 8;

class CGimHKBgWall : public CGimBase {
public:
    static constexpr float kSeeThroughAlpha = 0.3f;
    static constexpr float kRemoveFrames = 360.0f;

    // Placed: node 0 the placement record, node 1 the parameter record.
    // Without both it stays inert (one message).
    CGimHKBgWall(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimHKBgWall() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetWallState() const { return m_wallState; }
    float GetRemoveTimer() const { return m_removeTimer; }
    float GetAlpha2() const { return m_alpha2; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    HyObject* GetDrawObject2() const { return m_drawObj2; }
    CCollMgr::Collider* GetWallColl2() const { return m_wallColl2; }

private:
    void SetUp();
    void ViewTest();
    void CountDown();
    void DrawObject(HyObject* object, float alpha);

    const uint8_t* m_wallParams = nullptr;
    int32_t m_wallState = 0;
    float m_removeTimer = kRemoveFrames;
    HyObject* m_drawObj2 = nullptr;
    CCollMgr::Collider* m_wallColl2 = nullptr;
    float m_alpha2 = 1.0f;
};
