// The character manager: the one task that holds a stage's fighting
// characters. Its private task system runs them, so they can be paused,
// stepped and destroyed together; it creates them by type, finds them by
// slot, side, area or handle, keeps the coordinate frames they stand in and
// requests the data banks their types need.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/collision/listener/listener_table.h"
#include "game/fighter/types/zp_types.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_matrix.h"

class CAppTaskSystem;

// Character type 0..10 (10 the boss); 11 marks an empty request entry.
using CHType = int32_t;
constexpr CHType CHTYPE_NONE = 11;

class CCharaMgr : public ApTask {
public:
    static constexpr int32_t kLiveEntries = 8;  // entry 0 stays empty
    static constexpr uint32_t kPauseBits = 0x0EF08000;

    // Makes the manager under the parent task and makes it the global one;
    // null when memory runs out.
    static CCharaMgr* Create(MlTask* parent);
    // The global manager, or null.
    static CCharaMgr* Get() { return s_manager; }

    ~CCharaMgr() override;
    CCharaMgr(const CCharaMgr&) = delete;
    CCharaMgr& operator=(const CCharaMgr&) = delete;

    void Prepare() override;
    void Main() override;
    void Draw() override;
    void Finish() override;
    void Kill() override;

    void Pause();
    void Resume();
    // Prepare, Main, Draw and Finish once, paused or not.
    void RunAllPasses();

    // ---- Characters (all answer their neutral value without a manager) ----
    static void EntryChara(const CZp::CreateParam& param);
    void CreateChara(const CZp::CreateParam& param);
    static void Register(CZp* chara, const CZp::CreateParam& param);
    static void Unregister(CZp* chara, const CZp::CreateParam& param);
    static CZp* GetPlayerChara(int32_t slot);
    static CZp* GetRivalChara(int32_t side);
    static intptr_t GetCharaByArea(int32_t area);
    static CZp* FindChara(int32_t key);
    static bool HasChara(int32_t key);
    static MlTask* GetCharaParent();
    static int32_t GetFrameCounter();
    static void ResetFrameCounter();

    // ---- Coordinate frames 0..3 and the stored vector ----------------------
    static void SetCharaMatrix(int32_t n, const QvMatrix& matrix);
    // Frame n; the identity without a manager or for n outside 0..3.
    static const QvMatrix* GetCharaMatrix(int32_t n);
    static void SetCharaVector(const QvVector4& vector);
    static const QvVector4* GetCharaVector();

    // ---- Character data -------------------------------------------------------
    static void DataReady(CHType type);
    static bool IsDataReady();
    // A bank of the requested types whose load failed (unreadable), or -1.
    static int32_t GetUnreachableBank();
    static void DataRelease();
    static CharaTypeBanks GetTypeBanks(CHType type);

    int32_t GetRequestCount() const { return m_requestCount; }
    int32_t GetLiveCount() const { return m_liveCount; }

private:
    explicit CCharaMgr(MlTask* parent);
    void ClearRequests();

    static CCharaMgr* s_manager;

    ListenerTable m_listeners;
    int32_t m_requestCount = 0;
    CHType m_requests[8];
    int32_t m_liveCount = 0;
    CZp* m_live[kLiveEntries] = {};
    CZp* m_bySlot[3] = {};
    CZp* m_bySide[3] = {};
    CZp* m_byArea[4] = {};
    CAppTaskSystem* m_system = nullptr;
    MlTask* m_charaParent = nullptr;
    int32_t m_frameCounter = 0;
    QvMatrix m_frames[4];
    QvVector4 m_vector{0, 0, 0, 1.0f};
};

// Task-tree operations of the game's task systems.
namespace TaskTree {
// Sets the skip bits of Prepare, Main and Finish (0x0E000000) on the task and
// every task below it; drawing goes on.
void Stop(MlTask* task);
// Clears them again.
void Restart(MlTask* task);
}  // namespace TaskTree

