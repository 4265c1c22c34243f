// The enemy crowd: a squad of up to fifty foot soldiers run as one gimmick.
// Members appear at fixed spawn points in waves, walk in or pop up, turn to
// player 0, aim and fire shots cast as rays, and die when shot or struck.
// One skinned model is drawn once a frame for every member on screen.
#pragma once

#include <cstdint>

#include "game/chara/effect_task/effect_holder.h"
#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CZp;
class HyMotion;
struct HyPose;
struct HyNodeMatrices;

// Flags of a state row.
enum : int32_t {
    CROWD_TURN_TO_PLAYER = 1,
    CROWD_TURN_TO_TARGET = 2,
    CROWD_FIRING = 4,
    CROWD_WALK_TO_TARGET = 8,
    CROWD_UNUSED_FLAG = 16,
    CROWD_CROUCHING = 32,
};

// One entry of a state row: present (0) or absent (-1), the motion item of
// bank 143 and the next state.
struct SCrowdEntry {
    int32_t present;
    int32_t motion;
    int32_t next;
};

struct SCrowdState {
    int32_t flags;
    SCrowdEntry entries[5];
};

// Damage, aim weights of body parts 2, 12 and 11, the aim spread once seen
// and before, the shot delay's base and random range early and late.
struct SCrowdParam {
    float damage;
    float weights[3];
    float spreadSeen[3];
    float spreadUnseen[3];
    float delayBase, delayRange;
    float lateDelayBase, lateDelayRange;
};
static_assert(sizeof(SCrowdParam) == 14 * 4);

struct SCrowdSpawnPoint {
    int32_t kind;
    float x, y, z;
    int32_t approach;
};

inline constexpr int32_t CROWD_STATE_COUNT = 27;
inline constexpr int32_t CROWD_PARAM_COUNT = 6;
inline constexpr int32_t CROWD_SPAWN_POINT_COUNT = 23;
inline constexpr int32_t CROWD_APPROACH_COUNT = 3;
inline constexpr int32_t CROWD_MEMBERS = 50;

extern const SCrowdState kCrowdStates[CROWD_STATE_COUNT];
extern const SCrowdParam kCrowdParams[CROWD_PARAM_COUNT];
extern const SCrowdSpawnPoint kCrowdSpawnPoints[CROWD_SPAWN_POINT_COUNT];
extern const QvVector4 kCrowdApproachPoints[CROWD_APPROACH_COUNT];

// The parameter record of a selected character; outside 0..5, record 0.
const SCrowdParam* CrowdParamFor(int32_t character);
// Whether a state row's first entry leads into a firing state.
bool CrowdIsAimingState(int32_t state);
bool CrowdIsFiringState(int32_t state);
// Player 0's world position on the ground (Y = 0).
QvVector4 CrowdPlayerGround(const CZp* player);

// One soldier. Its matrix (for a draw task attached to it) is effectMatrix.
struct SCrowdMember : public IMatrixSource {
    const QvMatrix* GetMatrix() override { return &effectMatrix; }

    int32_t active = 0;
    int32_t seen = 0;
    QvMatrix root = kQvMtxIdentity;
    HyMotion* motion = nullptr;
    float frame = 0.0f;
    QvMatrix muzzleMatrix = kQvMtxIdentity;
    QvMatrix markerMatrix = kQvMtxIdentity;
    QvMatrix effectMatrix = kQvMtxIdentity;
    QvMatrix drawMatrix = kQvMtxIdentity;
    QvMatrix base = kQvMtxIdentity;
    QvMatrix bodyMatrix = kQvMtxIdentity;
    float speed = 1.0f;
    CHitCollider* hit = nullptr;
    CBodyCollider* bodyColl = nullptr;
    int32_t hitOwner = 0;
    int32_t memberState = -1;
    QvVector4 target{};
    QvVector4 spawnPos{};
    int32_t point = 0;
    float shotTimer = 0.0f;
    float shotDelay = -1.0f;
};

class CGimEnemys : public CGimBase {
public:
    static constexpr int32_t kModelBank = 144;
    // The scene result while the scene runs.
    static constexpr int32_t kSceneRunning = 2;
    static constexpr int32_t kMotionBank = 143;
    static constexpr int32_t kCommonMotionBank = 160;
    static constexpr int32_t kHitEffectBank = 320;
    static constexpr int32_t kModelItem = 7;
    static constexpr int32_t kMarkerItems[3] = {0, 1, 2};  // base, far, near
    static constexpr int32_t kKillCondition = 10;
    static constexpr int32_t kDyingState = 26;  // a member's state once shot
    static constexpr int32_t kKillStatistic = 24;
    static constexpr uint32_t kCueShot = 0x80115141u;
    static constexpr uint32_t kCueHit = 0x80115145u;
    static constexpr uint32_t kCueHitVoice = 0x80002781u;

