// The drum an arm carries.
#include "game/gimmick/factory_arm/gim_arm_drum.h"

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"

// Gives the load a model whose morph follows its lost hit points. MakeModel creates and binds the
// morph, and BeforeDraw refreshes its weights. The destructor detaches the morph before releasing
// it, because the model object itself is released only afterwards, by the base destructor.
CGimArmDrum::~CGimArmDrum() {
    if (m_LoadModelObj != nullptr) m_LoadModelObj->SetMorph(nullptr);
    if (m_Morph != nullptr) m_Morph->Release();
    m_Morph = nullptr;
}

void CGimArmDrum::MakeModel() {
    if (m_LoadModelObj != nullptr) return;
    m_LoadModelObj = DataBank_NewObject(GIM_FACTORY_MORPH_BANK, 0);
    if (m_LoadModelObj == nullptr) return;
    m_MorphData = DataBank_GetItem(GIM_FACTORY_MORPH_BANK, kMorphItem);
    m_Morph = new HyMorph;
    m_LoadModelObj->SetMorph(m_Morph);
    m_Morph->Bind(dynamic_cast<const HyMorphTarget*>(m_MorphData));
}

void CGimArmDrum::BeforeDraw() {
    // With 3 of 4 hit points left every weight is 0.25; the zero test keeps an empty maximum out
    // of the division.
    if (m_Morph != nullptr && m_maxHp != 0) m_Morph->SetAllWeights(1.0f - float(m_hp) / float(m_maxHp));
}
