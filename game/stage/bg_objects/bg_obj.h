// Background objects: small tasks that hold models (object instances of
// data-bank items) and effect instances, place them every frame and queue
// them into a render pass. TBGObj is the base; the model classes follow it
// here, the effect classes in bg_obj_effects.h.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CSceneEffect;
class HyObject;

// A new effect instance (on the effect runtime's heap) bound to effect
// `index` of the scene the object cache holds for the bank; null when the
// cache has no scene for it or the binding fails.
CSceneEffect* BGObjBindEffect(int32_t bank, int32_t index);
// Background matrix 1 of the stage's background control; the identity
// without a control.
const QvMatrix& BGObjStageMatrix();

class TBGObj : public ApTask {
public:
    static constexpr int32_t kDefaultPass = 4;
    static constexpr int32_t kDefaultLightEnv = 3;

    TBGObj(MlTask* parent, int32_t modelCount, int32_t effectCount);
    ~TBGObj() override;
    TBGObj(const TBGObj&) = delete;
    TBGObj& operator=(const TBGObj&) = delete;

    // Advances every effect by the scaled frame step in the object's pass.
    void Main() override;
    // Draws the models and queues the effects.
    void Draw() override;
    // Executes every effect.
    void Finish() override;

    void SetModelPos(int32_t i, float x, float y, float z);
    void SetEffectPos(int32_t i, float x, float y, float z);
    void SetModelAngles(int32_t i, int32_t x, int32_t y, int32_t z);
    void SetEffectAngles(int32_t i, int32_t x, int32_t y, int32_t z);

    int32_t GetPass() const { return m_pass; }
    int32_t GetLightEnv() const { return m_lightEnv; }
    int32_t GetModelCount() const { return m_modelCount; }
    int32_t GetEffectCount() const { return m_effectCount; }
    HyObject* GetModel(int32_t i) const;
    CSceneEffect* GetEffect(int32_t i) const;
    const QvVector4& GetEffectPos(int32_t i) const { return m_positions[m_modelCount + i]; }
    const QvVector4& GetModelPos(int32_t i) const { return m_positions[i]; }

protected:
    // Places effect i at the matrix.
    void PlaceEffect(int32_t i, const QvMatrix& m);
    // Binds effect slot i to the bank's cached scene (a previous instance
    // is deleted).
    void BindEffect(int32_t i, int32_t bank, int32_t index);
    // Draws every model under the matrix in the current pass.
    void DrawModelsAt(const QvMatrix& m);

    int32_t m_pass = kDefaultPass;
    int32_t m_lightEnv = kDefaultLightEnv;
    int32_t m_effectCount = 0;
    int32_t m_modelCount = 0;
    QvVector4* m_positions = nullptr;
    QvAngleVector* m_angles = nullptr;
    HyObject** m_models = nullptr;
    CSceneEffect** m_effects = nullptr;
};

// One model: a new instance of object `item` of the bank.
class TBGObjModel : public TBGObj {
public:
    TBGObjModel(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass);
};

// A model placed at background matrix 1, drawn only while passes 3 and 4
// both have a camera.
class TBGObjModelStage : public TBGObjModel {
public:
    TBGObjModelStage(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass);
    void Main() override;
    void Draw() override;
    const QvMatrix& GetMatrix() const { return m_matrix; }

protected:
    QvMatrix m_matrix = kQvMtxIdentity;
};

// The stage model that shows what pass 3 rendered: the first render
// texture of pass 3 goes into entry 1 of the bank object's texture list.
class TBGObjModelMirror : public TBGObjModelStage {
public:
    TBGObjModelMirror(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass);
};

// A model whose texture offsets scroll by (0.003, 0.003) a frame.
class TBGObjModelScroll : public TBGObjModel {
public:
    TBGObjModelScroll(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass);
    void Main() override;
    void Draw() override;
};
