/*
 * Plays the region's film on movie row 0 and provides the per-frame step, shared with the
 * demonstration, that starts the closing fade and reports the end of a film.
 */
#include "game/flow/advertise/advts_movie.h"

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "sound/movie/task/movie_task.h"

int32_t AdvtsMovieStep(int32_t row, float fadeFrames, int32_t* faded) {
    // A film of 900 frames with a 60-frame fade starts fading at frame 840. A count no greater
    // than the fade length gives no fade at all, and the caller's flag keeps the fade from
    // restarting each frame.
    const float n = MovieGetFrameCount(row) - fadeFrames;
    if (n > 0.0f && MovieGetFrame(row) >= n && *faded == 0) {
        Fade_OutToBlack(int32_t(fadeFrames));
        *faded = 1;
    }
    return MovieIsPlaying(row) == 0 ? 1 : 0;
}

TAdvtsMovie::~TAdvtsMovie() { MovieStop(0); }

void TAdvtsMovie::Main() {
    switch (m_state) {
        case 0:
            Fade_Reset();
            MoviePrepare(0, IsOverseasRegion() != 0 ? 1 : 0, 0, 0);
            MovieStart(0);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            if (AdvtsMovieStep(0, kFadeFrames, &m_faded) != 0) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
            break;
        default:
            break;
    }
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) m_state = 2;
}
