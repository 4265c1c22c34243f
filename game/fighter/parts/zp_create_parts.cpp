// The part tasks a character type creates, and their restart with the
// character.
#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_types.h"

// Creates, restarts and detaches the parts in a character's two attachment slots. The casts pass
// over slots that are empty or hold something other than a CZpPartTask.
void CZp::CreateParts() {}

void CZp::ResetAttachments() {
    for (int32_t hand = 0; hand < 2; ++hand) {
        auto* part = dynamic_cast<CZpPartTask*>(GetAttachment(hand));
        if (part != nullptr) part->Restart();
    }
}

void CZp::DetachParts() {
    for (int32_t hand = 0; hand < 2; ++hand) {
        auto* part = dynamic_cast<CZpPartTask*>(GetAttachment(hand));
        if (part != nullptr) part->ForgetChara();
    }
    // Emptied last, because the loop above still finds the parts through these slots.
    ClearAttachments();
}

void CZpType::CreateParts() {
    const int32_t variant = GetVariant() == 1 ? 1 : 0;
    const CZpGunData* gun = ZpGunDataOf(m_info->type);
    CZpPartTask::Create(this, 0, m_info->partModels[variant][0], gun);
    // Only type 4 fills slot 1, with the same gun data.
    if (m_info->type == 4) CZpPartTask::Create(this, 1, m_info->partModels[variant][1], gun);
}
