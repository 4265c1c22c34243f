// A leaf's frame: update, draw and step.
#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_view_cull.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

// A limit of zero or less switches its side off, and a distance equal to a limit counts as inside.
// With near 100 and far 0, a d of 99 is outside and 100 or more is inside. The caller passes a
// squared camera distance, so the record's limits are compared with squared units.
bool OutsideBand(float d, float nearLimit, float farLimit) {
    return (farLimit > 0.0f && d > farLimit) || (nearLimit > 0.0f && d < nearLimit);
}

}  // namespace

// A call that returns early leaves world and the renderer as they were. Culling looks at world as
// it stands before this call places it, because the parent is copied in only further down. A leaf
// still marked new skips culling and so gets through to that placement.
void LckLeaf::Update(const LckMatrix* parent) {
    if (IsEnded() || IsFailed() || parent == nullptr) return;
    const uint32_t flags = m_record->flags;
    if ((m_state & LCK_LEAF_STATE_NEW) == 0) {
        // Both bits are cleared before the tests so that a leaf which comes back into range loses
        // its old verdict. A STOP flag ends the update at once, while a TEST flag only leaves the
        // bit for Draw to act on.
        m_state &= uint16_t(~(LCK_LEAF_STATE_VIEW_CULLED | LCK_LEAF_STATE_DISTANCE_CULLED));
        if ((flags & (LCK_LEAF_VIEW_STOP | LCK_LEAF_VIEW_TEST)) != 0 && LckIsOutsideView(&world, m_record->radius) != 0) {
            m_state |= LCK_LEAF_STATE_VIEW_CULLED;
        }
        if ((flags & LCK_LEAF_VIEW_STOP) != 0 && (m_state & LCK_LEAF_STATE_VIEW_CULLED) != 0) return;
        if ((flags & (LCK_LEAF_DISTANCE_STOP | LCK_LEAF_DISTANCE_TEST)) != 0 &&
            OutsideBand(LckCameraDistanceSq(&world), m_record->cullNear, m_record->cullFar)) {
            m_state |= LCK_LEAF_STATE_DISTANCE_CULLED;
        }
        if ((flags & LCK_LEAF_DISTANCE_STOP) != 0 && (m_state & LCK_LEAF_STATE_DISTANCE_CULLED) != 0) return;
    }
    // While the effect re-advances, only leaves with the repeat flag go on from here.
    if (m_effect->reAdvance != 0 && (slot.flags & LCK_LEAF_REPEAT_UPDATE) == 0) return;

    const bool keepSpawn = (slot.flags & LCK_LEAF_KEEP_SPAWN_MATRIX) != 0;
    if (keepSpawn) {
        // Identity stands in until the spawn matrix has been captured at the end of an update.
        LckMtxCopy(&world, m_spawnMatrix != nullptr ? m_spawnMatrix : LckMtxIdentityConst());
    } else {
        LckMtxCopy(&world, parent);
    }
    if (m_record->keepRotation == 0) LckMtxResetRotation(&world, nullptr);
    const LckModuleGroup* group = m_dataSet->SelectedLeaf() == m_record ? m_dataSet->FindGroup(m_groupKey) : nullptr;
    if (group != nullptr && group->matrixKind != 0 && m_groupMatrix != nullptr) {
        // The group matrix replaces world, rotation included, and only the position is carried
        // over by plain addition. A leaf at (10, 0, 0) with a group translation of (0, 2, 0) ends
        // at (10, 2, 0), whatever the parent's rotation.
        const float x = world.m[12], y = world.m[13], z = world.m[14];
        LckMtxCopy(&world, m_groupMatrix);
        world.m[12] += x;
        world.m[13] += y;
        world.m[14] += z;
    }

    LckNode* renderer = slot.renderer;
    if (renderer != nullptr) {
        // Colour and texture placement go back to their starting values ahead of the modules, so
        // changes made to them in one update do not build on those of the last.
        for (int32_t i = 0; i < 4; ++i) renderer->colour[i] = renderer->colour2[i] = m_effect->colour[i];
        if (slot.kind == LCK_RENDERER_QUAD) {
            renderer->SetTexRect(0, 0.0f, 0.0f, 1.0f, 1.0f);
        } else {
            renderer->ResetTexOffsets();
        }
    }
    slot.flags &= uint16_t(~(LCK_LEAF_FRAME_A | LCK_LEAF_FRAME_B));
    for (LckModule* m = m_modules; m != nullptr; m = m->Next()) m->UpdatePhase(&world, ModuleStep(m));
    // The flag is read again because the update phase has run since keepSpawn was taken. The
    // parent is captured once, and if the allocation fails the next update that gets this far
    // tries again.
    if ((slot.flags & LCK_LEAF_KEEP_SPAWN_MATRIX) != 0 && m_spawnMatrix == nullptr) {
        m_spawnMatrix = static_cast<LckMatrix*>(LckHeapAlloc(sizeof(LckMatrix), 0));
        if (m_spawnMatrix != nullptr) LckMtxCopy(m_spawnMatrix, parent);
    }
    if (renderer != nullptr) {
        // Copied after the module loop, since the modules were handed a pointer to world and the
        // renderer must get the final matrix.
        LckMtxCopy(&renderer->matrix, &world);
        renderer->Update();
    }
}

