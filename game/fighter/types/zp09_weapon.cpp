// Type 7's weapon: chosen at its start request, in versus play, from the
// players' status words; kind 5 in story play.
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_types.h"

namespace {

// Every row holds the kinds 0, 2, 5 once.
constexpr int32_t kZp09Weapons[6][3] = {{0, 2, 5}, {0, 5, 2}, {2, 0, 5}, {2, 5, 0}, {5, 0, 2}, {5, 2, 0}};

int32_t Zp09CsdIndexOf(int32_t kind) { return kind == 0 ? 19 : kind == 2 ? 20 : 21; }

}  // namespace

void CZp09::OnStartRequest() {
    ChooseWeapon();
    CreateWeaponPart();
}

// The part of the weapon kind: object 5 for kind 0, 6 for kind 2, else 4.
void CZp09::CreateWeaponPart() {
    if (GetAttachment(0) != nullptr) return;
    CZpPartRecord record = GetTypeInfo().partModels[GetVariant() == 1 ? 1 : 0][0];
    record.object = m_weaponKind == 0 ? 5 : m_weaponKind == 2 ? 6 : 4;
    m_gun = CZpPartTask::Create(this, 0, record, ZpGunDataOf(7));
}

void CZp09::OnDisplayPartRequest() {
    if (m_display == nullptr) {
        m_display = CZpPartModel::Create(this, GetTypeInfo().partModels[GetVariant() == 1 ? 1 : 0][1]);
    }
    m_record[4] = 1;
}

void CZp09::ChooseWeapon() {
    PlayerStatus slot0{};
    if (PlayerSync::GetStatus(&slot0, 0) == 0 || slot0.byte[PLAYER_STATUS_PLAY_TYPE] == 0) return;
    const uint8_t round = slot0.byte[18];
    if (round == 1) {
        // The status word at bytes 32-35 of the character's own slot.
        PlayerStatus own{};
        const int32_t player = GetCharaSlot() == 1 ? 1 : 0;
        if (PlayerSync::GetStatus(&own, player) != 0) {
            m_choice = int32_t(uint32_t(own.byte[32]) | uint32_t(own.byte[33]) << 8 |
                               uint32_t(own.byte[34]) << 16 | uint32_t(own.byte[35]) << 24);
        }
    }
    // Taken unsigned, so a peer's negative word cannot leave the table.
    const uint32_t row = uint32_t(m_choice) % 6u;
    const uint32_t column = uint32_t(round) % 3u;
    m_weaponKind = kZp09Weapons[row][column];
    m_param.csdIndex = Zp09CsdIndexOf(m_weaponKind);
}
