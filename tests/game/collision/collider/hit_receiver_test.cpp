// Hit receivers: the character found by handle goes to the handler that the
// announced value selects; the damage-record predicates.
#include "game/collision/collider/hit_receiver.h"

#include <gtest/gtest.h>

#include "game/collision/listener/listener_table.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/bare_chara.h"

namespace {

class Receiver : public CHitReceiver {
public:
    void* OnHitPart(CZp* chara, CZpDamageResult* damage) override {
        part = chara;
        record = damage;
        return &part;
    }
    void* OnHitChara(CZp* chara) override {
        fired = chara;
        return &fired;
    }
    CZp* part = nullptr;
    CZpDamageResult* record = nullptr;
    CZp* fired = nullptr;
};

TEST(HitReceiverTest, TheAnnouncedValueSelectsTheHandler) {
    BareChara owner;
    CZp& chara = *owner;
    Receiver r;
    ListenerTable table;
    table.Init();
    table.Register(chara.GetHandle(), &r);

    table.Notify(chara.GetHandle(), 0);
    EXPECT_EQ(&chara, r.part);
    EXPECT_EQ(chara.GetDamageArray(), r.record);
    EXPECT_EQ(nullptr, r.fired);

    EXPECT_EQ(&r.fired, r.OnHit(chara.GetHandle(), 1));
    EXPECT_EQ(&chara, r.fired);

    Receiver other;
    EXPECT_EQ(&chara, other.OnHit(chara.GetHandle(), 2));
    EXPECT_EQ(nullptr, other.part);
    EXPECT_EQ(nullptr, other.fired);
}

TEST(HitReceiverTest, AKeyWithoutALiveCharacterCallsNoHandler) {
    int32_t gone = 0;
    {
        BareChara owner;
    CZp& chara = *owner;
        gone = chara.GetHandle();
    }
    Receiver r;
    EXPECT_EQ(nullptr, r.OnHit(gone, 0));
    EXPECT_EQ(nullptr, r.OnHit(gone, 2));
    EXPECT_EQ(nullptr, r.part);
}

TEST(DamageRecordTest, SourceAndReactionPredicates) {
    struct Case {
        int32_t value;
        bool side, attack, reaction;
    };
    const Case cases[] = {
        {-1, false, false, false}, {0, false, false, true},  {1, true, false, true},
        {2, true, false, true},    {3, false, true, true},   {4, false, true, true},
        {5, false, false, false},  {6, false, true, false},  {7, false, true, false},
        {8, false, false, false},  {9, false, false, true},  {10, false, true, false},
        {14, false, true, false},  {15, false, false, false}, {16, false, true, false},
        {17, false, false, false},
    };
    for (const Case& c : cases) {
        CZpDamageResult record{};
        record.hitType = c.value;
        record.reaction = c.value;
        EXPECT_EQ(c.side, DamageRecord::IsSideSource(&record)) << c.value;
        EXPECT_EQ(c.attack, DamageRecord::IsAttackSource(&record)) << c.value;
        EXPECT_EQ(c.reaction, DamageRecord::CheckReaction(&record)) << c.value;
    }
}

}  // namespace
