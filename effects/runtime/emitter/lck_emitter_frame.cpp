// An emitter's frame: advance (delay, matrix, attachment, culling, spawning,
// leaf updates), execute (leaf steps, removal, clocks) and draw.
#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_view_cull.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/emitter/lck_emitter.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"

namespace {

// An effect step shorter than this counts as standing still: Execute still steps and removes
// leaves, but the accumulators, the emitter's time and its life do not move.
constexpr float kFrozenStep = 0.01f;

}  // namespace

// Refines the matrix that Advance has just put in m_context. Kind 0 leaves it alone, kind 2
// follows the first leaf of another emitter, and other kinds follow a node of the effect's owner.
// A node name wins over the node index, and attachMode 0 resets the node's rotation.
void LckEmitter::Attach() {
    const LckEmitterRecord* r = m_record;
    if (r->attachKind == 0) return;
    const char* name = r->nodeName.Get<char>();
    const bool noNode = r->attachNode == -1 && name == nullptr;
    LckMatrix node;
    if (r->attachKind == 2) {
        // A followed emitter outside the slot table is ignored.
        LckEmitter* source = r->attachEmitter < m_slotCount ? m_slots[r->attachEmitter] : nullptr;
        const LckLeaf* leaf = source != nullptr ? source->FirstLeaf(0) : nullptr;
        if (leaf == nullptr) {
            m_context.attachSource = nullptr;  // the last frame's leaf may be gone
            return;
        }
        LckNode* renderer = leaf->Renderer();
        m_context.attachSource = renderer;
        if (noNode || renderer == nullptr) {
            // Without a node to read, the leaf's own world matrix is used. Here attachMode 0
            // resets the whole rotation, while below it resets only the node's, so the leaf's
            // rotation stays in the product.
            LckMtxCopy(&m_context.matrix, &leaf->world);
            if (r->attachMode == 0) LckMtxResetRotation(&m_context.matrix, nullptr);
            return;
        }
        if (name != nullptr) {
            renderer->GetNamedNodeMatrix(&node, name);
        } else {
            renderer->GetNodeMatrix(&node, r->attachNode);
        }
        if (r->attachMode == 0) LckMtxResetRotation(&node, nullptr);
        LckMtxMul(&m_context.matrix, &leaf->world, &node);
        return;
    }
    LckNode* owner = m_effect->owner;
    m_context.attachSource = owner;
    if (noNode || owner == nullptr) return;
    if (r->attachMode != 0) {
        // The copy keeps the input apart from the matrix being written.
        const LckMatrix base = m_context.matrix;
        if (name != nullptr) {
            owner->GetNamedNodeMatrixMul(&m_context.matrix, &base, name);
        } else {
            owner->GetNodeMatrixMul(&m_context.matrix, &base, r->attachNode);
        }
        return;
    }
    if (name != nullptr) {
        owner->GetNamedNodeMatrix(&node, name);
    } else {
        owner->GetNodeMatrix(&node, r->attachNode);
    }
    LckMtxResetRotation(&node, nullptr);
    LckMtxMul(&m_context.matrix, &m_context.matrix, &node);
}

