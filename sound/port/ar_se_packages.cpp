/*
 * Holds loaded sound-effect packages and shares out voices to their entries. Set copies an image,
 * parses the copy and sorts each slot's entries into groups; the new package becomes the current
 * one, on which slot lookups and AllocateVoice work until Select changes it. Voices are records in
 * a fixed array where serial 0 means free, and a request holds a voice only while their serials
 * match. Releasing packages leaves the voice records as they are.
 */
#include "sound/port/ar_se_packages.h"

#include <cstring>

#include "framework/core/debug.h"
#include "sound/port/ar_memory.h"
#include "sound/port/ar_se_bank_table.h"

uint32_t ArSePackageHolder::Set(const void* image, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (bytes == nullptr || length < kSePackageHeaderSize || std::memcmp(bytes, "ASPK", 4) != 0) {
        return 0;
    }
    // This first read rejects a bad image before anything is allocated and supplies the size for
    // the copy.
    SePackage probe;
    if (!SePackageRead(bytes, length, &probe)) return 0;

    Record* record = ArNew<Record>();
    if (record == nullptr) return 0;
    record->image = static_cast<uint8_t*>(PlHeapAlloc(probe.TotalSize(), 0));
    if (record->image == nullptr) {
        ArDelete(record);
        return 0;
    }
    std::memcpy(record->image, bytes, probe.TotalSize());
    // Read again from the copy, so that any pointer the package takes into its image refers to
    // memory the record owns, not to the caller's buffer.
    if (!SePackageRead(record->image, probe.TotalSize(), &record->package)) {
        Free(record);
        return 0;
    }
    record->id = m_nextId;
    // The counter skips 0 when it wraps, because 0 is the failure result here and means all
    // packages in Release.
    m_nextId = m_nextId + 1 == 0 ? 1 : m_nextId + 1;
    record->slots.resize(record->package.slots.size());
    for (size_t s = 0; s < record->package.slots.size(); ++s) {
        const SePackageSlot& slot = record->package.slots[s];
        SlotGroups& groups = record->slots[s];
        // The groups store pointers to the package's own entries, so those entries must not move
        // while the record lives.
        for (const SePackageEntry& e : slot.entries) groups.groups[e.Group()].push_back(&e);
        if (slot.extraOffset != 0) {
            for (uint32_t k = 0; k < slot.extraCount; ++k) groups.extra.push_back(slot.ExtraValue(k));
        }
    }
    PlDebugPrintf("[Ar] Set new SE package '%s', slot num = %d.", record->package.name,
                  int(record->package.slots.size()));
    record->next = m_loaded;
    m_loaded = record;
    m_current = record;
    ++m_count;
    return record->id;
}

ArSePackageHolder::Record* ArSePackageHolder::Find(uint32_t id) const {
    for (Record* r = m_loaded; r != nullptr; r = r->next) {
        if (r->id == id) return r;
    }
    return nullptr;
}

bool ArSePackageHolder::Select(uint32_t id) {
    Record* r = Find(id);
    // An unknown id leaves the current selection unchanged.
    if (r == nullptr) return false;
    m_current = r;
    return true;
}

void ArSePackageHolder::Free(Record* record) {
    // The image goes first, since its only pointer is in the record. Set also calls this for a
    // record that was never linked in.
    if (record->image != nullptr) PlHeapFree(record->image, 0);
    ArDelete(record);
}

void ArSePackageHolder::Release(uint32_t id) {
    if (id == 0) {
        ReleaseAll();
        return;
    }
    // Walking the links rather than the records lets the head be unlinked like any other record.
    for (Record** link = &m_loaded; *link != nullptr; link = &(*link)->next) {
        Record* r = *link;
        if (r->id != id) continue;
        *link = r->next;
        // No other package takes over: slot lookups return null until Select or Set names a new
        // current one.
        if (m_current == r) m_current = nullptr;
        Free(r);
        --m_count;
        return;
    }
}

void ArSePackageHolder::ReleaseAll() {
    while (m_loaded != nullptr) {
        Record* next = m_loaded->next;
        Free(m_loaded);
        m_loaded = next;
    }
    m_current = nullptr;
    m_count = 0;
}

int32_t ArSePackageHolder::SlotCount(uint32_t id) const {
    const Record* r = Find(id);
    return r != nullptr ? int32_t(r->package.slots.size()) : 0;
}

const SePackageSlot* ArSePackageHolder::FindSlot(uint16_t slotId) const {
    return m_current != nullptr ? m_current->package.FindSlot(slotId) : nullptr;
}

const uint8_t* ArSePackageHolder::ExtraTable(uint16_t slotId, uint32_t* count) const {
    const SePackageSlot* slot = FindSlot(slotId);
    const bool has = slot != nullptr && slot->extraOffset != 0;
    // The count is written even when there is no table, so the caller reads 0 rather than an old
    // value.
    if (count != nullptr) *count = has ? slot->extraCount : 0;
    return has ? slot->extraValues : nullptr;
}

