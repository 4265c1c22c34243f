// 253: every texture from a first (resource, texture) to a last one.
#include "effects/modules/texture/lck_texture_modules.h"

#include "effects/base/maths/lck_number.h"
#include "framework/core/object.h"

LckModMTAE253::LckModMTAE253(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckTextureModule(effect, emitter, slot, PlMakeTag("MTAE")), m_block(CheckedBlock<LckTextureRangeBlock>()) {
    if (m_block == nullptr) return;
    const LckTextureRangeBlock& b = *m_block;
    m_resourceCount = int32_t(GetTargetCount());
    if (m_resourceCount == 0 || b.firstResource < 0 || b.firstResource > b.lastResource ||
        b.lastResource >= m_resourceCount || (b.firstResource == b.lastResource && b.lastTexture < b.firstTexture)) {
        Stop();
        return;
    }
    if (b.startMode == 1) {
        // LckRandInt answers 0 for a count below 1 (a last texture of 0, a
        // resource without textures).
        Fetch(b.firstResource == b.lastResource ? b.firstResource
                                                : b.firstResource + LckRandInt(b.lastResource - b.firstResource));
        m_textureIndex = LckRandInt(m_resourceIndex == b.lastResource ? b.lastTexture : m_textureCount);
    } else {
        Fetch(b.firstResource);
        m_textureIndex = b.firstTexture;
    }
    if (m_resource == nullptr || m_textureCount <= b.firstTexture || !(b.timePerTexture >= 0.0001f)) Stop();
}

void LckModMTAE253::Fetch(int32_t index) {
    m_resourceIndex = index;
    m_resource = Target(index);
    m_textureCount = LckModTextureCount(m_resource);
}

void LckModMTAE253::Show() {
    m_remaining = m_block->timePerTexture;
    ShowTexture(m_resource, m_textureIndex);
}

void LckModMTAE253::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    Show();
    m_remaining -= float(GetLocalTime());
}

void LckModMTAE253::OnUpdate(LckMatrix*, float step) {
    if (Idle()) return;
    const LckTextureRangeBlock& b = *m_block;
    if (step <= m_remaining || m_remaining == b.timePerTexture) {
        m_remaining -= step;
        return;
    }
    if (m_resourceIndex < b.lastResource || (m_textureIndex < b.lastTexture && m_textureIndex < m_textureCount - 1)) {
        if (++m_textureIndex > m_textureCount - 1) {
            m_textureIndex = 0;
            Fetch(m_resourceIndex + 1);
        }
    } else if (b.loop != 0) {
        Fetch(b.firstResource);
        m_textureIndex = b.firstTexture;
    } else {
        Finish();
        return;
    }
    if (m_resource == nullptr) {
        Stop();
        return;
    }
    Show();
    m_remaining = b.timePerTexture - step;
}

void LckModMTAE253::OnAfterEnd(LckMatrix*, float) {
    if (IsStopped() || IsDataFlag2Set() != 0) return;
    Fetch(m_block->firstResource);
    m_textureIndex = m_block->firstTexture;
}

LCK_MODULE_ENTRY_DEFINE(LckModMTAE253)
