// The model node's draw: poses, morph and material animation, node and view
// matrices, textures, state callback, option words and the library draw.
#include <GL/gl.h>

#include <cstring>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/render_attr/hy_render_stats.h"

namespace {

// The node flags whose GL switches the hook turns off during a draw; DrawModel must turn each of
// them back on afterwards.
constexpr uint32_t kModelStateFlags = LCK_NODE_NO_ALPHA_WRITE | LCK_NODE_NO_DEPTH_WRITE | LCK_NODE_NO_DEPTH_TEST;
constexpr uint32_t kModelCullMode = 17;

// What the draw reads of the current view: the fields the draw contexts
// write; the rest stays 0.
struct ModelViewState {
    int32_t depthOnly = 0;
    uint32_t maskA = 0, maskB = 0;
    uint32_t variant = 0, options = 0;
    uint32_t depthOptionA = 0, depthOptionB = 0;
    int32_t fogMode = 0;
    float extraTexParam = 0.0f;
    float offsetFactor = 0.0f, offsetUnits = 0.0f;
    int32_t cull = 0;
    const LckMatrix* viewMatrix = nullptr;
};

// Without a current view the defaults stand: not a depth pass, and a null viewMatrix that
// DrawModel replaces with the identity. A view without a camera also leaves viewMatrix null.
ModelViewState ReadModelView() {
    ModelViewState s;
    LckView* view = LckGetCurrentView();
    if (view == nullptr) return s;
    s.depthOnly = view->flag;
    s.maskB = view->shaderWords[0];
    s.variant = view->shaderWords[1];
    s.cull = int32_t(view->shaderWords[2]);
    s.options = view->shaderWords[3];
    s.fogMode = view->fogMode;
    s.offsetFactor = view->range[0];
    s.offsetUnits = view->range[1];
    if (view->GetCamera() != nullptr) s.viewMatrix = view->GetCamera()->ViewMatrix();
    return s;
}

// Carries the node's flags into ModelStateCallback, which is given only the mesh state. DrawModel
// fills it before drawing and zeroes it on the way out, so one node's flags don't reach the next.
uint32_t g_modelSavedFlags = 0;

// Runs after the library's texture state of each mesh.
int32_t ModelStateCallback(QvMeshDrawState* state) {
    // The default pass runs first so that state it sets for the material can't undo the node's
    // switches below; its answer is handed back unchanged.
    const int32_t draw = qvMaterialPassDefault(state);
    if ((g_modelSavedFlags & LCK_NODE_NO_ALPHA_WRITE) != 0) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    if ((g_modelSavedFlags & LCK_NODE_NO_DEPTH_TEST) != 0) glDisable(GL_DEPTH_TEST);
    if ((g_modelSavedFlags & LCK_NODE_NO_DEPTH_WRITE) != 0) glDepthMask(GL_FALSE);
    return draw;
}

// Passes 1 and 2 split the full set without overlap: 5 | 2 is 7, the mask for other pass values.
uint32_t ModelMeshMask(int32_t pass) { return pass == 1 ? 5u : pass == 2 ? 2u : 7u; }

}  // namespace

void LckObjectNode::Draw(int32_t pass) { DrawModel(pass); }

// poses[0] takes the current motion, poses[1] the previous one, and poses[2] the result from which
// the node matrices are built. All three buffers must exist before a pose is written, even for the
// rest pose. No view is read, so this can run outside a draw.
void LckObjectNode::PoseNodes() {
    if (model == nullptr) return;
    const int32_t nodes = model->nodeCount;
    if (nodes > 0 && poses[0] != nullptr && poses[1] != nullptr && poses[2] != nullptr) {
        if (motion == nullptr) {
            qvPoseSetRest(poses[2], model);
        } else if ((renderFlags & LCK_NODE_MOTION_BLEND) != 0 && prevMotion != nullptr) {
            qvMotionApply(poses[0], model, motion, GetChannelFrame(0));
            // Holds the previous motion on its closing frame: an end of 30 samples frame 29.
            qvMotionApply(poses[1], model, prevMotion, prevMotion->end - 1.0f);
            qvMotionBlend(poses[2], poses[0], poses[1], nodes, GetBlendWeight());
        } else {
            qvMotionApply(poses[2], model, motion, GetChannelFrame(0));
        }
    }
    if (nodes > 0 && nodeMatrices != nullptr && poses[2] != nullptr) {
        qvNodeCalcMatrices(nodeMatrices, model, poses[2], nullptr);
    }
}

