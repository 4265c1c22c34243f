// Counts the primitives the draws of a piece of code send down the GL
// pipeline (clipped or not), with a GL_PRIMITIVES_GENERATED query.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdint>

// Needs a current GL context before it is constructed, since the constructor already makes the
// query object. Check Ok() before the first Count, which calls the entry points unchecked.
class PrimitiveCounter {
public:
    PrimitiveCounter() {
        m_gen = reinterpret_cast<PFNGLGENQUERIESPROC>(Proc("glGenQueries"));
        m_begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(Proc("glBeginQuery"));
        m_end = reinterpret_cast<PFNGLENDQUERYPROC>(Proc("glEndQuery"));
        m_result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(Proc("glGetQueryObjectuiv"));
        if (Ok()) m_gen(1, &m_query);
    }
    bool Ok() const { return m_gen && m_begin && m_end && m_result; }
    // Calls must not be nested: GL allows one active query per target, so the code passed in can't
    // count primitives itself.
    template <typename F>
    uint32_t Count(F&& code) {
        m_begin(GL_PRIMITIVES_GENERATED, m_query);
        code();
        m_end(GL_PRIMITIVES_GENERATED);
        GLuint n = 0;
        // Asking for GL_QUERY_RESULT waits until the GL has finished the query, so the number is
        // complete.
        m_result(m_query, GL_QUERY_RESULT, &n);
        return n;
    }

private:
    static void* Proc(const char* name) {
        return reinterpret_cast<void*>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    }
    PFNGLGENQUERIESPROC m_gen = nullptr;
    PFNGLBEGINQUERYPROC m_begin = nullptr;
    PFNGLENDQUERYPROC m_end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC m_result = nullptr;
    GLuint m_query = 0;
};
