// The warehouse's overhead crane: a trolley that runs a fixed pattern above
// the stage and carries, on a rope, a hook with a long beam slung beneath
// it. Rope, hook and beam are 15 simulated points that swing under gravity,
// rest on the floor and keep clear of a post and a wall slot. The beam's
// ends knock fighters over; riders move in the three frames it publishes.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CHitMeshCollider;
class HyObject;

class CGimCrane : public CGimBase {
public:
    static constexpr int32_t kBank = 475;
    static constexpr int32_t kParts = 13, kNodes = 15, kLinks = 22;
    static constexpr int32_t kColliderItem = 297;
    static constexpr int32_t kBeamPart = 12;
    static constexpr uint32_t kCueHit = 0x8000277Du;
    static constexpr uint32_t kCueLeftEnd = 0x80027538u, kCueRightEnd = 0x80027537u;
    static constexpr float kAnchorY = 57.24f;
    static constexpr float kFloorY = 9.143459f;
    static constexpr float kRopeClamp = 30.0f;
    static constexpr float kPostX = 45.0f, kPostZ = -60.0f, kPostRadius = 6.0f;

    struct Node {
        QvVector4 pos, prev, vel, spare;
    };
    struct Link {
        int32_t a, b;
        float rest, restCopy;
    };

    // Node 0: the placement record; node 1: the draw switch word.
    CGimCrane(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimCrane() override;

    void Prepare() override;
    void Main() override;
    void Draw() override;
    void DrawPost() override {}
    void Finish() override {}

    // Moving left, or pausing at the right end: riders cannot be aimed at.
    bool IsMovingLeft() const { return m_speed < 0.0f; }

    const Node& GetNode(int32_t n) const { return m_node[n]; }
    const Link& GetLink(int32_t n) const { return m_links[n]; }
    int32_t GetLinkCount() const { return m_linkCount; }
    const QvVector4& GetAnchor() const { return m_anchor; }
    const QvVector4& GetTarget() const { return m_target; }
    int32_t GetFrameCounter() const { return m_frameCounter; }
    float GetSpeed() const { return m_speed; }
    float GetLeftLimit() const { return m_leftLimit; }
    int32_t GetPhase() const { return m_phase; }
    int32_t IsHintShown() const { return m_hintShown; }
    float GetHintTimer() const { return m_hintTimer; }
    float GetContactDamage() const { return *m_contactDamage; }
    const QvMatrix& GetPartMatrix(int32_t n) const { return m_partMatrix[n]; }
    const QvMatrix& GetRiderMatrix(int32_t n) const { return m_riderMatrix[n]; }
    const QvVector4& GetProbe(int32_t n) const { return m_probe[n]; }
    HyObject* GetPartObject(int32_t n) const { return m_partObject[n]; }
    CHitCollider* GetGunHit() const;

protected:
    // The trolley's speed as a running crane would have it.
    void SetTrolleySpeed(float speed) { m_speed = speed; }

private:
    void BuildSimulation();
    void LoadParts();
    void SelectContactDamage();
    // Trolley, pull, integration, relaxation, damping.
    void Step();
    void MoveTrolley();
    void PullBeam();
    void Relax();
    void PinAndClamp();
    void KeepClearOfPost(Node& corner);
    void KeepEdgeClear(int32_t first, int32_t second);
    void UpdateMatrices();
    void ShowHitEffect();
    void Publish();

    HyObject* m_partObject[kParts] = {};
    QvMatrix m_partMatrix[kParts]{};
    QvVector4 m_anchor{};
    Node m_node[kNodes]{};
    Link* m_links = nullptr;
    int32_t m_frameCounter = 0;
    int32_t m_linkCount = 0;
    QvVector4 m_target{};
    const uint8_t* m_drawSwitch = nullptr;
    int32_t m_drawReady = 0;
    CHitMeshCollider* m_gunHit = nullptr;
    CBodyCollider* m_body = nullptr;
    QvVector4 m_probe[2]{};
    QvMatrix m_riderMatrix[2]{};
    float m_speed = -0.8f;
    float m_leftLimit = -40.0f;
    float m_wait = 0.0f;
    int32_t m_phase = 0;
    int32_t m_hintShown = 0;
    const float* m_contactDamage = nullptr;
    QvVector4 m_edgeContact{};
    QvVector4 m_edgeEnd{};
    float m_hintTimer = 0.0f;
    int32_t m_partsLoaded = 0;
};
