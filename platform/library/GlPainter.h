#pragma once
// The phone library's painter: the director's picture drawn with the GL ES renderer into the
// context current on the render thread; with none, nothing and no GL call.
#include "engine/gl/ContextPainter.h"
#include "platform/Natives.h"

namespace native {

class GlPainter : public Painter {
public:
    void contextReplaced() override { painter_.contextReplaced(); }
    void draw(int width, int height) override { painter_.draw(width, height); }
    // Null until a context was current.
    ae::gl::Renderer* renderer() const { return painter_.renderer(); }

private:
    ae::gl::ContextPainter painter_;
};

} // namespace native
