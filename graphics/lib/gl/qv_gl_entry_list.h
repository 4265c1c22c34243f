// The OpenGL entry points the system calls beyond OpenGL 1.1, in the order of
// the OpenGL extension header: X(name, pointer type, need). A need is a core
// version (major * 10 + minor, 0 for none) and up to two extensions, either
// of which offers the entry. Include only from qv_gl_entry.h/.cpp.
#define QV_GL_ENTRY_POINTS(X)                                                                      \
    X(glBlendColor, PFNGLBLENDCOLORPROC, QV_GL_NEED(14, "GL_ARB_imaging", nullptr))                \
    X(glBlendEquation, PFNGLBLENDEQUATIONPROC, QV_GL_NEED(14, "GL_ARB_imaging", nullptr))          \
    X(glTexImage3D, PFNGLTEXIMAGE3DPROC, QV_GL_NEED(12, nullptr, nullptr))                         \
    X(glTexSubImage3D, PFNGLTEXSUBIMAGE3DPROC, QV_GL_NEED(12, nullptr, nullptr))                   \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC, QV_GL_NEED(13, nullptr, nullptr))                   \
    X(glClientActiveTexture, decltype(&::glClientActiveTexture), QV_GL_NEED(13, nullptr, nullptr)) \
    X(glMultiTexCoord2f, decltype(&::glMultiTexCoord2f), QV_GL_NEED(13, nullptr, nullptr))         \
    X(glMultiTexCoord2fv, decltype(&::glMultiTexCoord2fv), QV_GL_NEED(13, nullptr, nullptr))       \
    X(glCompressedTexImage3D, PFNGLCOMPRESSEDTEXIMAGE3DPROC, QV_GL_NEED(13, nullptr, nullptr))     \
    X(glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC, QV_GL_NEED(13, nullptr, nullptr))     \
    X(glCompressedTexSubImage3D, PFNGLCOMPRESSEDTEXSUBIMAGE3DPROC,                                 \
      QV_GL_NEED(13, nullptr, nullptr))                                                            \
    X(glCompressedTexSubImage2D, PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC,                                 \
      QV_GL_NEED(13, nullptr, nullptr))                                                            \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC, QV_GL_NEED(14, nullptr, nullptr))           \
    X(glMultiDrawElements, PFNGLMULTIDRAWELEMENTSPROC, QV_GL_NEED(14, nullptr, nullptr))           \
    X(glSecondaryColor3fv, PFNGLSECONDARYCOLOR3FVPROC, QV_GL_NEED(14, nullptr, nullptr))           \
    X(glSecondaryColorPointer, PFNGLSECONDARYCOLORPOINTERPROC, QV_GL_NEED(14, nullptr, nullptr))   \
    X(glBindBuffer, PFNGLBINDBUFFERPROC, QV_GL_NEED(15, nullptr, nullptr))                         \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC, QV_GL_NEED(15, nullptr, nullptr))                   \
    X(glGenBuffers, PFNGLGENBUFFERSPROC, QV_GL_NEED(15, nullptr, nullptr))                         \
    X(glBufferData, PFNGLBUFFERDATAPROC, QV_GL_NEED(15, nullptr, nullptr))                         \
    X(glMapBuffer, PFNGLMAPBUFFERPROC, QV_GL_NEED(15, nullptr, nullptr))                           \
    X(glUnmapBuffer, PFNGLUNMAPBUFFERPROC, QV_GL_NEED(15, nullptr, nullptr))                       \
    X(glDrawBuffers, PFNGLDRAWBUFFERSPROC, QV_GL_NEED(20, nullptr, nullptr))                       \
    X(glVertexAttrib3fARB, PFNGLVERTEXATTRIB3FARBPROC, QV_GL_ATTRIB)                               \
    X(glVertexAttrib3fvARB, PFNGLVERTEXATTRIB3FVARBPROC, QV_GL_ATTRIB)                             \
    X(glVertexAttribPointerARB, PFNGLVERTEXATTRIBPOINTERARBPROC, QV_GL_ATTRIB)                     \
    X(glEnableVertexAttribArrayARB, PFNGLENABLEVERTEXATTRIBARRAYARBPROC, QV_GL_ATTRIB)             \
    X(glDisableVertexAttribArrayARB, PFNGLDISABLEVERTEXATTRIBARRAYARBPROC, QV_GL_ATTRIB)           \
    X(glProgramStringARB, PFNGLPROGRAMSTRINGARBPROC, QV_GL_PROGRAM)                                \
    X(glBindProgramARB, PFNGLBINDPROGRAMARBPROC, QV_GL_PROGRAM)                                    \
    X(glDeleteProgramsARB, PFNGLDELETEPROGRAMSARBPROC, QV_GL_PROGRAM)                              \
    X(glGenProgramsARB, PFNGLGENPROGRAMSARBPROC, QV_GL_PROGRAM)                                    \
    X(glProgramLocalParameter4fARB, PFNGLPROGRAMLOCALPARAMETER4FARBPROC, QV_GL_PROGRAM)            \
    X(glProgramLocalParameter4fvARB, PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, QV_GL_PROGRAM)          \
    X(glGetProgramLocalParameterfvARB, PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC, QV_GL_PROGRAM)      \
    X(glDeleteObjectARB, PFNGLDELETEOBJECTARBPROC, QV_GL_OBJECTS)                                  \
    X(glCreateShaderObjectARB, PFNGLCREATESHADEROBJECTARBPROC, QV_GL_OBJECTS)                      \
    X(glShaderSourceARB, PFNGLSHADERSOURCEARBPROC, QV_GL_OBJECTS)                                  \
    X(glCompileShaderARB, PFNGLCOMPILESHADERARBPROC, QV_GL_OBJECTS)                                \
    X(glCreateProgramObjectARB, PFNGLCREATEPROGRAMOBJECTARBPROC, QV_GL_OBJECTS)                    \
    X(glAttachObjectARB, PFNGLATTACHOBJECTARBPROC, QV_GL_OBJECTS)                                  \
    X(glLinkProgramARB, PFNGLLINKPROGRAMARBPROC, QV_GL_OBJECTS)                                    \
    X(glUseProgramObjectARB, PFNGLUSEPROGRAMOBJECTARBPROC, QV_GL_OBJECTS)                          \
    X(glUniform1fARB, PFNGLUNIFORM1FARBPROC, QV_GL_OBJECTS)                                        \
    X(glUniform1iARB, PFNGLUNIFORM1IARBPROC, QV_GL_OBJECTS)                                        \
    X(glUniform1fvARB, PFNGLUNIFORM1FVARBPROC, QV_GL_OBJECTS)                                      \
    X(glUniform3fvARB, PFNGLUNIFORM3FVARBPROC, QV_GL_OBJECTS)                                      \
    X(glUniform4fvARB, PFNGLUNIFORM4FVARBPROC, QV_GL_OBJECTS)                                      \
    X(glUniformMatrix3fvARB, PFNGLUNIFORMMATRIX3FVARBPROC, QV_GL_OBJECTS)                          \
    X(glUniformMatrix4fvARB, PFNGLUNIFORMMATRIX4FVARBPROC, QV_GL_OBJECTS)                          \
    X(glGetObjectParameterivARB, PFNGLGETOBJECTPARAMETERIVARBPROC, QV_GL_OBJECTS)                  \
    X(glGetInfoLogARB, PFNGLGETINFOLOGARBPROC, QV_GL_OBJECTS)                                      \
    X(glGetUniformLocationARB, PFNGLGETUNIFORMLOCATIONARBPROC, QV_GL_OBJECTS)                      \
    X(glGetUniformfvARB, PFNGLGETUNIFORMFVARBPROC, QV_GL_OBJECTS)                                  \
    X(glGetUniformivARB, PFNGLGETUNIFORMIVARBPROC, QV_GL_OBJECTS)                                  \
    X(glBindAttribLocationARB, PFNGLBINDATTRIBLOCATIONARBPROC,                                     \
      QV_GL_NEED(0, "GL_ARB_vertex_shader", nullptr))                                              \
    X(glLockArraysEXT, PFNGLLOCKARRAYSEXTPROC,                                                     \
      QV_GL_NEED(0, "GL_EXT_compiled_vertex_array", nullptr))                                      \
    X(glUnlockArraysEXT, PFNGLUNLOCKARRAYSEXTPROC,                                                 \
      QV_GL_NEED(0, "GL_EXT_compiled_vertex_array", nullptr))                                      \
    X(glCombinerParameteriNV, PFNGLCOMBINERPARAMETERINVPROC,                                       \
      QV_GL_NEED(0, "GL_NV_register_combiners", nullptr))                                          \
    X(glBindFramebufferEXT, PFNGLBINDFRAMEBUFFEREXTPROC, QV_GL_FBO)                                \
    X(glDeleteFramebuffersEXT, PFNGLDELETEFRAMEBUFFERSEXTPROC, QV_GL_FBO)                          \
    X(glGenFramebuffersEXT, PFNGLGENFRAMEBUFFERSEXTPROC, QV_GL_FBO)                                \
    X(glFramebufferTexture2DEXT, PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, QV_GL_FBO)                      \
    X(glXSwapIntervalSGI, QvGlxSwapIntervalSgiProc, QV_GLX_NEED("GLX_SGI_swap_control"))
