// The movie layer's system object and base objects: creation, registration
// in 16 slots with IDs never reused, the per-frame pass that deletes released
// objects, direct deletion and destruction of the system.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sound/movie/ml_sfd_base.h"
#include "sound/movie/ml_sfd_system.h"
#include "tests/support/debug_capture.h"

namespace {

// Tests how the movie system keeps, serves and deletes its objects by counting what it does to
// small probes. A probe adds to counters that belong to the test, so they can be read after the
// probe is gone, and they must outlive it. Objects register themselves on construction; Release
// stops them and tears down their output, and a later server pass deletes them once their TTL has
// run out. Tests on the fixture begin with a new system, which TearDown destroys.
struct SfdSystemCalls {
    int served = 0, stopped = 0, outputs = 0, deleted = 0;
};

class CountingObject : public MlSfdBase {
public:
    explicit CountingObject(SfdSystemCalls* calls) : m_calls(calls) {}
    ~CountingObject() override { ++m_calls->deleted; }
    void DestroyOutput() override { ++m_calls->outputs; }
    void Server() override { ++m_calls->served; }
    void Stop() override { ++m_calls->stopped; }

private:
    SfdSystemCalls* m_calls;
};

class MovieSystem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1); }
    void TearDown() override { MlSfdSystemDestroy(); }
};

}  // namespace

TEST(MovieSystemCreate, ASecondCreateFailsAndTheFirstPrintsItsSettings) {
    DebugCapture capture(3);
    ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
    MlSfdSystem* first = MlSfdSystemGet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTag(), uint32_t(MLSFD_TAG_SYSTEM));
    // Other settings make no difference: while a system exists, a second create answers 0 and the
    // first stays in place.
    EXPECT_EQ(MlSfdSystemCreate(30.0f, 2), 0);
    EXPECT_EQ(MlSfdSystemGet(), first);
    for (const char* line : {"[mlsfd]-- system.", "\tV-Sync Hz       ... 60.000", "\tV-Sync Cycle    ... 1",
                             "\trender laytency ... 2", "\ttimer channel   ... 1", "--\n"})
        EXPECT_TRUE(capture.Contains(line)) << line;
    MlSfdSystemDestroy();
    EXPECT_EQ(MlSfdSystemGet(), nullptr);
    MlSfdSystemServer();  // nothing without a system
    // Destroying when there is no system must be accepted, just like the server call above.
    MlSfdSystemDestroy();
}

TEST(MovieSystemCreate, AnObjectWithoutASystemIsInError) {
    SfdSystemCalls calls;
    CountingObject object(&calls);
    EXPECT_TRUE(object.IsError());
    EXPECT_EQ(object.GetId(), -1);
    EXPECT_EQ(object.GetTag(), uint32_t(MLSFD_TAG_BASE));
    object.SetTtl(-1);  // deleted as if its TTL had passed
}

TEST_F(MovieSystem, RegisteringTwiceWarnsAndKeepsOneSlot) {
    DebugCapture capture;
    SfdSystemCalls calls;
    auto* object = new CountingObject(&calls);
    MlSfdSystem* system = MlSfdSystemGet();
    // The constructor has already registered the object, so this call is the second time; it warns
    // but still answers 1.
    EXPECT_EQ(system->Regist(object), 1);
    EXPECT_TRUE(capture.Contains("[mlsfd]war: registered twice.\n"));
    EXPECT_EQ(system->Regist(nullptr), 0);
    // Fifteen more fill the slots: the second registration took none.
    std::vector<CountingObject*> more;
    for (int i = 0; i < 15; ++i) more.push_back(new CountingObject(&calls));
    for (CountingObject* o : more) EXPECT_FALSE(o->IsError());
    object->Release();
    for (CountingObject* o : more) o->Release();
    // The TTL is 0 unless set, so a single pass deletes all 1 + 15 = 16 objects.
    MlSfdSystemServer();
    EXPECT_EQ(calls.deleted, 16);
    EXPECT_EQ(system->HasObjects(), 0);
}

TEST_F(MovieSystem, TheSeventeenthObjectIsInError) {
    DebugCapture capture;
    SfdSystemCalls calls;
    std::vector<CountingObject*> objects;
    for (int i = 0; i < 17; ++i) objects.push_back(new CountingObject(&calls));
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(objects[i]->IsError()) << i;
    EXPECT_TRUE(objects[16]->IsError());
    EXPECT_EQ(objects[16]->GetId(), -1);
    EXPECT_TRUE(capture.Contains("[mlsfd]err: cannot registe.\n"));
    // An object in error is not served; the others are.
    objects[16]->Release();
    MlSfdSystemServer();
    // The seventeenth got no slot, and the pass walks only registered objects, so it is neither
    // served nor deleted here even though it was released.
    EXPECT_EQ(calls.served, 16);
    // Unregistered, it is its owner's to delete.
    delete objects[16];
    // Its pointer is dead now and must leave the vector before the loop below releases the others.
    objects.pop_back();
    for (CountingObject* o : objects) o->Release();
    MlSfdSystemServer();
    EXPECT_EQ(calls.deleted, 17);
}

