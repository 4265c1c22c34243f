// The movie task: the game's one movie player. Two rows each play a movie of
// the nine in MovieFileTable through a movie player of the movie layer; the
// task composes each decoded frame from its three planes with the
// "YUVCompose" program on the sprite pass. The Movie... functions act on the
// one task through a global pointer and do nothing (or answer their failure
// value) without it, or for a row outside 0 to 1. Main thread only.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/objects/prim_list/hy_prim_list.h"

class MlSfdPlayer;

constexpr int32_t MOVIE_ROW_COUNT = 2;
constexpr int32_t MOVIE_FILE_COUNT = 9;
constexpr int32_t MOVIE_ROW_FILES = 16;
// Work memory of a row's player.
constexpr uint32_t MOVIE_ROW_WORK_SIZE = 16u * 1024u * 1024u;

enum : int32_t {
    MOVIE_ROW_IDLE = 0,
    MOVIE_ROW_PREPARE = 1,  // header analysis running
    MOVIE_ROW_READY = 2,    // started and paused
    MOVIE_ROW_PLAYING = 3,
};

// "advertise_jp.sfd" ... "ranking3.sfd".
extern const char MovieFileTable[MOVIE_FILE_COUNT][32];

struct MovieRow {
    MlSfdPlayer* player;  // null while idle
    int32_t state;
    int32_t startRequested;
    int32_t pauseRequested;
    int32_t loop;
    int32_t files[MOVIE_ROW_FILES];  // entry 0 the prepared file, then the enqueued ones
    int32_t fileCount;
    int32_t concatSeen;  // the player's concatenation count last seen
    float frame;         // the row's movie frame by the play time
    HyPrimVertex quad[4];  // top left, top right, bottom left, bottom right
};

class TMovieTask : public MlTask {
public:
    // Constructs the task under the parent; it becomes the global instance.
    static void Create(MlTask* parent);
    // Deletes the cached "YUVCompose" program (GL context current); the next
    // construction loads it again.
    static void ReleaseProgram();

    explicit TMovieTask(MlTask* parent);
    // The global pointer cleared, both rows' players released.
    ~TMovieTask() override;
    TMovieTask(const TMovieTask&) = delete;
    TMovieTask& operator=(const TMovieTask&) = delete;

    // Row 0, then row 1.
    void Main() override;
    void Draw() override;

    void PrepareRow(int32_t row, int32_t index, int32_t loop, int32_t layout);
    void EnqueueFile(int32_t row, int32_t index);
    void StopRow(int32_t row);
    int IsRowPlaying(int32_t row) const;

    // Null for a row outside 0 to 1.
    MovieRow* GetRow(int32_t row);
    const MovieRow* GetRow(int32_t row) const;
    const HyPrimParams& GetShaderParams() const { return m_params; }
    float GetWideOffset() const { return m_wideOffset; }
    float GetLayout2Reduction() const { return m_layout2Reduction; }

private:
    void UpdateRow(MovieRow& r);
    void DrawRow(const MovieRow& r) const;
    void BuildQuad(MovieRow& r, int32_t layout) const;

    MovieRow m_rows[MOVIE_ROW_COUNT];
    HyPrimParams m_params;
    float m_wideOffset;
    float m_layout2Reduction;
};

// The task, or null.
TMovieTask* MovieTaskGet();

// File index 0 to 8, layout 0 (full height), 1 (by the wide-screen offset
// beyond the top and bottom) or 2; loop non-zero loops the movie.
void MoviePrepare(int32_t row, int32_t index, int32_t loop, int32_t layout);
// A file added to the row's list before it starts (at most 16 in all).
void MovieEnqueue(int32_t row, int32_t index);
void MovieStart(int32_t row);
void MoviePause(int32_t row, int32_t flag);
void MovieStop(int32_t row);
// 1 while the row prepares or plays, 0 when idle or finished.
int MovieIsPlaying(int32_t row);
// The last fetched frame's number while the row plays, else -1.
float MovieGetFrame(int32_t row);
// The movie's frame count; -1 before the row plays or without a player.
float MovieGetFrameCount(int32_t row);
// Levels 0 (full) to 4 (silence); applied when a row starts.
void MovieSetVolumeLevel(int32_t level);
// The output volume given to players at their start.
int32_t MovieGetVolume();
