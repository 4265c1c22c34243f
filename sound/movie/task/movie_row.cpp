// A movie row: preparing its player, the update from analysis to play, the
// frame by the play time, and the finish test.
#include <cstring>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/mode_stack.h"
#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/task/movie_task.h"

namespace {

// One static area: row n's player works in the n-th half.
alignas(64) uint8_t g_movieWork[MOVIE_ROW_COUNT][MOVIE_ROW_WORK_SIZE];

constexpr uint32_t kMovieWorkSmallest = 4096;
constexpr uint32_t kMovieWorkPriority = 127;
constexpr int32_t kMovieSortGroup = 0xFFFF;
// Maximum bit rate, frame pool, streams, composition 17 (opaque), buffer
// format 3 (YCC 4:2:0 planes), ADX sound.
constexpr MlSfdPlayParam kMoviePlay = {0x1E00000, 5, 1, 17, 3, 0, 0, 0, 0, 0};

bool MovieIndexValid(int32_t index) { return index >= 0 && index < MOVIE_FILE_COUNT; }

}  // namespace

// A bad row or index returns before anything changes, so a movie already in the row plays on. The
// frame and concatenation fields are not reset here; UpdateRow clears them when play begins.
void TMovieTask::PrepareRow(int32_t row, int32_t index, int32_t loop, int32_t layout) {
    MovieRow* r = GetRow(row);
    if (r == nullptr || !MovieIndexValid(index)) return;
    // The old player goes first because the new one registers the same half of the work area.
    if (r->player != nullptr) r->player->Release();
    r->player = new MlSfdPlayer("fsys+/sofdec", MovieFileTable[index]);
    // The largest piece equals the whole area, so one request may fill it; requests under 4096
    // bytes are left to the other sources.
    r->player->RegistMemory(g_movieWork[row], MOVIE_ROW_WORK_SIZE, MOVIE_ROW_WORK_SIZE, kMovieWorkSmallest,
                            kMovieWorkPriority);
    r->player->PrepareSystem();
    r->player->SetDrawContext(RenderPassMgr_Get(RENDER_PASS_SPRITE));
    r->player->SetSortGroup(kMovieSortGroup);
    r->player->SetPosition(0.0f, 0.0f, -1.0f, 1.0f);
    r->state = MOVIE_ROW_PREPARE;
    // A start counts only after this point: MovieStart called before MoviePrepare is wiped here.
    r->startRequested = 0;
    r->pauseRequested = 0;
    r->loop = loop;
    r->files[0] = index;
    r->fileCount = 1;
    BuildQuad(*r, layout);
}

// Fixes the corners once, at prepare time, so a later screen mode change does not move them. Mode
// 1 ignores the layout. Otherwise the picture spans the width and overshoots top and bottom
// equally: at 1280x720 layout 1 gives -120 to 840, layout 2 gives -60 to 780.
void TMovieTask::BuildQuad(MovieRow& r, int32_t layout) const {
    float left = 0.0f, right = 640.0f, top = 48.0f, bottom = 432.0f;
    if (ScreenModeGet() != 1) {
        int32_t width = 0, height = 0;
        ScreenModeGetSize(&width, &height);
        float over = 0.0f;
        if (layout == 1) over = m_wideOffset;
        else if (layout == 2) over = m_wideOffset - m_layout2Reduction;
        right = float(width);
        top = -over;
        bottom = float(height) + over;
    }
    constexpr float z = -2.0f;
    constexpr uint32_t white = 0xFFFFFFFFu;
    r.quad[0] = {left, top, z, 0.0f, 0.0f, white};
    r.quad[1] = {right, top, z, 1.0f, 0.0f, white};
    r.quad[2] = {left, bottom, z, 0.0f, 1.0f, white};
    r.quad[3] = {right, bottom, z, 1.0f, 1.0f, white};
}

