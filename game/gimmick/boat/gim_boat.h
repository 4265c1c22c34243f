// The boat hanging from two hangers on the ship stage: the hangers rock on
// their own, the body hangs between their attach points turned along the
// line between them, and shots make it swing further.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/boat/gim_boat_records.h"

class CGimBoat : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kTypes = GIM_BOAT_TYPES;
    static constexpr float kSwingMin = 0.05f, kSwingMax = 1.0f, kSwingPerHit = 0.1f, kSwingDecay = 0.002f;

    // Nodes 0 and 1: the placement record and the parameter record (hit
    // points, boat type). Without them, or with a type outside 0..3, the
    // boat stays inert.
    CGimBoat(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimBoat() override;

    void Main() override;
    void Draw() override;

    int32_t GetBoatState() const { return m_boatState; }
    int32_t GetBoatType() const { return m_boatType; }
    float GetSwing() const { return m_swing; }
    const QvMatrix& GetHangerMatrix(int32_t i) const { return m_hangerMatrix[i]; }
    const QvVector4& GetAttachOffset(int32_t i) const { return m_attachOffset[i]; }
    CHitCollider* GetHangerHit(int32_t i) const { return m_hangerHit[i]; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Run();
    void Hang();

    int32_t m_boatState = 0;
    const GimBoatRecord* m_boatRec = nullptr;
    HyObject* m_hangerModel[2] = {nullptr, nullptr};
    QvVector4 m_pivot[2] = {};
    QvVector4 m_attachOffset[2] = {};
    QvMatrix m_hangerMatrix[2] = {};
    int32_t m_hangerRot[2][3] = {};
    int32_t m_rockRate = 0;
    CHitCollider* m_hangerHit[2] = {nullptr, nullptr};
    CCollMgr::Collider* m_hangerWall[2] = {nullptr, nullptr};
    CCollMgr::Collider* m_hangerSight[2] = {nullptr, nullptr};
    int32_t m_boatType = 0;
    float m_swing = kSwingMin;
    float m_swingRate = 65536.0f;
};
