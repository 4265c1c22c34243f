// Preloaded into the game (LD_PRELOAD), it widens llvmpipe's fence-signal
// window and reports each time the window was hit. lp_fence_signal on a
// rasterizer thread ("llvmpipe-N") locks the fence, counts, broadcasts and
// unlocks; the unlock right after that broadcast sleeps first
// (FENCE_SHIM_DELAY_US, default 2000). A mutex destroyed by another thread
// during that sleep is a fence freed while its signalling thread still holds
// its lock: it is reported on stderr, and the unlock that would write into
// the freed block is skipped, so the run goes on counting. With
// FENCE_SHIM_UNLOCK=1 that unlock goes ahead, as it does without the shim,
// and the damage it does to the heap shows (the heap checker's abort, or a
// crash in the allocator). The totals are printed at exit.
//
// Build: cc -O2 -shared -fPIC -o fence-race-shim.so fence-race-shim.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <time.h>

extern int __pthread_mutex_unlock(pthread_mutex_t*);
extern int __pthread_mutex_destroy(pthread_mutex_t*);

static int (*realBroadcast)(pthread_cond_t*);
static _Atomic(void*) destroyed[256];
static atomic_uint destroyedNext;
static atomic_ulong hits, delays;
static __thread int rasterizer = -1;
static __thread int afterBroadcast;
static long delayNs = 2000000;
static int unlockFreed;

__attribute__((constructor)) static void Init(void) {
    realBroadcast = dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2");
    const char* d = getenv("FENCE_SHIM_DELAY_US");
    if (d != NULL) delayNs = atol(d) * 1000L;
    const char* u = getenv("FENCE_SHIM_UNLOCK");
    unlockFreed = u != NULL && strcmp(u, "1") == 0;
}

__attribute__((destructor)) static void Fini(void) {
    if (delays == 0) return;
    fprintf(stderr, "fence-shim: %lu delayed fence unlocks, %lu fences freed before their unlock\n",
            (unsigned long)delays, (unsigned long)hits);
}

static int IsRasterizer(void) {
    if (rasterizer < 0) {
        char name[17] = {0};
        prctl(PR_GET_NAME, name);
        rasterizer = strncmp(name, "llvmpipe", 8) == 0;
    }
    return rasterizer;
}

int pthread_cond_broadcast(pthread_cond_t* c) {
    if (IsRasterizer() == 1) afterBroadcast = 1;
    return realBroadcast(c);
}

int pthread_mutex_destroy(pthread_mutex_t* m) {
    atomic_store(&destroyed[atomic_fetch_add(&destroyedNext, 1) % 256], (void*)m);
    return __pthread_mutex_destroy(m);
}

int pthread_mutex_unlock(pthread_mutex_t* m) {
    const int signalled = afterBroadcast;
    afterBroadcast = 0;
    if (signalled && IsRasterizer() == 1 && delayNs > 0) {
        const unsigned start = atomic_load(&destroyedNext);
        const struct timespec ts = {0, delayNs};
        nanosleep(&ts, NULL);
        atomic_fetch_add(&delays, 1);
        const unsigned end = atomic_load(&destroyedNext);
        for (unsigned k = start; k != end && k - start < 256; ++k) {
            if (atomic_load(&destroyed[k % 256]) != (void*)m) continue;
            const unsigned long n = atomic_fetch_add(&hits, 1) + 1;
            if (n <= 5 || n % 100 == 0)
                fprintf(stderr, "fence-shim: fence mutex %p destroyed by another thread before its unlock (%lu)\n",
                        (void*)m, n);
            if (!unlockFreed) return 0;
            break;
        }
    }
    return __pthread_mutex_unlock(m);
}
