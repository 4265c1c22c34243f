// A stage effect played at a fixed matrix (sparks, flames, bursts): effect
// `item` of the bank's cached effect scene. It ends when the effect has
// finished; without the scene it stays inert until its parent goes. The
// owner may move it every frame (SetFxMatrix).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"

class CSceneEffect;

class TGimSceneFx : public ApTask {
public:
    TGimSceneFx(MlTask* parent, int32_t item, int32_t bank, const QvMatrix& matrix);
    ~TGimSceneFx() override;
    TGimSceneFx(const TGimSceneFx&) = delete;
    TGimSceneFx& operator=(const TGimSceneFx&) = delete;

    void Main() override;
    void Draw() override;
    void Finish() override;

    void SetFxMatrix(const QvMatrix& matrix) { m_FxMatrix = matrix; }
    const QvMatrix& GetFxMatrix() const { return m_FxMatrix; }
    bool HasEffect() const { return m_FxInst != nullptr; }
    CSceneEffect* GetEffect() const { return m_FxInst; }
    int32_t GetItem() const { return m_item; }
    int32_t GetBank() const { return m_bank; }

private:
    QvMatrix m_FxMatrix;
    CSceneEffect* m_FxInst = nullptr;
    int32_t m_item;
    int32_t m_bank;
};
