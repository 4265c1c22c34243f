// Stand-in for the board's kernel support library.
#include "platform/kswap.h"

#include <atomic>

namespace {

std::atomic<KswapCollectFunction> g_function{nullptr};

}  // namespace

extern "C" int kswap_collect(int pages) {
    KswapCollectFunction f = g_function.load();
    return f != nullptr ? f(pages) : 0;
}

KswapCollectFunction KswapSetCollectFunction(KswapCollectFunction function) {
    return g_function.exchange(function);
}
