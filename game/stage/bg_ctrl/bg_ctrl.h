// The stage background control: one task per game that builds the chosen
// stage (colliders, the part model task, the background objects), waits in
// versus play for the other cabinet's background, moves the factory's
// platforms and the ship's deck every frame, tells sections, sides and
// areas of points and plays the stage's running sounds. The module keeps the
// one instance; without it the queries give their neutral answers.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/bg_ctrl/bg_stage_table.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

struct RandomState;
class TBGModel;
class TBGObjSet;
class TBGShipDoor;
class TBGHitMarks;
class CHitCollider;
class CZoneCollider;
namespace CCollMgr {
class Collider;
}

// Area angles (x, y, z and a spare word).
struct BGAreaAngles {
    QvAngle x, y, z, spare;
};

class TBGCtrl : public ApTask {
public:
    enum : int32_t {
        STATE_START = 0,
        STATE_ANNOUNCE = 2,
        STATE_LINK_WAIT = 3,
        STATE_BUILD = 4,
        STATE_RUNNING = 5,
    };
    static constexpr int32_t kLinkWaitFrames = 999;
    static constexpr int32_t kLinkErrorLine = 1456;
    static constexpr int32_t kStatusReady = 24;     // status byte: background built
    static constexpr int32_t kStatusSeed = 8;       // status byte: generator seed
    static constexpr int32_t kStatusVoiceStop = 26;  // status byte: running voice off

    static TBGCtrl* Create(MlTask* parent);
    explicit TBGCtrl(MlTask* parent);
    ~TBGCtrl() override;
    TBGCtrl(const TBGCtrl&) = delete;
    TBGCtrl& operator=(const TBGCtrl&) = delete;

    void Prepare() override;
    void Main() override;

    // ---- Control -------------------------------------------------------------
    void SetStage(int32_t n);
    int Hide();
    int Show();
    int Pause();
    int Resume();
    void StartSound();
    void StopRunning();
    void PlayStageSe();
    void CreateShipDoor();
    int IsShipDoorReady() const;
    void OpenShipDoor();
    void RemoveShipDoor();
    void StopBgObject();

    // ---- Queries on the module's control ---------------------------------------
    static TBGCtrl* GetInstance();
    static int32_t GetStageNo();
    static int IsShip();
    static int IsNotShip();
    // n outside 1..3: the identity; else null without a control, area matrix
    // n for 1 and 2 and the identity for 3.
    static const QvMatrix* GetMatrix(int32_t n);
    static const QvMatrix* GetAreaMatrix(const TBGCtrl* control, int32_t n);
    static BGAreaAngles* GetAreaAngles(TBGCtrl* control, int32_t n);
    static int32_t GetPartCount();
    static float GetScrollSpeed();
    static int32_t IsRunning();
    static float GetTimer();
    static void SetTimer(float t);
    static int GetRandomBlock(RandomState* out);
    static int32_t GetSectionCount(int32_t k);
    static int32_t GetArea(const QvVector4* p);
    static int32_t GetAreaOf(const QvVector4* p);
    static int32_t ClassifyPoint(const QvVector4* p);
    static int32_t ClassifyArea(const QvVector4* p);

    // ---- Build steps -----------------------------------------------------------
    void BuildColliders();
    void BuildFactory();
    void SetScrollSchedule();
    // One frame of the moving areas (Prepare in state 5).
    void UpdateAreas();
    void UpdateShip();

    // ---- Read by the model task, the door and tests --------------------------------
    int32_t GetState() const { return m_state; }
    int32_t GetAreaMode(int32_t i) const { return m_areaMode[i]; }
    int32_t IsReady() const { return m_ready; }
    int32_t GetStage() const { return m_stage; }
    int32_t GetBank() const { return m_bank; }
    int32_t GetScheduleLength() const { return m_scheduleLength; }
    int32_t GetSchedulePosition() const { return m_schedulePosition; }
    int32_t GetLinkWait() const { return m_linkWait; }
    const BGWave* GetCurrentWave() const { return m_wave; }
    const QvVector4& GetAreaPosition(int32_t i) const { return m_area[i].position; }
    int32_t GetVoice() const { return m_voice; }
    int32_t IsVoicePlaying() const { return m_voicePlaying; }
    TBGModel* GetModel() const { return m_model; }
    TBGShipDoor* GetShipDoor() const { return m_shipDoor; }
    TBGObjSet* GetObjSet() const { return m_objSet; }
    CCollMgr::Collider* GetCollider(int32_t list, int32_t slot) const;
    CHitCollider* GetHitCollider(int32_t slot) const { return m_gunHit[slot]; }
    const int32_t* GetSectionCounters() const { return m_section; }
    // The part list the model draws (the stage table's working list).
    const BGPartRecord* GetParts() const;

    // The ship-bob time shared by every control.
    static float s_shipBobTime;

private:
    struct Area {
        BGAreaAngles angles;
        QvVector4 position;
        QvVector4 previous;
    };

    void Announce();
    void WaitForPeer();
    void Build();
    void Run();
    void Reseed();
    RandomState LoadRandom() const;
    void StoreRandom(const RandomState& state);
    void ReleaseColliders();
    void ScheduleCheck();
    void StepPlatform(int32_t i);
    void CountSections(float z0, float z1);
    void BuildAreaMatrix(int32_t i);
    int32_t FactoryMode() const;

    int32_t m_state = STATE_START;
    int32_t m_areaMode[2] = {0, 0};
    const BGWave* m_wave = nullptr;
    const BGScheduleEntry* m_schedule = nullptr;
    int32_t m_scheduleLength = 0;
    int32_t m_schedulePosition = 0;
    int32_t m_linkWait = 0;
    TBGModel* m_model = nullptr;
    TBGObjSet* m_objSet = nullptr;
    TBGShipDoor* m_shipDoor = nullptr;
    int32_t m_bank = 0;
    int32_t m_partCount = 1;
    Area m_area[2] = {};
    QvMatrix m_areaMatrix[2];
    int32_t m_section[4] = {0, 0, 0, 0};
    int32_t m_stage = -1;
    int32_t m_loadRequest = 0;
    int32_t m_ready = 0;
    CCollMgr::Collider* m_mask1[BG_LIST_ITEMS_MAX] = {};
    CCollMgr::Collider* m_mask4[BG_LIST_ITEMS_MAX] = {};
    CCollMgr::Collider* m_mask8[BG_LIST_ITEMS_MAX] = {};
    CHitCollider* m_gunHit[BG_LIST_ITEMS_MAX] = {};
    TBGHitMarks* m_hitParts[BG_LIST_ITEMS_MAX] = {};
    CZoneCollider* m_wall[2] = {nullptr, nullptr};
    int32_t m_running = 0;
    float m_scrollSpeed = 0.0f;
    int32_t m_voice = -2;
    int32_t m_voicePlaying = 0;
    // The generator (a RandomState: the float stream, then the integer
    // stream), kept as words so that this header needs no generator header.
    uint32_t m_random[4] = {0, 0, 0, 0};
    float m_timer = 1.0f;
};

// Story play (status byte 2 of slot 0 is 0); without a block, story.
int BGIsStoryPlay();
// Story scenes 17, 60 and 127: the factory of three parts and period 1500.
bool BGShortFactory();