// The order matters: culling and spawn distances are measured from the matrix after attachment,
// and new leaves get their first update in the frame that spawns them. A pass with reAdvance set
// updates the leaves again without counting the delay, spawning or using up a group switch.
void LckEmitter::Advance() {
    if (IsEnded() || IsFailed() || m_chains == nullptr) return;
    const bool again = m_effect->reAdvance != 0;
    if (!again && (m_flags & LCK_EMITTER_STARTED) == 0) {
        // With a startDelay of 2 and a step of 1, the first two calls move the clock to 1 and 2
        // and return; the third starts the emitter. Until then Execute and Draw do nothing.
        if (m_delayClock < m_record->startDelay) {
            m_delayClock += m_effect->step;
            return;
        }
        m_flags |= LCK_EMITTER_STARTED;
    }
    if ((m_flags & LCK_EMITTER_PAUSED) != 0) return;

    const uint32_t flags = m_record->flags;
    if ((m_state & LCK_EMITTER_STATE_SPAWN_MATRIX) != 0) {
        LckMtxCopy(&m_context.matrix, &m_spawnMatrix);
    } else if ((flags & LCK_EMITTER_OWN_MATRIX) == 0) {
        LckMtxCopy(&m_context.matrix, &m_effect->world);
    }
    Attach();

    m_state &= ~LCK_EMITTER_STATE_VIEW_CULLED;
    if ((flags & (LCK_EMITTER_VIEW_STOP | LCK_EMITTER_VIEW_TEST)) != 0 &&
        LckIsOutsideView(&m_context.matrix, m_record->radius) != 0) {
        m_state |= LCK_EMITTER_STATE_VIEW_CULLED;
    }
    // A stop flag ends the frame before spawning and updates, so a pending group switch waits
    // until the emitter is back in view. A test flag only leaves the state for Draw to read.
    if ((flags & LCK_EMITTER_VIEW_STOP) != 0 && (m_state & LCK_EMITTER_STATE_VIEW_CULLED) != 0) return;
    m_state &= ~LCK_EMITTER_STATE_DISTANCE_CULLED;
    // The limit is compared with a squared distance, so 400 culls beyond 20 units. Zero or a
    // negative limit turns the test off.
    if ((flags & (LCK_EMITTER_DISTANCE_STOP | LCK_EMITTER_DISTANCE_TEST)) != 0 && m_record->distanceLimit > 0.0f &&
        LckCameraDistanceSq(&m_context.matrix) > m_record->distanceLimit) {
        m_state |= LCK_EMITTER_STATE_DISTANCE_CULLED;
    }
    if ((flags & LCK_EMITTER_DISTANCE_STOP) != 0 && (m_state & LCK_EMITTER_STATE_DISTANCE_CULLED) != 0) return;

    if (!again) {
        SpawnAll();
        m_context.drawListCount = 0;
    }
    for (uint32_t d = 0; d < m_depths; ++d) {
        if (!again && (m_controls[d].flags & 0x01) != 0) SwitchGroups(m_chains[d], d, m_controls[d]);
        UpdateWalk(m_chains[d], &m_context.matrix, d);
        // Only the request is dropped: key and value stay in the control, where Spawn reads them
        // for later leaves.
        if (!again) m_controls[d].flags &= uint8_t(~0x01);
    }
}

void LckEmitter::SwitchGroups(LckLeaf* chain, uint32_t depth, const Control& control) {
    for (LckLeaf* leaf = chain; leaf != nullptr; leaf = leaf->next) {
        // SelectGroup refuses a leaf whose record is not the selected one, and the recursion below
        // selects deeper records, so the depth is selected again for each leaf.
        if (SelectDepth(depth) != nullptr && leaf->Record()->id == control.key) {
            leaf->SelectGroup(int32_t(control.value));
        }
        SwitchGroups(leaf->firstChild, depth + 1, control);
    }
}

// A leaf is updated before its children, because in tree mode its world matrix places them.
// Without tree mode the parent matrix is passed on unchanged.
void LckEmitter::UpdateWalk(LckLeaf* chain, const LckMatrix* parent, uint32_t depth) {
    const bool tree = (m_record->flags & LCK_EMITTER_TREE) != 0;
    for (LckLeaf* leaf = chain; leaf != nullptr; leaf = leaf->next) {
        SelectDepth(depth);
        leaf->Update(parent);
        LckLeaf* child = leaf->firstChild;
        if (child == nullptr) continue;
        const LckMatrix* childParent = parent;
        if (tree) {
            if ((leaf->slot.flags & LCK_LEAF_REPEAT_UPDATE) != 0) child->slot.flags |= LCK_LEAF_REPEAT_UPDATE;
            // The first child's record decides the parent matrix for the whole child chain, which
            // works because Spawn fills a chain from one depth's record.
            const LckLeafRecord* childRecord = child->Record();
            childParent = &leaf->world;
            LckMatrix* buffer = childRecord->childNodeFromRenderer == 1 ? leaf->GetNodeBuffer() : nullptr;
            if (buffer != nullptr) {
                LckNode* renderer = leaf->Renderer();
                if (leaf->Record()->rendererKind == LCK_RENDERER_MODEL && renderer != nullptr) {
                    const int32_t node = int32_t(childRecord->nodeIndex);
                    if (childRecord->animatedPose != 0) {
                        renderer->GetNodeMatrixMul(buffer, &leaf->world, node);
                    } else {
                        LckMatrix n;
                        renderer->GetNodeMatrix(&n, node);
                        LckMtxResetRotation(&n, nullptr);
                        LckMtxMul(buffer, &leaf->world, &n);
                    }
                }
                childParent = buffer;
            } else if ((childRecord->flags & LCK_LEAF_ATTACHED) != 0 && child->attached != nullptr) {
                childParent = &child->attached->world;
            }
        }
        UpdateWalk(child, childParent, depth + 1);
    }
}

