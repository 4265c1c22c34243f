// The gimmick manager: the one task that knows every gimmick of the running
// stage. List 0 holds every registered gimmick in registration order, lists
// 1..3 the active hiding places of stage areas 1..3. It answers the searches
// of fighters, the computer player and the cameras, removes broken gimmicks
// at the end of the frame (FinishPost), runs the see-through test while the
// game flow enables it (MainPost) and keeps a few stage-wide values. The
// free functions work on the singleton and answer 0 or null without one.
//
// Made before any placement loader, the manager runs its MainPost before the
// gimmicks' Main: the see-through pass sees last frame's positions.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/gimmick/mgr/gim_list.h"
#include "graphics/lib/math/qv_vector.h"

class CGimBase;

inline constexpr int32_t GIM_MGR_LISTS = 4;
inline constexpr int32_t GIM_PLACEMENT_ROWS = 11;
inline constexpr int32_t GIM_PLACEMENT_SLOTS = 10;
inline constexpr int32_t GIM_SIDE_ROWS = 11;

// One side's start record of the side table (read by the game flow).
struct GimSideRecord {
    int32_t word[5];
};

class CGimmickMgr : public ApTask {
public:
    explicit CGimmickMgr(MlTask* parent);
    // Empties the lists, clears the singleton, frees the lists.
    ~CGimmickMgr() override;
    CGimmickMgr(const CGimmickMgr&) = delete;
    CGimmickMgr& operator=(const CGimmickMgr&) = delete;

    // Appends to list 0; an active gimmick with a hide sequence number and
    // area 1..3 also to that area's list. Nothing without a manager.
    static void Register(CGimBase* gimmick);
    // A code-created gimmick of type 0..5 under the manager, registered;
    // null without a manager, outside 0..5 and until the type's class
    // exists (0: a plain gimmick, 1: a rock wall, 2: a drum, 3: a valve,
    // 4: a valve pipe, 5: a wooden crate).
    static CGimBase* CreateByType(int32_t type);

    void Main() override { m_started = 1; }
    // The see-through pass.
    void MainPost() override;
    // The break pass.
    void FinishPost() override;

    CGimList& GetList(int32_t k) { return m_lists[k]; }
    // The side vectors from the background's stage kind, the mission kind,
    // the scene number and the versus flag.
    void ComputeSideVectors();

    int32_t m_started = 0;
    int32_t m_drawOn = 1;
    int32_t m_word = 0;
    QvVector4 m_sideVec[2] = {};
    int32_t m_seeThroughOn = 0;
    int32_t m_focus = 0;
    int32_t m_hitLock = 0;
    int32_t m_stageEnded = 0;

private:
    CGimList m_lists[GIM_MGR_LISTS];
};

// ---- Lifetime ----------------------------------------------------------------
// The manager under the parent unless one exists; then, in every case, the
// side vectors again. Answers the manager (null when it cannot be made).
CGimmickMgr* GimMgrCreate(MlTask* parent);
CGimmickMgr* GimMgrGet();
// Counts of all four lists 0; nothing is killed or freed.
void GimMgrClear();
// Takes the gimmick out of every list (a gimmick being deleted).
void GimMgrForget(const CGimBase* gimmick);

// ---- Queries -----------------------------------------------------------------
int32_t GimMgrGetCount();
CGimBase* GimMgrGetAt(int32_t i);
// The index of a gimmick in list 0 (-1 when it is not registered).
int32_t GimMgrIndexOf(const CGimBase* gimmick);
int32_t GimMgrGetAreaCount(int32_t k);
CGimBase* GimMgrGetInArea(int32_t k, int32_t i);
// First gimmick of list k whose hide sequence number is seq (k 0: every one).
CGimBase* GimMgrFindInArea(int32_t k, int32_t seq);
// The active gimmick of area list k (1..3) whose base position is nearest to
// the point; the first of equals.
CGimBase* GimMgrFindNearest(int32_t k, const QvVector4* point);
CGimBase* GimMgrFindNextInArea(int32_t k, int32_t seq);
CGimBase* GimMgrFindPrevInArea(int32_t k, int32_t seq);
CGimBase* GimMgrFindByType(int32_t type);
CGimBase* GimMgrFindByObjectId(int32_t id);
CGimBase* GimMgrFindByCollider(int32_t owner);
// True when list 0 is empty or every gimmick is ready.
int GimMgrAreAllReady();
// The bank a gimmick not yet ready waits for in vain (unreadable, or asked
// for by nobody), or -1.
int32_t GimMgrGetUnreachableBank();
// Whether the point lies inside the view of the camera of render pass 4.
int GimMgrIsPointOnScreen(const QvVector4* point);
// Player 0's status byte n (2: linked play, 8: side row); 0 without the block.
int32_t GimMgrGetPlayerStatusByte(int32_t n);
const QvVector4* GimMgrGetPlayer1Vector();
const QvVector4* GimMgrGetPlayer2Vector();
// Side 1's record (side 1) or side 2's (any other) of the row that player
// 0's status byte 8 selects (row 0 outside 0..10 or without the block).
const GimSideRecord* GimMgrGetSideRecord(int32_t side);
// Placement-file name (row, slot); null outside 11 x 10 and where empty.
const char* GimMgrGetPlacementName(int32_t row, int32_t slot);
const char* GimMgrGetStageFirstName();
int32_t GimMgrGetStageIndex();
int32_t GimMgrIsStageSelected();
int32_t* GimMgrGetStageIndexPtr();
int32_t* GimMgrGetStageSelectedPtr();

// ---- Settings ------------------------------------------------------------------
void GimMgrEnableDraw();
void GimMgrDisableDraw();
int32_t GimMgrIsDrawEnabled();
void GimMgrSetEnable(int32_t value);
int32_t GimMgrGetEnable();
void GimMgrSetFocus(int32_t value);
int32_t GimMgrGetFocus();
void GimMgrSetHitLock(int32_t value);
int32_t GimMgrIsHitLocked();
void GimMgrSetStageEnded(int32_t value);
void GimMgrSetBreakFlag();
void GimMgrClearBreakFlag();
int32_t GimMgrGetBreakFlag();
void GimMgrMarkAll();
void GimMgrPauseAll(int32_t value);
void GimMgrStopAll();
int GimMgrCanDrawEffects();
int32_t GimMgrGetRollLimit();
int32_t GimMgrGetRollStep();
int32_t GimMgrIsTestBgOn();
int32_t GimMgrGetTestBgIndex();
