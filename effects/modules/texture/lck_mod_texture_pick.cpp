// 256: one texture, fixed or drawn at random, switched by events; 650: the
// leaf's time scale.
#include "effects/modules/texture/lck_texture_modules.h"

#include "effects/base/maths/lck_number.h"
#include "framework/core/object.h"

LckModMTXS256::LckModMTXS256(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckTextureModule(effect, emitter, slot, PlMakeTag("MTXS")), m_block(CheckedBlock<LckTexturePickBlock>()) {}

void LckModMTXS256::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    const LckTexturePickBlock& b = *m_block;
    m_resourceCount = int32_t(GetTargetCount());
    // A random pick below 0 takes 0 (LckRandInt of a count below 1).
    m_resourceIndex = b.randomResource != 0 ? LckRandInt(b.resource + 1) : b.resource;
    m_resource = Target(m_resourceIndex);
    if (m_resourceCount == 0 || m_resourceIndex >= m_resourceCount || m_resource == nullptr) {
        Stop();
        return;
    }
    m_textureCount = LckModTextureCount(m_resource);
    m_textureIndex = b.randomTexture != 0 ? LckRandInt(b.texture + 1) : b.texture;
    if (m_textureIndex >= m_textureCount) Stop();
}

void LckModMTXS256::OnUpdate(LckMatrix*, float) {
    if (!IsStopped()) ShowTexture(m_resource, m_textureIndex);
}

void LckModMTXS256::OnEvent(int32_t resource, uintptr_t texture) {
    if (IsStopped() || m_resourceCount == 0) return;
    m_resourceIndex = resource >= 0 && resource < m_resourceCount ? resource : 0;
    LckElement* chosen = Target(m_resourceIndex);
    if (chosen == nullptr) {
        Stop();
        return;
    }
    m_resource = chosen;
    m_textureCount = LckModTextureCount(m_resource);
    const auto b = int32_t(uint32_t(texture));
    m_textureIndex = b >= 0 && b < m_textureCount ? b : -1;
}

LckModMTRN650::LckModMTRN650(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MTRN")) {}

LckModMTRN650::~LckModMTRN650() { ClearLeafTimeScale(); }

void LckModMTRN650::OnParam(int32_t index, float value) {
    if (index == 0) m_value += value;
}

void LckModMTRN650::OnUpdate(LckMatrix*, float) {
    if (m_value >= 0.0f) SetLeafTimeScale(m_value);
}

LCK_MODULE_ENTRY_DEFINE(LckModMTXS256)
LCK_MODULE_ENTRY_DEFINE(LckModMTRN650)
