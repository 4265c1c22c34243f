/*
 * Gathers what a model is drawn with, namely motion, textures, material, instances and uniforms,
 * and answers questions about its nodes and its distance from the camera. SetResource sends each
 * resource to a bind function by its tag. Binding mostly borrows the resource's pointers, while
 * work buffers made here belong to the node and go back in the destructor. The model should be
 * bound first: a material is ignored without it, instances are refused, and material animation
 * cannot be built.
 */
#include "effects/runtime/model_node/lck_object_node.h"

#include <cmath>
#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "effects/runtime/resource/lck_node_names.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "framework/core/object.h"
#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/view/qv_tex_list.h"

namespace {

constexpr uint32_t kNodeHeapTag = PlMakeTag("SBOB");

// The zero fill matters to FreeInstances, which may meet pointer arrays that were only partly
// filled.
void* NodeAlloc(uint32_t bytes) {
    void* p = LckHeapAlloc(bytes, kNodeHeapTag);
    if (p != nullptr) std::memset(p, 0, bytes);
    return p;
}

void NodeFree(void* p) {
    if (p != nullptr) LckHeapFree(p, kNodeHeapTag);
}

// The upper bound is inclusive because layer 0 means all layers and layer n means array index n -
// 1.
bool TexLayerOk(int32_t layer) { return layer >= 0 && layer <= LCK_TEX_LAYERS; }

}  // namespace

LckObjectNode::LckObjectNode() {
    m_tag = PlMakeTag("SBOB");
    renderClass = LCK_CLASS_BOTH_PARTS;
    LckMtxIdentity(&drawMatrix);
    uniformCount = kQvUserUniforms;
    uniforms = static_cast<LckUserUniform*>(NodeAlloc(uint32_t(uniformCount) * sizeof(LckUserUniform)));
    // A count of zero makes SetUniformFrom turn down every index, so the null array is never
    // written.
    if (uniforms == nullptr) uniformCount = 0;
}

// Graphics objects are released before the memory that describes them is freed. The material copy
// and its words are freed only under their ownership flags, because BindModel may have taken those
// pointers from the resource.
LckObjectNode::~LckObjectNode() {
    NodeFree(texWork);
    if (materialWork != nullptr) qvModelReleaseGL(materialWork);
    NodeFree(materialWork);
    if (ownsMaterialCopy != 0 && materialModel != nullptr) {
        qvModelReleaseGL(materialModel);
        NodeFree(materialModel);
    }
    if (ownsMaterialWords != 0) NodeFree(materialWords);
    FreeInstances();
    NodeFree(uniforms);
}

// Also serves the failure path of AllocInstances, where the count is still 0 and only the outer
// arrays go. Clearing the pointers lets instances be allocated again.
void LckObjectNode::FreeInstances() {
    for (int32_t i = 0; i < instanceCount; ++i) {
        if (instanceMatrices != nullptr) NodeFree(instanceMatrices[i]);
        if (instanceVisibility != nullptr) NodeFree(instanceVisibility[i]);
    }
    NodeFree(instanceMatrices);
    NodeFree(instanceVisibility);
    instanceMatrices = nullptr;
    instanceVisibility = nullptr;
    instanceCount = 0;
}

// The resource must not be null and must outlive its use here, since its pointers are taken over
// without copying. The statistics are cleared first, so a resource without a model does not keep
// the previous model's figures.
void LckObjectNode::BindModel(LckModelResource* resource) {
    modelResource = resource;
    model = resource->model;
    material = resource->material;
    nodeNames = resource->nodeNames;
    for (int i = 0; i < 3; ++i) poses[i] = resource->poses[i];
    nodeMatrices = resource->nodeMatrices;
    skinMatrices = resource->matrices[0];
    viewMatrices = resource->matrices[1];
    spareMatrices = resource->matrices[2];
    nodeWords = resource->nodeWords;
    materialModel = resource->materialModel;
    materialWords = resource->materialWords;
    qvDrawStatsClear(&stats);
    if (model != nullptr) qvModelGetStats(&stats, nullptr, model, nullptr, 7);
}

