// The gimmick base: a placed (or code-created) stage entity with a transform,
// a data bank, a type id, hit points, up to four colliders, a drawable model
// and the queries through which fighters, cameras, the game flow and the
// gimmick manager talk to any gimmick without knowing its class.
#pragma once

#include <cstdint>

#include "game/stage/entity/entity.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CHitCollider;
class CBodyCollider;
class HyObject;
class HyResource;
namespace CCollMgr {
class Collider;
}

// Gimmick type ids (m_type). Several classes share an id.
enum GimType : int32_t {
    GIM_TYPE_BASE = 0,
    GIM_TYPE_ROCK_WALL = 1,
    GIM_TYPE_DRUM = 2,
    GIM_TYPE_DRUM_SECOND = 3,
    GIM_TYPE_VULVE = 4,
    GIM_TYPE_VULVE_PIPE = 5,
    GIM_TYPE_WOODEN_BOX = 6,
    GIM_TYPE_CARD_BOARD = 7,
    GIM_TYPE_ENEMYS = 9,
    GIM_TYPE_CRANE = 10,
    GIM_TYPE_CAR = 11,
    GIM_TYPE_CAR_PART_FIRST = 12,  // 12..17: the six car part classes
    GIM_TYPE_WALL_WINDOW = 18,
    GIM_TYPE_HIDE_POSITION = 19,
    GIM_TYPE_PUMP = 20,
    GIM_TYPE_OUTDOOR_MACHINE = 21,
    GIM_TYPE_HK_BG_WALL = 22,  // also the two test gimmicks
    GIM_TYPE_TRAIN = 23,
    GIM_TYPE_SIGN_PART = 24,
    GIM_TYPE_SIGNBOARD = 25,
    GIM_TYPE_FACTORY_RING = 26,
    GIM_TYPE_FACTORY_BELT = 27,
    GIM_TYPE_HONGKONG_BOMB = 28,
    GIM_TYPE_SUBWAY_BOARD = 29,
    GIM_TYPE_BOAT = 30,
    GIM_TYPE_TABLE = 31,
    GIM_TYPE_CHAIR = 32,  // also the ship bomb
    GIM_TYPE_SHIP_BOMB_SECOND = 33,
    GIM_TYPE_CASE = 34,
    GIM_TYPE_CASE_PART = 35,
    GIM_TYPE_SHIP_BREAK_SET = 36,
    GIM_TYPE_BOTTLE = 37,
    GIM_TYPE_DISH = 38,
    GIM_TYPE_STATUE = 39,
    GIM_TYPE_ARM_TRAP_CTRL = 40,
    GIM_TYPE_BOMBER_MAN = 41,
    GIM_TYPE_ARM_TRAP = 42,
    GIM_TYPE_ARM_TRAP_SECOND = 43,
    GIM_TYPE_IRON_BOX = 44,
    GIM_TYPE_BACKGROUND = 45,
    GIM_TYPE_HOSTAGE = 46,
    GIM_TYPE_LIFT_BOARD = 47,
};

inline constexpr int32_t GIM_HIDE_TYPE_NONE = 25;
inline constexpr float GIM_BASE_RADIUS = 16.0f;

// Hit points less a damage truncated toward zero, kept inside the word's
// range (a NaN damage takes nothing).
int32_t GimLifeAfterDamage(int32_t hp, float damage);

class CGimBase : public CEntity {
public:
    // A placed gimmick under its loader with the file's root and its entity
    // record; the class then takes its records (TakePlacement).
    CGimBase(MlTask* parent, const uint8_t* root, const uint8_t* record);
    // A code-created gimmick: its own zero-filled placement record (area 0),
    // a position of three qvRandomInt (50) draws, rotation 0, scale 1.
    explicit CGimBase(MlTask* parent);
    // Releases the four colliders and frees an owned record; the drawable
    // object is not freed.
    ~CGimBase() override;
    CGimBase(const CGimBase&) = delete;
    CGimBase& operator=(const CGimBase&) = delete;

