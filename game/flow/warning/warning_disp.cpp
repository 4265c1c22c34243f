/*
 * Runs the warning screen as a state machine that Main steps once a call. State 0 looks at the
 * region and the marker, then either asks for the next mode at once and rests in state 1, or goes
 * on through the bank request (2), the wait (3), building the picture (4), showing it (5) and
 * fading out (6). Draw shows the picture only in states 5 and 6, and the destructor deletes it.
 */
#include "game/flow/warning/warning_disp.h"

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/root/system_root.h"
#include "game/flow/warning/warning_marker.h"
#include "game/sprite/list/spr_list.h"

namespace {

constexpr int32_t kWarningBank = 90;
constexpr SSprListInfo kWarningPicture = {kWarningBank, 9, 18, 22, 0, -1, 5000, 0};


}  // namespace

TWarningDisp::~TWarningDisp() {
    delete m_picture;
    // States above 2 are reached only after state 2 has requested the bank, so nothing is released
    // that was never asked for.
    if (m_state > 2) DataBank_RequestRelease("TWarningDisp::~TWarningDisp()", kWarningBank);
}

void TWarningDisp::Main() {
    switch (m_state) {
        case 0: {
            const bool present = WarningMarkerExists();
            if (GetRegion() != 0) {
                if (!present) WarningMarkerCreate();
                AppRequestNextModeFrom(this);
                m_state = 1;
            } else if (!present) {
                m_state = 2;
            } else {
                AppRequestNextModeFrom(this);
                m_state = 1;
            }
            return;
        }
        case 2:
            DataBank_RequestLoad("void TWarningDisp::Main()", kWarningBank);
            m_state = 3;
            return;
        case 3:
            switch (DataBank_Await(kWarningBank, "[Warning]", "the warning is not shown")) {
                case DATA_BANK_AWAIT_READY:
                    m_state = 4;
                    break;
                case DATA_BANK_AWAIT_NEVER:  // shown at a later start, when it can be read
                    AppRequestNextModeFrom(this);
                    m_state = 1;
                    break;
                default:
                    break;
            }
            return;
        case 4:
            m_picture = new CSprList;
            m_picture->Build(kWarningPicture);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_timer = 0.0f;
            m_state = 5;
            return;
        case 5:
            m_timer += AdvtsFrameAdvance();
            // The test is strict: at an advance of 1.0 a call, 600 calls give 600.0 and stay, and
            // the 601st starts the fade.
            if (m_timer > kShowFrames) {
                m_state = 6;
                m_timer = 0.0f;
                Fade_OutToBlack(int32_t(kFadeFrames));
                // Made only after the full showing, so a run ended sooner shows the warning again
                // at the next start.
                if (!WarningMarkerExists()) WarningMarkerCreate();
            }
            return;
        case 6:
            // The state stays 6, so the request is repeated on each further call.
            if (m_timer > kFadeFrames) {
                AppRequestNextModeFrom(this);
            } else {
                m_timer += AdvtsFrameAdvance();
            }
            return;
        default:
            return;
    }
}

void TWarningDisp::Draw() {
    if ((m_state != 5 && m_state != 6) || m_picture == nullptr) return;
    RenderPassMgr_SetCurrent(13);
    m_picture->Draw();
}

MlTask* TWarningDispCreate(MlTask* parent) { return new TWarningDisp(parent); }
