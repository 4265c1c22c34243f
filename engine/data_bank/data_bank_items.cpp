// Building bank items from their chunks by tag, the texture lists of the
// second pass, and releasing items.
#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank_internal.h"
#include "engine/shader_flag_tbl_placeholder.h"
#include "framework/chunk/chunk.h"
#include "framework/memory/heap.h"
#include "graphics/objects/camera/hy_camera_motion.h"
#include "graphics/objects/light/hy_light_motion.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Tags of kinds 1 to 24, in kind order.
constexpr uint32_t kKindTags[] = {
    PlChunkTag("HMDL"), PlChunkTag("HMOT"), PlChunkTag("HMAT"), PlChunkTag("HTEX"),
    PlChunkTag("HTSF"), PlChunkTag("HCCL"), PlChunkTag("HBCL"), PlChunkTag("HCAM"),
    PlChunkTag("HLIT"), PlChunkTag("LBDA"), PlChunkTag("LBRS"), PlChunkTag("HCSA"),
    PlChunkTag("HCSC"), PlChunkTag("HNFN"), PlChunkTag("HMMT"), PlChunkTag("HMRT"),
    PlChunkTag("BTTH"), PlChunkTag("HSND"), PlChunkTag("HDDM"), PlChunkTag("CCDB"),
    PlChunkTag("MCDB"), PlChunkTag("LSCB"), PlChunkTag("CSDB"), PlChunkTag("SKDB"),
};
// A kind is its tag's position plus one, so the table must be as long as the last kind number.
// This catches a missing or extra tag, but not two tags in swapped order.
static_assert(sizeof kKindTags / sizeof kKindTags[0] == DATABANK_KIND_SKDB);

HyResource* BuildModel(const DataBankMgr* m, const void* payload, uint32_t size) {
    const int32_t* table = m->record->shaderTable;
    // The shader set is global state, switched only around the constructor of the model. A null
    // table leaves the current set in place.
    if (table != nullptr) HySetShaderSet(table);
    HyResource* model = new HyModel(payload, size, m->modelFlag);
    // Without this, models of other banks built later would pick up this bank's table.
    if (table != nullptr) HySetShaderSet(Shader_GetEngineSet());
    return model;
}

}  // namespace

uint32_t DataBankKindOfTag(uint32_t tag) {
    for (uint32_t k = 0; k < DATABANK_KIND_SKDB; ++k) {
        // Positions count from 0 and kinds from 1, which keeps 0 free for an unknown tag: "HMDL"
        // at 0 gives 1, "BTTH" at 16 gives 17.
        if (kKindTags[k] == tag) return k + 1;
    }
    return DATABANK_KIND_NONE;
}

void DataBank_BuildItem(DataBankMgr* m, const uint8_t* chunk, DataBankItem* item) {
    // The sizes are taken from the header without a check here, so the chunk must have passed
    // DataBankChunkAt first.
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    const uint8_t* payload = chunk + h.headerSize;
    const uint32_t size = h.dataSize;
    const uint32_t kind = DataBankKindOfTag(PlChunkGetTag(chunk));
    item->kind = kind;
    item->size = size;
    // Cleared before the switch, so that kinds which build nothing leave an empty slot that the
    // release code skips.
    item->object = nullptr;
    switch (kind) {
        case DATABANK_KIND_MODEL:
            item->object = BuildModel(m, payload, size);
            break;
        case DATABANK_KIND_MOTION:
        case DATABANK_KIND_MAT_MOTION:
            item->object = new HyMotion(payload, size);
            break;
        case DATABANK_KIND_TEXTURE:
        case DATABANK_KIND_TEX_SURFACE:
        case DATABANK_KIND_TEX_DDM:
            item->object = new HyTexture(payload, size);
            break;
        case DATABANK_KIND_CAMERA:
            item->object = new HyCameraMotion(payload, size);
            break;
        case DATABANK_KIND_LIGHT:
            item->object = new HyLightMotion(payload, size);
            break;
        case DATABANK_KIND_MORPH_MOTION:
            item->object = new HyMorphMotion(payload, size);
            break;
        case DATABANK_KIND_MORPH_TARGET:
            item->object = new HyMorphTarget(payload, size);
            break;
        // A texture list needs its list's texture, which may be stored after it, so LoadBuildItems
        // returns to these slots once the whole list is built.
        case DATABANK_KIND_TEX_LIST:  // built when its list is done
        case DATABANK_KIND_NONE:
            break;
        default:  // raw data, "HSND" included
            // Raw data is handed over with its header, while item->size counts the payload alone:
            // a 16-byte header and 100 bytes of payload pass 116 here and record 100.
            item->object = new CBankData(chunk, h.headerSize + size);
            break;
    }
}

HyResource* DataBank_BuildTexList(const uint8_t* chunk, HyTexture* current) {
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    // Takes the whole chunk, header included, unlike the plain textures above, which get the
    // payload. The current texture is null when the list had none.
    auto* list = new HyTexture(chunk, h.headerSize + h.dataSize, current, nullptr, 0);
    // The caller stores the null and still sets the kind, and LoadInit looks for failures among
    // non-null objects only, so a list without a table does not fail the bank.
    if (list->GetTable() == nullptr) {
        list->Release();
        return nullptr;
    }
    return list;
}

void DataBankReleaseItems(DataBankRecord* record) {
    for (int32_t i = record->itemCount - 1; i >= 0; --i) {
        DataBankItem& item = record->items[i];
        if (item.object != nullptr) item.object->Release();
        // Emptied at once, so the array holds no pointer to a released object while the remaining
        // items go.
        item = DataBankItem{nullptr, DATABANK_KIND_NONE, 0};
    }
    if (record->items != nullptr) PlHeapFree(record->items, 0);
    // With a null array and a zero count a second call does nothing, which lets Fail run before
    // the array was ever allocated.
    record->items = nullptr;
    record->itemCount = 0;
}
