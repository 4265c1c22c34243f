// One playing effect placed by a matrix: an effect instance bound to effect
// data, placed each frame from a matrix source, an anchor, a node source or
// its offset matrix alone, advanced by the frame step and drawn in a render
// pass.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

class CSceneEffect;
class LckCachedObjectNode;
class LckDataSet;

// An object that returns a matrix.
class IMatrixSource {
public:
    virtual const QvMatrix* GetMatrix() = 0;
    virtual ~IMatrixSource() = default;
};

// An object that returns a matrix and a user value (the node-matrix cache
// that the effect's user object carries).
class IEffectAnchor {
public:
    virtual const QvMatrix* GetMatrix() = 0;
    virtual const QvMatrix* GetUserValue() = 0;
    virtual ~IEffectAnchor() = default;
};

// An object that writes the matrix of one of its nodes.
class INodeMatrixSource {
public:
    virtual void GetNodeMatrix(QvMatrix* out, int32_t node) = 0;
    virtual ~INodeMatrixSource() = default;
};

class CEffectHolder {
public:
    CEffectHolder();
    virtual ~CEffectHolder();
    CEffectHolder(const CEffectHolder&) = delete;
    CEffectHolder& operator=(const CEffectHolder&) = delete;

    // Deletes the effect and the user object and forgets the matrix source.
    void Release();
    // Construction again in place, nothing released (never-bound holders).
    void Reset();
    // Offset identity, Release, then a new effect instance on the runtime
    // heap bound to effect `number` of the data set with the user object.
    void Bind(LckDataSet* set, int32_t number);
    // The user object of the anchor variant, made before binding.
    void MakeUserObject();

    void Advance();
    void Draw();
    void Execute();
    int32_t IsFinished();
    int32_t IsEmitterAlive(int32_t id);

    // Emitter control (id -1: all); nothing without an effect.
    void StartEmitter(int32_t id, int32_t restart);
    int32_t PauseEmitter(int32_t id);
    void ResumeEmitter(int32_t id);
    void KillEmitter(int32_t id);
    void SendEvent(int32_t id, uint32_t key, int32_t value1, uintptr_t value2);

    void SetPass(int32_t pass) { m_pass = pass; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetOffsetMatrix(const QvMatrix& m) { m_offset = m; }
    // Switches the instance's colour factors on and stores them.
    void SetColor(float r, float g, float b, float a);
    void SetMatrixSource(IMatrixSource* source) { m_matrixSource = source; }
    void SetAnchor(IEffectAnchor* anchor) { m_anchor = anchor; }
    void SetNodeSource(INodeMatrixSource* source, int32_t node) {
        m_nodeSource = source;
        m_nodeIndex = node;
    }

    CSceneEffect* GetEffect() const { return m_effect; }
    int32_t GetNumber() const { return m_number; }
    int32_t GetPass() const { return m_pass; }
    LckCachedObjectNode* GetUserObject() const { return m_userObject; }

private:
    void Construct();
    void Place();

    CSceneEffect* m_effect;
    int32_t m_number;
    int32_t m_pass;
    float m_speed;
    LckCachedObjectNode* m_userObject;
    IMatrixSource* m_matrixSource;
    QvMatrix m_offset;
    IEffectAnchor* m_anchor;
    INodeMatrixSource* m_nodeSource;
    int32_t m_nodeIndex;
};