// Kind 1 sets the morph motion, kind 2 the material motion, and any other kind the main motion,
// which also remembers its predecessor. Binding A with end 30 first gives A at frame 30 as the
// previous motion; binding B while channel 0 stands at 12 then gives A at 12. Binding the current
// main motion again changes nothing.
void LckObjectNode::BindMotion(const QvMotion* bound, int32_t kind) {
    motionKind = kind;
    if (kind == 1) {
        morphMotion = bound;
    } else if (kind == 2) {
        materialMotion = bound;
    } else if (bound != motion) {
        if (prevMotion != nullptr) {
            prevMotion = motion;
            // Read while motion is still the old one, so the frame belongs to the motion being
            // replaced.
            prevFrame = GetChannelFrame(0);
        } else {
            prevMotion = bound;
            prevFrame = bound != nullptr ? bound->end : 0.0f;
        }
        motion = bound;
    }
    if (materialWork == nullptr && motionKind == 2 && model != nullptr && materialMotion != nullptr) {
        const uint32_t size = qvMaterialAnimSize(model, materialMotion);
        materialWork = size != 0 ? static_cast<QvObject*>(LckHeapAlloc(size, kNodeHeapTag)) : nullptr;
        if (materialWork != nullptr && qvMaterialAnimBuild(materialWork, model, materialMotion) == 0) {
            NodeFree(materialWork);
            materialWork = nullptr;
        }
        // materialWork is null here when the size was 0, or when allocation or building failed;
        // the call accepts that and answers -1.
        LckModelPrepareVariants(materialWork);
        LckCompileStdShader();
    }
}

void LckObjectNode::BindTextures(QvTexList* list) {
    // Binding the same list again keeps the work list already made for it. A different list needs
    // a new one, because its size follows the list's count.
    if (list == texList) return;
    texList = list;
    NodeFree(texWork);
    texWork = nullptr;
    if (list == nullptr) return;
    void* block = LckHeapAlloc(uint32_t(qvTexListSize(list->count)), kNodeHeapTag);
    if (block != nullptr) qvTexListInit(&texWork, list->count, block);
}

// Takes a material only while the node has none, whether from an earlier call or from the model
// resource. On success the resource's model is switched to the file model as well, so nodes bound
// to it later get that one.
void LckObjectNode::BindMaterial(QvMorphTargetSet* set, const void* begin, const void* end) {
    if (material != nullptr || modelResource == nullptr || set == nullptr) return;
    LckModelResource* r = modelResource;
    QvObject* fileModel = r->fileModel != nullptr ? r->fileModel : r->model;
    if (fileModel == nullptr) return;
    const QvDataSpan span{begin, end};
    // Checked before anything is changed, so a set that does not fit leaves both node and resource
    // as they were.
    if (qvMorphTargetSetCheck(set, fileModel, span, "LckObjectNode") == 0) return;
    if (r->model != nullptr && r->model != fileModel && r->borrowed == 0) {
        qvModelReleaseGL(r->model);
        LckHeapFree(r->model, PlMakeTag("QXOB"));
    }
    r->model = fileModel;
    model = fileModel;
    LckModelPrepareVariants(model);
    material = set;
    const uint32_t size = qvModelCopyInstanceSize(model, set, LCK_MODEL_ALL_CHANNELS, span);
    materialModel = size != 0 ? static_cast<QvObject*>(LckHeapAlloc(size, kNodeHeapTag)) : nullptr;
    // A set with a count of 0 still gets one word, and the words start at zero.
    materialWords = static_cast<float*>(NodeAlloc(uint32_t(set->count > 0 ? set->count : 1) * 4));
    ownsMaterialCopy = ownsMaterialWords = 1;
    if (materialModel != nullptr && qvModelCopyInstance(materialModel, model, set, LCK_MODEL_ALL_CHANNELS, span) == 0) {
        NodeFree(materialModel);
        materialModel = nullptr;
    }
    LckModelPrepareVariants(materialModel);
    LckCompileStdShader();
}

