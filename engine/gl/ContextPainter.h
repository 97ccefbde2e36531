#pragma once
// The phone's drawing: the director's picture into whatever GL ES context is current on the
// calling thread (the shell's view), at the size of the surface it draws to.  The renderer is
// made in the first context seen; a context that has replaced it (the shell's view came back)
// has none of its objects, so they are made again there.  With no context current nothing is
// drawn and no GL call is made.
#include "engine/gl/Renderer.h"

#include <memory>

namespace ae::gl {

class ContextPainter {
public:
    ContextPainter() = default;
    ~ContextPainter();
    ContextPainter(const ContextPainter&) = delete;
    ContextPainter& operator=(const ContextPainter&) = delete;

    // Makes the renderer in the current context if there is none yet, or tells the one there is
    // that this context is new; false with no context current.  Call it before the GL restore
    // steps of a surface that came back, so that they work on the new context.
    bool attach();
    // The context current now replaces the one before, even where EGL gives it the same handle
    // (the shell's surface came back): the renderer's objects are made again in it.
    bool contextReplaced();
    // Draws one picture: the surface's size, else `width` x `height` (a surface the context does
    // not tell).  False when nothing was drawn.
    bool draw(int width, int height);
    // Null until a context was first current.
    Renderer* renderer() const { return renderer_.get(); }

private:
    std::unique_ptr<Renderer> renderer_;
    void* context_ = nullptr; // the context the renderer's objects live in
    bool reported_ = false;
};

} // namespace ae::gl