// Each stage feeds the next: pose, node matrices, skin matrices, view matrices. It relies on
// DrawModel having ruled out a null model.
void LckObjectNode::PosesAndMatrices(const LckMatrix* modelview) {
    PoseNodes();
    // Channel 1 times the morph and channel 2 the material animation, so both can run at frames
    // independent of the node motion.
    if (morphMotion != nullptr && material != nullptr && materialModel != nullptr && materialWords != nullptr) {
        qvMorphMotionSample(materialWords, material, morphMotion, GetChannelFrame(1));
        qvMorphVertices(materialModel, model, material, materialWords, LCK_MODEL_ALL_CHANNELS);
    }
    if (materialMotion != nullptr && materialWork != nullptr) {
        qvMaterialAnimApply(materialWork, model, materialMotion, GetChannelFrame(2));
    }
    if (model->nodeCount > 0 && nodeMatrices != nullptr && poses[2] != nullptr && skinMatrices != nullptr) {
        qvNodeCalcBindMatrices(skinMatrices, model, nodeMatrices, nullptr);
    }
    if (viewMatrices != nullptr && skinMatrices != nullptr) {
        qvNodeMatrixMul(viewMatrices, modelview, skinMatrices, model->matrixSlotCount);
    }
}

// Puts the chosen entry into slot 0 of a work copy, so the bound list stays unchanged. With index
// 2 of 4 entries the work list holds entries 2, 1, 2, 3. Index 0 is already in place, and a
// negative or too large index falls back to the bound list.
const QvTexList* LckObjectNode::CurrentTextures() {
    const int32_t index = GetTextureIndex();
    if (index < 1 || texList == nullptr || texWork == nullptr || index >= texList->count) return texList;
    std::memcpy(qvTexListEntries(texWork), qvTexListEntries(texList), size_t(texList->count) * sizeof(QvTexListEntry));
    qvTexListEntries(texWork)[0] = qvTexListEntries(texList)[index];
    return texWork;
}

