/*
 * Pins down the answers of the sync classes: Wait gives 1 when the object was taken and 0 on a
 * time-out or failure, and Release gives it back. State is probed either with short WaitFor calls
 * or by trying the native handle directly, which answers at once where Wait(-1) would block. The
 * scoped lock is checked last, over a real gate and over a subclass that counts calls.
 */
#include "framework/thread/sync.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

TEST(SyncObject, BaseAnswersZeroAndItsHandleArea) {
    PlSyncObject base;
    // The base reports the semaphore kind, so the kind alone does not tell a plain base object
    // from a semaphore.
    EXPECT_EQ(base.GetKind(), uint32_t(PL_SYNC_KIND_SEMAPHORE));
    EXPECT_EQ(base.Wait(-1), 0);
    EXPECT_EQ(base.Release(), 0);
    EXPECT_NE(base.GetHandle(), nullptr);
    EXPECT_FALSE(base.IsFailed());
}

TEST(SyncObject, KindsOfEachClass) {
    PlMutex mutex;
    PlEvent event;
    PlSemaphore semaphore(0, 0);
    PlLockable lockable;
    EXPECT_EQ(mutex.GetKind(), 255u);
    EXPECT_EQ(event.GetKind(), 1u);
    EXPECT_EQ(semaphore.GetKind(), 0u);
    EXPECT_EQ(lockable.GetKind(), 2u);
    for (const PlObject* o :
         {static_cast<const PlObject*>(&mutex), static_cast<const PlObject*>(&event),
          static_cast<const PlObject*>(&semaphore), static_cast<const PlObject*>(&lockable)}) {
        EXPECT_FALSE(o->IsFailed());
    }
}

TEST(Mutex, ExcludesOtherThreads) {
    PlMutex mutex;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            // A failed ASSERT returns from the lambda only, so that thread stops counting and the
            // total below comes out short as well.
            ASSERT_EQ(mutex.Wait(-1), 1);
            // A plain long, guarded by nothing but the mutex: 3 threads times 20000 rounds give
            // 60000, and a lost update would leave less.
            counter = counter + 1;
            ASSERT_EQ(mutex.Release(), 1);
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 60000);
    // All workers have ended, so a successful trylock shows that no Wait was left without its
    // Release.
    EXPECT_EQ(pthread_mutex_trylock(static_cast<pthread_mutex_t*>(mutex.GetHandle())), 0);
    pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex.GetHandle()));
}

TEST(Event, TwoStateGateOpenedByAnotherThread) {
    PlEvent gate;
    EXPECT_EQ(gate.Wait(-1), 1);  // open at construction: closes it
    EXPECT_EQ(gate.WaitFor(10), 0);
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        gate.Wait(-1);
        passed = true;
    });
    // The gate is closed here, so the waiter can pass only through this release, whether it is
    // already blocked or arrives later. Passing closes the gate again for the steps below.
    EXPECT_EQ(gate.Release(), 1);
    waiter.join();
    EXPECT_TRUE(passed);
    // Two releases leave one open state, not two.
    gate.Release();
    gate.Release();
    EXPECT_EQ(gate.WaitFor(10), 1);
    EXPECT_EQ(gate.WaitFor(10), 0);
}

