// The car part base: a gimmick hung on another gimmick (the car, the body or
// a door). It keeps a placement record of its own, answers its owner's area,
// moves its colliders with its world matrix and carries the frame words,
// effect request and voice the car's parts share.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class HyDrawContext;
class TGimBlastTask;

// A part's row of the car's tables: type id, offset and turn in the
// owner's frame, whether the hit points become its life, whether it keeps
// the origin as its position.
struct GimCarPieceSpec {
    int32_t type;
    float offset[3];
    int32_t rotation[3];
    bool ownLife;
    bool keepOrigin;
};

class CGimCarPart : public CGimBase {
public:
    // A code-created gimmick as a child task of the owner.
    explicit CGimCarPart(CGimBase* owner);
    ~CGimCarPart() override;

    int32_t GetAreaNo() const override { return m_ownerArea; }
    const QvMatrix* GetMatrix() const override { return &m_matrix; }
    // The translation of the world matrix.
    const QvVector4* GetPosition() const override;

    virtual int32_t* GetRotXPtr() { return &m_rotX; }
    virtual int32_t* GetRotYPtr() { return &m_rotY; }
    virtual int32_t* GetRotZPtr() { return &m_rotZ; }
    virtual QvVector4* GetPosPtr() { return &m_pos; }
    // Identity translated by the position and turned Z-Y-X by the angles.
    virtual const QvMatrix* BuildLocalFrame();
    virtual int32_t GetTurnSide() const { return m_turnSide; }

    // The colliders, the ram sphere and the own record's anchor follow the
    // world matrix; the body's wall collider turns by its yaw alone.
    void UpdateParts();

    int32_t IsExploded() const { return m_exploded; }
    int32_t IsPartVisible() const { return m_partVisible; }
    int32_t GetPartState() const { return m_partState; }
    float GetMotionFrame() const { return m_motionFrame; }
    float GetMotionLast() const { return m_motionLast; }
    const QvVector4& GetOffset() const { return m_offset; }
    TGimBlastTask* GetRam() const { return m_ram; }
    TGimEffectTask* GetEffectTask() const { return m_effectTask.Get(); }
    int32_t IsEffectStarted() const { return m_effectStarted; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    CGimBase* GetOwner() const { return m_owner; }

protected:
    void SetPartState(int32_t state) { m_state = m_partState = state; }
    // The construction common to the five part classes; registers the part.
    void SetUpPiece(CGimCarPart* owner, const GimCarPieceSpec& spec, int32_t hp, int32_t index);
    // Whether the owner (a car part) has exploded or blown off.
    bool OwnerExploded() const;
    // An auto-killing effect task at the point: bank and item, no direction.
    TGimEffectTask* StartEffect(const QvVector4& at, int32_t bank, int32_t item);
    // The model's node-0 matrix at the motion frame (identity without one).
    void MotionMatrix(QvMatrix* out);
    // The common draw of bonnet, boot lid, window and door.
    void DrawPart();
    // The model in pass 4 under W x its motion's node matrix (kept as the
    // world matrix); null without the pass.
    HyDrawContext* DrawAt(const QvMatrix& w);
    // Whether the owner (a car part) shows.
    bool OwnerVisible() const;
    // Advances the motion frame by the step up to the last frame.
    void AdvanceMotion(float step);
    // Each hit element of the frame as damage to the body (its own damage
    // and attacker).
    static void PassDamage(CGimBase* body, int32_t* bodyHp, CHitCollider* c, uint32_t count);
    static bool HasHits(CHitCollider* c);

    TGimBlastTask* m_ram = nullptr;
    int32_t m_turnSide = 0;
    int32_t m_ownerArea = 0;
    CGimBase* m_owner = nullptr;
    int32_t m_partState = 0;
    QvMatrix m_ownerFrame{};
    int32_t m_partVisible = 1;
    QvMatrix m_localFrame{};
    const QvVector4* m_ownerPos = nullptr;
    mutable QvVector4 m_worldPos{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 m_offset{0.0f, 0.0f, 0.0f, 1.0f};
    float m_motionFrame = 0.0f;
    float m_motionLast = 0.0f;
    GimEffectHandle m_effectTask;
    int32_t m_effectStarted = 0;
    GimEffectRequest m_effectRequest{};
    int32_t m_exploded = 0;
    int32_t m_partVoice = -2;
    int32_t m_partIndex = 0;
    int32_t m_startHp = 0;
};