int32_t LckObjectNode::DrawModel(int32_t pass) {
    if (model == nullptr) return 0;
    const ModelViewState view = ReadModelView();
    // A model with a motion is drawn in depth-only views unless noShadowWithMotion is set;
    // forceShadow lets it through in either case. Others leave before any pose work.
    const bool shadow = (motion != nullptr && noShadowWithMotion == 0) || forceShadow != 0;
    if (view.depthOnly != 0 && !shadow) return 0;
    optionA = optionB = 0;
    uint32_t mask = ModelMeshMask(pass);

    LckMtxCopy(&drawMatrix, &matrix);
    LckMatrix modelview;
    LckMtxMul(&modelview, view.viewMatrix != nullptr ? view.viewMatrix : LckMtxIdentityConst(), &drawMatrix);
    // Cleared on each draw so that an earlier cull's results don't survive when the cull below is
    // skipped.
    if (nodeWords != nullptr) std::memset(nodeWords, 0, size_t(model->nodeCount) * 4);
    PosesAndMatrices(&modelview);
    if (motion == nullptr && view.cull != 0 && nodeWords != nullptr && viewMatrices != nullptr) {
        qvNodeCullPalette(nodeWords, viewMatrices, model, kModelCullMode);
    }
    qvTexListSetCurrent(const_cast<QvTexList*>(CurrentTextures()));

    uint32_t saved = 0;
    if ((renderFlags & kModelStateFlags) != 0) {
        saved = g_modelSavedFlags = renderFlags & kModelStateFlags;
        qvMaterialPassSetHook(ModelStateCallback);
    } else {
        qvMaterialPassSetHook(nullptr);
    }

    optionB = (morphMotion == nullptr && materialWork == nullptr && (model->flags & 0x10) != 0) ? 2u : 0u;
    optionB |= LckModelOptionB();
    optionA = LckModelOptionA();
    // One bit for each unit in use, from bit 26 for unit 0 to bit 31 for unit 5.
    for (int32_t i = 0; i < LCK_TEX_UNIT_PARAMS; ++i) {
        if (texUnitParam[i] != 0) optionB |= 0x4000000u << i;
    }
    // Tested before the variant, view and fog bits are merged, so only the bits gathered so far
    // can exclude the model. No mesh has been drawn yet, so just the hook and its flags need
    // resetting, not the GL switches.
    const uint32_t excluded = (optionA & view.maskA) | (optionB & view.maskB);
    if (excluded != 0) {
        qvMaterialPassSetHook(nullptr);
        g_modelSavedFlags = 0;
        return int32_t(excluded);
    }
    for (int32_t i = 0; i < uniformCount; ++i) {
        if (uniforms[i].set != 0) qvShaderSetUserUniform(i, uniforms[i].value);
    }
    // Both variants are cut to seven bits and land in bits 2 to 8: a value of 3 adds 0xC. Node and
    // view bits are ORed together.
    optionB |= (shaderVariant & 0x7F) << 2;
    optionB |= (view.variant & 0x7F) << 2;
    optionA |= view.options & 0x60;

    const bool depthPass = view.depthOnly != 0;
    if (depthPass) {
        optionA |= view.depthOptionA | 0x40;
        optionB |= view.depthOptionB;
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(view.offsetFactor, view.offsetUnits);
    } else if ((renderFlags & LCK_NODE_NO_DEPTH_WRITE) == 0 && noFog == 0) {
        if (view.fogMode == 1) optionA |= 0x20000000;
        if (view.fogMode == 2) optionA |= 0x40000000;
    }
    if (view.extraTexParam != 0.0f) optionA |= 0x4000000;
    if (texOffsetSet != 0) {
        optionA |= 0x10000000;
        for (int32_t i = 0; i < LCK_TEX_LAYERS; ++i) {
            qvTexSetUnitOffsetOverride(i, 1, texOffset[i][0], texOffset[i][1]);
        }
    } else {
        // Drops the bit even if the global options supplied it, since this node has no offsets to
        // go with it.
        optionA &= ~0x10000000u;
    }
    if ((renderFlags & LCK_NODE_COLOUR_SET) != 0) {
        optionA |= 0x100000 | 0x800000;
        qvMatSetAmbientOverride(1, colour[0], colour[1], colour[2]);
        qvMatSetDiffuseOverride(1, colour[0], colour[1], colour[2]);
        qvMatSetAlphaOverride(1, colour[3]);
    }
    if ((renderFlags & LCK_NODE_BOTH_PARTS) != 0) optionA |= 0x2000000;

    mask |= 0x300;
    int32_t result = 0;
    // Instances share one pose: skinMatrices are computed once, and each instance adds its own
    // placement from instanceBase under the view. drawMatrix has no part in this path.
    if (instanceMatrices != nullptr) {
        const LckMatrix* viewMatrix = view.viewMatrix != nullptr ? view.viewMatrix : LckMtxIdentityConst();
        for (int32_t i = 0; i < instanceCount; ++i) {
            LckMatrix placed;
            LckMtxMul(&placed, viewMatrix, &instanceBase[i]);
            if (skinMatrices != nullptr) qvNodeMatrixMul(instanceMatrices[i], &placed, skinMatrices, model->matrixSlotCount);
            std::memset(instanceVisibility[i], 0, size_t(model->nodeCount > 0 ? model->nodeCount : 1) * 4);
        }
        qvModelDrawMulti(model, instanceMatrices, instanceVisibility, mask, optionA, optionB, instanceCount);
        result = 1;
    } else {
        // The morphed object wins when both motions are bound. Each copy is chosen only if its
        // motion and its buffer exist, otherwise the model itself is drawn.
        const QvObject* drawn = morphMotion != nullptr && materialModel != nullptr ? materialModel
                                : materialMotion != nullptr && materialWork != nullptr ? materialWork
                                                                                      : model;
        qvModelDraw(drawn, viewMatrices, nodeWords, mask, optionA, optionB);
        QvDrawStats drawnStats;
        qvDrawStatsClear(&drawnStats);
        qvModelGetStats(nullptr, &drawnStats, drawn, nodeWords, mask);
        HyStatsAdd(&drawnStats);
    }

    if (depthPass) glDisable(GL_POLYGON_OFFSET_FILL);
    void* user = nullptr;
    // Called before the restore below, so the callback still runs under the state the hook left.
    if (LckModelPostDraw callback = LckModelGetPostDrawCallback(&user)) callback(this, user);
    // Turns the switches back on without having read their earlier values. The answer becomes the
    // saved flags even after an instanced draw, which would otherwise give 1.
    if (saved != 0) {
        qvMaterialPassSetHook(nullptr);
        if ((saved & LCK_NODE_NO_ALPHA_WRITE) != 0) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if ((saved & LCK_NODE_NO_DEPTH_TEST) != 0) glEnable(GL_DEPTH_TEST);
        if ((saved & LCK_NODE_NO_DEPTH_WRITE) != 0) glDepthMask(GL_TRUE);
        g_modelSavedFlags = 0;
        result = int32_t(saved);
    }
    LckSetDebugDraw();
    return result;
}
