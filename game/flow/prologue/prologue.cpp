/*
 * Plays a character's prologue as a task driven by m_state: wait for two data banks, build the
 * sprites and sound keys from them, show the background alone until the music is due, then run the
 * layers and timed sounds until all layers have ended. The constructor picks the record in m_info
 * that the later steps read, and without one it finishes the task at once. It also requests the
 * banks, which the destructor releases.
 */
#include "game/flow/prologue/prologue.h"

#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "sound/manager/sound_manager.h"

namespace Prologue {
namespace {

constexpr const char* kPrologueRequester = "Prologue::TRoot::TRoot(ApTask *)";
constexpr const char* kPrologueReleaser = "Prologue::TRoot::~TRoot()";
constexpr int32_t kPrologueCharacters = 6;

constexpr PrologueInfo PrologueRecord(int32_t bankA, int32_t bankB) {
    // The values are positional: after bankB come sound keys 7, texture list 6, a layer count of 5
    // and texture 5. With that count the last three zeros in each layer array are not used.
    return {bankA, 2, 1, 0, bankB, 7, 6, 5, 5, {0, 1, 2, 3, 4, 0, 0, 0}, {5000, 5000, 4000, 4000, 6000, 0, 0, 0}, 600.0f};
}

// Wide layout (screen mode 7) and 640 x 480 layout (screen mode 1).
constexpr PrologueInfo kPrologueWide[kPrologueCharacters] = {PrologueRecord(330, 333), PrologueRecord(330, 336), PrologueRecord(330, 339),
                                             PrologueRecord(330, 342), PrologueRecord(330, 345), PrologueRecord(330, 348)};
constexpr PrologueInfo kPrologueVga[kPrologueCharacters] = {PrologueRecord(332, 335), PrologueRecord(332, 338), PrologueRecord(332, 341),
                                            PrologueRecord(332, 344), PrologueRecord(332, 347), PrologueRecord(332, 350)};

bool PrologueStartPressed() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    return block != nullptr && block->slot[0].input.extra1Pressed != 0;
}

}  // namespace

const PrologueInfo* TRoot::InfoFor(int32_t screenMode, int32_t character) {
    if (character < 0 || character >= kPrologueCharacters) return nullptr;
    if (screenMode == 7) return &kPrologueWide[character];
    if (screenMode == 1) return &kPrologueVga[character];
    return nullptr;
}

TRoot* TRoot::Create(MlTask* parent) { return new TRoot(parent); }

TRoot::TRoot(MlTask* parent) : ApTask(parent) {
    m_background.Init();
    for (CSprAnim& layer : m_layers) layer.Init();
    if (PlayerSync::GetBlock() != nullptr) {
        m_info = InfoFor(ScreenModeGet(), GameDataGetStatus(GAME_STATUS_CHARACTER));
    }
    // MarkFinished moves to state 5, so Main does not reach the states that read through m_info,
    // and no bank is requested that would have to be released.
    if (m_info == nullptr) {
        MarkFinished();
        return;
    }
    DataBank_RequestLoad(kPrologueRequester, m_info->bankA);
    DataBank_RequestLoad(kPrologueRequester, m_info->bankB);
}

TRoot::~TRoot() {
    delete m_texListA;
    delete m_texListB;
    m_keys = CSoundData();
    if (m_info != nullptr) {
        DataBank_RequestRelease(kPrologueReleaser, m_info->bankA);
        DataBank_RequestRelease(kPrologueReleaser, m_info->bankB);
        // Counterpart of the PlayB(1, 1) call that Main makes in state 0 for the same screen mode.
        if (ScreenModeGet() == 1) ScreenOverlay_PlayB(0, 0);
    }
    m_background.Term();
    for (CSprAnim& layer : m_layers) layer.Term();
}

bool TRoot::Build() {
    const PrologueInfo& info = *m_info;
    m_texListA = SprTaskNewTexList(info.bankA, info.texListA, info.textureA);
    m_background.Create(info.bankA, m_texListA, info.backgroundScene, kBackgroundPriority);
    m_texListB = SprTaskNewTexList(info.bankB, info.texListB, info.textureB);
    const int32_t count = info.layerCount < kMaxLayers ? info.layerCount : kMaxLayers;
    for (int32_t i = 0; i < count; ++i) {
        m_layers[i].Create(info.bankB, m_texListB, info.layerScenes[i], info.layerPriorities[i]);
    }
    SoundStopAll();
    m_keys = CSoundData(info.bankB, info.soundKeys);
    return true;
}

void TRoot::Play() {
    const int32_t count = m_info->layerCount < kMaxLayers ? m_info->layerCount : kMaxLayers;
    const float end = m_info->endFrame;
    // The first accepted press uses up the skip even when it changes nothing. With every layer
    // before frame 600 it moves them all there and the sound track with them, so picture and sound
    // stay in step and the closing part still plays. If one layer is already at or past 600,
    // nothing jumps.
    if (m_skipAllowed != 0 && m_skipDone == 0 && PrologueStartPressed()) {
        m_skipDone = 1;
        bool allBelow = true;
        for (int32_t i = 0; i < count; ++i) allBelow = allBelow && m_layers[i].GetFrame() < end;
        if (allBelow) {
            for (int32_t i = 0; i < count; ++i) m_layers[i].SetFrame(end);
            SoundKeyTrack::SetTime(&m_keys, end);
        }
        return;
    }
    m_background.Update();
    int32_t ended = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (m_layers[i].IsEnd() != 0) {
            ++ended;
        } else {
            m_layers[i].Update();
        }
    }
    SoundKeyTrack::Step(&m_keys, CFrameTimer::GetScaledStep());
    if (m_musicFade == 0 && count > 0 && m_layers[0].GetFrame() >= kFadeFrame) {
        SoundBgmFadeOut(kMusicFadeFrames);
        m_musicFade = 1;
    }
    // Ends are counted before the updates, so the task finishes on a later call than the one that
    // brought the last layer to its end.
    if (ended == count) MarkFinished();
}

void TRoot::Main() {
    switch (m_state) {
        // States 0 and 1 return before the timer advances, so loading time does not count and the
        // music cue is measured from the build.
        case 0:
            Fade_Reset();
            if (ScreenModeGet() == 1) ScreenOverlay_PlayB(1, 1);
            m_state = 1;
            return;
        case 1:
            for (int32_t bank : {m_info->bankA, m_info->bankB}) {
                if (DataBank_Await(bank, "[Prologue]", "the prologue is skipped") ==
                    DATA_BANK_AWAIT_NEVER) {
                    MarkFinished();
                    return;
                }
            }
            if (DataBank_IsReady(m_info->bankA) && DataBank_IsReady(m_info->bankB)) m_state = 2;
            return;
        case 2:
            Build();
            m_state = 3;
            break;
        case 3:
            m_background.Update();
            // True on the one call where the timer passes 200: with steps of 1, when
            // m_previousTimer is 200 and m_timer 201. A larger step cannot jump over the cue.
            if (m_previousTimer <= kMusicFrame && kMusicFrame < m_timer) {
                SoundBgmPlay(kMusic);
                m_state = 4;
            }
            break;
        case 4:
            Play();
            break;
        default:
            break;
    }
    m_previousTimer = m_timer;
    m_timer += CFrameTimer::GetScaledStep();
}

void TRoot::Draw() {
    if (m_state < 3) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    // State 5 passes this test too, so the last picture stays up until the finished task is
    // removed.
    if (m_state >= 4) {
        for (CSprAnim& layer : m_layers) layer.Draw(nullptr);
    }
    m_background.Draw(nullptr);
}

}  // namespace Prologue
