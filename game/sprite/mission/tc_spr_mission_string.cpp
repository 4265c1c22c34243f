/*
 * Runs one mission text as steps: load the bank, build the kind's scene with its sounds, then play
 * to the end. Main moves m_step on from 0 and builds on its third call at the earliest. Draw shows
 * nothing while no scene exists.
 */
#include "game/sprite/mission/tc_spr_mission_string.h"

#include "game/sprite/mission/mission_spr_bank.h"
#include "sound/manager/sound_manager.h"

namespace {

struct MissionStringKind {
    int32_t texture, texList, scene;
    uint32_t sounds[2];  // 0: none
};

constexpr MissionStringKind kMissionStringKinds[SPR_MISSION_STRING_KINDS] = {
    {39, 32, 23, {0x8000279E, 0x80002797}},
    {39, 32, 4, {0x80002798, 0x800027B8}},
    {34, 27, 1, {0x8000279E, 0}},
    {34, 27, 20, {0, 0}},
};

}  // namespace

TCSprMissionString::TCSprMissionString(MlTask* parent, const float placement[4], const int32_t record[2])
    : TCSpr(parent), m_kind(record[0]) {
    SetPlacement(placement);
    m_bank = SPR_MISSION_BANK;
}

void TCSprMissionString::Main() {
    if (m_step < 2) {
        LoadBankStep("void TCSprMissionString::Main()", true);
        return;
    }
    if (m_step == 2) {
        // Another kind builds nothing and so never draws.
        if (m_kind < 0 || m_kind >= SPR_MISSION_STRING_KINDS) return;
        const MissionStringKind& k = kMissionStringKinds[m_kind];
        // The table's columns run the other way round from these arguments: kind 1 passes scene 4,
        // texture list 32, texture 39. A failed build leaves the step at 2, so the next Main tries
        // again.
        if (!BuildBase(m_bank, k.scene, k.texList, k.texture)) return;
        // Played only after a successful build, so repeated tries do not repeat the cues.
        for (uint32_t cue : k.sounds)
            if (cue != 0) SoundPlaySe(cue);
        m_player.Setup(m_texList, m_scene, false, 1.0f, GetPriority());
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
        m_step = 3;
        return;
    }
    PlayToEnd();
}

void TCSprMissionString::Draw() {
    if (IsAllHidden() != 0 || m_visible == 0 || m_scene == nullptr) return;
    DrawAtPosition();
}
