// The movie task's life and the Movie... functions over its one instance.
#include "sound/movie/task/movie_task.h"

#include <cstring>

#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/task/movie_yuv_program.h"

// The index passed to MoviePrepare and MovieEnqueue selects the entry, so the order here is part
// of their interface.
const char MovieFileTable[MOVIE_FILE_COUNT][32] = {
    "advertise_jp.sfd", "advertise_en.sfd", "demo1.sfd",    "demo2.sfd",   "demo3.sfd",
    "staff.sfd",        "ranking1.sfd",     "ranking2.sfd", "ranking3.sfd",
};

namespace {

TMovieTask* g_movieTask = nullptr;
// Shared by both rows and kept outside the task, so a level set before the task exists still
// holds.
int32_t g_movieVolume = 0;

// Output volume by level, in the player's unit (0.1 dB).
constexpr int32_t kMovieVolumes[] = {0, -60, -120, -150, -960};

}  // namespace

// The result can be dropped because the constructor stores the instance in g_movieTask.
void TMovieTask::Create(MlTask* parent) { new TMovieTask(parent); }

TMovieTask::TMovieTask(MlTask* parent) : MlTask(parent) {
    // The remaining row fields stay unset: PrepareRow fills the list and quad, and UpdateRow the
    // frame fields, before they are read.
    for (MovieRow& r : m_rows) {
        r.player = nullptr;
        r.state = MOVIE_ROW_IDLE;
        r.startRequested = 0;
        r.pauseRequested = 0;
    }
    MovieYuvFillParams(&m_params);
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    const float w = float(width);
    const float h = float(height);
    // Half the height by which a 4:3 picture of full width exceeds the screen: 1280x720 gives (960
    // - 720) / 2 = 120. A zero width or height gives 0 and avoids the division.
    m_wideOffset = h > 0.0f && w / h != 0.75f && w > 0.0f ? (960.0f - 1280.0f * h / w) * 0.5f : 0.0f;
    // At width 1280 this is 60, so layout 2 overshoots by 120 - 60 = 60 on each side.
    m_layout2Reduction = w / 1280.0f * 120.0f * 0.5f;
    g_movieTask = this;
}

TMovieTask::~TMovieTask() {
    // A task constructed later may own the pointer by now; then it is left alone.
    if (g_movieTask == this) g_movieTask = nullptr;
    for (MovieRow& r : m_rows) {
        if (r.player != nullptr) r.player->Release();
        r.player = nullptr;
    }
}

void TMovieTask::ReleaseProgram() { MovieYuvReleaseProgram(); }

void TMovieTask::Main() {
    for (MovieRow& r : m_rows) UpdateRow(r);
}

void TMovieTask::Draw() {
    for (const MovieRow& r : m_rows) DrawRow(r);
}

MovieRow* TMovieTask::GetRow(int32_t row) {
    return row >= 0 && row < MOVIE_ROW_COUNT ? &m_rows[row] : nullptr;
}

const MovieRow* TMovieTask::GetRow(int32_t row) const {
    return row >= 0 && row < MOVIE_ROW_COUNT ? &m_rows[row] : nullptr;
}

// Also serves an idle row. The null player makes UpdateRow, DrawRow and EnqueueFile skip the row
// until the next prepare.
void TMovieTask::StopRow(int32_t row) {
    MovieRow* r = GetRow(row);
    if (r == nullptr) return;
    if (r->player != nullptr) r->player->Release();
    r->player = nullptr;
    r->state = MOVIE_ROW_IDLE;
    r->startRequested = 0;
}

TMovieTask* MovieTaskGet() { return g_movieTask; }

namespace {

MovieRow* MovieTaskRow(int32_t row) { return g_movieTask != nullptr ? g_movieTask->GetRow(row) : nullptr; }

}  // namespace

void MoviePrepare(int32_t row, int32_t index, int32_t loop, int32_t layout) {
    if (g_movieTask != nullptr) g_movieTask->PrepareRow(row, index, loop, layout);
}

void MovieEnqueue(int32_t row, int32_t index) {
    if (g_movieTask != nullptr) g_movieTask->EnqueueFile(row, index);
}

// The request is only noted; UpdateRow acts on it once the row is ready. On a playing row it just
// lifts a requested pause.
void MovieStart(int32_t row) {
    if (MovieRow* r = MovieTaskRow(row)) {
        r->startRequested = 1;
        r->pauseRequested = 0;
    }
}

void MoviePause(int32_t row, int32_t flag) {
    if (MovieRow* r = MovieTaskRow(row)) r->pauseRequested = flag;
}

void MovieStop(int32_t row) {
    if (g_movieTask != nullptr) g_movieTask->StopRow(row);
}

int MovieIsPlaying(int32_t row) { return g_movieTask != nullptr ? g_movieTask->IsRowPlaying(row) : 0; }

float MovieGetFrame(int32_t row) {
    const MovieRow* r = MovieTaskRow(row);
    // IsRowPlaying answers 1 only with a player present, so this test also guards the access
    // below. A finished movie gives -1 although its state is still playing.
    if (r == nullptr || r->state != MOVIE_ROW_PLAYING || MovieIsPlaying(row) != 1) return -1.0f;
    return float(r->player->GetFrameInfo()->frameNumber);
}

float MovieGetFrameCount(int32_t row) {
    const MovieRow* r = MovieTaskRow(row);
    if (r == nullptr || r->player == nullptr || r->state == MOVIE_ROW_PREPARE || r->state == MOVIE_ROW_READY) {
        return -1.0f;
    }
    return float(mwPlyGetTotalFrmNum(r->player->GetHandle()));
}

void MovieSetVolumeLevel(int32_t level) {
    // A level outside 0 to 4 keeps the previous volume; level 2 stores -120, which is -12 dB.
    if (level >= 0 && level < int32_t(sizeof(kMovieVolumes) / sizeof(kMovieVolumes[0]))) {
        g_movieVolume = kMovieVolumes[level];
    }
}

int32_t MovieGetVolume() { return g_movieVolume; }
