/*
 * Shows a timed versus screen built from one sprite bank, with music. Main asks for the bank,
 * waits for it, sets up nine animations and then updates them until the end time or an early skip
 * sets the finished bit. The info record picks the number and kind art and, through its three
 * flags, which animations are drawn. Main and Draw must test those flags alike, or a drawn
 * animation would stand still.
 */
#include "game/result/versus/result_vs_screen.h"

#include <initializer_list>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/result/resource/result_bands.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "sound/manager/sound_manager.h"

namespace ResultVS {
namespace {

constexpr int32_t kNumberByte = 15;
constexpr float kDefaultSkip = 180.0f;
constexpr float kDefaultEnd = 420.0f;

// Flags A and B are set and C is clear. The number is the status byte plus one, so a byte of 3
// gives number 4, while a byte of 8 gives 9, which SetUp refuses.
SInfo StatusInfo() {
    PlayerStatus status{};
    PlayerSync::GetStatus(&status, 0);
    return {int32_t(status.byte[kNumberByte]) + 1, int32_t(status.byte[PLAYER_STATUS_STAGE]), 1, 1, 0, kDefaultSkip,
            kDefaultEnd};
}

bool InTable(int32_t n) { return n >= 0 && n < TRoot::VALUES; }

}  // namespace

// The values follow the field order of SBankTable. Number art is a run starting at item 6, so
// number 3 uses item 9 and numbers 0 to 8 take items 6 to 14. Kinds go through a list instead, in
// which kinds 0 and 8 share item 17.
const SBankTable kBankTable = {435,
                               25,
                               24,
                               {0, 23, 4, 1, 5, 3},
                               {500, 200, 200, 200, 200, 200},
                               {17, 18, 16, 22, 19, 20, 15, 21, 17},
                               6,
                               200,
                               2,
                               300};

// The record is copied, so the caller's need not outlive this call. Every animation is initialised
// here because the destructor terminates all nine, even if SetUp never ran.
TRoot::TRoot(MlTask* parent, const SInfo* info) : ApTask(parent) {
    for (CSprAnim& a : m_anims) a.Init();
    m_info = info != nullptr ? *info : StatusInfo();
}

TRoot::~TRoot() {
    delete m_texList;
    m_texList = nullptr;
    // Released once asked for, so that a screen killed while its bank
    // loads does not keep it.
    if (m_phase != PHASE_REQUEST) DataBank_RequestRelease("ResultVS::TRoot::~TRoot()", m_table->bank);
    for (CSprAnim& a : m_anims) a.Term();
}

// Returns false only for a kind or number outside 0 to 8; by then animations 0 to 5 already exist,
// and the destructor ends them.
bool TRoot::SetUp() {
    const SBankTable& t = *m_table;
    m_texture = SprTextureFromBank(t.bank, t.textureItem);
    m_texList = SprNewTexListFromBank(t.bank, t.texListItem);
    if (m_texList != nullptr) m_texList->SetTexture(m_texture);
    for (int32_t n = 0; n < 6; ++n) m_anims[n].Create(t.bank, m_texList, t.items[n], t.layers[n]);
    // Kinds and numbers index the table.
    if (!InTable(m_info.kind) || !InTable(m_info.number)) return false;
    m_anims[6].Create(t.bank, m_texList, t.kindItems[m_info.kind], t.valueLayer);
    m_anims[7].Create(t.bank, m_texList, t.firstNumberItem + m_info.number, t.valueLayer);
    m_anims[8].Create(t.bank, m_texList, t.lastItem, t.lastLayer);
    // Only these four repeat; the others are not set to loop.
    for (int32_t n : {1, 2, 3, 8}) m_anims[n].SetLoop(1);
    return true;
}

// Takes at most one phase per call, so the bank is first polled on the call after the request.
void TRoot::Main() {
    switch (m_phase) {
        case PHASE_REQUEST:
            DataBank_RequestLoad("void ResultVS::TRoot::Main()", m_table->bank);
            m_phase = PHASE_LOADING;
            return;
        case PHASE_LOADING:
            switch (DataBank_Await(m_table->bank, "[ResultVS]", "the introduction is skipped")) {
                case DATA_BANK_AWAIT_READY:
                    m_phase = PHASE_SET_UP;
                    break;
                case DATA_BANK_AWAIT_NEVER:
                    // Finished is set without the ready bit, so a parent waiting only for ready
                    // would never see this screen end.
                    MarkFinished();
                    m_phase = PHASE_FAILED;
                    break;
                default:
                    break;
            }
            return;
        case PHASE_SET_UP:
            if (SetUp()) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
                m_phase = PHASE_SHOWING;
            } else {
                MarkFinished();
                m_phase = PHASE_FAILED;
            }
            // Reached whether or not the set-up worked, but not when the bank failed to load.
            SoundBgmPlay(kMusic);
            return;
        case PHASE_SHOWING: {
            const bool b = m_info.flagB != 0, c = m_info.flagC != 0;
            // Animations 4 to 7 advance whatever flag A says; the flag matters only in Draw.
            for (int32_t n : {0, 4, 5, 6, 7, 8}) m_anims[n].Update();
            // Animation 1 belongs to both flags and is advanced once even when both are set, so it
            // does not run at double speed.
            if (b || c) m_anims[1].Update();
            if (b) m_anims[2].Update();
            if (c) m_anims[3].Update();
            if (m_elapsed >= m_info.skipTime) {
                // The AI-input area: nothing fills it, so the screen runs to
                // its end time on both linked cabinets alike.
                const PlayerSyncBlock* block = PlayerSync::GetBlock();
                if (block != nullptr && block->received[0].extra1Pressed != 0) MarkFinished();
            }
            // Tested before the clock moves: with steps of 1 and an end time of 420, the bit is
            // set on the 421st call. The phase stays as it is, so the screen goes on drawing until
            // it is killed.
            if (m_elapsed >= m_info.endTime) MarkFinished();
            m_previousElapsed = m_elapsed;
            m_elapsed += CFrameTimer::GetScaledStep();
            return;
        }
        default:
            return;
    }
}

void TRoot::Draw() {
    if (m_phase != PHASE_SHOWING) return;
    m_anims[0].Draw(nullptr);
    m_anims[8].Draw(nullptr);
    if (m_info.flagA != 0) {
        m_anims[4].Draw(nullptr);
        m_anims[6].Draw(nullptr);
        m_anims[7].Draw(nullptr);
    } else {
        m_anims[5].Draw(nullptr);
    }
    if (m_info.flagB != 0 || m_info.flagC != 0) m_anims[1].Draw(nullptr);
    if (m_info.flagB != 0) m_anims[2].Draw(nullptr);
    if (m_info.flagC != 0) m_anims[3].Draw(nullptr);
    if (ScreenModeGet() == 1) Result::DrawBlackBands();
}

TRoot* Create(MlTask* parent, const SInfo* info) { return new TRoot(parent, info); }

}  // namespace ResultVS
