// Placeholder for the gimmick manager until the gimmicks land: hiding places
// that tests register in an area row, the searches the characters make, the
// crane found by its type, the hit points the score reads, the hide-type
// sets A to H and the two side vectors.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/entity/entity.h"
#include "graphics/lib/math/qv_vector.h"

class CGimBase {
public:
    // A hiding place of the area row with its sequence number, hide type,
    // position and direction point; registered until destroyed.
    CGimBase(int32_t area, int32_t hideSeq, int32_t hideType, const QvVector4& position,
             const QvVector4& direction);
    virtual ~CGimBase();
    CGimBase(const CGimBase&) = delete;
    CGimBase& operator=(const CGimBase&) = delete;

    int32_t GetAreaNo() const { return m_area; }
    int32_t GetHideSeq() const { return m_hideSeq; }
    int32_t GetHideType() const { return m_hideType; }
    int32_t GetType() const { return m_type; }
    const QvVector4* GetPosition() const { return &m_position; }
    const QvVector4* GetDirectionPoint() const { return &m_direction; }
    int IsActive() const { return m_active; }
    void SetActive(int active) { m_active = active; }
    int32_t GetHp() const { return m_hp; }
    // The second point (the position until a test sets one) and the state
    // test (nonzero: the gimmick does not count; 0 until a test sets it).
    const QvVector4* GetSecondPoint() const { return &m_second; }
    int TestState(int32_t) const { return m_stateTest; }
    void SetPlaceholderSecondPoint(const QvVector4& point) { m_second = point; }
    void SetPlaceholderStateTest(int value) { m_stateTest = value; }
    int32_t GetMaxHp() const { return m_maxHp; }
    // Test hooks: the type id and the hit points.
    void SetPlaceholderType(int32_t type) { m_type = type; }
    void SetPlaceholderHp(int32_t hp, int32_t maxHp) {
        m_hp = hp;
        m_maxHp = maxHp;
    }
    // The hiding place of the row one sequence number above (next) or below
    // (previous), passing over inactive ones; null when none.
    CGimBase* GetNextHide(int strict) const;
    CGimBase* GetPrevHide(int strict) const;

    // Route and slide data of a hiding place: the kind and value of its route
    // point, its radius, the slide partner (whose direction point is the
    // slide point), the stance kind (2 unless set) and the hide type set by
    // a tipped table.
    int32_t GetRouteKind() const { return m_routeKind; }
    int32_t GetRouteValue() const { return m_routeValue; }
    void SetPlaceholderRoute(int32_t kind, int32_t value) {
        m_routeKind = kind;
        m_routeValue = value;
    }
    float GetRadius() const { return m_radius; }
    CGimBase* GetPartnerHide() const { return m_partner; }
    void SetPlaceholderPartner(CGimBase* partner) { m_partner = partner; }
    int32_t GetHideStance() const { return m_stance; }
    void SetPlaceholderStance(int32_t stance) { m_stance = stance; }
    void SetHideType(int32_t type) { m_hideType = type; }

    // The object a hiding place holds (a detonator's charge; null when none),
    // told of a use of the place with a status and the user's slot (nothing
    // in the base).
    CGimBase* GetHolder() const { return m_holder; }
    virtual void NotifyHideUse(int32_t, int32_t) {}
    void SetPlaceholderHolder(CGimBase* holder) { m_holder = holder; }

    // ---- The computer player and the notice machine ----------------------------
    // Whether the collider owner value is one of the gimmick's colliders (it
    // has none here).
    virtual bool OwnsCollider(int32_t) const { return false; }
    // Types 1, 2, 12, 20 and 24 with the state word 2 or 1..30 hit points.
    virtual bool IsWeakCover() const;
    // The aim point (the position here).
    virtual const QvVector4* GetAreaPoint() const { return &m_position; }
    // Test hook: the state word.
    void SetPlaceholderState(int32_t state) { m_state = state; }

protected:
    int32_t m_type = 0;
    int32_t m_state = 0;

private:
    CGimBase* Neighbour(int32_t step) const;

    int32_t m_area;
    int32_t m_hideSeq;
    int32_t m_hideType;
    QvVector4 m_position;
    QvVector4 m_direction;
    int m_active = 1;
    int32_t m_hp = 0;
    int32_t m_maxHp = 0;
    int32_t m_routeKind = 0;
    int32_t m_routeValue = 0;
    float m_radius = 16.0f;
    CGimBase* m_partner = nullptr;
    CGimBase* m_holder = nullptr;
    int32_t m_stance = 2;
    QvVector4 m_second;
    int m_stateTest = 0;
};

