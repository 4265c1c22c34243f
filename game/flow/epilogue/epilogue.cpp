/*
 * Plays a character's ending as a task whose Main goes through choosing a record, waiting for its
 * bank, building the layers and playing them. Choose picks the record by screen mode and
 * character, and everything later reads its numbers from m_info. Build makes the texture list, the
 * layers and the sound keys from the loaded bank; Play then moves layers and sound keys forward
 * together. Any failure on the way goes to MarkFinished, so the parent sees a normal end, and the
 * destructor cleans up whatever had been made by then.
 */
#include "game/flow/epilogue/epilogue.h"

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr const char* kEpilogueRequester = "void TEpilogue::Main()";
constexpr const char* kEpilogueReleaser = "TEpilogue::~TEpilogue()";
constexpr int32_t kEpilogueCharacters = 6;

// The item numbers, scenes and priorities are the same for every record; only bank, music and end
// frame differ.
constexpr EpilogueInfo EpilogueRecord(int32_t bank, int32_t music, float endFrame) {
    return {bank, music, 4, 3, 2, 2, {0, 1}, {5000, 4000}, endFrame};
}

// Wide layout (screen mode 7) and 640 x 480 layout (screen mode 1).
constexpr EpilogueInfo kEpilogueWide[kEpilogueCharacters] = {
    EpilogueRecord(170, 5, 1780.0f), EpilogueRecord(173, 4, 2970.0f), EpilogueRecord(176, 6, 1695.0f),
    EpilogueRecord(179, 4, 2660.0f), EpilogueRecord(182, 5, 2535.0f), EpilogueRecord(185, 6, 2050.0f)};
// Each bank here is the wide one plus 2, such as 170 and 172, with the same music and end frame. A
// change of timing or music has to be made in both tables.
constexpr EpilogueInfo kEpilogueVga[kEpilogueCharacters] = {
    EpilogueRecord(172, 5, 1780.0f), EpilogueRecord(175, 4, 2970.0f), EpilogueRecord(178, 6, 1695.0f),
    EpilogueRecord(181, 4, 2660.0f), EpilogueRecord(184, 5, 2535.0f), EpilogueRecord(187, 6, 2050.0f)};

}  // namespace

// The result points into a constant table, so it stays valid for the whole run and the caller does
// not own it.
const EpilogueInfo* TEpilogue::InfoFor(int32_t screenMode, int32_t character) {
    if (character < 0 || character >= kEpilogueCharacters) return nullptr;
    if (screenMode == 7) return &kEpilogueWide[character];
    if (screenMode == 1) return &kEpilogueVga[character];
    return nullptr;
}

TEpilogue* TEpilogue::Create(MlTask* parent) { return new TEpilogue(parent); }

TEpilogue::TEpilogue(MlTask* parent) : ApTask(parent) {
    for (CSprAnim& layer : m_layers) layer.Init();
}

TEpilogue::~TEpilogue() {
    delete m_texList;
    // The sound keys were made from the bank, so they are emptied before the bank is released.
    m_keys = CSoundData();
    // m_info doubles as the mark that the bank was asked for: Choose requests the load whenever it
    // has found a record.
    if (m_info != nullptr) DataBank_RequestRelease(kEpilogueReleaser, m_info->bank);
    if (m_overlayOpened != 0) ScreenOverlay_PlayB(0, 0);
    for (CSprAnim& layer : m_layers) layer.Term();
}

void TEpilogue::Choose() {
    const int32_t mode = ScreenModeGet();
    // Without a synchronisation block the character is unknown, so m_info stays null and the
    // epilogue ends at once, as it does for a screen mode or character that has no record.
    if (PlayerSync::GetBlock() != nullptr) m_info = InfoFor(mode, GameDataGetStatus(GAME_STATUS_CHARACTER));
    if (m_info == nullptr) {
        MarkFinished();
        return;
    }
    if (mode == 1) {
        ScreenOverlay_PlayB(1, 1);
        m_overlayOpened = 1;
    }
    DataBank_RequestLoad(kEpilogueRequester, m_info->bank);
    m_state = 1;
}

void TEpilogue::Build() {
    const EpilogueInfo& info = *m_info;
    m_texList = SprTaskNewTexList(info.bank, info.texListItem, info.textureItem);
    bool built = m_texList != nullptr;
    // Stops at the first layer that fails. The texture list and the layers made so far are left to
    // the destructor.
    for (int32_t i = 0; i < info.layerCount && i < kLayers && built; ++i) {
        built = m_layers[i].Create(info.bank, m_texList, info.layerScenes[i], info.layerPriorities[i]) != 0;
    }
    if (!built) {
        MarkFinished();
        return;
    }
    // Old sounds are stopped only once all layers exist, so a failed build leaves the current
    // music alone.
    SoundStopAll();
    SoundBgmPlay(info.music);
    m_keys = CSoundData(info.bank, info.soundKeys);
    m_state = 3;
}

void TEpilogue::Play() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    // Only slot 0's press counts, and only the first one made during play.
    if (m_skipDone == 0 && block != nullptr && block->slot[0].input.extra1Pressed != 0) {
        m_skipDone = 1;
        const float end = m_info->endFrame;
        // The skip goes forward only. With an end frame of 1780 and one layer at 1800, the press
        // is used up but nothing moves.
        if (m_layers[0].GetFrame() < end && m_layers[1].GetFrame() < end) {
            for (CSprAnim& layer : m_layers) layer.SetFrame(end);
            // The sound keys jump to the same time as the layers, so later sounds stay in step
            // with the picture. The return below leaves this frame exactly at the end frame, and
            // normal stepping goes on from there with the next call.
            SoundKeyTrack::SetTime(&m_keys, end);
        }
        return;
    }
    // Counted anew on each call, so a layer that ended earlier is counted again and the epilogue
    // finishes when both are at their end, whichever was first.
    int32_t ended = 0;
    for (CSprAnim& layer : m_layers) {
        layer.Update();
        if (layer.IsEnd() != 0) ++ended;
    }
    SoundKeyTrack::Step(&m_keys, CFrameTimer::GetScaledStep());
    if (ended == kLayers) MarkFinished();
}

void TEpilogue::Main() {
    switch (m_state) {
        case 0:
            Choose();
            return;
        case 1:
            // Any other answer means the wait goes on, and the next Main asks again. A ready bank
            // is built in the following call, not in this one.
            switch (DataBank_Await(m_info->bank, "[Epilogue]", "the epilogue is skipped")) {
                case DATA_BANK_AWAIT_READY:
                    m_state = 2;
                    break;
                case DATA_BANK_AWAIT_NEVER:
                    MarkFinished();
                    break;
                default:
                    break;
            }
            return;
        case 2:
            Build();
            return;
        case 3:
            Play();
            return;
        default:
            return;
    }
}

void TEpilogue::Draw() {
    // State 4 passes too, so after a full play the last picture stays up until the task goes.
    if (m_state < 3) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    for (CSprAnim& layer : m_layers) layer.Draw(nullptr);
}
