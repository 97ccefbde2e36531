#pragma once
// The OpenGL ES 2.0 calls the renderer makes, looked up at run time through the context's own
// loader (EGL, SDL), so one renderer serves a GL ES 2.0 context and a desktop GL 2.1 one alike and
// nothing links against a GL library.
#include "engine/render/Image.h"

#include <GLES2/gl2.h>

#include <functional>
#include <string>

namespace ae::gl {

#define AE_GL_FUNCTIONS(X)                                                                                  \
    X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer) X(BindTexture)  \
    X(BlendFunc) X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor)             \
    X(CompileShader) X(CreateProgram) X(CreateShader) X(DeleteBuffers) X(DeleteFramebuffers)                 \
    X(DeleteProgram) X(DeleteShader) X(DeleteTextures) X(Disable) X(DisableVertexAttribArray) X(DrawElements) \
    X(Enable) X(EnableVertexAttribArray) X(Finish) X(FramebufferTexture2D) X(GenBuffers) X(GenFramebuffers)   \
    X(GenTextures) X(GetError) X(GetIntegerv) X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog)         \
    X(GetShaderiv) X(GetString) X(GetUniformLocation) X(LinkProgram) X(PixelStorei) X(ReadPixels) X(Scissor) \
    X(ShaderSource) X(TexImage2D) X(TexParameteri) X(Uniform1i) X(Uniform4f) X(UseProgram)                     \
    X(VertexAttribPointer) X(Viewport)

struct GlApi {
#define AE_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    AE_GL_FUNCTIONS(AE_GL_MEMBER)
#undef AE_GL_MEMBER

    // Looks every call up by its name ("glClear"); false, naming the first one missing, when the
    // context lacks any.
    using Loader = std::function<void*(const char* name)>;
    bool load(const Loader& loader, std::string* missing = nullptr);
};

// The pixels of the framebuffer bound now, `width` x `height` from its origin, rows from the top.
Image readFramebuffer(const GlApi& gl, int width, int height);

} // namespace ae::gl
