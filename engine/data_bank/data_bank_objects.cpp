// Object instances of a bank: models paired with texture lists by rank, the
// copies handed to callers, and their release.
#include "engine/data_bank/data_bank_internal.h"
#include "framework/memory/heap.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// The next item of a kind from `from` on; -1 when none is left.
int32_t NextOfKind(const DataBankRecord* r, int32_t from, uint32_t kind) {
    for (int32_t i = from; i < r->itemCount; ++i) {
        if (r->items[i].kind == kind) return i;
    }
    return -1;
}

// The instance of a model item over a texture-list item (-1: none).
HyObject* NewBankObject(const DataBankRecord* r, int32_t model, int32_t texList) {
    // The static casts rely on the kinds NextOfKind matched; the item's class is not checked here.
    auto* m = static_cast<HyModel*>(r->items[model].object);
    auto* t = texList >= 0 ? static_cast<HyTexture*>(r->items[texList].object) : nullptr;
    return HyObjectFromBank(m, nullptr, t);
}

// The entry is blanked but keeps its place, so the numbers of the other objects do not shift and a
// repeated release finds null.
void ReleaseEntry(DataBankObject* o) {
    if (o->object != nullptr) o->object->Release();
    *o = DataBankObject{nullptr, -1, -1};
}

}  // namespace

bool DataBank_PairObjects(DataBankRecord* r) {
    r->objects = nullptr;
    const int32_t count = r->objectCount;
    if (count <= 0) return true;
    r->objects = static_cast<DataBankObject*>(PlHeapAlloc(uint32_t(count) * sizeof(DataBankObject), 0));
    if (r->objects == nullptr) {
        // A zero count keeps DataBankReleaseObjects and its loop off an array that does not exist.
        r->objectCount = 0;
        return false;
    }
    int32_t model = -1;
    int32_t texList = -1;
    // After a search ends at -1 the next one would start at item 0 and hand out the first list
    // again, which this flag prevents. With items model, list, model and two objects, object 0
    // gets items 0 and 1, object 1 gets item 2 and no list.
    bool listsLeft = true;
    for (int32_t j = 0; j < count; ++j) {
        model = NextOfKind(r, model + 1, DATABANK_KIND_MODEL);
        texList = listsLeft ? NextOfKind(r, texList + 1, DATABANK_KIND_TEX_LIST) : -1;
        listsLeft = texList >= 0;
        DataBankObject& o = r->objects[j];
        o.object = model >= 0 ? NewBankObject(r, model, texList) : nullptr;
        o.model = int16_t(model);
        o.texList = int16_t(model >= 0 ? texList : -1);
    }
    return true;
}

// Gives 1 for a number in range even when that slot was released before, and 0 for a missing
// record or a number out of range. The bounded argument only chooses where the limit comes from.
int32_t DataBank_FreeObject(int32_t bank, int32_t n, int32_t bounded) {
    DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr) return 0;
    const int32_t count = bounded != 0 ? DataBank_GetObjectCount(bank) : r->objectCount;
    if (n < 0 || n >= count) return 0;
    ReleaseEntry(&r->objects[n]);
    return 1;
}

HyObject* DataBank_NewObject(int32_t bank, int32_t n) {
    const HyObject* source = DataBank_GetObject(bank, n);
    return source != nullptr ? HyObjectCopy(source) : nullptr;
}

void DataBankReleaseObjects(DataBankRecord* r) {
    // Entries are released before the array that holds them. With pointer and count reset
    // afterwards, a second call has nothing left to do.
    for (int32_t j = r->objectCount - 1; j >= 0; --j) ReleaseEntry(&r->objects[j]);
    if (r->objects != nullptr) PlHeapFree(r->objects, 0);
    r->objects = nullptr;
    r->objectCount = 0;
}