    // ---- Queries and settings every gimmick answers -------------------------
    virtual int32_t GetId() const { return m_id; }
    virtual int32_t Reserved14() { return 0; }
    // Whether the owner value belongs to one of the four colliders.
    virtual bool OwnsCollider(int32_t owner) const;
    // Types 1, 2, 12, 20, 24: broken (state 2) or 1..30 hit points.
    virtual bool IsWeakCover() const;
    virtual bool IsDamageable() const { return m_damageable != 0; }
    virtual bool IsHitCounted() const { return false; }
    virtual int32_t GetBankNo() const { return m_bank; }
    virtual void SetPause(int32_t value) { m_paused = value; }
    virtual void Reserved21() {}
    virtual void SetAttachedHide(CGimBase* hide) { m_attachedHide = hide; }
    virtual void LinkToHolder() {}
    virtual bool FindPartnerHide() { return false; }
    virtual CGimBase* GetPartnerHide() const { return nullptr; }
    virtual int32_t GetHp() const { return m_hp; }
    virtual int32_t GetMaxHp() const { return m_maxHp; }
    virtual int32_t GetAreaNo() const;
    virtual int32_t GetHideSeq() const { return 0; }
    virtual CGimBase* GetPrevHide(int32_t /*skipNear*/) const { return nullptr; }
    virtual CGimBase* GetNextHide(int32_t /*skipNear*/) const { return nullptr; }
    virtual const QvVector4* GetHidePos() const { return nullptr; }
    virtual int32_t CalcHideYawDiff(const QvVector4* /*point*/) const { return 0; }
    virtual int32_t GetHideYaw() const { return 0; }
    virtual const QvVector4* GetBasePos() const { return &m_pos; }
    virtual float GetRadius() const { return GIM_BASE_RADIUS; }
    virtual int32_t GetHideType() const { return GIM_HIDE_TYPE_NONE; }
    virtual void SetHideType(int32_t /*type*/) {}
    virtual int32_t GetHideStance() const { return 2; }
    virtual int32_t GetRouteKind() const;
    virtual void StopAction() {}
    // Whether the point lies in front of the camera of render pass 4 (view
    // z 0 or negative); false without a camera.
    virtual bool IsInFrontOfCamera(const QvVector4* point) const;
    virtual void Reserved44() {}
    virtual bool CanHoldHide() const { return m_holdsHide != 0; }
    virtual CGimBase* GetHolder() const { return m_holder; }
    // Marks the gimmick for the manager's break pass at the frame's end.
    virtual void RequestBreak();
    virtual bool IsActive() const;
    virtual void SetActive(int32_t value);
    // The anchor point carried by the area matrix; null without a record.
    virtual const QvVector4* GetAreaPoint();
    virtual const QvMatrix* GetMatrix() const { return &m_matrix; }
    virtual const QvVector4* GetPosition() const { return &m_pos; }
    // The see-through test run by the manager's pass: whether the wall
    // collider stands between the focus fighter and player 0's eye (alpha
    // 0.3) or not (1.0); without a wall collider, camera or fighter nothing
    // changes and the answer is false.
    virtual bool UpdateSeeThrough();
    virtual bool IsSeeThrough() const { return m_seeThrough != 0; }
    virtual void NotifyHideUse(int32_t /*status*/, int32_t /*slot*/) {}

    // Route node of the area's route network: its kind is GetRouteKind, its
    // value 0 unless a class says otherwise.
    virtual int32_t GetRouteValue() const { return 0; }
    // The state test with an argument: non-zero when the gimmick does not
    // count (no longer alive).
    virtual int32_t TestState(int32_t /*which*/) const { return m_alive == 0 ? 1 : 0; }
    // The object a camera zooms on; null: the gimmick cannot be zoomed at.
    virtual void* GetZoomObject() const { return nullptr; }
    // The point a camera looks at: the hiding point of a hiding place.
    virtual const QvVector4* GetLookPoint() const { return GetHidePos(); }

