// A hiding place that tests put in an area list: its sequence number, hide
// type, position and direction point (its base position), registered with
// the manager (made without a parent when none exists) until destroyed;
// unlike a placed hiding place, sequence number 0 is also listed in its
// area. The chain walks are the hiding-place base's. Tests may give it a
// second point, a state-test answer, a type id, hit points, a route node,
// a stance, a holder and a zoom object.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide/gim_hide_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_vector.h"

class TestHidePlace : public CGimHideBase {
public:
    TestHidePlace(int32_t area, int32_t hideSeq, int32_t hideType, const QvVector4& position,
                  const QvVector4& direction)
        : CGimHideBase(nullptr), m_area(area), m_hideSeq(hideSeq), m_direction(direction), m_second(position) {
        m_hideType = hideType;
        m_pos = position;
        SetActive(1);
        if (GimMgrGet() == nullptr) s_ownMgr = GimMgrCreate(nullptr);
        ++s_places;
        CGimmickMgr::Register(this);
        // Tests number their chains from 0: sequence 0 is listed in its area too.
        if (hideSeq == 0 && area >= 1 && area <= 3 && GimMgrGet() != nullptr) GimMgrGet()->GetList(area).Append(this);
    }
    ~TestHidePlace() override {
        if (CGimmickMgr* mgr = GimMgrGet()) {
            for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
        }
        // The manager made for the first place goes with the last one.
        if (--s_places == 0 && s_ownMgr != nullptr) {
            if (GimMgrGet() == s_ownMgr) delete s_ownMgr;
            s_ownMgr = nullptr;
        }
    }

    int32_t GetAreaNo() const override { return m_area; }
    int32_t GetHideSeq() const override { return m_hideSeq; }
    const QvVector4* GetBasePos() const override { return &m_direction; }
    // The second point (the position until a test sets one).
    const QvVector4* GetHidePos() const override { return &m_second; }
    int32_t TestState(int32_t) const override { return m_stateTest; }
    void* GetZoomObject() const override { return m_zoomObject; }
    void SetSecondPoint(const QvVector4& point) { m_second = point; }
    void SetStateTest(int value) { m_stateTest = value; }
    void SetType(int32_t type) { m_type = type; }
    void SetHp(int32_t hp, int32_t maxHp) {
        m_hp = hp;
        m_maxHp = maxHp;
    }
    // Null: the place cannot be zoomed at.
    void SetZoomObject(void* object) { m_zoomObject = object; }

    // Chains walked from sequence number 0.
    CGimBase* GetNextHide(int32_t skipNear) const override { return WalkNext(skipNear, 0); }
    CGimBase* GetPrevHide(int32_t skipNear) const override { return WalkPrev(skipNear, 0); }

    int32_t GetRouteKind() const override { return m_routeKind; }
    int32_t GetRouteValue() const override { return m_routeValue; }
    void SetRoute(int32_t kind, int32_t value) {
        m_routeKind = kind;
        m_routeValue = value;
    }
    int32_t GetHideStance() const override { return m_stance; }
    void SetStance(int32_t stance) { m_stance = stance; }
    void SetHolder(CGimBase* holder) { m_holder = holder; }

private:
    static inline CGimmickMgr* s_ownMgr = nullptr;
    static inline int32_t s_places = 0;

    int32_t m_area;
    int32_t m_hideSeq;
    QvVector4 m_direction;
    int32_t m_routeKind = 0;
    int32_t m_routeValue = 0;
    int32_t m_stance = 2;
    QvVector4 m_second;
    int m_stateTest = 0;
    void* m_zoomObject = nullptr;
};
