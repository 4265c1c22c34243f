/*
 * Turns a data bank item into a resource object the effect runtime can use, and takes such objects
 * apart again. AvpMakeBankResource picks a maker by class; the maker fetches the item, checks its
 * C++ type and wraps or reads the bank's object. The bank must be ready by then, which
 * AvpLoadBankNow sees to by running the job queue on the spot. The results point at memory the
 * bank owns, so they have to be deleted through AvpDeleteBankResource, while the bank's reference
 * outlives them. Making and deleting both set the runtime heap current first.
 */
#include "engine/effect_scene/avp_bank_resources.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/virtual_resource_table.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/debug.h"
#include "graphics/objects/camera/hy_camera_motion.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Reported for each index within the list, whatever the real texture measures; indices outside it
// report 0.
constexpr int32_t kSceneTextureSize = 64;

// A texture list of a bank, every texture taken as 64 x 64.
class SceneTextureResource : public LckTextureResource {
public:
    explicit SceneTextureResource(QvTexList* list) {
        texList = list;
        m_tag = PlMakeTag("TEX ");
    }
    // The list stays the bank's.
    ~SceneTextureResource() override { texList = nullptr; }
    int32_t GetWidth(int32_t index) const override { return InList(index) ? kSceneTextureSize : 0; }
    int32_t GetHeight(int32_t index) const override { return InList(index) ? kSceneTextureSize : 0; }

private:
    bool InList(int32_t index) const { return texList != nullptr && index >= 0 && index < texList->count; }
};

// Holds a motion the bank owns. The cast drops const only because the base class keeps a plain
// pointer.
class SceneMotionResource : public LckMotionResource {
public:
    explicit SceneMotionResource(const QvMotion* bankMotion) : LckMotionResource(0) {
        motion = const_cast<QvMotion*>(bankMotion);
        m_tag = PlMakeTag("QXMO");
    }
};

// Null when the item is missing or of another class, as dynamic_cast passes null through. The
// makers therefore need just one null test for both cases.
template <typename T>
T* BankObject(int32_t bank, int32_t item) {
    return dynamic_cast<T*>(DataBank_GetItem(bank, item));
}

LckElement* MakeModel(int32_t bank, int32_t item) {
    const HyModel* model = BankObject<HyModel>(bank, item);
    if (model == nullptr || model->GetModelObject() == nullptr) return nullptr;
    auto* resource = new LckModelResource;
    // A failed read may already have set some of the borrowed pointers, so the half-made resource
    // goes through AvpDeleteBankResource and not through a plain delete.
    if (resource != nullptr && resource->ReadFrom(model->GetModelObject(), nullptr, nullptr, {}) == 0) {
        AvpDeleteBankResource(resource);
        return nullptr;
    }
    return resource;
}

LckElement* MakeTexture(int32_t bank, int32_t item) {
    HyTexture* list = BankObject<HyTexture>(bank, item);
    if (list == nullptr || list->GetTable() == nullptr) {
        PlWarningPrintf("!\n!\n[CAvpDiamante::SolveVirtualResource] No Texture (bank:%d)(data:%d)(resourceID:%d)!\n!\n!",
                        bank, item, VIRTUAL_CLASS_TEX_LIST);
        return nullptr;
    }
    // The upload happens here, on first use by a scene; a list that is already complete skips both
    // calls.
    if (!list->IsComplete()) {
        HyTexSysFlush();
        list->Upload();
    }
    return new SceneTextureResource(list->GetTable());
}

LckElement* MakeCamera(int32_t bank, int32_t item) {
    const HyCameraMotion* camera = BankObject<HyCameraMotion>(bank, item);
    if (camera == nullptr || camera->GetPair() == nullptr) return nullptr;
    auto* resource = new LckCameraResource;
    if (resource != nullptr &&
        resource->SetFromRecord(static_cast<QvMotion*>(camera->GetPair()->motion), camera->GetData()) == 0) {
        AvpDeleteBankResource(resource);
        return nullptr;
    }
    return resource;
}

}  // namespace

bool AvpLoadBankNow(int32_t bank, const char* label) {
    if (!DataBank_IsReady(bank)) {
        DataBank_RequestLoad(label, bank);
        CJobQue::DoAllJobs();
    }
    // Readiness is asked again because a load that has run may still have failed.
    return DataBank_IsReady(bank);
}

uint32_t AvpClassTag(int32_t cls) {
    switch (cls) {
        case VIRTUAL_CLASS_TEX_LIST: return PlMakeTag("QKTL");
        case VIRTUAL_CLASS_MOTION: return PlMakeTag("QKMO");
        case VIRTUAL_CLASS_CAMERA: return PlMakeTag("QKCA");
        // Scenes also fill their empty slots with this tag, so "QKOB" alone does not show that a
        // model is present.
        default: return PlMakeTag("QKOB");
    }
}

LckElement* AvpMakeBankResource(int32_t cls, int32_t bank, int32_t item) {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    switch (cls) {
        case VIRTUAL_CLASS_MODEL: return MakeModel(bank, item);
        case VIRTUAL_CLASS_TEX_LIST: return MakeTexture(bank, item);
        // Unlike the other classes, a missing motion still yields an object, so the scene counts
        // the id as resolved.
        case VIRTUAL_CLASS_MOTION: {
            const HyMotion* motion = BankObject<HyMotion>(bank, item);
            return new SceneMotionResource(motion != nullptr ? motion->GetMotion() : nullptr);
        }
        case VIRTUAL_CLASS_CAMERA: return MakeCamera(bank, item);
        default: return nullptr;
    }
}

void AvpDeleteBankResource(LckElement* resource) {
    if (resource == nullptr) return;
    // The borrowed pointers are nulled before the delete, so that the resource's destructor finds
    // nothing of the bank's to free. A new resource class that borrows from a bank needs its own
    // branch here.
    if (auto* model = dynamic_cast<LckModelResource*>(resource)) {
        model->model = nullptr;
        model->texList = nullptr;
        model->material = nullptr;
    } else if (auto* texture = dynamic_cast<LckTextureResource*>(resource)) {
        texture->texList = nullptr;
    } else if (auto* motion = dynamic_cast<LckMotionResource*>(resource)) {
        motion->motion = nullptr;
    } else if (auto* camera = dynamic_cast<LckCameraResource*>(resource)) {
        camera->motion = nullptr;
    }
    LckHeapSetCurrent(LckRuntimeHeapGet());
    delete resource;
}
