// A fighting character's effect tasks and its two attachment slots: linked
// draw tasks of a cached effect scene that follow the character.
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/effect/zp_effect.h"

namespace {

// Switches the character's effect tasks and manages its attachment slots. Creating an attachment
// finds a cached scene and links a draw task to the character; killing it also empties the slot.
constexpr int32_t kPlayerCommonBank = 320;  // "player_common"
constexpr int32_t kFirstAttachmentModel = 26;

}  // namespace

void CZp::EffectSet(int32_t task, int32_t mode) {
    CZpEffect* effect = m_effect[task];
    if (effect == nullptr) return;
    switch (mode) {
        case 0:
            effect->SetOn();
            break;
        case 1:
            effect->SetOff();
            break;
        // Any mode other than 0 or 1 ends here.
        default:
            effect->ForceOff();
            break;
    }
}

void CZp::AttachmentCreate(int32_t slot) {
    int32_t bank = kPlayerCommonBank, model = kFirstAttachmentModel;
    if (slot == 1) {
        const int32_t* record = GetAttachmentRecord();
        // The record holds two bank and model pairs: words 0 and 1 for side 0, words 2 and 3 for
        // any other side.
        const int32_t word = m_param.side != 0 ? 2 : 0;
        bank = record[word];
        model = record[word + 1];
    }
    CAvpDiamante* scene = ObjCache_Find(bank, -1);
    // Without a cached scene and its data set, the slot keeps its previous value.
    if (scene == nullptr || scene->GetDataSet() == nullptr) return;
    m_attachSlot[slot] = TDrawTask::CreateLinkedWithOwner(this, scene->GetDataSet(), model, this);
}

void CZp::AttachmentKill(int32_t slot) {
    if (m_attachSlot[slot] != nullptr) m_attachSlot[slot]->Kill();
    // Emptying the slot keeps a second call from killing the same task again.
    m_attachSlot[slot] = nullptr;
}