    // ---- Colliders from the data bank (items of m_bank) ----------------------
    // Hit and body: the load's result, 0 without the item's data (out kept).
    int LoadHitCollTo(int32_t item, CHitCollider** out);
    int LoadHitColl(int32_t item) { return LoadHitCollTo(item, &m_hitColl); }
    int LoadBodyCollATo(int32_t item, CBodyCollider** out);
    int LoadBodyCollBTo(int32_t item, CBodyCollider** out);
    int LoadBodyCollA(int32_t item) { return LoadBodyCollATo(item, &m_bodyColl); }
    int LoadBodyCollB(int32_t item) { return LoadBodyCollBTo(item, &m_bodyColl); }
    // Wall (list bit 2) and sight (list bit 16): an item below 0 does
    // nothing; a missing one leaves the pointer null.
    void LoadWallCollTo(int32_t item, CCollMgr::Collider** out, int32_t userValue);
    void LoadSightCollTo(int32_t item, CCollMgr::Collider** out, int32_t userValue);
    void LoadWallColl(int32_t item, int32_t userValue) { LoadWallCollTo(item, &m_wallColl, userValue); }
    void LoadSightColl(int32_t item, int32_t userValue) { LoadSightCollTo(item, &m_sightColl, userValue); }
    // Out of its list, destroyed, pointer cleared; nothing when null.
    static void ReleaseHitCollAt(CHitCollider** c);
    static void ReleaseBodyCollAt(CBodyCollider** c);
    static void ReleaseWallCollAt(CCollMgr::Collider** c);
    static void ReleaseSightCollAt(CCollMgr::Collider** c);
    void ReleaseHitColl() { ReleaseHitCollAt(&m_hitColl); }
    void ReleaseBodyColl() { ReleaseBodyCollAt(&m_bodyColl); }
    void ReleaseWallColl() { ReleaseWallCollAt(&m_wallColl); }
    void ReleaseSightColl() { ReleaseSightCollAt(&m_sightColl); }
    // Hit, body, wall, sight, in that order.
    void ReleaseAll();
    // Every collider to the translation and rotation of m_matrix.
    void UpdateParts();

    // ---- Shots and contacts -------------------------------------------------
    // Each hit of the frame becomes damage on m_hp and a hit effect; true
    // when the collider reported hits. In mission kind 17 (not linked) the
    // enemy crowd's shots do no damage to an area-2 gimmick.
    bool CheckHits(CHitCollider* c);
    // Placed at m_pos with the gimmick's angles first; against *hp, the hit
    // count written to *count (0 when none).
    bool CheckHitsPosed(CHitCollider* c, int32_t* hp, uint32_t* count);
    // Placed at the matrix first; against m_hp or *hp.
    bool CheckHitsAt(CHitCollider* c, const QvMatrix* matrix);
    bool CheckHitsAtHp(CHitCollider* c, const QvMatrix* matrix, int32_t* hp);
    // The body contact of the frame as damage (a contact held unchanged
    // counts every second frame); no effect.
    bool CheckBodyHits() { return CheckBodyHitsOf(m_bodyColl, &m_hp); }
    bool CheckBodyHitsOf(CBodyCollider* c, int32_t* hp);
    // A fighter cannot finish off a gimmick of his own area.
    void ApplyDamage(int32_t* hp, float damage, int32_t attacker);
    // Whether the contact's attack code counts for this type.
    bool AcceptsHit(CBodyCollider* c);
    // The model in render pass 4, translucent while the manager's
    // see-through word and m_seeThrough are set; nothing without a model.
    void DrawModel();

    // ---- Non-virtual --------------------------------------------------------
    int32_t GetType() const { return m_type; }
    // 4 while the bank is not ready; else m_loadState = 2 and 2.
    int32_t CheckDataReady();
    // Whether the bank is ready; while it is not, it is the bank this
    // gimmick waits for (GetAwaitedBank), -1 once it is.
    bool AwaitBank(int32_t bank);
    int32_t GetAwaitedBank() const { return m_awaitedBank; }
    void SetDamageable(int32_t value) { m_damageable = value; }
    bool IsAlive() const { return m_alive != 0; }
    int32_t GetAliveWord() const { return m_alive; }
    int32_t GetBlastDamage() const;
    HyResource* GetBankItem(int32_t n) const;
    // Ground below m_pos (or the point): true and the contact, or false and
    // (x, 0, z) with w kept.
    bool FindGroundBelow(QvVector4* out) const;
    static bool FindGroundBelowPoint(const QvVector4* point, QvVector4* out);

