// General allocation counters for one benchmark program (include it in one
// source file only): operator new replaced here and malloc through the
// linker's --wrap=malloc (bench/CMakeLists.txt); Count() also serves other
// wrapped allocators. The replaced operators hand out malloc blocks, so
// freeing them with free is right.
#pragma once

#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
bool g_counting = false;
long g_allocations = 0;
void Count() {
    if (g_counting) ++g_allocations;
}
}  // namespace

void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

extern "C" void* __real_malloc(size_t n);
extern "C" void* __wrap_malloc(size_t n) {
    Count();
    return __real_malloc(n);
}
