// Placeholder for the gimmick classes until they land: hiding places that
// tests register in an area list, the hit points the score reads,
// the factory gates and the placed gimmicks of the entity factory.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide/gim_hide_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_vector.h"

// A hiding place of an area list with its sequence number, hide type,
// position and direction point (its base position); registered with the
// manager (made without a parent when none exists) until destroyed; unlike
// a placed hiding place, sequence number 0 is also listed in its area. The
// chain walks are the hiding-place base's.
class CGimHideStandIn : public CGimHideBase {
public:
    CGimHideStandIn(int32_t area, int32_t hideSeq, int32_t hideType, const QvVector4& position,
                    const QvVector4& direction);
    ~CGimHideStandIn() override;

    int32_t GetAreaNo() const override { return m_area; }
    int32_t GetHideSeq() const override { return m_hideSeq; }
    const QvVector4* GetBasePos() const override { return &m_direction; }
    // The second point (the position until a test sets one).
    const QvVector4* GetHidePos() const override { return &m_second; }
    int32_t TestState(int32_t) const override { return m_stateTest; }
    void SetPlaceholderSecondPoint(const QvVector4& point) { m_second = point; }
    void SetPlaceholderStateTest(int value) { m_stateTest = value; }
    // Test hooks: the type id and the hit points.
    void SetPlaceholderType(int32_t type) { m_type = type; }
    void SetPlaceholderHp(int32_t hp, int32_t maxHp) {
        m_hp = hp;
        m_maxHp = maxHp;
    }

    // Chains walked from sequence number 0.
    CGimBase* GetNextHide(int32_t skipNear) const override { return WalkNext(skipNear, 0); }
    CGimBase* GetPrevHide(int32_t skipNear) const override { return WalkPrev(skipNear, 0); }

    int32_t GetRouteKind() const override { return m_routeKind; }
    int32_t GetRouteValue() const override { return m_routeValue; }
    void SetPlaceholderRoute(int32_t kind, int32_t value) {
        m_routeKind = kind;
        m_routeValue = value;
    }
    int32_t GetHideStance() const override { return m_stance; }
    void SetPlaceholderStance(int32_t stance) { m_stance = stance; }
    void SetPlaceholderHolder(CGimBase* holder) { m_holder = holder; }

private:
    int32_t m_area;
    int32_t m_hideSeq;
    QvVector4 m_direction;
    int32_t m_routeKind = 0;
    int32_t m_routeValue = 0;
    int32_t m_stance = 2;
    QvVector4 m_second;
    int m_stateTest = 0;
};

// The index of a gimmick in list 0 (-1 when it is not registered).
int32_t GimMgrIndexOf(const CGimBase* gimmick);

// ---- Background control: the factory's gates ----------------------------------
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

// ---- Placed gimmicks ----------------------------------------------------------
// Stands in for every gimmick class the entity factory makes until each
// gimmick points its row at its own class: a gimmick on its placement record.
class CGimPlacedStandIn : public CGimBase {
public:
    CGimPlacedStandIn(MlTask* loader, const uint8_t* root, const uint8_t* record)
        : CGimBase(loader, root, record) {
        TakePlacement();
        m_ready = 1;  // nothing to load
    }
};

// ---- Zoom controllers: a gimmick's zoom object ------------------------------
// The object a zoom onto the gimmick aims at; null (the default): the gimmick
// cannot be zoomed at.
void* GimMgrGetZoomObject(const CGimBase* gimmick);
// Test hook: gives the gimmick a zoom object (null takes it away).
void GimMgrSetPlaceholderZoomObject(const CGimBase* gimmick, void* object);

// ---- The stage start ----------------------------------------------------------
// The prepare-all call of the intro flight: nothing here.
void GimMgrPrepareAll();
