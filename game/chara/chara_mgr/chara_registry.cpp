// The character manager's factory and registry: characters created by type,
// the live list and the look-ups by slot, side, area and handle.
#include "game/chara/chara_mgr/chara_mgr.h"

#include "framework/core/debug.h"
#include "game/bosses/boss/boss.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/types/zp_types.h"

namespace {

constexpr int32_t kBossType = 10;

// The upper bound is excluded: with a count of 3, the words 0 to 2 pass and 3 does not.
bool CharaWordInRange(int32_t word, int32_t count) { return word >= 0 && word < count; }

}  // namespace

void CCharaMgr::EntryChara(const CZp::CreateParam& param) {
    if (s_manager != nullptr) s_manager->CreateChara(param);
}

void CCharaMgr::CreateChara(const CZp::CreateParam& param) {
    // Types outside 0 to 10 are dropped without a message, CHTYPE_NONE (11) among them.
    if (param.charaType < 0 || param.charaType > kBossType) return;
    // Tested before creation because these words index the look-up arrays, and because the boss
    // branch below reads the record without a null test.
    if (!CharaWordInRange(param.charaSlot, 3) || !CharaWordInRange(param.side, 3) ||
        !CharaWordInRange(param.areaNo, 4) || CsdGetRecord(param.csdIndex) == nullptr) {
        PlErrorPrintf("[CharaMgr] type %d: slot %d, side %d, area %d or record %d out of range; "
                      "nothing created",
                      param.charaType, param.charaSlot, param.side, param.areaNo, param.csdIndex);
        return;
    }
    bool freeEntry = false;
    // The search starts at 1, since entry 0 stays empty, which leaves seven usable entries.
    // Testing here avoids building a character that Register would then turn away.
    for (int32_t i = 1; i < kLiveEntries; ++i) freeEntry = freeEntry || m_live[i] == nullptr;
    if (!freeEntry) {
        PlErrorPrintf("[CharaMgr] seven characters live; type %d not created", param.charaType);
        return;
    }
    // A boss's variant comes from its record, the other types go by their number. The new
    // character is not stored here; Register fills the list and the look-ups.
    if (param.charaType == kBossType) {
        BossCreate(CsdGetRecord(param.csdIndex)->bossVariant, m_charaParent, param);
    } else {
        ZpTypeCreate(param.charaType, m_charaParent, param);
    }
}

void CCharaMgr::Register(CZp* chara, const CZp::CreateParam& param) {
    CCharaMgr* mgr = s_manager;
    if (mgr == nullptr) return;
    int32_t entry = 1;
    while (entry < kLiveEntries && mgr->m_live[entry] != nullptr) ++entry;
    if (entry == kLiveEntries) {
        PlErrorPrintf("[CharaMgr] live list full; character %d not registered", chara->GetHandle());
        return;
    }
    mgr->m_live[entry] = chara;
    // This is the highest entry used so far, not the number of characters: with entries 1 to 3
    // filled, removing the one in 2 and registering another leaves it at 3. Unregister does not
    // lower it.
    if (entry > mgr->m_liveCount) mgr->m_liveCount = entry;
    // The latest character registered for a slot, side or area replaces the one before in that
    // look-up, while both stay in the live list.
    if (CharaWordInRange(param.charaSlot, 3)) mgr->m_bySlot[param.charaSlot] = chara;
    if (CharaWordInRange(param.side, 3)) mgr->m_bySide[param.side] = chara;
    if (CharaWordInRange(param.areaNo, 4)) mgr->m_byArea[param.areaNo] = chara;
}

void CCharaMgr::Unregister(CZp* chara, const CZp::CreateParam& param) {
    CCharaMgr* mgr = s_manager;
    if (mgr == nullptr) return;
    for (CZp*& entry : mgr->m_live) {
        if (entry == chara) entry = nullptr;
    }
    // The look-ups are cleared just where they still name this character, so removing one that has
    // been replaced leaves its successor in place.
    if (CharaWordInRange(param.charaSlot, 3) && mgr->m_bySlot[param.charaSlot] == chara) {
        mgr->m_bySlot[param.charaSlot] = nullptr;
    }
    if (CharaWordInRange(param.side, 3) && mgr->m_bySide[param.side] == chara) mgr->m_bySide[param.side] = nullptr;
    if (CharaWordInRange(param.areaNo, 4) && mgr->m_byArea[param.areaNo] == chara) {
        mgr->m_byArea[param.areaNo] = nullptr;
    }
}

CZp* CCharaMgr::GetPlayerChara(int32_t slot) {
    return s_manager != nullptr && CharaWordInRange(slot, 3) ? s_manager->m_bySlot[slot] : nullptr;
}

CZp* CCharaMgr::GetRivalChara(int32_t side) {
    return s_manager != nullptr && CharaWordInRange(side, 3) ? s_manager->m_bySide[side] : nullptr;
}

// The character's address as an integer, 0 when there is none.
intptr_t CCharaMgr::GetCharaByArea(int32_t area) {
    if (s_manager == nullptr || !CharaWordInRange(area, 4)) return 0;
    return reinterpret_cast<intptr_t>(s_manager->m_byArea[area]);
}

CZp* CCharaMgr::FindChara(int32_t key) {
    if (s_manager == nullptr) return nullptr;
    // Runs up to and including m_liveCount because that is an index, not a size. Entry 0 and gaps
    // left by removed characters are null and skipped.
    for (int32_t i = 0; i <= s_manager->m_liveCount; ++i) {
        CZp* chara = s_manager->m_live[i];
        if (chara != nullptr && chara->GetHandle() == key) return chara;
    }
    return nullptr;
}

bool CCharaMgr::HasChara(int32_t key) { return FindChara(key) != nullptr; }
