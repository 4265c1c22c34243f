// A gun-hit collider whose hits the test lists, and fighters registered with
// a character manager of their own (area, character type, side).
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "game/fighter/zp/zp.h"

// Lets a test decide which shots a gimmick sees and who fired them. FakeHitCollider answers Get
// from its public fields, while FakeFighters puts fighters under a character manager with a task
// system of its own, so a hit's attacker can be a real fighter handle. The ray and bound tests
// report nothing; hits come only from the list.
struct FakeHit {
    int32_t attacker;
    float damage;
    int32_t kind;
    QvVector4 point{0.0f, 0.0f, 0.0f, 1.0f};
};

class FakeHitCollider : public CHitCollider {
public:
    int32_t GetOwner() override { return 0x7001; }
    int OnRegister() override { return 0; }
    int OnUnregister() override { return 0; }
    int RayTest(const SHitRay*, const SHitQuery*, SHitResult*) override { return 0; }
    int PreTest(const SHitRay*) override { return 0; }
    int BoundTest(const QvVector4*, float) override { return 0; }
    int Set(int32_t, SCollExchange*) override { return 1; }
    int Get(int32_t code, SCollExchange* x) override {
        if (code == 0) {
            x->value = kind;
            return kindReadable ? 1 : 0;
        }
        if (code == 3) {
            x->value = int32_t(hits.size());
            return 1;
        }
        // The value is used both ways: it holds the hit index on entry and, for codes 10, 13 and
        // 14, the answer on return. The caller must set the index again before the next query.
        const int32_t i = x->value;
        if (i < 0 || i >= int32_t(hits.size())) return 0;
        const FakeHit& h = hits[size_t(i)];
        switch (code) {
        case 5: x->vector = h.point; return 1;
        case 6: x->vector = {0.0f, 0.0f, 1.0f, 0.0f}; return 1;
        case 10: x->value = h.kind; return 1;
        // The float's bits go into the integer word unchanged, so the reader must copy them back
        // rather than convert.
        case 13: std::memcpy(&x->value, &h.damage, sizeof h.damage); return 1;
        case 14: x->value = h.attacker; return 1;
        default: return 0;
        }
    }

    std::vector<FakeHit> hits;
    int32_t kind = 0;  // the shooter's rival slot
    bool kindReadable = true;
};

// Fighters on empty bodies, found by handle, area and side.
class FakeFighters {
public:
    FakeFighters() : m_root(new MlTask(&m_system)) { CCharaMgr::Create(m_root); }
    CZp* Add(int32_t area, int32_t charaType = 0, int32_t side = 0) {
        return new CZp(m_root, {0, charaType, side, side, area, 0, 0}, MotionSetupRecord{}, nullptr);
    }

private:
    MlTaskSystem m_system;
    MlTask* m_root;
};
