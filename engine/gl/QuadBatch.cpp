/*
 * Turns textured quads into indexed triangle draws, using one shader program, a fixed index buffer
 * and a vertex buffer refilled for each draw. Both create calls must succeed before begin, which
 * sets the GL state that the following add and flush calls rely on. Vertices gather in memory
 * until flush uploads them, so a picture needs a last flush after its last add. The batch
 * remembers the texture it bound and skips binding it again, so code that binds another one in
 * between has to call forgetState.
 */
#include "engine/gl/QuadBatch.h"

#include "engine/base/Log.h"

#include <cstddef>

namespace ae::gl {
namespace {

// GLSL ES 1.00, which desktop GLSL 1.10 reads as well once the precision lines are left out.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uProjection;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// Returns 0 after logging when the source does not compile, with the shader object already
// deleted; otherwise the caller owns the shader.
GLuint compile(const GlApi& gl, GLenum type, const char* source) {
    const GLuint s = gl.CreateShader(type);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        logLine(std::string("gl: shader does not compile: ") + log);
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// Room for a full batch, 4096 * 4 = 16384 vertices, is taken once; add flushes at that size, so
// the vector does not grow while drawing.
QuadBatch::QuadBatch(const GlApi& gl) : gl_(gl) { vertices_.reserve(static_cast<std::size_t>(kMaxQuads) * 4); }

QuadBatch::~QuadBatch() {
    deleteBuffers();
    deleteProgram();
}

void QuadBatch::deleteBuffers() {
    if (vertexBuffer_) gl_.DeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
    vertexBuffer_ = indexBuffer_ = 0;
    boundTexture_ = kUnknown;
}

void QuadBatch::deleteProgram() {
    if (program_) gl_.DeleteProgram(program_);
    program_ = 0;
    boundTexture_ = kUnknown;
}

// Deleting here could hit objects of a newer context that happen to carry the same names. With the
// names at zero, ready() is false until both create calls have run again.
void QuadBatch::abandon() {
    program_ = vertexBuffer_ = indexBuffer_ = 0;
    vertices_.clear();
    boundTexture_ = kUnknown;
}

void QuadBatch::forgetState() { boundTexture_ = kUnknown; }

void QuadBatch::createBuffers() {
    deleteBuffers();
    // Every quad is two triangles of its four corners; the indices never change.
    std::vector<GLushort> indices;
    indices.reserve(static_cast<std::size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6, 4, 6, 7. The last quad ends at
        // 4095 * 4 + 3 = 16383, which fits 16 bits.
        const auto v = static_cast<GLushort>(q * 4);
        for (GLushort i : {GLushort(0), GLushort(1), GLushort(2), GLushort(0), GLushort(2), GLushort(3)})
            indices.push_back(static_cast<GLushort>(v + i));
    }
    gl_.GenBuffers(1, &indexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                   GL_STATIC_DRAW);
    gl_.GenBuffers(1, &vertexBuffer_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void QuadBatch::createProgram() {
    deleteProgram();
    const GLuint vs = compile(gl_, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(gl_, GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        const GLuint p = gl_.CreateProgram();
        gl_.AttachShader(p, vs);
        gl_.AttachShader(p, fs);
        // Locations take effect only at linking, so they are bound before it; begin sets up the
        // vertex arrays by these same numbers.
        gl_.BindAttribLocation(p, kPosition, "aPosition");
        gl_.BindAttribLocation(p, kTexCoord, "aTexCoord");
        gl_.BindAttribLocation(p, kColor, "aColor");
        gl_.LinkProgram(p);
        GLint ok = GL_FALSE;
        gl_.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            program_ = p;
            projection_ = gl_.GetUniformLocation(p, "uProjection");
            sampler_ = gl_.GetUniformLocation(p, "uTexture");
        } else {
            char log[1024] = {};
            gl_.GetProgramInfoLog(p, sizeof log, nullptr, log);
            logLine(std::string("gl: shader program does not link: ") + log);
            gl_.DeleteProgram(p);
        }
    }
    // A linked program keeps its attached shaders alive until it is deleted itself. When only one
    // of the two compiled, this frees that one.
    if (vs) gl_.DeleteShader(vs);
    if (fs) gl_.DeleteShader(fs);
}

void QuadBatch::begin(float designW, float designH) {
    drawCalls_ = quadsDrawn_ = 0;
    vertices_.clear();
    texture_ = 0;
    if (!ready()) return;
    // Bound again every picture: whoever shares the context may have changed them meanwhile.
    gl_.UseProgram(program_);
    // Scales and shifts design points to GL's -1..1 range: at a width of 480, x = 0 gives -1, 240
    // gives 0 and 480 gives 1.
    gl_.Uniform4f(projection_, 2.0f / designW, 2.0f / designH, -1.0f, -1.0f);
    gl_.Uniform1i(sampler_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    // The vertex buffer must be bound before the attribute pointers are set, as each pointer
    // records the buffer bound at that moment. flush also fills whichever buffer is bound here.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl_.EnableVertexAttribArray(kPosition);
    gl_.EnableVertexAttribArray(kTexCoord);
    gl_.EnableVertexAttribArray(kColor);
    gl_.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, x)));
    gl_.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    gl_.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, r)));
    gl_.Enable(GL_BLEND);
    // The source factor is one because the colours already carry their alpha; multiplying by it
    // again would darken translucent edges.
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    boundTexture_ = kUnknown;
}

void QuadBatch::add(GLuint texture, const Vertex (&quad)[4]) {
    if (!ready()) return;
    // Has to run before texture_ changes, since flush draws the gathered quads with the old value.
    // On the first add nothing is gathered and flush returns at once.
    if (texture != texture_ || vertices_.size() >= static_cast<std::size_t>(kMaxQuads) * 4) flush();
    texture_ = texture;
    vertices_.insert(vertices_.end(), quad, quad + 4);
}

void QuadBatch::flush() {
    if (vertices_.empty() || !ready()) {
        vertices_.clear();
        return;
    }
    if (boundTexture_ != texture_) {
        gl_.BindTexture(GL_TEXTURE_2D, texture_);
        boundTexture_ = texture_;
    }
    // A fresh store for every batch, so GL never waits for a draw still reading the last one.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                   GL_STREAM_DRAW);
    // Four vertices make six indices: 3 quads are 12 vertices and 18 indices. The null pointer
    // below is an offset of zero into the bound index buffer.
    const auto count = static_cast<GLsizei>(vertices_.size() / 4 * 6);
    gl_.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    quadsDrawn_ += static_cast<int>(vertices_.size() / 4);
    vertices_.clear();
}

} // namespace ae::gl
