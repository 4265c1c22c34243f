// The frame every effect-module class shares: the class's tag stored over the
// module base's, the checked reads of its parameter block and key lists, the
// factory (from the runtime heap, null without constructing when the heap is
// exhausted) and the constant type-id getter. The factory and the getter are
// the only way the runtime reaches a module class (lck_module_catalogue.h).
//
// Object flag 0x02 is the module's stopped (or failed) flag: a module whose
// block does not lie wholly inside its data chunk is stopped at construction
// and does no work.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/module/lck_module.h"

// Module object flags of the families.
enum : uint16_t {
    LCK_MOD_STOPPED = LCK_OBJECT_FAILED,  // does no more work
    LCK_MOD_APPLYING = 0x08,              // its value is applied
};

// A key list of the parameter blocks: count, then a pointer to `count`
// pointers to 8-byte entries whose second word points to the key record.
struct LckKeyListHead {
    uint32_t count;
    LckDataPtr entries;
};
struct LckKeyEntry {
    uint32_t word;
    LckDataPtr record;
};
static_assert(sizeof(LckKeyListHead) == 8 && sizeof(LckKeyEntry) == 8);

// A key list whose every entry and record was found inside the chunk.
class LckModKeys {
public:
    uint32_t Count() const { return m_head != nullptr ? m_head->count : 0; }
    // Key record i (i < Count()).
    template <class R>
    const R* Key(uint32_t i) const {
        return m_head->entries.At<LckKeyEntry>(i)->record.Get<R>();
    }

private:
    friend class LckModFrame;
    const LckKeyListHead* m_head = nullptr;
};

class LckModFrame : public LckModule {
public:
    bool IsStopped() const { return (m_flags & LCK_MOD_STOPPED) != 0; }
    bool IsApplying() const { return (m_flags & LCK_MOD_APPLYING) != 0; }

protected:
    LckModFrame(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag);

    void Stop() { m_flags |= LCK_MOD_STOPPED; }
    void SetApplying(bool on) {
        m_flags = on ? uint16_t(m_flags | LCK_MOD_APPLYING) : uint16_t(m_flags & ~LCK_MOD_APPLYING);
    }
    // The common end of a window: the value stays applied only under module
    // record flag 0x02.
    void KeepOrDropValue() {
        if (IsDataFlag2Set() == 0) SetApplying(false);
    }

    // The parameter block as T when its sizeof(T) bytes lie inside the data
    // chunk, 4-byte aligned; otherwise null, and the module is stopped with
    // one warning.
    template <class T>
    const T* CheckedBlock() {
        return static_cast<const T*>(CheckBytes(m_data, sizeof(T)));
    }
    // The key list `field` points to, with every entry and each record's
    // first recordBytes inside the chunk; an empty list when not (the module
    // stopped with one warning).
    LckModKeys CheckedKeys(const LckDataPtr& field, uint32_t recordBytes);

private:
    const void* CheckBytes(const void* p, uint32_t bytes);
    bool Inside(const void* p, uint64_t bytes) const;
    void Fail(const char* what);
};

// Declares the factory `cls##_Factory` and the getter `cls##_TypeId` of a
// module class, and defines them for a class with a static kTypeId.
#define LCK_MODULE_ENTRY_DECLARE(cls)                                                 \
    LckModule* cls##_Factory(LckEffectContext* effect, LckEmitterContext* emitter,    \
                             LckRenderSlot* slot);                                    \
    uint32_t cls##_TypeId();
#define LCK_MODULE_ENTRY_DEFINE(cls)                                                  \
    LckModule* cls##_Factory(LckEffectContext* effect, LckEmitterContext* emitter,    \
                             LckRenderSlot* slot) {                                   \
        return new cls(effect, emitter, slot);                                        \
    }                                                                                 \
    uint32_t cls##_TypeId() { return cls::kTypeId; }