    int32_t IsReady() const { return m_ready; }
    int32_t IsBreakRequested() const { return m_breakRequest; }
    int32_t KeepsTask() const { return m_keepTask; }
    int32_t IsVisible() const { return m_visible; }
    void SetVisible(int32_t value) { m_visible = value; }
    int32_t IsPlaced() const { return m_placed; }
    const uint8_t* GetPlacement() const { return m_placement; }
    int32_t GetState() const { return m_state; }
    const QvVector4& GetScale() const { return m_scale; }
    int32_t GetRotX() const { return m_rotX; }
    int32_t GetRotY() const { return m_rotY; }
    int32_t GetRotZ() const { return m_rotZ; }
    int32_t GetVoice() const { return m_voice; }
    int32_t IsPaused() const { return m_paused; }
    CGimBase* GetAttachedHide() const { return m_attachedHide; }
    float GetSeeThroughAlpha() const { return m_seeThroughAlpha; }
    int32_t GetLightPass() const { return m_lightPass; }
    CHitCollider* GetHitColl() const { return m_hitColl; }
    CBodyCollider* GetBodyColl() const { return m_bodyColl; }
    CCollMgr::Collider* GetWallColl() const { return m_wallColl; }
    CCollMgr::Collider* GetSightColl() const { return m_sightColl; }

protected:
    // Takes node 0 as the placement record (208 bytes inside the loader's
    // buffer) and decodes position, angles, scale and the alive word; 1 on
    // success. Without it: one message "<class>: entity without its
    // records" and the gimmick stays inert (ready, inactive, no colliders,
    // not drawn); 0.
    int TakePlacement();
    // A node of the entity record of at least `bytes` bytes, or null.
    uint8_t* TakeRecord(uint32_t n, uint32_t bytes) const;
    // The placement record (node 0) and the parameter record (node 1, at
    // least `bytes` bytes): the parameter record, or null when either is
    // missing, the gimmick then inert after one message.
    uint8_t* TakePlacementAndParam(uint32_t bytes);
    // Marks the gimmick inert after one message naming its class.
    void BecomeInert();

    uint8_t* m_placement = nullptr;
    QvVector4 m_pos{};
    QvVector4 m_areaPoint{};
    QvVector4 m_hitPos{};
    QvVector4 m_scale{};
    int32_t m_rotX = 0, m_rotY = 0, m_rotZ = 0;
    QvMatrix m_matrix{};
    float m_seeThroughAlpha = 1.0f;
    int32_t m_seeThrough = 0;
    int32_t m_ready = 0;
    int32_t m_lightPass = 0;
    int32_t m_breakRequest = 0;
    int32_t m_bank = 0;
    int32_t m_awaitedBank = -1;
    int32_t m_classWord0 = 0;
    int32_t m_loadState = 0;
    int32_t m_type = 0;
    CHitCollider* m_hitColl = nullptr;
    CBodyCollider* m_bodyColl = nullptr;
    CCollMgr::Collider* m_wallColl = nullptr;
    CCollMgr::Collider* m_sightColl = nullptr;
    int32_t m_alive = 1;
    int32_t m_classWord1 = 0;
    int32_t m_maxHp = -1;
    int32_t m_hp = -1;
    int32_t m_id = 0;
    CGimBase* m_attachedHide = nullptr;
    int32_t m_holdsHide = 0;
    int32_t m_lastBodyHit = 0;
    HyObject* m_drawObj = nullptr;
    int32_t m_state = 0;
    int32_t m_voice = -2;
    int32_t m_placed = 0;
    int32_t m_visible = 1;
    int32_t m_keepTask = 0;
    QvVector4 m_hitDir{};
    int32_t m_damageable = 1;
    int32_t m_paused = 0;
    CGimBase* m_holder = nullptr;

private:
    void SetUpBase();
    bool ProcessHits(CHitCollider* c, int32_t* hp, bool missionRule, uint32_t* count);
    void SpawnHitEffect(CHitCollider* c, int32_t hit);
    bool m_ownsPlacement = false;
};
