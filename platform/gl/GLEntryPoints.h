#pragma once

// EGL and OpenGL ES entry points resolved from libEGL and libGLESv2 when first
// called, so a process that never draws never loads the GL stack. Included
// only by this folder's .cpp files, after the EGL and GLES headers: each name
// below then calls through a pointer looked up once per call site.

namespace morvo::gl {

// Loads both libraries; false (with the loader's reason) when either is missing.
bool loadEntryPoints(const char** reason = nullptr);
// The named entry point, or null when the libraries or the name are missing.
void* entryPoint(const char* name);

}  // namespace morvo::gl

#define MORVO_GL_ENTRY(name)                                                                           \
    ([]() -> decltype(&::name) {                                                                       \
        static const auto entry = reinterpret_cast<decltype(&::name)>(::morvo::gl::entryPoint(#name)); \
        return entry;                                                                                  \
    }())

#define eglBindAPI MORVO_GL_ENTRY(eglBindAPI)
#define eglChooseConfig MORVO_GL_ENTRY(eglChooseConfig)
#define eglCreateContext MORVO_GL_ENTRY(eglCreateContext)
#define eglDestroyContext MORVO_GL_ENTRY(eglDestroyContext)
#define eglGetCurrentContext MORVO_GL_ENTRY(eglGetCurrentContext)
#define eglGetCurrentDisplay MORVO_GL_ENTRY(eglGetCurrentDisplay)
#define eglGetCurrentSurface MORVO_GL_ENTRY(eglGetCurrentSurface)
#define eglGetError MORVO_GL_ENTRY(eglGetError)
#define eglGetPlatformDisplay MORVO_GL_ENTRY(eglGetPlatformDisplay)
#define eglInitialize MORVO_GL_ENTRY(eglInitialize)
#define eglMakeCurrent MORVO_GL_ENTRY(eglMakeCurrent)
#define eglQueryString MORVO_GL_ENTRY(eglQueryString)
#define eglTerminate MORVO_GL_ENTRY(eglTerminate)
#define glAttachShader MORVO_GL_ENTRY(glAttachShader)
#define glBindBuffer MORVO_GL_ENTRY(glBindBuffer)
#define glBindBufferBase MORVO_GL_ENTRY(glBindBufferBase)
#define glBindFramebuffer MORVO_GL_ENTRY(glBindFramebuffer)
#define glBindRenderbuffer MORVO_GL_ENTRY(glBindRenderbuffer)
#define glBindVertexArray MORVO_GL_ENTRY(glBindVertexArray)
#define glBlendFuncSeparate MORVO_GL_ENTRY(glBlendFuncSeparate)
#define glBlitFramebuffer MORVO_GL_ENTRY(glBlitFramebuffer)
#define glBufferData MORVO_GL_ENTRY(glBufferData)
#define glBufferSubData MORVO_GL_ENTRY(glBufferSubData)
#define glCheckFramebufferStatus MORVO_GL_ENTRY(glCheckFramebufferStatus)
#define glClear MORVO_GL_ENTRY(glClear)
#define glClearColor MORVO_GL_ENTRY(glClearColor)
#define glClearDepthf MORVO_GL_ENTRY(glClearDepthf)
#define glColorMask MORVO_GL_ENTRY(glColorMask)
#define glCompileShader MORVO_GL_ENTRY(glCompileShader)
#define glCreateProgram MORVO_GL_ENTRY(glCreateProgram)
#define glCreateShader MORVO_GL_ENTRY(glCreateShader)
#define glDeleteBuffers MORVO_GL_ENTRY(glDeleteBuffers)
#define glDeleteFramebuffers MORVO_GL_ENTRY(glDeleteFramebuffers)
#define glDeleteProgram MORVO_GL_ENTRY(glDeleteProgram)
#define glDeleteRenderbuffers MORVO_GL_ENTRY(glDeleteRenderbuffers)
#define glDeleteShader MORVO_GL_ENTRY(glDeleteShader)
#define glDeleteVertexArrays MORVO_GL_ENTRY(glDeleteVertexArrays)
#define glDepthFunc MORVO_GL_ENTRY(glDepthFunc)
#define glDepthMask MORVO_GL_ENTRY(glDepthMask)
#define glDisable MORVO_GL_ENTRY(glDisable)
#define glDisableVertexAttribArray MORVO_GL_ENTRY(glDisableVertexAttribArray)
#define glDrawArrays MORVO_GL_ENTRY(glDrawArrays)
#define glDrawElements MORVO_GL_ENTRY(glDrawElements)
#define glEnable MORVO_GL_ENTRY(glEnable)
#define glEnableVertexAttribArray MORVO_GL_ENTRY(glEnableVertexAttribArray)
#define glFinish MORVO_GL_ENTRY(glFinish)
#define glFramebufferRenderbuffer MORVO_GL_ENTRY(glFramebufferRenderbuffer)
#define glGenBuffers MORVO_GL_ENTRY(glGenBuffers)
#define glGenFramebuffers MORVO_GL_ENTRY(glGenFramebuffers)
#define glGenRenderbuffers MORVO_GL_ENTRY(glGenRenderbuffers)
#define glGenVertexArrays MORVO_GL_ENTRY(glGenVertexArrays)
#define glGetError MORVO_GL_ENTRY(glGetError)
#define glGetIntegerv MORVO_GL_ENTRY(glGetIntegerv)
#define glGetProgramInfoLog MORVO_GL_ENTRY(glGetProgramInfoLog)
#define glGetProgramiv MORVO_GL_ENTRY(glGetProgramiv)
#define glGetShaderInfoLog MORVO_GL_ENTRY(glGetShaderInfoLog)
#define glGetShaderiv MORVO_GL_ENTRY(glGetShaderiv)
#define glGetString MORVO_GL_ENTRY(glGetString)
#define glGetUniformBlockIndex MORVO_GL_ENTRY(glGetUniformBlockIndex)
#define glLinkProgram MORVO_GL_ENTRY(glLinkProgram)
#define glPixelStorei MORVO_GL_ENTRY(glPixelStorei)
#define glPolygonOffset MORVO_GL_ENTRY(glPolygonOffset)
#define glReadPixels MORVO_GL_ENTRY(glReadPixels)
#define glRenderbufferStorage MORVO_GL_ENTRY(glRenderbufferStorage)
#define glRenderbufferStorageMultisample MORVO_GL_ENTRY(glRenderbufferStorageMultisample)
#define glScissor MORVO_GL_ENTRY(glScissor)
#define glShaderSource MORVO_GL_ENTRY(glShaderSource)
#define glUniformBlockBinding MORVO_GL_ENTRY(glUniformBlockBinding)
#define glUseProgram MORVO_GL_ENTRY(glUseProgram)
#define glVertexAttribPointer MORVO_GL_ENTRY(glVertexAttribPointer)
#define glViewport MORVO_GL_ENTRY(glViewport)
#define glBindTexture MORVO_GL_ENTRY(glBindTexture)
#define glDeleteTextures MORVO_GL_ENTRY(glDeleteTextures)
#define glFramebufferTexture2D MORVO_GL_ENTRY(glFramebufferTexture2D)
#define glGenTextures MORVO_GL_ENTRY(glGenTextures)
#define glTexImage2D MORVO_GL_ENTRY(glTexImage2D)