void ArSePackageHolder::AllocateVoice(ArSeVoiceRequest* request) {
    if (request == nullptr) return;
    const SePackageSlot* slot = FindSlot(request->slotId);
    const SePackageEntry* entry = nullptr;
    if (slot != nullptr) {
        // The slot pointer lies in the current package's slot array, so its distance from the
        // start also indexes the parallel group records.
        const size_t s = size_t(slot - m_current->package.slots.data());
        // Key 0x45 is looked for in group 5, as is 0x25, so the full key decides. Set files
        // entries by Group(), which must agree with this mask.
        for (const SePackageEntry* e : m_current->slots[s].groups[request->key & 0x1F]) {
            if (e->key == request->key) {
                entry = e;
                break;
            }
        }
    }
    if (entry == nullptr) {
        request->voice = -1;
        return;
    }
    const uint8_t priority = entry->Priority();

    // A voice the request already holds stays with it.
    if (request->voice >= 0 && request->voice < kMaxVoices && request->serial != 0 &&
        m_voices[request->voice].serial == request->serial) {
        const ArSeVoiceRecord& held = m_voices[request->voice];
        if (held.state2 == 0 && held.state3 == 0 && held.state1 != 0) RefreshVoice(*request);
        return;
    }

    int32_t chosen = -1;
    // Free voices are taken first, lowest number first, and only below the voice limit.
    for (int32_t v = 0; v < m_voiceLimit; ++v) {
        if (m_voices[v].serial == 0) {
            chosen = v;
            break;
        }
    }
    if (chosen < 0) {
        for (int32_t v = 0; v < m_voiceLimit; ++v) {
            const uint8_t second = m_voices[v].secondPriority;
            // With no voice free, the one with the lowest second priority is taken, provided it is
            // strictly below the entry's. For priority 5 against 7, 3, 2, 2 this picks voice 2;
            // equal priorities are never displaced.
            if (second < priority && (chosen < 0 || second < m_voices[chosen].secondPriority)) {
                chosen = v;
            }
        }
    }
    request->voice = chosen;
    if (chosen < 0) return;
    ArSeVoiceRecord& voice = m_voices[chosen];
    // Wipes the former holder's states. Its serial no longer matches either, so its status reads 0
    // from now on.
    voice = ArSeVoiceRecord{};
    voice.priority = priority;
    voice.secondPriority = priority;
    // The serial must be nonzero for the voice to count as taken.
    voice.serial = request->serial;
}

int32_t ArSePackageHolder::VoiceStatus(const ArSeVoiceRequest& request) const {
    const ArSeVoiceRecord* v = Voice(request.voice);
    // The serial check keeps a request from reading the status of a voice that has since passed to
    // another.
    return v != nullptr && v->serial == request.serial ? VoiceStatus(request.voice) : 0;
}

int32_t ArSePackageHolder::VoiceStatus(int32_t voice) const {
    const ArSeVoiceRecord* v = Voice(voice);
    if (v == nullptr) return 0;
    // state2 wins over state1: the answer is 1 whenever it is set, and 2 only when state1 stands
    // without it.
    if (v->state2 != 0) return 1;
    return v->state1 != 0 ? 2 : 0;
}

int32_t ArSePackageHolder::VoicePriority(int32_t voice) const {
    const ArSeVoiceRecord* v = Voice(voice);
    return v != nullptr && v->serial != 0 ? v->priority : -1;
}

const ArSeVoiceRecord* ArSePackageHolder::Voice(int32_t voice) const {
    return voice >= 0 && voice < kMaxVoices ? &m_voices[voice] : nullptr;
}

void ArSePackageHolder::SetVoiceLimit(int32_t limit) {
    // A limit out of range is ignored. Lowering it frees nothing; voices above it are just no
    // longer handed out.
    if (limit >= 0 && limit <= kMaxVoices) m_voiceLimit = limit;
}

void ArSePackageHolder::FreeVoice(ArSeVoiceRecord& voice) { voice = ArSeVoiceRecord{}; }

void ArSePackageHolder::StopVoices(uint8_t priority) {
    for (ArSeVoiceRecord& v : m_voices) {
        // Either priority is enough: a voice with 5 and 2 is freed by a call with 3.
        if (v.serial != 0 && (v.priority <= priority || v.secondPriority <= priority)) FreeVoice(v);
    }
}

void ArSePackageHolder::StopAllVoices() {
    for (ArSeVoiceRecord& v : m_voices) FreeVoice(v);
}

void ArSePackageHolder::RefreshVoice(const ArSeVoiceRequest&) {}

int32_t ArSePackageHolder::LookUpBankKeys(const ArSeBankTable& table,
                                          std::vector<int32_t>* values) const {
    if (values != nullptr) values->clear();
    if (m_current == nullptr) return 1;
    for (const SePackageSlot& slot : m_current->package.slots) {
        // A missing key still adds its -1, so position n in the result belongs to slot n.
        const int32_t value = table.Lookup(slot.bankKey);
        if (values != nullptr) values->push_back(value);
    }
    return 1;
}
