// The 20-entry cue-sheet table, its bank map and the effect-id map.
#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"

namespace {

// Slot of each bank from 437 ("se2_common") to 458 ("se2_zp10"); -1 for the
// English banks 444 and 450, which have none.
constexpr int8_t kSlotOfBank[] = {
    0,   // 437 se2_common
    7,   // 438 se2_desert
    8,   // 439 se2_factory
    9,   // 440 se2_goutei
    4,   // 441 se2_hongkong
    3,   // 442 se2_japan
    1,   // 443 se2_select
    -1,  // 444 se2_select_ENG
    6,   // 445 se2_ship
    2,   // 446 se2_souko
    5,   // 447 se2_subway
    10,  // 448 se2_zp01
    11,  // 449 se2_zp02
    -1,  // 450 se2_zp02_ENG
    12, 13, 14, 15, 16, 17, 18, 19,  // 451 to 458: se2_zp03 to se2_zp10
};
constexpr int32_t kFirstBank = 437;
constexpr int32_t kBankCount = int32_t(sizeof(kSlotOfBank));
static_assert(kFirstBank + kBankCount - 1 == 458);

}  // namespace

int32_t SoundCueSheetSlotOfBank(int32_t bank) {
    if (bank < kFirstBank || bank >= kFirstBank + kBankCount) return -1;
    return kSlotOfBank[bank - kFirstBank];
}

int32_t SoundEffectSlotOfId(int32_t id) {
    if (id < 0) return -1;
    const int32_t hundreds = id / 100;
    switch (hundreds) {
    case 101:
    case 102:
        return 0;
    case 110:
        return 1;
    default:
        break;
    }
    if (hundreds >= 300 && hundreds <= 307) return 2 + (hundreds - 300);
    if (hundreds >= 201 && hundreds <= 210) return 10 + (hundreds - 201);
    return -1;
}

int32_t SoundCueSheetIsLoaded(int32_t slot) {
    if (slot < 0 || slot >= kSoundCueSheetSlots) return 0;
    return SoundStateGet().sheets[slot].loaded;
}

void SoundCueSheetsClear() {
    for (SoundCueSheetEntry& e : SoundStateGet().sheets) e = SoundCueSheetEntry{0, nullptr};
}

void SoundCueSheetsDestroy() {
    std::lock_guard<std::mutex> lock(SoundMutex());
    for (SoundCueSheetEntry& e : SoundStateGet().sheets) {
        if (e.loaded != 0) e.sheet->Destroy();
        e = SoundCueSheetEntry{0, nullptr};
    }
}

int32_t SoundCueSheetLoad(int32_t bank, const void* data, uint32_t size) {
    SoundState& s = SoundStateGet();
    const int32_t slot = SoundCueSheetSlotOfBank(bank);
    if (slot < 0 || s.sheets[slot].loaded != 0 || s.heap == nullptr || data == nullptr) return -1;
    SoundCueSheetEntry& entry = s.sheets[slot];
    {
        std::lock_guard<std::mutex> lock(SoundMutex());
        CriAuCueSheet* sheet = CriAuCueSheet::Create(s.heap);
        if (sheet == nullptr) return -1;
        if (!sheet->LoadFromMemory("data", data, size)) {
            // Not a cue sheet: the slot stays free for a good one.
            sheet->Destroy();
            return -1;
        }
        entry.sheet = sheet;
        entry.loaded = 1;
    }
    std::lock_guard<std::mutex> lock(SoundMutex());
    for (SoundVoiceSlot* at = s.activeList; at != nullptr; at = at->next) {
        at->object->AttachCueSheet(entry.sheet);
    }
    return -1;
}

int32_t SoundCueSheetRelease(int32_t bank) {
    SoundState& s = SoundStateGet();
    const int32_t slot = SoundCueSheetSlotOfBank(bank);
    if (slot < 0 || s.sheets[slot].loaded == 0) return -1;
    SoundCueSheetEntry& entry = s.sheets[slot];
    std::lock_guard<std::mutex> lock(SoundMutex());
    // Releasing slots keep their objects until they are freed: they let go
    // of the sheet too, so none plays from freed memory.
    for (SoundVoiceSlot* list : {s.activeList, s.releasingList}) {
        for (SoundVoiceSlot* at = list; at != nullptr; at = at->next) {
            if (at->object != nullptr) at->object->DetachCueSheet(entry.sheet);
        }
    }
    entry.sheet->Destroy();
    entry = SoundCueSheetEntry{0, nullptr};
    return -1;
}
