// The colour frame and the colours of one law: constant, sine, their random
// forms, and the keyed channels (fixed and drawn).
#include "effects/modules/colour/lck_colour_modules.h"

#include "effects/base/maths/lck_angle.h"
#include "effects/base/node/lck_node.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/common/lck_random_draw.h"
#include "framework/core/object.h"

LckColourModule::LckColourModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot,
                                 uint32_t tag)
    : LckModFrame(effect, emitter, slot, tag) {}

// A colour reaches the node only while the module is applying and Use() has given it a use record.
// OnBegin and OnUpdate just fill m_colour, so this is the one place here that writes to the node.
void LckColourModule::OnApply(LckMatrix*, float) {
    if (IsStopped() || !IsApplying() || m_use == nullptr) return;
    LckNode* node = Slot() != nullptr ? Slot()->renderer : nullptr;
    if (node == nullptr) return;
    const int32_t operation = int32_t(m_use->operation);
    // A nonzero target sends the colour through OpColor2 and returns early, so neither the node's
    // LCK_NODE_COLOUR_SET flag nor the leaf's LCK_LEAF_FRAME_B is raised for it.
    if (m_use->target != 0) {
        node->OpColor2(operation, m_colour);
        return;
    }
    node->OpColor(operation, m_colour);
    node->renderFlags |= LCK_NODE_COLOUR_SET;
    // Slot() needs no second null check, because a node was found through it above.
    Slot()->flags |= LCK_LEAF_FRAME_B;
}

LckModMMCN200::LckModMMCN200(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourBlockModule(effect, emitter, slot, PlMakeTag("MMCN")) {}

void LckModMMCN200::OnBegin(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    // The colour is constant, so it is copied once here and OnApply reuses it.
    for (int32_t i = 0; i < 4; ++i) m_colour[i] = m_block->colour[i];
    LckColourModule::OnBegin(matrix, step);
}

// Turns a period and two colours into the terms Value needs. A period of 0 gives rate 0, which
// freezes the wave at its phase instead of dividing by zero. A crest below its trough gives a
// negative half, and the channel then swings the other way round.
void LckColourWave::Set(float period, const float crest[4], const float troughs[4], float phaseDegrees) {
    rate = period != 0.0f ? 360.0f / period : 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        trough[i] = troughs[i];
        half[i] = (crest[i] - troughs[i]) * 0.5f;
    }
    phase = phaseDegrees;
}

void LckColourWave::Value(float out[4], float t) const {
    const float s = LckSin16(LckModDegToAngle(rate * t + phase));
    // The sine is shifted from -1..1 to 0..2 and scaled by half the distance, so each channel
    // stays between trough and crest. With trough 0.2 and crest 1.0, half is 0.4: a sine of -1
    // gives 0.2, 0 gives 0.6 and 1 gives 1.0.
    for (int32_t i = 0; i < 4; ++i) out[i] = half[i] * (s + 1.0f) + trough[i];
}

LckModMMCS201::LckModMMCS201(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourBlockModule(effect, emitter, slot, PlMakeTag("MMCS")) {}

void LckModMMCS201::OnBegin(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    float crest[4], trough[4];
    for (int32_t i = 0; i < 4; ++i) {
        crest[i] = m_block->channel[i][0];
        trough[i] = m_block->channel[i][1];
    }
    m_wave.Set(m_block->period, crest, trough, m_block->phase);
    LckColourModule::OnBegin(matrix, step);
}

void LckModMMCS201::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    // The colour is worked out from the clock and not added up from steps, so a skipped or uneven
    // update leaves no drift.
    m_wave.Value(m_colour, GetTime(int32_t(m_block->timeKind)));
}

