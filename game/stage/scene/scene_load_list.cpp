// Bank load lists of a story scene and of a versus game, each followed by
// the companion banks of its entries. Nothing is merged: the game flow's
// loader sorts the list and drops duplicates and -1 entries.
#include <initializer_list>
#include <utility>

#include "framework/core/debug.h"
#include "game/fighter/csd/csd_table.h"
#include "game/stage/scene/scene_table.h"

namespace {

constexpr int32_t kCompanionListSize = 256;
constexpr int32_t kBossType = 10;
constexpr int32_t kBossModelBanks[3] = {101, 102, 103};  // "boss_a", "boss_b", "boss_c"

// The body bank of a boss rival: its parameter record's variant word for
// the player's story character (1 B, 2 C, any other A).
int32_t BossModelBank(const MissionCharaEntry& rival, int32_t playerType) {
    const int32_t csd = playerType >= 0 && playerType < 6 ? rival.csd[playerType] : -1;
    const CsdRecord* record = csd >= 0 ? CsdGetRecord(csd) : nullptr;
    const int32_t variant = record != nullptr ? record->bossVariant : 0;
    return kBossModelBanks[variant == 1 || variant == 2 ? variant : 0];
}

class BankList {
public:
    BankList(int32_t* list, int32_t capacity)
        : m_list(list), m_capacity(list != nullptr ? capacity : 0) {}

    // Appends n; a full list drops it with one message.
    void Add(int32_t n) {
        if (m_count < m_capacity) {
            m_list[m_count++] = n;
        } else if (!m_full) {
            m_full = true;
            PlErrorPrintf("Scene: load list full at %d banks", m_capacity);
        }
    }
    void AddSet(int32_t n) {
        if (n != -1) Add(n);
    }
    void AddChara(int32_t type, int32_t variant) {
        if (type < 0 || type >= CHARA_TYPE_COUNT) return;
        AddSet(CharaBankTable[type][0]);
        AddSet(CharaBankTable[type][1]);
        if (variant < 0 || variant > 1) return;
        AddSet(CharaVariantBankTable[type][variant][0]);
        AddSet(CharaVariantBankTable[type][variant][1]);
    }
    // The companion of every entry so far, one per occurrence, appended.
    void AddCompanions() {
        int32_t extra[kCompanionListSize];
        BankList companions(extra, kCompanionListSize);
        for (int32_t i = 0; i < m_count; ++i) {
            for (const CompanionBank* c = CompanionBankTable; c->bank != -1; ++c) {
                if (c->bank != m_list[i]) continue;
                PlWarningPrintf("Additional %d", c->bank);
                PlWarningPrintf("Additional %d", c->companion);
                companions.Add(c->companion);
            }
        }
        for (int32_t i = 0; i < companions.m_count; ++i) Add(extra[i]);
    }
    int32_t Count() const { return m_count; }

private:
    int32_t* m_list;
    int32_t m_capacity;
    int32_t m_count = 0;
    bool m_full = false;
};

}  // namespace

void SceneBuildLoadList(int32_t playerType, int32_t n, int32_t* count, int32_t* list,
                        int32_t playerVariant, int32_t capacity) {
    BankList banks(list, capacity);
    const SceneRecord* scene = SceneGetRecord(n);
    if (scene != nullptr) {
        const MissionRecord* m = scene->mission;
        banks.AddChara(playerType, playerVariant);
        if (const StageRecord* s = StageGetRecord(m->stage)) {
            banks.AddSet(s->bank);
            banks.AddSet(s->effectBank);
            banks.AddSet(s->spriteBank);
        }
        banks.AddSet(m->extraBank[0]);
        banks.AddSet(m->extraBank[1]);
        for (int32_t b : scene->bank) banks.AddSet(b);
        for (const MissionCharaEntry& rival : m->rival) {
            if (rival.type != -1) banks.AddChara(rival.type, rival.type == 6 ? 1 : 0);
            // The boss's body lies in a bank of its own, named by no table row.
            if (rival.type == kBossType) banks.Add(BossModelBank(rival, playerType));
        }
        if (m->kind != 4 && m->kind != 5) banks.Add(206);
        banks.Add(160);
        banks.AddCompanions();
    }
    if (count != nullptr) *count = banks.Count();
}

void StageBuildLoadList(int32_t typeA, int32_t typeB, int32_t stage, int32_t* count, int32_t* list,
                        int32_t variantA, int32_t variantB, int32_t capacity) {
    BankList banks(list, capacity);
    const StageRecord* s = StageGetRecord(stage);
    if (s != nullptr) {
        for (int32_t type : {typeA, typeB}) {
            if (type < 0 || type >= CHARA_TYPE_COUNT) continue;
            banks.AddSet(CharaBankTable[type][0]);
            banks.AddSet(CharaBankTable[type][1]);
        }
        for (auto [type, variant] : {std::pair{typeA, variantA}, std::pair{typeB, variantB}}) {
            if (type < 0 || type >= CHARA_TYPE_COUNT || variant < 0 || variant > 1) continue;
            banks.AddSet(CharaVariantBankTable[type][variant][0]);
            banks.AddSet(CharaVariantBankTable[type][variant][1]);
        }
        banks.Add(s->bank);
        banks.Add(s->effectBank);  // kept even when -1
        banks.Add(188);
        banks.Add(160);
        if (stage == 2) banks.Add(316);
        banks.AddCompanions();
    }
    if (count != nullptr) *count = banks.Count();
}
