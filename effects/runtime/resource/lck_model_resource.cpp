/*
 * Turns a model chunk into a drawable resource with its work arrays. Read takes the model from a
 * file, checks it together with its optional material and node names, and then either keeps the
 * file's model with a separate material copy or makes a working copy. ReadFrom wraps a model owned
 * by someone else. Both end in AllocateWork, which sets the read flag that makes later calls to
 * either answer 0. The destructor tells from fileModel and borrowed whether the model is the
 * resource's own.
 */
#include "effects/runtime/resource/lck_model_resource.h"

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/table/lck_named_table.h"
#include "effects/base/util/lck_output.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/reader/lck_chunk_walk.h"
#include "effects/runtime/resource/lck_node_names.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "framework/core/object.h"
#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"
#include "graphics/objects/shader/hy_std_shader.h"

namespace {

constexpr uint32_t kModelHeapTag = PlMakeTag("QXOB");

template <class T>
T* ModelArray(int64_t count, uint32_t each) {
    // Gives zeroed memory, or null both for an empty count and when the heap has no room.
    if (count <= 0) return nullptr;
    void* p = LckHeapAlloc(uint32_t(count) * each, kModelHeapTag);
    if (p != nullptr) std::memset(p, 0, uint32_t(count) * each);
    return static_cast<T*>(p);
}

void ModelFree(void* p) {
    if (p != nullptr) LckHeapFree(p, kModelHeapTag);
}

}  // namespace

// Does nothing while shader builds are deferred, or when the named shader data or its work buffer
// is not there.
void LckCompileStdShader() {
    if (HyGetShaderBuildDeferred() != nullptr) return;
    const auto* data = static_cast<const HyStdShaderData*>(LckFindNamed("STD_SHADER_DATA_BUFF"));
    if (data == nullptr || data->workBuffer == nullptr) return;
    qvShaderBuildPending(data->workBuffer, data->vertex, size_t(data->vertexLength), data->fragment,
                         size_t(data->fragmentLength));
}

LckModelResource::LckModelResource() = default;

LckModelResource::~LckModelResource() {
    // The model is freed only when it is the working copy from Read; a model in the file or a
    // borrowed one belongs elsewhere. GL objects are released first, while the memory describing
    // them still exists.
    if (model != nullptr && model != fileModel && borrowed == 0) {
        qvModelReleaseGL(model);
        ModelFree(model);
    }
    for (QvPose* p : poses) ModelFree(p);
    for (QvMatrix* m : matrices) ModelFree(m);
    ModelFree(nodeMatrices);
    ModelFree(nodeWords);
    if (materialModel != nullptr) qvModelReleaseGL(materialModel);
    ModelFree(materialModel);
    ModelFree(materialWords);
}

uint32_t LckModelResource::GetTypeId() const { return LckTypeKey("QXIF"); }

// False means only that no copy size could be worked out. True does not promise a copy:
// materialModel is null when memory ran out or the copy failed, so callers that need it must test
// the pointer too.
bool LckModelResource::BuildMaterialCopy(QvDataSpan materialData) {
    const uint32_t size = qvModelCopyInstanceSize(model, material, LCK_MODEL_ALL_CHANNELS, materialData);
    if (size == 0) return false;
    materialModel = static_cast<QvObject*>(LckHeapAlloc(size, 16, kModelHeapTag));
    materialWords = ModelArray<float>(material->count, sizeof(float));
    if (materialModel == nullptr) return true;  // nothing to morph into: the draw skips it
    if (qvModelCopyInstance(materialModel, model, material, LCK_MODEL_ALL_CHANNELS, materialData) == 0) {
        ModelFree(materialModel);
        materialModel = nullptr;
    }
    return true;
}

// Needs model to be set, as the sizes come from it: with nodeCount 3 there are three words, three
// matrices and three poses in each pose array. An array that cannot be had stays null and does not
// fail the read.
bool LckModelResource::AllocateWork() {
    for (QvMatrix*& m : matrices) m = ModelArray<QvMatrix>(model->matrixSlotCount, sizeof(QvMatrix));
    if (model->nodeCount > 0) {
        nodeWords = ModelArray<uint32_t>(model->nodeCount, sizeof(uint32_t));
        for (QvPose*& p : poses) p = ModelArray<QvPose>(model->nodeCount, sizeof(QvPose));
        nodeMatrices = ModelArray<QvMatrix>(model->nodeCount, sizeof(QvMatrix));
    }
    // Set only here, at the end, so a Read that failed earlier may be tried again.
    m_flags |= LCK_RESOURCE_READ;
    m_tag = PlMakeTag("QXOB");
    return true;
}