void LckEmitter::StepWalk(LckLeaf* chain) {
    for (LckLeaf* leaf = chain; leaf != nullptr; leaf = leaf->next) {
        leaf->Step();
        StepWalk(leaf->firstChild);
    }
}

void LckEmitter::DrawWalk(LckLeaf* chain) {
    for (LckLeaf* leaf = chain; leaf != nullptr; leaf = leaf->next) {
        leaf->Draw();
        DrawWalk(leaf->firstChild);
    }
}

void LckEmitter::Execute() {
    if ((m_flags & LCK_EMITTER_STARTED) == 0 || IsEnded() || IsFailed() || (m_flags & LCK_EMITTER_PAUSED) != 0 ||
        m_chains == nullptr) {
        return;
    }
    for (uint32_t d = 0; d < m_depths; ++d) StepWalk(m_chains[d]);
    // Must come before RemoveDead, which deletes the leaf whose last world matrix is kept here.
    if (m_chains[0] != nullptr && m_chains[0]->IsEnded()) LckMtxCopy(&m_spawnMatrix, &m_chains[0]->world);
    RemoveDead();
    const float step = m_effect->step;
    if (step < kFrozenStep) return;
    for (uint32_t d = 0; d < m_depths; ++d) {
        const LckLeafRecord* record = SelectDepth(d);
        // A depth's interval clock stands still until the emitter's time reaches spawnStart. It
        // then runs at the time scale of the chain's first leaf: a step of 1 at scale 0.5 adds
        // 0.5.
        if (record == nullptr || m_context.time < record->spawnStart) continue;
        const LckLeaf* first = m_chains[d];
        const bool scaled = first != nullptr && (first->slot.flags & LCK_LEAF_TIME_SCALED) != 0;
        m_accumulators[d] += scaled ? step * first->slot.timeScale : step;
    }
    m_context.time += step;
    // A negative life never runs out. Finish comes last, as it deletes the chains and tables used
    // above.
    if (m_record->life >= 0.0f && m_context.time >= m_record->life) Finish();
}

void LckEmitter::Draw() {
    if ((m_flags & LCK_EMITTER_STARTED) == 0 || IsEnded() || IsFailed() || (m_flags & LCK_EMITTER_PAUSED) != 0 ||
        m_chains == nullptr) {
        return;
    }
    const uint32_t flags = m_record->flags;
    if ((flags & LCK_EMITTER_VIEW_TEST) != 0 && (m_state & LCK_EMITTER_STATE_VIEW_CULLED) != 0) return;
    if ((flags & LCK_EMITTER_DISTANCE_TEST) != 0 && (m_state & LCK_EMITTER_STATE_DISTANCE_CULLED) != 0) return;
    if (m_context.drawList != nullptr) LckHeapFree(m_context.drawList, 0);
    m_context.drawList = nullptr;
    // The count reached since Advance sizes the list and then goes back to 0; with nothing counted
    // the list stays null.
    if (m_context.drawListCount > 0) {
        m_context.drawList =
            LckHeapAlloc(uint32_t(m_context.drawListCount) * uint32_t(sizeof(LckDrawListEntry)), 0);
        m_context.drawListCount = 0;
    }
    for (uint32_t d = 0; d < m_depths; ++d) DrawWalk(m_chains[d]);
}