    // Nodes 0 and 1: the placement record and the count switch (one word;
    // the squad is drawn only while it is above 0).
    CGimEnemys(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimEnemys() override;

    int32_t GetId() const override { return m_crowdId; }
    void Prepare() override;
    void Main() override;
    void Draw() override;

    void GetCounts(int32_t* kills, int32_t* limit) const;

    // ---- Read by tests --------------------------------------------------------
    int32_t GetSquadState() const { return m_squadState; }
    const SCrowdMember& GetMember(int32_t i) const { return m_members[i]; }
    int32_t GetSpawnedCount() const { return m_spawnedCount; }
    int32_t GetActiveCount() const { return m_activeCount; }
    int32_t GetVisibleCount() const { return m_visibleCount; }
    int32_t GetKillCount() const { return m_killCount; }
    int32_t GetFrameCounter() const { return m_frameCounter; }
    int32_t IsPointTaken(int32_t point) const { return m_pointTaken != nullptr ? m_pointTaken[point] : 0; }
    const SCrowdParam* GetParams() const { return m_params; }
    const QvVector4& GetSmoothedLook() const { return m_lookPoint; }
    int32_t GetShotRequest() const { return m_shotRequest; }
    const QvVector4& GetShotFrom() const { return m_shotFrom; }
    const QvVector4& GetShotTo() const { return m_shotTo; }
    HyObject* GetCrowdModel() const { return m_crowdModel; }
    HyObject* GetMarker(int32_t look) const { return m_markers[look]; }
    // The draw arrays of the last Draw.
    const QvMatrix* GetBodyMatrices() const { return m_bodyMatrices; }
    HyMotion* const* GetDrawMotions() const { return m_motions; }
    const float* GetDrawFrames() const { return m_frames; }
    // The marker look a member shows now: -1 none, else 0 base, 1 far, 2 near.
    int32_t MarkerLookOf(const SCrowdMember& member) const;
    // Test hooks: a member's fields; a shot waiting for the next Prepare.
    SCrowdMember& MemberForTest(int32_t i) { return m_members[i]; }
    void RequestShotForTest(const QvVector4& from, const QvVector4& to) {
        m_shotFrom = from;
        m_shotTo = to;
        m_shotRequest = 1;
    }

private:
    void SetUp();
    void ChooseParams();
    void StartLoaded();
    void Play();
    // A member of kind 0..3 at a free point of its kind; nothing when none.
    void Spawn(int32_t kind, bool start);
    void Remove(SCrowdMember& m);
    void UpdateMember(SCrowdMember& m);
    bool MotionEnded(SCrowdMember& m);
    bool RunShotTimer(SCrowdMember& m);
    void Transition(SCrowdMember& m, bool due);
    void Turn(SCrowdMember& m);
    void CheckMemberHits(SCrowdMember& m);
    void KillMember(SCrowdMember& m, int32_t motion);
    void Pose(SCrowdMember& m);
    void SetMotion(SCrowdMember& m, int32_t item, int32_t next);
    void PrepareShot(SCrowdMember& m);
    void Fire();
    void PublishLookPoint();
    void ShowDirectionMarkers();
    void DrawSquad();
    bool OnScreen(const SCrowdMember& m) const;

    HyObject* m_crowdModel = nullptr;
    HyObject* m_markers[3] = {nullptr, nullptr, nullptr};
    HyObject* m_poseModel = nullptr;
    HyPose* m_pose = nullptr;
    HyNodeMatrices* m_nodeMatrices = nullptr;
    const int32_t* m_countSwitch = nullptr;
    int32_t m_killLimit = 30;
    int32_t m_squadState = 0;
    SCrowdMember m_members[CROWD_MEMBERS];
    QvMatrix m_bodyMatrices[CROWD_MEMBERS];
    QvMatrix m_muzzleMatrices[CROWD_MEMBERS];
    HyMotion* m_motions[CROWD_MEMBERS] = {};
    float m_frames[CROWD_MEMBERS] = {};
    int32_t m_spawnedCount = 0;
    int32_t m_activeCount = 0;
    int32_t m_visibleCount = 0;
    int32_t* m_pointTaken = nullptr;
    int32_t m_frameCounter = 0;
    int32_t m_killCount = 0;
    int32_t m_shotRequest = 0;
    QvVector4 m_shotFrom{};
    QvVector4 m_shotTo{};
    const SCrowdParam* m_params = nullptr;
    int32_t m_crowdId = 0;
    int32_t m_lookFirst = 1;
    QvVector4 m_lookPoint{};
    int32_t m_cacheHeld = 0;
    int32_t m_bankHeld = 0;
};
