#include "platform/movie_middleware/movie_av_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

// The sonames of the major versions the headers describe.
std::string MovieAvSoname(const char* stem, int major) {
    return std::string("lib") + stem + ".so." + std::to_string(major);
}

void* MovieAvOpen(const char* stem, int major) {
    const std::string name = MovieAvSoname(stem, major);
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) std::fprintf(stderr, "[Movie] cannot load %s: %s\n", name.c_str(), dlerror());
    return handle;
}

void* MovieAvSymbol(void* codec, void* util, const char* name) {
    void* f = dlsym(codec, name);
    if (f == nullptr) f = dlsym(util, name);
    if (f == nullptr) std::fprintf(stderr, "[Movie] libavcodec has no %s\n", name);
    return f;
}

bool MovieAvResolve(MovieAvLibrary* av) {
    // libavcodec needs libavutil: that one first, so a missing one is named.
    void* util = MovieAvOpen("avutil", LIBAVUTIL_VERSION_MAJOR);
    if (util == nullptr) return false;
    void* codec = MovieAvOpen("avcodec", LIBAVCODEC_VERSION_MAJOR);
    if (codec == nullptr) return false;
    bool all = true;
#define MOVIE_AV_RESOLVE(name)                                                               \
    av->name = reinterpret_cast<decltype(av->name)>(MovieAvSymbol(codec, util, #name)); \
    all = all && av->name != nullptr;
    MOVIE_AV_FUNCTIONS(MOVIE_AV_RESOLVE)
#undef MOVIE_AV_RESOLVE
    // The libraries stay loaded for the life of the process.
    return all;
}

}  // namespace

const MovieAvLibrary* MovieAvLoad() {
    static MovieAvLibrary library;
    static const bool loaded = MovieAvResolve(&library);
    return loaded ? &library : nullptr;
}