LckModMCRN202::LckModMCRN202(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourBlockModule(effect, emitter, slot, PlMakeTag("MCRN")) {}

// The four channels share one seed and differ by the draw index i. Reusing an index would tie two
// channels to the same draw.
void LckModMCRN202::Draw() {
    const int32_t kind = m_block->randomKind;
    const int32_t seed = LckModRandomSeed(*this, kind);
    for (int32_t i = 0; i < 4; ++i) {
        m_colour[i] = LckModRandomDraw(kind, seed, i, m_block->channel[i][0], m_block->channel[i][1]);
    }
}

void LckModMCRN202::OnBegin(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    // Kinds other than 3 get their one draw here and keep it. Kind 3 leaves the drawing to
    // OnUpdate.
    if (m_block->randomKind != 3) Draw();
    LckColourModule::OnBegin(matrix, step);
}

void LckModMCRN202::OnUpdate(LckMatrix*, float step) {
    // A zero step draws nothing, so the colour holds still while time does not advance.
    if (!IsStopped() && m_block->randomKind == 3 && step != 0.0f) Draw();
}

LckModMCRS203::LckModMCRS203(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourBlockModule(effect, emitter, slot, PlMakeTag("MCRS")) {}

// Each quantity has its own draw index under the one seed: 0 for the period, 1 to 4 for the
// troughs, 5 to 8 for the crests and 9 for the phase. In the block, c[0] is the crest's range and
// c[1] the trough's.
void LckModMCRS203::Draw() {
    const int32_t kind = m_block->randomKind;
    const int32_t seed = LckModRandomSeed(*this, kind);
    const float period = LckModRandomDraw(kind, seed, 0, m_block->period[0], m_block->period[1]);
    float crest[4], trough[4];
    for (int32_t i = 0; i < 4; ++i) {
        const float(*c)[2] = m_block->channel[i];
        trough[i] = LckModRandomDraw(kind, seed, 1 + i, c[1][0], c[1][1]);
        crest[i] = LckModRandomDraw(kind, seed, 5 + i, c[0][0], c[0][1]);
    }
    m_wave.Set(period, crest, trough, LckModRandomDraw(kind, seed, 9, m_block->phase[0], m_block->phase[1]));
}

void LckModMCRS203::OnBegin(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    Draw();
    // The colour is set already at the beginning, so it is valid before the first update.
    m_wave.Value(m_colour, GetTime(int32_t(m_block->timeKind)));
    LckColourModule::OnBegin(matrix, step);
}

void LckModMCRS203::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    // Kind 3 draws a new wave on each update with a nonzero step, except the first, which still
    // runs on the wave drawn in OnBegin. MarkUpdated below ends that exception.
    if (m_block->randomKind == 3 && step != 0.0f && UpdatedOnce()) Draw();
    m_wave.Value(m_colour, GetTime(int32_t(m_block->timeKind)));
    MarkUpdated();
}

LckModMMCG204::LckModMMCG204(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourKeyedModule(effect, emitter, slot, PlMakeTag("MMCG")) {
    StartChannels(sizeof(LckChannelKey));
}

void LckModMMCG204::OnUpdate(LckMatrix*, float step) {
    if (!IsStopped()) UpdateChannels(step);
}

void LckModMMCG204::OnEvent(int32_t kind, uintptr_t word) {
    if (IsStopped() || (kind != 0 && kind != 1)) return;
    // The low four bits choose the channels and the upper sixteen give the key index. For kind 1
    // the word 0x00020005 moves channels 0 and 2 to key 2. Kind 0 ignores the index and follows
    // each channel's own jump index. A channel whose target is outside its keys carries on
    // unchanged.
    const uint32_t bits = uint32_t(word);
    for (int32_t i = 0; i < 4; ++i) {
        if ((bits & (1u << i)) != 0) m_channels[i].Jump(kind, int64_t(bits >> 16));
    }
}

LckModMCRG205::LckModMCRG205(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourKeyedModule(effect, emitter, slot, PlMakeTag("MCRG")) {
    if (m_block != nullptr) {
        // Bind has to come before StartChannels, since starting a channel loads key 0 and a random
        // key is drawn through the bound module. The offset i gives each channel a different seed.
        for (int32_t i = 0; i < 4; ++i) m_channels[i].Bind(this, m_block->randomKind, i, sizeof(LckRandomChannelKey));
    }
    StartChannels(sizeof(LckRandomChannelKey));
}

void LckModMCRG205::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    if (m_block->randomKind == 3 && step != 0.0f && UpdatedOnce()) {
        // The new targets are drawn before the channels advance, so this update already eases
        // toward them.
        for (LckRandomChannel& c : m_channels) c.Redraw();
    }
    UpdateChannels(step);
    MarkUpdated();
}

LCK_MODULE_ENTRY_DEFINE(LckModMMCN200)
LCK_MODULE_ENTRY_DEFINE(LckModMMCS201)
LCK_MODULE_ENTRY_DEFINE(LckModMCRN202)
LCK_MODULE_ENTRY_DEFINE(LckModMCRS203)
LCK_MODULE_ENTRY_DEFINE(LckModMMCG204)
LCK_MODULE_ENTRY_DEFINE(LckModMCRG205)
