/*
 * Fills the qvgl function pointers and withholds those the current context does not offer. One
 * macro list produces both the pointers and the table of names, slots and needs, so the two stay
 * in step. Loading fetches and stores an address or null for each entry; the check can be run
 * later to clear pointers that the context then current lacks. Without a current context the needs
 * cannot be tested, and addresses are kept as found.
 */
#include "graphics/lib/gl/qv_gl_entry.h"

#include <GL/glx.h>
#include <GL/glxext.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

static_assert(std::is_same_v<QvGlxSwapIntervalSgiProc, PFNGLXSWAPINTERVALSGIPROC>,
              "glXSwapIntervalSGI type");

namespace {

// What offers an entry: a core version (major * 10 + minor, 0 for none), up
// to two GL extensions, or one GLX extension.
struct Need {
    int version;
    const char* ext1;
    const char* ext2;
    const char* glxExt;
};

#define QV_GL_NEED(version, ext1, ext2) \
    Need { version, ext1, ext2, nullptr }
#define QV_GLX_NEED(ext) \
    Need { 0, nullptr, nullptr, ext }
#define QV_GL_ATTRIB QV_GL_NEED(0, "GL_ARB_vertex_program", "GL_ARB_vertex_shader")
#define QV_GL_PROGRAM QV_GL_NEED(0, "GL_ARB_vertex_program", "GL_ARB_fragment_program")
#define QV_GL_OBJECTS QV_GL_NEED(0, "GL_ARB_shader_objects", nullptr)
#define QV_GL_FBO QV_GL_NEED(0, "GL_EXT_framebuffer_object", nullptr)

struct Entry {
    const char* name;
    void* slot;  // the qvgl pointer, written through memcpy
    Need need;
};

}  // namespace

namespace qvgl {
#define QV_GL_DEFINE_POINTER(name, type, need) type name = nullptr;
QV_GL_ENTRY_POINTS(QV_GL_DEFINE_POINTER)
#undef QV_GL_DEFINE_POINTER
}  // namespace qvgl

namespace {

#define QV_GL_TABLE_ROW(name, type, need) {#name, &qvgl::name, need},
const Entry kEntries[] = {QV_GL_ENTRY_POINTS(QV_GL_TABLE_ROW)};
#undef QV_GL_TABLE_ROW

using Proc = void (*)();
static_assert(sizeof(Proc) == sizeof(void*), "entry slots hold plain function pointers");

int32_t g_verbose = 0;

void Warn(const char* name) {
    if (g_verbose != 0) std::fprintf(stderr, "WARNING: %s: 0 address.\n", name);
}

// True when name is a whole entry of the space-separated list.
bool HasEntry(const char* list, const char* name) {
    if (list == nullptr || name == nullptr) return false;
    const size_t n = std::strlen(name);
    // A name can be part of a longer one, so the search resumes one character after a failed
    // match. GL_EXT_texture is found in GL_EXT_texture3D, but the character after it is 3 and the
    // end test rejects it.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// What the current context offers; valid only while a context is current.
class ContextOffer {
public:
    ContextOffer() {
        Display* display = glXGetCurrentDisplay();
        GLXContext context = glXGetCurrentContext();
        m_current = display != nullptr && context != nullptr;
        if (!m_current) return;
        int major = 0, minor = 0;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // A version string that begins with 2.1 gives 21. If it cannot be read the version stays 0
        // and only extensions can satisfy a need.
        if (version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2) {
            m_version = major * 10 + minor;
        }
        m_extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // The default screen is the starting value, which the query replaces with the context's
        // own screen.
        int screen = DefaultScreen(display);
        glXQueryContext(display, context, GLX_SCREEN, &screen);
        m_glxExtensions = glXQueryExtensionsString(display, screen);
    }

    bool Current() const { return m_current; }

    bool Offers(const Need& need) const {
        if (need.glxExt != nullptr) return HasEntry(m_glxExtensions, need.glxExt);
        // The test for 0 matters: without it an entry that has no core version would pass on any
        // context.
        if (need.version != 0 && m_version >= need.version) return true;
        return HasEntry(m_extensions, need.ext1) || HasEntry(m_extensions, need.ext2);
    }

private:
    bool m_current = false;
    int m_version = 0;
    const char* m_extensions = nullptr;
    const char* m_glxExtensions = nullptr;
};

// glXGetProcAddressARB can return an address for a function the context does not support, so a
// non-null result is not enough and the need is tested as well.
Proc Fetch(const Entry& entry, const ContextOffer& offer) {
    Proc proc = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(entry.name));
    if (proc != nullptr && offer.Current() && !offer.Offers(entry.need)) proc = nullptr;
    if (proc == nullptr) Warn(entry.name);
    return proc;
}

Proc Load(const Entry& entry) {
    Proc proc;
    // Slots point to function pointers of many types; copying the bytes avoids accessing them
    // through a different pointer type.
    std::memcpy(&proc, entry.slot, sizeof proc);
    return proc;
}

void Store(const Entry& entry, Proc proc) { std::memcpy(entry.slot, &proc, sizeof proc); }

}  // namespace

// The result is the address of the last table entry only, so null does not mean that the others
// failed.
void* qvGlLoadEntryPoints(int32_t verbose) {
    g_verbose = verbose;
    const ContextOffer offer;
    Proc last = nullptr;
    for (const Entry& entry : kEntries) {
        last = Fetch(entry, offer);
        Store(entry, last);
    }
    return reinterpret_cast<void*>(last);
}

// Knows only names in the table and gives null for others. The context is queried anew on each
// call, and the stored pointer is not changed.
void* qvGlGetProc(const char* name) {
    if (name != nullptr) {
        for (const Entry& entry : kEntries) {
            if (std::strcmp(entry.name, name) == 0) {
                return reinterpret_cast<void*>(Fetch(entry, ContextOffer()));
            }
        }
    }
    Warn(name != nullptr ? name : "(null)");
    return nullptr;
}

// Returns -1 and changes nothing without a current context, else the number of pointers kept. It
// only removes: an entry that is already null stays null even if this context offers it.
int32_t qvGlCheckEntryPoints() {
    const ContextOffer offer;
    if (!offer.Current()) return -1;
    int32_t kept = 0;
    for (const Entry& entry : kEntries) {
        if (Load(entry) == nullptr) continue;
        if (offer.Offers(entry.need)) {
            ++kept;
        } else {
            Store(entry, nullptr);
            Warn(entry.name);
        }
    }
    return kept;
}
