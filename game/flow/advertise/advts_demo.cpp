/*
 * Runs one attract film as a small state machine: wait for the bank, build the overlay and start
 * the movie and its sound keys, step them until the movie stops, then rest in state 3. The
 * constructor requests the bank and the destructor releases it, so the two stay balanced even when
 * the load fails. The end is reported through the finished bit of the status word, which also
 * moves the state on.
 */
#include "game/flow/advertise/advts_demo.h"

#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/advertise/advts_movie.h"
#include "game/sprite/list/spr_list.h"
#include "graphics/sprite/player/spr_player.h"
#include "sound/manager/sound_key_track.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/task/movie_task.h"

namespace {

constexpr SSprListInfo kDemoOverlay = {ADVTS_DEMO_BANK, 0, 1, 2, 0, -1, 5000, 1};


}  // namespace

const SAdvtsDemoFilm g_AdvtsDemoFilms[3] = {{2, 3}, {3, 4}, {4, 5}};

// Turns below 1 count as 0, so the remainder is never negative and stays inside the film table:
// turn 4 gives film 1, turn -2 gives film 0.
TAdvtsDemo::TAdvtsDemo(MlTask* parent, int32_t turn) : ApTask(parent), m_film((turn < 1 ? 0 : turn) % 3) {
    DataBank_RequestLoad("TAdvtsDemo::TAdvtsDemo(ApTask *, signed int)", ADVTS_DEMO_BANK);
}

// Film and sounds stop before the objects built from the bank are deleted, and the bank is
// released last. If it never loaded, both pointers are still null and the deletes do nothing.
TAdvtsDemo::~TAdvtsDemo() {
    MovieStop(0);
    SoundStopAll();
    delete m_overlay;
    delete m_soundKeys;
    DataBank_RequestRelease("TAdvtsDemo::~TAdvtsDemo()", ADVTS_DEMO_BANK);
}

void TAdvtsDemo::Main() {
    switch (m_state) {
        case 0:
            switch (DataBank_Await(ADVTS_DEMO_BANK, "[AdvertiseDemo]", "the demonstration is skipped")) {
                case DATA_BANK_AWAIT_READY:
                    m_state = 1;
                    break;
                // Finishing here skips state 1, so no movie starts; the check after the switch
                // moves to state 3 in this same call.
                case DATA_BANK_AWAIT_NEVER:
                    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                    break;
                default:
                    break;
            }
            break;
        case 1:
            Fade_Reset();
            m_overlay = new CSprList;
            m_overlay->Build(kDemoOverlay);
            if (m_overlay->GetPlayer() != nullptr) {
                // Poses the overlay at frame 0 now, because Draw accepts state 2 before the first
                // Advance has run.
                m_overlay->GetPlayer()->SetFrame(0.0f);
                m_overlay->GetPlayer()->Evaluate(true);
            }
            SoundStopAll();
            m_soundKeys = new CSoundData(ADVTS_DEMO_BANK, g_AdvtsDemoFilms[m_film].soundKeyItem);
            MoviePrepare(0, g_AdvtsDemoFilms[m_film].movieFile, 0, 0);
            MovieStart(0);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 2;
            break;
        case 2:
            if (m_overlay->GetPlayer() != nullptr) {
                m_overlay->GetPlayer()->Advance(AdvtsFrameAdvance());
                m_overlay->GetPlayer()->Evaluate(false);
            }
            SoundKeyTrack::Step(m_soundKeys, AdvtsFrameAdvance());
            if (AdvtsMovieStep(0, kFadeFrames, &m_faded) != 0) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
            break;
        default:
            break;
    }
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) m_state = 3;
}

void TAdvtsDemo::Draw() {
    // State 3 still draws, so the overlay stays up until the task goes; the null check covers a
    // demonstration that ended without its bank.
    if ((m_state != 2 && m_state != 3) || m_overlay == nullptr) return;
    RenderPassMgr_SetCurrent(13);
    m_overlay->Draw();
}
