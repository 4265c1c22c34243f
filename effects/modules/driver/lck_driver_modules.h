// Parameter drivers (700 to 712): each works out one number per frame and
// hands it, under every parameter number of its list, to the OnParam of the
// first module after it that is not itself a driver (several drivers in a
// row drive the same module). Drivers mark themselves so that they are
// passed over.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_eased_channel.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/driver/lck_driver_blocks.h"
#include "effects/runtime/curve/lck_spline.h"

class LckParamDriver : public LckModFrame {
public:
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnApply(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }

    float Value() const { return m_value; }
    LckModule* Driven() const { return m_driven; }

protected:
    LckParamDriver(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag);
    // The class's own start, once the driven module is found.
    virtual void Begin() {}
    // What is handed on: the value, wrapped or scaled by some classes.
    virtual float Passed(float) const { return m_value; }

    bool UpdatedOnce() const { return (m_word & kUpdatedOnce) != 0; }
    void MarkUpdated() { m_word |= kUpdatedOnce; }
    // Random kind 3 draws anew on a moving frame.
    static bool Redraws(int32_t kind, float step) { return kind == 3 && step != 0.0f; }

    float m_value = 0.0f;

private:
    static constexpr uint16_t kUpdatedOnce = 0x01;
    LckModKeys m_numbers;
    LckModule* m_driven = nullptr;
};

// A driver over its class's block (null when it does not lie in the chunk).
template <class Block>
class LckBlockDriver : public LckParamDriver {
protected:
    LckBlockDriver(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag)
        : LckParamDriver(effect, emitter, slot, tag), m_block(CheckedBlock<Block>()) {
        if (m_block == nullptr) Stop();
    }
    const Block* m_block;
};

#define LCK_DRIVER_CTOR(cls) cls(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)

class LckModSPNR700 : public LckBlockDriver<LckDriverConstBlock> {
public:
    static constexpr uint32_t kTypeId = 700;
    LCK_DRIVER_CTOR(LckModSPNR700);

protected:
    void Begin() override { m_value = m_block->value; }
};

// 701 and 702: a law of the clock, passed wrapped.
class LckDriverLaw : public LckBlockDriver<LckDriverLawBlock> {
public:
    void OnUpdate(LckMatrix*, float) override;

protected:
    LckDriverLaw(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                 bool squared);
    float Passed(float) const override;

private:
    bool m_squared;
};
class LckModSPAD701 : public LckDriverLaw {
public:
    static constexpr uint32_t kTypeId = 701;
    LCK_DRIVER_CTOR(LckModSPAD701);
};
class LckModSPAC702 : public LckDriverLaw {
public:
    static constexpr uint32_t kTypeId = 702;
    LCK_DRIVER_CTOR(LckModSPAC702);
};

class LckModSPAD703 : public LckBlockDriver<LckDriverSineBlock> {
public:
    static constexpr uint32_t kTypeId = 703;
    LCK_DRIVER_CTOR(LckModSPAD703);
    void OnUpdate(LckMatrix*, float) override;

protected:
    void Begin() override;

private:
    LckModWave m_wave;
};

class LckModSRNR704 : public LckBlockDriver<LckDriverRandomBlock> {
public:
    static constexpr uint32_t kTypeId = 704;
    LCK_DRIVER_CTOR(LckModSRNR704);
    void OnUpdate(LckMatrix*, float step) override;

protected:
    void Begin() override { Draw(); }

private:
    void Draw();
};

// 705 a random rate, 706 a random acceleration, summed frame by frame and
// passed wrapped.
class LckDriverRandomLaw : public LckBlockDriver<LckDriverRandomLawBlock> {
protected:
    using LckBlockDriver::LckBlockDriver;
    float Draw() const;
    float Passed(float) const override;
};
class LckModSRAD705 : public LckDriverRandomLaw {
public:
    static constexpr uint32_t kTypeId = 705;
    LCK_DRIVER_CTOR(LckModSRAD705);
    void OnUpdate(LckMatrix*, float step) override;

protected:
    void Begin() override;

private:
    float m_rate = 0.0f;
};
class LckModSRAC706 : public LckDriverRandomLaw {
public:
    static constexpr uint32_t kTypeId = 706;
    LCK_DRIVER_CTOR(LckModSRAC706);
    void OnUpdate(LckMatrix*, float step) override;

protected:
    void Begin() override;

private:
    float m_increment = 0.0f;
    float m_acceleration = 0.0f;
};

class LckModSRSI707 : public LckBlockDriver<LckDriverRandomSineBlock> {
public:
    static constexpr uint32_t kTypeId = 707;
    LCK_DRIVER_CTOR(LckModSRSI707);
    void OnUpdate(LckMatrix*, float step) override;

protected:
    void Begin() override;

private:
    void Draw();
    void Compute();
    LckModWave m_wave;
    float m_phase = 0.0f;
};

// 708 eased values, 709 eased rates summed into the value.
class LckDriverKeyed : public LckBlockDriver<LckDriverKeyedBlock> {
public:
    void OnEvent(int32_t kind, uintptr_t word) override;

protected:
    LckDriverKeyed(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag);
    void Begin() override { m_channel.Begin(GetTime(int32_t(m_block->timeKind)), true); }
    LckEasedChannel m_channel;
};
class LckModSPGL708 : public LckDriverKeyed {
public:
    static constexpr uint32_t kTypeId = 708;
    LCK_DRIVER_CTOR(LckModSPGL708);
    void OnUpdate(LckMatrix*, float step) override;
};
class LckModSPAG709 : public LckDriverKeyed {
public:
    static constexpr uint32_t kTypeId = 709;
    LCK_DRIVER_CTOR(LckModSPAG709);
    void OnUpdate(LckMatrix*, float step) override;
};

class LckModSPSP710 : public LckBlockDriver<LckDriverKeyedBlock> {
public:
    static constexpr uint32_t kTypeId = 710;
    LCK_DRIVER_CTOR(LckModSPSP710);
    void OnUpdate(LckMatrix*, float) override;

protected:
    void Begin() override;

private:
    LckModKeys m_keys;
    LckSpline m_spline;
};

class LckModSPRG711 : public LckBlockDriver<LckDriverRandomKeyedBlock> {
public:
    static constexpr uint32_t kTypeId = 711;
    LCK_DRIVER_CTOR(LckModSPRG711);
    void OnUpdate(LckMatrix*, float step) override;
    void OnEvent(int32_t kind, uintptr_t word) override;

protected:
    void Begin() override { m_channel.Begin(GetTime(int32_t(m_block->timeKind)), true); }

private:
    LckRandomChannel m_channel;
};

class LckModSPES712 : public LckBlockDriver<LckDriverSpreadBlock> {
public:
    static constexpr uint32_t kTypeId = 712;
    LCK_DRIVER_CTOR(LckModSPES712);

protected:
    void Begin() override;
    float Passed(float step) const override { return m_value * step; }
};

#undef LCK_DRIVER_CTOR
