// The drum an arm carries: the morph bank's drum model, dented by its morph
// as it loses hit points (every weight 1 - hit points / maximum).
#pragma once

#include "game/gimmick/factory_arm/gim_arm_load.h"

class HyMorph;

class CGimArmDrum : public CGimArmLoad {
public:
    static constexpr int32_t kMorphItem = 2;

    CGimArmDrum(MlTask* arm, const GimArmLoadRecord& record) : CGimArmLoad(arm, record) {}
    ~CGimArmDrum() override;

    HyMorph* GetMorph() const { return m_Morph; }

protected:
    void MakeModel() override;
    void BeforeDraw() override;

private:
    HyMorph* m_Morph = nullptr;
    const HyResource* m_MorphData = nullptr;
};
