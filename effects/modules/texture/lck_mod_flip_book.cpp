// The flip-books (255, 250, 251) and what the texture family shares.
#include "effects/modules/texture/lck_texture_modules.h"

#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "framework/core/object.h"

void LckModCellRect(int32_t columns, int32_t rows, int32_t n, float out[4]) {
    const int32_t c = columns < 1 ? 1 : columns;
    const float r = float(rows < 1 ? c : rows);
    const int32_t column = n % c, row = n / c;
    out[0] = float(column) / float(c);
    out[1] = float(row) / r;
    out[2] = float(column + 1) / float(c);
    out[3] = float(row + 1) / r;
}

LckNode* LckTextureModule::Node() const { return Slot() != nullptr ? Slot()->renderer : nullptr; }

void LckTextureModule::ShowTexture(LckElement* resource, int32_t texture) const {
    LckNode* node = Node();
    if (node == nullptr) return;
    node->SetResource(resource);
    node->SetTextureIndex(texture);
    node->SetResource(resource);
}

void LckTextureModule::SetRect(const float rect[4]) const {
    if (LckNode* node = Node()) node->SetTexRect(0, rect[0], rect[1], rect[2], rect[3]);
}

LckFlipBook::LckFlipBook(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                         uint32_t keyBytes, bool randomStart)
    : LckTextureModule(effect, emitter, slot, tag) {
    uint32_t startMode = 0;
    if (randomStart) {
        const auto* block = CheckedBlock<LckFlipBookStartBlock>();
        if (block != nullptr) {
            m_block = &block->book;
            startMode = block->startMode;
        }
    } else {
        m_block = CheckedBlock<LckFlipBookBlock>();
    }
    if (m_block == nullptr) return;
    m_keys = CheckedKeys(m_block->keys, keyBytes);
    if (m_keys.Count() == 0) {
        Stop();
        return;
    }
    if (startMode == 1) m_index = uint32_t(LckRandInt(int32_t(m_keys.Count())));
}

bool LckFlipBook::Load(uint32_t k) {
    m_index = k;
    const LckFlipKey* key = m_keys.Key<LckFlipKey>(k);
    // A negative (or not-a-number) duration counts as none, so that the
    // walk always moves its clock forward.
    m_remaining = key->duration > 0.0f ? key->duration : 0.0f;
    LckElement* resource = Target(key->resource);
    if (resource == nullptr || !Show(k, resource)) {
        Stop();
        return false;
    }
    Enable();
    return m_remaining > 0.0f;
}

void LckFlipBook::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    Load(m_index);
    m_unconsumed = float(GetLocalTime());
}

void LckFlipBook::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    if (IsFinished()) {
        AfterUpdate();
        return;
    }
    const uint32_t start = m_index;
    bool timed = false;
    while (m_unconsumed >= m_remaining) {
        uint32_t next = m_index + 1;
        if (next >= m_keys.Count()) {
            if (m_block->loop == 0) {
                Finish();
                AfterUpdate();
                return;
            }
            next = 0;
        }
        const float before = m_unconsumed;
        m_unconsumed -= m_remaining;
        // A key too short to change the clock counts as one without time.
        if (Load(next) && m_unconsumed < before) timed = true;
        if (next == start && !timed) {
            Stop();
            return;
        }
    }
    m_remaining -= m_unconsumed;
    m_unconsumed = step;
    if (!IsStopped()) AfterUpdate();
}

LckModMTLA255::LckModMTLA255(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckFlipBook(effect, emitter, slot, PlMakeTag("MTLA"), sizeof(LckFlipKey), false) {}

bool LckModMTLA255::Show(uint32_t, LckElement* resource) {
    if (LckNode* node = Node()) node->SetResource(resource);
    return true;
}

LckModMTSA250::LckModMTSA250(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckFlipBook(effect, emitter, slot, PlMakeTag("MTSA"), sizeof(LckFlipTextureKey), true) {}

bool LckModMTSA250::Show(uint32_t k, LckElement* resource) {
    const int32_t texture = KeyAt<LckFlipTextureKey>(k)->texture;
    if (texture >= LckModTextureCount(resource)) return false;
    if (LckNode* node = Node()) {
        node->SetResource(resource);
        node->SetTextureIndex(texture);
    }
    return true;
}

LckModMTPA251::LckModMTPA251(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckFlipBook(effect, emitter, slot, PlMakeTag("MTPA"), sizeof(LckFlipCellKey), true) {}

bool LckModMTPA251::Show(uint32_t k, LckElement* resource) {
    const LckFlipCellKey* key = KeyAt<LckFlipCellKey>(k);
    if (LckNode* node = Node()) {
        node->SetTextureIndex(key->key.texture);
        node->SetResource(resource);
    }
    LckModCellRect(key->columns, key->rows, key->cell, m_rect);
    return true;
}

// Also once finished: the leaf resets a quad's rectangle every frame, and
// the last cell is to stay shown.
void LckModMTPA251::AfterUpdate() { SetRect(m_rect); }

LCK_MODULE_ENTRY_DEFINE(LckModMTLA255)
LCK_MODULE_ENTRY_DEFINE(LckModMTSA250)
LCK_MODULE_ENTRY_DEFINE(LckModMTPA251)
