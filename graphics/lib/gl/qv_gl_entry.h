// OpenGL entry points beyond OpenGL 1.1, fetched by name once per process.
//
// Each pointer lives in namespace qvgl under the entry point's own name
// (qvgl::glActiveTexture). A pointer is null until loaded and stays null when
// the driver does not offer the entry point: glXGetProcAddressARB answers
// even for names a driver lacks, so an entry is kept only while the current
// context's version or extension strings offer it. Every caller tests its
// pointer before the call.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

// glXSwapIntervalSGI's type, without pulling the X11 headers in here.
using QvGlxSwapIntervalSgiProc = int (*)(int interval);

#include "graphics/lib/gl/qv_gl_entry_list.h"

namespace qvgl {
#define QV_GL_DECLARE_POINTER(name, type, need) extern type name;
QV_GL_ENTRY_POINTS(QV_GL_DECLARE_POINTER)
#undef QV_GL_DECLARE_POINTER
}  // namespace qvgl

// Stores the verbose flag and fetches every entry in table order. With a
// current context, entries the context does not offer are left null at once;
// without one, qvGlCheckEntryPoints must run once a context is current.
// Returns the last fetched address (glXSwapIntervalSGI's).
void* qvGlLoadEntryPoints(int32_t verbose);

// The address of one entry point of the table, or null when the name is not
// in the table, glXGetProcAddressARB has none, or the current context does
// not offer it. With the verbose flag set a null answer writes
// "WARNING: <name>: 0 address." to standard error.
void* qvGlGetProc(const char* name);

// Nulls the loaded entries that the current context does not offer (one
// warning line each with the verbose flag). Answers the number of entries
// left non-null, or -1 without a current context.
int32_t qvGlCheckEntryPoints();
