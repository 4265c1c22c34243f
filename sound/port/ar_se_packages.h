// The SE package holder: loaded "ASPK" packages (copies in layer memory)
// with one current package, and the voice table that assigns voices to
// requests by priority. The voice table's start, stop and refresh drive no
// platform voice in this system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_formats/se_package.h"

class ArSeBankTable;

struct ArSeVoiceRequest {
    int32_t voice = -1;  // the voice held, -1 none
    uint32_t serial = 0;
    uint16_t slotId = 0;
    uint16_t key = 0;
};

struct ArSeVoiceRecord {
    uint8_t priority = 0;
    uint8_t secondPriority = 0;
    uint32_t serial = 0;  // 0: free
    uint32_t state1 = 0;
    uint32_t state2 = 0;
    uint32_t state3 = 0;
};

class ArSePackageHolder {
public:
    static constexpr int32_t kMaxVoices = 160;

    ArSePackageHolder() = default;
    ~ArSePackageHolder() { ReleaseAll(); }
    ArSePackageHolder(const ArSePackageHolder&) = delete;
    ArSePackageHolder& operator=(const ArSePackageHolder&) = delete;

    // Copies and loads a package of `length` bytes and makes it current:
    // its id, or 0 when the image is refused (nothing changes then).
    uint32_t Set(const void* image, size_t length);
    // Makes a loaded package current; false when no package has the id.
    bool Select(uint32_t id);
    // Releases one package; id 0 releases all.
    void Release(uint32_t id);
    void ReleaseAll();

    uint32_t CurrentId() const { return m_current != nullptr ? m_current->id : 0; }
    int32_t PackageCount() const { return m_count; }
    // Slot count of a loaded package, 0 when none has the id.
    int32_t SlotCount(uint32_t id) const;
    // A slot of the current package, null when none has the id.
    const SePackageSlot* FindSlot(uint16_t slotId) const;
    // The slot's extra table (its values, past the count), null without one.
    const uint8_t* ExtraTable(uint16_t slotId, uint32_t* count) const;

    // Assigns a voice to the request (see the voice table rules); the
    // request's voice is -1 when none can be had.
    void AllocateVoice(ArSeVoiceRequest* request);
    // 1 when the second state word is set, else 2 when the first is, else 0.
    int32_t VoiceStatus(const ArSeVoiceRequest& request) const;
    int32_t VoiceStatus(int32_t voice) const;
    // -1 when the voice is free or out of range.
    int32_t VoicePriority(int32_t voice) const;
    const ArSeVoiceRecord* Voice(int32_t voice) const;
    void SetVoiceLimit(int32_t limit);
    int32_t VoiceLimit() const { return m_voiceLimit; }
    // Frees the voices whose priority or second priority is at or below the
    // given one; StopAllVoices frees every voice.
    void StopVoices(uint8_t priority);
    void StopAllVoices();
    void RefreshVoice(const ArSeVoiceRequest& request);
    // Looks every slot's bank key of the current package up in the table
    // (the values, -1 where missing, in slot order): 1.
    int32_t LookUpBankKeys(const ArSeBankTable& table, std::vector<int32_t>* values) const;

    // The id the next package gets (ids skip 0 when they wrap).
    void SetNextId(uint32_t id) { m_nextId = id == 0 ? 1 : id; }

private:
    struct SlotGroups {
        std::vector<const SePackageEntry*> groups[kSePackageGroups];
        std::vector<uint32_t> extra;
    };
    struct Record {
        uint8_t* image = nullptr;
        uint32_t id = 0;
        SePackage package;
        std::vector<SlotGroups> slots;
        Record* next = nullptr;
    };

    Record* Find(uint32_t id) const;
    void Free(Record* record);
    void FreeVoice(ArSeVoiceRecord& voice);

    Record* m_current = nullptr;
    Record* m_loaded = nullptr;
    int32_t m_count = 0;
    uint32_t m_nextId = 1;
    int32_t m_voiceLimit = kMaxVoices;
    ArSeVoiceRecord m_voices[kMaxVoices];
};
