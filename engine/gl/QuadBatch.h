#pragma once
// Textured, coloured quads on their way to GL: gathered while they share a texture and drawn with
// one call when the texture changes, the batch is full or the picture asks (a scissor change, the
// end).  Colours are premultiplied by their alpha, as the textures are.
#include "engine/gl/GlApi.h"

#include <cstdint>
#include <vector>

namespace ae::gl {

class QuadBatch {
public:
    struct Vertex {
        float x = 0, y = 0; // design points
        float u = 0, v = 0; // texture coordinates, 0..1
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    // Quads per draw call at most (16-bit indices).
    static constexpr int kMaxQuads = 4096;

    explicit QuadBatch(const GlApi& gl);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // The GL objects, each made anew (the old ones deleted while their context lasts).
    void createBuffers();
    void createProgram();
    // Forgets which texture and program GL has bound, so the next picture binds them again.
    void forgetState();
    // The context that held the GL objects is gone: forget them without deleting.
    void abandon();
    bool ready() const { return program_ != 0 && vertexBuffer_ != 0 && indexBuffer_ != 0; }

    // A picture of the design space `designW` x `designH` over the whole viewport.
    void begin(float designW, float designH);
    void add(GLuint texture, const Vertex (&quad)[4]);
    void flush();

    int drawCalls() const { return drawCalls_; }
    int quads() const { return quadsDrawn_; }

private:
    void deleteBuffers();
    void deleteProgram();

    const GlApi& gl_;
    GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLint projection_ = -1, sampler_ = -1;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    static constexpr GLuint kUnknown = ~0u;
    GLuint boundTexture_ = kUnknown;
    int drawCalls_ = 0, quadsDrawn_ = 0;
};

} // namespace ae::gl
