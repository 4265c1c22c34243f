// The game's command modules (5200, 5300, 5400), ambient light (5500), scene
// fog colour (400) and the scale by acceleration (42).
#include "effects/modules/game/lck_game_modules.h"

#include "effects/modules/catalogue/lck_module_catalogue.h"

#include "effects/base/node/lck_node.h"
#include "engine/fade/fade.h"
#include "engine/light_fog/scene_fog.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "framework/core/object.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/effect_commands/game_effect_modules.h"
#include "game/stage/event_actor/event_actor.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "sound/manager/sound_manager.h"

namespace {

// The character's numbered requests that start and end its effect.
constexpr int32_t kRequestEffectStart = 57;
constexpr int32_t kRequestEffectEnd = 58;
constexpr int32_t kFirstVoiceId = 100000;
constexpr int32_t kSceneFogSets = 6;

// True when either flag is non-zero. Callers then drop the command; nothing is kept for a later
// try.
bool EventActorBusy() { return TEventActor::IsFastForward() != 0 || TEventActor::IsSkipped() != 0; }

// Kinds 3 and 4: the shown character type; `none` for number 0 or below.
void EventActorTarget(int32_t number, int32_t none) {
    // Numbers 1 to 11 are counted from one in the data and go down by one, while numbers from 12
    // on pass unchanged. So 1 gives 0, 11 gives 10 and 12 stays 12; the value 11 is not produced.
    // The second argument is -1 for the `none` target and 0 for a numbered one.
    if (number <= 0) {
        TEventActor::SetTarget(none, -1);
    } else if (number <= 11) {
        TEventActor::SetTarget(number - 1, 0);
    } else {
        TEventActor::SetTarget(number, 0);
    }
}

// The one level goes to red, green and blue alike, and it is set before the lights are applied.
void AmbientApply(float level) {
    qvLightSetAmbient(level, level, level);
    qvLightApplyAll();
}

}  // namespace

// CheckedBlock may leave m_block null, so OnBegin tests it before reading.
LckModMPRD5200::LckModMPRD5200(LckEffectContext* effect, LckEmitterContext* emitter,
                               LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPRD")),
      m_block(CheckedBlock<LckEventCommandBlock>()) {
    // Added with OR, so that state bits set by the base constructor stay.
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMPRD5200::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    const LckEventCommandBlock& b = *m_block;
    const float x = float(b.extra[0]), y = float(b.extra[1]);
    switch (b.kind) {
        case 2:
            // This kind takes its number from b.scene, not b.number, and also plays the overlay on
            // a start. Like kinds 3 and 4 it runs even while the event actor is busy.
            if (b.on != 0) {
                TEventActor::StartAnimations(2, b.scene, x, y);
                ScreenOverlay_Play(1, 0, 1);
            } else {
                TEventActor::EndAnimations(2);
            }
            break;
        case 3:
        case 4:
            if (b.on == 0) {
                TEventActor::Reset();
            } else {
                // Kind 3 falls back to 200 and kind 4 to 100. Kind 3 with number 0 calls
                // SetTarget(200, -1); kind 4 with number 5 calls SetTarget(4, 0).
                EventActorTarget(b.number, b.kind == 3 ? 200 : 100);
            }
            break;
        case 10:
        case 20:
        case 21:
        case 22:
        case 30:
        case 31:
        case 32:
            // Drops ends as well as starts during a fast forward or after a skip.
            if (EventActorBusy()) break;
            if (b.on != 0) {
                // The kind itself is handed on as the animation group, so a start and its end must
                // carry the same kind.
                TEventActor::StartAnimations(b.kind, b.number, x, y);
            } else {
                TEventActor::EndAnimations(b.kind);
            }
            break;
        default:
            break;
    }
}

LckModMPRD5300::LckModMPRD5300(LckEffectContext* effect, LckEmitterContext* emitter,
                               LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPRD")),
      m_block(CheckedBlock<LckSoundCommandBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMPRD5300::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr || EventActorBusy()) return;
    // The id picks the path and is passed on unchanged: 99999 plays as a sound effect at 1.0f,
    // 100000 as a voice.
    if (m_block->id < kFirstVoiceId) {
        SoundPlaySeById(m_block->id, 1.0f);
    } else {
        SoundPlayVoiceById(m_block->id);
    }
}

LckModMPRD5400::LckModMPRD5400(LckEffectContext* effect, LckEmitterContext* emitter,
                               LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPRD")),
      m_block(CheckedBlock<LckCharaCommandBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMPRD5400::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    const LckCharaCommandBlock& b = *m_block;
    // Other slot values skip the character request but still reach the fades below, so a fade
    // command needs no valid slot.
    if (b.slot == 0 || b.slot == 1) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(b.slot)) {
            if (b.command == 1) chara->RequestDefault(kRequestEffectStart);
            if (b.command == 2) chara->RequestDefault(kRequestEffectEnd);
        }
    }
    // Tested after the character requests on purpose of order: commands 1 and 2 still reach the
    // character while the event actor is busy, and the fades alone are dropped.
    if (EventActorBusy()) return;
    // Odd commands fade in and even ones fade out, in pairs for white, black and tint; b.frames is
    // the length. Commands 1 and 2 end in the default.
    switch (b.command) {
        case 10001:
            Fade_InFromWhite(b.frames);
            break;
        case 10002:
            Fade_OutToWhite(b.frames);
            break;
        case 10003:
            Fade_InFromBlack(b.frames);
            break;
        case 10004:
            Fade_OutToBlack(b.frames);
            break;
        case 10005:
            Fade_InFromTint(b.frames);
            break;
        case 10006:
            Fade_OutToTint(b.frames);
            break;
        default:
            break;
    }
}