TEST(Semaphore, UnnamedCountsAndReleases) {
    // The count starts at 2: two waits bring it to 0, trywait then fails, and one Release allows
    // exactly one more.
    PlSemaphore semaphore(0, 2);
    ASSERT_FALSE(semaphore.IsFailed());
    auto* handle = static_cast<sem_t*>(semaphore.GetHandle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(semaphore.Wait(-1), 1);
    EXPECT_EQ(semaphore.Wait(-1), 1);
    EXPECT_EQ(sem_trywait(handle), -1);
    EXPECT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(sem_trywait(handle), 0);
}

TEST(Semaphore, NamedOpensAndFailsWithoutCreate) {
    // Named semaphores are visible to other processes, so the process id keeps parallel runs
    // apart.
    const std::string name = "/game_sync_test_" + std::to_string(getpid());
    {
        PlSemaphore created(name.c_str(), O_CREAT, 0600, 1);
        ASSERT_FALSE(created.IsFailed());
        EXPECT_EQ(created.Wait(-1), 1);
        PlSemaphore again(name.c_str(), 0, 0, 0);  // the same semaphore, opened again
        ASSERT_FALSE(again.IsFailed());
        // Fails because the wait through the other object already took the single count.
        EXPECT_EQ(sem_trywait(static_cast<sem_t*>(again.GetHandle())), -1);
        EXPECT_EQ(created.Release(), 1);
        EXPECT_EQ(again.Wait(-1), 1);
    }
    // Must come before the next open: with the name gone, opening without O_CREAT finds nothing.
    sem_unlink(name.c_str());

    PlSemaphore missing(name.c_str(), 0, 0, 0);
    EXPECT_TRUE(missing.IsFailed());
    // A failed semaphore answers 0 at once, even with no time limit.
    EXPECT_EQ(missing.Wait(-1), 0);
    EXPECT_EQ(missing.Release(), 0);
    PlSemaphore noName(nullptr, O_CREAT, 0600, 0);
    EXPECT_TRUE(noName.IsFailed());
}

namespace {
// An empty handler is needed: SIG_IGN would not interrupt the wait, and the default action would
// end the process.
void IgnoreSignal(int) {}
}  // namespace

TEST(Semaphore, WaitGoesOnAfterASignalInterruptsIt) {
    struct sigaction action = {}, old = {};
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: sem_wait returns EINTR
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);

    PlSemaphore semaphore(0, 0);
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = semaphore.Wait(-1); });
    // Gives the waiter time to block, since a signal that comes earlier interrupts no wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pthread_kill(waiter.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Still the starting -1, so Wait has not returned; an answer of 0 here would mean the
    // interruption ended it.
    EXPECT_EQ(result.load(), -1) << "the wait ended without a release";
    semaphore.Release();
    waiter.join();
    EXPECT_EQ(result.load(), 1);
    // Signal actions belong to the whole process, so the old one is put back for later tests.
    sigaction(SIGUSR1, &old, nullptr);
}

TEST(Lockable, LocksThroughItsGate) {
    PlLockable lockable;
    EXPECT_EQ(lockable.Wait(-1), 1);
    std::atomic<bool> got{false};
    std::thread other([&] {
        lockable.Wait(-1);
        got = true;
        lockable.Release();
    });
    // A slow start of the other thread cannot fail this check; it only makes it less strict.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got.load());
    EXPECT_EQ(lockable.Release(), 1);
    other.join();
    EXPECT_TRUE(got.load());
}

TEST(ScopedLock, NullObjectFailsAndReleasesNothing) {
    PlScopedLock lock(nullptr);
    EXPECT_TRUE(lock.IsFailed());
    EXPECT_EQ(lock.GetResult(), 0);
}

TEST(ScopedLock, HoldsForItsScopeAndReleasesOnce) {
    PlEvent gate;
    {
        PlScopedLock lock(&gate);
        EXPECT_FALSE(lock.IsFailed());
        EXPECT_EQ(lock.GetResult(), 1);
        EXPECT_EQ(gate.WaitFor(5), 0);  // held by the lock
    }
    EXPECT_EQ(gate.WaitFor(5), 1);  // released once at scope end
    EXPECT_EQ(gate.WaitFor(5), 0);
}

namespace {
// Gives a fixed answer to Wait and records the calls, so a test can see what the scoped lock did.
class CountingSync : public PlSyncObject {
public:
    explicit CountingSync(int answer) : m_answer(answer) {}
    int Wait(int32_t timeout) override {
        lastTimeout = timeout;
        ++waits;
        return m_answer;
    }
    int Release() override {
        ++releases;
        return 1;
    }
    int waits = 0, releases = 0;
    int32_t lastTimeout = 0;

private:
    int m_answer;
};
}  // namespace

TEST(ScopedLock, ReleasesOnlyAfterASuccessfulWait) {
    CountingSync refusing(0), granting(1);
    {
        PlScopedLock a(&refusing, 100);
        PlScopedLock b(&granting);
        EXPECT_TRUE(a.IsFailed());
        EXPECT_FALSE(b.IsFailed());
        EXPECT_EQ(refusing.lastTimeout, 100);
        EXPECT_EQ(granting.lastTimeout, -1);
    }
    // Read after the scope closes, because the locks release in their destructors.
    EXPECT_EQ(refusing.waits, 1);
    EXPECT_EQ(refusing.releases, 0);
    EXPECT_EQ(granting.waits, 1);
    EXPECT_EQ(granting.releases, 1);

    PlSemaphore broken(static_cast<const char*>(nullptr), 0, 0, 0);
    PlScopedLock onBroken(&broken);
    EXPECT_TRUE(onBroken.IsFailed());
}