// The tag alone decides the cast, so it must match the object's real type. The answer 1 means the
// tag was recognised, not that binding succeeded: a refused material also gives 1.
int32_t LckObjectNode::SetResource(LckElement* resource) {
    if (resource == nullptr) return 0;
    const uint32_t tag = resource->GetTag();
    if (tag == PlMakeTag("QXOB")) {
        BindModel(static_cast<LckModelResource*>(resource));
    } else if (tag == PlMakeTag("QXMO")) {
        auto* m = static_cast<LckMotionResource*>(resource);
        BindMotion(m->motion, m->kind);
    } else if (tag == PlMakeTag("TEX ")) {
        BindTextures(static_cast<LckTextureResource*>(resource)->texList);
    } else if (tag == PlMakeTag("QXMT")) {
        auto* m = static_cast<LckMaterialResource*>(resource);
        BindMaterial(m->material, m->materialData.begin, m->materialData.end);
    } else {
        return 0;
    }
    return 1;
}

float LckObjectNode::GetCameraDistance(const LckCamera* camera) const {
    if (camera == nullptr) return 0.0f;
    LckVec3 eye;
    camera->GetEye(&eye);
    const float dx = matrix.m[12] - eye.x, dy = matrix.m[13] - eye.y, dz = matrix.m[14] - eye.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Puts the centre of the model's bounding sphere through the node's matrix and then works out only
// the z row of the view transform. The view looks down negative z, so a z of -5 gives depth 5, and
// a centre behind the camera at z 3 gives 0. The radius is not taken into account.
float LckObjectNode::GetViewDepth(const LckCamera* camera) const {
    if (camera == nullptr || model == nullptr) return 0.0f;
    const float* c = model->sphere;
    const float* n = matrix.m;
    const float world[3] = {n[0] * c[0] + n[4] * c[1] + n[8] * c[2] + n[12],
                            n[1] * c[0] + n[5] * c[1] + n[9] * c[2] + n[13],
                            n[2] * c[0] + n[6] * c[1] + n[10] * c[2] + n[14]};
    LckMatrix view;
    const_cast<LckCamera*>(camera)->GetViewMatrix(&view);
    const float* v = view.m;
    const float z = v[2] * world[0] + v[6] * world[1] + v[10] * world[2] + v[14];
    return z < 0.0f ? -z : 0.0f;
}

// Samples the main motion at channel 0's current frame, or uses the model's own pose when no
// motion is bound. The object's own matrix is not applied; callers who want the node placed pass a
// base to GetNodeMatrixMul. On failure out is not written.
int32_t LckObjectNode::GetNodeMatrix(LckMatrix* out, int32_t node) {
    if (out == nullptr || model == nullptr || node < 0 || node >= model->nodeCount) return 0;
    if (motion != nullptr) qvNodeCalcWorld(out, model, node, motion, GetChannelFrame(0), nullptr);
    else qvNodeCalcWorldEx(out, model, node, nullptr);
    return 1;
}

int32_t LckObjectNode::GetNodeMatrixMul(LckMatrix* out, const LckMatrix* base, int32_t node) {
    LckMatrix m;
    if (GetNodeMatrix(&m, node) == 0) return 0;
    // The node matrix acts first and base second.
    LckMtxMul(out, base, &m);
    return 1;
}

int32_t LckObjectNode::GetNamedNodeMatrix(LckMatrix* out, const char* name) {
    if (nodeNames == nullptr) return 0;
    return GetNodeMatrix(out, LckNodeNamesFind(nodeNames, name));
}

// Falls back to node 0 when there are no names or the search gives a negative index, whereas
// GetNamedNodeMatrix answers 0 in those cases.
int32_t LckObjectNode::GetNamedNodeMatrixMul(LckMatrix* out, const LckMatrix* base, const char* name) {
    int32_t node = nodeNames != nullptr ? LckNodeNamesFind(nodeNames, name) : 0;
    if (node < 0) node = 0;
    return GetNodeMatrixMul(out, base, node);
}

// Gives only the node's pose translation; rotation and scale stay identity. The frame comes from
// the caller, not from the channel. The answer is 1 even for a bad node, which leaves a plain
// identity in out.
int32_t LckObjectNode::GetNodePositionMatrix(LckMatrix* out, int32_t node, int32_t frame) {
    if (out == nullptr) return 1;
    LckMtxIdentity(out);
    if (model == nullptr || node < 0 || node >= model->nodeCount) return 1;
    QvPose pose;
    if (motion != nullptr) qvMotionSampleNodePose(&pose, model, node, motion, float(frame));
    else qvPoseSetRestNode(&pose, model, node);
    out->m[12] = pose.translation.x;
    out->m[13] = pose.translation.y;
    out->m[14] = pose.translation.z;
    return 1;
}

void LckObjectNode::SetTexOffset(int32_t layer, float s, float t) {
    if (!TexLayerOk(layer)) return;
    for (int32_t i = 0; i < LCK_TEX_LAYERS; ++i) {
        // Layer 2 writes only index 1, while layer 0 writes them all.
        if (layer != 0 && i != layer - 1) continue;
        texOffset[i][0] = s;
        texOffset[i][1] = t;
    }
    texOffsetSet = 1;
}

// Answers whether offsets had been set since the last reset. The clear is skipped when they had
// not, which works because both functions that write offsets raise the flag.
int32_t LckObjectNode::ResetTexOffsets() {
    const int32_t was = texOffsetSet;
    if (was != 0) {
        std::memset(texOffset, 0, sizeof texOffset);
        texOffsetSet = 0;
    }
    return was;
}

// Adds to what is already there, so repeated calls pile up until ResetTexOffsets is called.
void LckObjectNode::AddTexOffset(int32_t layer, float ds, float dt) {
    if (!TexLayerOk(layer)) return;
    for (int32_t i = 0; i < LCK_TEX_LAYERS; ++i) {
        if (layer != 0 && i != layer - 1) continue;
        texOffset[i][0] += ds;
        texOffset[i][1] += dt;
    }
    texOffsetSet = 1;
}

// Refuses a second allocation until FreeInstances has run. The matrices array is kept by pointer,
// so the caller has to keep it alive as long as the instances are used.
int32_t LckObjectNode::AllocInstances(int32_t count, const LckMatrix* matrices) {
    if (instanceMatrices != nullptr || model == nullptr || count < 1 || matrices == nullptr) return 0;
    instanceMatrices = static_cast<LckMatrix**>(NodeAlloc(uint32_t(count) * sizeof(LckMatrix*)));
    instanceVisibility = static_cast<uint32_t**>(NodeAlloc(uint32_t(count) * sizeof(uint32_t*)));
    if (instanceMatrices == nullptr || instanceVisibility == nullptr) {
        FreeInstances();
        return 0;
    }
    // Set only once both outer arrays exist, so that the failure path above does not loop over
    // missing entries.
    instanceCount = count;
    instanceBase = matrices;
    // At least one matrix and one word are asked for per instance: a model with 3 slots and 0
    // nodes gets 3 matrices and 1 word.
    const int32_t slots = model->matrixSlotCount > 0 ? model->matrixSlotCount : 1;
    const int32_t nodes = model->nodeCount > 0 ? model->nodeCount : 1;
    for (int32_t i = 0; i < count; ++i) {
        instanceMatrices[i] = static_cast<LckMatrix*>(NodeAlloc(uint32_t(slots) * sizeof(LckMatrix)));
        instanceVisibility[i] = static_cast<uint32_t*>(NodeAlloc(uint32_t(nodes) * 4));
    }
    return 1;
}

void LckObjectNode::SetUniform(int32_t i, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    SetUniformFrom(i, v);
}

void LckObjectNode::SetUniformFrom(int32_t i, const float value[4]) {
    if (i < 0 || i >= uniformCount || value == nullptr) return;
    uniforms[i].set = 1;
    std::memcpy(uniforms[i].value, value, sizeof uniforms[i].value);
}

void LckObjectNode::SetTexUnitParam(int32_t unit, int32_t value) {
    if (unit >= 0 && unit < LCK_TEX_UNIT_PARAMS) texUnitParam[unit] = value;
}

void LckObjectNode::SetShaderVariant(uint32_t value) { shaderVariant = value; }

int32_t LckCachedObjectNode::GetNodeMatrix(LckMatrix* out, int32_t node) {
    // Nodes above the limit are refused even when there is no cache. Below it a cached matrix is
    // copied as it stands, without sampling the motion or checking the model's node count, so the
    // cache must cover every index asked for. A negative node or null out goes to the base
    // version, which answers 0.
    if (node > LCK_CACHED_NODE_LIMIT) return 0;
    if (matrixCache != nullptr && node >= 0 && out != nullptr) {
        LckMtxCopy(out, &matrixCache[node]);
        return 1;
    }
    return LckObjectNode::GetNodeMatrix(out, node);
}