LckModMPRD5500::LckModMPRD5500(LckEffectContext* effect, LckEmitterContext* emitter,
                               LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPRD")),
      m_block(CheckedBlock<LckAmbientBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMPRD5500::OnDraw(LckMatrix*, float) {
    if (m_block == nullptr) return;
    if (m_block->command == 100) AmbientApply(1.0f);
    if (m_block->command == 101) AmbientApply(0.0f);
    // As the data expects: black in every case, so 100 ends black too.
    AmbientApply(0.0f);
}

LckModMFGS400::LckModMFGS400(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MFGS")) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMFGS400::OnDraw(LckMatrix*, float) {
    // The fog colour comes from the node that draws this slot. Without a slot or node the fog is
    // left as it was.
    const LckNode* node = m_slot != nullptr ? m_slot->renderer : nullptr;
    if (node == nullptr) return;
    // All six sets, 0 to 5, get the same colour and the same last two arguments.
    for (int32_t n = 0; n < kSceneFogSets; ++n) {
        SceneFog_Enable(n);
        SceneFog_Set(n, node->colour[0], node->colour[1], node->colour[2], 1.0f, 1000.0f);
    }
}

// Values for the same index add up until OnStep zeroes them; an index outside 0 to 3 is ignored.
void LckModMFGS400::OnParam(int32_t index, float value) {
    if (index >= 0 && index < 4) m_params[index] += value;
}

void LckModMFGS400::OnStep() {
    for (float& p : m_params) p = 0.0f;
}

LckModMSAX42::LckModMSAX42(LckEffectContext* effect, LckEmitterContext* emitter,
                           LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("MSAX")),
      m_block(CheckedBlock<LckAccelScaleBlock>()) {}

// Scale 1 plus the way covered under constant acceleration from rest, a * t * t / 2, for each
// axis. With accel 2 and t 3, s is 4.5 and the scale 10; at t 0 it is 1. Reads m_block unchecked,
// so callers test it first.
void LckModMSAX42::ScaleAt(float t) {
    const float s = t * t * 0.5f;
    m_held = {m_block->accel[0] * s + 1.0f, m_block->accel[1] * s + 1.0f,
              m_block->accel[2] * s + 1.0f, 0.0f};
}

void LckModMSAX42::OnBegin(LckMatrix*, float) {
    // Without a block the scale is not switched on, and OnUpdate and OnFinish do nothing either.
    if (m_block != nullptr) SetApplying(true);
}

void LckModMSAX42::OnUpdate(LckMatrix*, float) {
    if (m_block != nullptr) ScaleAt(GetTime(m_block->timeKind));
}

void LckModMSAX42::OnFinish(LckMatrix*, float) {
    if (m_block == nullptr || m_record == nullptr) return;
    // Takes off the time by which m_time ran past the end of the window, so the last scale does
    // not depend on the step length. With GetTime and m_time at 10.5 and windowEnd at 10, the
    // scale is computed for 10.
    ScaleAt(GetTime(m_block->timeKind) - (m_time - m_record->windowEnd));
}

// A new module type needs a line here as well as a row in kGameModules below.
LCK_MODULE_ENTRY_DEFINE(LckModMPRD5200)
LCK_MODULE_ENTRY_DEFINE(LckModMPRD5300)
LCK_MODULE_ENTRY_DEFINE(LckModMPRD5400)
LCK_MODULE_ENTRY_DEFINE(LckModMPRD5500)
LCK_MODULE_ENTRY_DEFINE(LckModMFGS400)
LCK_MODULE_ENTRY_DEFINE(LckModMSAX42)

void GameEffectModules_Register() {
    // Static, because the catalogue receives a pointer to the rows and may read them after this
    // call returns.
    static const LckModuleCatalogueEntry kGameModules[] = {
        {LckModMSAX42_Factory, LckModMSAX42_TypeId},       {LckModMFGS400_Factory, LckModMFGS400_TypeId},
        {LckModMPRD5200_Factory, LckModMPRD5200_TypeId},   {LckModMPRD5300_Factory, LckModMPRD5300_TypeId},
        {LckModMPRD5400_Factory, LckModMPRD5400_TypeId},   {LckModMPRD5500_Factory, LckModMPRD5500_TypeId},
    };
    EffectModules_SetGameModules(kGameModules, sizeof kGameModules / sizeof kGameModules[0]);
}