// The crane (type 10).
class CGimCrane : public CGimBase {
public:
    CGimCrane(const QvVector4& position);
    int IsMovingLeft() const { return m_movingLeft; }
    void SetPlaceholderMovingLeft(int on) { m_movingLeft = on; }

private:
    int m_movingLeft = 0;
};

// The gimmick of the area row whose sequence number is seq, or null.
CGimBase* GimMgrFindInArea(int32_t area, int32_t seq);
// The gimmick whose id (here its sequence number) is id, in any row; null
// when none.
CGimBase* GimMgrFindById(int32_t id);
// The nearest active gimmick of the area row to the point, or null.
CGimBase* GimMgrFindNearest(int32_t area, const QvVector4* point);
// The first registered gimmick of the type, or null.
CGimBase* GimMgrFindByType(int32_t type);
// Number of gimmicks in the area row.
int32_t GimMgrGetKindCount(int32_t area);
// Gimmick i of the area row, in registration order; null outside.
CGimBase* GimMgrGetInKind(int32_t area, int32_t i);
// The registry: gimmick i in registration order (null outside), and the
// index of a gimmick (-1 when it is not registered).
CGimBase* GimMgrGetAt(int32_t i);
int32_t GimMgrIndexOf(const CGimBase* gimmick);
// The reference direction kept for area 1 and for the other areas; null
// without the manager (until tests set them).
const QvVector4* GimMgrGetPlayer1Vector();
const QvVector4* GimMgrGetPlayer2Vector();
// Stand-in for the manager's side vectors (tests); null pointers: none.
void GimMgrSetPlaceholderSideVectors(const QvVector4* first, const QvVector4* second);

bool GimHideTypeInSetA(int32_t type);
bool GimHideTypeInSetB(int32_t type);
bool GimHideTypeInSetC(int32_t type);
bool GimHideTypeInSetD(int32_t type);
bool GimHideTypeInSetE(int32_t type);
bool GimHideTypeInSetF(int32_t type);
bool GimHideTypeInSetG(int32_t type);
bool GimHideTypeInSetH(int32_t type);

// ---- The camera states' focus word ------------------------------------------
// Stores the value (a player number, or 0) in the manager's focus word.
void GimMgrSetFocus(int32_t value);
// The focus word (tests).
int32_t GimMgrGetPlaceholderFocus();

// ---- Background control: the registered gimmicks, the Hong Kong signboard
// parts' light code and the factory's gates ------------------------------------
// Number of registered gimmicks (0 without any); gimmick i: GimMgrGetAt.
int32_t GimMgrGetCount();
// Forgets every registered gimmick (the gimmicks stay).
void GimMgrClearLists();

// A signboard part (kind 24): its light code is the area answer of the
// background control's lights.
class CGimSignPart : public CGimBase {
public:
    static constexpr int32_t kKind = 24;
    explicit CGimSignPart(const QvVector4& position);
    int32_t GetLightCode() const { return m_lightCode; }
    // Test hook: the light code (3, 4, 5 or 7).
    void SetPlaceholderLightCode(int32_t code) { m_lightCode = code; }

private:
    int32_t m_lightCode = 7;
};

// A gate of the factory background, made only by the background control as
// its task child from a record and a flag; not registered.
class CGimBgGate : public ApTask {
public:
    struct Record {
        float x, y, z, w;
        int32_t id;
        int32_t group;
    };
    static CGimBgGate* Create(MlTask* parent, const Record& record, int32_t flag);
    CGimBgGate(MlTask* parent, const Record& record, int32_t flag)
        : ApTask(parent), m_record(record), m_flag(flag) {}
    const Record& GetRecord() const { return m_record; }
    int32_t GetFlag() const { return m_flag; }

private:
    Record m_record;
    int32_t m_flag;
};

// ---- Placed gimmicks: the entity factory's objects and their registry ------
// Stands in for every gimmick class the entity factory makes until each
// gimmick points its row at its own class: an entity under its loader.
class CGimPlacedStandIn : public CEntity {
public:
    using CEntity::CEntity;
};

class CGimmickMgr {
public:
    // Registers a placed gimmick (once).
    static void Register(CEntity* gimmick);
    // Forgets a placed gimmick; nothing for one that is not registered.
    static void Unregister(const MlTask* gimmick);
};
// The placed gimmicks in registration order (null outside) and their number.
int32_t GimMgrGetPlacedCount();
CEntity* GimMgrGetPlaced(int32_t i);
// Non-zero when every registered gimmick has finished its set-up (always
// here).
int GimMgrAllReady();

// ---- The computer player's pick -----------------------------------------------
// The first registered gimmick that owns a collider of the owner value, or
// null.
CGimBase* GimMgrFindByCollider(int32_t owner);
