// Light motions, and lights set from them.
#include "graphics/objects/light/hy_light_motion.h"

#include <cstring>

#include "graphics/objects/camera/hy_motion_frames.h"

#include "framework/memory/heap.h"
#include "graphics/lib/anim/qv_light_anim.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/system/hy_error.h"

namespace {

// Holds a light record paired with a motion, both found in a chunk file, and sets lights from
// them. The constructor makes the object valid only after the record's data is shown to lie inside
// its own chunk. ApplyMotion relies on that validity: it evaluates the current frame into a
// temporary block and feeds it to HyLight::SetFromData like ordinary light data.
constexpr int32_t kLightMotionFailed = 78;

// The end of the chunk whose data is the record.
const uint8_t* ChunkEnd(const void* record, void* file, size_t size) {
    struct Find {
        const void* record;
        const uint8_t* end;
    } find{record, nullptr};
    qvChunkFileWalk(file, size, "HyLightMotion", [](const QvChunk* c, void* context) {
        Find* f = static_cast<Find*>(context);
        // Returning 1 moves on to the next chunk; 0 ends the walk at the match.
        if (c->data != f->record) return 1;
        uint32_t bytes;  // the head: tag, byte count after the head
        std::memcpy(&bytes, c->head + 4, 4);
        // The stated byte count is used only if it fits. In a 100-byte chunk, 92 bytes follow the
        // 8-byte head: a count of 60 ends the data at head + 68, while 95 falls back to the
        // chunk's end.
        f->end = size_t(c->end - c->head) - 8 >= bytes ? c->head + 8 + bytes : c->end;
        return 0;
    }, &find);
    return find.end;
}

// Light data {type, address word} whose data lies in the record's chunk and
// holds what its type needs.
bool LightDataFits(const void* record, void* file, size_t size) {
    const uint8_t* begin = static_cast<const uint8_t*>(record);
    const uint8_t* end = ChunkEnd(record, file, size);
    // The whole entry must fit before its address word is read below.
    if (end == nullptr || end - begin < ptrdiff_t(sizeof(QvLightEntry))) return false;
    const QvLightEntry* entry = static_cast<const QvLightEntry*>(record);
    const uint8_t* block = qvLightEntryData(entry);
    if (block == nullptr || block < begin || block > end) return false;
    // The bytes left from the block to the chunk's end are the limit; a size of 0 counts as not
    // fitting.
    return qvLightAnimSize(entry, uint32_t(end - block)) != 0;
}

}  // namespace

HyLightMotion::HyLightMotion(const void* data, size_t size) : HyResource(data, size) {
    m_tag = PlMakeTag("HLMT");
    if (IsFailed()) return;
    const size_t length = HyChunkFileSize(GetData(), size);
    HyPairedHolder* pair = new HyPairedHolder{nullptr, nullptr};
    if (!HyFindLightChunks(pair, GetData(), length) || pair->record == nullptr ||
        !LightDataFits(pair->record, GetData(), length)) {
        delete pair;
        HyErrorHook(3, kLightMotionFailed);
        SetFailed();
        return;
    }
    // The pair is stored only after every check has passed.
    m_pair = pair;
    SetOwnsInner();
}

HyLightMotion::~HyLightMotion() {
    if (OwnsInner() && m_pair != nullptr) {
        m_pair->Clear();
        delete m_pair;
    }
    m_pair = nullptr;
}

float HyLightMotion::GetStartFrame() const { return HyPairedMotionFrame(m_pair, 1); }
float HyLightMotion::GetEndFrame() const { return HyPairedMotionFrame(m_pair, 2); }

int HyLight::ApplyMotion(const HyLightMotion* motion) {
    // Checked before allocating, so these exits have nothing to free.
    if (!IsValid() || motion == nullptr || !motion->IsValid()) return 0;
    auto* work = static_cast<QvLightAnimBlock*>(PlHeapAlloc(sizeof(QvLightAnimBlock), 0));
    if (work == nullptr) return 0;
    const HyPairedHolder* pair = motion->GetPair();
    qvLightAnimApply(work, static_cast<const QvLightEntry*>(pair->record),
                     static_cast<const QvMotion*>(pair->motion), motion->GetFrame());
    const int result = SetFromData(work, uint32_t(sizeof work->bytes));
    // Freeing is fine here because SetFromData has copied the values into the light.
    PlHeapFree(work, 0);
    return result;
}