void TMovieTask::EnqueueFile(int32_t row, int32_t index) {
    MovieRow* r = GetRow(row);
    if (r == nullptr || r->player == nullptr || !MovieIndexValid(index)) return;
    // The row's list holds 16 files: a file beyond them is refused.
    if (r->fileCount >= MOVIE_ROW_FILES) {
        PlWarningPrintf("[mlsfd]war: movie row %d holds %d files already.", row, MOVIE_ROW_FILES);
        return;
    }
    r->player->AddFile("fsys+/sfd", MovieFileTable[index]);
    // PrepareRow put the first file in entry 0, so at most 15 more fit.
    r->files[r->fileCount++] = index;
}

void TMovieTask::UpdateRow(MovieRow& r) {
    MlSfdPlayer* p = r.player;
    if (p == nullptr) return;
    if (r.state == MOVIE_ROW_PREPARE) {
        // A player whose analysis never started stays here, as one whose
        // file cannot be read.
        if ((p->GetFlags() & MLSFD_CONTROL_BUSY) != 0 || p->GetAnalyzer() == nullptr || p->IsError()) return;
        // The states fall through: with a start already requested, one update goes from analysis
        // to play. Start is followed at once by a pause, which holds the movie until that request.
        r.state = MOVIE_ROW_READY;
        p->SetPlaneTextures(1);
        p->Start(&kMoviePlay, r.loop);
        p->Pause(1);
        p->SetOutVol(MovieGetVolume());
    }
    if (r.state == MOVIE_ROW_READY) {
        if (r.startRequested == 0) return;
        p->Pause(0);
        r.state = MOVIE_ROW_PLAYING;
        r.concatSeen = 0;
        r.frame = 0.0f;
    }
    if (r.state != MOVIE_ROW_PLAYING) return;
    // Set anew on every update, so the pause ends by itself once neither the mode stack nor the
    // row asks for it.
    p->Pause(ModeStack_IsBelow(1) == 0 || r.pauseRequested != 0 ? 1 : 0);
    if (p->IsPause() != 0 || (p->GetFlags() & MLSFD_CONTROL_SHOWN) == 0) return;
    float k = CFrameTimer::GetScaledStep();
    // Guards the division below against a zero step.
    if (k <= 0.0f) k = 1.0f;
    int32_t time = 0, unit = 1;
    mwPlyGetTime(p->GetHandle(), &time, &unit);
    // Play time in seconds, scaled to the step: 2 seconds give frame 60 at step 1 and 120 at step
    // 0.5. A unit of 0 keeps the previous frame.
    if (unit > 0) r.frame = (30.0f / k) * (float(time) / float(unit));
    const int32_t concat = p->GetFrameInfo()->concatCount;
    // A changed count means the player moved on to another file, so the row's frame drops to 0 for
    // this update.
    if (concat != r.concatSeen) {
        r.concatSeen = concat;
        r.frame = 0.0f;
    }
}

int TMovieTask::IsRowPlaying(int32_t row) const {
    const MovieRow* r = GetRow(row);
    if (r == nullptr || r->player == nullptr) return 0;
    if (r->state == MOVIE_ROW_PREPARE || r->state == MOVIE_ROW_READY) return 1;
    const int32_t total = mwPlyGetTotalFrmNum(r->player->GetHandle());
    const MlSfdFrameInfo* info = r->player->GetFrameInfo();
    // Only the last file can end the row normally. With 300 frames it ends at frame 299 in the
    // file, or when the play time reaches 330 should that last frame never arrive.
    if (r->concatSeen + 1 >= r->fileCount) {
        if (info->frameInFile >= uint32_t(total - 1)) return 0;
        if (r->frame >= float(total + 30)) return 0;
    }
    // A wider time limit for a file anywhere in the list: with 300 frames the row counts as
    // finished from 600. The counts must match, so a time from the previous file is not held
    // against the new one.
    if (r->concatSeen == info->concatCount && r->frame >= float(total + 300)) return 0;
    return 1;
}