void LckLeaf::Draw() {
    if (IsEnded() || IsFailed()) return;
    const uint32_t flags = m_record->flags;
    if ((flags & LCK_LEAF_ATTACHED) != 0 && attached == nullptr) return;
    if ((flags & LCK_LEAF_VIEW_TEST) != 0 && (m_state & LCK_LEAF_STATE_VIEW_CULLED) != 0) return;
    if ((flags & LCK_LEAF_DISTANCE_TEST) != 0 && (m_state & LCK_LEAF_STATE_DISTANCE_CULLED) != 0) return;
    for (LckModule* m = m_modules; m != nullptr; m = m->Next()) {
        if ((m->State() & LCK_MODULE_DRAWS) != 0) m->DrawPhase(&world, ModuleStep(m));
    }
    LckNode* renderer = slot.renderer;
    if (renderer == nullptr) return;
    // A quad goes on to be submitted with the flag set; other kinds stop here.
    if ((flags & LCK_LEAF_COMMANDS_ONLY) != 0) {
        renderer->renderFlags |= LCK_NODE_COMMANDS_ONLY;
        if (slot.kind != LCK_RENDERER_QUAD) return;
    }
    const bool bothParts = (flags & LCK_LEAF_BOTH_PARTS) != 0;
    renderer->renderFlags = bothParts ? renderer->renderFlags | LCK_NODE_BOTH_PARTS
                                      : renderer->renderFlags & ~LCK_NODE_BOTH_PARTS;
    const uint32_t blend = m_record->blendWord;
    // Alpha below 1 is enough by itself. At full alpha the blend word counts only with both parts:
    // 0 or 0x09 gives translucent, 0x01 does not.
    const bool translucent = renderer->colour[3] < 1.0f || (bothParts && (blend == 0 || (blend & 0x08) != 0));
    renderer->renderFlags = translucent ? renderer->renderFlags | LCK_NODE_TRANSLUCENT
                                        : renderer->renderFlags & ~LCK_NODE_TRANSLUCENT;
    // Other renderer kinds have had their flags brought up to date but are not submitted from
    // here.
    if (slot.kind != LCK_RENDERER_MODEL && slot.kind != LCK_RENDERER_SPRITE_SCENE && slot.kind != LCK_RENDERER_QUAD) {
        return;
    }
    LckMtxCopy(&renderer->matrix, &world);
    if (m_effect->drawQueued != 0) {
        LckRendererRegistry* registry = LckRendererRegistryGet();
        // With no registry or no queue the renderer is left out; it is not drawn directly instead.
        if (registry != nullptr && registry->queue != nullptr) registry->queue->AddDefault(renderer);
    } else {
        renderer->Draw(0);
    }
}

void LckLeaf::Step() {
    if (IsEnded() || IsFailed()) return;
    const float s = LeafStep();
    for (LckModule* m = m_modules; m != nullptr; m = m->Next()) {
        // OnStep runs before the module's time moves, so it still sees the time of the frame being
        // finished.
        m->OnStep();
        m->SetTime(m->Time() + ModuleStep(m));
    }
    // Tested against the time before this step. With spawnStart 2 and a step of 1, the steps
    // starting at 0 and 1 add nothing, and the one starting at 2 makes the accumulator 1.
    if (time >= m_record->spawnStart) accumulator += s;
    time += s;
    m_state &= uint16_t(~LCK_LEAF_STATE_NEW);
    // A life of zero or less never ends the leaf here. A life of 3 with steps of 1 ends it on the
    // third step, and the renderer is still stepped that time.
    if (m_life > 0.0f && time >= m_life) m_flags |= LCK_OBJECT_ENDED;
    if (slot.renderer != nullptr) slot.renderer->Step();
}
