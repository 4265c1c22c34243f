/*
 * Runs the scene that presents the two opponents, as a root task with one child task per portrait.
 * The root's m_phase checks the players, builds set A, waits for bank B, builds set B, holds until
 * it is told to proceed and then plays the climax, where the end of layer B7 finishes the task.
 * One timer, restarted at the climax, drives the layers' cues and the sound marks. Bad player data
 * or a bank that will not come ends the scene through Fail.
 */
#include "game/flow/rival_appear/rival_appear.h"

#include <iterator>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "framework/core/debug.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/lamp/lamp.h"
#include "game/result/resource/result_bands.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "game/stage/screen_shatter/screen_shatter.h"
#include "sound/manager/sound_manager.h"

namespace RivalAppear {

const SInfoSpr kInfoSpr = {354, 351, 6, 18, 5, 17, {2, 3}, {0, 1, 4}, 9, 8, 11, 10, 15, {12, 13, 14}, 0, 6, 7, 16,
                           {1, 2, 3, 4}, 5};
// Voice numbers by character index, so the order has to match the rows of kPortraitBanks.
const SInfoSnd kInfoSnd = {{1099, 1098, 1101, 1100, 1102, 1103, 1104, 1105, 1097}};

namespace {

constexpr const char* kRootRequester =
    "RivalAppear::TRoot::TRoot(ApTask *, const RivalAppear::SInfoSpr *, const RivalAppear::SInfoSnd *, unsigned int)";
constexpr const char* kRootReleaser = "RivalAppear::TRoot::~TRoot()";
constexpr const char* kCharaRequester = "RivalAppear::TChara::TChara(ApTask *, const RivalAppear::TChara::SInfo *)";
constexpr const char* kCharaReleaser = "RivalAppear::TChara::~TChara()";

// Left costume 0 and 1, right costume 0 and 1, then 0.
constexpr int32_t kPortraitBanks[kCharacters][5] = {
    {356, 358, 360, 362, 0}, {364, 366, 368, 370, 0}, {372, 374, 376, 378, 0},
    {380, 382, 384, 386, 0}, {388, 390, 392, 394, 0}, {396, 398, 400, 402, 0},
    {404, 406, 408, 410, 0}, {412, 414, 416, 418, 0}, {364, 366, 368, 370, 0}};

constexpr int32_t kPriority[TRoot::kLayers] = {1500, 1300, 1200, 1300, 1300, 1300, 1200, 1100, 1300};
// Before the climax, and after it (its timer restarted at 0).
constexpr TRoot::SoundMark kEntryMarks[] = {
    {1.0f, TRoot::SOUND_CUE, int32_t(0x800027B2u)}, {40.0f, TRoot::SOUND_VOICE, 1088}, {120.0f, TRoot::SOUND_MUSIC, 16}};
constexpr TRoot::SoundMark kClimaxMarks[] = {
    {1.0f, TRoot::SOUND_CUE, int32_t(0x800027B5u)},  {50.0f, TRoot::SOUND_OWN_VOICE, 0},
    {60.0f, TRoot::SOUND_CUE, int32_t(0x800027B6u)}, {90.0f, TRoot::SOUND_CUE, int32_t(0x8000278Eu)},
    {100.0f, TRoot::SOUND_CUE, int32_t(0x8000278Eu)}, {140.0f, TRoot::SOUND_VOICE, 1107},
    {210.0f, TRoot::SOUND_OTHER_VOICE, 0}};

}  // namespace

int32_t PortraitBank(int32_t character, int32_t right, int32_t costume) {
    if (character < 0 || character >= kCharacters || costume < 0 || costume > 1) return -1;
    // Character 2 on the right in costume 1 takes column 2 + 1 of {372, 374, 376, 378, 0}, bank
    // 378. With costume limited to 0 and 1 the fifth column is out of reach.
    return kPortraitBanks[character][(right != 0 ? 2 : 0) + costume];
}

// ---- TChara ------------------------------------------------------------------

TChara* TChara::Create(MlTask* parent, const SInfo* info) { return new TChara(parent, info); }

TChara::TChara(MlTask* parent, const SInfo* info) : ApTask(parent), m_info(*info) {
    m_handle.Init();
    DataBank_RequestLoad(kCharaRequester, m_info.bank);
}

TChara::~TChara() {
    delete m_texList;
    DataBank_RequestRelease(kCharaReleaser, m_info.bank);
    m_handle.Term();
}

void TChara::Main() {
    // States run 0, 2, 3, 4, 7, 8: wait for the bank, create the sprite and report ready, hold
    // until m_proceed is set, play, finish. A portrait whose bank arrives late starts late,
    // because the root calls Proceed on every climax frame.
    switch (m_state) {
        case 0:
            m_state = 2;
            return;
        case 2:
            if (DataBank_IsReady(m_info.bank)) m_state = 3;
            return;
        case 3:
            m_texList = SprTaskNewTexList(m_info.bank, m_info.texListItem, m_info.textureItem);
            m_handle.Create(m_info.bank, m_texList, m_info.sceneItem, kPriority);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 4;
            return;
        case 4:
            if (m_proceed != 0) m_state = 7;
            return;
        case 7:
            m_handle.Update();
            // A portrait the bank lacks ends with the scene.
            if (m_handle.IsEnd() != 0 || m_handle.player == nullptr) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 8;
            }
            return;
        default:
            return;
    }
}