int32_t LckModelResource::Read(const void* record) {
    if ((m_flags & LCK_RESOURCE_READ) != 0) return 0;
    uint32_t bytes = 0;
    uint8_t* file = LckResourceRecordData(static_cast<const LckResourceRecord*>(record), &bytes);
    if (file == nullptr || (reinterpret_cast<uintptr_t>(file) & 3) != 0) {
        LckWarn("[Lck][Err]model resource: data outside its chunk.\n");
        return 0;
    }
    void* object = nullptr;
    void* textures = nullptr;
    if (LckChunkFindModel(&object, &textures, file, bytes) == 0 || object == nullptr ||
        qvModelCheck(static_cast<QvObject*>(object), file, file + bytes, "LckModelResource") == 0) {
        LckWarn("[Lck][Err]model resource: no model.\n");
        return 0;
    }
    void* mat = nullptr;
    void* names = nullptr;
    LckChunkFindMaterialNoReloc(&mat, file, bytes);
    LckChunkFindNodeNamesNoReloc(&names, file, bytes);
    // Set before the checks below because they compare the material and the node names with this
    // model.
    fileModel = static_cast<QvObject*>(object);
    texList = static_cast<QvTexList*>(textures);
    const QvDataSpan span{file, file + bytes};
    if (mat != nullptr &&
        qvMorphTargetSetCheck(static_cast<QvMorphTargetSet*>(mat), fileModel, span, "LckModelResource") == 0) {
        LckWarn("[Lck][Err]model resource: material does not fit.\n");
        return 0;
    }
    if (names != nullptr && LckNodeNamesCheck(static_cast<LckNodeNames*>(names), file,
                                              file + bytes, fileModel->nodeCount) == 0) {
        LckWarn("[Lck][Err]model resource: bad node names.\n");
        return 0;
    }
    // Stored only after both checks have passed, so a rejected material or name table is not left
    // in the members.
    material = static_cast<QvMorphTargetSet*>(mat);
    nodeNames = static_cast<LckNodeNames*>(names);
    // With a material, the file's model is used as it is and the morphed result goes into
    // materialModel. Without one, the resource draws from its own working copy.
    if (material != nullptr) {
        model = fileModel;
        qvShaderRegisterModel(model, LCK_MODEL_OPTION_A_DEFAULT, 0);
        BuildMaterialCopy(span);
        LckModelPrepareVariants(materialModel);
    } else {
        const uint32_t size = qvModelWorkSize(fileModel);
        model = static_cast<QvObject*>(LckHeapAlloc(size, 16, kModelHeapTag));
        if (model == nullptr || qvModelCopy(model, fileModel) == 0) {
            LckWarn("[Lck][Err]model resource: no room for the working copy.\n");
            // ModelFree accepts the null of a failed allocation. The pointer is then cleared so
            // that the destructor does not free the block a second time.
            ModelFree(model);
            model = nullptr;
            return 0;
        }
        LckModelPrepareVariants(model);
    }
    LckCompileStdShader();
    return AllocateWork() ? 1 : 0;
}

int32_t LckModelResource::ReadFrom(QvObject* objectModel, QvMorphTargetSet* objectMaterial,
                                   QvTexList* objectTexList, QvDataSpan materialData) {
    if ((m_flags & LCK_RESOURCE_READ) != 0 || objectModel == nullptr) return 0;
    // Marks the model as the caller's: the destructor leaves it alone, and it must outlive this
    // resource. The material copy and the work arrays are still owned here.
    borrowed = 1;
    model = objectModel;
    material = objectMaterial;
    texList = objectTexList;
    // Registers the copy, not the caller's model, and only when a copy was really made.
    if (material != nullptr && BuildMaterialCopy(materialData) && materialModel != nullptr) {
        qvShaderRegisterModel(materialModel, 0, 0);
    }
    return AllocateWork() ? 1 : 0;
}
