// Keeps the loaded DRI drivers mapped in sanitizer builds.
#include "framework/app/gl_driver_keep.h"

#if defined(__SANITIZE_ADDRESS__)
#define PL_KEEP_GL_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PL_KEEP_GL_DRIVER 1
#endif
#endif

#if defined(PL_KEEP_GL_DRIVER)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// A loaded module whose name ends in "_dri.so" (Mesa's drivers) gets a
// reference that is never dropped.
int KeepDriDriver(struct dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name == nullptr) return 0;
    const size_t length = std::strlen(name);
    constexpr size_t kSuffix = sizeof("_dri.so") - 1;
    if (length > kSuffix && std::strcmp(name + length - kSuffix, "_dri.so") == 0)
        (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void PlKeepGlDriverLoaded() { dl_iterate_phdr(KeepDriDriver, nullptr); }
#else
void PlKeepGlDriverLoaded() {}
#endif
