// Texture replacement (810003) and screen capture (810004).
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/node/lck_node.h"
#include "effects/modules/capture/lck_capture_node.h"
#include "effects/modules/capture/lck_texture_list_copy.h"
#include "effects/modules/game/lck_game_modules.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "framework/app/screen_mode.h"
#include "framework/core/object.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/render_queue/hy_render_queue.h"

// Changes what a leaf draws by swapping its texture list or by queueing a capture node. For the
// swap, OnBegin copies the block's words, OnDraw makes the list copy once, refreshes one entry and
// puts the copy on the leaf's node, and OnDrawEnd gives the old list back. For the capture,
// OnBegin builds the node and OnDraw places and queues it. Each module owns what it creates and
// deletes it in its destructor; both set LCK_MODULE_DRAWS at construction.
LckModTRSR810003::LckModTRSR810003(LckEffectContext* effect, LckEmitterContext* emitter,
                                   LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("TRSR")) {
    m_state |= LCK_MODULE_DRAWS;
}

LckModTRSR810003::~LckModTRSR810003() {
    // The node must not keep drawing with a copy that is gone.
    LckNode* node = m_slot != nullptr ? m_slot->renderer : nullptr;
    if (m_copy != nullptr && node != nullptr && node->GetTexture() == m_copy) {
        // m_replaced is null once OnDrawEnd has handed it back, so the target is then looked up
        // again by its index.
        node->SetResource(m_replaced != nullptr ? m_replaced : GetTarget(uint32_t(m_words.target)));
    }
    delete m_copy;
    m_copy = nullptr;
}

void LckModTRSR810003::OnBegin(LckMatrix*, float) {
    // Without a usable block the words stay as they were, all 0 at first.
    if (const auto* block = CheckedBlock<LckTextureSwapBlock>()) m_words = *block;
}

void LckModTRSR810003::OnDraw(LckMatrix*, float) {
    if (IsStopped()) return;
    if (m_copy == nullptr) {
        LckElement* target = GetTarget(uint32_t(m_words.target));
        m_replaced = target;
        // The tag test must come before the static_cast below, which checks nothing itself. With
        // no copy made, the next draw looks the target up again.
        if (target == nullptr || target->GetTag() != PlMakeTag("TEX ")) return;
        m_copy = LckTextureListCopy::Create(static_cast<LckTextureResource*>(target));
        if (m_copy == nullptr) return;  // no memory: tried again next time
    }
    // Looked up on every draw, so the copy follows a change in the resource table. If either entry
    // is missing, the node's resource is left alone for this draw.
    const QvTexListEntry* texture = LckResourceTextureEntry(uint32_t(m_words.resource));
    QvTexListEntry* entry = m_copy->Entry(m_words.entry);
    if (texture == nullptr || entry == nullptr) return;
    *entry = *texture;
    if (m_slot != nullptr && m_slot->renderer != nullptr) m_slot->renderer->SetResource(m_copy);
}

void LckModTRSR810003::OnDrawEnd(LckMatrix*, float) {
    LckNode* node = m_slot != nullptr ? m_slot->renderer : nullptr;
    // Gives the list back only while the node still shows the copy, so a resource set by someone
    // else is not overwritten. Clearing m_replaced afterwards makes a second call do nothing.
    if (m_replaced == nullptr || m_copy == nullptr || node == nullptr ||
        node->GetTexture() != m_copy)
        return;
    node->SetResource(m_replaced);
    m_replaced = nullptr;
}

LckModTRSR810004::LckModTRSR810004(LckEffectContext* effect, LckEmitterContext* emitter,
                                   LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("TRSR")),
      m_block(CheckedBlock<LckCaptureBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

LckModTRSR810004::~LckModTRSR810004() {
    delete m_node;
    m_node = nullptr;
}

void LckModTRSR810004::OnBegin(LckMatrix*, float) {
    // A later begin keeps the first node with its settings, including the screen size read below.
    if (m_block == nullptr || m_node != nullptr) return;
    m_node = new LckCaptureNode;
    if (m_node == nullptr) return;
    m_node->resourceId = m_block->resource;
    m_node->captureKind = m_block->kind;
    m_node->captureSize = m_block->size;
    m_node->sortMode = m_block->sortMode;
    m_node->sortOffset = m_block->sortOffset;
    ScreenModeGetVirtualSize(&m_node->screenWidth, &m_node->screenHeight);
}

void LckModTRSR810004::OnDraw(LckMatrix* matrix, float) {
    if (m_node == nullptr) return;  // its allocation failed
    const LckNode* leafNode = m_slot != nullptr ? m_slot->renderer : nullptr;
    // The leaf's own matrix and flags come first. Without a leaf node only the passed matrix is
    // taken and the flags stay unchanged; with neither, the node keeps its last matrix.
    if (leafNode != nullptr) {
        LckMtxCopy(&m_node->matrix, &leafNode->matrix);
        m_node->renderFlags = leafNode->renderFlags;
    } else if (matrix != nullptr) {
        LckMtxCopy(&m_node->matrix, matrix);
    }
    LckRendererRegistry* registry = LckRendererRegistryGet();
    if (registry != nullptr && registry->queue != nullptr) registry->queue->AddDefault(m_node);
}

LCK_MODULE_ENTRY_DEFINE(LckModTRSR810003)
LCK_MODULE_ENTRY_DEFINE(LckModTRSR810004)
