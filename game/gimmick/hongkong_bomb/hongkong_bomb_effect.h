// An effect of the time bomb (sparks of a hit, the explosion): effect
// `number` of the shared effect scene (bank 466) at a placement matrix. It
// ends itself when the effect has finished; without the scene it idles
// until its parent goes.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"

class CSceneEffect;

class THongkongBombEffect : public ApTask {
public:
    static constexpr int32_t kEffectBank = 466;

    THongkongBombEffect(MlTask* parent, int32_t number, const QvMatrix& place);
    ~THongkongBombEffect() override;
    THongkongBombEffect(const THongkongBombEffect&) = delete;
    THongkongBombEffect& operator=(const THongkongBombEffect&) = delete;

    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetNumber() const { return m_number; }
    const QvMatrix& GetPlace() const { return m_place; }
    CSceneEffect* GetEffect() const { return m_effect; }

private:
    QvMatrix m_place;
    int32_t m_number;
    CSceneEffect* m_effect = nullptr;
};
