// A placed model with one skeletal motion: a model instance from a data bank,
// its world matrix, a motion with frame, speed and loop, a timed cross-fade
// to a second motion and an optional material motion on a private model
// copy. Gimmicks, bosses, the stage background and the characters' part
// tasks embed it.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

class HyModel;
class HyMotion;
class HyObject;
struct HyNodeMatrices;

class CModelObj {
public:
    CModelObj();
    virtual const QvMatrix* GetMatrixPtr() const { return &m_world; }
    // The object's node matrices when it has a model, else null.
    virtual QvMatrix* GetNodeMatrixArray();
    virtual ~CModelObj();
    // Advances the motion (or the cross-fade) and the material motion by the
    // frame step x speed scale; nothing without an object.
    virtual void Update();
    // Draws the object under the world matrix in the current pass when it
    // is visible.
    virtual void Draw();
    // Draws as Draw at the opacity, inside the translucency bracket.
    virtual void DrawTranslucent(float opacity);
    // Deletes object and model copy, forgets the material motion and the
    // bank and item numbers.
    virtual void ReleaseModel();

    CModelObj(const CModelObj&) = delete;
    CModelObj& operator=(const CModelObj&) = delete;

    // A new instance of the bank's object `number`, posed at its base pose.
    void SetModel(int32_t bank, int32_t number);
    // The bank object's model copied with its materials bound to the
    // material motion, and an instance on that copy.
    void SetModelWithMaterial(int32_t bank, int32_t number, int32_t materialBank,
                              int32_t materialNumber);
    // ChangeMotion, then frame 0, loop off and speed 1.0.
    void SetMotion(int32_t bank, int32_t number);
    // Makes the motion current; the frame is kept.
    void ChangeMotion(int32_t bank, int32_t number);
    // Cross-fades to the motion over `frames` frames, the target playing
    // from `startFrame` afterwards; the current frame is frozen meanwhile.
    void BlendMotion(int32_t bank, int32_t number, float frames, float startFrame);

    void SetFrame(float frame);
    float GetFrame() const;
    void SetSpeed(float speed);
    float GetSpeed() const { return m_speed; }
    void SetLoop(int32_t loop) { m_loop = loop; }
    int32_t GetLoop() const { return m_loop; }
    void SetEndMinusOne(int32_t on) { m_endMinusOne = on; }
    void SetVisible(int32_t visible) { m_visible = visible; }
    int32_t IsVisible() const { return m_visible; }
    int32_t IsBlending() const;
    void SetMaterialSpeed(float speed) { m_materialSpeed = speed; }
    void SetMaterialFrame(float frame) { m_materialFrame = frame; }
    float GetMaterialFrame() const { return m_materialFrame; }
    // Material frame = the material motion's end frame x value.
    void SetMaterialProgress(float value);
    void SetMatrix(const QvMatrix& m) { m_world = m; }
    const QvMatrix& GetMatrix() const { return m_world; }
    void GetPosition(float* out) const;

    // At the end frame (exactly; with end-minus-one from the end frame - 1
    // on); 0 without an object.
    int32_t IsMotionEnd() const;
    // The current motion's end frame (- 1 with end-minus-one); 0 without an
    // object.
    float GetFrameCount() const;

    // World matrix x the node's matrix at the current frame (at `frame`);
    // the world matrix without an object.
    void GetNodeMatrix(QvMatrix* out, int32_t node) const;
    void GetNodeWorldMatrix(QvMatrix* out, int32_t node, float frame) const;
    // The node's matrix from the current motion; the identity without one.
    void GetNodeLocalMatrixAt(QvMatrix* out, int32_t node, float frame) const;
    void GetNodeLocalMatrix(QvMatrix* out, int32_t node) const;
    // Copies the record's matrices (as many as the object has nodes) in.
    void ApplyNodeAttr(const HyNodeMatrices* record);

    HyObject* GetObject() const { return m_object; }

    // The node matrices of the base pose into the object.
    void ResetPose();

private:
    HyMotion* CurrentMotion() const;
    float LastFrame() const;
    void DrawObject();

    HyObject* m_object = nullptr;
    HyMotion* m_materialMotion = nullptr;
    HyModel* m_modelCopy = nullptr;
    int32_t m_modelBank = -1;
    int32_t m_modelNumber = -1;
    int32_t m_motionBank = -1;
    int32_t m_motionNumber = -1;
    int32_t m_materialBank = -1;
    int32_t m_materialNumber = -1;
    int32_t m_visible = 1;
    QvMatrix m_world = kQvMtxIdentity;
    float m_speed = 1.0f;
    float m_materialFrame = 0.0f;
    float m_materialSpeed = 1.0f;
    int32_t m_loop = 0;
    int32_t m_endMinusOne = 0;
    HyMotion* m_blendTarget = nullptr;
    float m_blendFrame = 0.0f;
    float m_blendRatio = 0.0f;
    float m_blendStep = 0.0f;
};
