/*
 * Shows one picture between two fades, driven by a state machine that starts the fade-in, waits
 * for the bank, builds the sprite and then runs a timed sequence. Within state 3, m_phase steps
 * through fade-in, show and fade-out, the last two measured from the timer value kept in m_mark.
 * The timer starts only after Build, so time spent loading the bank does not shorten the show. At
 * the end the finished flag is raised, and the picture is still drawn until the task is removed.
 */
#include "game/result/rating/rating_screen.h"

#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/core/frame_timer.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"

namespace {

constexpr int32_t kDrawOrder = 1000;
constexpr uint8_t kMonitorBit2 = 0x04;

}  // namespace

namespace Rating {

const SInfo kInfo = {90, 19, 15, 4, 5};

TRoot::TRoot(MlTask* parent, const SInfo* info) : ApTask(parent), m_info(info) {
    m_sprite.Init();
    DataBank_RequestLoad("Rating::TRoot::TRoot(ApTask *, const Rating::SInfo *)", m_info->bank);
}

TRoot::~TRoot() {
    // The list belongs to this task. It is still null if the task ends before Build, which delete
    // accepts.
    delete m_texList;
    m_texList = nullptr;
    DataBank_RequestRelease("Rating::TRoot::~TRoot()", m_info->bank);
    m_sprite.Term();
}

void TRoot::Build() {
    m_texList = SprNewTexListFromBank(m_info->bank, m_info->texListItem);
    if (m_texList != nullptr) {
        m_texList->SetTexture(SprTextureFromBank(m_info->bank, m_info->texListItem + kTextureAfterList));
    }
    const BoardIoState* board = CBoard::GetState(1);
    // Without a board state the normal picture is used.
    const bool bit2 = board != nullptr && (board->dip.startup & kMonitorBit2) != 0;
    if (m_sprite.Create(m_info->bank, m_texList, m_info->sceneItem, kDrawOrder) != 0) {
        m_sprite.Play(bit2 ? m_info->animationBit2 : m_info->animation);
    }
}

void TRoot::Main() {
    switch (m_state) {
        case 0:
            Fade_InFromBlack(int32_t(kFadeFrames));
            m_state = 1;
            return;
        case 1:
            if (DataBank_IsReady(m_info->bank)) m_state = 2;
            return;
        case 2:
            Build();
            m_state = 3;
            return;
        case 3:
            // At most one phase change happens per call. With a step of 1 the changes come at
            // timer 60, 300 and 360.
            if (m_phase == 0 && m_timer >= kFadeFrames) {
                Fade_Reset();
                m_mark = m_timer;
                m_phase = 1;
            } else if (m_phase == 1 && m_timer - m_mark >= kShowFrames) {
                Fade_OutToBlack(int32_t(kFadeFrames));
                m_mark = m_timer;
                m_phase = 2;
            } else if (m_phase == 2 && m_timer - m_mark >= kFadeFrames) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 4;
            }
            m_sprite.Update();
            m_timer += CFrameTimer::GetScaledStep();
            return;
        default:
            return;
    }
}

void TRoot::Draw() {
    if (m_state == 3 || m_state == 4) m_sprite.Draw(nullptr);
}

}  // namespace Rating

Rating::TRoot* RatingCreateScreen(MlTask* parent) { return new Rating::TRoot(parent, &Rating::kInfo); }