TEST_F(MovieSystem, IdsAreNeverReused) {
    DebugCapture capture;
    SfdSystemCalls calls;
    MlSfdSystem* system = MlSfdSystemGet();
    auto* a = new CountingObject(&calls);
    auto* b = new CountingObject(&calls);
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(b->GetId(), 1);
    EXPECT_EQ(system->IsRegistered(0), 1);
    a->Release();
    MlSfdSystemServer();
    EXPECT_EQ(system->IsRegistered(0), 0);
    // Slot 0 is free again at this point, yet the new object gets ID 2: IDs come from a running
    // count, not from the slot.
    auto* c = new CountingObject(&calls);
    EXPECT_EQ(c->GetId(), 2);
    b->Release();
    c->Release();
    // Deletes both while the counters are still in scope; left to TearDown, their destructors
    // would write to a local that is gone.
    MlSfdSystemServer();
}

TEST_F(MovieSystem, AReleasedObjectIsDeletedAfterItsTtlPasses) {
    DebugCapture capture;
    struct Case {
        int32_t ttl;
        int passesAlive;  // server passes it stays (and is served) after Release
    } cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        SfdSystemCalls calls;
        auto* object = new CountingObject(&calls);
        object->SetTtl(c.ttl);
        // One pass before the release shows that the TTL does not run while the object is in use.
        MlSfdSystemServer();
        EXPECT_EQ(calls.served, 1);
        object->Release();
        // Stopping and tearing down the output happen at once in Release; only the deletion waits
        // for the TTL.
        EXPECT_EQ(calls.stopped, 1);
        EXPECT_EQ(calls.outputs, 1);
        EXPECT_TRUE(object->IsReleased());
        for (int i = 0; i < c.passesAlive; ++i) MlSfdSystemServer();
        EXPECT_EQ(calls.deleted, 0) << "TTL " << c.ttl;
        // With TTL 3 this is 1 + 3 = 4: one pass before the release and three after it. The next
        // pass deletes the object.
        EXPECT_EQ(calls.served, 1 + c.passesAlive);
        MlSfdSystemServer();
        EXPECT_EQ(calls.deleted, 1) << "TTL " << c.ttl;
    }
    EXPECT_FALSE(capture.Contains("TTL doesn't pass"));
    EXPECT_EQ(MlSfdSystemGet()->HasObjects(), 0);
}

TEST_F(MovieSystem, ADirectDeleteWarnsWithItsTtlAndFreesTheSlot) {
    DebugCapture capture;
    SfdSystemCalls calls;
    auto* object = new CountingObject(&calls);
    // Read before the delete, as the object cannot be asked afterwards.
    const int32_t id = object->GetId();
    delete object;
    // The number in angle brackets is the object's TTL, 0 here because none was set. Even so the
    // warning comes, since the object was never released.
    EXPECT_TRUE(capture.Contains("[mlsfd]war: TTL doesn't pass.<0>\n"));
    EXPECT_EQ(MlSfdSystemGet()->IsRegistered(id), 0);
    EXPECT_EQ(MlSfdSystemGet()->HasObjects(), 0);
}

TEST(MovieSystemDestroy, ReleasedObjectsAreServedOutAndOthersReportedAndDeleted) {
    DebugCapture capture;
    ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
    SfdSystemCalls released, kept;
    auto* a = new CountingObject(&released);
    a->SetTtl(2);
    a->Release();
    // The pointer is dropped on purpose: nobody releases this object, so only the system is left
    // to report and delete it.
    new CountingObject(&kept);
    MlSfdSystemDestroy();
    // Destroying the system runs the passes that released objects still need: TTL 2 means two more
    // server calls before the deletion.
    EXPECT_EQ(released.served, 2);
    EXPECT_EQ(released.deleted, 1);
    EXPECT_EQ(kept.deleted, 1);
    EXPECT_TRUE(capture.Contains("[mlsfd]err: MlSfdBase has not been deleted.\n"));
    EXPECT_EQ(MlSfdSystemGet(), nullptr);
}

TEST_F(MovieSystem, TheBaseDumpPrintsItsIdAndTtl) {
    SfdSystemCalls calls;
    auto* object = new CountingObject(&calls);
    object->SetTtl(4);
    {
        DebugCapture capture(3);
        object->Dump();
        EXPECT_TRUE(capture.Contains("\n[mlsfd]-- base.\n"));
        EXPECT_TRUE(capture.Contains("\tID  ... 0"));
        EXPECT_TRUE(capture.Contains("\tTTL ... 4"));
    }
    // Back to 0 so that the one pass below deletes the object while the counters still exist; with
    // a TTL of 4 it would outlive that pass.
    object->SetTtl(0);
    object->Release();
    MlSfdSystemServer();
}