void TChara::Draw() {
    // State 7 is the one in which the sprite is playing, so the portrait is unseen while it waits
    // and after it ends.
    if (m_state != 7) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    m_handle.Draw(nullptr);
}

// ---- TRoot -------------------------------------------------------------------

TRoot* TRoot::Create(MlTask* parent) { return new TRoot(parent); }

TRoot::TRoot(MlTask* parent) : ApTask(parent) {
    for (CSprAnim& layer : m_layers) layer.Init();
    // Bank A stays loaded from power-on; bank B is asked for here so that
    // the wait for it ends.
    DataBank_RequestLoad(kRootRequester, m_spr->bankA);
    DataBank_RequestLoad(kRootRequester, m_spr->bankB);
}

TRoot::~TRoot() {
    delete m_texListA;
    delete m_texListB;
    DataBank_RequestRelease(kRootReleaser, m_spr->bankA);
    DataBank_RequestRelease(kRootReleaser, m_spr->bankB);
    // Lamp patterns follow the scene: 4 at the start, 8 at the climax and 10 here, whichever way
    // the task ended.
    LampSetPattern(10);
    for (CSprAnim& layer : m_layers) layer.Term();
}

void TRoot::End() {
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    // Phase 8 falls into Main's default branch, so after a normal end the layers keep being
    // updated and drawn until the task is removed.
    m_phase = 8;
}

void TRoot::Fail() {
    End();
    // Needed besides the finished status so that Main does nothing more, since the player data or
    // layers it would use may not be there.
    m_failed = 1;
}

bool TRoot::ReadPlayers() {
    if (PlayerSync::GetBlock() == nullptr) return false;
    const int32_t flag0 = GameDataGetStatus(GAME_STATUS_VERSUS, 0);
    const int32_t flag1 = GameDataGetStatus(GAME_STATUS_VERSUS, 1);
    if ((flag0 != 0 && flag0 != 1) || (flag1 != 0 && flag1 != 1)) return false;
    // Variant 0 needs both flags at 1. A first flag of 0 gives variant 1 whatever the second is,
    // and 1 followed by 0 gives variant 2. The scene choices in both builds depend on it.
    m_variant = flag0 == 0 ? 1 : (flag1 == 1 ? 0 : 2);
    m_cabinet = CBackupMgr::GetCabinetId();
    for (int32_t slot = 0; slot < 2; ++slot) {
        m_characters[slot] = GameDataGetStatus(GAME_STATUS_CHARACTER, slot);
        m_costumes[slot] = GameDataGetStatus(GAME_STATUS_COSTUME, slot);
        // Both index the portrait banks and the voices.
        if (PortraitBank(m_characters[slot], slot, m_costumes[slot]) < 0) {
            PlErrorPrintf("[RivalAppear] slot %d character %d costume %d out of range", slot, m_characters[slot],
                          m_costumes[slot]);
            return false;
        }
    }
    return true;
}

bool TRoot::MakeLayer(int32_t layer, int32_t bank, CSprTexList* texList, int32_t scene, int32_t priority) {
    if (m_layers[layer].Create(bank, texList, scene, priority) == 0) return false;
    m_layerScenes[layer] = scene;
    return true;
}

