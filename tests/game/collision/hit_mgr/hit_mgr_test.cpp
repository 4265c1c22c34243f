// The hit manager with scripted colliders: the screen bounds of a pick, the
// filters, the bound test after the first hit, ties by the candidates'
// sorted order, delivery, removal; and the candidate sort worked by hand.
#include "game/collision/hit_mgr/hit_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/app/screen_mode.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/object_manager_scope.h"

namespace {

// A collider whose answers are set by the test; it logs its calls.
class Scripted : public CHitCollider {
public:
    // The log is shared by all colliders of a test and held by raw pointer, so one list shows the
    // order of calls across them.
    Scripted(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    int32_t GetOwner() override { return owner; }
    int OnRegister() override { return 0; }
    int OnUnregister() override {
        ++unregistered;
        return 0;
    }
    // The call is logged before the outcome is decided, so a miss shows up in the log as well. A
    // negative distance is a miss and leaves the result untouched. Otherwise the point is origin +
    // direction * distance: from (0, 0, 0) along (0, 0, -1) a distance of 5 gives (0, 0, -5, 1).
    int RayTest(const SHitRay* ray, const SHitQuery*, SHitResult* result) override {
        m_log->push_back("ray " + m_name);
        if (distance < 0) return 0;
        SHitResult r = {};
        r.hit = 1;
        r.point = {ray->origin.x + ray->direction.x * distance,
                   ray->origin.y + ray->direction.y * distance,
                   ray->origin.z + ray->direction.z * distance, 1};
        r.boundingCentre = centre;
        r.boundingRadius = 1;
        r.attribute = attribute;
        // A caller may pass no result; the hit is still reported through the return value.
        if (result != nullptr) *result = r;
        return 1;
    }
    int PreTest(const SHitRay*) override { return pre; }
    // Both arguments are ignored: the answer is whatever the test scripted, so a case can fail the
    // bound test of a collider whose exact test would hit.
    int BoundTest(const QvVector4*, float) override {
        m_log->push_back("bound " + m_name);
        return bound;
    }
    // Code 0 carries the query in the record's pointer, which is kept so a test can check which
    // query arrived. Other codes are only logged and never read the record.
    int Set(int32_t code, SCollExchange* record) override {
        m_log->push_back("set" + std::to_string(code) + " " + m_name);
        if (code == 0) delivered = static_cast<SHitQuery*>(record->pointer);
        return 1;
    }
    // Code 0 asks for the kind and code 1 for the centre. Returning 0 means the collider has no
    // answer, and the record is left as it was; hasKind and hasCentre choose between the two.
    int Get(int32_t code, SCollExchange* record) override {
        if (code == 0 && hasKind) {
            record->value = kind;
            return 1;
        }
        if (code == 1 && hasCentre) {
            record->vector = centre;
            return 1;
        }
        return 0;
    }

    int32_t owner = 1000;
    int pre = 1, bound = 1;
    float distance = -1;  // < 0: the exact test misses
    bool hasCentre = false, hasKind = false;
    int32_t kind = 0;
    int32_t attribute = 0;
    QvVector4 centre = {};
    int unregistered = 0;
    SHitQuery* delivered = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// The manager is static state shared by every test, so it is emptied on both sides of each one.
// The screen mode is global too and is put back because one test sets it.
class HitMgrTest : public ::testing::Test {
protected:
    void SetUp() override { CHitMgr::Destroy(); }
    void TearDown() override {
        // The manager holds raw pointers into m_colliders. Emptying it here comes before the
        // fixture's members are destroyed, so no entry outlives its collider.
        CHitMgr::Destroy();
        ScreenModeInit(0, nullptr, 1, 640);
    }
    // Builds a collider, registers it and keeps ownership in m_colliders. The key is turned into a
    // centre that far along the ray, e.g. key 2 gives (0, 0, -2). The exact hit distance is
    // independent of it, so sort order and hit order can be set against each other.
    Scripted* Make(const std::string& name, float key, float distance) {
        m_colliders.push_back(std::make_unique<Scripted>(name, &m_log));
        Scripted* c = m_colliders.back().get();
        // The size is read after the push, so the first collider gets owner 101, the second 102. A
        // test that needs another owner overwrites it afterwards.
        c->owner = 100 + int32_t(m_colliders.size());
        c->centre = {0, 0, -key, 1};  // the ray runs along -z from the origin
        c->hasCentre = true;
        c->distance = distance;
        CHitMgr::Add(c);
        return c;
    }
    // The local result stands in when the test does not care about it, so a cast made through this
    // helper always hands over a result to write to.
    int Cast(SHitQuery* query, CHitCollider** out, SHitResult* result = nullptr) {
        SHitResult local;
        return CHitMgr::RayCast(&m_ray, query, result != nullptr ? result : &local, out);
    }
    SHitRay m_ray = {{0, 0, 0, 1}, {0, 0, -1, 1}};
    std::vector<std::unique_ptr<Scripted>> m_colliders;
    std::vector<std::string> m_log;
};

// Each case fills an empty registry, casts once and checks the winner. Colliders are registered in
// the order listed, so a position in the list is also the index into m_colliders.
TEST_F(HitMgrTest, CastCases) {
    struct Case {
        const char* what;
        // Per collider: key, exact distance (< 0 misses), bound answer, owner.
        std::vector<std::tuple<float, float, int, int32_t>> colliders;
        uint32_t flags;
        int32_t ownerId;
        int hit;
        // Only read when hit is 1; the cases without a hit put -1 here.
        int winner;  // index of the collider that wins
    };
    // In "nearest of two" entry 0 is sorted first (key 1) and hits at 10, then entry 1 (key 2)
    // hits at 5 and replaces it: the hit distance decides, not the key. With entry 1's bound
    // answer set to 0 in a later case, the same keys and distances leave entry 0 as the winner.
    const Case cases[] = {
        {"nearest of two", {{1, 10, 1, 101}, {2, 5, 1, 102}}, 0, 0, 1, 1},
        // Keys 2, 1, 2, 1 sort to entries 3, 1, 2, 0; entries 0 and 2 hit at
        // the same distance: 2 comes first in the sorted order and wins.
        {"equal hits: sorted order decides", {{2, 7, 1, 101}, {1, -1, 1, 102}, {2, 7, 1, 103},
                                              {1, -1, 1, 104}}, 0, 0, 1, 2},
        {"owner filter", {{1, 5, 1, 101}, {2, 6, 1, 102}}, SHitQuery::kSkipOwner, 101, 1, 1},
        {"owner id 0 filters nothing", {{1, 5, 1, 0}, {2, 6, 1, 102}}, SHitQuery::kSkipOwner, 0,
         1, 0},
        {"failed bound test skips the nearer hit", {{1, 10, 1, 101}, {2, 5, 0, 102}}, 0, 0, 1, 0},
        {"all miss", {{1, -1, 1, 101}, {2, -1, 1, 102}}, 0, 0, 0, -1},
        {"only filtered ones hit", {{1, 5, 1, 101}}, SHitQuery::kSkipOwner, 101, 0, -1},
    };
    for (const Case& c : cases) {
        // The registry must be emptied before the colliders are freed; the other way round it
        // would hold dangling pointers.
        CHitMgr::Destroy();
        m_colliders.clear();
        m_log.clear();
        int n = 0;
        for (const auto& [key, distance, bound, owner] : c.colliders) {
            Scripted* s = Make(std::to_string(n++), key, distance);
            s->bound = bound;
            s->owner = owner;
        }
        SHitQuery query = {};
        query.flags = c.flags;
        query.ownerId = c.ownerId;
        CHitCollider* out = nullptr;
        ASSERT_EQ(c.hit, Cast(&query, &out)) << c.what;
        // A cast without a hit must leave both outputs alone: the collider pointer stays null and
        // the query is not marked as carrying a ray.
        if (c.hit == 0) {
            EXPECT_EQ(nullptr, out) << c.what;
            EXPECT_EQ(0u, query.flags & SHitQuery::kHasRay) << c.what;
            continue;
        }
        EXPECT_EQ(m_colliders[c.winner].get(), out) << c.what;
        EXPECT_NE(0u, query.flags & SHitQuery::kHasRay) << c.what;
        // On a hit the ray is copied into the query; -1 is the z of m_ray's direction.
        EXPECT_EQ(-1.0f, query.direction.z) << c.what;
    }
}

// "near" has key 1 and is tried first. No hit exists yet, so it goes to its exact test with no
// bound test. "far" is then asked for its bound first and answers 0, so its exact test is never
// called, although it would have hit at 5.
TEST_F(HitMgrTest, TheBoundTestRunsBeforeTheExactTestOnlyAfterAHit) {
    Make("near", 1, 10);
    Scripted* far = Make("far", 2, 5);
    far->bound = 0;
    SHitQuery query = {};
    CHitCollider* out = nullptr;
    ASSERT_EQ(1, Cast(&query, &out));
    const std::vector<std::string> expected = {"ray near", "bound far"};
    EXPECT_EQ(expected, m_log);
}

// With kind 7 skipped, "a" drops out and "b", which has no kind to compare, stays in. With kind 8
// nothing is filtered and "a" wins at 5 against 6, even though "b" has the smaller key.
TEST_F(HitMgrTest, KindFilterAndCandidatesWithoutCentre) {
    Scripted* a = Make("a", 1, 5);
    a->hasKind = true;
    a->kind = 7;
    Scripted* b = Make("b", 0, 6);
    b->hasCentre = false;  // key 0
    SHitQuery query = {};
    query.flags = SHitQuery::kSkipKind;
    query.kind = 7;
    CHitCollider* out = nullptr;
    ASSERT_EQ(1, Cast(&query, &out));
    EXPECT_EQ(b, out);
    query.kind = 8;
    ASSERT_EQ(1, Cast(&query, &out));
    EXPECT_EQ(a, out);
    // A cast without a query, a null collider: refused.
    EXPECT_EQ(0, CHitMgr::RayCast(&m_ray, nullptr, nullptr, &out));
    EXPECT_EQ(0, CHitMgr::Add(nullptr));
    EXPECT_EQ(0, CHitMgr::Remove(nullptr));
    // The refused calls left the registry as it was, with its two colliders.
    EXPECT_EQ(2u, CHitMgr::Count());
}

TEST_F(HitMgrTest, PickScreenBoundsAndMissingCamera) {
    // Declared before the camera and the screen so that it is destroyed after them.
    ObjectManagerScope objects;
    ASSERT_TRUE(objects.Ok());
    ScreenModeInit(0, nullptr, 1, 640);
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    HyCamera camera;
    HyScreen screen;
    // This collider hits for any ray, so an answer of 0 in the table comes from the refused point
    // and not from a missed collider. It has no centre, which keeps its key independent of the
    // camera's direction.
    Make("all", 0, 5)->hasCentre = false;
    struct Case {
        float x, y;
        int answer;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bounds are inclusive at both ends: (w, h) and (0, 0) are accepted, while -0.001 or w +
    // 0.01 is refused. NaN compares false with everything, so the range check has to be one that a
    // NaN fails.
    const Case cases[] = {{float(w), float(h), 1}, {0, 0, 1},     {-0.001f, 10, 0},
                          {10, -0.001f, 0},       {float(w) + 0.01f, 0, 0}, {nan, 10, 0},
                          {10, nan, 0}};
    for (const Case& c : cases) {
        SHitQuery query = {};
        SHitResult result;
        CHitCollider* out = nullptr;
        EXPECT_EQ(c.answer, CHitMgr::PickScreen(c.x, c.y, &screen, &camera, &query, &result, &out))
            << c.x << ", " << c.y;
    }
    // No screen and camera given and no current draw context.
    SHitQuery query = {};
    EXPECT_EQ(0, CHitMgr::PickScreen(10, 10, nullptr, nullptr, &query, nullptr, nullptr));
    EXPECT_EQ(0, CHitMgr::PickScreen(10, 10, &screen, nullptr, &query, nullptr, nullptr));
}

// Delivery goes by owner, not by collider. "a2" takes over owner 101 from "a" and so gets code 0
// with the query as well, while "b" with owner 102 gets code 1 and no query. The calls run in the
// order of registration.
TEST_F(HitMgrTest, BroadcastDeliversToTheOwnersColliders) {
    Scripted* a = Make("a", 1, 5);
    Scripted* b = Make("b", 2, 5);
    Scripted* a2 = Make("a2", 3, 5);
    a2->owner = a->owner;
    SHitQuery query = {};
    SHitResult result = {};
    EXPECT_EQ(1, CHitMgr::Broadcast(a, &query, &result));
    const std::vector<std::string> expected = {"set0 a", "set1 b", "set0 a2"};
    EXPECT_EQ(expected, m_log);
    EXPECT_EQ(&query, a2->delivered);
    EXPECT_EQ(nullptr, b->delivered);
    m_log.clear();
    // Without a winner no owner matches, so every collider gets code 1 and the return value is 0.
    EXPECT_EQ(0, CHitMgr::Broadcast(nullptr, &query, &result));
    const std::vector<std::string> ones = {"set1 a", "set1 b", "set1 a2"};
    EXPECT_EQ(ones, m_log);
    m_log.clear();
    CHitMgr::ClearHits();
    const std::vector<std::string> twos = {"set2 a", "set2 b", "set2 a2"};
    EXPECT_EQ(twos, m_log);
    CHitMgr::Destroy();
    // A real collider does not help once the registry is empty: nothing is left to deliver to.
    EXPECT_EQ(0, CHitMgr::Broadcast(a, &query, &result));
}

TEST_F(HitMgrTest, RemoveDestroyAndRemoveAll) {
    Scripted* a = Make("a", 1, 5);
    Scripted* b = Make("b", 2, 5);
    // Duplicates are kept, so the registry is now [a, b, a]. Remove takes out the first match and
    // closes the gap in order, which gives [b, a].
    CHitMgr::Add(a);  // a second time
    ASSERT_EQ(3u, CHitMgr::Count());
    EXPECT_EQ(1, CHitMgr::Remove(a));  // the first of the two
    ASSERT_EQ(2u, CHitMgr::Count());
    EXPECT_EQ(b, CHitMgr::GetCollider(0));
    EXPECT_EQ(a, CHitMgr::GetCollider(1));
    Scripted stranger("s", &m_log);
    EXPECT_EQ(0, CHitMgr::Remove(&stranger));

    CHitMgr::Add(a);
    CHitMgr::Destroy();
    EXPECT_EQ(0u, CHitMgr::Count());
    // Still 0 after a Remove and a Destroy: neither calls OnUnregister. RemoveAll below does.
    EXPECT_EQ(0, a->unregistered);

    CHitMgr::Add(a);
    CHitMgr::Add(b);
    CHitMgr::Add(a);
    EXPECT_EQ(1, CHitMgr::RemoveAll());
    EXPECT_EQ(0u, CHitMgr::Count());
    EXPECT_EQ(1, a->unregistered);  // told once although added twice
    EXPECT_EQ(1, b->unregistered);
}

// Entries 69 and 33 check that growing keeps earlier entries and the order of adding.
TEST_F(HitMgrTest, TheRegistryGrowsPastItsFirstBlock) {
    for (int i = 0; i < 70; ++i) Make(std::to_string(i), float(i), -1);
    EXPECT_EQ(70u, CHitMgr::Count());
    EXPECT_EQ(m_colliders[69].get(), CHitMgr::GetCollider(69));
    EXPECT_EQ(m_colliders[33].get(), CHitMgr::GetCollider(33));
}

// The sort by the pivot (the larger of key[lo] and the first differing key)
// and the partition rule, worked by hand; entries named by their index.
TEST(HitMgrSortTest, KeyListsWorkedByHand) {
    struct Case {
        const char* what;
        std::vector<float> keys;
        std::vector<uint32_t> order;
    };
    // Equal keys yield no differing key and therefore no pivot, so that range keeps its order.
    const Case cases[] = {
        {"equal", {5, 5, 5, 5}, {0, 1, 2, 3}},
        {"sorted", {1, 2, 3, 4}, {0, 1, 2, 3}},
        // [3 2 1]: pivot 3; swap 0 and 2, split 2; [1 2]: pivot 2, split 1.
        {"reversed", {3, 2, 1}, {2, 1, 0}},
        // [4 3 2 1]: pivot 4, swap 0/3 -> [1 3 2 4], split 3; [1 3 2]: pivot
        // 3, i stops at 1, j at 2, swap -> [1 2 3], split 2; [1 2] stays.
        {"reversed four", {4, 3, 2, 1}, {3, 2, 1, 0}},
        // [2 1 2 1]: pivot 2, swap 0/3 -> [1 1 2 2] as entries 3 1 2 0,
        // split 2; both halves equal.
        {"ties", {2, 1, 2, 1}, {3, 1, 2, 0}},
        // [1 1 2 1]: pivot 2 (the first differing key), swap 2/3, split 3.
        {"late difference", {1, 1, 2, 1}, {0, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        std::vector<SHitCandidate> entries;
        // The index stores the starting position, so after the sort the entries spell out the
        // permutation.
        for (uint32_t i = 0; i < c.keys.size(); ++i) entries.push_back({i, c.keys[i], nullptr, 0});
        // Both ends of the range are inclusive, hence size - 1.
        CHitMgr::SortKeys(entries.data(), 0, int32_t(entries.size()) - 1);
        std::vector<uint32_t> order;
        for (const SHitCandidate& e : entries) order.push_back(e.index);
        EXPECT_EQ(c.order, order) << c.what;
    }
}

// NaN is neither less than, equal to nor greater than any key, so the pivot and partition rules
// give no meaningful order. The test asks only that the sort ends and loses nothing.
TEST(HitMgrSortTest, KeysThatDoNotCompareEndTheSort) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<SHitCandidate> entries = {{0, nan, nullptr, 0}, {1, 1, nullptr, 0},
                                          {2, nan, nullptr, 0}, {3, 0, nullptr, 0}};
    CHitMgr::SortKeys(entries.data(), 0, 3);  // terminates
    // Four entries and four flags: if all are set, each index occurs exactly once, so none was
    // dropped or doubled.
    std::vector<bool> seen(4, false);
    for (const SHitCandidate& e : entries) seen[e.index] = true;
    EXPECT_EQ(std::vector<bool>(4, true), seen);
}

}  // namespace
