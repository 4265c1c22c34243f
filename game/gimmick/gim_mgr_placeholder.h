// Placeholder for the gimmick manager until the gimmicks land: hiding places
// that tests register in an area row, the searches the characters make, the
// crane found by its type, the hit points the score reads, the hide-type
// sets A to H and the two side vectors.
#pragma once

#include <cstdint>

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

protected:
    int32_t m_type = 0;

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