bool TRoot::BuildSetA() {
    for (int32_t side = 0; side < 2; ++side) {
        m_portraitInfo[side] = {PortraitBank(m_characters[side], side, m_costumes[side]), 2, 1, 0};
        m_portraits[side] = TChara::Create(this, &m_portraitInfo[side]);
        if (m_portraits[side] == nullptr) return false;
    }
    const SInfoSpr& s = *m_spr;
    m_texListA = SprTaskNewTexList(s.bankA, s.texListA, s.textureA);
    if (m_texListA == nullptr) return false;
    // A1 has one scene for variant 0 and one shared by the others, while A2 has one for each
    // variant. A layer that fails stops the chain, and Main then ends the scene.
    return MakeLayer(A1, s.bankA, m_texListA, s.a1[m_variant == 0 ? 0 : 1], kPriority[A1]) &&
           MakeLayer(A2, s.bankA, m_texListA, s.a2[m_variant], kPriority[A2]);
}

bool TRoot::BuildSetB() {
    const SInfoSpr& s = *m_spr;
    const int32_t matchCount = CBackupMgr::GetMatchCount();
    // The match count picks the B6 scene as b6[matchCount - 1], so it must be 1 to 4, but only
    // variant 0 shows that layer. Main calls again each frame while this returns false, so
    // m_buildFailReported keeps the message to one.
    if ((m_cabinet != 0 && m_cabinet != 1) || (m_variant == 0 && (matchCount < 1 || matchCount > 4))) {
        if (m_buildFailReported == 0) {
            PlErrorPrintf("[RivalAppear] cannot build: cabinet id %d, match count %d", m_cabinet, matchCount);
            m_buildFailReported = 1;
        }
        return false;
    }
    // Kept across those repeated calls, so a retry does not make a second list.
    if (m_texListB == nullptr) m_texListB = SprTaskNewTexList(s.bankB, s.texListB, s.textureB);
    if (m_texListB == nullptr) return false;
    int32_t b5 = s.b5Variant2;
    if (m_variant == 0) {
        b5 = s.b5Variant0;
    } else if (m_variant == 1) {
        b5 = GameDataGetStatus(GAME_STATUS_MISSION_POINTS) < CBackupMgr::GetMaxMissionPoint() ? s.b5Variant1Below
                                                                                             : s.b5Variant1Full;
    }
    bool ok = MakeLayer(B1, s.bankB, m_texListB, s.b1[m_variant], kPriority[B1]) &&
              MakeLayer(B2, s.bankB, m_texListB, m_cabinet == 0 ? s.b2Cabinet0 : s.b2Cabinet1, kPriority[B2]) &&
              MakeLayer(B3, s.bankB, m_texListB, m_cabinet == 0 ? s.b3Cabinet0 : s.b3Cabinet1, kPriority[B3]) &&
              MakeLayer(B4, s.bankB, m_texListB, s.b4, kPriority[B4]) &&
              MakeLayer(B5, s.bankB, m_texListB, b5, kPriority[B5]) &&
              MakeLayer(B7, s.bankB, m_texListB, s.b7, kPriority[B7]);
    if (ok && m_variant == 0) ok = MakeLayer(B6, s.bankB, m_texListB, s.b6[matchCount - 1], kPriority[B6]);
    return ok;
}

void TRoot::AdvanceSetA() {
    CSprAnim& a1 = m_layers[A1];
    CSprAnim& a2 = m_layers[A2];
    // The timer restarts at the climax, so A1 disappears 530 frames into it; testing the flag
    // keeps a long wait before the climax from hiding it.
    if (m_climax != 0 && m_timer > 530.0f) a1.SetVisible(0);
    a1.Update();
    if (a2.IsVisible() == 0) return;
    a2.Update();
    // A2 plays animation 0 once, loops animation 1 until the climax is more than 20 frames old,
    // then plays animation 2 once and is hidden.
    if (a2.GetAnimation() == 0) {
        if (a2.IsEnd() != 0) {
            a2.Play(1);
            a2.SetLoop(1);
        }
    } else if (a2.GetAnimation() == 1) {
        if (m_climax != 0 && m_timer > 20.0f) {
            a2.Play(2);
            a2.SetLoop(0);
        }
    } else if (a2.IsEnd() != 0) {
        a2.SetVisible(0);
    }
}

void TRoot::AdvanceSetB() {
    for (TChara* portrait : m_portraits) {
        if (portrait != nullptr) portrait->Proceed();
    }
    // These four disappear one by one as they end, B5 is not hidden here, and B7 sets the length
    // of the climax: its end finishes the whole task.
    for (int32_t layer : {B1, B2, B3, B4}) {
        if (m_layers[layer].IsEnd() != 0) m_layers[layer].SetVisible(0);
        m_layers[layer].Update();
    }
    m_layers[B5].Update();
    if (m_variant == 0) m_layers[B6].Update();
    m_layers[B7].Update();
    if (m_layers[B7].IsEnd() != 0) End();
}

void TRoot::Play(const SoundMark& mark) {
    // The own voice belongs to the player slot with this cabinet's number. On cabinet 1 with
    // character 3 in slot 1, kInfoSnd gives voice 1100, and the other voice comes from slot 0.
    const int32_t own = m_cabinet == 1 ? 1 : 0;
    int32_t id = mark.id;
    if (mark.kind == SOUND_OWN_VOICE) id = m_snd->voices[m_characters[own]];
    if (mark.kind == SOUND_OTHER_VOICE) id = m_snd->voices[m_characters[1 - own]];
    switch (mark.kind) {
        case SOUND_CUE:
            SoundPlaySe(uint32_t(id));
            break;
        case SOUND_MUSIC:
            SoundBgmPlay(id);
            break;
        default:
            SoundVoiceStreamPlay(id);
            break;
    }
    if (m_playedCount < kPlayedLog) m_played[m_playedCount++] = id;
}

void TRoot::SoundTimeLine() {
    const SoundMark* marks = m_climax != 0 ? kClimaxMarks : kEntryMarks;
    const int32_t count = m_climax != 0 ? int32_t(std::size(kClimaxMarks)) : int32_t(std::size(kEntryMarks));
    for (int32_t i = 0; i < count; ++i) {
        // A mark fires on the one call whose step crossed it: for a mark at 40 and steps of 1,
        // when m_previousTimer is 40 and m_timer 41. Because one end of the interval is open, a
        // mark is neither repeated nor skipped when the step is larger.
        if (m_previousTimer <= marks[i].at && marks[i].at < m_timer) Play(marks[i]);
    }
}

void TRoot::Main() {
    if (m_failed != 0) return;
    switch (m_phase) {
        case 0:
            if (!ReadPlayers()) {
                Fail();
                return;
            }
            TScreenShatter::Create(this);
            LampSetPattern(4);
            SoundStopAll();
            m_phase = 1;
            break;
        case 1:
            if (!BuildSetA()) {
                Fail();
                return;
            }
            m_phase = 2;
            break;
        case 2:
            switch (DataBank_Await(m_spr->bankB, "[RivalAppear]", "the appearance ends")) {
                case DATA_BANK_AWAIT_READY:
                    m_phase = 3;
                    break;
                case DATA_BANK_AWAIT_NEVER:
                    Fail();
                    break;
                default:
                    break;
            }
            break;
        case 3:
            if (BuildSetB()) m_phase = 5;
            break;
        case 5:
            // The timer has run since phase 0, so time spent waiting for bank B counts towards the
            // entry.
            if (m_timer >= kEntryFrames) m_phase = 6;
            break;
        case 6:
            if (m_proceed != 0) {
                LampSetPattern(8);
                // Timer and flag change together: the limits in AdvanceSetA and the climax marks
                // count from 0, and SoundTimeLine changes tables before the restarted timer could
                // fire the entry marks a second time.
                m_timer = m_previousTimer = 0.0f;
                m_climax = 1;
                m_phase = 7;
            }
            break;
        default:
            AdvanceSetB();
            break;
    }
    if (m_phase >= 1) AdvanceSetA();
    SoundTimeLine();
    m_previousTimer = m_timer;
    m_timer += CFrameTimer::GetScaledStep();
}

void TRoot::Draw() {
    if (m_phase < 2) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    if (m_phase >= 7) {
        for (int32_t layer : {B1, B2, B3, B4, B5, B6, B7}) {
            // B6 is created only for variant 0, so it is left out otherwise.
            if (layer != B6 || m_variant == 0) m_layers[layer].Draw(nullptr);
        }
    }
    if (ScreenModeGet() == 1) Result::DrawBlackBands();
    m_layers[A1].Draw(nullptr);
    m_layers[A2].Draw(nullptr);
}

}  // namespace RivalAppear
